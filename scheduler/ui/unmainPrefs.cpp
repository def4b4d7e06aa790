// The Preferences page (TabSheet5) and its tabs: every control of a
// preferences key, moved to and from TPreferences through one table, and the
// page's handlers. The Services tab is in unmainServices.cpp.
#include "unmain.h"

#include "untasklist.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/DayTypesWin.h"
#include "core/Processes.h"
#include "core/Runner.h"
#include "core/SettingsFiles.h"
#include "core/Startup.h"

#include "spin/Spin.h"
#include "win/Files.h"

#include <shellapi.h>

#include <tuple>
#include <vector>

using namespace vcl;

namespace {

// Creates a label on parent. With auto-size on, the zero width passed to SetBounds gives way to
// the caption's width, so callers choose only the position.
TLabel* AddLabel(TControl* parent, const std::string& caption, int left, int top) {
    auto* label = new TLabel(parent);
    label->SetCaption(caption);
    label->SetBounds(left, top, 0, 13);
    label->SetAutoSize(true);
    return label;
}

// Check boxes have a fixed height of 17. Boxes placed side by side, such as Ctrl and Alt, pass
// narrow widths so they do not cover the next control.
TCheckBox* AddCheckBox(TControl* parent, const std::string& caption, int left, int top, int width = 400) {
    auto* box = new TCheckBox(parent);
    box->SetCaption(caption);
    box->SetBounds(left, top, width, 17);
    return box;
}

// Uses the same layout as AddCheckBox: height 17, and width 400 unless one is given.
TRadioButton* AddRadioButton(TControl* parent, const std::string& caption, int left, int top,
                             int width = 400) {
    auto* button = new TRadioButton(parent);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, 17);
    return button;
}

// Edits get the 21-pixel height; callers choose only position and width.
TEdit* AddEdit(TControl* parent, int left, int top, int width) {
    auto* edit = new TEdit(parent);
    edit->SetBounds(left, top, width, 21);
    return edit;
}

// Spin edits are 22 high and get their range here. For example, the keypress delay allows 0 to 59
// and the overdue box allows 1 to 15.
TSpinEdit* AddSpinEdit(TControl* parent, int left, int top, int width, int minValue, int maxValue) {
    auto* edit = new TSpinEdit(parent);
    edit->SetBounds(left, top, width, 22);
    edit->SetMinValue(minValue);
    edit->SetMaxValue(maxValue);
    return edit;
}

// csDropDownList makes the combo pick-only, so its item index is the whole value and no typed text
// exists. Items are added in vector order, so index 0 is items[0].
TComboBox* AddComboBox(TControl* parent, int left, int top, int width,
                       const std::vector<std::string>& items) {
    auto* combo = new TComboBox(parent);
    combo->SetStyle(csDropDownList);
    combo->SetBounds(left, top, width, 21);
    for (const std::string& item : items)
        combo->Items().Add(item);
    return combo;
}

// Buttons are 25 high.
TButton* AddButton(TControl* parent, const std::string& caption, int left, int top, int width) {
    auto* button = new TButton(parent);
    button->SetCaption(caption);
    button->SetBounds(left, top, width, 25);
    return button;
}

// Speed buttons are 23 high and carry a hint, which names the action of the "..." browse buttons
// whose caption says nothing.
TSpeedButton* AddSpeedButton(TControl* parent, const std::string& caption, const std::string& hint, int left,
                             int top, int width) {
    auto* button = new TSpeedButton(parent);
    button->SetCaption(caption);
    button->SetHint(hint);
    button->SetBounds(left, top, width, 23);
    return button;
}

// The maker's web site, with the pages the Help menu opens.
constexpr char MakerSite[] = "https://www.quillmoor.example.org";

using scheduler::TPreferences;

// Which control holds which key of the record. Both directions walk the same
// tables, so a control can never be loaded from one key and saved to another.
struct TPrefsTable {
    // Each pair ties a box to a bool member of TPreferences. Loading runs SetChecked(FPrefs.*key),
    // and saving runs FPrefs.*key = Checked().
    std::vector<std::pair<TCheckBox*, bool TPreferences::*>> Checks;
    // Spin edits enter this vector as TEdit*, so their values move as text, for example "15", and
    // never as ints.
    std::vector<std::pair<TEdit*, std::string TPreferences::*>> Edits; // spin edits too: their texts
    std::vector<std::pair<TComboBox*, int TPreferences::*>> Combos;    // item indexes
    // The key is true while the first button is selected.
    std::vector<std::tuple<TRadioButton*, TRadioButton*, bool TPreferences::*>> Radios;
    // WorkDays: bit 0 Monday .. bit 6 Sunday.
    std::vector<TCheckBox*> WorkDays;
};

