// The watcher pages (window, process, service, file) and Enable/Disable Event,
// with the rules that keep a watcher's action in line with its criteria and the
// pickers that fill their fields.
#include "unmain.h"

#include "TypePages.h"
#include "unmainTypesPanels.h"

using namespace vcl;
using namespace typepages;

namespace {

// Builds the window watcher page on the first tab sheet and stores each control in a form field
// that the handlers and layouts read later. The layout call comes last because it touches the keys
// row, the run-event row and the group box, and all of them must exist by then.
void CreateWindowWatcherPanel(TfmReminder& f) {
    TPanel* p = f.Panel10 = TypePanel(f.TabSheet1);
    AddLabel(p, "Enter window caption text to watch for. Use * for wildcard:", 8, 8, 500);
    f.Edit7 = AddEdit(f, p, 8, 24, 520);
    f.ToolButton12 = BrowseButton(f, p, f.Edit7, "Find Window", f.ToolBar12);
    // The browse button opens the window picker; see ToolButton12Click.
    f.ToolButton12->OnClick = Bind(&f, &TfmReminder::ToolButton12Click);
    AddLabel(p, "Criteria", 8, 58, 100);
    f.ComboBox23 = AddCombo(p, 110, 54, 330, scheduler::WindowCriteriaItems());
    // A new criteria renames action item 1 and sets the hidden "does NOT exist" box before the
    // watcher rules run; see ComboBox23Change.
    f.ComboBox23->OnChange = Bind(&f, &TfmReminder::ComboBox23Change);
    AddLabel(p, "Action", 8, 88, 100);
    f.ComboBox2 = AddCombo(p, 110, 84, 330, scheduler::WindowActionItems());
    f.ComboBox2->OnChange = Bind(&f, &TfmReminder::ComboBox2Change);
    f.LabelWindowKeys = AddLabel(p, "Sendkeys", 8, 118, 100);
    f.Edit8 = AddEdit(f, p, 110, 114, 520);
    f.LabelWindowRunEvent = AddLabel(p, "Run Event", 8, 148, 100);
    f.Button21 = ChooseEventRow(p, f.Edit58, 110, 144);
    f.Button21->OnClick = Bind(&f, &TfmReminder::Button21Click);
    f.GroupBox26 = new TGroupBox(p);
    f.GroupBox26->SetCaption("Perform Action For");
    f.GroupBox26->SetBounds(8, 178, 400, 68);
    f.RadioButton17 = AddRadio(f, f.GroupBox26, "For EVERY matching window detected", 12, 20, 370);
    f.RadioButton18 = AddRadio(f, f.GroupBox26, "FIRST matching window detected only", 12, 42, 370);
    // FIRST matching window is the default choice, so a new event acts once unless EVERY is
    // picked.
    f.RadioButton18->SetChecked(true);
    f.CheckBox68 = AddCheck(p, "Perform action if window does NOT exist", 8, 254, 400);
    // The box stays hidden. ComboBox23Change checks it when criteria item 1 is chosen, and the
    // window rule reads it together with the chosen action.
    f.CheckBox68->SetVisible(false);
    f.CheckBox68->OnClick = Bind(&f, &TfmReminder::CheckBox68Click);
    LayoutWindowAction(f);
}

// Builds the process watcher page. ProcessActionFix reads the criteria and the action only by
// index, so the order of both item lists is part of the rule (action 0 none, 1 terminate, 2 run
// other event).
void CreateProcessWatcherPanel(TfmReminder& f) {
    TPanel* p = f.Panel20 = TypePanel(f.TabSheet1);
    AddLabel(p, "Enter process name to watch for:", 8, 8, 500);
    f.Edit37 = AddEdit(f, p, 8, 24, 520);
    f.ToolButton7 = BrowseButton(f, p, f.Edit37, "Find Process", f.ToolBarFindProcess);
    f.ToolButton7->OnClick = Bind(&f, &TfmReminder::ToolButton7Click);
    AddLabel(p, "Criteria", 8, 58, 100);
    f.ComboBox18 = AddCombo(p, 110, 54, 330,
                            {"Process is running", "Process is not running", "Process is not responding (hung)"});
    f.ComboBox18->OnChange = Bind(&f, &TfmReminder::ComboBox18Change);
    AddLabel(p, "Action", 8, 88, 100);
    f.ComboBox16 = AddCombo(p, 110, 84, 330, {"(none)", "Terminate process", "Run other event"});
    f.ComboBox16->OnChange = Bind(&f, &TfmReminder::ComboBox16Change);
    AddLabel(p, "Run Event", 8, 118, 100);
    f.Button20 = ChooseEventRow(p, f.Edit57, 110, 114);
    f.Button20->OnClick = Bind(&f, &TfmReminder::Button20Click);
}

// Builds the service page in the same shape as the process page. ServiceActionFix also reads its
// two combo boxes by index, so the order of the items counts here too.
void CreateServiceWatcherPanel(TfmReminder& f) {
    TPanel* p = f.Panel15 = TypePanel(f.TabSheet1);
    AddLabel(p, "Enter service name to watch:", 8, 8, 500);
    f.Edit61 = AddEdit(f, p, 8, 24, 520);
    f.ToolButton24 = BrowseButton(f, p, f.Edit61, "Find Service", f.ToolBar24);
    f.ToolButton24->OnClick = Bind(&f, &TfmReminder::ToolButton24Click);
    AddLabel(p, "Criteria", 8, 58, 100);
    f.ComboBox4 = AddCombo(p, 110, 54, 330, {"Service is running", "Service is not running"});
    f.ComboBox4->OnChange = Bind(&f, &TfmReminder::ComboBox4Change);
    AddLabel(p, "Action", 8, 88, 100);
    f.ComboBox3 = AddCombo(p, 110, 84, 330, {"(none)", "Start Service", "Stop Service", "Run other event"});
    f.ComboBox3->OnChange = Bind(&f, &TfmReminder::ComboBox3Change);
    AddLabel(p, "Run Event", 8, 118, 100);
    f.Button24 = ChooseEventRow(p, f.Edit62, 110, 114);
    f.Button24->OnClick = Bind(&f, &TfmReminder::Button24Click);
}

// Builds the file watcher page. It has no action combo: a matching criteria only runs the linked
// event, once or for every occurrence.
void CreateFileWatcherPanel(TfmReminder& f) {
    TPanel* p = f.Panel6 = TypePanel(f.TabSheet1);
    AddLabel(p, "Filename", 8, 8, 500);
    f.Edit6 = AddEdit(f, p, 8, 24, 520);
    f.ToolButton1 = BrowseButton(f, p, f.Edit6, "Find File", f.ToolBar1File);
    f.ToolButton1->OnClick = Bind(&f, &TfmReminder::ToolButton1Click);
    AddLabel(p, "Criteria", 8, 58, 100);
    // Four of the items end in a blank, as stored files and the runner know them.
    f.ComboBox1 = AddCombo(p, 110, 54, 330,
                           {"File exists", "File does not exist", "Folder exists ", "Folder does not exist ",
                            "Folder is empty ", "Folder is not empty "});
    // Changing the criteria runs Edit1Change, the same handler as the disable box below, and not a
    // watcher rule.
    f.ComboBox1->OnChange = Bind(&f, &TfmReminder::Edit1Change);
    AddLabel(p, "Run Event", 8, 88, 100);
    f.Button19 = ChooseEventRow(p, f.Edit56, 110, 84);
    f.Button19->OnClick = Bind(&f, &TfmReminder::Button19Click);
    f.GroupBox35 = new TGroupBox(p);
    f.GroupBox35->SetCaption("Run Event For");
    f.GroupBox35->SetBounds(8, 118, 400, 68);
    f.RadioButton25 = AddRadio(f, f.GroupBox35, "For EVERY occurrence of matching criteria", 12, 20, 370);
    f.RadioButton26 = AddRadio(f, f.GroupBox35, "FIRST occurrence of matching criteria", 12, 42, 370);
    // FIRST occurrence is the default. The two radio handlers show the disable box only while it
    // is the chosen one.
    f.RadioButton26->SetChecked(true);
    f.RadioButton25->OnClick = Bind(&f, &TfmReminder::RadioButton25Click);
    f.RadioButton26->OnClick = Bind(&f, &TfmReminder::RadioButton26Click);
    f.CheckBox11 = AddCheck(p, "Disable this event after FIRST matching criteria", 8, 194, 400);
    f.CheckBox11->OnClick = Bind(&f, &TfmReminder::Edit1Change);
}

void CreateEnableDisablePanel(TfmReminder& f) {
    TPanel* p = f.Panel19 = TypePanel(f.TabSheet1);
    f.RadioButton31 = AddRadio(f, p, "Enable Event", 8, 8, 200);
    f.RadioButton32 = AddRadio(f, p, "Disable Event", 8, 30, 200);
    f.RadioButton31->SetChecked(true);
    // The two choices are bound to RadioButton21Click and RadioButton22Click, handlers that go
    // under other names.
    f.RadioButton31->OnClick = Bind(&f, &TfmReminder::RadioButton21Click);
    f.RadioButton32->OnClick = Bind(&f, &TfmReminder::RadioButton22Click);
    AddLabel(p, "Event", 8, 64, 100);
    f.Button22 = ChooseEventRow(p, f.Edit59, 110, 60);
    f.Button22->OnClick = Bind(&f, &TfmReminder::Button22Click);
}

} // namespace

