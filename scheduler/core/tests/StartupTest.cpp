// Run and RunServices values, the first-run start and the settings upgrade,
// against the real registry and INI files.
#include "core/Startup.h"

#include "core/AppGlobal.h"

#include "TempFolder.h"

#include "win/Files.h"
#include "win/IniFiles.h"
#include "win/Registry.h"

#include <gtest/gtest.h>

#include <optional>

using namespace scheduler;

namespace {

// Puts the value back as it was (or deletes it) when the test ends.
class SavedValue {
  public:
    // Reads the value present before the test so the destructor can restore it, or delete the
    // value if there was none.
    SavedValue(HKEY root, const char* key) : root_(root), key_(key) { saved_ = Read(); }
    ~SavedValue() {
        vcl::TRegistry reg;
        reg.SetRootKey(root_);
        // When the key cannot be opened, nothing is restored.
        if (!reg.OpenKey(key_, true)) return;
        if (saved_)
            reg.WriteString(StartupValueName, *saved_);
        else
            reg.DeleteValue(StartupValueName);
    }
    SavedValue(const SavedValue&) = delete;
    SavedValue& operator=(const SavedValue&) = delete;

    std::optional<std::string> Read() const {
        vcl::TRegistry reg(KEY_READ);
        reg.SetRootKey(root_);
        // A missing key or value reads as nullopt, which tells "no value" apart from an empty
        // string.
        if (!reg.OpenKeyReadOnly(key_) || !reg.ValueExists(StartupValueName)) return std::nullopt;
        return reg.ReadString(StartupValueName);
    }
    void Write(const std::string& value) const {
        vcl::TRegistry reg;
        reg.SetRootKey(root_);
        // A failed ASSERT_TRUE ends only this helper; the calling test goes on.
        ASSERT_TRUE(reg.OpenKey(key_, true));
        reg.WriteString(StartupValueName, value);
    }

  private:
    HKEY root_;
    const char* key_;
    std::optional<std::string> saved_;
};

// Sets the global OsVersionCode for its lifetime and restores it. The tests use 1 for Windows 9x,
// 50 for a system before XP and 51 for XP, and the fixture uses 100 otherwise.
class OsCode {
  public:
    explicit OsCode(int code) : saved_(OsVersionCode) { OsVersionCode = code; }
    ~OsCode() { OsVersionCode = saved_; }

  private:
    int saved_;
};

// Records in order each host call that the upgrade makes; the three flags answer its questions
// about how to start.
class FakeHost : public TUpgradeHost {
  public:
    std::vector<std::string> calls;
    bool startAtLogon = true, startBeforeLogon = false, allUsers = false;

    void LoadPreferences() override { calls.push_back("Load"); }
    void SavePreferences() override { calls.push_back("Save"); }
    bool StartAtLogon() override { return startAtLogon; }
    bool StartBeforeLogon() override { return startBeforeLogon; }
    bool AllUsers() override { return allUsers; }
    void SetKeypressPreferences(const std::string& before, const std::string& lock) override {
        calls.push_back("Keys " + before + "," + lock);
    }
    void SwitchOffMultiThreaded() override { calls.push_back("SingleThreaded"); }
    void SetTrayIcon(const std::string& path, bool defaulted) override {
        calls.push_back("TrayIcon " + path + (defaulted ? " defaulted" : ""));
    }
};

// ProgramDir holds a blank, so every expected command is quoted. Settings and Exe both point at
// the temp folder, and the advanced log records the SetStartup and GetStartup lines.
class StartupTest : public ::testing::Test {
  protected:
    StartupTest() {
        programDir = temp.Path("Vantick Files");
        vcl::CreateDir(programDir);
        startup.ProgramDir = programDir;
        startup.SettingsDir = temp.Dir();
        startup.ExeDir = temp.Dir();
        logs.LogFile = temp.Path("LogFile.TXT");
        logs.AdvancedLog = true;
        startup.Logs = &logs;
    }
    std::string Preferences() const { return temp.Path("Preferences.ini"); }
    std::string Version() const {
        return vcl::TIniFile(Preferences()).ReadString("Preferences", "Version", "(none)");
    }
    // The upgrade lines of the system log, in order.
    std::vector<std::string> UpgradeLines() const {
        std::vector<std::string> lines;
        std::string log = TempFolder::Read(logs.LogFile);
        // Takes each ",Upgrade to " up to the next CR, skipping the comma. For example,
        // "...,Upgrade to 3.01\r\n" gives "Upgrade to 3.01".
        for (size_t at = log.find(",Upgrade to "); at != std::string::npos;
             at = log.find(",Upgrade to ", at + 1))
            lines.push_back(log.substr(at + 1, log.find('\r', at) - at - 1));
        return lines;
    }
    std::string AdvancedLog() const { return TempFolder::Read(temp.Path("LogfileAdvanced.txt")); }