// Builds the table from the form's current control pointers each time it is called. It is
// therefore only meaningful after CreatePrefsPage has assigned those fields. CreatePrefsPage,
// PreferencesToControls and ControlsToPreferences each build their own copy.
TPrefsTable PrefsTable(TfmReminder& f) {
    using P = TPreferences;
    TPrefsTable t;
    // A box with no entry here, such as CheckBox82, is neither loaded from nor saved to
    // TPreferences by the table walks.
    t.Checks = {
        {f.CheckBox43, &P::ShowSnooze},
        {f.CheckBox44, &P::ShowEdit},
        {f.CheckBox45, &P::ShowFade},
        {f.CheckBox46, &P::StayOnTop},
        {f.CheckBox105, &P::CentredText},
        {f.CheckBox32, &P::DefaultSound},
        {f.CheckBox33, &P::ThisSound},
        {f.CheckBox34, &P::OverdueAlert},
        {f.CheckBox36, &P::LogFile},
        {f.CheckBox64, &P::HideTrayIcon},
        {f.CheckBox81, &P::LogIndividualEvents},
        {f.CheckBox72, &P::LogEventsOnly},
        {f.CheckBox73, &P::DoNOTStartup},
        {f.CheckBox74, &P::StartBeforeLogon},
        {f.CheckBox48, &P::VistaUseHighest},
        {f.CheckBox94, &P::AutoRestart},
        {f.CheckBox79, &P::MultiThreaded},
        {f.CheckBox22, &P::GUICtrl},
        {f.CheckBox23, &P::GUIAlt},
        {f.CheckBox24, &P::NewEventCtrl},
        {f.CheckBox25, &P::NewEventAlt},
        {f.CheckBox35, &P::MinimizeOnRunNow},
        {f.CheckBox102, &P::HighlightEvents},
        {f.CheckBox2, &P::TurnOffCaps},
        {f.CheckBox49, &P::CtrlAltDel1},
        {f.CheckBox80, &P::CtrlAltDel2},
        {f.CheckBox21, &P::AutoPrivilege},
        {f.CheckBox47, &P::AutoLogonEnabled},
        {f.CheckBox84, &P::SMTPAuthentication},
        {f.CheckBox85, &P::SMTPTLS},
        {f.CheckBox83, &P::SMTPSendLogfile},
    };
    // Edit43 (confirm password) and Edit39/Edit40 (remote desktop user and domain) have no entry.
    // They never reach TPreferences; Edit43 is filled from Edit42 after loading instead.
    t.Edits = {
        {f.SpinEdit2, &P::KeypressDelay},
        {f.Edit9, &P::SoundFile},
        {f.SpinEdit3, &P::OverdueDays},
        {f.Edit12, &P::LogFileName},
        {f.SpinEdit8, &P::LogFileSizeK},
        {f.Edit31, &P::KeyUsername},
        {f.Edit32, &P::KeyPassword},
        {f.Edit33, &P::KeyDomain},
        {f.Edit34, &P::KeyLock},
        {f.Edit36, &P::KeysBefore},
        {f.SpinEdit25, &P::KeypressDelay2},
        {f.Edit41, &P::AutoLogonUser},
        {f.Edit42, &P::AutoLogonPassword},
        {f.Edit44, &P::AutoLogonDomain},
        {f.Edit10, &P::SMTPFromName},
        {f.Edit52, &P::SMTPFrom},
        {f.Edit47, &P::SMTPServer},
        {f.Edit48, &P::SMTPPort},
        {f.Edit50, &P::SMTPLogon},
        {f.Edit49, &P::SMTPPassword},
        {f.Edit14, &P::EmailSubjectStart},
        {f.Edit15, &P::EmailSubjectFinish},
        {f.Edit22, &P::EmailSubjectCriteriaMatch},
        {f.Edit60, &P::EmailSubjectCriteriaNotMatch},
        {f.Edit23, &P::EmailSubjectError},
        {f.Edit51, &P::SMTPRecipients},
    };
    // The stored numbers are positions in the lists from SnoozeItems, HotKeyItems and
    // UpdatesRepeatItems. Reordering a list changes what a saved number selects.
    t.Combos = {
        {f.ComboBox24, &P::SnoozeDropDown},
        {f.ComboBox21, &P::GUIHotKey},
        {f.ComboBox22, &P::NewEventHotKey},
        {f.ComboBox26, &P::SMTPUpdatesRepeat},
    };
    // Each tuple holds the button for true, the button for false, and the key. With RadioButton38
    // ("ALL users") checked, StartupAllUsers is true.
    t.Radios = {
        {f.RadioButton13, f.RadioButton14, &P::ServiceCredentials},
        {f.RadioButton38, f.RadioButton39, &P::StartupAllUsers},
    };
    // Monday comes first, so the vector index is the bit number. CheckBox37 (Sun) is index 6 and
    // maps to bit 6.
    t.WorkDays = {f.CheckBox26, f.CheckBox27, f.CheckBox28, f.CheckBox29,
                  f.CheckBox30, f.CheckBox31, f.CheckBox37};
    return t;
}

} // namespace

