// The runner's services installed, controlled and removed through Wine's
// service manager, with the stand-in service programs in a folder whose name
// holds a blank.
#include "core/RunnerServices.h"

#include "core/Processes.h"
#include "core/Startup.h"
#include "core/StartupRules.h"

#include "win/Files.h"
#include "win/Registry.h"

#include "Harness.h"
#include "ServiceCleanup.h"

#include <gtest/gtest.h>

using namespace scheduler;
using namespace harness;

namespace {

// Reads a value under the service's Parameters subkey in HKEY_LOCAL_MACHINE, opened read-only;
// "(no key)" tells an absent subkey apart from an empty value.
std::string ReadParameter(const std::string& service, const std::string& value) {
    vcl::TRegistry reg(KEY_READ);
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    if (!reg.OpenKeyReadOnly(ServiceKeyPath(service) + "\\Parameters")) return "(no key)";
    return reg.ReadString(value);
}

// Asks the service manager, through a controller of its own, for the program path as it is stored,
// quotes included.
std::string ProgramPathOf(const std::string& service) {
    TSrvCtrl ctrl;
    ctrl.SetActive(true);
    ctrl.SetKeyName(service);
    TServiceConfig config;
    ctrl.GetServiceConfig(config);
    return config.BinaryPathName;
}

class RunnerServicesTest : public ::testing::Test {
  protected:
    // The program folder's name holds a blank, which is what makes the checks on quoted program
    // paths meaningful; an Events folder is created inside it.
    RunnerServicesTest() {
        programDir = box.Path("Vantick Dir");
        CreateDirectoryA(programDir.c_str(), nullptr);
        CreateDirectoryA(eventsDir().c_str(), nullptr);
        for (const char* exe : {"Ticksvc.exe", "TickLogon.exe"})
            box.Copy(PeersDir() + "\\" + exe, std::string("Vantick Dir\\") + exe);
        // With advanced logging on, LogfileAdvanced.txt is written next to LogFile.TXT, and the
        // tests search both.
        logs.LogFile = box.Path("LogFile.TXT");
        logs.AdvancedLog = true;
        services.ProgramDir = programDir;
        services.EventsDir = eventsDir();
        services.ExeDir = programDir;
        services.Logs = &logs;
        // Replaces the pause between service steps: each requested length is recorded in waits for
        // the tests to check, while only 50 ms is slept.
        services.Processes.WaitPumping = [this](int ms) {
            waits.push_back(ms);
            Sleep(50);
        };
        // Tests that need a failed start or stop lower this timeout themselves.
        services.SrvCtrl.TimeOut = 60000; // a start on a loaded machine; no cost when quick
    }
    std::string eventsDir() const { return programDir + "\\Events"; }
    // StopServices and RemoveServices are expected to delete this file, and
    // IsSchedulerServiceRunning(false) takes its presence as running.
    std::string flag() const { return eventsDir() + "\\service.flg"; }
    // Both status lines joined by " | "; the expectation fails the test whenever the service
    // manager could not be reached.
    std::string Lines() {
        TServiceStatusLines lines = services.RefreshServiceStatus();
        EXPECT_TRUE(lines.Connected);
        return lines.Main + " | " + lines.Logon;
    }

    // As the first member it is constructed before the sandbox and the services object and
    // destroyed after them.
    ServiceGuard guard{MainServiceName, LogonServiceName};
    Sandbox box;
    std::string programDir;
    TLogs logs;
    TRunnerServices services;
    std::vector<int> waits;
};

} // namespace

// States 0 to 7 map to texts by index, with 7 giving "Unknown"; 255, outside that range, also
// gives "Unknown".
TEST(ServiceStateText, FollowsTheStates) {
    const char* texts[] = {"Stopped (A)", "Running (A)", "Stopped (A)", "Running (A)",
                           "Stopped (A)", "Paused (A)",  "Paused (A)",  "Unknown"};
    for (int state = 0; state <= 7; ++state)
        EXPECT_EQ(ServiceStateText(state, "A"), texts[state]) << state;
    EXPECT_EQ(ServiceStateText(255, "A"), "Unknown");
}