    TempFolder temp;
    std::string programDir;
    TLogs logs;
    TStartup startup;
    // Members are destroyed in reverse order, so os and these three restore the registry before
    // temp removes its folder.
    SavedValue userRun{HKEY_CURRENT_USER, RunKey};
    SavedValue machineRun{HKEY_LOCAL_MACHINE, RunKey};
    SavedValue runServices{HKEY_LOCAL_MACHINE, RunServicesKey};
    OsCode os{100};
};

} // namespace

TEST_F(StartupTest, RunValuesAreWrittenReadAndRemoved) {
    const std::string quoted = "\"" + programDir + "\\Tickrun.exe\"";
    startup.SetStartup("/LOGON", false);
    EXPECT_EQ(userRun.Read(), quoted + " /LOGON");
    EXPECT_EQ(startup.GetStartup(false, false), quoted + " /LOGON");
    // A true first argument returns an empty string whatever the registry holds.
    EXPECT_EQ(startup.GetStartup(true, false), ""); // switched off: whatever the registry says
    EXPECT_NE(AdvancedLog().find("SetStartup=" + quoted + " /LOGON"), std::string::npos);
    EXPECT_NE(AdvancedLog().find("GetStartupUser=" + quoted + " /LOGON"), std::string::npos);

    startup.SetStartup("", true);
    EXPECT_EQ(machineRun.Read(), quoted);
    EXPECT_EQ(startup.GetStartup(false, true), quoted);

    startup.RemoveStartupEntries();
    EXPECT_EQ(userRun.Read(), std::nullopt);
    EXPECT_EQ(machineRun.Read(), std::nullopt);
    EXPECT_EQ(startup.GetStartup(false, false), "");
    startup.RemoveStartupEntries(); // nothing left: nothing happens
}

// With the fixture's OS code, nothing is written to RunServices; only inside the 9x scope is the
// value made.
TEST_F(StartupTest, RunServicesIsWrittenOnlyOnWindows9x) {
    startup.SetStartupService9x("");
    EXPECT_EQ(runServices.Read(), std::nullopt);
    {
        OsCode win98(1);
        startup.SetStartupService9x("");
    }
    EXPECT_EQ(runServices.Read(), "\"" + programDir + "\\Tickrun.exe\"");
    EXPECT_EQ(startup.GetStartupService9x(), "\"" + programDir + "\\Tickrun.exe\"");
    startup.RemoveStartupService9x();
    EXPECT_EQ(runServices.Read(), std::nullopt);
}

TEST_F(StartupTest, FirstRunStartsTheInstallProcessOnceAndDropsTheMarker) {
    std::vector<std::string> runs;
    // The stubs record what would be started and how long the wait lasts, so no real process runs.
    startup.Processes.RunProgram = [&](const std::string& file, const std::string& params,
                                       const std::string& show) {
        runs.push_back(file + "|" + params + "|" + show);
        return 99;
    };
    std::vector<int> waits;
    startup.Processes.WaitPumping = [&](int ms) { waits.push_back(ms); };
    const std::string marker = programDir + "\\INSTALL.TXT";

    EXPECT_FALSE(startup.RunFirstInstall(""));
    EXPECT_TRUE(runs.empty());

    TempFolder::Write(marker, "");
    EXPECT_TRUE(startup.RunFirstInstall(""));
    // The install run uses Scheduler.exe from ExeDir with INSTALL and show mode 3, then waits 1000
    // ms; the marker is deleted so later calls return false.
    EXPECT_EQ(runs, std::vector<std::string>{temp.Dir() + "\\Scheduler.exe|INSTALL|3"});
    EXPECT_EQ(waits, std::vector<int>{1000});
    EXPECT_FALSE(vcl::FileExists(marker));
    EXPECT_FALSE(startup.RunFirstInstall(""));
    EXPECT_EQ(runs.size(), 1u);

    // The install process itself only drops the marker.
    TempFolder::Write(marker, "");
    // When the parameter is already INSTALL, the marker is dropped but nothing is run and the call
    // returns false.
    EXPECT_FALSE(startup.RunFirstInstall("INSTALL"));
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(vcl::FileExists(marker));
}