// Builds the Preferences tab sheet and its sub-tabs inside PageControl1 and places every control
// at fixed pixel positions. It then wires the handlers. Table controls get SpinEdit1Change first,
// and the dedicated handlers are assigned afterwards.
void TfmReminder::CreatePrefsPage() {
    TabSheet5 = new TTabSheet(PageControl1);
    TabSheet5->SetText("Preferences");

    PageControl2 = new TPageControl(TabSheet5);
    PageControl2->SetAlign(alClient);
    // PageControl2Change refreshes the service status only when the Services tab becomes active.
    PageControl2->OnChange = Bind(this, &TfmReminder::PageControl2Change);
    TabSheet7 = new TTabSheet(PageControl2);
    TabSheet7->SetText("Events");
    TabSheet8 = new TTabSheet(PageControl2);
    TabSheet8->SetText("Startup/Logging");
    TabSheet9 = new TTabSheet(PageControl2);
    TabSheet9->SetText("Email Setup");
    TabSheet10 = new TTabSheet(PageControl2);
    TabSheet10->SetText("Email Notifications");
    TabSheet11 = new TTabSheet(PageControl2);
    TabSheet11->SetText("Work Days");
    TabSheet12 = new TTabSheet(PageControl2);
    TabSheet12->SetText("Logon Keypresses");
    TabSheet19 = new TTabSheet(PageControl2);
    TabSheet19->SetText("Auto Logon Computer");
    // The auto-logon tab starts hidden. oggleAutoLogonTab2Click flips it, and PrefsRefuseClose
    // reveals it when the two passwords differ.
    TabSheet19->SetTabVisible(false);
    TabSheet13 = new TTabSheet(PageControl2);
    TabSheet13->SetText("Services");
    TabSheet16 = new TTabSheet(PageControl2);
    TabSheet16->SetText("Remote Desktop");

    // "Events"
    auto* reminders = new TGroupBox(TabSheet7);
    reminders->SetText("Popup Reminders");
    reminders->SetBounds(8, 8, 320, 212);
    CheckBox43 = AddCheckBox(reminders, "Display Snooze Button", 12, 20, 200);
    // CheckBox9 becomes the same object as CheckBox43, so code using either name reads and writes
    // the snooze box.
    CheckBox9 = CheckBox43;
    CheckBox44 = AddCheckBox(reminders, "Display Edit Button", 12, 40, 200);
    CheckBox45 = AddCheckBox(reminders, "Display Fade Effects", 12, 60, 200);
    CheckBox46 = AddCheckBox(reminders, "Stay On Top", 12, 80, 200);
    CheckBox105 = AddCheckBox(reminders, "Centred Text", 12, 100, 200);
    AddLabel(reminders, "Default Snooze:", 12, 127);
    ComboBox24 = AddComboBox(reminders, 150, 123, 150, scheduler::SnoozeItems());
    AddLabel(reminders, "Keypress delay (seconds):", 12, 156);
    SpinEdit2 = AddSpinEdit(reminders, 150, 152, 60, 0, 59);
    // The overdue notice works in days: the spin edit beside this box allows 1 to 15, with the
    // "days" label after it.
    CheckBox34 = AddCheckBox(reminders, "Notify overdue reminders up to", 12, 184, 180);
    SpinEdit3 = AddSpinEdit(reminders, 196, 181, 50, 1, 15);
    AddLabel(reminders, "days", 252, 185);

    auto* sound = new TGroupBox(TabSheet7);
    sound->SetText("Reminder Sound");
    sound->SetBounds(336, 8, 324, 100);
    // CheckBox32 and CheckBox33 clear each other when the user checks one, so a user click leaves
    // at most one sound choice on.
    CheckBox32 = AddCheckBox(sound, "Play default sound, or", 12, 20, 250);
    CheckBox33 = AddCheckBox(sound, "Play this sound", 12, 44, 250);
    Edit9 = AddEdit(sound, 12, 68, 270);
    SpeedButton2 = AddSpeedButton(sound, "...", "Choose Sound", 286, 67, 25);

    auto* hotKeys = new TGroupBox(TabSheet7);
    hotKeys->SetText("Hot Keys");
    hotKeys->SetBounds(336, 112, 324, 108);
    // Each hot key is the two modifier boxes plus the key chosen in the combo beside them; all
    // three are stored as separate keys.
    AddLabel(hotKeys, "Show Vantick:", 12, 28);
    CheckBox22 = AddCheckBox(hotKeys, "Ctrl", 110, 26, 45);
    CheckBox23 = AddCheckBox(hotKeys, "Alt", 160, 26, 40);
    ComboBox21 = AddComboBox(hotKeys, 210, 24, 90, scheduler::HotKeyItems());
    AddLabel(hotKeys, "New Event:", 12, 64);
    CheckBox24 = AddCheckBox(hotKeys, "Ctrl", 110, 62, 45);
    CheckBox25 = AddCheckBox(hotKeys, "Alt", 160, 62, 40);
    ComboBox22 = AddComboBox(hotKeys, 210, 60, 90, scheduler::HotKeyItems());

    // These boxes sit directly on the tab sheet, below the group boxes that end at y 220.
    CheckBox79 = AddCheckBox(TabSheet7, "Enable Multi-Threading", 16, 232);
    CheckBox102 = AddCheckBox(TabSheet7, "Use Event Highlighting in GUI", 16, 256);
    CheckBox35 = AddCheckBox(TabSheet7, "Minimize Vantick when using \"Run Now\"", 16, 280);

    // "Startup/Logging"
    AddLabel(TabSheet8, "Use this Tray-Icon", 16, 20);
    Image1 = new TImage(TabSheet8);
    Image1->SetBounds(130, 10, 32, 32);
    Image1->SetCenter(true);
    SpeedButton10 = AddSpeedButton(TabSheet8, "Icon...", "Choose Icon", 172, 14, 60);
    CheckBox64 = AddCheckBox(TabSheet8, "Hide Tray-Icon (Vantick will still be running)", 16, 52);
    CheckBox73 = AddCheckBox(TabSheet8, "Do NOT start Vantick automatically on logon", 16, 76);
    // Starts checked so the pair has a selection before any load. PreferencesToControls later
    // checks whichever button StartupAllUsers selects.
    RadioButton38 = AddRadioButton(TabSheet8, "Vantick runs for ALL users of this computer", 32, 100);
    RadioButton38->SetChecked(true);
    RadioButton39 = AddRadioButton(TabSheet8, "Vantick runs for current user only", 32, 122);
    // This box is hidden, so its y of 144 does not clash with CheckBox48 placed at 148.
    CheckBox74 = AddCheckBox(TabSheet8, "Start BEFORE logon (Windows 9x only)", 32, 144);
    CheckBox74->SetVisible(false);
    CheckBox48 = AddCheckBox(
        TabSheet8, "Use Admin credentials if available (Windows Vista && Higher - UAC prompt)", 16, 148, 480);
    // Starts disabled. PreparePrefsOnShow enables it when OsVersionCode is 60 or higher.
    CheckBox48->SetEnabled(false);
    CheckBox94 = AddCheckBox(TabSheet8, "Automatic restart on unexpected error", 16, 172);
    CheckBox36 = AddCheckBox(TabSheet8, "Log all events to this logfile", 16, 204);
    Edit12 = AddEdit(TabSheet8, 16, 228, 440);
    SpeedButton3 = AddSpeedButton(TabSheet8, "...", "Choose Logfile", 460, 227, 25);
    SpeedButton12 = AddSpeedButton(TabSheet8, "View", "View Logfile", 488, 227, 45);
    AddLabel(TabSheet8, "Maximum logfile size (K):", 16, 264);
    // The logfile size limit is entered in kilobytes, from 0 to 1024.
    SpinEdit8 = AddSpinEdit(TabSheet8, 160, 260, 70, 0, 1024);
    CheckBox81 = AddCheckBox(TabSheet8, "Create individual event logfiles", 16, 292);
    CheckBox72 = AddCheckBox(TabSheet8, "Do not log advanced info", 16, 316);

    // "Email Setup"
    AddLabel(TabSheet9, "SMTP Server", 16, 20);
    Edit47 = AddEdit(TabSheet9, 120, 16, 250);
    AddLabel(TabSheet9, "Port No.", 390, 20);
    Edit48 = AddEdit(TabSheet9, 450, 16, 60);
    CheckBox84 = AddCheckBox(TabSheet9, "My SMTP Server Requires Authentication", 16, 50);
    CheckBox85 = AddCheckBox(TabSheet9, "Logon using Secure Password Authentication (TLS/SSL)", 32, 72);
    AddLabel(TabSheet9, "Login", 32, 100);
    Edit50 = AddEdit(TabSheet9, 120, 96, 200);
    AddLabel(TabSheet9, "Password", 32, 128);
    Edit49 = AddEdit(TabSheet9, 120, 124, 200);
    Edit49->SetPasswordChar('*');
    AddLabel(TabSheet9, "From EMAIL", 16, 168);
    Edit52 = AddEdit(TabSheet9, 120, 164, 250);
    AddLabel(TabSheet9, "From NAME", 16, 196);
    Edit10 = AddEdit(TabSheet9, 120, 192, 250);
    AddLabel(TabSheet9, "To Email", 16, 224);
    Edit51 = AddEdit(TabSheet9, 120, 220, 250);
    Edit51->SetHint("Double click to view the email log");
    Button16 = AddButton(TabSheet9, "Send Test Email", 120, 256, 140);
    // The status-email controls are created hidden. CheckBox83 and ComboBox26 are in the table, so
    // their values still load and save. CheckBox83 also chooses TESTEMAIL2 in Button16Click.
    CheckBox82 = AddCheckBox(TabSheet9, "Send Regular Vantick Status Emails", 16, 300, 220);
    CheckBox82->SetVisible(false);
    ComboBox26 = AddComboBox(TabSheet9, 250, 298, 150, scheduler::UpdatesRepeatItems());
    ComboBox26->SetVisible(false);
    CheckBox83 = AddCheckBox(TabSheet9, "Attach Vantick Logfile", 16, 324);
    CheckBox83->SetVisible(false);

    // "Email Notifications": the subjects of the event e-mails.
    const std::pair<const char*, TEdit**> subjects[] = {
        {"Event started:", &Edit14},          {"Event finished:", &Edit15},
        {"Criteria matched:", &Edit22},       {"Criteria not matched:", &Edit60},
        {"Event error or failure:", &Edit23},
    };
    // Each subject row is 32 pixels below the last, at 16, 48, 80, 112 and 144. Labels sit 4 lower
    // so their text lines up with the 21-high edit.
    int top = 16;
    // The pairs hold the addresses of the form fields, so *edit = stores each new edit in Edit14,
    // Edit15 and the others.
    for (const auto& [caption, edit] : subjects) {
        AddLabel(TabSheet10, caption, 16, top + 4);
        *edit = AddEdit(TabSheet10, 160, top, 400);
        top += 32;
    }

    // "Work Days"
    AddLabel(TabSheet11, "Working days:", 16, 20);
    // The days follow the same Monday-first order as the WorkDays table and its bits.
    const std::pair<const char*, TCheckBox**> days[] = {
        {"Mon", &CheckBox26}, {"Tue", &CheckBox27}, {"Wed", &CheckBox28}, {"Thu", &CheckBox29},
        {"Fri", &CheckBox30}, {"Sat", &CheckBox31}, {"Sun", &CheckBox37},
    };
    // Boxes are 50 wide and spaced every 56 pixels: Mon at 16, Tue at 72, and so on up to Sun at
    // 352.
    int left = 16;
    for (const auto& [caption, box] : days) {
        *box = AddCheckBox(TabSheet11, caption, left, 44, 50);
        left += 56;
    }
    // Opens the holidays picker through Button14Click. Its result is stored in FPrefs.Holidays,
    // not through the table.
    Button14 = AddButton(TabSheet11, "Holidays...", 16, 80, 100);

    // "Logon Keypresses"
    auto* before = new TGroupBox(TabSheet12);
    before->SetText("Keypresses to send BEFORE reaching Logon/Password dialog");
    before->SetBounds(8, 8, 420, 104);
    // Two Ctrl+Alt+Delete boxes stand around the Edit36 keys, one before and one after. Their
    // handlers keep at most one checked.
    CheckBox49 = AddCheckBox(before, "Send Ctrl+Alt+Delete", 12, 20, 200);
    Edit36 = AddEdit(before, 12, 44, 300);
    CheckBox80 = AddCheckBox(before, "Send Ctrl+Alt+Delete", 12, 76, 200);
    const std::pair<const char*, TEdit**> keys[] = {
        {"Username keys:", &Edit31},
        {"Password keys:", &Edit32},
        {"Domain keys:", &Edit33},
        {"Keys after logon:", &Edit34},
    };
    // top is reused below the group box, which ends at y 112. Rows fall at 124, 152, 180 and 208,
    // leaving top at 236 for the delay row and 268 for the Caps Lock box.
    top = 124;
    for (const auto& [caption, edit] : keys) {
        AddLabel(TabSheet12, caption, 16, top + 4);
        *edit = AddEdit(TabSheet12, 140, top, 200);
        top += 28;
    }
    AddLabel(TabSheet12, "Delay before keypresses (seconds):", 16, top + 4);
    // The logon keypress delay allows 1 to 3600 seconds.
    SpinEdit25 = AddSpinEdit(TabSheet12, 220, top, 70, 1, 3600);
    CheckBox2 = AddCheckBox(TabSheet12, "Turn off Caps Lock before Sendkeys", 16, top + 32);

    // "Auto Logon Computer"
    CheckBox47 =
        AddCheckBox(TabSheet19, "Enable MS Windows Automatic Logon using credentials below", 16, 16, 420);
    // Edit43 exists only to confirm Edit42 and is compared with it on exit and on close.
    const std::pair<const char*, TEdit**> logon[] = {
        {"Username", &Edit41},
        {"Password", &Edit42},
        {"Confirm Password", &Edit43},
        {"Domain", &Edit44},
    };
    // Rows fall at 48, 76, 104 and 132, each label 4 lower than its edit.
    top = 48;
    for (const auto& [caption, edit] : logon) {
        AddLabel(TabSheet19, caption, 32, top + 4);
        *edit = AddEdit(TabSheet19, 150, top, 200);
        top += 28;
    }
    Edit42->SetPasswordChar('*');
    Edit43->SetPasswordChar('*');

    // "Remote Desktop"
    GroupBox41 = new TGroupBox(TabSheet16);
    GroupBox41->SetText("User Privileges");
    GroupBox41->SetBounds(8, 8, 420, 128);
    AddLabel(GroupBox41, "Username", 12, 28);
    Edit39 = AddEdit(GroupBox41, 90, 24, 200);
    AddLabel(GroupBox41, "Domain", 12, 56);
    Edit40 = AddEdit(GroupBox41, 90, 52, 200);
    // Button12 grants and Button13 removes the privileges, both through RunRightsProgram with
    // Edit39 and Edit40.
    Button12 = AddButton(GroupBox41, "Enable privileges for this user", 12, 88, 190);
    Button13 = AddButton(GroupBox41, "Remove privileges for this user", 210, 88, 190);
    CheckBox21 = AddCheckBox(
        TabSheet16, "Automatically grant special privileges to all TS/RDC users logging in to this computer",
        16, 148, 560);

    // The table built below also names RadioButton13, RadioButton14 and controls used later, such
    // as CheckBox69, which this method does not create. This call therefore comes before the walk.
    CreateServicesTab();

    // Every stored control marks the change; those with handlers of their own
    // mark it there.
    const TPrefsTable table = PrefsTable(*this);
    for (auto [box, key] : table.Checks)
        box->OnClick = Bind(this, &TfmReminder::SpinEdit1Change);
    for (auto [edit, key] : table.Edits)
        edit->OnChange = Bind(this, &TfmReminder::SpinEdit1Change);
    // Combos mark the change on both OnChange and OnClick. Marking twice only sets the same flag
    // again.
    for (auto [combo, key] : table.Combos) {
        combo->OnChange = Bind(this, &TfmReminder::SpinEdit1Change);
        combo->OnClick = Bind(this, &TfmReminder::SpinEdit1Change);
    }
    // Both buttons of a pair mark the change, because selecting either one alters the stored key.
    for (auto [on, off, key] : table.Radios) {
        on->OnClick = Bind(this, &TfmReminder::SpinEdit1Change);
        off->OnClick = Bind(this, &TfmReminder::SpinEdit1Change);
    }
    for (TCheckBox* box : table.WorkDays)
        box->OnClick = Bind(this, &TfmReminder::SpinEdit1Change);

    // These assignments come after the table loops. For controls that appear in both, such as
    // CheckBox32, CheckBox64 and RadioButton38, they replace SpinEdit1Change instead of adding to
    // it.
    CheckBox32->OnClick = Bind(this, &TfmReminder::CheckBox32Click);
    CheckBox33->OnClick = Bind(this, &TfmReminder::CheckBox33Click);
    SpeedButton2->OnClick = Bind(this, &TfmReminder::SpeedButton2Click);
    SpeedButton3->OnClick = Bind(this, &TfmReminder::SpeedButton3Click);
    SpeedButton10->OnClick = Bind(this, &TfmReminder::SpeedButton10Click);
    CheckBox64->OnClick = Bind(this, &TfmReminder::CheckBox64Click);
    CheckBox73->OnClick = Bind(this, &TfmReminder::CheckBox73Click);
    CheckBox74->OnClick = Bind(this, &TfmReminder::CheckBox74Click);
    RadioButton38->OnClick = Bind(this, &TfmReminder::RadioButton38Click);
    RadioButton39->OnClick = Bind(this, &TfmReminder::RadioButton39Click);
    CheckBox48->OnClick = Bind(this, &TfmReminder::CheckBox48Click);
    // CheckBox94 shares CheckBox48's handler, so changing auto-restart also shows the message that
    // the change takes effect after a restart.
    CheckBox94->OnClick = Bind(this, &TfmReminder::CheckBox48Click);
    Edit12->OnDblClick = Bind(this, &TfmReminder::Edit12DblClick);
    // The View button and a double click on the path both open the logfile named in Edit12.
    SpeedButton12->OnClick = Bind(this, &TfmReminder::Edit12DblClick);
    CheckBox84->OnClick = Bind(this, &TfmReminder::CheckBox84Click);
    CheckBox82->OnClick = Bind(this, &TfmReminder::CheckBox82Click);
    Edit51->OnDblClick = Bind(this, &TfmReminder::Edit51DblClick);
    Button16->OnClick = Bind(this, &TfmReminder::Button16Click);
    Button14->OnClick = Bind(this, &TfmReminder::Button14Click);
    CheckBox49->OnClick = Bind(this, &TfmReminder::CheckBox49Click);
    CheckBox80->OnClick = Bind(this, &TfmReminder::CheckBox80Click);
    CheckBox47->OnClick = Bind(this, &TfmReminder::CheckBox47Click);
    // Leaving the confirmation box compares it with the password box and clears both on a
    // mismatch.
    Edit43->OnExit = Bind(this, &TfmReminder::Edit43Exit);
    Edit49->OnExit = Bind(this, &TfmReminder::Edit43Exit);
    // The multi-threading note hangs on mouse-up, not on click. Setting the box during a load
    // therefore never pops it up.
    CheckBox79->OnMouseUp = [this](TObject* sender, TMouseButton button, TShiftState shift, int x, int y) {
        CheckBox79MouseUp(sender, button, shift, x, y);
    };
    CheckBox102->OnMouseUp = CheckBox79->OnMouseUp;
    Button12->OnClick = Bind(this, &TfmReminder::Button12Click);
    Button13->OnClick = Bind(this, &TfmReminder::Button13Click);
    // Menu items elsewhere on the form are wired here too: the auto-logon toggle, the logfile,
    // help contents and three web pages.
    oggleAutoLogonTab2->OnClick = Bind(this, &TfmReminder::oggleAutoLogonTab2Click);
    Logfile1->OnClick = Bind(this, &TfmReminder::Logfile1Click);
    Contents1->OnClick = Bind(this, &TfmReminder::Contents1Click);
    OnlineHomepage1->OnClick = Bind(this, &TfmReminder::OnlineQuillmoorHomepage1Click);
    OnlineForumSupport1->OnClick = Bind(this, &TfmReminder::OnlineTechnicalSupport1Click);
    OnlineFAQ1->OnClick = Bind(this, &TfmReminder::OnlineFAQ1Click);
}

