// The event-type pages of an editor made in the test process: the keys the
// controls give reach the file as the data layer writes them, loading and
// taking back gives the same record, the pages' rules, the link to another
// event and the pickers (the system tool's output from fixture files).
#include "unmain.h"

#include "TypePages.h"
#include "untasklist.h"

#include "core/AppGlobal.h"
#include "core/ScheduleTypes.h"
#include "core/Scrambler.h"
#include "core/StoredForms.h"
#include "rtl/DateUtils.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Dialogs.h"
#include "win/MessageBox.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <map>

using namespace vcl;
using namespace scheduler;

namespace {

// Builds the path the same way as the picker tests: test data folder, a forward slash, the fixture
// name, then harness::WinePath.
std::string Fixture(const std::string& name) {
    return harness::WinePath(std::string(DIALOGS_TEST_DATA) + "/" + name);
}

// The [EventInfo] keys of a file, credentials unscrambled.
std::map<std::string, std::string> EventInfoKeys(const std::string& path) {
    std::map<std::string, std::string> keys;
    const std::string text = harness::ReadFile(path);
    bool inside = false;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // Stepping two past the line end skips the CRLF. For a last line without one, at becomes
        // size + 2 and the loop ends.
        at = end + 2;
        if (!line.empty() && line[0] == '[') {
            inside = line == "[EventInfo]";
            continue;
        }
        const size_t equals = line.find('=');
        if (!inside || equals == std::string::npos) continue;
        std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "CronID") continue;
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
        if (key == "Username" || key == "Password" || key == "Domain") value = UnscrambleText(value);
        keys[key] = value;
    }
    return keys;
}

class TypePagesForm : public ::testing::Test {
  protected:
    void SetUp() override {
        // ProgramFile is set to scheduler.exe inside the sandbox. The upper-case form of that same
        // path is what draws the warning about running the program itself in the application-field
        // test.
        TStartRequest request = ReadStartRequest({"N"}, true);
        request.ProgramFile = box.Path("scheduler.exe");
        form = MakeForm<TfmReminder>(nullptr, request);
        // OsVersionCode is a global that several tests change, so it is saved here and restored in
        // TearDown.
        previousOs = OsVersionCode;
    }
    void TearDown() override { OsVersionCode = previousOs; }

    // Selects the combo item whose text is CronTypeEditorItem for the type, and sets
    // FSchedule.CronType to match, so that the combo and the record name the same type. A type
    // with no such item makes IndexOf give -1.
    void ChooseType(int cronType) {
        form->ComboBox8->SetItemIndex(form->ComboBox8->Items().IndexOf(CronTypeEditorItem(cronType)));
        form->FSchedule.CronType = static_cast<uint8_t>(cronType);
    }
    // Builds an initialised record of the given type whose CronID is fixed except for the second.
    // Writes made with different seconds therefore never share an ID.
    TScheduleRec Schedule(int cronType, int second) const {
        TScheduleRec schedule;
        InitSchedule(schedule);
        schedule.CronType = static_cast<uint8_t>(cronType);
        schedule.TaskName = "Type page";
        schedule.CronID = EncodeDateTime(2025, 3, 4, 5, 6, second, 0);
        return schedule;
    }
    // Writes through the editor's own EventStore and returns the path of the written file. The
    // tests treat an empty path as a failed write.
    std::string Write(int cronType, int second, const TEventKeys& keys) {
        TScheduleRec schedule = Schedule(cronType, second);
        return form->EventStore().WriteEventFile(schedule.CronID, schedule, keys);
    }

    harness::Sandbox box;
    FormPtr<TfmReminder> form;
    int previousOs = -1;
};

// One event type's round trip. Fill sets the page's controls as a user would, and Expect builds
// the TEventKeys those controls should produce.
struct TypeCase {
    int CronType;
    std::function<void(TfmReminder&)> Fill;
    std::function<void(TEventKeys&)> Expect;
};

