// The editor's Advanced page in a TfmReminder of the test process: the
// notification chains, date and time ranges through an event file, the network
// drives and the saved list on Windows Vista, the keys' round trip, the test
// logon's poll and the snoozed copy's offer.
#include "unmain.h"

#include "Harness.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/Processes.h"
#include "core/Runner.h"
#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"

#include "rtl/DateUtils.h"
#include "win/MessageBox.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

using namespace vcl;

namespace {

// Drives a TfmReminder through its Advanced-page handlers, mostly by calling them directly rather
// than through a message loop. Each test builds the form from arguments, sets controls or fields,
// then calls a tab-change, click or timer handler. It then checks enabled and checked state, the
// FEventKeys and FSchedule records, files in the sandbox and the recorded message boxes.
// OsVersionAs swaps the version seam for one scope, so a form that should see a given Windows
// version must be made after it. FDriveConnection and FLogonUser are replaced by lambdas so no
// real network or logon call is made.
class AdvancedTabs : public ::testing::Test {
  protected:
    // Overrides ProgramFile after parsing and before construction, so the form starts from the
    // sandbox path; the tests put Preferences.ini and the rights program beside it and expect the
    // form to read them.
    FormPtr<TfmReminder> Make(const std::vector<std::string>& args) {
        TStartRequest request = ReadStartRequest(args, true);
        request.ProgramFile = box.Path("scheduler.exe");
        return MakeForm<TfmReminder>(nullptr, request);
    }
    // A fresh sandbox directory for each test, since gtest builds a new fixture per test.
    harness::Sandbox box;
};

// The process's Windows version, from figures of the version seam.
class OsVersionAs {
  public:
    // Reports the same major and minor for both the Rtl and the Ex figures, with both marked
    // available. The previous query is kept, and InitOsVersion runs again so globals such as
    // OsVersionCode follow at once.
    explicit OsVersionAs(int major, int minor, DWORD platform = VER_PLATFORM_WIN32_NT) {
        previous_ = scheduler::SetOsVersionQuery([=] {
            scheduler::TOsVersion v;
            v.HasRtl = v.HasEx = true;
            v.RtlMajor = v.Major = major;
            v.RtlMinor = v.Minor = minor;
            v.Platform = platform;
            return v;
        });
        scheduler::InitOsVersion();
    }
    // Puts the saved query back and reinitialises, so later forms see the real figures; two
    // objects in nested scopes unwind in reverse order, each restoring what it replaced.
    ~OsVersionAs() {
        scheduler::SetOsVersionQuery(previous_);
        scheduler::InitOsVersion();
    }