namespace typepages {

// Each builder hangs its panel on TabSheet1. Only the window page lays itself out at once.
void CreateWatcherPanels(TfmReminder& f) {
    CreateWindowWatcherPanel(f);
    CreateProcessWatcherPanel(f);
    CreateFileWatcherPanel(f);
    CreateServiceWatcherPanel(f);
    CreateEnableDisablePanel(f);
}

// Keys and the event to run belong to action 1; the other actions act on
// every or the first window found.
void LayoutWindowAction(TfmReminder& f) {
    // Example: action index 1 shows the keys label and edit and the run-event label, display and
    // button, and hides "Perform Action For". Any other index, including -1 when nothing is
    // chosen, does the reverse.
    const bool keys = f.ComboBox2->ItemIndex() == 1;
    for (TControl* control : {static_cast<TControl*>(f.LabelWindowKeys), static_cast<TControl*>(f.Edit8),
                              static_cast<TControl*>(f.LabelWindowRunEvent), static_cast<TControl*>(f.Edit58),
                              static_cast<TControl*>(f.Button21)})
        control->SetVisible(keys);
    f.Edit8->SetEnabled(keys);
    f.GroupBox26->SetVisible(!keys);
}

// Item 1 of the actions is named by the criteria; the chosen action stays.
void LayoutWindowCriteria(TfmReminder& f) {
    // Read before Put replaces the item text and set back afterwards, so renaming item 1 does not
    // lose the chosen action.
    const int action = f.ComboBox2->ItemIndex();
    const int criteria = f.ComboBox23->ItemIndex();
    f.ComboBox2->Items().Put(1, scheduler::WindowKeysActionItem(criteria));
    f.ComboBox2->SetItemIndex(action);
}

} // namespace typepages