// The cases are built once, on first use, and kept static, so every run of the loop sees the same
// cases in the same order.
const std::vector<TypeCase>& TypeCases() {
    static const std::vector<TypeCase> cases = {
        {ctPopupReminder,
         [](TfmReminder& f) {
             // LoadMessageText splits on "~~", so a single tilde must survive as text. The empty
             // middle line must survive the file's line encoding as well.
             f.colormemo1->Lines().Clear();
             for (const char* line : {"First", "", "third ~ line"}) f.colormemo1->Lines().Add(line);
         },
         [](TEventKeys& k) { k.Text = {"First", "", "third ~ line"}; }},
        {ctRunApplication,
         [](TfmReminder& f) {
             // The surrounding spaces are expected back in ProgramName, so the program path is
             // stored without trimming.
             f.Edit3->SetText("  C:\\Station Tools\\run.exe ");
             f.Edit4->SetText("/a \"b c\"");
             f.Edit21->SetText("C:\\Station Tools");
             f.ComboBox7->SetItemIndex(2);
             f.Edit5->SetText("{ENTER}");
         },
         [](TEventKeys& k) {
             k.ProgramName = "  C:\\Station Tools\\run.exe ";
             k.Params = "/a \"b c\"";
             k.WorkingDir = "C:\\Station Tools";
             k.Action2 = 2;
             k.SendKeys = "{ENTER}";
         }},
        {ctWindowWatcher,
         [](TfmReminder& f) {
             f.Edit7->SetText("Scope*");
             f.ComboBox23->SetItemIndex(3);
             f.ComboBox2->SetItemIndex(4);
             f.RadioButton17->SetChecked(true);
             // HiddenEdit5 and HiddenEdit6 hold the linked event's CronID text and its file name.
             // The chosen-event test further down fills them through the picker.
             f.HiddenEdit5->SetText("04/03/25 05:06:00");
             f.HiddenEdit6->SetText("202534560.INI");
         },
         [](TEventKeys& k) {
             k.WindowTitle = "Scope*";
             k.WindowCriteria = 3;
             k.Action1 = 4;
             k.WindowOnce = false;
             k.RunTask1 = "04/03/25 05:06:00";
             k.RunTaskFileName = "202534560.INI";
         }},
        {ctProcessWatcher,
         [](TfmReminder& f) {
             f.Edit37->SetText("C:\\x\\sorvanta.exe");
             f.ComboBox18->SetItemIndex(2);
             f.ComboBox16->SetItemIndex(2);
         },
         [](TEventKeys& k) {
             k.Processname = "C:\\x\\sorvanta.exe";
             k.ProcessCriteria = 2;
             k.ProcessAction = 2;
         }},
        {ctFileWatcher,
         [](TfmReminder& f) {
             f.Edit6->SetText("D:\\data\\*.fit");
             f.ComboBox1->SetItemIndex(5);
             // Checking RadioButton26 with CheckBox11 ticked is expected to give
             // ContinueProcessing false.
             f.RadioButton26->SetChecked(true);
             f.CheckBox11->SetChecked(true);
         },
         [](TEventKeys& k) {
             k.WatchFilename = "D:\\data\\*.fit";
             k.Criteria = 5;
             k.ContinueProcessing = false;
         }},
        {ctServiceWatcher,
         [](TfmReminder& f) {
             f.Edit61->SetText("Spooler");
             f.ComboBox4->SetItemIndex(1);
             f.ComboBox3->SetItemIndex(3);
         },
         [](TEventKeys& k) {
             k.Servicename = "Spooler";
             k.ServiceCriteria = 1;
             k.ServiceAction = 3;
         }},
        {ctShutdownRestart,
         [](TfmReminder& f) {
             f.RadioButton16->SetChecked(true);
             f.Edit20->SetText("PC1,PC2");
             f.ComboBox25->SetItemIndex(1);
             // Setting the index from code is followed by calling the change handler by hand. The
             // tests do this throughout wherever a page reacts to a combo.
             f.ComboBox25Change(f.ComboBox25);
             f.CheckBox67->SetChecked(true);
         },
         [](TEventKeys& k) {
             k.ShutdownComputer = true;
             k.ComputerName = "PC1,PC2";
             k.ShutdownType = 1;
             k.PowerOff = true;
             k.Force = true;
         }},
        {ctLogoffLogon,
         [](TfmReminder& f) {
             f.RadioButton20->SetChecked(true);
             f.Edit24->SetText("observer");
             // The password and its confirmation are typed equal, trailing space and caret
             // included, and the record is expected to hold them unchanged.
             f.Edit25->SetText("pa ss^ ");
             f.Edit26->SetText("pa ss^ ");
             f.Edit30->SetText("STATION");
         },
         [](TEventKeys& k) {
             k.Logoff = false;
             k.Username = "observer";
             k.Password = "pa ss^ ";
             k.Domain = "STATION";
         }},
        {ctLockUnlock,
         [](TfmReminder& f) {
             f.RadioButton22->SetChecked(true);
             f.Edit27->SetText("observer");
             f.Edit28->SetText("secret");
             f.Edit29->SetText("secret");
         },
         [](TEventKeys& k) {
             k.Lock = false;
             k.Username = "observer";
             k.Password = "secret";
         }},
        {ctWakeup,
         [](TfmReminder& f) {
             f.RadioButton24->SetChecked(true);
             f.Edit55->SetText("MAC:00-11-22-33-44-55");
         },
         [](TEventKeys& k) {
             k.WakeupRemote = true;
             k.WakeupComputers = "MAC:00-11-22-33-44-55";
         }},
        {ctSendEmail,
         [](TfmReminder& f) {
             f.Edit13->SetText("Station");
             f.Edit45->SetText("station@example.com");
             f.Edit53->SetText("a@example.com,b@example.com");
             f.Edit54->SetText("Daily");
             f.Memo7->Lines().Clear();
             f.Memo7->Lines().Add("Hello");
             f.Memo7->Lines().Add("World");
             f.Edit46->SetText("C:\\a.png,C:\\b.png");
         },
         [](TEventKeys& k) {
             k.FromName = "Station";
             k.From = "station@example.com";
             k.Recipients = "a@example.com,b@example.com";
             k.Subject = "Daily";
             k.EmailMessage = {"Hello", "World"};
             k.Attachments = "C:\\a.png,C:\\b.png";
         }},
        {ctEnableDisable,
         [](TfmReminder& f) {
             f.RadioButton32->SetChecked(true);
             f.HiddenEdit5->SetText("01/02/25 03:04:05");
             // The file name containing a space is expected to be stored exactly as typed.
             f.HiddenEdit6->SetText("20252134 5.INI");
         },
         [](TEventKeys& k) {
             k.EnableEvent = false;
             k.RunTask1 = "01/02/25 03:04:05";
             k.RunTaskFileName = "20252134 5.INI";
         }},
    };
    return cases;
}