TEST_F(RunnerServicesTest, FirstRunInstallsAndStartsBothServicesWithQuotedPrograms) {
    // INSTALL.TXT marks a first run; installing at first run is expected to delete it.
    WriteFile(programDir + "\\INSTALL.TXT", "");
    EXPECT_EQ(Lines(), "Vantick Service: Not Installed | Vantick LOGON Service: Not Installed");

    services.InstallServicesAtFirstRun();

    EXPECT_FALSE(FileExists(programDir + "\\INSTALL.TXT"));
    // The stored program paths are quoted, because the folder name holds a blank.
    EXPECT_EQ(ProgramPathOf(MainServiceName), "\"" + programDir + "\\Ticksvc.exe\"");
    EXPECT_EQ(ProgramPathOf(LogonServiceName), "\"" + programDir + "\\TickLogon.exe\"");
    EXPECT_EQ(ReadParameter(MainServiceName, "Application"), programDir + "\\Tickrun.exe");
    EXPECT_EQ(ReadParameter(MainServiceName, "AppParameters"), "/service");
    // Only the main service gets a Parameters key, naming Tickrun.exe with "/service".
    EXPECT_EQ(ReadParameter(LogonServiceName, "Application"), "(no key)");
    EXPECT_EQ(Lines(),
              "Vantick Service: Running (LocalSystem) | Vantick LOGON Service: Running (LocalSystem)");

    std::string account;
    bool running = false, interactive = false;
    EXPECT_TRUE(services.ServiceQuery(MainServiceName, account, running, interactive));
    EXPECT_TRUE(running);
    EXPECT_TRUE(interactive);
    EXPECT_EQ(account, "LocalSystem");
    EXPECT_TRUE(services.IsSchedulerServiceRunning(false));
    // With true the answer is false even though the main service runs, so the argument changes
    // what is checked.
    EXPECT_FALSE(services.IsSchedulerServiceRunning(true));
    EXPECT_NE(ReadFile(logs.LogFile).find(",Services Installed"), std::string::npos);
    EXPECT_NE(ReadFile(box.Path("LogfileAdvanced.txt")).find("Set Service Command=" + programDir),
              std::string::npos);
}

TEST_F(RunnerServicesTest, TheServicesPageCommands) {
    // With nothing installed, removal reports a message instead of failing.
    TServiceCommandResult result = services.RemoveServices();
    EXPECT_EQ(result.Message, "Services Not Installed.");

    // Only the logon service present: the main one and its key are added.
    ASSERT_TRUE(
        services.ServiceCreate(LogonServiceName, LogonServiceDisplayName, programDir + "\\TickLogon.exe"));
    result = services.InstallServices();
    EXPECT_EQ(result.Message, "");
    EXPECT_TRUE(result.Refresh);
    EXPECT_EQ(ReadParameter(MainServiceName, "Application"), programDir + "\\Tickrun.exe");
    // A main service added by InstallServices stores the short form of the folder, quoted, unlike
    // the first-run install, which stores the long path.
    EXPECT_EQ(ProgramPathOf(MainServiceName), QuotedProgramPath(ShortPathOf(programDir) + "\\Ticksvc.exe"));
    EXPECT_EQ(Lines(),
              "Vantick Service: Stopped (LocalSystem) | Vantick LOGON Service: Stopped (LocalSystem)");

    result = services.InstallServices();
    // A repeated command reports that there is nothing to do and asks for no refresh.
    EXPECT_EQ(result.Message, "Services Already Installed.");
    EXPECT_FALSE(result.Refresh);

    result = services.StartServices();
    EXPECT_EQ(result.Message, "");
    EXPECT_EQ(Lines(),
              "Vantick Service: Running (LocalSystem) | Vantick LOGON Service: Running (LocalSystem)");
    result = services.StartServices();
    EXPECT_EQ(result.Message, "Services Already Running.");
    EXPECT_FALSE(result.Refresh);

    // The pause is sent directly through SrvCtrl rather than through a page command, so the
    // controller is reconnected and pointed at the main service first.
    services.Reconnect();
    services.SrvCtrl.SetKeyName(MainServiceName);
    services.SrvCtrl.SendControl(SERVICE_CONTROL_PAUSE);
    EXPECT_EQ(Lines(),
              "Vantick Service: Paused (LocalSystem) | Vantick LOGON Service: Running (LocalSystem)");

    WriteFile(flag(), "");
    result = services.StopServices();
    EXPECT_EQ(result.Message, "");
    EXPECT_FALSE(FileExists(flag()));
    EXPECT_EQ(Lines(),
              "Vantick Service: Stopped (LocalSystem) | Vantick LOGON Service: Stopped (LocalSystem)");
    WriteFile(flag(), "");
    // The services are stopped, but the flag file alone makes the check answer true.
    EXPECT_TRUE(services.IsSchedulerServiceRunning(false)); // stopped, but the flag says otherwise
    result = services.StopServices();
    // Stopping with nothing running still deletes the flag file.
    EXPECT_EQ(result.Message, "Services Already Stopped.");
    EXPECT_FALSE(FileExists(flag()));
    EXPECT_FALSE(services.IsSchedulerServiceRunning(false));

    ASSERT_TRUE(services.ServiceStart(MainServiceName));
    WriteFile(flag(), "");
    waits.clear();
    result = services.RemoveServices();
    EXPECT_EQ(result.Message, "");
    // Removing both services while the main one runs requests two pauses of 1000 ms each.
    EXPECT_EQ(waits, (std::vector<int>{1000, 1000}));
    EXPECT_FALSE(FileExists(flag()));
    // The service manager may remove a deleted service later, so its absence is polled.
    EXPECT_TRUE(
        WaitUntil([] { return !ServiceExists(MainServiceName) && !ServiceExists(LogonServiceName); }));
    EXPECT_EQ(Lines(), "Vantick Service: Not Installed | Vantick LOGON Service: Not Installed");
}

