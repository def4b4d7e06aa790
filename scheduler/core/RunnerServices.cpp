/*
 * Installs, removes, starts, stops and reports on the scheduler's two services, along with the
 * registry parameters the main one reads. Queries and control go through the shared SrvCtrl
 * object. Each public operation first resets it with Reconnect and then points it at one service
 * by name. Creation and deletion go through a fresh service-manager handle from Manager.
 * Multi-service commands gather failures into one message joined by blank lines, while
 * single-service calls record them in LastError. Deletion paths clear SrvCtrl's key name first so
 * it lets go of the service.
 */
#include "core/RunnerServices.h"

#include "core/AppGlobal.h"
#include "core/Runner.h"
#include "core/Startup.h"
#include "core/StartupRules.h"

#include "rtl/Strings.h"

#include "win/Files.h"
#include "win/Registry.h"

#include <tuple>

namespace scheduler {

namespace {

// Each created service runs in its own process and may interact with the desktop.
constexpr DWORD RunnerServiceType = SERVICE_WIN32_OWN_PROCESS | SERVICE_INTERACTIVE_PROCESS;

bool IsMainService(const std::string& name) {
    // The name is upper-cased before comparing, so any letter case of the main service's name
    // matches.
    return vcl::AnsiUpperCase(name) == "DESKVANT";
}

// The program path is quoted when it holds a blank, or the system would first
// run "C:\Program.exe" and its kin as LocalSystem.
bool CreateRunnerService(SC_HANDLE manager, const std::string& name, const std::string& displayName,
                         const std::string& program) {
    SC_HANDLE service =
        CreateServiceA(manager, name.c_str(), displayName.c_str(), SERVICE_ALL_ACCESS, RunnerServiceType,
                       SERVICE_AUTO_START, SERVICE_ERROR_IGNORE, QuotedProgramPath(program).c_str(), nullptr,
                       nullptr, nullptr, nullptr, nullptr);
    // On failure, GetLastError is left as CreateServiceA set it, for the caller's message.
    if (!service) return false;
    // Only the handle is closed; the created service stays installed.
    CloseServiceHandle(service);
    return true;
}

bool DeleteByName(SC_HANDLE manager, const std::string& name) {
    SC_HANDLE service = OpenServiceA(manager, name.c_str(), SERVICE_ALL_ACCESS);
    if (!service) return false;
    bool deleted = DeleteService(service);
    // Captured before CloseServiceHandle, which may change the last error.
    const DWORD error = GetLastError();
    CloseServiceHandle(service);
    SetLastError(error); // the caller reports why
    return deleted;
}

// Owns one service-manager handle for a scope; copying is deleted so the handle is closed exactly
// once, and a null handle means the open failed.
class Manager {
  public:
    Manager() : handle_(OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)) {}
    ~Manager() {
        if (handle_) CloseServiceHandle(handle_);
    }
    Manager(const Manager&) = delete;
    Manager& operator=(const Manager&) = delete;
    SC_HANDLE Handle() const { return handle_; }

  private:
    SC_HANDLE handle_;
};

void AddLine(std::string& message, const std::string& text) {
    // Two CRs go between entries and none before the first.
    if (!message.empty()) message += "\r\r";
    message += text;
}

// Taken right after the manager refused to open.
std::string ManagerRefusal() {
    return "Unable to open the service manager:\r" + SysErrorMessage(GetLastError());
}

} // namespace

std::string ServiceKeyPath(const std::string& name) {
    return "SYSTEM\\CurrentControlSet\\Services\\" + name;
}

std::string ServiceStateText(int state, const std::string& account) {
    // Start-pending counts as running and continue-pending as stopped; any other value gives
    // Unknown without the account.
    switch (state) {
    case ssStartPending:
    case ssRunning:
        return "Running (" + account + ")";
    case ssPausePending:
    case ssPaused:
        return "Paused (" + account + ")";
    case ssStopped:
    case ssStopPending:
    case ssContinuePending:
        return "Stopped (" + account + ")";
    default:
        return "Unknown";
    }
}

TRunnerServices::TRunnerServices() {
    SrvCtrl.VerifyAction = true;
    SrvCtrl.TimeOut = 30000;
}

void TRunnerServices::WriteAdvancedLog(const std::string& text) const {
    if (Logs) Logs->WriteAdvancedLog(text);
}

void TRunnerServices::Reconnect() {
    // Closes and reopens the SrvCtrl connection with no service selected, so no earlier selection
    // carries into the next operation.
    SrvCtrl.SetActive(false);
    SrvCtrl.SetKeyName("");
    SrvCtrl.SetActive(true);
}