// Pushes FPrefs into the controls through the table. SetChecked and SetText fire the handlers
// wired in CreatePrefsPage, so FLoadingPrefs stays up for the whole walk. With it up, handlers
// such as CheckBox73Click only adjust enabled states; they write no startup entries and clear no
// partner box.
void TfmReminder::PreferencesToControls() {
    const TPrefsTable table = PrefsTable(*this);
    FLoadingPrefs = true;
    // The catch lowers FLoadingPrefs and rethrows, so a failing load does not leave later user
    // clicks treated as loading.
    try {
        for (auto [box, key] : table.Checks)
            box->SetChecked(FPrefs.*key);
        for (auto [edit, key] : table.Edits)
            edit->SetText(FPrefs.*key);
        for (auto [combo, key] : table.Combos)
            combo->SetItemIndex(FPrefs.*key);
        // Only the button for the stored value is checked, and the radio group drops the other
        // one. StartupAllUsers false checks RadioButton39.
        for (auto [on, off, key] : table.Radios)
            (FPrefs.*key ? on : off)->SetChecked(true);
        // Bit day of WorkDays drives box day. WorkDays 31 (bits 0 to 4) checks Mon to Fri and
        // leaves Sat and Sun clear.
        for (size_t day = 0; day < table.WorkDays.size(); ++day)
            table.WorkDays[day]->SetChecked((FPrefs.WorkDays >> day) & 1);
        // The confirmation shows what the password box shows.
        Edit43->SetText(Edit42->Text());
        // The states that follow the values, also where a value did not change.
        CheckBox73Click(CheckBox73);
        CheckBox84Click(CheckBox84);
        // An empty TrayIcon, or a file that yields no icon, clears the preview. Otherwise
        // ShowTrayIcon has already put the icon in Image1.
        if (FPrefs.TrayIcon.empty() || !ShowTrayIcon(FPrefs.TrayIcon)) Image1->Clear();
        // The run-as tab names the account the service runs under.
        CheckBox69->SetCaption(scheduler::ServiceAccountCaption(FPrefs.ServiceAccount));
        // FlatButtons has no control on this page; it is applied straight to ToolBar1.
        ToolBar1->SetFlat(FPrefs.FlatButtons);
    } catch (...) {
        FLoadingPrefs = false;
        throw;
    }
    FLoadingPrefs = false;
}

