// The pages that act: Run Application, Popup Reminder, Shutdown/Restart,
// Logoff/Logon, Lock/Unlock, Wakeup and Send Email, with their rules.
#include "unmain.h"

#include "TypePages.h"
#include "unmainTypesPanels.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/ScheduleTypes.h"

#include "rtl/Paths.h"
#include "win/Files.h"

using namespace vcl;
using namespace typepages;

namespace {

// Each filter is a description and a pattern separated by |; the program patterns are joined by
// semicolons, and "All Files" comes first.
constexpr char ProgramFilter[] =
    "All Files (*.*)|*.*|Program Files (*.exe,*.com,*.bat,*.cmd)|*.exe;*.com;*.bat;*.cmd";

// Edit3 is checked when it is left. Edit5 and ComboBox7 share ComboBox7Exit, so the
// Sendkeys-versus-state rule is tested whichever of the two loses focus.
void CreateRunApplicationPanel(TfmReminder& f) {
    TPanel* p = f.Panel9 = TypePanel(f.TabSheet1);
    AddLabel(p, "Application", 8, 12, 100);
    f.Edit3 = AddEdit(f, p, 110, 8, 440);
    f.Edit3->OnExit = Bind(&f, &TfmReminder::Edit3Exit);
    f.SpeedButton1 = new TSpeedButton(p);
    f.SpeedButton1->SetCaption("...");
    f.SpeedButton1->SetHint("Find File");
    f.SpeedButton1->SetShowHint(true);
    f.SpeedButton1->SetBounds(554, 8, 23, 21);
    f.SpeedButton1->OnClick = Bind(&f, &TfmReminder::SpeedButton1Click);
    AddLabel(p, "Parameters", 8, 42, 100);
    f.Edit4 = AddEdit(f, p, 110, 38, 440);
    AddLabel(p, "Working Dir", 8, 72, 100);
    f.Edit21 = AddEdit(f, p, 110, 68, 440);
    AddLabel(p, "Sendkeys", 8, 102, 100);
    f.Edit5 = AddEdit(f, p, 110, 98, 440);
    // Edit5Change replaces the Edit1Change handler bound by AddEdit, and so it marks the record
    // changed itself.
    f.Edit5->OnChange = Bind(&f, &TfmReminder::Edit5Change);
    f.Edit5->OnExit = Bind(&f, &TfmReminder::ComboBox7Exit);
    AddLabel(p, "State", 8, 132, 100);
    // The item's position is the value stored as Action2: 0 Normal, 1 Minimized, 2 Maximized, 3
    // Hidden.
    f.ComboBox7 = AddCombo(p, 110, 128, 160, {"Normal", "Minimized", "Maximized", "Hidden"});
    f.ComboBox7->OnChange = Bind(&f, &TfmReminder::ComboBox7Change);
    f.ComboBox7->OnExit = Bind(&f, &TfmReminder::ComboBox7Exit);
}

// The popup memo keeps Enter as a new line, and its edits and the balloon box both report through
// Edit1Change. Label120 and Image2 start hidden.
void CreatePopupPanel(TfmReminder& f) {
    TPanel* p = f.Panel3 = TypePanel(f.TabSheet1);
    AddLabel(p, "Text", 8, 8, 100);
    f.colormemo1 = new TMemo(p);
    f.colormemo1->SetBounds(8, 24, 650, 240);
    f.colormemo1->SetWantReturns(true);
    f.colormemo1->OnChange = Bind(&f, &TfmReminder::Edit1Change);
    f.CheckBox104 = AddCheck(p, "Display message in Balloon style", 8, 272, 300);
    f.CheckBox104->OnClick = Bind(&f, &TfmReminder::Edit1Change);
    f.Label120 = AddLabel(p, "", 320, 274, 300);
    f.Label120->SetVisible(false);
    f.Image2 = new TImage(p);
    f.Image2->SetBounds(630, 270, 24, 24);
    f.Image2->SetVisible(false);
}

// The page starts with the local radio checked and the names box disabled. The restart box starts
// checked but hidden, beside the hidden power-off box.
void CreateShutdownPanel(TfmReminder& f) {
    TPanel* p = f.Panel14 = TypePanel(f.TabSheet1);
    f.GroupBox12 = new TGroupBox(p);
    f.GroupBox12->SetCaption("Computer");
    f.GroupBox12->SetBounds(8, 4, 650, 100);
    f.RadioButton15 = AddRadio(f, f.GroupBox12, "Local Computer", 12, 20, 300);
    f.RadioButton16 = AddRadio(f, f.GroupBox12, "REMOTE Computers. Enter computer names separated by commas (no slashes).",
                               12, 42, 620);
    f.RadioButton15->SetChecked(true);
    f.RadioButton15->OnClick = Bind(&f, &TfmReminder::RadioButton15Click);
    f.RadioButton16->OnClick = Bind(&f, &TfmReminder::RadioButton16Click);
    f.Edit20 = AddEdit(f, f.GroupBox12, 30, 66, 600);
    f.Edit20->SetEnabled(false);
    // ComboBox25 starts with the full ShutdownTypeItems list, and LayoutShutdownTarget trims or
    // restores it as the target changes.
    f.ComboBox25 = AddCombo(p, 8, 114, 200, scheduler::ShutdownTypeItems());
    f.ComboBox25->OnChange = Bind(&f, &TfmReminder::ComboBox25Change);
    f.CheckBox65 = AddCheck(p, "Shutdown and restart", 220, 116, 200);
    f.CheckBox65->SetChecked(true);
    f.CheckBox65->SetVisible(false);
    f.CheckBox65->OnClick = Bind(&f, &TfmReminder::CheckBox65Click);
    f.CheckBox66 = AddCheck(p, "Shutdown and power off", 220, 136, 200);
    f.CheckBox66->SetVisible(false);
    f.CheckBox66->OnClick = Bind(&f, &TfmReminder::CheckBox66Click);
    f.CheckBox67 = AddCheck(p, "Force open applications to close", 8, 146, 300);
    f.CheckBox67->OnClick = Bind(&f, &TfmReminder::Edit1Change);
}

// Credentials below a radio group: user, password, confirmation (and domain).
void CreateCredentials(TfmReminder& f, TPanel* p, std::vector<TLabel*>& labels, TEdit*& user, TEdit*& password,
                       TEdit*& confirm, TEdit** domain) {
    // Rows lie 30 pixels apart from 88 down. Every label goes into labels, so ShowLogonFields and
    // ShowUnlockFields can hide the labels together with the edits.
    labels.push_back(AddLabel(p, "Username", 8, 92, 110));
    user = AddEdit(f, p, 130, 88, 200);
    labels.push_back(AddLabel(p, "Password", 8, 122, 110));
    password = AddEdit(f, p, 130, 118, 200);
    password->SetPasswordChar('*');
    labels.push_back(AddLabel(p, "Confirm Password", 8, 152, 110));
    confirm = AddEdit(f, p, 130, 148, 200);
    confirm->SetPasswordChar('*');
    // A null domain pointer, as the lock page passes, leaves out the domain row and its
    // "(optional)" label.
    if (domain) {
        labels.push_back(AddLabel(p, "Domain", 8, 182, 110));
        *domain = AddEdit(f, p, 130, 178, 200);
        labels.push_back(AddLabel(p, "(optional)", 336, 182, 80));
    }
}

// AutoSize is turned off before word wrap and the bounds are set again afterwards. The note
// therefore keeps its 290 by 88 area and wraps inside it rather than resizing to the text.
TGroupBox* NoteBox(TPanel* p, const std::string& text, int top) {
    auto* box = new TGroupBox(p);
    box->SetBounds(350, top, 308, 110);
    auto* note = AddLabel(box, text, 8, 16, 290);
    note->SetAutoSize(false);
    note->SetWordWrap(true);
    note->SetBounds(8, 16, 290, 88);
    return box;
}

// Logoff is chosen first, and the credential fields and note start hidden to match it. The
// confirmation box checks the password pair on exit, and CheckBox75 starts hidden.
void CreateLogonPanel(TfmReminder& f) {
    TPanel* p = f.Panel13 = TypePanel(f.TabSheet1);
    f.GroupBox20 = new TGroupBox(p);
    f.GroupBox20->SetCaption("Computer");
    f.GroupBox20->SetBounds(8, 4, 420, 70);
    f.RadioButton19 = AddRadio(f, f.GroupBox20, "Logoff Computer", 12, 20, 400);
    f.RadioButton20 = AddRadio(f, f.GroupBox20, "Logon Computer", 12, 42, 400);
    f.RadioButton19->SetChecked(true);
    f.RadioButton19->OnClick = Bind(&f, &TfmReminder::RadioButton19Click);
    f.RadioButton20->OnClick = Bind(&f, &TfmReminder::RadioButton20Click);
    CreateCredentials(f, p, f.LogonLabels, f.Edit24, f.Edit25, f.Edit26, &f.Edit30);
    f.Edit26->OnExit = Bind(&f, &TfmReminder::Edit26Exit);
    f.GroupBox30 = NoteBox(p,
                           "Note: A Vantick managed logon sends keypresses to the windows logon dialog. Click "
                           "\"View - Preferences - Logon Keypresses\" for more detail. Hint: If your auto-logon "
                           "does not work first time try increasing the \"delay keypresses\" setting in Preferences.",
                           84);
    f.CheckBox75 = AddCheck(p, "If computer ALREADY logged on as someone else, logoff and logon again.", 8, 214, 500);
    f.CheckBox75->SetVisible(false);
    f.CheckBox75->OnClick = Bind(&f, &TfmReminder::Edit1Change);
    ShowLogonFields(f, false);
}

// The lock page follows the logon page without a domain row: Lock is chosen, and the unlock fields
// start hidden.
void CreateLockPanel(TfmReminder& f) {
    TPanel* p = f.Panel17 = TypePanel(f.TabSheet1);
    f.GroupBox21 = new TGroupBox(p);
    f.GroupBox21->SetCaption("Computer");
    f.GroupBox21->SetBounds(8, 4, 420, 70);
    f.RadioButton21 = AddRadio(f, f.GroupBox21, "Lock Computer", 12, 20, 400);
    f.RadioButton22 = AddRadio(f, f.GroupBox21, "Unlock Computer", 12, 42, 400);
    f.RadioButton21->SetChecked(true);
    f.RadioButton21->OnClick = Bind(&f, &TfmReminder::RadioButton21Click);
    f.RadioButton22->OnClick = Bind(&f, &TfmReminder::RadioButton22Click);
    CreateCredentials(f, p, f.UnlockLabels, f.Edit27, f.Edit28, f.Edit29, nullptr);
    f.Edit29->OnExit = Bind(&f, &TfmReminder::Edit29Exit);
    f.GroupBox25 = NoteBox(
        p, "Note: Vantick sends keypresses to unlock. Click 'View - Preferences - Logon Keypresses' for more information",
        84);
    ShowUnlockFields(f, false);
}

// The names box stays disabled until REMOTE is chosen, and clicking it goes to Edit55Click.
void CreateWakeupPanel(TfmReminder& f) {
    TPanel* p = f.Panel22 = TypePanel(f.TabSheet1);
    f.GroupBox50 = new TGroupBox(p);
    f.GroupBox50->SetCaption("Computer");
    f.GroupBox50->SetBounds(8, 4, 650, 130);
    AddLabel(f.GroupBox50, "Enter computer names separated by commas (no slashes), or", 30, 62, 600);
    AddLabel(f.GroupBox50, "use MAC address in this format: MAC:00-00-00-00-00-00", 30, 78, 600);
    f.RadioButton23 = AddRadio(f, f.GroupBox50, "Local Computer", 12, 20, 300);
    f.RadioButton24 = AddRadio(f, f.GroupBox50, "REMOTE Computers", 12, 42, 300);
    f.RadioButton23->SetChecked(true);
    f.RadioButton23->OnClick = Bind(&f, &TfmReminder::RadioButton23Click);
    f.RadioButton24->OnClick = Bind(&f, &TfmReminder::RadioButton24Click);
    f.Edit55 = AddEdit(f, f.GroupBox50, 30, 98, 600);
    f.Edit55->SetEnabled(false);
    f.Edit55->OnClick = Bind(&f, &TfmReminder::Edit55Click);
}

// Both address boxes run Edit45Exit when they are left. The message memo scrolls vertically from
// the start, and the attachment box gets a "..." button right beside it.
void CreateEmailPanel(TfmReminder& f) {
    TPanel* p = f.Panel21 = TypePanel(f.TabSheet1);
    AddLabel(p, "From NAME", 8, 12, 100);
    f.Edit13 = AddEdit(f, p, 110, 8, 300);
    AddLabel(p, "From EMAIL", 8, 40, 100);
    f.Edit45 = AddEdit(f, p, 110, 36, 300);
    f.Edit45->OnExit = Bind(&f, &TfmReminder::Edit45Exit);
    AddLabel(p, "To Email", 8, 68, 100);
    f.Edit53 = AddEdit(f, p, 110, 64, 540);
    f.Edit53->OnExit = Bind(&f, &TfmReminder::Edit45Exit);
    AddLabel(p, "Subject", 8, 96, 100);
    f.Edit54 = AddEdit(f, p, 110, 92, 540);
    AddLabel(p, "Message", 8, 124, 100);
    f.Memo7 = new TMemo(p);
    f.Memo7->SetBounds(110, 120, 540, 150);
    f.Memo7->SetScrollBars(ssVertical);
    f.Memo7->SetWantReturns(true);
    f.Memo7->OnChange = Bind(&f, &TfmReminder::Edit1Change);
    AddLabel(p, "Attachment", 8, 282, 100);
    f.Edit46 = AddEdit(f, p, 110, 278, 510);
    f.ToolButton21 = BrowseButton(f, p, f.Edit46, "", f.ToolBar21);
    f.ToolButton21->OnClick = Bind(&f, &TfmReminder::ToolButton21Click);
}

} // namespace