bool TRunnerServices::OpenByName(const std::string& name) {
    try {
        // SetKeyName throws when the service cannot be opened; only a vcl::Exception maps to
        // false.
        SrvCtrl.SetKeyName(name);
        return true;
    } catch (const vcl::Exception&) {
        return false;
    }
}

bool TRunnerServices::Probe(const std::string& name, bool& running) {
    running = false;
    if (!OpenByName(name)) return false;
    try {
        // A state that cannot be read leaves running false, yet the service still counts as
        // present.
        running = SrvCtrl.GetState() == ssRunning;
    } catch (const vcl::Exception&) {
    }
    return true;
}

bool TRunnerServices::UpdateServiceParameters(const std::string& name, const std::string& application,
                                              const std::string& parameters) {
    // found becomes true once the Parameters key opens (it is never created here), so a later
    // registry exception still returns true.
    bool found = false;
    try {
        vcl::TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        if (!reg.OpenKey(ServiceKeyPath(name) + "\\Parameters", false)) return false;
        found = true;
        // Both values are rewritten only when Application differs; an equal Application leaves
        // AppParameters untouched even if the parameters differ.
        if (reg.ReadString("Application") != application) {
            reg.WriteString("Application", application);
            reg.WriteString("AppParameters", parameters);
        }
        WriteAdvancedLog("ServicePath=" + application);
    } catch (const vcl::Exception&) {
    }
    return found;
}

bool TRunnerServices::ServiceSetParameters(const std::string& name, const std::string& application,
                                           const std::string& parameters) {
    try {
        vcl::TRegistry reg;
        reg.SetRootKey(HKEY_LOCAL_MACHINE);
        // The service key must already exist; only its Parameters subkey may be created.
        if (!reg.KeyExists(ServiceKeyPath(name)) || !reg.OpenKey(ServiceKeyPath(name) + "\\Parameters", true))
            return false;
        reg.WriteString("Application", application);
        reg.WriteString("AppParameters", parameters);
        WriteAdvancedLog("Set Service Command=" + application);
        return true;
    } catch (const vcl::Exception&) {
        return false;
    }
}

bool TRunnerServices::ServiceQuery(const std::string& name, std::string& account, bool& running,
                                   bool& interactive) {
    account.clear();
    // All outputs are reset first, and again on failure, since SetKeyName or GetServiceConfig can
    // throw after running was already set.
    running = interactive = false;
    Reconnect();
    try {
        SrvCtrl.SetKeyName(name);
        running = SrvCtrl.GetState() == ssRunning;
        TServiceConfig config;
        SrvCtrl.GetServiceConfig(config);
        account = config.ServiceStartName;
        interactive = (config.ServiceType & SERVICE_INTERACTIVE_PROCESS) != 0;
        return true;
    } catch (const vcl::Exception&) {
        account.clear();
        running = interactive = false;
        return false;
    }
}

bool TRunnerServices::ServiceStop(const std::string& name) {
    Reconnect();
    try {
        SrvCtrl.SetKeyName(name);
    } catch (const ESrvCtrlException& e) {
        // A service that does not exist counts as stopped; other failures of this exception type
        // are recorded in LastError.
        if (e.ErrorCode() == ERROR_SERVICE_DOES_NOT_EXIST) return true;
        LastError = e.Message();
        return false;
    }
    try {
        // Stop is requested in any state but ssStopped, pending states included.
        if (SrvCtrl.GetState() != ssStopped) SrvCtrl.Stop();
        return true;
    } catch (const vcl::Exception& e) {
        LastError = e.Message();
        return false;
    }
}

bool TRunnerServices::ServiceRemove(const std::string& name) {
    Reconnect();
    bool running = false;
    bool installed = Probe(name, running);
    bool stopped = true;
    if (running) {
        stopped = ServiceStop(name);
        // The wait follows a stop attempt even when the stop failed.
        Processes.Wait(1000);
    }
    // A service that was never there counts as removed successfully, with nothing to delete.
    if (!installed) return true;
    // Our own handle would keep the service marked for deletion instead of gone.
    SrvCtrl.SetKeyName("");
    Manager manager;
    if (!manager.Handle()) return false;
    // Deletion is attempted even after a failed stop, but the result is then false.
    return DeleteByName(manager.Handle(), name) && stopped;
}

bool TRunnerServices::ServiceCreate(const std::string& name, const std::string& displayName,
                                    const std::string& program) {
    Reconnect();
    // An existing service keeps its configuration; only the main one gets its parameters
    // rewritten.
    if (OpenByName(name)) {
        if (IsMainService(name)) ServiceSetParameters(name, RunnerPath(), ServiceAppParameters);
        return true;
    }
    Manager manager;
    if (!manager.Handle()) return false;
    bool created = CreateRunnerService(manager.Handle(), name, displayName, program);
    // Runs even after a failed create; ServiceSetParameters then finds no service key and returns
    // false.
    if (IsMainService(name)) ServiceSetParameters(name, RunnerPath(), ServiceAppParameters);
    return created;
}

