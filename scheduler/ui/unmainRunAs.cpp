// The "Run as..." tab of the Advanced page: the user the event runs as, the
// logged-in states it runs in, the test logon and the user rights.
#include "unmain.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/Preferences.h"
#include "core/Processes.h"
#include "core/RunNow.h"
#include "core/Runner.h"
#include "core/RunnerServices.h"
#include "core/ScheduleTypes.h"
#include "core/SrvCtrl.h"

#include "rtl/DateUtils.h"
#include "win/Files.h"

using namespace vcl;

namespace {

// Button11's caption while no test runs. EndLogonTest puts it back.
constexpr char TestLogonCaption[] = "Test Logon as User...";

// Returns 0 when an interactive logon succeeds, and the error code otherwise. The token is only
// needed to prove the logon worked, so it is closed at once. An empty domain is passed as null.
DWORD LogonInteractively(const std::string& user, const std::string& domain, const std::string& password) {
    HANDLE token = nullptr;
    if (!LogonUserA(user.c_str(), domain.empty() ? nullptr : domain.c_str(), password.c_str(),
                    LOGON32_LOGON_INTERACTIVE, LOGON32_PROVIDER_DEFAULT, &token))
        return GetLastError() ? GetLastError() : ERROR_LOGON_FAILURE;
    CloseHandle(token);
    return 0;
}

// Overwrites the string's bytes before clearing it. clear alone would keep the same buffer with
// the old characters still in it.
void Wipe(std::string& secret) {
    if (!secret.empty()) SecureZeroMemory(secret.data(), secret.size());
    secret.clear();
}

} // namespace

