// The Schedule page (TabSheet3): the schedule-type combo and the groups each
// schedule type shows.
#include "unmain.h"

#include "core/ScheduleTypes.h"

using namespace vcl;

void TfmReminder::CreateSchedulePage() {
    TabSheet3 = new TTabSheet(PageControl1);
    TabSheet3->SetText("Schedule");

    Label30 = new TLabel(TabSheet3);
    Label30->SetCaption("Schedule Type:");
    Label30->SetBounds(8, 12, 90, 13);
    ComboBox9 = new TComboBox(TabSheet3);
    ComboBox9->SetStyle(csDropDownList);
    ComboBox9->SetBounds(100, 8, 220, 21);
    for (const std::string& item : scheduler::RepeatTypeEditorItems()) ComboBox9->Items().Add(item);
    ComboBox9->OnChange = Bind(this, &TfmReminder::ComboBox9Change);
}

void TfmReminder::ComboBox9Change(TObject*) {}

void TfmReminder::ScheduleToControls() {}

bool TfmReminder::ControlsToSchedule() {
    return true;
}