namespace typepages {

// Builds the seven action panels on TabSheet1. Each builder sets the form fields that
// TypeKeysToControls and ControlsToTypeKeys read, so this must run before either of them.
void CreateActionPanels(TfmReminder& f) {
    CreateRunApplicationPanel(f);
    CreatePopupPanel(f);
    CreateShutdownPanel(f);
    CreateLogonPanel(f);
    CreateLockPanel(f);
    CreateWakeupPanel(f);
    CreateEmailPanel(f);
}

// For a remote target, the names box is enabled, and once the list holds at least three items,
// trailing items are deleted until RemoteShutdownTypeCount remain; a selection left below zero
// becomes item 0. For the local computer, the removed items are appended back from
// ShutdownTypeItems only when the list is at exactly the remote count, and the previous choice is
// restored.
void LayoutShutdownTarget(TfmReminder& f) {
    TComboBox* types = f.ComboBox25;
    if (f.RadioButton16->Checked()) {
        f.Edit20->SetEnabled(true);
        if (types->Items().Count() >= 3) {
            while (types->Items().Count() > scheduler::RemoteShutdownTypeCount)
                types->Items().Delete(types->Items().Count() - 1);
            if (types->ItemIndex() < 0) types->SetItemIndex(0);
        }
    } else {
        f.Edit20->SetEnabled(false);
        if (types->Items().Count() == scheduler::RemoteShutdownTypeCount) {
            const int chosen = types->ItemIndex();
            for (size_t i = scheduler::RemoteShutdownTypeCount; i < scheduler::ShutdownTypeItems().size(); ++i)
                types->Items().Add(scheduler::ShutdownTypeItems()[i]);
            types->SetItemIndex(chosen);
        }
    }
}

// GroupBox30, the logon note, is shown and hidden with the fields, while CheckBox75 is left
// untouched.
void ShowLogonFields(TfmReminder& f, bool show) {
    for (TLabel* label : f.LogonLabels) label->SetVisible(show);
    for (TControl* control : {static_cast<TControl*>(f.Edit24), static_cast<TControl*>(f.Edit25),
                              static_cast<TControl*>(f.Edit26), static_cast<TControl*>(f.Edit30),
                              static_cast<TControl*>(f.GroupBox30)})
        control->SetVisible(show);
}

void ShowUnlockFields(TfmReminder& f, bool show) {
    for (TLabel* label : f.UnlockLabels) label->SetVisible(show);
    for (TControl* control : {static_cast<TControl*>(f.Edit27), static_cast<TControl*>(f.Edit28),
                              static_cast<TControl*>(f.Edit29), static_cast<TControl*>(f.GroupBox25)})
        control->SetVisible(show);
}

} // namespace typepages