bool TRunnerServices::ServiceStart(const std::string& name) {
    Reconnect();
    try {
        SrvCtrl.SetKeyName(name);
        if (SrvCtrl.GetState() != ssRunning) SrvCtrl.Start();
        return true;
    } catch (const vcl::Exception& e) {
        LastError = e.Message();
        return false;
    }
}

void TRunnerServices::InstallServicesAtFirstRun() {
    try {
        // The marker is deleted first, so it is gone even if a later step throws.
        DeleteFileIfExists(ProgramDir + "\\" + FirstRunMarker);
        std::string account;
        bool running = false, interactive = false;
        // account, running and interactive are scratch outputs shared by every query and
        // overwritten by each one.
        bool main = ServiceQuery(MainServiceName, account, running, interactive);
        bool logon = ServiceQuery(LogonServiceName, account, running, interactive);
        if (!main) ServiceCreate(MainServiceName, MainServiceDisplayName, ProgramDir + "\\Ticksvc.exe");
        if (!logon) ServiceCreate(LogonServiceName, LogonServiceDisplayName, ProgramDir + "\\TickLogon.exe");
        ServiceSetParameters(MainServiceName, RunnerPath(), ServiceAppParameters);
        for (const char* name : {MainServiceName, LogonServiceName})
            if (ServiceQuery(name, account, running, interactive) && !running) ServiceStart(name);
        if (Logs) Logs->WriteSystemLog("Services Installed");
    } catch (const vcl::Exception&) {
        // What was done stays done; the Services page shows the rest.
    }
}

bool TRunnerServices::IsSchedulerServiceRunning(bool closing) {
    // While closing, the answer is false without any query.
    if (closing) return false;
    bool running = false;
    try {
        std::string account;
        bool interactive = false;
        ServiceQuery(MainServiceName, account, running, interactive);
    } catch (const vcl::Exception&) {
        running = false;
    }
    // service.flg in the Events folder counts as running even when the query says otherwise or
    // fails.
    return running || FlagFileExists(EventsDir, ServiceFlagFile);
}

std::string TRunnerServices::StatusLine(const std::string& name, const std::string& prefix) {
    const std::string notInstalled = prefix + "Not Installed";
    // A service that cannot be opened and one whose state or account cannot be read both show as
    // Not Installed.
    if (!OpenByName(name)) return notInstalled;
    try {
        std::string account = SrvCtrl.GetStartName();
        return prefix + ServiceStateText(SrvCtrl.GetState(), account);
    } catch (const vcl::Exception&) {
        return notInstalled;
    }
}

TServiceStatusLines TRunnerServices::RefreshServiceStatus() {
    TServiceStatusLines lines;
    try {
        Reconnect();
    } catch (const vcl::Exception&) {
        lines.Main = std::string(MainServicePrefix) + "Unknown";
        lines.Logon = std::string(LogonServicePrefix) + "Unknown";
        return lines;
    }
    // Connected stays false only when Reconnect itself throws.
    lines.Connected = true;
    lines.Main = StatusLine(MainServiceName, MainServicePrefix);
    lines.Logon = StatusLine(LogonServiceName, LogonServicePrefix);
    return lines;
}

bool TRunnerServices::ShouldOfferElevation() const {
    return OsVersionCode >= 60 && Processes.Elevation() == 3;
}

bool TRunnerServices::StartServiceAdministration() const {
    return Processes.Run(ExeDir + "\\TickAdmin.exe", "SCHEDULER SERVICES", "3") > 32;
}

TServiceCommandResult TRunnerServices::InstallServices() {
    Reconnect();
    bool running = false;
    bool main = Probe(MainServiceName, running);
    // Only presence matters here; both probes share one running flag.
    bool logon = Probe(LogonServiceName, running);
    if (main && logon) {
        ServiceSetParameters(MainServiceName, RunnerPath(), ServiceAppParameters);
        // With both services present, the main service's parameters are still refreshed.
        return {"Services Already Installed.", false};
    }
    TServiceCommandResult result;
    if (!main) {
        Manager manager;
        // A refusal to open the manager returns that message alone, leaving out lines gathered so
        // far.
        if (!manager.Handle()) return {ManagerRefusal(), false};
        if (!CreateRunnerService(manager.Handle(), MainServiceName, MainServiceDisplayName,
                                 Processes.ShortPath(ProgramDir) + "\\Ticksvc.exe"))
            AddLine(result.Message, "Unable to install " + std::string(MainServiceDisplayName) + ":\r" +
                                        SysErrorMessage(GetLastError()));
        // Parameters are set after creation whether or not it succeeded.
        ServiceSetParameters(MainServiceName, RunnerPath(), ServiceAppParameters);
    }
    if (!logon) {
        Manager manager;
        if (!manager.Handle()) return {ManagerRefusal(), false};
        if (!CreateRunnerService(manager.Handle(), LogonServiceName, LogonServiceDisplayName,
                                 ProgramDir + "\\TickLogon.exe"))
            AddLine(result.Message, "Unable to install " + std::string(LogonServiceDisplayName) + ":\r" +
                                        SysErrorMessage(GetLastError()));
    }
    Processes.Wait(1000);
    return result;
}