  private:
    scheduler::OsVersionQuery previous_;
};

// Flattens each row into its check mark, caption, a comma and its first sub-item. For example, a
// checked H: row with remote \\nas\home gives "[X]H:,\\nas\home". Every item must have at least
// one sub-item.
std::vector<std::string> Rows(TListView* view) {
    std::vector<std::string> rows;
    for (int i = 0; i < view->Items().Count(); ++i) {
        TListItem* item = view->Items()[i];
        rows.push_back((item->Checked() ? "[X]" : "[0]") + item->Caption() + "," + item->SubItems()[0]);
    }
    return rows;
}

// Checks that a tab change enables boxes by task type and does not mark the record changed.
// Checking 108 brings 98 and 107 with it and enables ComboBox5 and SpinEdit11. Unchecking 98
// clears both others. Checking 107 alone checks 98 but not 108.
TEST_F(AdvancedTabs, NotificationBoxesSettleEachOtherAndTheTabEnablesThemByType) {
    auto form = Make({"T", "1.INI"});
    form->ComboBox8->SetText("Window Watcher");
    // Cleared after the type is set, so the check below measures only what the tab switch does.
    form->FRecordChanged = false;
    form->PageControl3->SetActivePage(form->TabSheet2);
    form->PageControl3Change(form->PageControl3);
    EXPECT_TRUE(form->CheckBox99->Enabled());
    EXPECT_TRUE(form->CheckBox100->Enabled());
    EXPECT_FALSE(form->CheckBox97->Enabled());
    EXPECT_FALSE(form->CheckBox107->Enabled());
    EXPECT_FALSE(form->CheckBox108->Enabled());
    EXPECT_FALSE(form->FRecordChanged) << "switching tabs alone changes nothing";

    form->ComboBox8->SetText("Run Application");
    form->PageControl3Change(form->PageControl3);
    EXPECT_FALSE(form->CheckBox99->Enabled());
    ASSERT_TRUE(form->CheckBox108->Enabled());

    form->CheckBox108->SetChecked(true);
    EXPECT_TRUE(form->CheckBox98->Checked());
    EXPECT_TRUE(form->CheckBox107->Checked()) << "the error box takes the fail-to-start box along";
    EXPECT_TRUE(form->ComboBox5->Enabled());
    EXPECT_TRUE(form->SpinEdit11->Enabled());
    EXPECT_TRUE(form->FRecordChanged);

    form->CheckBox98->SetChecked(false);
    EXPECT_FALSE(form->CheckBox107->Checked());
    EXPECT_FALSE(form->CheckBox108->Checked());
    EXPECT_FALSE(form->ComboBox5->Enabled());

    form->CheckBox107->SetChecked(true);
    EXPECT_TRUE(form->CheckBox98->Checked());
    EXPECT_FALSE(form->CheckBox108->Checked());

    // The preferences page's recipients fill an empty address field and switch mail on.
    form->Edit51->SetText("ops@station.example");
    form->Edit2Click(form->Edit2);
    EXPECT_EQ(form->Edit2->Text(), "ops@station.example");
    EXPECT_TRUE(form->CheckBox95->Checked());
}

// The stop option is enabled for Run Application; after switching to Popup Reminder, the next tab
// change must both uncheck and disable it, along with its spin edits and CheckBox103.
TEST_F(AdvancedTabs, RestrictionsTabFollowsTheTypeForTheStopOption) {
    auto form = Make({"T", "1.INI"});
    form->ComboBox8->SetText("Run Application");
    form->PageControl3->SetActivePage(form->TabSheet18);
    form->PageControl3Change(form->PageControl3);
    form->CheckBox88->SetChecked(true);
    EXPECT_TRUE(form->SpinEdit16->Enabled());
    form->ComboBox8->SetText("Popup Reminder");
    form->PageControl3Change(form->PageControl3);
    EXPECT_FALSE(form->CheckBox88->Checked());
    EXPECT_FALSE(form->CheckBox88->Enabled());
    EXPECT_FALSE(form->SpinEdit16->Enabled());
    EXPECT_FALSE(form->SpinEdit17->Enabled());
    EXPECT_FALSE(form->CheckBox103->Enabled());
}

// Makes a round trip through a real event file. The first form, started with N, sets the ranges
// and saves a new event. The second form opens that file with T and reloads the controls from it.
TEST_F(AdvancedTabs, DateAndTimeRangesAreSavedAndReloaded) {
    const TDateTime start = EncodeDate(2026, 3, 2), end = EncodeDate(2026, 11, 30);
    std::string file;
    {
        auto form = Make({"N"});
        form->CheckBox39->SetChecked(false);
        form->CheckBox41->SetChecked(true);
        EXPECT_TRUE(form->DateTimePicker3->Enabled());
        EXPECT_TRUE(form->SpeedButton14->Enabled());
        form->DateTimePicker3->SetDateTime(start + EncodeTime(9, 30, 0, 0));
        form->DateTimePicker4->SetDateTime(end);
        form->CheckBox42->SetChecked(true);
        form->DateTimePicker5->SetDateTime(EncodeTime(8, 15, 40, 0));
        form->DateTimePicker6->SetDateTime(EncodeTime(17, 45, 0, 0));
        // The start picker holds 9:30 on the start day, but BetweenStartDate must hold only the
        // day part.
        ASSERT_TRUE(form->ControlsToRestrictions());
        EXPECT_EQ(form->FSchedule.BetweenStartDate, start) << "the date alone";
        scheduler::TScheduleRec schedule = form->FSchedule;
        schedule.TaskName = "ranges";
        // Saved under a task name so the reload can be recognised; the test then reads the new
        // file's name from schedule.
        ASSERT_TRUE(form->EventStore().SaveNewEvent(Now(), schedule, form->FEventKeys, false));
        file = schedule.FileName;
    }
    // The first form was destroyed with its scope, so this one reads everything from the saved
    // file.
    auto form = Make({"T", file});
    ASSERT_EQ(form->FSchedule.TaskName, "ranges");
    form->RestrictionsToControls();
    EXPECT_TRUE(form->CheckBox38->Checked());
    EXPECT_FALSE(form->CheckBox39->Checked());
    EXPECT_TRUE(form->CheckBox40->Checked());
    EXPECT_TRUE(form->CheckBox41->Checked());
    // floor drops the time fraction, since a TDateTime keeps days in its integer part, so only the
    // days are compared.
    EXPECT_EQ(std::floor(form->DateTimePicker3->DateTime()), start);
    EXPECT_EQ(std::floor(form->DateTimePicker4->DateTime()), end);
    EXPECT_TRUE(form->CheckBox42->Checked());
    EXPECT_TRUE(form->DateTimePicker6->Enabled());
    int h = 0, m = 0, s = 0, ms = 0;
    DecodeTime(form->DateTimePicker5->DateTime(), h, m, s, ms);
    // 8:15:40 was entered and the expectation is 8*3600 + 15*60 = 29700 seconds, so the 40 seconds
    // must have been dropped when saving.
    EXPECT_EQ(h * 3600 + m * 60 + s, 8 * 3600 + 15 * 60) << "hours and minutes only";
    DecodeTime(form->DateTimePicker6->DateTime(), h, m, s, ms);
    EXPECT_EQ(h * 60 + m, 17 * 60 + 45);

    // A range that is off shows today, disabled, and keeps the stored values.
    form->FSchedule.BetweenDate = 0;
    // With BetweenDate at zero, the picker shows today and is disabled. Writing back must keep
    // BetweenDate at 0 and leave BetweenStartDate at the stored start rather than taking today.
    form->RestrictionsToControls();
    EXPECT_FALSE(form->DateTimePicker3->Enabled());
    EXPECT_EQ(std::floor(form->DateTimePicker3->DateTime()), std::floor(Now()));
    ASSERT_TRUE(form->ControlsToRestrictions());
    EXPECT_EQ(form->FSchedule.BetweenDate, 0);
    EXPECT_EQ(form->FSchedule.BetweenStartDate, start);
}

// Before version 6.0, Refresh reads only the injected drive mapping, and an empty mapping leaves
// the list as it is. From 6.0, an empty mapping makes the list fall back on the Network Drives
// line of Preferences.ini.
TEST_F(AdvancedTabs, RefreshListsMappedDrivesAndOnVistaFallsBackOnTheSavedList) {
    // Entries are separated by ~~, each as mark, letter and remote path: S: checked and T:
    // unchecked.
    harness::WriteFile(box.Path("Preferences.ini"),
                       "[Network]\r\nDrives=[X],S:,\\\\srv\\station~~[0],T:,\\\\srv\\temp~~\r\n");
    std::map<std::string, std::string> mapped = {{"P:", "\\\\nas\\public"}, {"H:", "\\\\nas\\home"}};
    // Answers from mapped by reference, so clearing the map later makes every drive look unmapped.
    auto withDrives = [&](TfmReminder& form) {
        form.FDriveConnection = [&](const std::string& drive, std::string& remote) {
            auto found = mapped.find(drive);
            if (found == mapped.end()) return false;
            remote = found->second;
            return true;
        };
    };
    {
        OsVersionAs xp(5, 1);
        auto form = Make({"T", "1.INI"});
        withDrives(*form);
        form->CheckBox87->SetChecked(true); // runs Refresh
        // Every drive found by the refresh is listed checked.
        EXPECT_EQ(Rows(form->ListView3),
                  (std::vector<std::string>{"[X]H:,\\\\nas\\home", "[X]P:,\\\\nas\\public"}));
        mapped.clear();
        form->Button23Click(form->Button23);
        EXPECT_EQ(form->ListView3->Items().Count(), 2) << "no mapped drives keeps the rows";
        form->ListView3->Items().Clear();
        form->Button23Click(form->Button23);
        EXPECT_EQ(form->ListView3->Items().Count(), 0) << "before Vista the saved list is not used";
    }
    OsVersionAs vista(6, 0);
    // The swapped version must be in force before the form is made.
    ASSERT_EQ(scheduler::OsVersionCode, 60);
    auto form = Make({"T", "1.INI"});
    withDrives(*form);
    form->Button23Click(form->Button23);
    EXPECT_EQ(Rows(form->ListView3),
              (std::vector<std::string>{"[X]S:,\\\\srv\\station", "[0]T:,\\\\srv\\temp"}));
    // Cleared so the check below shows that ticking a row counts as an edit of the record.
    form->FRecordChanged = false;
    form->ListView3->Items()[1]->SetChecked(true);
    EXPECT_TRUE(form->FRecordChanged);
    // Writes the rows back to FEventKeys.Drives in list order, so index 1 is T:.
    ASSERT_TRUE(form->ControlsToAdvancedKeys());
    ASSERT_EQ(form->FEventKeys.Drives.size(), 2u);
    EXPECT_TRUE(form->FEventKeys.Drives[1].Checked);
    EXPECT_EQ(form->FEventKeys.Drives[1].Letter, "T:");
}

// Fills the advanced and run-as keys with values other than the defaults and pushes them into the
// controls. It then resets the record and reads the controls back; the result must equal the
// snapshot. That includes the stored password, though its box shows only a placeholder, and
// NotificationError false beside its dependent boxes.
TEST_F(AdvancedTabs, KeysComeBackFromTheControlsAsTheyWent) {
    auto form = Make({"T", "1.INI"});
    scheduler::TEventKeys& k = form->FEventKeys;
    k.AutoDelete = true;
    k.MissedEvent = 3;
    k.MapDrives = true;
    k.Drives = {{true, "H:", "\\\\nas\\home"}, {false, "Q:", "\\\\nas\\q"}};
    k.EmailNotification = true;
    k.NotificationTO = "a@b.example";
    k.NotificationStart = true;
    k.NotificationCriteriaNotMatch = true;
    k.NotificationError = false; // a stored combination the click rules would not make
    k.NotificationErrorStart = true;
    k.NotificationErrorExitCode = true;
    k.NotificationErrorExitCodeCriteria = 2;
    k.NotificationErrorExitCodeValue = 1234567;
    k.NotificationLogFiles = true;
    k.StopApplication = true;
    k.StopHours = 12;
    k.StopMinutes = 34;
    k.Stop2ndInstance = true;
    k.RunLoggedOn = false;
    k.RunUserOnly = true;
    k.RunUserName = "observer";
    k.RunLoggedOff = false;
    k.UseCredentials = 2;
    k.RunAsUserName = "station";
    k.RunAsPassword = "pa ss^";
    k.RunAsDomain = "OBS";
    k.LoadProfile = false;
    k.RunAsInteract = false;
    // Snapshot for the comparison; k is a reference to the form's own record and is reset below.
    const scheduler::TEventKeys sent = k;

    form->AdvancedKeysToControls();
    form->RunAsKeysToControls();
    EXPECT_EQ(form->Edit19->Text(), "Unchanged!") << "a stored password never shows";
    EXPECT_FALSE(form->RadioButtonMissedStartup->Enabled()) << "\"This user\" rules out a run on startup";
    EXPECT_TRUE(form->Edit11->Enabled());
    EXPECT_TRUE(form->ComboBox5->Enabled());
    // The reset proves the read-back comes from the controls and not from leftover fields.
    k = scheduler::TEventKeys{};
    ASSERT_TRUE(form->ControlsToAdvancedKeys());
    ASSERT_TRUE(form->ControlsToRunAsKeys());
    EXPECT_EQ(form->FEventKeys, sent);

    // A typed password replaces the kept one; credentials other than 2 disable the fields.
    form->Edit19->SetText("new");
    form->RadioButton33->SetChecked(true);
    EXPECT_FALSE(form->Edit11->Enabled());
    EXPECT_FALSE(form->Button11->Enabled());
    ASSERT_TRUE(form->ControlsToRunAsKeys());
    EXPECT_EQ(form->FEventKeys.RunAsPassword, "new");
    EXPECT_EQ(form->FEventKeys.UseCredentials, 0);
    EXPECT_EQ(form->Label70->Caption(), "Keep This");
}

// Checking 76 clears 70, enables Edit35 and disables the run-on-startup option. Clearing 71 and
// then 76 would leave none checked, so 70 comes back checked. Clearing 70 then brings 71 back.
TEST_F(AdvancedTabs, LoggedInStatesNeverEndAllUnchecked) {
    auto form = Make({"T", "1.INI"});
    form->ComboBox8->SetText("Run Application");
    form->CheckBox76->SetChecked(true);
    EXPECT_FALSE(form->CheckBox70->Checked());
    EXPECT_TRUE(form->Edit35->Enabled());
    EXPECT_FALSE(form->RadioButtonMissedStartup->Enabled());
    form->CheckBox71->SetChecked(false);
    form->CheckBox76->SetChecked(false);
    EXPECT_TRUE(form->CheckBox70->Checked()) << "the last one off brings \"Any user\" back";
    EXPECT_TRUE(form->RadioButtonMissedStartup->Enabled());
    form->CheckBox70->SetChecked(false);
    EXPECT_TRUE(form->CheckBox71->Checked()) << "\"Any user\" off brings \"No users\" back";
}

// Thirty ticks count the button caption down to 0 while the test still counts as running, with no
// answer shown. The 31st tick gives up: it clears the running flag, restores the caption, shows
// one Logon Failed box and deletes the test event file that holds a password. A tick with no test
// running shows nothing.
TEST_F(AdvancedTabs, TheLogonPollGivesUpAfterThirtyTicksAndCleansUp) {
    auto form = Make({"T", "1.INI"});
    // Disabled so only the explicit calls below tick the poll.
    form->Timer1->SetEnabled(false);
    const std::string events = form->FEventsDir;
    const std::string testEvent = events + "\\999.INI";
    harness::WriteFile(testEvent, "[EventInfo]\r\nRunAsPassword=x\r\n");
    form->FLogonTestRunning = true;
    form->FLogonTestTicks = 0;
    form->FLogonTest.EventsDir = events;
    form->FLogonTest.TestEventFile = testEvent;
    // Records the message boxes shown while it is in scope, and Calls() lists them in order.
    ScriptedMessageBoxes boxes;
    for (int tick = 1; tick <= 30; ++tick)
        form->Timer1Timer(form->Timer1);
    EXPECT_TRUE(form->FLogonTestRunning);
    EXPECT_EQ(form->Button11->Caption(), "Cancel Test...0");
    EXPECT_TRUE(boxes.Calls().empty());
    form->Timer1Timer(form->Timer1);
    EXPECT_FALSE(form->FLogonTestRunning);
    EXPECT_EQ(form->Button11->Caption(), "Test Logon as User...");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Logon Failed");
    EXPECT_FALSE(harness::FileExists(testEvent)) << "a test event nobody ran keeps no password";

    form->Timer1Timer(form->Timer1);
    EXPECT_EQ(boxes.Calls().size(), 1u) << "an idle poll does nothing";
}

// On version 5.1, the click calls the injected logon at once with the typed user, domain and
// password. A failure writes LogonFailed.flg into the events directory and logs the attempt
// without the password. The next tick reads and deletes the flag and shows the answer.
TEST_F(AdvancedTabs, ALocalTestLogonAnswersThroughItsFlagFileAndLogsNoPassword) {
    OsVersionAs xp(5, 1);
    auto form = Make({"T", "1.INI"});
    form->Timer1->SetEnabled(false);
    form->FLogs.LogFile = box.Path("LogFile.TXT");
    form->RadioButton35->SetChecked(true);
    form->Edit11->SetText("station");
    form->Edit38->SetText("OBS");
    form->Edit19->SetText("Secr3t-pw");
    form->FRecordChanged = false;
    std::vector<std::string> tried;
    form->FLogonUser = [&](const std::string& user, const std::string& domain, const std::string& password) {
        tried = {user, domain, password};
        // Reports a failed logon, so the failure flag and the Logon Failed answer are expected.
        return DWORD(ERROR_LOGON_FAILURE);
    };
    form->Button11Click(form->Button11);
    EXPECT_EQ(tried, (std::vector<std::string>{"station", "OBS", "Secr3t-pw"}));
    EXPECT_TRUE(harness::FileExists(form->FEventsDir + "\\LogonFailed.flg"));
    const std::string log = harness::ReadFile(box.Path("LogFile.TXT"));
    EXPECT_NE(log.find("Logon as user interactive,station:Failed. "), std::string::npos) << log;
    EXPECT_EQ(log.find("Secr3t"), std::string::npos);

    ScriptedMessageBoxes boxes;
    form->Timer1Timer(form->Timer1);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Logon Failed");
    EXPECT_FALSE(harness::FileExists(form->FEventsDir + "\\LogonFailed.flg"));

    // A second click while a test runs cancels it quietly and removes any answer.
    form->FLogonUser = [](const std::string&, const std::string&, const std::string&) { return DWORD(0); };
    // Simulates a test already running with an OK answer waiting: the click must cancel it, delete
    // that flag and show nothing, so the count stays at the one box from before.
    form->FLogonTestRunning = true;
    form->FLogonTest.EventsDir = form->FEventsDir;
    scheduler::CreateFlagFile(form->FEventsDir, scheduler::LogonOkFlagFile);
    form->Button11Click(form->Button11);
    EXPECT_FALSE(form->FLogonTestRunning);
    EXPECT_FALSE(harness::FileExists(form->FEventsDir + "\\LogonOk.flg"));
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

// Each case leaves behind the flag opposite to the real result. Because the stubbed logon polls
// from inside itself, only a flag left from before could answer that poll. The single box must
// give the real result, and the old flag file must be gone afterwards.
TEST_F(AdvancedTabs, AnAnswerLeftFromAnEarlierLocalTestDoesNotAnswerTheNextOne) {
    OsVersionAs xp(5, 1);
    struct Case {
        const char* staleFlag;
        DWORD logon;
        const char* answer;
    };
    for (const Case& c : {Case{"LogonOk.flg", DWORD(ERROR_LOGON_FAILURE), "Logon Failed"},
                          Case{"LogonFailed.flg", DWORD(0), "Logon Successful"}}) {
        auto form = Make({"T", "1.INI"});
        form->Timer1->SetEnabled(false);
        form->RadioButton35->SetChecked(true);
        form->Edit11->SetText("station");
        form->FRecordChanged = false;
        // A poll that comes while the logon is tried, before its answer is written,
        // as the running timer's may: only a flag left from before can answer it.
        form->FLogonUser = [&](const std::string&, const std::string&, const std::string&) {
            form->Timer1Timer(form->Timer1);
            return c.logon;
        };
        // Written before the click, as the answer of an earlier test.
        harness::WriteFile(form->FEventsDir + "\\" + c.staleFlag, "");
        ScriptedMessageBoxes boxes;
        form->Button11Click(form->Button11);
        form->Timer1Timer(form->Timer1);
        ASSERT_EQ(boxes.Calls().size(), 1u) << c.staleFlag;
        EXPECT_EQ(boxes.Calls()[0].Text, c.answer) << c.staleFlag;
        EXPECT_FALSE(harness::FileExists(form->FEventsDir + "\\" + c.staleFlag));
    }
}

// User and domain each go to the copied peer as one quoted argument, and a double quote inside a
// value is dropped. For example, x" /y arrives as "x /y", and an empty domain arrives as an empty
// pair of quotes.
TEST_F(AdvancedTabs, TheRightsProgramGetsUserAndDomainAsOneArgumentEach) {
    box.CopyPeer("TickGrant.exe");
    auto form = Make({"P"});
    form->RunRightsProgram(true, "station op", "HOME");
    // Waits, because the peer runs in its own process and writes the file itself.
    EXPECT_TRUE(
        harness::WaitForFileText(box.Path("TickGrant.cmdline.txt"), "ENABLE \"station op\" \"HOME\"\r\n"));
    form->RunRightsProgram(false, "x\" /y", "");
    EXPECT_TRUE(harness::WaitForFileText(box.Path("TickGrant.cmdline.txt"), "DISABLE \"x /y\" \"\"\r\n"));
}

// A top-level window standing for another editor; it counts 2025.
int g_restores = 0;
LRESULT CALLBACK OtherEditorProc(HWND window, UINT message, WPARAM w, LPARAM l) {
    if (message == scheduler::UM_RESTORE) ++g_restores;
    return DefWindowProcA(window, message, w, l);
}

TEST_F(AdvancedTabs, ASnoozedCopyOffersItsOriginal) {
    CreateDirectoryA(box.Path("Events").c_str(), nullptr);
    scheduler::TEventStore store;
    store.EventsDir = box.Path("Events");
    scheduler::TScheduleRec original;
    scheduler::InitSchedule(original);
    original.CronType = scheduler::ctPopupReminder;
    original.TaskName = "Calibrate";
    ASSERT_TRUE(store.SaveNewEvent(EncodeDate(2026, 5, 1), original, {}, false));
    scheduler::TScheduleRec copy = original;
    copy.TaskName = "Calibrate (Snoozed)";
    ASSERT_TRUE(store.SaveNewEvent(EncodeDate(2026, 5, 2), copy, {}, false));
    const std::string copyPath = store.EventFileNamePath(copy.FileName);
    auto setKeys = [&](const std::string& originalFile, const char* snoozed) {
        WritePrivateProfileStringA("EventInfo", "OriginalEventFile", originalFile.c_str(), copyPath.c_str());
        WritePrivateProfileStringA("EventInfo", "SnoozedEvent", snoozed, copyPath.c_str());
    };
    const std::string question =
        "You are editing the (Snoozed) version of this Reminder, would you prefer to "
        "edit the original event?\r\n\r\nClick Yes to edit original event, click No to "
        "continue editing this event.";
    struct Case {
        std::string Original;
        const char* Snoozed;
        bool Asked;
    } cases[] = {{original.FileName, "1", true},
                 {original.FileName, "0", false},
                 {"gone.INI", "1", false},
                 {"..\\" + original.FileName, "1", false}};
    harness::WriteFile(box.Path(original.FileName), ""); // what "..\\" would reach
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Original + " " + c.Snoozed);
        setKeys(c.Original, c.Snoozed);
        auto form = Make({"E", copy.FileName});
        ASSERT_EQ(form->FSchedule.TaskName, "Calibrate (Snoozed)");
        // Answers No, so each case's form keeps editing the copy.
        ScriptedMessageBoxes boxes({IDNO});
        form->Timer3Timer(form->Timer3);
        ASSERT_EQ(boxes.Calls().size(), c.Asked ? 1u : 0u);
        if (c.Asked) {
            EXPECT_EQ(boxes.Calls()[0].Text, question);
            EXPECT_EQ(boxes.Calls()[0].Caption, "Confirm");
        }
    }
    // Other letters never ask.
    setKeys(original.FileName, "1");
    {
        // Boxes are recorded from before construction, so a box shown while the form is made would
        // also count here.
        ScriptedMessageBoxes boxes({IDNO});
        auto form = Make({"T", copy.FileName});
        form->Timer3Timer(form->Timer3);
        EXPECT_TRUE(boxes.Calls().empty());
    }

