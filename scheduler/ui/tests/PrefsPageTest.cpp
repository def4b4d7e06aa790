// The preferences page of TfmReminder created in the test process: every
// control carries its key there and back, the page's paired boxes, and a save
// that fails at closing.
#include "unmain.h"

#include "Harness.h"

#include "../../core/tests/StoreRoom.h"

#include "win/MessageBox.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

class PrefsPage : public ::testing::Test {
  protected:
    FormPtr<TfmReminder> Make(const std::vector<std::string>& args) {
        TStartRequest request = ReadStartRequest(args, true);
        request.ProgramFile = box.Path("scheduler.exe");
        return MakeForm<TfmReminder>(nullptr, request);
    }
    harness::Sandbox box;
};

// Every key of the page set apart from its default.
scheduler::TPreferences Unusual() {
    scheduler::TPreferences p;
    p.SnoozeDropDown = 7;
    p.ShowSnooze = false;
    p.ShowEdit = false;
    p.ShowFade = false;
    p.StayOnTop = true;
    p.CentredText = false;
    p.KeypressDelay = "17";
    p.DefaultSound = false;
    p.ThisSound = true;
    p.SoundFile = "C:\\Sounds\\bell.wav";
    p.OverdueAlert = false;
    p.OverdueDays = "9";
    p.LogFile = false;
    p.LogFileName = "D:\\Logs\\station.txt";
    p.LogFileSizeK = "512";
    p.HideTrayIcon = true;
    p.LogIndividualEvents = false;
    p.ServiceCredentials = true;
    p.LogEventsOnly = false;
    p.DoNOTStartup = true;
    p.StartupAllUsers = false;
    p.StartBeforeLogon = true;
    p.VistaUseHighest = true;
    p.AutoRestart = false;
    p.MultiThreaded = true;
    p.GUICtrl = true;
    p.GUIAlt = false;
    p.GUIHotKey = 5;
    p.NewEventCtrl = false;
    p.NewEventAlt = true;
    p.NewEventHotKey = 12;
    p.MinimizeOnRunNow = true;
    p.HighlightEvents = false;
    p.TurnOffCaps = false;
    p.KeyUsername = "{u}";
    p.KeyPassword = "{p}";
    p.KeyDomain = "{d}";
    p.KeyLock = "{TAB}";
    p.KeysBefore = "{ESC}";
    p.CtrlAltDel1 = false;
    p.CtrlAltDel2 = true;
    p.KeypressDelay2 = "99";
    p.AutoPrivilege = false;
    p.WorkDays = 0x55;
    p.AutoLogonEnabled = true;
    p.AutoLogonUser = "observer";
    p.AutoLogonPassword = "s3cret";
    p.AutoLogonDomain = "SOLAR";
    p.SMTPFromName = "Station 07";
    p.SMTPFrom = "station@example.org";
    p.SMTPServer = "mail.example.org";
    p.SMTPPort = "587";
    p.SMTPLogon = "mailer";
    p.SMTPAuthentication = true;
    p.SMTPTLS = true;
    p.SMTPPassword = "m41l";
    p.EmailSubjectStart = "A {EVENTNAME}";
    p.EmailSubjectFinish = "B {EVENTNAME}";
    p.EmailSubjectCriteriaMatch = "C {EVENTNAME}";
    p.EmailSubjectCriteriaNotMatch = "D {EVENTNAME}";
    p.EmailSubjectError = "E {EVENTNAME}";
    p.SMTPRecipients = "ops@example.org";
    p.SMTPUpdatesRepeat = 6;
    p.SMTPSendLogfile = true;
    return p;
}

