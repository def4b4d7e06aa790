/*
 * Tests TPreferencesFile, which loads TPreferences from Preferences.ini and saves them back,
 * together with its single-key readers and writers and a few free helpers. The fixture points
 * every folder at a TempFolder and replaces the three hooks: LegalNotice returns a flag the test
 * sets, NotifyRunner counts calls, and RunProgram records each program start. The tests cover the
 * defaults, round trips, the order in which keys are written, how stored text is parsed, password
 * placeholders, and starting the auto-logon tool. They also cover files that cannot be read, long
 * values, and failed or full-disk writes, where the file must stay byte for byte as it was.
 */
#include "core/Preferences.h"

#include "core/DayTypesWin.h"
#include "core/Scrambler.h"
#include "core/Startup.h"

#include "Harness.h"
#include "StoreRoom.h"
#include "TempFolder.h"

#include "rtl/DateFormat.h"
#include "rtl/DateUtils.h"
#include "rtl/Numbers.h"
#include "win/Files.h"
#include "win/IniFiles.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace scheduler;

namespace scheduler {

// Every field, so that a failed comparison names the fields that differ.
// clang-format off
#define PREFERENCE_FIELDS(X) \
    X(SnoozeDropDown) X(ShowSnooze) X(ShowEdit) X(ShowFade) X(StayOnTop) X(CentredText) X(KeypressDelay) \
    X(DefaultSound) X(ThisSound) X(SoundFile) X(OverdueAlert) X(OverdueDays) X(LogFile) X(LogFileName) \
    X(LogFileSizeK) X(HideTrayIcon) X(LogIndividualEvents) X(ServiceCredentials) X(FlatButtons) \
    X(ServiceAccount) X(TrayIcon) X(LogEventsOnly) X(DoNOTStartup) X(StartupAllUsers) \
    X(StartBeforeLogon) X(VistaUseHighest) X(AutoRestart) X(MultiThreaded) X(GUICtrl) X(GUIAlt) \
    X(GUIHotKey) X(NewEventCtrl) X(NewEventAlt) X(NewEventHotKey) X(MinimizeOnRunNow) X(HighlightEvents) \
    X(TurnOffCaps) X(KeyUsername) X(KeyPassword) X(KeyDomain) X(KeyLock) X(KeysBefore) X(CtrlAltDel1) \
    X(CtrlAltDel2) X(KeypressDelay2) X(AutoPrivilege) X(WorkDays) X(Holidays) X(SortColumn) \
    X(SortDirection) X(AutoLogonEnabled) X(AutoLogonUser) X(AutoLogonPassword) \
    X(StoredAutoLogonPassword) X(AutoLogonDomain) X(SMTPFromName) X(SMTPFrom) X(SMTPServer) X(SMTPPort) \
    X(SMTPLogon) X(SMTPAuthentication) X(SMTPTLS) X(SMTPPassword) X(EmailSubjectStart) \
    X(EmailSubjectFinish) X(EmailSubjectCriteriaMatch) X(EmailSubjectCriteriaNotMatch) \
    X(EmailSubjectError) X(SMTPRecipients) X(SMTPUpdatesRepeat) X(SMTPSendLogfile) X(Shutdown.Prompt) \
    X(Shutdown.ShutdownDelay) X(Shutdown.ShutdownDelaySeconds) X(Shutdown.Timer) X(Shutdown.CancelDelay) \
    X(Shutdown.CancelDelaySeconds) X(PrefsChanged) X(AutoLogonChanged) X(LoadedStartup) \
    X(LoadedBeforeLogon)
// clang-format on

void PrintTo(const TPreferences& prefs, std::ostream* out) {
// The # operator turns each field expression into its label, so a nested field prints as
// "Shutdown.Prompt=". Google Test finds PrintTo by argument-dependent lookup, which is why it sits
// in namespace scheduler.
#define PRINT_FIELD(name) *out << "\n  " #name "=" << prefs.name;
    PREFERENCE_FIELDS(PRINT_FIELD)
#undef PRINT_FIELD
}
} // namespace scheduler

namespace {

// One recorded RunProgram call. The defaulted == lets EXPECT_EQ compare whole vectors of calls.
struct ProgramCall {
    std::string file, params, show;
    bool operator==(const ProgramCall&) const = default;
};

class Preferences : public ::testing::Test {
  protected:
    // Settings, program and exe folders all point at the temp folder, so the tool path and tray
    // icon files are looked up there. LongDir and ComputerName are fixed so the derived defaults
    // are predictable: the log file name becomes LongDir plus "\LogFile.TXT", and SMTPFrom becomes
    // "Vantick@STATION1".
    Preferences() {
        file_.SettingsDir = temp_.Dir();
        file_.ProgramDir = temp_.Dir();
        file_.ExeDir = temp_.Dir();
        file_.LongDir = "C:\\Program Files\\Vantick";
        file_.ComputerName = "STATION1";
        file_.LegalNotice = [this] { return legalNotice_; };
        file_.NotifyRunner = [this] { ++notified_; };
        // Every start is recorded instead of run, and 99 is handed back as the result.
        file_.RunProgram = [this](const std::string& file, const std::string& params,
                                  const std::string& show) {
            calls_.push_back({file, params, show});
            return 99;
        };
    }
    void Write(const std::string& text) { TempFolder::Write(path(), text); }
    std::string path() const { return temp_.Path("Preferences.ini"); }
    // Reads one raw value straight from the file; "(missing)" tells an absent key apart from an
    // empty one.
    std::string Key(const std::string& key, const std::string& section = "Preferences") const {
        return vcl::TIniFile(path()).ReadString(section, key, "(missing)");
    }
    // Loads into a default TPreferences and fails the test if the load reports failure.
    TPreferences Loaded() {
        TPreferences prefs;
        EXPECT_TRUE(file_.LoadPreferences(prefs));
        return prefs;
    }