// Does nothing while FTypeKeysLoading is set. Each of the three rules may return a fix: the user
// sees its message, the action combo is set to the fix's action, and that combo's change handler
// runs. The handler calls this method again, so a fix must reach a state its rule accepts for the
// chain to end.
void TfmReminder::ValidateWatcherActions() {
    if (FTypeKeysLoading) return;
    // The window rule weighs the action together with the hidden "does NOT exist" box, not with
    // the criteria index.
    if (auto fix = scheduler::WindowActionFix(ComboBox2->ItemIndex(), CheckBox68->Checked())) {
        Inform(*this, fix->Message);
        ComboBox2->SetItemIndex(fix->Action);
        // Going through the handler also redoes the window layout for the fixed action.
        ComboBox2Change(ComboBox2);
    }
    if (auto fix = scheduler::ProcessActionFix(ComboBox18->ItemIndex(), ComboBox16->ItemIndex())) {
        Inform(*this, fix->Message);
        ComboBox16->SetItemIndex(fix->Action);
        ComboBox16Change(ComboBox16);
    }
    if (auto fix = scheduler::ServiceActionFix(ComboBox4->ItemIndex(), ComboBox3->ItemIndex())) {
        Inform(*this, fix->Message);
        ComboBox3->SetItemIndex(fix->Action);
        ComboBox3Change(ComboBox3);
    }
}