// For each type, the keys written from the controls are compared with those written from the
// hand-built record, CronID aside. Both sides go through the same WriteEventFile.
TEST_F(TypePagesForm, EachTypeReachesTheFileAsTheDataLayerWritesIt) {
    int second = 0;
    for (const TypeCase& c : TypeCases()) {
        SCOPED_TRACE(CronTypeEditorItem(c.CronType));
        // Every page back to an empty record first: the pages share the link fields.
        form->FEventKeys = TEventKeys();
        form->TypeKeysToControls();
        ChooseType(c.CronType);
        c.Fill(*form);
        ASSERT_TRUE(form->ControlsToTypeKeys());
        TEventKeys expected;
        c.Expect(expected);
        // Seconds s and s + 1 keep the two files apart. After second += 2, second - 1 names the
        // file written from the record. For the first case, files for seconds 0 and 1 are written
        // and the file for second 1 is read back.
        const std::string fromControls = Write(c.CronType, second, form->FEventKeys);
        const std::string fromRecord = Write(c.CronType, second + 1, expected);
        second += 2;
        ASSERT_FALSE(fromControls.empty());
        ASSERT_FALSE(fromRecord.empty());
        EXPECT_EQ(EventInfoKeys(fromControls), EventInfoKeys(fromRecord));

        // Loaded over the controls of the last case and taken back, the record is the same.
        TScheduleRec schedule;
        TEventKeys loaded;
        ASSERT_TRUE(form->EventStore().ReadEventFile(Schedule(c.CronType, second - 1).CronID, schedule, loaded));
        // fresh is the same form, loaded over whatever the previous case left on its controls.
        TfmReminder* fresh = form.get();
        fresh->FSchedule = schedule;
        fresh->FEventKeys = loaded;
        fresh->ComboBox8->SetItemIndex(fresh->ComboBox8->Items().IndexOf(CronTypeEditorItem(c.CronType)));
        // boxes collects any message box shown while it lives. Loading a record must neither show
        // a box nor set FRecordChanged.
        ScriptedMessageBoxes boxes;
        fresh->FRecordChanged = false;
        fresh->TypeKeysToControls();
        EXPECT_FALSE(fresh->FRecordChanged);
        EXPECT_TRUE(boxes.Calls().empty());
        // Taking the controls back must give exactly the loaded keys, so every field the page
        // shows must survive the load and save unchanged.
        ASSERT_TRUE(fresh->ControlsToTypeKeys());
        EXPECT_EQ(fresh->FEventKeys, loaded);
    }
}

