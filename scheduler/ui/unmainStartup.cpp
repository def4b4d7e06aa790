// The main form and the world around it: its folders, help file and mutex at
// creation, the settings upgrade, the tray runner and its services when the
// window is shown, the start-up entries kept current, and the "INSTALL" and
// "/UNINSTALL" starts.
#include "unmain.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/LogsWin.h"
#include "core/Processes.h"
#include "core/Runner.h"
#include "core/RunnerServices.h"
#include "core/Startup.h"

#include "rtl/CommandLine.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"
#include "win/Params.h"

using namespace vcl;

namespace {

// What the settings upgrade needs of the preferences, over the form's record.
class TFormUpgradeHost : public scheduler::TUpgradeHost {
  public:
    // Adapts the form's preferences to the upgrade. Each setter writes FPrefs and then calls
    // PreferencesToControls, so the controls match the record again.
    explicit TFormUpgradeHost(TfmReminder& form) : form_(form) {}
    void LoadPreferences() override { form_.LoadPreferences(); }
    void SavePreferences() override { form_.SavePreferences(); }
    // Starting at logon is the inverse of the DoNOTStartup flag.
    bool StartAtLogon() override { return !form_.FPrefs.DoNOTStartup; }
    bool StartBeforeLogon() override { return form_.FPrefs.StartBeforeLogon; }
    bool AllUsers() override { return form_.FPrefs.StartupAllUsers; }
    void SetKeypressPreferences(const std::string& keysBefore, const std::string& keyLock) override {
        form_.FPrefs.KeysBefore = keysBefore;
        form_.FPrefs.KeyLock = keyLock;
        form_.PreferencesToControls();
    }
    void SwitchOffMultiThreaded() override {
        form_.FPrefs.MultiThreaded = false;
        form_.PreferencesToControls();
    }
    // The second argument is ignored; only the path is stored.
    void SetTrayIcon(const std::string& path, bool) override {
        form_.FPrefs.TrayIcon = path;
        form_.PreferencesToControls();
    }

  private:
    TfmReminder& form_;
};

} // namespace

void TfmReminder::FolderSteps() {
    // Folders: the short form of the program's folder, unless the program is not
    // found there; the long form for what the user reads.
    const std::string program = ProgramFile();
    FExeDir = ExtractFileDir(program);
    FLongDir = FExeDir;
    // A tilde marks a short path. The long form is looked up only then, and an empty lookup keeps
    // the short folder as FLongDir.
    if (FExeDir.find('~') != std::string::npos) {
        std::string truePath = scheduler::TrueCasePath(program);
        if (!truePath.empty()) FLongDir = ExtractFileDir(truePath);
    }
    FProgramDir = scheduler::ShortPathOf(FExeDir);
    // If the program is not found under the short form of its folder, the folder as the program
    // reported it is used instead.
    if (!FileExists(FProgramDir + "\\SCHEDULER.EXE")) FProgramDir = FExeDir;
    FSettingsDir = FProgramDir;
    FLogs.SettingsDir = FSettingsDir;
    // The log file is set here because FLogFile is only assigned further down. SettingsDir was set
    // just above so the log has a folder.
    if (!FileExists(FProgramDir + "\\SCHEDULER.EXE")) {
        FLogs.LogFile = scheduler::GetSystemLogName(FSettingsDir);
        FLogs.WriteSystemLog(FProgramDir + ":File Path Error");
    }
    FEventsDir = FProgramDir + "\\Events";
    // From here on FExeDir holds the same folder as FProgramDir.
    FExeDir = FProgramDir;
    FExeFile = FProgramDir + "\\" + ExtractFileName(program);

    // Help: compiled HTML help where the system has it, else the old help file.
    const bool html = THelpRouter::HtmlHelpAvailable();
    HelpRouter1->SetHelpType(html ? htHtmlHelp : htWinHelp);
    HelpRouter1->SetHelpFile(FProgramDir + (html ? "\\Tickrun.CHM" : "\\Tickrun.HLP"));
    Application->SetHelpFile(HelpRouter1->HelpFile());

    // Held for the life of the process; the installers look for it.
    if (!mutex_) mutex_ = CreateMutexA(nullptr, FALSE, "Scheduler.exe");

    // Whether the Events folder was missing is recorded before the folder is created.
    FEventsDirWasMissing = !DirectoryExists(FEventsDir);
    if (FEventsDirWasMissing) CreateDirectoryA(FEventsDir.c_str(), nullptr);
    scheduler::RemoveLeftoverTemporaries(FEventsDir);
    // A save of Preferences.ini or Sections.ini ended half-way leaves its copy there.
    scheduler::RemoveLeftoverTemporaries(FSettingsDir);

    FLogFile = scheduler::GetSystemLogName(FSettingsDir);
    FLogs.LogFile = FLogFile;
    FEventList = std::make_unique<scheduler::TEventList>();
    FEventList->EventsDir = FEventsDir;
    // The callback captures this; FEventList is owned by the form, so the list cannot outlive it.
    FEventList->NotifyRunner = [this] { NotifyRunner(); };
    FSectionList.Clear();
}

void TfmReminder::UpgradeSettings() {
    scheduler::TStartup startup;
    SetUpStartup(startup);
    TFormUpgradeHost host(*this);
    startup.UpgradeSettings(host);
}