// Reads every table control back into FPrefs, the exact reverse of PreferencesToControls, and
// writes nothing to disk. Keys without a control, such as TrayIcon, Holidays, ServiceAccount and
// FlatButtons, keep their current values.
void TfmReminder::ControlsToPreferences() {
    const TPrefsTable table = PrefsTable(*this);
    for (auto [box, key] : table.Checks)
        FPrefs.*key = box->Checked();
    for (auto [edit, key] : table.Edits)
        FPrefs.*key = edit->Text();
    for (auto [combo, key] : table.Combos)
        FPrefs.*key = combo->ItemIndex();
    // The value is stored as "the false button is not checked", so a pair with neither button
    // checked reads as true.
    for (auto [on, off, key] : table.Radios)
        FPrefs.*key = !off->Checked();
    // WorkDays is rebuilt from zero so unchecked days clear their bits. Mon, Wed and Fri give bits
    // 0, 2 and 4: 1 + 4 + 16 = 21.
    uint16_t workDays = 0;
    for (size_t day = 0; day < table.WorkDays.size(); ++day)
        if (table.WorkDays[day]->Checked()) workDays |= static_cast<uint16_t>(1u << day);
    FPrefs.WorkDays = workDays;
    // The form keeps its own copy of the highlighting choice, refreshed on each read-back.
    FHighlightEvents = FPrefs.HighlightEvents;
}

