// The event-type panels of the Event page: run a program, the watchers,
// enable/disable, the computer actions and e-mail, with their rules. This file
// holds what the pages share: the builders, the link to another event, and the
// transfer of the pages' keys; the pages themselves are in unmainTypesActions.cpp
// and unmainTypesWatchers.cpp.
#include "unmain.h"

#include "TypePages.h"
#include "unmainTypesPanels.h"

#include "core/AppGlobalWin.h"
#include "core/EventTexts.h"
#include "core/ScheduleTypes.h"

using namespace vcl;

namespace typepages {

// Each event type gets one such panel on the sheet. It fills the sheet's client area once aligned,
// and starts hidden. The bounds only give it a size before the alignment takes over.
TPanel* TypePanel(TTabSheet* sheet) {
    auto* panel = new TPanel(sheet);
    panel->SetBevelOuter(bvNone);
    panel->SetBounds(0, 64, 674, 360);
    panel->SetAlign(alClient);
    panel->SetVisible(false);
    return panel;
}

// Labels get a fixed height of 13 and no handler. Callers keep the returned pointer only when they
// must hide or collect the label later.
TLabel* AddLabel(TControl* parent, const std::string& caption, int left, int top, int width) {
    auto* label = new TLabel(parent);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 13);
    return label;
}

// Every edit built here reports typing through Edit1Change. A caller that needs its own reaction,
// such as the Sendkeys box, overwrites OnChange afterwards and then marks the record changed
// itself.
TEdit* AddEdit(TfmReminder& form, TControl* parent, int left, int top, int width) {
    auto* edit = new TEdit(parent);
    edit->SetBounds(left, top, width, 21);
    edit->OnChange = Bind(&form, &TfmReminder::Edit1Change);
    return edit;
}

// A drop-down list accepts only its own items, so the index read back is a position in items or
// -1. The first item is chosen from the start.
TComboBox* AddCombo(TControl* parent, int left, int top, int width, const std::vector<std::string>& items) {
    auto* combo = new TComboBox(parent);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(left, top, width, 21);
    for (const std::string& item : items) combo->Items().Add(item);
    combo->SetItemIndex(0);
    return combo;
}

// Radio clicks go to Edit1Change unless the caller rebinds OnClick. The Shutdown, Logon, Lock and
// Wakeup radios all rebind it, and their handlers set FRecordChanged themselves.
TRadioButton* AddRadio(TfmReminder& form, TControl* parent, const std::string& caption, int left, int top,
                       int width) {
    auto* radio = new TRadioButton(parent);
    radio->SetCaption(caption);
    radio->SetBounds(left, top, width, 17);
    radio->OnClick = Bind(&form, &TfmReminder::Edit1Change);
    return radio;
}

// Unlike edits and radios, check boxes get no handler here; callers bind OnClick where a click
// matters.
TCheckBox* AddCheck(TControl* parent, const std::string& caption, int left, int top, int width) {
    auto* check = new TCheckBox(parent);
    check->SetCaption(caption);
    check->SetBounds(left, top, width, 17);
    return check;
}

// The toolbar sits 2 pixels right of the edit and 1 pixel above it, so its 23-pixel height centres
// on the 21-pixel edit. The bar is handed back through bar, and the caller binds the returned
// button's click.
TToolButton* BrowseButton(TfmReminder& form, TControl* parent, TEdit* edit, const std::string& hint,
                          TToolBar*& bar) {
    bar = new TToolBar(parent);
    bar->SetAlign(alNone);
    bar->SetShowCaptions(true);
    bar->SetButtonSize(23, 22);
    bar->SetBounds(edit->Left() + edit->Width() + 2, edit->Top() - 1, 25, 23);
    auto* button = new TToolButton(bar);
    button->SetCaption("...");
    button->SetHint(hint);
    bar->SetShowHint(true);
    form.KeepBeside(bar, edit);
    return button;
}

// The read-only display starts as "(none)" and later takes the linked event's caption. The button
// sits 6 pixels past the display's 300-pixel width and is returned for the caller to bind.
TButton* ChooseEventRow(TControl* parent, TEdit*& display, int left, int top) {
    display = new TEdit(parent);
    display->SetBounds(left, top, 300, 21);
    display->SetReadOnly(true);
    display->SetColor(clBtnFace);
    display->SetText("(none)");
    auto* button = new TButton(parent);
    button->SetCaption("Choose Event...");
    button->SetBounds(left + 306, top - 2, 100, 25);
    return button;
}