TEST_F(StartupTest, UpgradeFromNoVersionRunsEveryStepButTheOneFor301) {
    {
        OsCode xp(51);
        FakeHost host;
        host.allUsers = true;
        TempFolder::Write(temp.Path("alarmclock.ico"), "icon");
        startup.UpgradeSettings(host);
        // All nine log lines appear, including 3.01. Yet the host calls hold no keypress setting,
        // which the 3.01 case below shows comes from the 3.02 step.
        EXPECT_EQ(UpgradeLines(),
                  (std::vector<std::string>{"Upgrade to 3.01", "Upgrade to 3.13", "Upgrade to 3.15",
                                            "Upgrade to 3.21", "Upgrade to 3.22", "Upgrade to 3.31",
                                            "Upgrade to 3.41", "Upgrade to 3.81", "Upgrade to 4.00"}));
        EXPECT_EQ(host.calls,
                  (std::vector<std::string>{"Load", "Save", "Load", "SingleThreaded", "Save", "Load", "Save",
                                            "TrayIcon " + temp.Path("alarmclock.ico") + " defaulted"}));
    }
    EXPECT_EQ(Version(), "4.00");
    // With allUsers set and startAtLogon on by default, the value goes to the machine's Run key
    // with /LOGON.
    EXPECT_EQ(machineRun.Read(), StartupCommand(programDir, "/LOGON"));
    // The tray icon found in the temp folder is stored and reported as defaulted.
    EXPECT_EQ(vcl::TIniFile(Preferences()).ReadString("Preferences", "TrayIcon", ""),
              temp.Path("alarmclock.ico"));
    // The 3.31 repair found the value just written and left it alone.
    size_t first = AdvancedLog().find("SetStartup=");
    // Only one SetStartup line is written in the whole upgrade.
    EXPECT_EQ(AdvancedLog().find("SetStartup=", first + 1), std::string::npos);
}

TEST_F(StartupTest, UpgradeStepsFollowTheStoredVersion) {
    // Here the 4.00 step makes no TrayIcon call.
    OsCode w2000(50); // before XP the 4.00 step only logs
    const struct {
        const char* stored;
        std::vector<std::string> lines;
        std::vector<std::string> calls;
    } cases[] = {
        {"3.01",
         {"Upgrade to 3.02", "Upgrade to 3.13", "Upgrade to 3.15", "Upgrade to 3.21", "Upgrade to 3.22",
          "Upgrade to 3.31", "Upgrade to 3.41", "Upgrade to 3.81", "Upgrade to 4.00"},
         {"Load", "Keys ,{ENTER}", "Save", "Load", "SingleThreaded", "Save", "Load", "Save"}},
        {"3.35", {"Upgrade to 3.81", "Upgrade to 4.00"}, {}},
        {"3.5", {"Upgrade to 4.00"}, {}},
        {"4.0", {}, {}},
        {"four", {}, {}},
    };
    for (const auto& c : cases) {
        // Deleting the log limits UpgradeLines to this run; every stored text, "four" included,
        // ends as "4.00".
        DeleteFileA(logs.LogFile.c_str());
        vcl::TIniFile(Preferences()).WriteString("Preferences", "Version", c.stored);
        FakeHost host;
        startup.UpgradeSettings(host);
        EXPECT_EQ(UpgradeLines(), c.lines) << c.stored;
        EXPECT_EQ(host.calls, c.calls) << c.stored;
        EXPECT_EQ(Version(), "4.00") << c.stored;
    }
    // The current version: not even the file is touched.
    DeleteFileA(Preferences().c_str());
    TempFolder::Write(Preferences(), "[Preferences]\r\nVersion=4.00\r\n");
    FakeHost host;
    startup.UpgradeSettings(host);
    // The file keeps its exact bytes and the host is never called.
    EXPECT_EQ(TempFolder::Read(Preferences()), "[Preferences]\r\nVersion=4.00\r\n");
    EXPECT_TRUE(host.calls.empty());
}

TEST_F(StartupTest, The331RepairRewritesAForeignRunValueButKeepsTheQuotedOne) {
    vcl::TIniFile(Preferences()).WriteString("Preferences", "Version", "3.30");
    // Version 3.30 runs the 3.31 repair, which replaces a Run value that points at another folder.
    userRun.Write("C:\\Elsewhere\\Tickrun.exe /LOGON");
    FakeHost host;
    startup.UpgradeSettings(host);
    EXPECT_EQ(userRun.Read(), StartupCommand(programDir, "/LOGON"));

    DeleteFileA(temp.Path("LogfileAdvanced.txt").c_str());
    vcl::TIniFile(Preferences()).WriteString("Preferences", "Version", "3.30");
    startup.UpgradeSettings(host);
    // On the second run the value already matches the quoted command, so the repair writes no
    // SetStartup line.
    EXPECT_EQ(AdvancedLog().find("SetStartup="), std::string::npos) << AdvancedLog();
    EXPECT_EQ(userRun.Read(), StartupCommand(programDir, "/LOGON"));
}