// Builds the Run As tab on TabSheet14 in two groups: the three credential choices with their user
// fields, then the three logged-in states. The user fields and profile boxes report edits through
// Edit1Change. The radios and state boxes have their own handlers, and each of those sets
// FRecordChanged itself.
void TfmReminder::CreateRunAsTab() {
    const TNotifyEvent changed = Bind(this, &TfmReminder::Edit1Change);

    GroupBox37 = new TGroupBox(TabSheet14);
    GroupBox37->SetText("Credentials");
    GroupBox37->SetBounds(8, 8, 650, 222);
    RadioButton33 = new TRadioButton(GroupBox37);
    RadioButton33->SetCaption(
        "Use the logged in user credentials if logged in. If logged out use Service Credentials");
    RadioButton33->SetBounds(16, 20, 620, 17);
    // The first choice is the default for a new event. RunAsKeysToControls later checks the stored
    // one.
    RadioButton33->SetChecked(true);
    RadioButton33->OnClick = Bind(this, &TfmReminder::RadioButton33Click);
    CheckBox69 = new TRadioButton(GroupBox37);
    CheckBox69->SetCaption("Always use Service Credentials, even if a user is logged in");
    CheckBox69->SetBounds(16, 42, 620, 17);
    // CheckBox69 is a radio button and is handled by CheckBox69xxClick.
    CheckBox69->OnClick = Bind(this, &TfmReminder::CheckBox69xxClick);
    RadioButton35 = new TRadioButton(GroupBox37);
    RadioButton35->SetCaption("Always run as this user (Run Application events only)");
    RadioButton35->SetBounds(16, 64, 620, 17);
    RadioButton35->OnClick = Bind(this, &TfmReminder::RadioButton35Click);

    auto label = [this](const char* caption, int top) {
        auto* text = new TLabel(GroupBox37);
        text->SetCaption(caption);
        text->SetBounds(40, top + 4, 70, 13);
        return text;
    };
    // Each field starts disabled. UpdateRunAsControls enables them only while RadioButton35 is
    // checked.
    auto edit = [this, &changed](int top) {
        auto* box = new TEdit(GroupBox37);
        box->SetBounds(112, top, 200, 21);
        box->SetEnabled(false);
        box->OnChange = changed;
        return box;
    };
    Label67 = label("Username", 90);
    Edit11 = edit(90);
    Label68 = label("Password", 116);
    Edit19 = edit(116);
    // The password edit masks its text. RunAsKeysToControls shows a placeholder there instead of
    // the stored password.
    Edit19->SetPasswordChar('*');
    Label69 = label("Domain", 142);
    Edit38 = edit(142);
    Label70 = new TLabel(GroupBox37);
    Label70->SetCaption("Keep This");
    Label70->SetBounds(320, 120, 60, 13);
    Label70->SetVisible(false);
    CheckBox12 = new TCheckBox(GroupBox37);
    CheckBox12->SetCaption("Load profile settings for user");
    CheckBox12->SetBounds(340, 92, 290, 17);
    CheckBox86 = new TCheckBox(GroupBox37);
    CheckBox86->SetCaption("Interact with desktop if logged in");
    CheckBox86->SetBounds(340, 118, 290, 17);
    // Both boxes start checked, and they are disabled along with the fields above.
    for (TCheckBox* box : {CheckBox12, CheckBox86}) {
        box->SetChecked(true);
        box->SetEnabled(false);
        box->OnClick = changed;
    }
    Button11 = new TButton(GroupBox37);
    Button11->SetCaption(TestLogonCaption);
    Button11->SetBounds(112, 176, 160, 25);
    Button11->SetEnabled(false);
    Button11->OnClick = Bind(this, &TfmReminder::Button11Click);
    Button25 = new TButton(GroupBox37);
    Button25->SetCaption("Running while logged out? More Info...");
    Button25->SetBounds(340, 176, 240, 25);
    Button25->SetHint("Click for more info...");
    Button25->OnClick = Bind(this, &TfmReminder::Button25Click);
    CheckBox69xx = new TCheckBox(GroupBox37);
    CheckBox69xx->SetCaption("Always run this event using Service Credentials, even if another user is logged in");
    CheckBox69xx->SetBounds(16, 200, 600, 17);
    CheckBox69xx->SetVisible(false);
    CheckBox69xx->OnClick = Bind(this, &TfmReminder::CheckBox69xxClick);

    GroupBox38 = new TGroupBox(TabSheet14);
    GroupBox38->SetText("Run event when users are logged in or out");
    GroupBox38->SetBounds(8, 236, 650, 100);
    CheckBox70 = new TCheckBox(GroupBox38);
    CheckBox70->SetCaption("Any user is logged in OR");
    CheckBox70->SetBounds(16, 22, 300, 17);
    // Any user and No users both start checked, so a new event runs whether or not someone is
    // logged in.
    CheckBox70->SetChecked(true);
    CheckBox70->OnClick = Bind(this, &TfmReminder::CheckBox70Click);
    CheckBox76 = new TCheckBox(GroupBox38);
    CheckBox76->SetCaption("This user is logged in");
    CheckBox76->SetBounds(16, 46, 160, 17);
    CheckBox76->OnClick = Bind(this, &TfmReminder::CheckBox76Click);
    Edit35 = new TEdit(GroupBox38);
    Edit35->SetBounds(180, 44, 200, 21);
    Edit35->SetEnabled(false);
    Edit35->OnChange = changed;
    CheckBox71 = new TCheckBox(GroupBox38);
    CheckBox71->SetCaption("No users are logged in OR");
    CheckBox71->SetBounds(16, 72, 300, 17);
    CheckBox71->SetChecked(true);
    CheckBox71->OnClick = Bind(this, &TfmReminder::CheckBox71Click);

    // Button11Click calls FLogonUser for a local test logon. It starts as the LogonUser wrapper
    // above.
    FLogonUser = LogonInteractively;
}

// ---- transfer ----