// prepare runs before the picker is shown, and answer runs only when the picker closes with OK;
// either one may be empty. Any other close returns false, so callers can tell a cancel from a
// choice. When the form has a PickerTool, it is assigned to the picker's RunTool.
bool RunPicker(TfmReminder& form, scheduler::TTaskListMode mode,
               const std::function<void(scheduler::TfmTaskList&)>& prepare,
               const std::function<void(scheduler::TfmTaskList&)>& answer) {
    auto picker = MakeForm<scheduler::TfmTaskList>(&form);
    picker->Mode = mode;
    if (form.PickerTool) picker->RunTool = form.PickerTool;
    if (prepare) prepare(*picker);
    if (picker->ShowModal() != mrOk) return false;
    if (answer) answer(*picker);
    return true;
}

void Inform(TfmReminder& form, const std::string& text) {
    scheduler::ShowInfoMessage(text, "Information", MB_OK, form.Handle());
}

// Focus moves only while the form is visible and TabSheet4 is not the active page. Handlers that
// correct a field check this first, so they never try to focus a control the user cannot see.
bool MayFocus(TfmReminder& form) {
    return form.PageControl1->ActivePage() != form.TabSheet4 && form.Visible();
}

} // namespace typepages

using namespace typepages;

// The two hidden edits hold the linked event's keys for every page, and they are created on
// TabSheet1 before the builders run. Names are assigned only after both builders have run, because
// only then does every listed field point at a component.
void TfmReminder::CreateTypePanels() {
    HiddenEdit5 = new TEdit(TabSheet1);
    HiddenEdit5->SetVisible(false);
    HiddenEdit6 = new TEdit(TabSheet1);
    HiddenEdit6->SetVisible(false);
    CreateActionPanels(*this);
    CreateWatcherPanels(*this);
    // Named as the printout finds them.
    const std::pair<TComponent*, const char*> named[] = {
        {HiddenEdit5, "HiddenEdit5"},
        {HiddenEdit6, "HiddenEdit6"},
        {Edit3, "Edit3"},
        {SpeedButton1, "SpeedButton1"},
        {Edit4, "Edit4"},
        {Edit21, "Edit21"},
        {Edit5, "Edit5"},
        {ComboBox7, "ComboBox7"},
        {colormemo1, "colormemo1"},
        {CheckBox104, "CheckBox104"},
        {Label120, "Label120"},
        {Image2, "Image2"},
        {Edit7, "Edit7"},
        {ComboBox23, "ComboBox23"},
        {ComboBox2, "ComboBox2"},
        {Edit8, "Edit8"},
        {Edit58, "Edit58"},
        {Button21, "Button21"},
        {GroupBox26, "GroupBox26"},
        {RadioButton17, "RadioButton17"},
        {RadioButton18, "RadioButton18"},
        {CheckBox68, "CheckBox68"},
        {Edit37, "Edit37"},
        {ComboBox18, "ComboBox18"},
        {ComboBox16, "ComboBox16"},
        {Edit57, "Edit57"},
        {Button20, "Button20"},
        {Edit61, "Edit61"},
        {ComboBox4, "ComboBox4"},
        {ComboBox3, "ComboBox3"},
        {Edit62, "Edit62"},
        {Button24, "Button24"},
        {Edit6, "Edit6"},
        {ComboBox1, "ComboBox1"},
        {Edit56, "Edit56"},
        {Button19, "Button19"},
        {GroupBox35, "GroupBox35"},
        {RadioButton25, "RadioButton25"},
        {RadioButton26, "RadioButton26"},
        {CheckBox11, "CheckBox11"},
        {RadioButton31, "RadioButton31"},
        {RadioButton32, "RadioButton32"},
        {Edit59, "Edit59"},
        {Button22, "Button22"},
        {GroupBox12, "GroupBox12"},
        {RadioButton15, "RadioButton15"},
        {RadioButton16, "RadioButton16"},
        {Edit20, "Edit20"},
        {ComboBox25, "ComboBox25"},
        {CheckBox65, "CheckBox65"},
        {CheckBox66, "CheckBox66"},
        {CheckBox67, "CheckBox67"},
        {GroupBox20, "GroupBox20"},
        {RadioButton19, "RadioButton19"},
        {RadioButton20, "RadioButton20"},
        {Edit24, "Edit24"},
        {Edit25, "Edit25"},
        {Edit26, "Edit26"},
        {Edit30, "Edit30"},
        {GroupBox30, "GroupBox30"},
        {CheckBox75, "CheckBox75"},
        {GroupBox21, "GroupBox21"},
        {RadioButton21, "RadioButton21"},
        {RadioButton22, "RadioButton22"},
        {Edit27, "Edit27"},
        {Edit28, "Edit28"},
        {Edit29, "Edit29"},
        {GroupBox25, "GroupBox25"},
        {GroupBox50, "GroupBox50"},
        {RadioButton23, "RadioButton23"},
        {RadioButton24, "RadioButton24"},
        {Edit55, "Edit55"},
        {Edit13, "Edit13"},
        {Edit45, "Edit45"},
        {Edit53, "Edit53"},
        {Edit54, "Edit54"},
        {Memo7, "Memo7"},
        {Edit46, "Edit46"},
        {Panel9, "Panel9"},
        {Panel3, "Panel3"},
        {Panel10, "Panel10"},
        {Panel20, "Panel20"},
        {Panel6, "Panel6"},
        {Panel15, "Panel15"},
        {Panel14, "Panel14"},
        {Panel13, "Panel13"},
        {Panel17, "Panel17"},
        {Panel22, "Panel22"},
        {Panel21, "Panel21"},
        {Panel19, "Panel19"},
    };
    for (const auto& [component, name] : named) component->SetName(name);
}