// A stored password is not put on screen. Loading shows the "Unchanged!" placeholder in both
// boxes, and taking the controls back while the placeholder stands keeps the stored value.
TEST_F(TypePagesForm, StoredPasswordsShowOnlyAsThePlaceholderAndStay) {
    ChooseType(ctLogoffLogon);
    form->FEventKeys.Logoff = false;
    form->FEventKeys.Username = "observer";
    form->FEventKeys.Password = "stored";
    // 51 is the OsVersionCode with which the logon credential boxes are visible in the page-rules
    // test.
    OsVersionCode = 51;
    form->TypeKeysToControls();
    EXPECT_EQ(form->Edit25->Text(), "Unchanged!");
    EXPECT_EQ(form->Edit26->Text(), "Unchanged!");
    EXPECT_TRUE(form->Edit25->Visible());
    ScriptedMessageBoxes boxes;
    EXPECT_FALSE(form->TypePasswordsMismatch());
    ASSERT_TRUE(form->ControlsToTypeKeys());
    EXPECT_EQ(form->FEventKeys.Password, "stored");
    // The confirmation box still holds the placeholder, yet changing only Edit25 succeeds, shows
    // no box and stores "new". Comparing the two boxes is left to TypePasswordsMismatch, which is
    // called separately.
    form->Edit25->SetText("new");
    ASSERT_TRUE(form->ControlsToTypeKeys());
    EXPECT_EQ(form->FEventKeys.Password, "new");
    EXPECT_TRUE(boxes.Calls().empty());
}

// Line breaks typed into a field must not start new lines in the event file, so neither the typed
// section header nor its key may appear there.
TEST_F(TypePagesForm, TypedTextCannotInjectKeysAndCredentialsAreScrambled) {
    ChooseType(ctLogoffLogon);
    form->RadioButton20->SetChecked(true);
    form->Edit24->SetText("observer\r\n[EventExecution]\r\nRunNowFlag=1");
    form->Edit25->SetText("TopSecret77");
    ASSERT_TRUE(form->ControlsToTypeKeys());
    const std::string path = Write(ctLogoffLogon, 10, form->FEventKeys);
    const std::string text = harness::ReadFile(path);
    EXPECT_EQ(text.find("[EventExecution]"), std::string::npos);
    EXPECT_EQ(text.find("RunNowFlag"), std::string::npos);
    // The username and password are written scrambled, so neither appears as plain text in the
    // file. EventInfoKeys unscrambles the stored value back to the typed password. The two log
    // files in the sandbox must not hold the password either.
    EXPECT_EQ(text.find("TopSecret77"), std::string::npos);
    EXPECT_EQ(text.find("observer"), std::string::npos);
    EXPECT_EQ(EventInfoKeys(path)["Password"], "TopSecret77");
    for (const char* log : {"LogFile.TXT", "LogfileAdvanced.txt"})
        EXPECT_EQ(harness::ReadFile(box.Path(log)).find("TopSecret77"), std::string::npos);

    ChooseType(ctRunApplication);
    form->Edit3->SetText("C:\\a.exe\r\n[Evil]\r\nx=1");
    ASSERT_TRUE(form->ControlsToTypeKeys());
    const std::string program = harness::ReadFile(Write(ctRunApplication, 11, form->FEventKeys));
    // Searching with a leading "\n" allows the typed text inside a value but not at the start of a
    // line.
    EXPECT_EQ(program.find("\n[Evil]"), std::string::npos);
    EXPECT_EQ(program.find("\nx=1"), std::string::npos);
}