void TfmReminder::RunAsKeysToControls() {
    // Loads FEventKeys into the tab: logged-in states, run-as user, and credential choice. The
    // fields are enabled last, to match the choice.
    const scheduler::TEventKeys& k = FEventKeys;
    // The states as stored; the rules between the three boxes settle clicks only.
    TCheckBox* states[] = {CheckBox70, CheckBox76, CheckBox71};
    // Setting Checked runs OnClick, so the three handlers are detached during the assignments and
    // put back after. Without this, CheckBox70Click would clear CheckBox76 when both are stored as
    // set.
    TNotifyEvent handlers[3];
    for (int i = 0; i < 3; ++i) {
        handlers[i] = states[i]->OnClick;
        states[i]->OnClick = nullptr;
    }
    CheckBox70->SetChecked(k.RunLoggedOn);
    CheckBox76->SetChecked(k.RunUserOnly);
    CheckBox71->SetChecked(k.RunLoggedOff);
    for (int i = 0; i < 3; ++i) states[i]->OnClick = handlers[i];
    Edit35->SetText(k.RunUserName);
    Edit35->SetEnabled(k.RunUserOnly);
    // The missed-startup choice is offered only when the event is not tied to one user and the
    // event type does not contain "Reminder". CheckBox76Click applies the same rule.
    RadioButtonMissedStartup->SetEnabled(!k.RunUserOnly && ComboBox8->Text().find("Reminder") == std::string::npos);

    Edit11->SetText(k.RunAsUserName);
    Edit38->SetText(k.RunAsDomain);
    // The real password stays in FKeptRunAsPassword. The edit shows only the placeholder, or
    // nothing when no password is stored.
    FKeptRunAsPassword = k.RunAsPassword;
    Edit19->SetText(k.RunAsPassword.empty() ? "" : scheduler::PasswordPlaceholder);
    CheckBox12->SetChecked(k.LoadProfile);
    CheckBox86->SetChecked(k.RunAsInteract);
    (k.UseCredentials == 2 ? RadioButton35 : k.UseCredentials == 1 ? CheckBox69 : RadioButton33)->SetChecked(true);
    UpdateRunAsControls();
}

// Copies the tab back into FEventKeys. None of its steps can fail, so it always returns true.
bool TfmReminder::ControlsToRunAsKeys() {
    scheduler::TEventKeys& k = FEventKeys;
    k.RunLoggedOn = CheckBox70->Checked();
    k.RunUserOnly = CheckBox76->Checked();
    k.RunUserName = Edit35->Text();
    k.RunLoggedOff = CheckBox71->Checked();
    k.UseCredentials = RadioButton35->Checked() ? 2 : CheckBox69->Checked() ? 1 : 0;
    k.RunAsUserName = Edit11->Text();
    k.RunAsDomain = Edit38->Text();
    // The placeholder keeps the password that was loaded or typed last.
    if (Edit19->Text() != scheduler::PasswordPlaceholder) FKeptRunAsPassword = Edit19->Text();
    // Trace: a loaded password "x" shows as the placeholder. Saving it untouched keeps "x", typing
    // "y" stores "y", and emptying the edit stores an empty password.
    k.RunAsPassword = FKeptRunAsPassword;
    k.LoadProfile = CheckBox12->Checked();
    k.RunAsInteract = CheckBox86->Checked();
    return true;
}

// ---- credentials and logged-in states ----

void TfmReminder::UpdateRunAsControls() {
    // The six credential controls are enabled or disabled together.
    TControl* fields[] = {Edit11, Edit19, Edit38, Button11, CheckBox12, CheckBox86};
    if (RadioButton35->Checked()) {
        for (TControl* control : fields) control->SetEnabled(true);
    } else if (CheckBox69->Checked() || RadioButton33->Checked()) {
        // If none of the three radios is checked, the controls keep whatever state they had.
        for (TControl* control : fields) control->SetEnabled(false);
    }
}

// Each credential radio marks the record changed and refreshes the fields. The other two handlers
// below do the same.
void TfmReminder::RadioButton33Click(TObject*) {
    FRecordChanged = true;
    UpdateRunAsControls();
}

void TfmReminder::RadioButton35Click(TObject*) {
    FRecordChanged = true;
    UpdateRunAsControls();
}

void TfmReminder::CheckBox69xxClick(TObject*) {
    FRecordChanged = true;
    UpdateRunAsControls();
}

// Any user and This user exclude each other. If all three boxes end up clear, No users is checked
// again, so the event always has a state to run in.
void TfmReminder::CheckBox70Click(TObject*) {
    FRecordChanged = true;
    if (CheckBox70->Checked() && CheckBox76->Checked()) CheckBox76->SetChecked(false);
    if (!CheckBox70->Checked() && !CheckBox76->Checked() && !CheckBox71->Checked()) CheckBox71->SetChecked(true);
}

// Checking This user clears Any user and enables the user name. Unchecking it disables the name.
// In both cases the missed-startup choice follows the rule RunAsKeysToControls uses.
void TfmReminder::CheckBox76Click(TObject*) {
    FRecordChanged = true;
    if (CheckBox76->Checked()) {
        CheckBox70->SetChecked(false);
        Edit35->SetEnabled(true);
        RadioButtonMissedStartup->SetEnabled(false);
    } else {
        Edit35->SetEnabled(false);
        if (ComboBox8->Text().find("Reminder") == std::string::npos) RadioButtonMissedStartup->SetEnabled(true);
    }
    // If all three boxes end up clear, Any user is checked again.
    if (!CheckBox70->Checked() && !CheckBox76->Checked() && !CheckBox71->Checked()) CheckBox70->SetChecked(true);
}