TEST_F(RunnerServicesTest, AStalledServiceFailsToStartAndToStop) {
    // The .stall file next to the logon program makes it stall; with a 100 ms timeout the start is
    // reported as failed with SrvStateChangeError.
    WriteFile(programDir + "\\TickLogon.stall", "");
    services.SrvCtrl.TimeOut = 100;
    ASSERT_TRUE(
        services.ServiceCreate(LogonServiceName, LogonServiceDisplayName, programDir + "\\TickLogon.exe"));
    EXPECT_FALSE(services.ServiceStart(LogonServiceName));
    EXPECT_EQ(services.LastError, SrvStateChangeError);
    // The Services page says why it did not start.
    TServiceCommandResult started = services.StartServices();
    // The message must start with this fixed prefix, ending in "\r", and carry the reason after
    // it.
    EXPECT_EQ(started.Message.rfind("Unable to start Vantick Logon:\r", 0), 0u) << started.Message;
    EXPECT_GT(started.Message.size(), std::string("Unable to start Vantick Logon:\r").size());
    EXPECT_TRUE(started.Refresh);
    // The stalled service still shows as running later; the main service was never created, so it
    // shows as not installed.
    EXPECT_EQ(Lines(), "Vantick Service: Not Installed | Vantick LOGON Service: Running (LocalSystem)");

    services.LastError.clear();
    // Stopping the stalled service also fails and leaves an error text.
    EXPECT_FALSE(services.ServiceStop(LogonServiceName));
    EXPECT_FALSE(services.LastError.empty());
    TServiceCommandResult result = services.StopServices();
    EXPECT_EQ(result.Message.rfind("Unable to stop Vantick Logon:\r", 0), 0u) << result.Message;

    // Nothing to stop where nothing is installed.
    EXPECT_TRUE(services.ServiceStop(MainServiceName));
}

TEST_F(RunnerServicesTest, ServiceRemoveStopsARunningServiceFirst) {
    ASSERT_TRUE(
        services.ServiceCreate(MainServiceName, MainServiceDisplayName, programDir + "\\Ticksvc.exe"));
    ASSERT_TRUE(services.ServiceStart(MainServiceName));
    // Removing a running service stops it first, with one 1000 ms pause, and the program's own
    // record file shows that it stopped.
    EXPECT_TRUE(services.ServiceRemove(MainServiceName));
    EXPECT_EQ(waits, std::vector<int>{1000});
    EXPECT_NE(ReadFile(programDir + "\\Ticksvc.service.txt").find("stopped"), std::string::npos);
    EXPECT_TRUE(WaitUntil([] { return !ServiceExists(MainServiceName); }));
    // Removing a service that is already gone still returns true.
    EXPECT_TRUE(services.ServiceRemove(MainServiceName));
}

TEST_F(RunnerServicesTest, ParametersFollowTheProgramFolder) {
    // Both calls fail while the service does not exist.
    EXPECT_FALSE(services.UpdateServiceParameters(MainServiceName, "X", "/service"));
    EXPECT_FALSE(services.ServiceSetParameters(MainServiceName, "X", "/service"));
    ASSERT_TRUE(
        services.ServiceCreate(MainServiceName, MainServiceDisplayName, programDir + "\\Ticksvc.exe"));

    const std::string moved = "D:\\Moved Here\\Tickrun.exe";
    EXPECT_TRUE(services.UpdateServiceParameters(MainServiceName, moved, "/service"));
    EXPECT_EQ(ReadParameter(MainServiceName, "Application"), moved);

    // Already right: only the log line.
    vcl::TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    ASSERT_TRUE(reg.OpenKey(ServiceKeyPath(MainServiceName) + "\\Parameters", false));
    reg.WriteString("AppParameters", "changed by hand");
    // Application already matches, so the Parameters key is left alone and the value written by
    // hand survives; only a second ServicePath line is logged, hence the search after the first.
    EXPECT_TRUE(services.UpdateServiceParameters(MainServiceName, moved, "/service"));
    EXPECT_EQ(ReadParameter(MainServiceName, "AppParameters"), "changed by hand");
    std::string log = ReadFile(box.Path("LogfileAdvanced.txt"));
    size_t first = log.find("ServicePath=" + moved);
    EXPECT_NE(first, std::string::npos);
    EXPECT_NE(log.find("ServicePath=" + moved, first + 1), std::string::npos);
}
