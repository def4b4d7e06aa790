// The roles of the main form: which pages show their tabs, which page and
// control come first, the caption, and which tool buttons and menu items each
// window mode keeps.
#include "unmain.h"

#include "ModeLetters.h"

#include "core/Runner.h"

using namespace vcl;

namespace {

// Hidden tabs are handled first and shown tabs second, so a sheet that appears in both lists ends
// up visible.
void ShowTabs(std::initializer_list<TTabSheet*> shown, std::initializer_list<TTabSheet*> hidden) {
    for (TTabSheet* sheet : hidden) sheet->SetTabVisible(false);
    for (TTabSheet* sheet : shown) sheet->SetTabVisible(true);
}

// Hides each shown separator that would open or close the menu or follow
// another one once the role's items are hidden; hides no other item.
void HideLooseSeparators(TMenuItem* menu) {
    // pending is the last separator kept since the last visible non-separator. content records
    // whether any visible non-separator has been seen yet.
    TMenuItem* pending = nullptr;
    bool content = false;
    for (int i = 0; i < menu->Count(); ++i) {
        TMenuItem* item = menu->Items(i);
        if (!item->Visible()) continue;
        if (item->Caption() != "-") {
            pending = nullptr;
            content = true;
        } else if (!content || pending) {
            // Trace for the visible items "-", Save, "-", "-", Exit. The first separator goes (no
            // content yet). The second is kept as pending. The third goes (pending is set). Exit
            // then clears pending.
            item->SetVisible(false);
        } else {
            pending = item;
        }
    }
    // A separator still pending here would be the last visible item, so it is hidden.
    if (pending) pending->SetVisible(false);
}

} // namespace

// The list window is recognised by the caption suffix that ApplyRole sets, so this gives the right
// answer only after ApplyRole has run.
bool TfmReminder::IsListWindow() const {
    return Caption().find(scheduler::ListCaptionSuffix) != std::string::npos;
}

// Picks the event type for the request's letter. If the combo has no such item, nothing changes.
// ComboBox8Change is called directly so that the rest of the form follows the new selection.
void TfmReminder::SelectEventTypeOfLetter() {
    const std::string type = EventTypeOfLetter(request_.Letter);
    const int index = ComboBox8->Items().IndexOf(type);
    if (index < 0) return;
    ComboBox8->SetItemIndex(index);
    ComboBox8Change(ComboBox8);
}