    TempFolder temp_;
    TPreferencesFile file_;
    bool legalNotice_ = false;
    int notified_ = 0;
    std::vector<ProgramCall> calls_;
};

// Every field away from its default, as a user could set them.
TPreferences Changed(const std::string& trayIcon) {
    TPreferences p;
    p.SnoozeDropDown = 7;
    p.ShowSnooze = p.ShowEdit = p.ShowFade = p.CentredText = false;
    p.StayOnTop = true;
    p.KeypressDelay = "12";
    p.DefaultSound = false;
    p.ThisSound = true;
    p.SoundFile = "C:\\Sounds\\bell.wav";
    p.OverdueAlert = false;
    p.OverdueDays = "9";
    p.LogFile = false;
    p.LogFileName = "D:\\Logs\\Station.txt";
    p.LogFileSizeK = "512";
    p.HideTrayIcon = true;
    p.LogIndividualEvents = false;
    p.ServiceCredentials = true;
    p.TrayIcon = trayIcon;
    p.LogEventsOnly = false;
    p.DoNOTStartup = true;
    p.StartupAllUsers = false;
    p.StartBeforeLogon = true;
    p.VistaUseHighest = true;
    p.AutoRestart = false;
    p.MultiThreaded = true;
    p.GUICtrl = true;
    p.GUIAlt = true;
    p.GUIHotKey = 12;
    p.NewEventAlt = true;
    p.NewEventHotKey = 3;
    p.MinimizeOnRunNow = true;
    p.HighlightEvents = false;
    p.TurnOffCaps = false;
    p.KeyUsername = "{TAB}%u";
    p.KeyPassword = "%p{ENTER}";
    p.KeyDomain = "%d";
    p.KeyLock = "{ESC}";
    p.KeysBefore = "{ENTER}{ENTER}";
    p.CtrlAltDel1 = false;
    p.CtrlAltDel2 = true;
    p.KeypressDelay2 = "250";
    p.AutoPrivilege = false;
    p.WorkDays = 0x5F;
    p.SortColumn = 3;
    p.SortDirection = 1;
    p.AutoLogonEnabled = true;
    p.AutoLogonUser = "operator";
    p.AutoLogonPassword = "s3cret pw ";
    p.AutoLogonDomain = "OBSERVATORY";
    p.SMTPFromName = "Station 1";
    p.SMTPFrom = "station@example.org";
    p.SMTPServer = "mail.example.org";
    p.SMTPPort = "587";
    p.SMTPLogon = "mailer";
    p.SMTPAuthentication = true;
    p.SMTPTLS = true;
    p.SMTPPassword = "m^il pass";
    p.EmailSubjectStart = "Start {EVENTNAME}";
    p.EmailSubjectFinish = "Finish {EVENTNAME}";
    p.EmailSubjectCriteriaMatch = "Match {EVENTNAME}";
    p.EmailSubjectCriteriaNotMatch = "No match {EVENTNAME}";
    p.EmailSubjectError = "Error {EVENTNAME}";
    p.SMTPRecipients = "a@example.org;b@example.org";
    p.SMTPUpdatesRepeat = 7;
    p.SMTPSendLogfile = true;
    // In field order: Prompt false, ShutdownDelay true, ShutdownDelaySeconds 120, Timer false,
    // CancelDelay false, CancelDelaySeconds 45.
    p.Shutdown = {false, true, 120, false, false, 45};
    return p;
}

} // namespace

// Starts from every field changed so the load must visibly reset each one from an absent file.
TEST_F(Preferences, MissingFileGivesEveryDefault) {
    TPreferences prefs = Changed("");
    prefs.PrefsChanged = true;
    ASSERT_TRUE(file_.LoadPreferences(prefs));

    TPreferences expected;                                            // the fixed defaults ...
    // LongDir plus the file name, from the fixture.
    expected.LogFileName = "C:\\Program Files\\Vantick\\LogFile.TXT"; // ... and those of this computer
    expected.KeyDomain = "%l";                                        // Wine is a Windows 10
    // With LegalNotice answering false the default KeysBefore is empty; the last two lines of this
    // test show "{ENTER}" once it answers true.
    expected.KeysBefore = "";
    expected.SMTPFrom = "Vantick@STATION1";
    // Boxes filled only from a text that is not empty keep theirs when the default is empty.
    expected.SoundFile = "C:\\Sounds\\bell.wav";
    expected.AutoLogonUser = "operator";
    expected.AutoLogonDomain = "OBSERVATORY";
    EXPECT_EQ(prefs, expected);
    EXPECT_FALSE(prefs.StayOnTop);
    EXPECT_TRUE(prefs.DefaultSound);
    EXPECT_EQ(prefs.WorkDays, 31);
    EXPECT_EQ(prefs.SMTPPort, "25");
    EXPECT_EQ(prefs.SortColumn, -1);
    EXPECT_FALSE(prefs.AdvancedLog());
    // A load clears the changed flag that was set before it.
    EXPECT_FALSE(prefs.PrefsChanged);
    EXPECT_FALSE(vcl::FileExists(path())); // loading creates nothing

    legalNotice_ = true;
    EXPECT_EQ(Loaded().KeysBefore, "{ENTER}");
}