    // Yes brings the original's open editor to the front.
    WNDCLASSA cls{};
    cls.lpfnWndProc = OtherEditorProc;
    cls.hInstance = GetModuleHandleA(nullptr);
    cls.lpszClassName = "AdvancedTabsOtherEditor";
    // Unregistered at the end, so the same class name can be registered again in this process.
    RegisterClassA(&cls);
    // Titled the way the editor titles the original's window, which is what a Yes answer looks
    // for.
    const std::string caption = EditorCaption("Vantick", original.FileName);
    HWND other = CreateWindowA(cls.lpszClassName, caption.c_str(), WS_OVERLAPPEDWINDOW, 0, 0, 200, 100,
                               nullptr, nullptr, cls.hInstance, nullptr);
    ASSERT_TRUE(other);
    g_restores = 0;
    {
        auto form = Make({"E", copy.FileName});
        ScriptedMessageBoxes boxes({IDYES});
        form->Timer3Timer(form->Timer3);
        EXPECT_EQ(boxes.Calls().size(), 1u);
        // The restore may arrive as a posted message, so messages are pumped until one restore is
        // counted or WaitUntil gives up.
        EXPECT_TRUE(harness::WaitUntil([] {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            return g_restores == 1;
        }));
    }
    DestroyWindow(other);
    UnregisterClassA(cls.lpszClassName, cls.hInstance);
}