// Sets up the form for the request's role: tab visibility, window mode, active page and control,
// and caption. Every role sets its own caption. AllPages and ReminderEditor leave the window mode
// as it was.
void TfmReminder::ApplyRole() {
    switch (request_.Role) {
    case TWindowRole::List:
        // SetWindowMode takes 1 for the list, 2 for editors and 3 for preferences.
        SetWindowMode(1);
        ShowTabs({TabSheet4}, {TabSheet1, TabSheet3, TabSheet6, TabSheet5});
        // The focus is not set here; only the active page is chosen.
        PageControl1->SetActivePage(TabSheet4); // the list takes the focus once it is made
        SetCaption(FTitle + scheduler::ListCaptionSuffix);
        break;
    case TWindowRole::Editor:
    case TWindowRole::ReminderEditor:
        // The reminder's editor keeps its menus and tool bar as designed.
        if (request_.Role == TWindowRole::Editor) SetWindowMode(2);
        // Editors hide the list and preferences tabs, and show the event, schedule and advanced
        // tabs.
        ShowTabs({TabSheet1, TabSheet3, TabSheet6}, {TabSheet4, TabSheet5});
        SelectEventTypeOfLetter();
        PageControl1->SetActivePage(TabSheet1);
        SetActiveControl(Edit1);
        // The caption names the loaded event file. When no file is loaded yet, it names the
        // request's argument.
        SetCaption(EditorCaption(FTitle, FEventFileName.empty() ? request_.EventArgument : FEventFileName));
        break;
    case TWindowRole::NewEvent:
        // FNewEventMode is what lets ComboBox9Change mark a new once-only popup reminder with
        // CheckBox77.
        FNewEventMode = true;
        FNewSectionRef = request_.EventArgument;
        SetWindowMode(2);
        ShowTabs({TabSheet1, TabSheet3, TabSheet6}, {TabSheet4, TabSheet5});
        SelectEventTypeOfLetter();
        PageControl1->SetActivePage(TabSheet1);
        SetActiveControl(Edit1);
        SetCaption(FTitle + " - Event");
        break;
    case TWindowRole::Preferences:
        SetWindowMode(3);
        ShowTabs({}, {TabSheet1, TabSheet3, TabSheet6, TabSheet4, TabSheet5});
        PageControl1->SetActivePage(TabSheet5);
        // PageControl2Change is called by hand after switching to the services page, so whatever
        // that page sets up on a change also happens when the window opens there.
        if (request_.ServicesPage) {
            PageControl2->SetActivePage(TabSheet13);
            SetActiveControl(Button6);
            PageControl2Change(PageControl2);
        } else {
            PageControl2->SetActivePage(TabSheet7);
            SetActiveControl(CheckBox9);
        }
        SetCaption(FTitle + scheduler::PreferencesCaptionSuffix);
        break;
    case TWindowRole::AllPages:
        ShowTabs({TabSheet1, TabSheet6, TabSheet3, TabSheet4, TabSheet5}, {});
        // ComboBox8Change is called directly because the combo's current item is kept; setting the
        // page here would not run it.
        ComboBox8Change(ComboBox8); // the page of the type the combo shows
        PageControl1->SetActivePage(TabSheet1);
        SetActiveControl(Edit1);
        SetCaption(FTitle);
        break;
    }
}

// Each control's visibility depends only on the mode, so a later call with another mode replaces
// it entirely. A mode other than 1, 2 or 3 hides the list and editor items and shows the others.
void TfmReminder::SetWindowMode(int mode) {
    const bool list = mode == 1;
    const bool editor = mode == 2;
    const bool prefs = mode == 3;

    // Tool buttons.
    ToolButton22->SetVisible(list);
    ToolButton23->SetVisible(list);
    ToolButton3->SetVisible(editor);
    ToolButton4->SetVisible(!prefs);
    ToolButton5->SetVisible(!prefs);
    ToolButton16->SetVisible(!prefs);
    ToolButton6->SetVisible(list);
    ToolButton8->SetVisible(editor || prefs);

    // Menu items.
    EditEvent1->SetVisible(list);
    DuplicateEvent1->SetVisible(list);
    N5->SetVisible(list);
    RefreshList2->SetVisible(list);
    // The list-only items, including both print items, show only in mode 1.
    for (TMenuItem* item : {N1, ExportEventList1, BackupEvents1, RestoreEvents1, N2, PrintSetup1, Print1,
                            EventInformation1})
        item->SetVisible(list);
    // Mode 3 hides the event commands. Only mode 3 disables Save2 and Delete1, and no mode here
    // enables them again.
    EventLogfile1->SetVisible(!prefs);
    for (TMenuItem* item : {Save2, Delete1, RunEventNow1, Preferences2, SaveandExit1, N3, N4})
        item->SetVisible(!prefs);
    if (prefs) {
        Save2->SetEnabled(false);
        Delete1->SetEnabled(false);
    }
}

// Runs when the form is shown. It removes more items depending on whether the caption marks a list
// window, then tidies separators. It must run after ApplyRole and SetWindowMode, because
// HideLooseSeparators judges only the items still visible.
void TfmReminder::ApplyRoleMenusOnShow() {
    if (IsListWindow()) {
        Save2->SetVisible(false);
        SaveandExit1->SetVisible(false);
        ViewAllEventsList1->SetVisible(false);
        N3->SetVisible(false);
        StatusBar1->SetSizeGrip(true);
    } else {
        EventCategoriesList1->SetVisible(false);
    }
    // Separators are tidied last, so they are judged against every item hidden above.
    for (TMenuItem* menu : {Action1, View1, Help1}) HideLooseSeparators(menu);
}