// ---- Run Application

namespace {

// Browsing for a program or a watched file; the folder is remembered.
void BrowseForProgram(TfmReminder& f, TEdit* target) {
    // Any std::exception from the preferences or the dialog ends the browse without a message.
    try {
        f.OpenDialog1->Filter = ProgramFilter;
        f.OpenDialog1->DefaultExt = "exe";
        const scheduler::TPreferencesFile prefs = f.PreferencesFile();
        // Default path slot 1 serves both callers, the program box and the watched file box. It is
        // rewritten only when the chosen folder differs from the remembered one.
        const std::string remembered = prefs.ReadDefaultPath(1);
        if (!remembered.empty()) f.OpenDialog1->InitialDir = remembered;
        if (!f.OpenDialog1->Execute()) return;
        target->SetText(f.OpenDialog1->FileName);
        target->SetFocus();
        const std::string folder = ExtractFilePath(f.OpenDialog1->FileName);
        if (folder != remembered) prefs.WriteDefaultPath(1, folder);
    } catch (const std::exception&) {
    }
}

// Redirection off for the checks of a 32-bit program on 64-bit Windows, back on
// at every way out.
struct RedirectionOff {
    // off is true only when the process runs under WOW64 and disabling succeeded, so the
    // destructor reverts only what was turned off.
    bool off = scheduler::IsWow64() && scheduler::DisableWow64Redirection();
    ~RedirectionOff() {
        if (off) scheduler::RevertWow64Redirection();
    }
};

} // namespace