TServiceCommandResult TRunnerServices::RemoveServices() {
    Reconnect();
    bool mainRunning = false, logonRunning = false;
    bool main = Probe(MainServiceName, mainRunning);
    bool logon = Probe(LogonServiceName, logonRunning);
    TServiceCommandResult result;
    if (mainRunning || logonRunning) {
        // Stop failures replace the message, and later deletion failures are appended to it.
        result.Message = StopServices().Message;
        Processes.Wait(1000);
    }
    if (!main && !logon) {
        // With neither service present, service.flg is still deleted.
        DeleteFlagFile(EventsDir, ServiceFlagFile);
        result.Message = "Services Not Installed.";
        return result;
    }
    // Releases SrvCtrl's hold on a service before deleting, as ServiceRemove does.
    SrvCtrl.SetKeyName("");
    for (const auto& [installed, name, displayName] :
         {std::tuple{main, MainServiceName, MainServiceDisplayName},
          std::tuple{logon, LogonServiceName, LogonServiceDisplayName}}) {
        if (!installed) continue;
        // Opens a new manager handle per service; a refusal ends the loop with the failures so far
        // plus the refusal.
        Manager manager;
        if (!manager.Handle()) {
            AddLine(result.Message, ManagerRefusal());
            return {result.Message, false};
        }
        if (!DeleteByName(manager.Handle(), name))
            AddLine(result.Message,
                    "Unable to remove " + std::string(displayName) + ":\r" + SysErrorMessage(GetLastError()));
    }
    Processes.Wait(1000);
    // service.flg is deleted only after the deletes and the wait.
    DeleteFlagFile(EventsDir, ServiceFlagFile);
    return result;
}

TServiceCommandResult TRunnerServices::StartServices() {
    Reconnect();
    bool alreadyRunning = true;
    TServiceCommandResult result;
    for (const auto& [name, displayName] : {std::pair{MainServiceName, MainServiceDisplayName},
                                            std::pair{LogonServiceName, LogonServiceDisplayName}}) {
        bool running = false;
        // One that cannot be opened is not installed: the status lines say so.
        if (OpenByName(name)) {
            try {
                running = SrvCtrl.GetState() == ssRunning;
                if (!running) SrvCtrl.Start();
            } catch (const vcl::Exception& e) {
                LastError = e.Message();
                AddLine(result.Message, "Unable to start " + std::string(displayName) + ":\r" + e.Message());
            }
        }
        // A service that cannot be opened counts as not running. For example, with the main one
        // running and the other not installed, the result is the empty message rather than
        // Services Already Running.
        alreadyRunning = alreadyRunning && running;
    }
    if (alreadyRunning) return {"Services Already Running.", false};
    return result;
}

bool TRunnerServices::StopIfNeeded(const std::string& name, const std::string& displayName,
                                   std::string& message) {
    // Returns whether a stop was attempted. It is false for a service that cannot be opened, is
    // already stopped or whose state cannot be read, and true even when Stop itself threw.
    if (!OpenByName(name)) return false;
    try {
        if (SrvCtrl.GetState() == ssStopped) return false;
    } catch (const vcl::Exception&) {
        return false;
    }
    try {
        SrvCtrl.Stop();
    } catch (const vcl::Exception& e) {
        LastError = e.Message();
        AddLine(message, "Unable to stop " + displayName + ":\r" + e.Message());
    }
    return true;
}

TServiceCommandResult TRunnerServices::StopServices() {
    Reconnect();
    TServiceCommandResult result;
    bool main = StopIfNeeded(MainServiceName, MainServiceDisplayName, result.Message);
    bool logon = StopIfNeeded(LogonServiceName, LogonServiceDisplayName, result.Message);
    // The message is Already Stopped only when neither service needed a stop; failures of
    // attempted stops stay in the message.
    if (!main && !logon) result.Message = "Services Already Stopped.";
    // service.flg is deleted whatever the outcome.
    DeleteFlagFile(EventsDir, ServiceFlagFile);
    return result;
}

} // namespace scheduler