// What a window offers at showing, by the version of Windows: greyed options
// of what the system cannot do, the run-as user filled in.
TEST_F(AdvancedTabs, ShowingOffersOnlyWhatThisVersionOfWindowsCanDo) {
    // The platform value makes 4.10 a non-NT system; Nt and FromVista give each case's expected
    // state.
    struct Case {
        const char* Name;
        int Major, Minor;
        DWORD Platform;
        bool Nt, FromVista;
    };
    const Case cases[] = {{"98", 4, 10, VER_PLATFORM_WIN32_WINDOWS, false, false},
                          {"XP", 5, 1, VER_PLATFORM_WIN32_NT, true, false},
                          {"Vista", 6, 0, VER_PLATFORM_WIN32_NT, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        OsVersionAs version(c.Major, c.Minor, c.Platform);
        // Made after the version object, so the show-time preparation sees the swapped figures.
        auto form = Make({"6", "1.INI"});
        form->PrepareEditorOnShow();
        form->PreparePrefsOnShow();
        // Services, remote computers and the logon keys exist on NT only.
        EXPECT_EQ(form->TabSheet13->TabVisible(), c.Nt);
        EXPECT_EQ(form->TabSheet16->TabVisible(), c.Nt);
        EXPECT_EQ(form->RadioButton16->Enabled(), c.Nt);
        EXPECT_EQ(form->CheckBox49->Enabled(), c.Nt);
        EXPECT_EQ(form->CheckBox80->Enabled(), c.Nt);
        EXPECT_EQ(form->ComboBox9->Items().IndexOf("On Service Start") >= 0, c.Nt);
        EXPECT_EQ(form->CheckBox74->Enabled(), !c.Nt);
        // From Vista on nothing types into the logon box.
        EXPECT_EQ(form->RadioButton22->Caption(),
                  c.FromVista ? "Unlock Computer (Not available on this version of Windows)"
                              : "Unlock Computer");
        EXPECT_EQ(form->RadioButton20->Caption(),
                  c.FromVista ? "Logon Computer (Not available on this version of Windows)"
                              : "Logon Computer");
        EXPECT_EQ(form->RadioButton22->Enabled(), !c.FromVista);
        EXPECT_EQ(form->RadioButton20->Enabled(), !c.FromVista);
        EXPECT_EQ(form->TabSheet12->TabVisible(), !c.FromVista);
        if (c.FromVista) {
            EXPECT_TRUE(form->CheckBox48->Enabled());
        }
        EXPECT_FALSE(form->CheckBox104->Visible());
        // On every version, the run-as box and FUserName both hold the current user's name.
        EXPECT_EQ(form->Edit35->Text(), scheduler::CurrentUserName());
        EXPECT_EQ(form->FUserName, scheduler::CurrentUserName());
    }
}

// An empty account adds no bracket, SYSTEM is shown as LocalSystem, and any other account appears
// as written.
TEST_F(AdvancedTabs, TheServiceAccountOfThePreferencesNamesItselfOnTheRunAsTab) {
    const std::pair<const char*, const char*> cases[] = {
        {"", "Always use Service Credentials, even if a user is logged in"},
        {"SYSTEM", "Always use Service Credentials (LocalSystem), even if a user is logged in"},
        {".\\station", "Always use Service Credentials (.\\station), even if a user is logged in"}};
    for (auto [account, caption] : cases) {
        harness::WriteFile(box.Path("Preferences.ini"),
                           std::string("[Preferences]\r\nServiceAccount=") + account + "\r\n");
        // Each form reads the Preferences.ini written just before it.
        EXPECT_EQ(Make({"T", "1.INI"})->CheckBox69->Caption(), caption);
    }
}

} // namespace