namespace {

std::vector<std::string> MemoLines(TMemo* memo) {
    std::vector<std::string> lines;
    for (int i = 0; i < memo->Lines().Count(); ++i) lines.push_back(memo->Lines()[i]);
    return lines;
}

// One change for the whole text, however many lines.
void FillMemo(TMemo* memo, const std::vector<std::string>& lines) {
    // Each line, the last one included, ends in CR LF, and an empty vector gives an empty memo.
    std::string text;
    for (const std::string& line : lines) text += line + "\r\n";
    memo->Lines().SetText(text);
}

// At most 251 lines, as the file gives them; a long message gets its scroll
// bar, which wraps the lines anew, so the memo is filled again.
void ShowMessageLines(TMemo* memo, std::vector<std::string> lines) {
    // lines is a copy, so cutting it to 251 leaves the caller's keys whole.
    if (lines.size() > 251) lines.resize(251);
    FillMemo(memo, lines);
    // The test counts the memo's own lines after the first fill. For example, twelve lines in a
    // memo with no bars gets the vertical bar and is filled a second time. A memo that already
    // scrolls vertically is filled only once.
    if (memo->Lines().Count() > 10 && memo->ScrollBars() != ssVertical && memo->ScrollBars() != ssBoth) {
        memo->SetScrollBars(ssVertical);
        FillMemo(memo, lines);
    }
}

} // namespace

// Splits the text into lines and shows it under the same cap and scroll-bar rule used when an
// event is loaded.
void TfmReminder::LoadMessageText(const std::string& text) {
    ShowMessageLines(colormemo1, scheduler::TextToLines(text));
}