// Each rule replaces an impossible action, shows an "Information" box and marks the record
// changed. Four such boxes are expected, in the order the rules fire.
TEST_F(TypePagesForm, WatcherActionsFollowTheirCriteria) {
    ScriptedMessageBoxes boxes;
    // Window: "does not exist" with a close action falls back to action 1.
    form->ComboBox2->SetItemIndex(2);
    form->ComboBox2Change(form->ComboBox2);
    EXPECT_TRUE(form->GroupBox26->Visible());
    EXPECT_FALSE(form->Edit8->Visible());
    form->ComboBox23->SetItemIndex(1);
    form->ComboBox23Change(form->ComboBox23);
    EXPECT_TRUE(form->CheckBox68->Checked());
    EXPECT_EQ(form->ComboBox2->Items()[1], "Run other event and/or send keypresses");
    EXPECT_EQ(form->ComboBox2->ItemIndex(), 1);
    EXPECT_TRUE(form->Edit8->Visible());
    EXPECT_TRUE(form->Edit8->Enabled());
    EXPECT_FALSE(form->GroupBox26->Visible());
    form->ComboBox23->SetItemIndex(0);
    form->ComboBox23Change(form->ComboBox23);
    EXPECT_FALSE(form->CheckBox68->Checked());
    EXPECT_EQ(form->ComboBox2->Items()[1], "Send keypresses to window and/or run other event");
    EXPECT_EQ(form->ComboBox2->ItemIndex(), 1);

    // Process: not running cannot be terminated.
    form->ComboBox18->SetItemIndex(1);
    form->ComboBox16->SetItemIndex(1);
    form->ComboBox16Change(form->ComboBox16);
    EXPECT_EQ(form->ComboBox16->ItemIndex(), 2);

    // Service: start a running one, stop a stopped one.
    form->ComboBox4->SetItemIndex(0);
    form->ComboBox3->SetItemIndex(1);
    form->ComboBox3Change(form->ComboBox3);
    EXPECT_EQ(form->ComboBox3->ItemIndex(), 2);
    form->ComboBox4->SetItemIndex(1);
    form->ComboBox4Change(form->ComboBox4);
    EXPECT_EQ(form->ComboBox3->ItemIndex(), 1);

    ASSERT_EQ(boxes.Calls().size(), 4u);
    // The messages break lines with a lone carriage return.
    EXPECT_EQ(boxes.Calls()[0].Text, "You can not send Close or Minimize signal to a window that does NOT exist.\r"
                                     "Use Close or Minimize when watching for windows that DO exist.");
    EXPECT_EQ(boxes.Calls()[1].Text, "You can not terminate a process that does NOT exist.\r"
                                     "Use Run other event for processes that do not exist.");
    EXPECT_EQ(boxes.Calls()[2].Text,
              "You can not start a service that is already running.\rUse Stop Service or Run other event.");
    EXPECT_EQ(boxes.Calls()[3].Text,
              "You can not stop a service that is already not running.\rUse Start Service or Run other event.");
    for (const auto& call : boxes.Calls()) EXPECT_EQ(call.Caption, "Information");
    EXPECT_TRUE(form->FRecordChanged);
}