// On NT, the rows show "%d" up to 4.x and "%l" from 5.0. The version is streamed into the message
// so a failing row can be identified.
TEST_F(Preferences, KeyDomainDefaultFollowsTheWindowsVersion) {
    const int nt = VER_PLATFORM_WIN32_NT, win9x = VER_PLATFORM_WIN32_WINDOWS;
    struct Case {
        int platform, major, minor;
        const char* expected;
    } cases[] = {
        {nt, 3, 51, "%d"}, {win9x, 4, 0, "%d"}, {win9x, 4, 10, "%d"}, {win9x, 4, 90, "%l"}, {nt, 4, 0, "%d"},
        {nt, 4, 5, "%d"},  {win9x, 4, 5, "%l"}, {nt, 5, 0, "%l"},     {nt, 5, 1, "%l"},     {nt, 10, 0, "%l"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DefaultKeyDomain(c.platform, c.major, c.minor), c.expected) << c.major << "." << c.minor;
}

// The tray icon is created first because a TrayIcon whose file does not exist loads as empty.
TEST_F(Preferences, SaveAndLoadKeepEveryValue) {
    TempFolder::Write(temp_.Path("tray.ico"), "icon");
    TPreferences saved = Changed(".\\tray.ico");
    saved.PrefsChanged = true;
    ASSERT_TRUE(file_.SavePreferences(saved));
    // The shutdown settings have their own writer, so they are saved separately to be part of the
    // round trip.
    ASSERT_TRUE(file_.SaveShutdownPreferences(saved.Shutdown));
    // A successful save clears PrefsChanged and copies the typed auto-logon password into
    // StoredAutoLogonPassword.
    EXPECT_FALSE(saved.PrefsChanged);
    EXPECT_EQ(saved.StoredAutoLogonPassword, "s3cret pw ");

    TPreferences loaded = Loaded();
    TPreferences expected = saved;
    expected.AutoLogonPassword = PasswordPlaceholder; // the boxes show the placeholder ...
    expected.SMTPPassword = PasswordPlaceholder;
    expected.StoredAutoLogonPassword = "s3cret pw "; // ... the trailing blank survives in quotes
    // After a save and reload, AutoLogonChanged is false and the two Loaded flags come from the
    // values just saved.
    expected.AutoLogonChanged = false;
    expected.LoadedStartup = false;
    expected.LoadedBeforeLogon = true;
    EXPECT_EQ(loaded, expected);
    // The SMTP password is stored in scrambled form and comes back through UnscrambleText.
    EXPECT_EQ(UnscrambleText(Key("SMTPPassword")), "m^il pass");

    // Credentials never stand in the file as typed.
    std::string text = TempFolder::Read(path());
    // Scans the raw file text, so neither a user name, a domain, a logon nor any part of a
    // password may appear unscrambled.
    for (const char* clear : {"operator", "s3cret", "OBSERVATORY", "mailer", "m^il"})
        EXPECT_EQ(text.find(clear), std::string::npos) << clear;
}

// The file already holds three Preferences keys and a foreign section, and the save must leave
// their position and values alone.
TEST_F(Preferences, SavedKeysKeepTheSharedOrder) {
    Write("[Preferences]\r\nHolidays=45000,45001\r\nFlatButtons=false\r\nVersion=4.40\r\n[Network]\r\nDrives="
          "x\r\n");
    TPreferences prefs = Loaded();
    EXPECT_FALSE(prefs.FlatButtons);
    EXPECT_EQ(prefs.Holidays, "45000,45001");
    // Holidays stays as raw text in the record, and DayTypes() parses it into dates. An absent
    // WorkDays gives 31 there.
    EXPECT_EQ(prefs.DayTypes().Holidays, (std::vector<vcl::TDateTime>{45000, 45001}));
    EXPECT_EQ(prefs.DayTypes().WorkDays, 31);
    // An out-of-range mask; the check below shows it is written back as 127.
    prefs.WorkDays = 0xFFFF;
    ASSERT_TRUE(file_.SavePreferences(prefs));

    vcl::TStringList keys;
    vcl::TIniFile(path()).ReadSection("Preferences", keys);
    // Existing keys keep their place; every other key follows in this order. Ctrl and Alt are
    // written as one modifier key, sort settings as IndexColumn and IndexDirection, and PDT is
    // added among them.
    const std::vector<std::string> expected = {"Holidays",
                                               "FlatButtons",
                                               "Version", // never written here: kept as they were
                                               "SnoozeDropDown",
                                               "ShowSnooze",
                                               "ShowEdit",
                                               "ShowFade",
                                               "StayOnTop",
                                               "CentredText",
                                               "KeypressDelay",
                                               "DefaultSound",
                                               "ThisSound",
                                               "SoundFile",
                                               "OverdueAlert",
                                               "OverdueDays",
                                               "LogFile",
                                               "LogFileName",
                                               "LogFileSizeK",
                                               "HideTrayIcon",
                                               "LogIndividualEvents",
                                               "ServiceCredentials",
                                               "TrayIcon",
                                               "LogEventsOnly",
                                               "DoNOTStartup",
                                               "StartupAllUsers",
                                               "StartBeforeLogon",
                                               "VistaUseHighest",
                                               "AutoRestart",
                                               "MultiThreaded",
                                               "GUIModifier",
                                               "GUIHotKey",
                                               "NewEventModifier",
                                               "NewEventHotKey",
                                               "MinimizeOnRunNow",
                                               "HighlightEvents",
                                               "TurnOffCaps",
                                               "KeyUsername",
                                               "KeyPassword",
                                               "KeyDomain",
                                               "KeyLock",
                                               "KeysBefore",
                                               "CtrlAltDel1",
                                               "CtrlAltDel2",
                                               "KeypressDelay2",
                                               "AutoPrivilege",
                                               "WorkDays",
                                               "PDT",
                                               "IndexColumn",
                                               "IndexDirection",
                                               "AutoLogonEnabled",
                                               "AutoLogonUser",
                                               "AutoLogonPassword",
                                               "AutoLogonDomain",
                                               "SMTPFromName",
                                               "SMTPFrom",
                                               "SMTPServer",
                                               "SMTPPort",
                                               "SMTPLogon",
                                               "SMTPAuthentication",
                                               "SMTPTLS",
                                               "SMTPPassword",
                                               "EmailSubjectStart",
                                               "EmailSubjectFinish",
                                               "EmailSubjectCriteriaMatch",
                                               "EmailSubjectCriteriaNotMatch",
                                               "EmailSubjectError",
                                               "SMTPRecipients",
                                               "SMTPUpdatesRepeat",
                                               "SMTPSendLogfile"};
    EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.end()), expected);
    EXPECT_EQ(Key("Holidays"), "45000,45001");
    EXPECT_EQ(Key("FlatButtons"), "false");
    EXPECT_EQ(Key("WorkDays"), "127");
    EXPECT_EQ(Key("Drives", "Network"), "x");
    EXPECT_EQ(Key("AutoLogonPassword"), ""); // nothing stored: the scrambled empty text
    double moment;
    // PDT must hold text that parses as a floating-point number; the message shows what was
    // written when it does not.
    EXPECT_TRUE(vcl::TryStrToFloat(Key("PDT"), moment)) << Key("PDT");
}