void TfmReminder::StartRunnerIfMissing() {
    scheduler::TStartup startup;
    SetUpStartup(startup);

    // The question is asked only on a non-NT system, when no runner window exists and start-up is
    // switched off.
    if (!scheduler::FindRunnerWindow() && FPrefs.DoNOTStartup && !scheduler::IsNtFamily()) {
        int answer = scheduler::ShowInfoMessage(
            "Vantick Tray-Icon is not running and has been configured to not run on start up of this "
            "computer.\r\n\r\nScheduled Events will not run without the Tray-Icon. Would you like to "
            "start the Vantick Tray-Icon now?",
            "Information", MB_YESNO, Handle());
        if (answer == IDYES) SwitchStartAtLogonOn();
    }
    // This check is repeated because the answer above may have switched start-up back on.
    if (scheduler::FindRunnerWindow() || FPrefs.DoNOTStartup) return;

    SetCurrentDirectoryA(FProgramDir.c_str());
    FLogs.WriteSystemLog("Starting Tray-Icon");
    // A result above 32 counts as started.
    if (scheduler::RunProgram(FProgramDir + "\\TICKRUN.EXE", "", "") > 32) return;
    // The Run value names the runner as the system starts it at logon.
    std::vector<std::string> command =
        SplitCommandLine(UpperCase(startup.GetStartup(FPrefs.DoNOTStartup, FPrefs.StartupAllUsers)));
    if (command.empty() || command[0].empty()) return;
    std::string parameters;
    for (size_t i = 1; i < command.size(); ++i) parameters += (i > 1 ? " " : "") + command[i];
    scheduler::RunProgram(command[0], parameters, "");
}

void TfmReminder::KeepServicesAndStartupCurrent() {
    // On NT the main service's path and parameters are rewritten to the current folder. Any error
    // is ignored.
    if (scheduler::IsNtFamily()) {
        try {
            scheduler::TRunnerServices services;
            SetUpRunnerServices(services);
            services.UpdateServiceParameters(scheduler::MainServiceName, FProgramDir + "\\Tickrun.exe",
                                             scheduler::ServiceAppParameters);
        } catch (const std::exception&) {
        }
    }

    try {
        scheduler::TStartup startup;
        SetUpStartup(startup);
        const bool allUsers = FPrefs.StartupAllUsers;
        const std::string run = startup.GetStartup(FPrefs.DoNOTStartup, allUsers);
        // A Run value that already holds this folder with "/LOGON" only needs the old shortcut
        // removed. Otherwise the Run entries are rewritten when start-up is on.
        if (scheduler::StartupValueHolds(run, FProgramDir, "/LOGON")) {
            startup.RemoveStartupShortcut();
        } else {
            if (!FPrefs.DoNOTStartup) {
                startup.RemoveStartupEntries();
                startup.SetStartup("/LOGON", allUsers);
            }
            if (FPrefs.StartBeforeLogon) startup.SetStartupService9x("");
        }
        // The before-logon entry is checked again and written only when it does not hold the
        // program folder.
        if (FPrefs.StartBeforeLogon &&
            !scheduler::StartupValueHolds(startup.GetStartupService9x(), FProgramDir, ""))
            startup.SetStartupService9x("");
    } catch (const std::exception&) {
    }
}

void TfmReminder::RemoveServicesOnFlag() {
    // The flag file is deleted even when the service was absent or its removal failed, so this
    // happens once per flag.
    if (!scheduler::FlagFileExists(FEventsDir, scheduler::ServiceFlagFile)) return;
    try {
        scheduler::TRunnerServices services;
        SetUpRunnerServices(services);
        std::string account;
        bool running = false, interactive = false;
        if (services.ServiceQuery(scheduler::MainServiceName, account, running, interactive))
            services.RemoveServices();
    } catch (const std::exception&) {
    }
    scheduler::DeleteFlagFile(FEventsDir, scheduler::ServiceFlagFile);
}

void TfmReminder::InstallServicesAtFirstRun() {
    scheduler::TRunnerServices services;
    SetUpRunnerServices(services);
    services.InstallServicesAtFirstRun();
}

std::vector<std::string> TfmReminder::UninstallEverything() {
    std::vector<std::string> failures;
    // Failures are collected as text instead of being thrown, and the remaining clean-up still
    // runs.
    if (scheduler::IsNtFamily()) {
        try {
            scheduler::TRunnerServices services;
            SetUpRunnerServices(services);
            // In this order; the first failure ends the block.
            auto step = [&](bool done, const std::string& what) {
                // Each failure message includes the services' LastError when one is set.
                if (!done) throw Exception(what + (services.LastError.empty() ? "" : ": " + services.LastError));
            };
            step(services.ServiceStop(scheduler::MainServiceName), "Could not stop the service Deskvant");
            step(services.ServiceStop(scheduler::LogonServiceName), "Could not stop the service DeskvantLogon");
            step(services.ServiceRemove(scheduler::MainServiceName), "Could not remove the service Deskvant");
            step(services.ServiceRemove(scheduler::LogonServiceName),
                 "Could not remove the service DeskvantLogon");
        } catch (const std::exception& error) {
            failures.push_back(error.what());
        }
    }

    // The runner may take a few requests to close; never more than ten.
    for (int attempt = 0; attempt < 10; ++attempt) {
        HWND runner = scheduler::FindRunnerWindow();
        if (!runner) break;
        // PostMessageA does not wait, so the runner window may still exist when the ten requests
        // are used up.
        PostMessageA(runner, WM_CLOSE, 0, 0);
    }

    scheduler::TStartup startup;
    SetUpStartup(startup);
    startup.RemoveStartupEntries();
    startup.RemoveStartupService9x();
    // Success is checked by reading back the Run entry for both the current user and all users.
    if (!startup.GetStartup(false, false).empty() || !startup.GetStartup(false, true).empty())
        failures.push_back("Could not remove the start-up entry of the Tray-Icon");
    return failures;
}