void TfmReminder::SpeedButton1Click(TObject*) {
    BrowseForProgram(*this, Edit3);
}

void TfmReminder::ToolButton1Click(TObject*) {
    BrowseForProgram(*this, Edit6);
}

// An empty field is not checked. The checks run in an inner block so redirection is restored
// before any notice appears. A Fine finding stays silent, and the MsBackup finding also fills the
// working folder before the notice.
void TfmReminder::Edit3Exit(TObject*) {
    const std::string field = Edit3->Text();
    if (field.empty()) return;
    scheduler::TApplicationFinding finding;
    {
        RedirectionOff redirection;
        finding = scheduler::CheckApplicationField(field, ProgramFile(),
                                                   [](const std::string& path) { return FileExists(path); });
    }
    if (finding == scheduler::TApplicationFinding::Fine) return;
    if (finding == scheduler::TApplicationFinding::MsBackup) Edit21->SetText(scheduler::MsBackupFolder);
    Inform(*this, scheduler::ApplicationFindingMessage(finding, field));
}

// The record is marked changed even while loading, which TypeKeysToControls then undoes. Outside
// loading, keys that the chosen state forbids reset the state to Normal and return focus to the
// Sendkeys box.
void TfmReminder::Edit5Change(TObject*) {
    FRecordChanged = true;
    if (FTypeKeysLoading || !scheduler::KeysBlockedByWindowState(ComboBox7->ItemIndex(), Edit5->Text())) return;
    Inform(*this, scheduler::KeysToHiddenWindowMessage);
    ComboBox7->SetItemIndex(0);
    if (MayFocus(*this)) Edit5->SetFocus();
}