// Both passwords are stored as scrambled text, which the load must not put in the boxes.
TEST_F(Preferences, PasswordPlaceholderKeepsTheStoredPassword) {
    const std::string stored = ScrambleText("old secret");
    Write("[Preferences]\r\nAutoLogonPassword=" + stored + "\r\nSMTPPassword=" + stored + "\r\n");
    TPreferences prefs = Loaded();
    // The boxes show the placeholder, while the auto-logon secret itself is kept unscrambled in
    // StoredAutoLogonPassword.
    EXPECT_EQ(prefs.AutoLogonPassword, "Unchanged!");
    EXPECT_EQ(prefs.SMTPPassword, "Unchanged!");
    EXPECT_EQ(prefs.StoredAutoLogonPassword, "old secret");

    // Saving with the placeholder still in a box writes the old scrambled text back unchanged.
    ASSERT_TRUE(file_.SavePreferences(prefs));
    EXPECT_EQ(Key("AutoLogonPassword"), stored);
    EXPECT_EQ(Key("SMTPPassword"), stored);

    // An empty box clears the stored password. A new text is scrambled and stored.
    prefs.AutoLogonPassword = "";
    prefs.SMTPPassword = "new";
    ASSERT_TRUE(file_.SavePreferences(prefs));
    EXPECT_EQ(Key("AutoLogonPassword"), "");
    EXPECT_EQ(prefs.StoredAutoLogonPassword, "");
    EXPECT_EQ(UnscrambleText(Key("SMTPPassword")), "new");
    EXPECT_EQ(Loaded().AutoLogonPassword, ""); // an empty password shows an empty box
}