void TfmReminder::ComboBox2Change(TObject*) {
    // Marks the record as changed. The layout then follows the new action before the rules get a
    // chance to change it again.
    FRecordChanged = true;
    LayoutWindowAction(*this);
    ValidateWatcherActions();
}

void TfmReminder::ComboBox3Change(TObject*) {
    FRecordChanged = true;
    ValidateWatcherActions();
}

void TfmReminder::ComboBox4Change(TObject*) {
    FRecordChanged = true;
    ValidateWatcherActions();
}

void TfmReminder::CheckBox68Click(TObject*) {
    FRecordChanged = true;
    ValidateWatcherActions();
}

void TfmReminder::ComboBox16Change(TObject*) {
    FRecordChanged = true;
    ValidateWatcherActions();
}

void TfmReminder::ComboBox18Change(TObject*) {
    FRecordChanged = true;
    ValidateWatcherActions();
}

void TfmReminder::ComboBox23Change(TObject*) {
    FRecordChanged = true;
    // Checking the box runs the rules already; they must see the renamed item.
    const bool notExists = ComboBox23->ItemIndex() == 1;
    LayoutWindowCriteria(*this);
    const bool loading = FTypeKeysLoading;
    // The flag keeps the box's click from running the rules a second time. The earlier value is
    // put back, so a change made during loading still leaves the rules off.
    FTypeKeysLoading = true;
    CheckBox68->SetChecked(notExists);
    FTypeKeysLoading = loading;
    // The rules run once here, after both the renamed item and the box are in place.
    ValidateWatcherActions();
}

void TfmReminder::RadioButton25Click(TObject*) {
    FRecordChanged = true;
    // CheckBox11 is shown only while FIRST occurrence is chosen. Both buttons run the same line,
    // so either click leaves it right.
    CheckBox11->SetVisible(RadioButton26->Checked());
}

void TfmReminder::RadioButton26Click(TObject*) {
    FRecordChanged = true;
    CheckBox11->SetVisible(RadioButton26->Checked());
}

void TfmReminder::ToolButton7Click(TObject*) {
    // Opens the process picker with nothing to prepare. Only on Ok is the record marked changed;
    // the edit then takes the text SelectedProcessPath returns and gets the focus.
    RunPicker(*this, scheduler::tlProcesses, nullptr, [this](scheduler::TfmTaskList& picker) {
        FRecordChanged = true;
        Edit37->SetText(picker.SelectedProcessPath());
        Edit37->SetFocus();
    });
}

void TfmReminder::ToolButton12Click(TObject*) {
    // Opens the window picker. On Ok the edit gets the caption of the selected row, or an empty
    // text if no row is selected.
    RunPicker(*this, scheduler::tlWindows, nullptr, [this](scheduler::TfmTaskList& picker) {
        FRecordChanged = true;
        Edit7->SetText(picker.SelectedWindowCaption());
        Edit7->SetFocus();
    });
}

void TfmReminder::ToolButton24Click(TObject*) {
    // Opens the service picker. On Ok the edit gets the caption of the selected row, which is the
    // service name.
    RunPicker(*this, scheduler::tlServices, nullptr, [this](scheduler::TfmTaskList& picker) {
        FRecordChanged = true;
        Edit61->SetText(picker.SelectedServiceName());
        Edit61->SetFocus();
    });
}