TEST_F(TypePagesForm, PageRulesOfStateTargetsAndCredentials) {
    ScriptedMessageBoxes boxes;
    // Keys cannot go to a hidden window, from either side.
    form->Edit5->SetText("abc");
    form->ComboBox7->SetItemIndex(3);
    form->ComboBox7Change(form->ComboBox7);
    EXPECT_EQ(form->ComboBox7->ItemIndex(), 0);
    form->Edit5->SetText("");
    form->ComboBox7->SetItemIndex(1);
    form->Edit5->SetText("x");
    EXPECT_EQ(form->ComboBox7->ItemIndex(), 0);
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].Text, "Can not send keypresses to minimized/hidden window.");

    // File watcher: the disable box belongs to the first occurrence.
    form->RadioButton25->SetChecked(true);
    EXPECT_FALSE(form->CheckBox11->Visible());
    form->RadioButton26->SetChecked(true);
    EXPECT_TRUE(form->CheckBox11->Visible());

    // Remote computers offer restart and shutdown; back to local keeps the choice.
    form->ComboBox25->SetItemIndex(3);
    form->ComboBox25Change(form->ComboBox25);
    EXPECT_FALSE(form->CheckBox65->Checked());
    form->RadioButton16->SetChecked(true);
    EXPECT_TRUE(form->Edit20->Enabled());
    EXPECT_EQ(form->ComboBox25->Items().Count(), 2);
    EXPECT_EQ(form->ComboBox25->Text(), "Restart");
    EXPECT_FALSE(form->CheckBox65->Checked());
    form->ComboBox25->SetItemIndex(1);
    form->RadioButton15->SetChecked(true);
    EXPECT_FALSE(form->Edit20->Enabled());
    EXPECT_EQ(form->ComboBox25->Items().Count(), 4);
    EXPECT_EQ(form->ComboBox25->Text(), "Shutdown");
    form->CheckBox65->SetChecked(true);
    EXPECT_FALSE(form->CheckBox66->Checked());
    form->CheckBox66->SetChecked(true);
    EXPECT_FALSE(form->CheckBox65->Checked());

    // Logon credentials only before Vista; unlock credentials always.
    OsVersionCode = 100;
    form->RadioButton20->SetChecked(true);
    EXPECT_FALSE(form->Edit24->Visible());
    form->RadioButton19->SetChecked(true);
    OsVersionCode = 51;
    form->RadioButton20->SetChecked(true);
    EXPECT_TRUE(form->Edit24->Visible());
    EXPECT_TRUE(form->GroupBox30->Visible());
    form->RadioButton19->SetChecked(true);
    EXPECT_FALSE(form->Edit24->Visible());
    form->RadioButton22->SetChecked(true);
    EXPECT_TRUE(form->Edit27->Visible());
    form->RadioButton31->SetChecked(true); // Enable/Disable shares the handlers
    EXPECT_TRUE(form->Edit27->Visible());

    // A mismatch keeps the window open and empties both boxes.
    ChooseType(ctLockUnlock);
    form->Edit28->SetText("one");
    form->Edit29->SetText("two");
    EXPECT_TRUE(form->TypePasswordsMismatch());
    EXPECT_EQ(form->Edit28->Text(), "");
    EXPECT_EQ(form->Edit29->Text(), "");
    EXPECT_EQ(boxes.Calls().back().Text, "Passwords do not match!");
    EXPECT_FALSE(form->TypePasswordsMismatch());

    // Wakeup target.
    form->RadioButton24->SetChecked(true);
    EXPECT_TRUE(form->Edit55->Enabled());
    form->RadioButton23->SetChecked(true);
    EXPECT_FALSE(form->Edit55->Enabled());
    // Clicking into Edit55 checks RadioButton24, which enables the field again.
    form->Edit55Click(form->Edit55);
    EXPECT_TRUE(form->RadioButton24->Checked());
    EXPECT_TRUE(form->Edit55->Enabled());
}

// Edit3Exit warns about a missing file, naming its path in upper case. It says nothing for the
// quoted path of an existing file. For the program's own path in another case it gives a caution
// and leaves the text in place. Edit45Exit, also run for Edit53, checks the SMTP server in Edit47
// and the address format.
TEST_F(TypePagesForm, ApplicationFieldAndMailWarnings) {
    ScriptedMessageBoxes boxes;
    form->Edit3->SetText(box.Path("missing.exe"));
    form->Edit3Exit(form->Edit3);
    harness::WriteFile(box.Path("there.exe"), "");
    form->Edit3->SetText("\"" + box.Path("there.exe") + "\"");
    form->Edit3Exit(form->Edit3);
    form->Edit3->SetText(box.Path("SCHEDULER.EXE"));
    form->Edit3Exit(form->Edit3);
    form->Edit47->SetText("");
    form->Edit45->SetText("station");
    form->Edit45Exit(form->Edit45);
    form->Edit47->SetText("mail.example.com");
    form->Edit45Exit(form->Edit45);
    form->Edit53->SetText("a@b");
    form->Edit45Exit(form->Edit53);
    ASSERT_EQ(boxes.Calls().size(), 4u);
    EXPECT_EQ(boxes.Calls()[0].Text.rfind("File Not Found: " + AnsiUpperCase(box.Path("missing.exe")), 0), 0u);
    EXPECT_EQ(boxes.Calls()[1].Text.rfind("Caution: Using Vantick to run Vantick itself can", 0), 0u);
    EXPECT_EQ(boxes.Calls()[2].Text.rfind("To send Email Notifications requires a SMTP Server", 0), 0u);
    EXPECT_EQ(boxes.Calls()[3].Text.rfind("Email From/To Addresses should be in valid format ", 0), 0u);
    EXPECT_EQ(form->Edit3->Text(), box.Path("SCHEDULER.EXE")); // the field keeps its text
}