// Saves FPrefs through SavePreferences. On failure it shows the settings file name and
// FPrefsSaveError. The result lets callers such as Button16Click stop early.
bool TfmReminder::SavePreferencesOrSay() {
    if (SavePreferences()) return true;
    // What was typed stays on the page, still to be saved.
    FPrefsChanged = true;
    scheduler::ShowInfoMessage("The preferences were not saved.\r\r" + PreferencesFile().FileName() + ": " +
                                   FPrefsSaveError,
                               "Information", MB_OK, Handle());
    return false;
}

// Returns true to keep the window open. With nothing pending, or the page neither active nor
// visible, closing goes ahead. Mismatched auto-logon passwords reveal their tab and refuse.
// Otherwise a successful save allows the close, and a failed one asks, defaulting to No.
bool TfmReminder::PrefsRefuseClose() {
    if (!FPrefsChanged) return false;
    // Only a window that shows the page has anything typed to keep.
    if (PageControl1->ActivePage() != TabSheet5 && !TabSheet5->TabVisible()) return false;
    // This check runs before any save, so differing passwords are never written.
    if (Edit42->Text() != Edit43->Text()) {
        TabSheet19->SetTabVisible(true);
        PageControl2->SetActivePage(TabSheet19);
        scheduler::ShowInfoMessage("Passwords do not match!", "Information", MB_OK, Handle());
        Edit42->SetFocus();
        return true;
    }
    if (SavePreferences()) return false;
    // Set again so the change is still pending if the user answers No and closes later.
    FPrefsChanged = true;
    const int answer =
        scheduler::ShowInfoMessage("The preferences were not saved.\r\r" + PreferencesFile().FileName() +
                                       ": " + FPrefsSaveError + "\r\rClose without saving them?",
                                   "Confirm", MB_YESNO | MB_DEFBUTTON2, Handle());
    if (answer != IDYES) return true;
    // On Yes the pending change is dropped, so later checks see nothing left to save.
    FPrefsChanged = false;
    return false;
}

// Fits the page to the running system before it is shown. NT-family systems disable the pre-logon
// box; other systems lose the Services and Remote Desktop tabs and the Ctrl+Alt+Delete boxes.
// OsVersionCode 60 or more enables the admin box and hides the logon-keypresses tab.
void TfmReminder::PreparePrefsOnShow() {
    if (scheduler::IsNtFamily()) {
        CheckBox74->SetEnabled(false);
    } else {
        TabSheet13->SetTabVisible(false);
        TabSheet16->SetTabVisible(false);
        CheckBox49->SetEnabled(false);
        CheckBox80->SetEnabled(false);
    }
    if (scheduler::OsVersionCode >= 60) {
        CheckBox48->SetEnabled(true);
        TabSheet12->SetTabVisible(false);
    }
}

// Turns start-at-logon back on in FPrefs and in the box, and marks the change. When the box was
// checked, SetChecked(false) fires CheckBox73Click, which registers the startup again unless
// loading or TabSheet4's tab is visible.
void TfmReminder::SwitchStartAtLogonOn() {
    FPrefs.DoNOTStartup = false;
    FPrefsChanged = true;
    CheckBox73->SetChecked(false);
}

void TfmReminder::PageControl2Change(TObject*) {
    // The service status is read only when its tab is opened, not on every page change.
    if (PageControl2->ActivePage() == TabSheet13) RefreshServiceStatus();
}

// ---- handlers ----

void TfmReminder::SpinEdit1Change(TObject*) {
    // The shared handler for every table control; it only marks that unsaved changes exist.
    FPrefsChanged = true;
}

// The partner box is unchecked only on a user check, not during a load, so both boxes keep their
// loaded states. The change is marked either way.
void TfmReminder::CheckBox32Click(TObject*) {
    FPrefsChanged = true;
    if (!FLoadingPrefs && CheckBox32->Checked()) CheckBox33->SetChecked(false);
}

void TfmReminder::CheckBox33Click(TObject*) {
    FPrefsChanged = true;
    if (!FLoadingPrefs && CheckBox33->Checked()) CheckBox32->SetChecked(false);
}

// Reuses OpenDialog1 with a wav filter, starting from the current path. Edit9 changes only if the
// user confirms, and its OnChange then marks the change.
void TfmReminder::SpeedButton2Click(TObject*) {
    OpenDialog1->Filter = "Sound Files (*.wav)|*.wav|All Files (*.*)|*.*";
    OpenDialog1->DefaultExt = "wav";
    OpenDialog1->FileName = Edit9->Text();
    if (OpenDialog1->Execute()) Edit9->SetText(OpenDialog1->FileName);
}

// The same pattern as SpeedButton2Click, with a text-file filter, for the logfile path in Edit12.
void TfmReminder::SpeedButton3Click(TObject*) {
    OpenDialog1->Filter = "Log Files (*.txt)|*.txt|All Files (*.*)|*.*";
    OpenDialog1->DefaultExt = "txt";
    OpenDialog1->FileName = Edit12->Text();
    if (OpenDialog1->Execute()) Edit12->SetText(OpenDialog1->FileName);
}

// Resolves path through TrayIconPath against FExeDir and takes the file's first icon (index 0)
// into Image1. On failure it returns false and leaves Image1 untouched, so each caller decides
// whether to clear it.
bool TfmReminder::ShowTrayIcon(const std::string& path) {
    const std::string file = scheduler::TrayIconPath(path, FExeDir);
    HICON icon = ExtractIconA(GetModuleHandleA(nullptr), file.c_str(), 0);
    // 1 is the answer for a file that is no program, icon or library.
    if (!icon || icon == reinterpret_cast<HICON>(1)) return false;
    Image1->SetIcon(icon);
    return true;
}

// Tells a running runner to reload its tray icon. If the message cannot be posted, it starts the
// runner program from FProgramDir instead.
void TfmReminder::TellRunnerTrayChanged() {
    if (!scheduler::PostRunnerMessage(scheduler::UM_TRAYCHANGED))
        scheduler::RunProgram(FProgramDir + "\\TICKRUN.EXE", "", "");
}