TEST_F(PrefsPage, EveryKeyGoesToItsControlAndBack) {
    auto form = Make({"P"});
    for (const scheduler::TPreferences& values : {Unusual(), scheduler::TPreferences{}}) {
        // What the page does not show stays as it was.
        scheduler::TPreferences expected = values;
        form->FPrefs = values;
        form->PreferencesToControls();
        form->FPrefs = scheduler::TPreferences{};
        form->FPrefs.SortColumn = 3;
        form->ControlsToPreferences();
        expected.SortColumn = 3;
        EXPECT_TRUE(form->FPrefs == expected);
        // The fields one by one, so that a failure names the key.
        EXPECT_EQ(form->FPrefs.SnoozeDropDown, expected.SnoozeDropDown);
        EXPECT_EQ(form->FPrefs.WorkDays, expected.WorkDays);
        EXPECT_EQ(form->FPrefs.AutoLogonPassword, expected.AutoLogonPassword);
        EXPECT_EQ(form->FPrefs.SMTPUpdatesRepeat, expected.SMTPUpdatesRepeat);
        EXPECT_EQ(form->FPrefs.ServiceCredentials, expected.ServiceCredentials);
        EXPECT_EQ(form->FPrefs.StartupAllUsers, expected.StartupAllUsers);
        EXPECT_EQ(form->FHighlightEvents, expected.HighlightEvents);
    }
    // Some controls by what the user reads.
    form->FPrefs = Unusual();
    form->PreferencesToControls();
    EXPECT_EQ(form->ComboBox24->Text(), "4 hours");
    EXPECT_EQ(form->ComboBox22->Text(), "F12");
    EXPECT_EQ(form->ComboBox26->Text(), "Every 48 Hours");
    EXPECT_TRUE(form->RadioButton39->Checked());
    EXPECT_TRUE(form->RadioButton13->Checked());
    EXPECT_EQ(form->Edit43->Text(), "s3cret");
    EXPECT_TRUE(form->CheckBox26->Checked());  // Monday: bit 0
    EXPECT_FALSE(form->CheckBox27->Checked()); // Tuesday
    EXPECT_TRUE(form->CheckBox37->Checked());  // Sunday: bit 6
    // Start at logon switched off: its dependants cannot be changed.
    EXPECT_FALSE(form->CheckBox64->Enabled());
    EXPECT_FALSE(form->RadioButton38->Enabled());
    // Loading marks nothing as changed and asks for no save of its own.
    EXPECT_FALSE(form->FPrefs.AutoLogonChanged);
}

TEST_F(PrefsPage, PairedBoxesExcludeEachOtherAndMarkTheChange) {
    auto form = Make({"P"});
    struct Pair {
        TCheckBox* A;
        TCheckBox* B;
    };
    for (Pair pair : {Pair{form->CheckBox32, form->CheckBox33}, Pair{form->CheckBox49, form->CheckBox80}}) {
        SCOPED_TRACE(pair.A->Caption());
        pair.A->SetChecked(true);
        form->FPrefsChanged = false;
        pair.B->SetChecked(true);
        EXPECT_FALSE(pair.A->Checked());
        EXPECT_TRUE(form->FPrefsChanged);
        pair.A->SetChecked(true);
        EXPECT_FALSE(pair.B->Checked());
        // Unchecking leaves the other alone.
        pair.A->SetChecked(false);
        EXPECT_FALSE(pair.B->Checked());
    }
    // The authentication box enables its log-on fields.
    form->CheckBox84->SetChecked(true);
    EXPECT_TRUE(form->Edit50->Enabled() && form->Edit49->Enabled() && form->CheckBox85->Enabled());
    form->CheckBox84->SetChecked(false);
    EXPECT_FALSE(form->Edit50->Enabled() || form->Edit49->Enabled() || form->CheckBox85->Enabled());
    // The auto-logon box asks for the companion at the next save.
    form->FPrefs.AutoLogonChanged = false;
    form->CheckBox47->SetChecked(true);
    EXPECT_TRUE(form->FPrefs.AutoLogonChanged);
}

TEST_F(PrefsPage, TheListWindowOnlyMarksTheStartupChoice) {
    auto list = Make({"0"});
    ScriptedMessageBoxes boxes({IDYES});
    list->FPrefsChanged = false;
    list->CheckBox73->SetChecked(true);
    EXPECT_TRUE(list->FPrefsChanged);
    EXPECT_TRUE(boxes.Calls().empty());
    EXPECT_TRUE(list->CheckBox64->Enabled());
}