TEST_F(TypePagesForm, BrowsingFillsTheFieldsAndRemembersTheFolder) {
    // The scripted dialogs hand out the three answers in turn and record each call's filter,
    // folder and options.
    ScriptedFileDialogs dialogs({{true, {"C:\\Tools\\run.exe"}}, {true, {"C:\\Tools\\other.exe"}},
                                 {true, {"C:\\b.png", "C:\\c.png"}}});
    form->SpeedButton1Click(form->SpeedButton1);
    EXPECT_EQ(form->Edit3->Text(), "C:\\Tools\\run.exe");
    form->ToolButton1Click(nullptr);
    EXPECT_EQ(form->Edit6->Text(), "C:\\Tools\\other.exe");
    ASSERT_EQ(dialogs.Calls().size(), 2u);
    EXPECT_EQ(dialogs.Calls()[0].Filter,
              "All Files (*.*)|*.*|Program Files (*.exe,*.com,*.bat,*.cmd)|*.exe;*.com;*.bat;*.cmd");
    // The second dialog opens in the folder of the first chosen file, trailing backslash kept. The
    // same folder is stored as default path 1 in the preferences.
    EXPECT_EQ(dialogs.Calls()[1].InitialDir, "C:\\Tools\\");
    EXPECT_EQ(form->PreferencesFile().ReadDefaultPath(1), "C:\\Tools\\");

    form->Edit46->SetText("A");
    form->ToolButton21Click(nullptr);
    // The chosen attachments are appended to the existing text with commas. Multi-select is set
    // for that dialog only and is off on OpenDialog1 afterwards.
    EXPECT_EQ(form->Edit46->Text(), "A,C:\\b.png,C:\\c.png");
    EXPECT_TRUE(dialogs.Calls()[2].Options & ofAllowMultiSelect);
    EXPECT_FALSE(form->OpenDialog1->Options & ofAllowMultiSelect);
}

// Answers the picker: selects the first row whose caption passes, then Ok.
ModalHook PickRow(std::function<bool(const std::string&)> pass, int* shown = nullptr) {
    // Dialogs that are not pickers are left unanswered. For a picker, the hook clears the
    // selection, selects the first row whose caption passes, and answers Ok even when no row
    // passed. The function returns the hook it replaced; callers keep that once and restore it at
    // the end.
    return SetModalHook([pass, shown](TForm& dialog) {
        auto* picker = dynamic_cast<TfmTaskList*>(&dialog);
        if (!picker) return;
        if (shown) ++*shown;
        for (int i = 0; i < picker->ListView1->Items().Count(); ++i) {
            TListItem* item = picker->ListView1->Items()[i];
            if (pass(item->Caption())) {
                picker->ListView1->ClearSelection();
                item->SetSelected(true);
                break;
            }
        }
        picker->SetModalResult(mrOk);
    });
}

TEST_F(TypePagesForm, ChooseEventRefusesTheEventItselfAndLinksAnother) {
    TEventKeys keys;
    TScheduleRec edited = Schedule(ctFileWatcher, 20);
    edited.TaskName = "Watch";
    // Both events are written with empty keys. FSchedule.FileName tells the editor which file is
    // the event being edited.
    const std::string editedFile = ExtractFileName(form->EventStore().WriteEventFile(edited.CronID, edited, keys));
    TScheduleRec other = Schedule(ctRunApplication, 21);
    other.TaskName = "Upload";
    const std::string otherFile = ExtractFileName(form->EventStore().WriteEventFile(other.CronID, other, keys));
    ASSERT_FALSE(editedFile.empty());
    form->FSchedule = edited;
    form->FSchedule.FileName = editedFile;

    ScriptedMessageBoxes boxes;
    // Button19, Button22 and Button21 each open the event picker for a different visible field,
    // and all of them share HiddenEdit5 and HiddenEdit6. Picking the edited event is refused: the
    // field shows "(none)", both hidden fields are emptied, and one box explains why.
    ModalHook previous = PickRow([](const std::string& caption) { return caption.find("Watch") != std::string::npos; });
    form->Button19Click(form->Button19);
    EXPECT_EQ(form->Edit56->Text(), "(none)");
    EXPECT_EQ(form->HiddenEdit5->Text(), "");
    EXPECT_EQ(form->HiddenEdit6->Text(), "");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "You can not set this event to run itself, it may cause an endless loop.");

    // The return value is dropped, because previous already holds the hook to restore.
    PickRow([](const std::string& caption) { return caption.find("Upload") != std::string::npos; });
    form->Button22Click(form->Button22);
    // The visible field shows a type prefix before the title. HiddenEdit5 receives the CronID in
    // DateTimeToStoredText form.
    EXPECT_EQ(form->Edit59->Text(), "Application: Upload");
    EXPECT_EQ(form->HiddenEdit6->Text(), otherFile);
    EXPECT_EQ(form->HiddenEdit5->Text(), DateTimeToStoredText(other.CronID));

    // Picking "(none)" clears the link without any further box.
    PickRow([](const std::string& caption) { return caption == "(none)"; });
    form->Button21Click(form->Button21);
    EXPECT_EQ(form->Edit58->Text(), "(none)");
    EXPECT_EQ(form->HiddenEdit6->Text(), "");
    EXPECT_EQ(boxes.Calls().size(), 1u);
    SetModalHook(previous);
}