// Fills the controls of every page from FEventKeys, not only the page of the current type.
void TfmReminder::TypeKeysToControls() {
    // Setting controls fires their change handlers, and some of them, such as Edit5Change, set
    // FRecordChanged. The flag is saved here and restored on both ways out, normal and exception,
    // so loading leaves it as it was. FTypeKeysLoading keeps the Sendkeys and window-state checks
    // silent meanwhile.
    const bool changed = FRecordChanged;
    FTypeKeysLoading = true;
    try {
        const scheduler::TEventKeys& k = FEventKeys;
        // Popup Reminder
        ShowMessageLines(colormemo1, k.Text);
        CheckBox104->SetChecked(k.BalloonStyle);
        // Run Application: the keys before the state, as the file has them.
        Edit3->SetText(k.ProgramName);
        Edit4->SetText(k.Params);
        Edit21->SetText(k.WorkingDir);
        ComboBox7->SetItemIndex(0);
        Edit5->SetText(k.SendKeys);
        ComboBox7->SetItemIndex(k.Action2);
        // The linked event, one display per page.
        HiddenEdit5->SetText(k.RunTask1);
        HiddenEdit6->SetText(k.RunTaskFileName);
        // One caption, looked up from the linked file name, serves all five pages that link to
        // another event.
        const std::string linked = EventStore().RunTaskCaption(k.RunTaskFileName);
        for (TEdit* display : {Edit58, Edit57, Edit62, Edit56, Edit59}) display->SetText(linked);
        // Window Watcher
        Edit7->SetText(k.WindowTitle);
        CheckBox68->SetChecked(k.WindowNotExists);
        ComboBox23->SetItemIndex(k.WindowCriteria);
        // Each layout call runs right after the value it follows is set: the window criteria
        // first, then the action and the once/every-time choice.
        LayoutWindowCriteria(*this);
        ComboBox2->SetItemIndex(k.Action1);
        Edit8->SetText(k.SendKeys1);
        (k.WindowOnce ? RadioButton18 : RadioButton17)->SetChecked(true);
        LayoutWindowAction(*this);
        // Process and Service Watcher
        Edit37->SetText(k.Processname);
        ComboBox18->SetItemIndex(k.ProcessCriteria);
        ComboBox16->SetItemIndex(k.ProcessAction);
        Edit61->SetText(k.Servicename);
        ComboBox4->SetItemIndex(k.ServiceCriteria);
        ComboBox3->SetItemIndex(k.ServiceAction);
        // File Watcher
        Edit6->SetText(k.WatchFilename);
        ComboBox1->SetItemIndex(k.Criteria);
        (k.FirstOccurance ? RadioButton26 : RadioButton25)->SetChecked(true);
        // CheckBox11 appears only while RadioButton26 is checked. It holds the inverse of
        // ContinueProcessing, and ControlsToTypeKeys inverts it back.
        CheckBox11->SetVisible(RadioButton26->Checked());
        CheckBox11->SetChecked(!k.ContinueProcessing);
        // Enable/Disable Event
        (k.EnableEvent ? RadioButton31 : RadioButton32)->SetChecked(true);
        // Send Email
        Edit13->SetText(k.FromName);
        Edit45->SetText(k.From);
        Edit53->SetText(k.Recipients);
        Edit54->SetText(k.Subject);
        FillMemo(Memo7, k.EmailMessage);
        Edit46->SetText(k.Attachments);
        // Wakeup Computer
        (k.WakeupRemote ? RadioButton24 : RadioButton23)->SetChecked(true);
        // The names box is editable only for remote wakeup, but it is filled either way, so a
        // local event keeps its stored names.
        Edit55->SetEnabled(RadioButton24->Checked());
        Edit55->SetText(k.WakeupComputers);
        // Shutdown/Restart Computer
        (k.ShutdownComputer ? RadioButton16 : RadioButton15)->SetChecked(true);
        // The layout runs before the type is selected because a remote target trims ComboBox25 to
        // the remote types. A stored type at or past the list's end then selects nothing (-1)
        // instead of a missing item.
        LayoutShutdownTarget(*this);
        Edit20->SetText(k.ComputerName);
        ComboBox25->SetItemIndex(k.ShutdownType < ComboBox25->Items().Count() ? k.ShutdownType : -1);
        CheckBox65->SetChecked(k.Restart);
        CheckBox66->SetChecked(k.PowerOff);
        CheckBox67->SetChecked(k.Force);
        // Logoff/Logon and Lock/Unlock share the credentials; a stored password
        // shows only as the placeholder.
        const std::string password = scheduler::PasswordBoxText(k.Password);
        (k.Logoff ? RadioButton19 : RadioButton20)->SetChecked(true);
        ShowLogonFields(*this, RadioButton20->Checked() && scheduler::OsVersionCode < 60);
        // Both credential pages get the same username and password, because the keys hold a single
        // set.
        Edit24->SetText(k.Username);
        Edit25->SetText(password);
        Edit26->SetText(password);
        Edit30->SetText(k.Domain);
        CheckBox75->SetChecked(k.LogoffAgain);
        (k.Lock ? RadioButton21 : RadioButton22)->SetChecked(true);
        ShowUnlockFields(*this, RadioButton22->Checked());
        Edit27->SetText(k.Username);
        Edit28->SetText(password);
        Edit29->SetText(password);
    } catch (...) {
        FTypeKeysLoading = false;
        FRecordChanged = changed;
        throw;
    }
    FTypeKeysLoading = false;
    FRecordChanged = changed;
}