// A picked file that yields an icon becomes TrayIcon, is saved at once and is announced to the
// runner. Otherwise TrayIcon is cleared, the preview shows the runner's own icon or nothing, and
// the change is only marked for a later save.
void TfmReminder::SpeedButton10Click(TObject*) {
    OpenDialog1->Filter = "Program Files (*.ico,*.exe)|*.ico;*.exe;|All Files (*.*)|*.*";
    OpenDialog1->DefaultExt = "ico";
    // The dialog starts with an empty name, not the previous choice.
    OpenDialog1->FileName.clear();
    if (!OpenDialog1->Execute()) return;
    if (!ShowTrayIcon(OpenDialog1->FileName)) {
        // A file without an icon leaves the runner's own.
        if (!ShowTrayIcon(FProgramDir + "\\TICKRUN.EXE")) Image1->Clear();
        FPrefs.TrayIcon.clear();
        FPrefsChanged = true;
        return;
    }
    FPrefs.TrayIcon = OpenDialog1->FileName;
    FPrefsChanged = true;
    SavePreferencesOrSay();
    TellRunnerTrayChanged();
}

// Hiding the tray icon is saved and sent to the runner at once rather than waiting for the close.
// This is skipped during loads and while the form is hidden.
void TfmReminder::CheckBox64Click(TObject*) {
    if (FLoadingPrefs || !Visible()) return;
    FPrefsChanged = true;
    SavePreferencesOrSay();
    TellRunnerTrayChanged();
}

// While loading it only sets which dependent controls are enabled. On a user change, unless
// TabSheet4's tab is visible, it acts at once. Off asks on a visible form, then removes every
// startup entry, shortcut and 9x service. On registers /LOGON for all users or the current user,
// following RadioButton38.
void TfmReminder::CheckBox73Click(TObject*) {
    const bool off = CheckBox73->Checked();
    if (FLoadingPrefs) {
        CheckBox64->SetEnabled(!off);
        RadioButton38->SetEnabled(!off);
        RadioButton39->SetEnabled(!off);
        return;
    }
    FPrefsChanged = true;
    if (TabSheet4->TabVisible()) return;

    scheduler::TStartup startup;
    SetUpStartup(startup);
    if (off) {
        if (Visible()) {
            const std::string question =
                scheduler::IsNtFamily()
                    ? "Disabling startup of Vantick on logon will prevent Scheduled Events from using the "
                      "logged-on user credentials.\r\rIf you are running Vantick as a Service, events will "
                      "continue to be run using the Service credentials.\r\rNote: Events set to \"Only run "
                      "when computer is logged on\" will not run.\r\rAre you sure?"
                    : "Disabling startup of Vantick will prevent any Scheduled Events from running.\r\rAre "
                      "you "
                      "sure?";
            if (scheduler::ShowInfoMessage(question, "Information", MB_YESNO, Handle()) != IDYES) {
                CheckBox73->SetChecked(false); // its click registers the start again
                return;
            }
        }
        // Unchecking CheckBox64 here fires CheckBox64Click when the box was checked, which saves
        // and notifies the runner on a visible form.
        CheckBox64->SetChecked(false);
        CheckBox64->SetEnabled(false);
        CheckBox74->SetChecked(false);
        CheckBox74->SetEnabled(false);
        startup.RemoveStartupEntries();
        startup.RemoveStartupShortcut();
        startup.RemoveStartupService9x();
        RadioButton38->SetEnabled(false);
        RadioButton39->SetEnabled(false);
    } else {
        CheckBox64->SetEnabled(true);
        RadioButton38->SetEnabled(true);
        RadioButton39->SetEnabled(true);
        startup.SetStartup("/LOGON", RadioButton38->Checked());
        // The 9x pre-logon service is registered again only when its box is still checked.
        if (CheckBox74->Checked()) startup.SetStartupService9x("");
    }
}

// The pre-logon box registers or removes the 9x service at once, except during loads.
void TfmReminder::CheckBox74Click(TObject*) {
    if (FLoadingPrefs) return;
    FPrefsChanged = true;
    scheduler::TStartup startup;
    SetUpStartup(startup);
    if (CheckBox74->Checked())
        startup.SetStartupService9x("");
    else
        startup.RemoveStartupService9x();
}

namespace {

// One Run value at a time: the other root's value would start a second runner.
void MoveStartup(TfmReminder& form, bool allUsers) {
    // Removing first, then writing for the chosen root, means switching to the current user leaves
    // only the current user's entry.
    scheduler::TStartup startup;
    form.SetUpStartup(startup);
    startup.RemoveStartupEntries();
    startup.SetStartup("/LOGON", allUsers);
}

} // namespace

// Both buttons mark the change even during a load. They move the startup only on a user click with
// the form visible.
void TfmReminder::RadioButton38Click(TObject*) {
    FPrefsChanged = true;
    if (FLoadingPrefs || !Visible()) return;
    MoveStartup(*this, true);
}

void TfmReminder::RadioButton39Click(TObject*) {
    FPrefsChanged = true;
    if (FLoadingPrefs || !Visible()) return;
    MoveStartup(*this, false);
}

// Shared by CheckBox48 and CheckBox94. The restart notice is skipped during loads, when
// TabSheet4's tab is visible, or while the form is hidden.
void TfmReminder::CheckBox48Click(TObject*) {
    FPrefsChanged = true;
    if (FLoadingPrefs || TabSheet4->TabVisible() || !Visible()) return;
    scheduler::ShowInfoMessage("This change will take effect next time your computer is restarted.",
                               "Information", MB_OK, Handle());
}

// The double click on the path and the View button both land here.
void TfmReminder::Edit12DblClick(TObject*) {
    OpenOrSay(Edit12->Text());
}

// The logfile menu item opens the same path as the View button, read from Edit12 and not from
// FPrefs.
void TfmReminder::Logfile1Click(TObject*) {
    OpenOrSay(Edit12->Text());
}

// Its enable logic runs during loads too, since PreferencesToControls calls it to set the TLS box
// and login fields. Only the change mark is skipped then.
void TfmReminder::CheckBox84Click(TObject*) {
    if (!FLoadingPrefs) FPrefsChanged = true;
    const bool on = CheckBox84->Checked();
    CheckBox85->SetEnabled(on);
    Edit50->SetEnabled(on);
    Edit49->SetEnabled(on);
}

// CheckBox82 has no table entry; its click only marks the change.
void TfmReminder::CheckBox82Click(TObject*) {
    FPrefsChanged = true;
}

// Opens the mail program's log from FProgramDir.
void TfmReminder::Edit51DblClick(TObject*) {
    OpenOrSay(FProgramDir + "\\TickMail_log.txt", "0");
}