void TfmReminder::CheckBox71Click(TObject*) {
    FRecordChanged = true;
    // Unchecking No users while the other two are clear checks Any user.
    if (!CheckBox70->Checked() && !CheckBox76->Checked() && !CheckBox71->Checked()) CheckBox70->SetChecked(true);
}

void TfmReminder::Button25Click(TObject*) {
    ShowHelpTopic("LoggedOut");
}

// Runs TickGrant.exe from the program folder with ENABLE or DISABLE, followed by the user and the
// domain as separately quoted arguments. "3" is passed to RunProgram unchanged.
void TfmReminder::RunRightsProgram(bool grant, const std::string& user, const std::string& domain) {
    // User and domain are typed text: each stays one argument.
    scheduler::RunProgram(FProgramDir + "\\TickGrant.exe",
                          std::string(grant ? "ENABLE " : "DISABLE ") + scheduler::QuoteArgument(user) + " " +
                              scheduler::QuoteArgument(domain),
                          "3");
}

// ---- test logon ----

void TfmReminder::TLogonTestLeftovers::Clear() {
    // An empty EventsDir means nothing is recorded. A second Clear, such as the destructor's after
    // EndLogonTest, therefore does nothing.
    if (EventsDir.empty()) return;
    scheduler::DeleteFlagFile(EventsDir, scheduler::LogonOkFlagFile);
    scheduler::DeleteFlagFile(EventsDir, scheduler::LogonFailedFlagFile);
    // The runner deletes the test event after running it; one it never ran
    // would keep the password on disk.
    if (!TestEventFile.empty()) DeleteFileA(TestEventFile.c_str());
    TestEventFile.clear();
    EventsDir.clear();
}

// Destruction also removes the flag files and any test event that was never run.
TfmReminder::TLogonTestLeftovers::~TLogonTestLeftovers() {
    Clear();
}

// Resets the running flag, the tick count and the caption, then removes the leftovers. An empty
// message shows no box, which Button11Click uses to cancel a test quietly.
void TfmReminder::EndLogonTest(const std::string& message) {
    FLogonTestRunning = false;
    FLogonTestTicks = 0;
    Button11->SetCaption(TestLogonCaption);
    FLogonTest.Clear();
    if (!message.empty()) scheduler::ShowInfoMessage(message, "Information", MB_OK, Handle());
}