TEST_F(Preferences, StoredTextsAsTheBoxesTakeThem) {
    // Each value tests one parsing rule: non-numbers, out-of-range numbers, leading zeros, empty
    // texts, the case of boolean words, an unknown WorkDays word, a relative tray icon and
    // shutdown settings.
    Write("[Preferences]\r\n"
          "IndexColumn=x\r\nIndexDirection=\r\n"
          "GUIModifier=5\r\nNewEventModifier=abc\r\n"
          "SnoozeDropDown=abc\r\nGUIHotKey=40\r\nSMTPUpdatesRepeat=9\r\n"
          "SMTPPort=0587\r\n"
          "KeyUsername=\r\nKeysBefore=\r\nEmailSubjectError=\r\n"
          "KeypressDelay=\r\nSoundFile=\r\nLogFileName=\r\n"
          "MultiThreaded=no\r\nDefaultSound=False\r\nThisSound=TRUE\r\nStayOnTop=true\r\n"
          "WorkDays=weekdays\r\n"
          "TrayIcon=.\\icons\\tray.ico\r\n"
          "AutoLogonUser=\r\nAutoLogonDomain=\r\n"
          "[OnShutdown]\r\nPrompt=no\r\nShutdownDelay=\r\nShutdownDelaySeconds=5000\r\nCancelDelaySeconds="
          "x\r\n");
    // Starting from changed values shows which empty texts overwrite a field and which leave it
    // alone.
    TPreferences prefs = Changed("");
    prefs.GUICtrl = true;
    prefs.GUIAlt = false;
    prefs.NewEventCtrl = prefs.NewEventAlt = true;
    ASSERT_TRUE(file_.LoadPreferences(prefs));
    // Non-numeric or empty sort values become 0.
    EXPECT_EQ(prefs.SortColumn, 0);
    EXPECT_EQ(prefs.SortDirection, 0);
    EXPECT_TRUE(prefs.GUICtrl); // 5 changes nothing
    EXPECT_FALSE(prefs.GUIAlt);
    EXPECT_FALSE(prefs.NewEventCtrl); // a non-number is 0
    EXPECT_FALSE(prefs.NewEventAlt);
    // The rejected numbers give these fixed values rather than keeping what was there:
    // SnoozeDropDown 1, GUIHotKey -1 and SMTPUpdatesRepeat 0.
    EXPECT_EQ(prefs.SnoozeDropDown, 1);
    EXPECT_EQ(prefs.GUIHotKey, -1);
    EXPECT_EQ(prefs.SMTPUpdatesRepeat, 0);
    // The port text loses its leading zero, so it is stored as a number's text.
    EXPECT_EQ(prefs.SMTPPort, "587");
    // An empty KeyUsername or subject takes the default text, while an empty KeysBefore stays
    // empty.
    EXPECT_EQ(prefs.KeyUsername, "%u");
    EXPECT_EQ(prefs.KeysBefore, "");
    EXPECT_EQ(prefs.EmailSubjectError, "Event ERROR/FAILED: {EVENTNAME}");
    EXPECT_EQ(prefs.KeypressDelay, "12"); // empty texts leave these boxes alone
    EXPECT_EQ(prefs.SoundFile, "C:\\Sounds\\bell.wav");
    EXPECT_EQ(prefs.LogFileName, "D:\\Logs\\Station.txt");
    EXPECT_EQ(prefs.AutoLogonUser, "operator");
    EXPECT_EQ(prefs.AutoLogonDomain, "OBSERVATORY");
    EXPECT_TRUE(prefs.MultiThreaded); // only "false" clears it
    EXPECT_TRUE(prefs.DefaultSound);  // the words are compared exactly
    EXPECT_FALSE(prefs.ThisSound);
    // "true" in this key still gives false.
    EXPECT_FALSE(prefs.StayOnTop);
    EXPECT_EQ(prefs.WorkDays, 31);
    EXPECT_EQ(prefs.TrayIcon, ""); // no such file beside the program
    // Prompt "no", an empty ShutdownDelay, and the absent Timer and CancelDelay all read as true;
    // 5000 seconds reads as 3600 and a non-numeric cancel delay as 10.
    EXPECT_EQ(prefs.Shutdown,
              (TShutdownPreferences{true, true, 3600, true, true, 10})); // only "0" clears a box

    // Once the icon exists beside the program, the same relative text is kept.
    vcl::CreateDir(temp_.Path("icons"));
    TempFolder::Write(temp_.Path("icons\\tray.ico"), "icon");
    EXPECT_EQ(Loaded().TrayIcon, ".\\icons\\tray.ico");
    // A ".\" path is joined onto the program folder, and an absolute path is returned as it is.
    EXPECT_EQ(TrayIconPath(".\\icons\\tray.ico", "C:\\Prog"), "C:\\Prog\\icons\\tray.ico");
    EXPECT_EQ(TrayIconPath("D:\\tray.ico", "C:\\Prog"), "D:\\tray.ico");
}

// A save whose AutoLogonChanged is false starts no program.
TEST_F(Preferences, AutoLogonToolRunsAfterASavedChoiceOnly) {
    TPreferences prefs = Loaded();
    ASSERT_TRUE(file_.SavePreferences(prefs));
    EXPECT_TRUE(calls_.empty());

    prefs.AutoLogonEnabled = true;
    prefs.AutoLogonChanged = true;
    ASSERT_TRUE(file_.SavePreferences(prefs));
    // A save clears the flag, so only the save after it is set runs the tool again.
    EXPECT_FALSE(prefs.AutoLogonChanged);
    prefs.AutoLogonEnabled = false;
    prefs.AutoLogonChanged = true;
    ASSERT_TRUE(file_.SavePreferences(prefs));
    // The tool comes from ProgramDir and gets "ENABLE" or "DISABLE" from AutoLogonEnabled, with
    // show value "3".
    const std::string tool = temp_.Path("tickcmd.exe");
    EXPECT_EQ(calls_,
              (std::vector<ProgramCall>{{tool, "AUTOLOGON ENABLE", "3"}, {tool, "AUTOLOGON DISABLE", "3"}}));
    // Three saves, three notifications, whether or not the tool ran.
    EXPECT_EQ(notified_, 3);
}