// Saves pending preferences, runs the mail program with TESTEMAIL2 (attach logfile) or TESTEMAIL1
// and the quoted recipients, waits, then offers the log. If the program file is missing, nothing
// runs, but the wait and the question still come.
void TfmReminder::Button16Click(TObject*) {
    Screen->SetCursor(crHourGlass);
    // The mail companion reads the saved settings: a test of older ones would mislead.
    if (FPrefsChanged && !SavePreferencesOrSay()) {
        Screen->SetCursor(crDefault);
        return;
    }
    const std::string mailer = FProgramDir + "\\TickMail.exe";
    if (FileExists(mailer)) {
        const std::string test = CheckBox83->Checked() ? "TESTEMAIL2 " : "TESTEMAIL1 ";
        scheduler::RunProgram(mailer, test + scheduler::QuoteArgument(Edit51->Text()), "3");
    }
    // A fixed 3-second wait that keeps handling messages, not a wait on the started process.
    scheduler::WaitPumping(3000);
    Screen->SetCursor(crDefault);
    if (scheduler::ShowInfoMessage("Message Processed\r\rWould you like to view the email log?",
                                   scheduler::GetMessageText("msgInformationCaption", FTitle), MB_YESNO,
                                   Handle()) == IDYES)
        OpenOrSay(FProgramDir + "\\TickMail_log.txt", "0");
}

// Collects the holidays chosen in the task-list form, comma-joined from each row's first sub-item:
// A and B give "A,B". They are saved into a copy of FEventList->Days. Only after a successful save
// are FPrefs, the day types in use and the runner updated.
void TfmReminder::Button14Click(TObject*) {
    try {
        auto picker = MakeForm<scheduler::TfmTaskList>(this);
        picker->Mode = scheduler::tlHolidays;
        picker->SettingsDir = FSettingsDir;
        // Cancel leaves the holidays untouched.
        if (picker->ShowModal() != mrOk) return;
        std::string holidays;
        TListItems& rows = picker->ListView1->Items();
        for (int i = 0; i < rows.Count(); ++i) {
            if (i > 0) holidays += ",";
            holidays += rows[i]->SubItems()[0];
        }
        scheduler::TDayTypes days = FEventList->Days;
        scheduler::TCommitError why = scheduler::TCommitError::None;
        // On failure, why says what went wrong. It is both logged and shown, and the handler
        // returns before anything in memory changes.
        if (!scheduler::SaveHolidays(FSettingsDir, holidays, days, &why)) {
            const std::string file = PreferencesFile().FileName();
            FLogs.WriteSystemLog(scheduler::PreferencesNotSavedLogText(file, why));
            const std::string failure = scheduler::SettingsFailureText(file, why);
            scheduler::ShowInfoMessage("The holidays were not saved.\r\r" + failure, "Information", MB_OK,
                                       Handle());
            return;
        }
        FPrefs.Holidays = holidays;
        UseDayTypes(days);
        FPrefsChanged = true;
        NotifyRunner();
    } catch (const std::exception&) {
    }
}

// CheckBox49 and CheckBox80 clear each other on a user check, so only one Ctrl+Alt+Delete moment
// is chosen.
void TfmReminder::CheckBox49Click(TObject*) {
    FPrefsChanged = true;
    if (!FLoadingPrefs && CheckBox49->Checked()) CheckBox80->SetChecked(false);
}

void TfmReminder::CheckBox80Click(TObject*) {
    FPrefsChanged = true;
    if (!FLoadingPrefs && CheckBox80->Checked()) CheckBox49->SetChecked(false);
}

// Raises AutoLogonChanged along with the change mark, but never during loads, so only a user click
// sets it.
void TfmReminder::CheckBox47Click(TObject*) {
    if (FLoadingPrefs) return;
    FPrefsChanged = true;
    FPrefs.AutoLogonChanged = true;
}

// A mismatch clears both password boxes and returns focus to Edit42, so both must be typed again.
void TfmReminder::Edit43Exit(TObject*) {
    if (Edit42->Text() == Edit43->Text()) return;
    scheduler::ShowInfoMessage("Passwords do not match!", "Information", MB_OK, Handle());
    Edit42->SetText("");
    Edit43->SetText("");
    Edit42->SetFocus();
}

// The note appears only on a visible form when the box is now checked; unchecking shows nothing.
void TfmReminder::CheckBox79MouseUp(TObject*, TMouseButton, TShiftState, int, int) {
    if (!Visible() || !CheckBox79->Checked()) return;
    scheduler::ShowInfoMessage(
        "Enabling Multi-Threading will cause events scheduled to run at the same time to run\r"
        "at exactly the same time rather than sequentially.\r\r"
        "Occasionally applications scheduled to run at the same time can have conflicting\r"
        "settings (e.g. different working directories) and cause unpredictable results.",
        "Information", MB_OK, Handle());
}

// Acts only while the Preferences page is the active main page. It flips the auto-logon tab, then
// calls KeepClockOffTabs.
void TfmReminder::oggleAutoLogonTab2Click(TObject*) {
    if (PageControl1->ActivePage() != TabSheet5) return;
    TabSheet19->SetTabVisible(!TabSheet19->TabVisible());
    KeepClockOffTabs();
}

// A username is required; the domain may be empty. Both buttons report completion after
// RunRightsProgram returns.
void TfmReminder::Button12Click(TObject*) {
    if (Edit39->Text().empty()) {
        scheduler::ShowInfoMessage("Username is required.", "Information", MB_OK, Handle());
        return;
    }
    RunRightsProgram(true, Edit39->Text(), Edit40->Text());
    scheduler::ShowInfoMessage("Command Completed", "Information", MB_OK, Handle());
}

void TfmReminder::Button13Click(TObject*) {
    if (Edit39->Text().empty()) {
        scheduler::ShowInfoMessage("Username is required.", "Information", MB_OK, Handle());
        return;
    }
    RunRightsProgram(false, Edit39->Text(), Edit40->Text());
    scheduler::ShowInfoMessage("Command Completed", "Information", MB_OK, Handle());
}

// Shows the help contents, or reports the help file that could not be shown.
void TfmReminder::Contents1Click(TObject*) {
    if (!HelpRouter1->ShowContents()) SayHelpNotShown(HelpRouter1->HelpFile());
}

void TfmReminder::OnlineQuillmoorHomepage1Click(TObject*) {
    // Opens the web site through OpenOrSay, which handles the failure message; the two items below
    // open pages under it.
    OpenOrSay(MakerSite);
}

void TfmReminder::OnlineTechnicalSupport1Click(TObject*) {
    OpenOrSay(std::string(MakerSite) + "/forum/viewforum.php?f=4");
}

void TfmReminder::OnlineFAQ1Click(TObject*) {
    OpenOrSay(std::string(MakerSite) + "/forum/viewtopic.php?t=1853");
}