// Reads every page back into FEventKeys regardless of the chosen type, and returns true. Only the
// credentials depend on the type taken from ComboBox8.
bool TfmReminder::ControlsToTypeKeys() {
    scheduler::TEventKeys& k = FEventKeys;
    const int type = scheduler::CronTypeFromEditorItem(ComboBox8->Text());
    k.Text = MemoLines(colormemo1);
    k.BalloonStyle = CheckBox104->Checked();
    k.ProgramName = Edit3->Text();
    k.Params = Edit4->Text();
    k.WorkingDir = Edit21->Text();
    k.SendKeys = Edit5->Text();
    k.Action2 = ComboBox7->ItemIndex();
    k.RunTask1 = HiddenEdit5->Text();
    k.RunTaskFileName = HiddenEdit6->Text();
    k.WindowTitle = Edit7->Text();
    k.Action1 = ComboBox2->ItemIndex();
    k.SendKeys1 = Edit8->Text();
    k.WindowCriteria = ComboBox23->ItemIndex();
    k.WindowNotExists = CheckBox68->Checked();
    k.WindowOnce = RadioButton18->Checked();
    k.WatchFilename = Edit6->Text();
    k.Criteria = ComboBox1->ItemIndex();
    k.ContinueProcessing = !CheckBox11->Checked();
    k.FirstOccurance = RadioButton26->Checked();
    k.Processname = Edit37->Text();
    k.ProcessCriteria = ComboBox18->ItemIndex();
    k.ProcessAction = ComboBox16->ItemIndex();
    k.Servicename = Edit61->Text();
    k.ServiceCriteria = ComboBox4->ItemIndex();
    k.ServiceAction = ComboBox3->ItemIndex();
    k.FromName = Edit13->Text();
    k.From = Edit45->Text();
    k.Recipients = Edit53->Text();
    k.Subject = Edit54->Text();
    k.EmailMessage = MemoLines(Memo7);
    k.Attachments = Edit46->Text();
    k.WakeupRemote = RadioButton24->Checked();
    k.WakeupComputers = Edit55->Text();
    k.ShutdownComputer = RadioButton16->Checked();
    k.ComputerName = Edit20->Text();
    k.ShutdownType = ComboBox25->ItemIndex();
    k.Restart = CheckBox65->Checked();
    k.PowerOff = CheckBox66->Checked();
    k.Force = CheckBox67->Checked();
    k.Logoff = RadioButton19->Checked();
    k.Lock = RadioButton21->Checked();
    // The credentials come from the page of the chosen type; a password box
    // still showing the placeholder keeps the stored password.
    const bool unlock = type == scheduler::ctLockUnlock;
    k.Username = (unlock ? Edit27 : Edit24)->Text();
    k.Password = scheduler::PasswordFromBox((unlock ? Edit28 : Edit25)->Text(), k.Password);
    // The domain always comes from the logon page, since the lock page has no domain box.
    k.Domain = Edit30->Text();
    k.LogoffAgain = CheckBox75->Checked();
    // Any state other than RadioButton32 checked is stored as enable, matching the loading, which
    // checks RadioButton32 only when EnableEvent is false.
    k.EnableEvent = !RadioButton32->Checked();
    return true;
}

// A closed picker or a picker with no selected row leaves everything as it was. Otherwise the
// record is marked changed, and the row's Sub0 and Sub2 go into HiddenEdit6 and HiddenEdit5, which
// ControlsToTypeKeys saves as RunTaskFileName and RunTask1. Only display, the one passed by the
// clicked page's button, gets the caption.
void TfmReminder::ChooseRunEvent(TEdit* display) {
    bool picked = false;
    scheduler::TTaskRow row;
    RunPicker(
        *this, scheduler::tlEvents,
        [this](scheduler::TfmTaskList& picker) {
            picker.EventList = FEventList.get();
            picker.FWithNone = true;
            picker.FPreselect.clear();
        },
        [&](scheduler::TfmTaskList& picker) {
            if (TListItem* item = picker.ListView1->Selected()) {
                picked = true;
                // row takes the caption and the first three subitems in order; this method never
                // reads Sub1.
                row = {item->Caption(), item->SubItems()[0], item->SubItems()[1], item->SubItems()[2]};
            }
        });
    if (!picked) return;
    FRecordChanged = true;
    // The edited event is identified by the schedule's file name when it has one, otherwise by
    // FEventFileName. An event that picks itself gets a notice and has its link cleared, and the
    // record still counts as changed.
    const std::string edited = FSchedule.FileName.empty() ? FEventFileName : FSchedule.FileName;
    if (scheduler::PicksEventItself(row.Sub0, edited)) {
        Inform(*this, scheduler::RunsItselfMessage);
        display->SetText("(none)");
        HiddenEdit5->SetText("");
        HiddenEdit6->SetText("");
        return;
    }
    display->SetText(row.Caption);
    HiddenEdit6->SetText(row.Sub0);
    HiddenEdit5->SetText(row.Sub2);
    RelinkWaitSteps();
}

void TfmReminder::Button19Click(TObject*) {
    ChooseRunEvent(Edit56);
}

void TfmReminder::Button20Click(TObject*) {
    ChooseRunEvent(Edit57);
}

void TfmReminder::Button21Click(TObject*) {
    ChooseRunEvent(Edit58);
}

void TfmReminder::Button22Click(TObject*) {
    ChooseRunEvent(Edit59);
}

void TfmReminder::Button24Click(TObject*) {
    ChooseRunEvent(Edit62);
}