// Starts a test logon as the Run As user, or cancels one that is running. A local test logs on
// here and writes a flag file. Otherwise a copy of the event is handed to the service to run now.
// Either way Timer1 is enabled, and the test state is set before the method returns.
void TfmReminder::Button11Click(TObject*) {
    // 1.-2.
    if (FRecordChanged) {
        // Unsaved edits are saved first, followed by a short wait that keeps messages pumping.
        SaveEvent(true);
        scheduler::WaitPumping(200);
    }
    // 3.
    if (FLogonTestRunning) {
        // A press while a test runs cancels it without a message.
        EndLogonTest("");
        return;
    }
    // 4.
    const bool local = scheduler::OsVersionCode >= 51 && CheckBox86->Checked();
    // 6. (first part) An answer left from an earlier test would end this one:
    // both flags go before the test event is there to be run.
    scheduler::DeleteFlagFile(FEventsDir, scheduler::LogonOkFlagFile);
    // Both flags are deleted before either path can write one.
    scheduler::DeleteFlagFile(FEventsDir, scheduler::LogonFailedFlagFile);
    std::string testEvent;
    // local holds only when OsVersionCode is 51 or more and the interact box is checked. For
    // example, a code of 50 always goes through the service, even with the box checked.
    if (!local) {
        // 5. The service runs a copy of the event as a one-off test event; the
        // editor keeps what it shows.
        bool running = false;
        try {
            scheduler::TRunnerServices services;
            SetUpRunnerServices(services);
            running = services.IsSchedulerServiceRunning(FClosing);
        } catch (const std::exception&) {
        }
        // A failed or throwing service check both count as not running, and the test stops with a
        // message.
        if (!running) {
            scheduler::ShowInfoMessage("The Vantick SERVICE does not appear to be running, so a test logon can "
                                       "not be run.\r\n\r\nTry restarting the service through View - "
                                       "Preferences - Services.",
                                       "Information", MB_OK, Handle());
            return;
        }
        // ControlsToRecord writes into FSchedule and FEventKeys. The edited values are saved first
        // and restored afterwards, so the copy taken for the test leaves the editor's record as it
        // was.
        const scheduler::TScheduleRec editedSchedule = FSchedule;
        const scheduler::TEventKeys editedKeys = FEventKeys;
        const bool taken = ControlsToRecord();
        scheduler::TScheduleRec schedule = FSchedule;
        scheduler::TEventKeys keys = FEventKeys;
        FSchedule = editedSchedule;
        FEventKeys = editedKeys;
        // If the controls could not be read, the test ends before anything is saved or any flag is
        // recorded.
        if (!taken) return;
        const TDateTime now = Now();
        // The id and file name are cleared, so SaveNewEvent gives the copy its own identity and
        // file. The copy becomes a not-scheduled logon test.
        schedule.CronID = 0;
        schedule.FileName.clear();
        schedule.CronType = scheduler::ctLogonTest;
        schedule.RepeatType = scheduler::rtNotScheduled;
        schedule.KeepRunNow = 99;
        schedule.TaskName = "Test Logon As " + Edit11->Text();
        schedule.Date = now;
        int hour = 0, minute = 0, second = 0, ms = 0;
        DecodeTime(now, hour, minute, second, ms);
        schedule.TimeHH = static_cast<uint8_t>(hour);
        schedule.TimeMM = static_cast<uint8_t>(minute);
        const scheduler::TEventStore store = EventStore();
        // The copy is saved with a time one minute from now. A failed save is reported as a failed
        // logon.
        if (!store.SaveNewEvent(now + EncodeTime(0, 1, 0, 0), schedule, keys, false)) {
            scheduler::ShowInfoMessage("Logon Failed", "Information", MB_OK, Handle());
            return;
        }
        // The saved file's path is kept so that Clear can delete the copy if the runner never runs
        // it.
        testEvent = store.EventFileNamePath(schedule.FileName);
        // The copy is marked to run once and then be deleted, and the runner is notified.
        scheduler::MarkRunNow(FEventsDir, schedule.FileName, scheduler::rnRunThenDelete);
        NotifyRunner();
    }
    // 6.
    FLogonTest.EventsDir = FEventsDir;
    // Both paths are recorded for Clear before the wait starts. The service path leaves
    // TestEventFile empty when it ran locally.
    FLogonTest.TestEventFile = testEvent;
    FLogonTestRunning = true;
    FLogonTestTicks = 0;
    Timer1->SetEnabled(true);
    // The service test ends here. Its answer comes later through the flag files.
    if (!local) return;

    // 7. The answer goes the way the service's does, through the flag files.
    scheduler::WaitPumping(1000);
    // The one-second pumped wait lets a second click run EndLogonTest, which clears this flag.
    if (!FLogonTestRunning) return; // cancelled meanwhile
    scheduler::EnableLogonPrivileges();
    const std::string user = Edit11->Text();
    // The placeholder means the kept password, as in ControlsToRunAsKeys.
    std::string password =
        Edit19->Text() == scheduler::PasswordPlaceholder ? FKeptRunAsPassword : Edit19->Text();
    const DWORD error = FLogonUser ? FLogonUser(user, Edit38->Text(), password) : ERROR_LOGON_FAILURE;
    // The local copy is wiped right after the call, whatever the result.
    Wipe(password);
    // The flag written depends on the result. Both outcomes go to the system log with the user
    // name, and a failure adds the system's error message.
    if (error == 0) {
        scheduler::CreateFlagFile(FEventsDir, scheduler::LogonOkFlagFile);
        FLogs.WriteSystemLog("Logon as user interactive," + user + ":Success");
    } else {
        scheduler::CreateFlagFile(FEventsDir, scheduler::LogonFailedFlagFile);
        FLogs.WriteSystemLog("Logon as user interactive," + user + ":Failed." + " " +
                             scheduler::SysErrorMessage(error));
    }
}