TEST_F(PrefsPage, AFailedSaveKeepsTheWindowOpenWithWhatWasTyped) {
    auto form = Make({"P"});
    const std::string file = box.Path("Preferences.ini");
    form->Edit47->SetText("smtp.example.org");
    ASSERT_TRUE(form->FPrefsChanged);

    // The file could not be read: nothing may be saved over it.
    form->FPrefsLoaded = false;
    ScriptedMessageBoxes boxes({IDNO, IDYES});
    bool canClose = true;
    form->FormCloseQuery(form.get(), canClose);
    EXPECT_FALSE(canClose);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "The preferences were not saved.\r\r" + file +
                                         ": the file could not be read\r\rClose without saving them?");
    EXPECT_EQ(form->Edit47->Text(), "smtp.example.org");
    EXPECT_TRUE(form->FPrefsChanged);

    // Yes gives the changes up.
    form->FormCloseQuery(form.get(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_FALSE(form->FPrefsChanged);
    EXPECT_EQ(harness::ReadFile(file).find("smtp.example.org"), std::string::npos);

    // A save that works closes without a word.
    form->FPrefsLoaded = true;
    form->Edit47->SetText("smtp2.example.org");
    form->FormCloseQuery(form.get(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_NE(harness::ReadFile(file).find("SMTPServer=smtp2.example.org"), std::string::npos);
}

// A save onto a full disk leaves the file as it was and says why; the window
// stays with what was typed, and saves it whole once there is room.
TEST_F(PrefsPage, ASaveOnAFullDiskIsSaidAndLeavesTheFileWhole) {
    auto form = Make({"P"});
    const std::string file = box.Path("Preferences.ini");
    const std::string before = harness::ReadFile(file);
    TStoreRoom room(box.Path("room.txt"));
    room.Set(0);
    form->Edit47->SetText("smtp.example.org");
    ScriptedMessageBoxes boxes({IDNO, IDOK});
    bool canClose = true;
    form->FormCloseQuery(form.get(), canClose);
    EXPECT_FALSE(canClose);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text,
              "The preferences were not saved.\r\r" + file +
                  ": there is not enough room on the disk\r\rClose without saving them?");
    EXPECT_EQ(harness::ReadFile(file), before);
    EXPECT_EQ(form->Edit47->Text(), "smtp.example.org");

    // The test mail saves first: not saved, it says so and sends nothing.
    form->Button16Click(form->Button16);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].Text,
              "The preferences were not saved.\r\r" + file + ": there is not enough room on the disk");
    EXPECT_EQ(harness::ReadFile(file), before);

    room.Enough();
    form->FormCloseQuery(form.get(), canClose);
    EXPECT_TRUE(canClose);
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_NE(harness::ReadFile(file).find("SMTPServer=smtp.example.org\r\n"), std::string::npos);
}

TEST_F(PrefsPage, DifferentAutoLogonPasswordsKeepTheWindowOpen) {
    auto form = Make({"P"});
    const std::string file = box.Path("Preferences.ini");
    const std::string before = harness::ReadFile(file);
    form->Edit42->SetText("one");
    form->Edit43->SetText("two");
    ScriptedMessageBoxes boxes({IDOK});
    bool canClose = true;
    form->FormCloseQuery(form.get(), canClose);
    EXPECT_FALSE(canClose);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "Passwords do not match!");
    EXPECT_TRUE(form->TabSheet19->TabVisible());
    EXPECT_EQ(form->PageControl2->ActivePage(), form->TabSheet19);
    EXPECT_EQ(harness::ReadFile(file), before);

    // Leaving the confirmation reports it too and empties both.
    form->Edit43Exit(form->Edit43);
    EXPECT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(form->Edit42->Text(), "");
    EXPECT_EQ(form->Edit43->Text(), "");
}

} // namespace