// A change marks the record and checks the rule at once, instead of waiting for the box to lose
// focus.
void TfmReminder::ComboBox7Change(TObject* sender) {
    FRecordChanged = true;
    ComboBox7Exit(sender);
}

void TfmReminder::ComboBox7Exit(TObject*) {
    if (FTypeKeysLoading || !scheduler::KeysBlockedByWindowState(ComboBox7->ItemIndex(), Edit5->Text())) return;
    Inform(*this, scheduler::KeysToHiddenWindowMessage);
    ComboBox7->SetItemIndex(0);
    // Focus goes to Edit1 rather than back into either of the two boxes being checked.
    if (MayFocus(*this)) Edit1->SetFocus();
}

// ---- Shutdown/Restart

void TfmReminder::RadioButton15Click(TObject*) {
    FRecordChanged = true;
    // The layout runs only when the clicked radio ends up checked.
    if (RadioButton15->Checked()) LayoutShutdownTarget(*this);
}

void TfmReminder::RadioButton16Click(TObject*) {
    FRecordChanged = true;
    if (RadioButton16->Checked()) LayoutShutdownTarget(*this);
}

// Index 0 checks the restart box and index 1 the power-off box. Any other type, including no
// selection at -1, clears both boxes.
void TfmReminder::ComboBox25Change(TObject*) {
    FRecordChanged = true;
    const int type = ComboBox25->ItemIndex();
    if (type == 0) {
        CheckBox65->SetChecked(true);
    } else if (type == 1) {
        CheckBox66->SetChecked(true);
    } else {
        CheckBox65->SetChecked(false);
        CheckBox66->SetChecked(false);
    }
}

// The restart and power-off boxes exclude each other: checking one clears the other, while
// clearing one leaves the other as it was.
void TfmReminder::CheckBox65Click(TObject*) {
    FRecordChanged = true;
    if (CheckBox65->Checked()) CheckBox66->SetChecked(false);
}

void TfmReminder::CheckBox66Click(TObject*) {
    FRecordChanged = true;
    if (CheckBox66->Checked()) CheckBox65->SetChecked(false);
}

// ---- Logoff/Logon and Lock/Unlock