// A file that is there but cannot be read (held open without sharing) is not a
// missing file: the load keeps the record, and no save writes over settings that
// were never read.
TEST_F(Preferences, AFileThatCannotBeReadIsNeverWrittenOver) {
    // The user name is stored scrambled so that the successful reload at the end can check it is
    // unscrambled.
    const std::string stored = "[Preferences]\r\nStayOnTop=1\r\nSMTPServer=mail.station\r\nAutoLogonUser=" +
                               ScrambleText("operator") + "\r\n";
    Write(stored);
    TPreferences prefs;
    prefs.SMTPServer = "as it was";
    // Share mode 0 holds the file exclusively, so the load's own open fails while the file still
    // exists.
    HANDLE held = CreateFileA(path().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The failed load returns false, leaves every field as it was, and sets FileUnread.
    EXPECT_FALSE(file_.LoadPreferences(prefs));
    CloseHandle(held);
    EXPECT_EQ(prefs.SMTPServer, "as it was");
    EXPECT_FALSE(prefs.StayOnTop);
    EXPECT_TRUE(prefs.FileUnread);

    // With FileUnread set the save refuses, and the bytes on disk stay exactly as written.
    EXPECT_FALSE(file_.SavePreferences(prefs));
    EXPECT_EQ(TempFolder::Read(path()), stored);

    // After the handle closes, a fresh load clears FileUnread and reads the real values.
    prefs = Loaded();
    EXPECT_FALSE(prefs.FileUnread);
    EXPECT_EQ(prefs.SMTPServer, "mail.station");
    EXPECT_EQ(prefs.AutoLogonUser, "operator");
    EXPECT_TRUE(file_.SavePreferences(prefs));
}

// A list longer than the profile functions return is read whole, so that saving
// it back keeps every holiday.
TEST_F(Preferences, ALongHolidayListIsReadWhole) {
    std::string holidays;
    // 400 dates of 10 characters plus 399 commas come to 4399 characters, past the 4000 the
    // assertion requires.
    for (int i = 0; i < 400; ++i)
        holidays += (i ? "," : "") + vcl::FormatDateTime("dd/mm/yyyy", vcl::EncodeDate(2026, 1, 1) + i);
    ASSERT_GT(holidays.size(), 4000u);
    Write("[Preferences]\r\nHolidays=" + holidays + "\r\nWorkDays=31\r\n");
    EXPECT_EQ(Loaded().Holidays, holidays);
    // Both the preferences load and ReadHolidays must return the full text, and a save with one
    // more date reads back whole.
    EXPECT_EQ(ReadHolidays(temp_.Dir()), holidays);
    TDayTypes days;
    ASSERT_TRUE(SaveHolidays(temp_.Dir(), holidays + ",01/01/2030", days));
    EXPECT_EQ(ReadHolidays(temp_.Dir()), holidays + ",01/01/2030");
}

// Peers read the file with the same profile functions: texts that they would trim
// or unquote read back as they were typed.
TEST_F(Preferences, TextsReadBackAsTyped) {
    // Each text starts or ends with something that trimming or unquoting would change. The
    // password takes its last character, for example "pa55\"" from "\"Station\"", and the domain
    // starts with it, so both edges of a value are covered.
    for (const std::string text : {"\"Station\"", "'Station'", "  leading", "trailing ", "tab\t", "end\x1a"}) {
        TPreferences prefs;
        prefs.SMTPFromName = text;
        prefs.SMTPLogon = text;
        prefs.AutoLogonPassword = "pa55" + text.substr(text.size() - 1);
        prefs.AutoLogonDomain = text.substr(text.size() - 1) + "DOMAIN";
        ASSERT_TRUE(file_.SavePreferences(prefs));
        TPreferences back = Loaded();
        EXPECT_EQ(back.SMTPFromName, text);
        EXPECT_EQ(back.SMTPLogon, text);
        // The password is compared through StoredAutoLogonPassword because the box itself only
        // shows the placeholder after a load.
        EXPECT_EQ(back.StoredAutoLogonPassword, prefs.AutoLogonPassword);
        EXPECT_EQ(back.AutoLogonDomain, prefs.AutoLogonDomain);
    }
}

TEST_F(Preferences, FailedSaveIsReportedAsAFailure) {
    // An advanced log in the temp folder records the name of each writer that fails.
    TLogs logs;
    logs.AdvancedLog = true;
    logs.SettingsDir = temp_.Dir();
    file_.Logs = &logs;
    // The settings folder does not exist, so every write fails while the load still succeeds with
    // defaults.
    file_.SettingsDir = temp_.Path("Missing");
    TPreferences prefs = Loaded();
    prefs.PrefsChanged = true;
    prefs.AutoLogonChanged = true;
    EXPECT_FALSE(file_.SavePreferences(prefs));
    EXPECT_FALSE(prefs.PrefsChanged);    // cleared all the same ...
    EXPECT_EQ(notified_, 1);             // ... and the runner told
    EXPECT_TRUE(calls_.empty());         // but no tool applies keys that were not written
    EXPECT_TRUE(prefs.AutoLogonChanged); // the next save that succeeds does
    // The shutdown writer also fails, yet still notifies the runner.
    EXPECT_FALSE(file_.SaveShutdownPreferences(prefs.Shutdown));
    EXPECT_EQ(notified_, 2);
    std::string log = TempFolder::Read(temp_.Path("LogfileAdvanced.txt"));
    EXPECT_NE(log.find(",SavePreferences\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(",SaveShutdownPreferences\r\n"), std::string::npos) << log;

    // Each single-key writer reports the failure. The readers fall back to their defaults: 5
    // snooze minutes and a shown info panel.
    EXPECT_FALSE(file_.SaveEventInfoPanel(false));
    EXPECT_FALSE(file_.SaveSortColumn(1, 1));
    EXPECT_FALSE(file_.WriteDefaultPath(1, "C:\\"));
    EXPECT_EQ(file_.ReadSnoozeMinutes(), 5);
    EXPECT_TRUE(file_.LoadEventInfoPanel());
}

TEST_F(Preferences, ShutdownSettingsRoundTrip) {
    // The same field order as in Changed, so Prompt false is written as "0" and
    // ShutdownDelaySeconds as "90".
    TShutdownPreferences shutdown{false, true, 90, false, true, 15};
    ASSERT_TRUE(file_.SaveShutdownPreferences(shutdown));
    EXPECT_EQ(notified_, 1);
    vcl::TStringList keys;
    vcl::TIniFile(path()).ReadSection("OnShutdown", keys);
    // The section's keys are written in this fixed order.
    EXPECT_EQ(keys.CommaText(),
              "Prompt,ShutdownDelay,ShutdownDelaySeconds,Timer,CancelDelay,CancelDelaySeconds");
    EXPECT_EQ(Key("Prompt", "OnShutdown"), "0");
    EXPECT_EQ(Key("ShutdownDelaySeconds", "OnShutdown"), "90");
    EXPECT_EQ(Loaded().Shutdown, shutdown);
}

TEST_F(Preferences, SingleKeys) {
    // nullptr writes an empty file with no Snooze key. That case, an empty value and a non-number
    // all give 5 minutes.
    const std::pair<const char*, int> snooze[] = {{nullptr, 5}, {"", 5}, {"x", 5}, {"15", 15}};
    for (const auto& [text, minutes] : snooze) {
        Write(text ? std::string("[Preferences]\r\nSnooze=") + text + "\r\n" : "");
        EXPECT_EQ(file_.ReadSnoozeMinutes(), minutes) << (text ? text : "(none)");
    }

    // With no key the panel is shown. It is saved as "0", and any text other than the value that
    // means true, even "yes", reads as hidden.
    EXPECT_TRUE(file_.LoadEventInfoPanel());
    ASSERT_TRUE(file_.SaveEventInfoPanel(false));
    EXPECT_EQ(Key("EventInfoPanel"), "0");
    EXPECT_FALSE(file_.LoadEventInfoPanel());
    Write("[Preferences]\r\nEventInfoPanel=yes\r\n");
    EXPECT_FALSE(file_.LoadEventInfoPanel());

    ASSERT_TRUE(file_.SaveEventTreeState(true, 150));
    EXPECT_EQ(Key("EventTreeVisible"), "1");
    EXPECT_EQ(Key("EventTreeWidth"), "150");
    // Hiding the tree writes only the visible flag; the earlier width of 150 stays.
    ASSERT_TRUE(file_.SaveEventTreeState(false, 99));
    EXPECT_EQ(Key("EventTreeVisible"), "0");
    EXPECT_EQ(Key("EventTreeWidth"), "150");

    ASSERT_TRUE(file_.SaveSortColumn(2, 1));
    // The sort is written under the Index keys and read back into SortColumn and SortDirection.
    EXPECT_EQ(Loaded().SortColumn, 2);
    EXPECT_EQ(Loaded().SortDirection, 1);

    // Index 1 maps to RunApplication under [DefaultPaths]. Writing index 2 fails, and that failure
    // neither reads back nor disturbs index 1.
    EXPECT_EQ(file_.ReadDefaultPath(1), "");
    ASSERT_TRUE(file_.WriteDefaultPath(1, "C:\\Tools"));
    EXPECT_EQ(file_.ReadDefaultPath(1), "C:\\Tools");
    EXPECT_EQ(Key("RunApplication", "DefaultPaths"), "C:\\Tools");
    EXPECT_FALSE(file_.WriteDefaultPath(2, "C:\\Other"));
    EXPECT_EQ(file_.ReadDefaultPath(2), "");
    EXPECT_EQ(file_.ReadDefaultPath(1), "C:\\Tools");
}

// DING.WAV stays unless DefaultSound is exactly "false". Then SoundFile is used only when
// ThisSound is exactly "true"; otherwise the sound is empty.
TEST_F(Preferences, ReminderSound) {
    struct Case {
        const char* keys;
        const char* sound;
    } cases[] = {
        {"", "DING.WAV"},
        {"DefaultSound=\r\n", "DING.WAV"},
        {"DefaultSound=no\r\nThisSound=true\r\nSoundFile=C:\\bell.wav\r\n", "DING.WAV"},
        {"DefaultSound=false\r\nThisSound=true\r\nSoundFile=C:\\bell.wav\r\n", "C:\\bell.wav"},
        {"DefaultSound=false\r\nThisSound=1\r\nSoundFile=C:\\bell.wav\r\n", ""},
        {"DefaultSound=false\r\n", ""},
    };
    for (const Case& c : cases) {
        Write(std::string("[Preferences]\r\n") + c.keys);
        EXPECT_EQ(file_.GetReminderSound(), c.sound) << c.keys;
    }
}

TEST_F(Preferences, ServiceAccountCaption) {
    // An empty account adds no parentheses, "SYSTEM" is shown as LocalSystem, and any other name
    // is shown as typed.
    EXPECT_EQ(ServiceAccountCaption(""), "Always use Service Credentials, even if a user is logged in");
    EXPECT_EQ(ServiceAccountCaption("SYSTEM"),
              "Always use Service Credentials (LocalSystem), even if a user is logged in");
    EXPECT_EQ(ServiceAccountCaption(".\\station"),
              "Always use Service Credentials (.\\station), even if a user is logged in");
}

// Every writer of the file on a full disk: the file stays byte for byte, the
// writer answers false with the reason and the system log says it; with room
// the file holds exactly what the profile functions make of the same writes.
TEST_F(Preferences, EveryWriterOnAFullDiskIsWholeOrNotMade) {
    // A file with keys from several sections, so each writer's case can check that the keys it
    // does not write stay.
    const std::string before =
        "[Preferences]\r\nVersion=4.40\r\nSMTPServer=mail.station\r\nHolidays=45000\r\n"
        "EventTreeVisible=1\r\nEventTreeWidth=134\r\nIndexColumn=1\r\nIndexDirection=0\r\n"
        "[OnShutdown]\r\nPrompt=1\r\n[DefaultPaths]\r\nRunApplication=C:\\Tools\\\r\n"
        "[Network]\r\nDrives=x\r\n";
    // Full-disk errors are logged to this file, which each case empties first.
    TLogs logs;
    logs.LogFile = temp_.Path("LogFile.TXT");
    file_.Logs = &logs;
    TStartup startup;
    startup.SettingsDir = temp_.Dir();
    startup.Logs = &logs;
    struct Case {
        const char* name;
        std::function<bool(TCommitError&)> write;
        // The profile lambda replays the case's writes through TIniFile on a copy of the original
        // file to build the exact text expected.
        std::function<void(vcl::TIniFile&)> profile; // empty: the values are checked by loading
        bool logged = true;                          // else its caller says it
    };
    TShutdownPreferences shutdown{false, true, 90, false, true, 15};
    TDayTypes days;
    const Case cases[] = {
        {"save",
         [&](TCommitError& why) {
             TPreferences prefs = Loaded();
             prefs.SMTPServer = "mail2.station";
             return file_.SavePreferences(prefs, &why);
         },
         {}},
        {"shutdown", [&](TCommitError& why) { return file_.SaveShutdownPreferences(shutdown, &why); },
         [](vcl::TIniFile& ini) {
             for (const auto& [key, value] : {std::pair<const char*, const char*>{"Prompt", "0"},
                                              {"ShutdownDelay", "1"},
                                              {"ShutdownDelaySeconds", "90"},
                                              {"Timer", "0"},
                                              {"CancelDelay", "1"},
                                              {"CancelDelaySeconds", "15"}})
                 ini.WriteString("OnShutdown", key, value);
         }},
        {"tree", [&](TCommitError&) { return file_.SaveEventTreeState(true, 201); },
         [](vcl::TIniFile& ini) {
             ini.WriteString("Preferences", "EventTreeVisible", "1");
             ini.WriteString("Preferences", "EventTreeWidth", "201");
         }},
        {"sort", [&](TCommitError&) { return file_.SaveSortColumn(4, 1); },
         [](vcl::TIniFile& ini) {
             ini.WriteString("Preferences", "IndexColumn", "4");
             ini.WriteString("Preferences", "IndexDirection", "1");
         }},
        {"info panel", [&](TCommitError&) { return file_.SaveEventInfoPanel(false); },
         [](vcl::TIniFile& ini) { ini.WriteString("Preferences", "EventInfoPanel", "0"); }},
        {"folder", [&](TCommitError&) { return file_.WriteDefaultPath(1, "D:\\Programs\\"); },
         [](vcl::TIniFile& ini) { ini.WriteString("DefaultPaths", "RunApplication", "D:\\Programs\\"); }},
        {"holidays", [&](TCommitError& why) { return SaveHolidays(temp_.Dir(), "45000,45100", days, &why); },
         [](vcl::TIniFile& ini) { ini.WriteString("Preferences", "Holidays", "45000,45100"); }, false},
        {"version",
         [&](TCommitError&) {
             startup.WriteVersion("4.50");
             return startup.ReadVersion() == "4.50";
         },
         [](vcl::TIniFile& ini) { ini.WriteString("Preferences", "Version", "4.50"); }},
    };
    TStoreRoom room(temp_.Path("room.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(before);
        TempFolder::Write(logs.LogFile, "");
        // The holiday count is taken first so that a failed SaveHolidays can be seen to leave days
        // unchanged.
        const size_t holidays = days.Holidays.size();
        // Each writer is tried with room set to 0 bytes and to half the size of the original file.
        for (size_t bytes : {size_t{0}, before.size() / 2}) {
            room.Set(bytes);
            TCommitError why = TCommitError::None;
            EXPECT_FALSE(c.write(why)) << bytes;
            EXPECT_EQ(TempFolder::Read(path()), before) << bytes;
            // A failed write must not leave a temporary file in the settings folder.
            EXPECT_FALSE(TemporaryLeft(temp_.Dir()));
            EXPECT_EQ(days.Holidays.size(), holidays); // the list follows the file only
        }
        const std::string log = TempFolder::Read(logs.LogFile);
        // Only writers marked as logged must add the disk-full line; SaveHolidays leaves that
        // message to its caller.
        EXPECT_EQ(log.find(",Error Saving Preferences: " + path() +
                           ": there is not enough room on the disk\r\n") != std::string::npos,
                  c.logged)
            << log;
        room.Enough();
        // Starts from Refused so the successful save must set the reason to None.
        TCommitError why = TCommitError::Refused;
        ASSERT_TRUE(c.write(why));
        if (!c.profile) {
            EXPECT_EQ(why, TCommitError::None);
            EXPECT_EQ(Loaded().SMTPServer, "mail2.station");
            EXPECT_EQ(Key("Version"), "4.40"); // the keys it does not write stay
            EXPECT_EQ(Key("Drives", "Network"), "x");
            continue;
        }
        // The file after the write must equal, byte for byte, what TIniFile makes of the same
        // writes on the same original.
        TempFolder::Write(temp_.Path("expected.ini"), before);
        vcl::TIniFile expected(temp_.Path("expected.ini"));
        c.profile(expected);
        expected.UpdateFile();
        EXPECT_EQ(TempFolder::Read(path()), TempFolder::Read(temp_.Path("expected.ini")));
    }
    // The one successful SaveHolidays rebuilt the list from "45000,45100", giving two dates.
    EXPECT_EQ(days.Holidays.size(), 2u);
}

// With the real program start: the tool is started hidden from the program
// folder and finds the choice that the save wrote just before.
TEST(PreferencesAutoLogon, SaveStartsTheCompanionTool) {
    // A real sandbox with a copy of the companion tool, so the save actually starts a process.
    harness::Sandbox box;
    box.CopyPeer("tickcmd.exe");
    TPreferencesFile file;
    file.SettingsDir = box.Dir();
    file.ProgramDir = box.Dir();
    TPreferences prefs;
    ASSERT_TRUE(file.LoadPreferences(prefs));
    prefs.AutoLogonEnabled = true;
    prefs.AutoLogonUser = "operator";
    prefs.AutoLogonChanged = true;
    ASSERT_TRUE(file.SavePreferences(prefs));
    // Waits until the tool has written its command line to a text file, then checks the file
    // already held the saved choice.
    EXPECT_TRUE(harness::WaitForFileText(box.Path("tickcmd.cmdline.txt"), "AUTOLOGON ENABLE"));
    EXPECT_EQ(vcl::TIniFile(box.Path("Preferences.ini")).ReadString("Preferences", "AutoLogonEnabled", ""),
              "1");
}
