// The Event page (TabSheet1): the event-type combo, the title and the type
// panels, the transfer of an event between the file and the controls, save and
// delete of the edited event.
#include "unmain.h"

#include "core/ScheduleTypes.h"

#include "rtl/DateUtils.h"

using namespace vcl;

void TfmReminder::CreateEventPage() {
    TabSheet1 = new TTabSheet(PageControl1);
    TabSheet1->SetText("Event");

    Panel2 = new TPanel(TabSheet1);
    Panel2->SetBounds(0, 0, 674, 64);
    Panel2->SetAlign(alTop);
    Panel2->SetBevelOuter(bvNone);
    Label1 = new TLabel(Panel2);
    Label1->SetCaption("Event Type");
    Label1->SetBounds(8, 8, 120, 13);
    ComboBox8 = new TComboBox(Panel2);
    ComboBox8->SetStyle(csDropDownList);
    ComboBox8->SetBounds(8, 24, 200, 21);
    for (const std::string& item : scheduler::CronTypeEditorItems()) ComboBox8->Items().Add(item);
    ComboBox8->OnChange = Bind(this, &TfmReminder::ComboBox8Change);
    Label2 = new TLabel(Panel2);
    Label2->SetCaption("Title");
    Label2->SetBounds(220, 8, 120, 13);
    Edit1 = new TEdit(Panel2);
    Edit1->SetBounds(220, 24, 300, 21);
    Edit1->OnChange = Bind(this, &TfmReminder::Edit1Change);
    CheckBox1 = new TCheckBox(Panel2);
    CheckBox1->SetCaption("Event is &Enabled");
    CheckBox1->SetBounds(532, 26, 130, 17);
    CheckBox1->SetChecked(true);
    CheckBox1->OnClick = Bind(this, &TfmReminder::Edit1Change);

    CreateTypePanels();
    CreateSequencePanel();
}

void TfmReminder::RecordToControls() {
    ScheduleToControls();
    TypeKeysToControls();
    SequenceToControls();
    AdvancedKeysToControls();
    RunAsKeysToControls();
}

bool TfmReminder::ControlsToRecord() {
    return ControlsToSchedule() && ControlsToTypeKeys() && ControlsToSequence() && ControlsToAdvancedKeys() &&
           ControlsToRunAsKeys();
}

void TfmReminder::InitEditorControls() {
    ComboBox8->SetItemIndex(0);
}

void TfmReminder::PrepareEditorOnShow() {}

bool TfmReminder::PasswordMismatchRefusesClose() {
    return false;
}

void TfmReminder::ComboBox8Change(TObject*) {}

bool TfmReminder::GetRecord() {
    return EventStore().GetRecord(FSchedule.CronID, FSchedule, FEventKeys);
}

bool TfmReminder::SaveEvent(bool) {
    // Nothing is saved until the editor moves its controls into the records.
    return false;
}

void TfmReminder::Save1Click(TObject*) {}