TEST_F(TypePagesForm, PickersFillTheFieldsFromTheToolsOutput) {
    // This is the same fake tool as in the picker tests: it takes the output path from between the
    // first quotes, copies the fixture there, and answers 33.
    auto tool = [](const std::string& fixture) {
        return [fixture](const std::string&, const std::string& params) {
            const size_t from = params.find('"') + 1;
            const std::string output = params.substr(from, params.find('"', from) - from);
            CopyFileA(fixture.c_str(), output.c_str(), FALSE);
            return 33;
        };
    };
    int shown = 0;
    form->PickerTool = tool(Fixture("wmic-processes.txt"));
    ModalHook previous = PickRow([](const std::string& caption) { return caption == "Tickrun.exe"; }, &shown);
    form->ToolButton7Click(nullptr);
    // The process picker fills Edit37 with the folder and the file name joined.
    EXPECT_EQ(form->Edit37->Text(), "C:\\Program Files\\Vantick\\Tickrun.exe");

    form->PickerTool = tool(Fixture("wmic-services.txt"));
    std::string firstService;
    // This hook takes whichever row comes first, so the test does not depend on service names.
    SetModalHook([&](TForm& dialog) {
        auto* picker = dynamic_cast<TfmTaskList*>(&dialog);
        ++shown;
        firstService = picker->ListView1->Items()[0]->Caption();
        picker->ListView1->Items()[0]->SetSelected(true);
        picker->SetModalResult(mrOk);
    });
    form->ToolButton24Click(nullptr);
    EXPECT_FALSE(firstService.empty());
    EXPECT_EQ(form->Edit61->Text(), firstService);

    const std::string caption = form->Caption();
    // The editor's own window is open, so its caption is in the window list and comes back in
    // Edit7.
    PickRow([caption](const std::string& row) { return row == caption; }, &shown);
    form->ToolButton12Click(nullptr);
    EXPECT_EQ(form->Edit7->Text(), caption);

    // Cancel changes nothing.
    SetModalHook([&](TForm& dialog) {
        ++shown;
        dialog.SetModalResult(mrCancel);
    });
    form->ToolButton12Click(nullptr);
    EXPECT_EQ(form->Edit7->Text(), caption);
    EXPECT_EQ(shown, 4);
    SetModalHook(previous);
}

TEST_F(TypePagesForm, LongMessagesGetAScrollBar) {
    // LoadMessageText splits on "~~": "a~~b~~" gives two lines, and the trailing separator adds
    // none. Three hundred lines in give 251 in the memo plus a vertical scroll bar, and empty text
    // clears the memo.
    form->LoadMessageText("a~~b~~");
    EXPECT_EQ(form->colormemo1->Lines().Count(), 2);
    EXPECT_EQ(form->colormemo1->ScrollBars(), ssNone);
    std::string text;
    for (int i = 0; i < 300; ++i) text += "line" + std::to_string(i) + "~~";
    form->LoadMessageText(text);
    EXPECT_EQ(form->colormemo1->Lines().Count(), 251);
    EXPECT_EQ(form->colormemo1->ScrollBars(), ssVertical);
    form->LoadMessageText("");
    EXPECT_EQ(form->colormemo1->Lines().Count(), 0);
}

} // namespace