void TfmReminder::RadioButton19Click(TObject*) {
    FRecordChanged = true;
    // Logoff needs no credentials, so its fields are hidden.
    if (RadioButton19->Checked()) ShowLogonFields(*this, false);
}

void TfmReminder::RadioButton20Click(TObject*) {
    FRecordChanged = true;
    // From Windows Vista on the logon needs no credentials of ours.
    if (RadioButton20->Checked() && scheduler::OsVersionCode < 60) ShowLogonFields(*this, true);
}

// Also bound to "Enable Event" and "Disable Event", which must leave the lock
// page as its own buttons have it.
void TfmReminder::RadioButton21Click(TObject*) {
    FRecordChanged = true;
    ShowUnlockFields(*this, RadioButton22->Checked());
}

void TfmReminder::RadioButton22Click(TObject*) {
    FRecordChanged = true;
    ShowUnlockFields(*this, RadioButton22->Checked());
}

namespace {

// Equal texts, including an empty pair, pass quietly. Otherwise both boxes are cleared, focus
// returns to the password box, and true reports the mismatch.
bool ConfirmationDiffers(TfmReminder& f, TEdit* password, TEdit* confirm) {
    if (password->Text() == confirm->Text()) return false;
    Inform(f, scheduler::PasswordsMismatchMessage);
    password->SetText("");
    confirm->SetText("");
    password->SetFocus();
    return true;
}

} // namespace

void TfmReminder::Edit26Exit(TObject*) {
    ConfirmationDiffers(*this, Edit25, Edit26);
}

void TfmReminder::Edit29Exit(TObject*) {
    ConfirmationDiffers(*this, Edit28, Edit29);
}

// Checks only the page of the chosen type. Logon counts only while its password box is visible,
// which happens only below version 60, and Unlock counts whenever it is chosen.
// ConfirmationDiffers runs last in each test, so the notice appears only when the page applies.
bool TfmReminder::TypePasswordsMismatch() {
    switch (scheduler::CronTypeFromEditorItem(ComboBox8->Text())) {
    case scheduler::ctLogoffLogon:
        return RadioButton20->Checked() && Edit25->Visible() && ConfirmationDiffers(*this, Edit25, Edit26);
    case scheduler::ctLockUnlock:
        return RadioButton22->Checked() && ConfirmationDiffers(*this, Edit28, Edit29);
    default:
        return false;
    }
}

// ---- Wakeup

void TfmReminder::RadioButton23Click(TObject*) {
    FRecordChanged = true;
    if (RadioButton23->Checked()) Edit55->SetEnabled(false);
}

void TfmReminder::RadioButton24Click(TObject*) {
    FRecordChanged = true;
    if (RadioButton24->Checked()) Edit55->SetEnabled(true);
}

// Clicking the names box enables it and selects REMOTE, as if that radio had been chosen.
void TfmReminder::Edit55Click(TObject*) {
    FRecordChanged = true;
    Edit55->SetEnabled(true);
    RadioButton24->SetChecked(true);
    if (MayFocus(*this)) Edit55->SetFocus();
}

// ---- Send Email

void TfmReminder::Edit45Exit(TObject* sender) {
    // Serves both From EMAIL and To Email. The sender's text, or an empty string when the sender
    // is not an edit, is checked together with Edit47's text, and any non-empty answer is shown.
    auto* edit = dynamic_cast<TEdit*>(sender);
    const std::string problem = scheduler::MailAddressProblem(Edit47->Text(), edit ? edit->Text() : "");
    if (!problem.empty()) Inform(*this, problem);
}

void TfmReminder::ToolButton21Click(TObject*) {
    FRecordChanged = true;
    // Multiple selection is added for this dialog only. The saved options are put back after the
    // dialog closes, and also when it throws.
    const TOpenOptions options = OpenDialog1->Options;
    OpenDialog1->Options = options | ofAllowMultiSelect;
    OpenDialog1->Filter = "All Files (*.*)|*.*";
    OpenDialog1->DefaultExt = "exe";
    try {
        if (OpenDialog1->Execute()) {
            std::vector<std::string> files;
            for (int i = 0; i < OpenDialog1->Files.Count(); ++i) files.push_back(OpenDialog1->Files[i]);
            // AppendAttachments combines the box's existing text with every picked file.
            Edit46->SetText(scheduler::AppendAttachments(Edit46->Text(), files));
            Edit46->SetFocus();
        }
    } catch (...) {
        OpenDialog1->Options = options;
        throw;
    }
    OpenDialog1->Options = options;
}
