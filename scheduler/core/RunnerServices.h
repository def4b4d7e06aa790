// The runner's two Windows services: Deskvant (Ticksvc.exe, which starts the
// runner with "/service" as its Parameters key says) and DeskvantLogon
// (TickLogon.exe). Created, started, stopped, queried and removed here; the
// preferences window's Services page shows the results.
#pragma once

#include "core/Logs.h"
#include "core/ProcessHooks.h"
#include "core/SrvCtrl.h"

#include <string>

namespace scheduler {

inline constexpr char MainServiceName[] = "Deskvant";
inline constexpr char LogonServiceName[] = "DeskvantLogon";
inline constexpr char MainServiceDisplayName[] = "Vantick Service";
inline constexpr char LogonServiceDisplayName[] = "Vantick Logon";
inline constexpr char MainServicePrefix[] = "Vantick Service: ";
inline constexpr char LogonServicePrefix[] = "Vantick LOGON Service: ";
inline constexpr char ServiceAppParameters[] = "/service";

inline constexpr char ServicesAdminQuestion[] =
    "Accessing Service information requires Administrator privileges. Do you wish to continue?";
inline constexpr char ServicesNoAccessMessage[] =
    "Unable to access Service Information, make sure you have administrator privileges.";

// "SYSTEM\CurrentControlSet\Services\" + name, under HKEY_LOCAL_MACHINE.
std::string ServiceKeyPath(const std::string& name);

// The status text after the prefix for a GetState value and the start account:
// "Running (LocalSystem)", "Paused (...)", "Stopped (...)", "Unknown".
std::string ServiceStateText(int state, const std::string& account);

// The two status lines of the Services page.
struct TServiceStatusLines {
    bool Connected = false; // false: the manager refused, both lines end in "Unknown"
    std::string Main;
    std::string Logon;
};

// What a Services page command asks the window to do afterwards.
struct TServiceCommandResult {
    std::string Message; // shown with the caption "Information" when not empty
    bool Refresh = true; // refresh the status lines
};

class TRunnerServices {
  public:
    TRunnerServices();

    std::string ProgramDir; // where the runner and the service programs lie
    std::string EventsDir;  // where service.flg lies
    std::string ExeDir;     // folder of the running program file
    const TLogs* Logs = nullptr;
    TProcessHooks Processes;
    TSrvCtrl SrvCtrl;
    // The system's text of the last failed stop or start, for the caller's report.
    std::string LastError;

    // Active false, KeyName empty, Active true; a refused connection raises.
    void Reconnect();

    // Rewrites Application and AppParameters of an existing Parameters key when
    // Application differs; true when the key exists.
    bool UpdateServiceParameters(const std::string& name, const std::string& application,
                                 const std::string& parameters);
    // Writes both values into the Parameters key of an existing service; false
    // when the service has no key or the write fails.
    bool ServiceSetParameters(const std::string& name, const std::string& application,
                              const std::string& parameters);
    // True when installed; running is state 3, interactive the type bit 0x100.
    // A refused connection raises; every other error gives not installed.
    bool ServiceQuery(const std::string& name, std::string& account, bool& running, bool& interactive);
    // Stops the service when it is not stopped and waits for it. False when the
    // stop failed (LastError tells why); a service that does not exist needs no stop.
    bool ServiceStop(const std::string& name);
    // Stops a running service first; true when it is gone (or never was).
    bool ServiceRemove(const std::string& name);
    // Creates the service (automatic, own process, interactive, LocalSystem)
    // unless it exists; the main service gets its Parameters key either way.
    bool ServiceCreate(const std::string& name, const std::string& displayName, const std::string& program);
    // Starts the service unless it runs, waiting until it does.
    bool ServiceStart(const std::string& name);
    // The "INSTALL" process: creates, sets up and starts what is missing.
    void InstallServicesAtFirstRun();
    // Deskvant runs, or service.flg says the runner works as a service.
    bool IsSchedulerServiceRunning(bool closing);

    TServiceStatusLines RefreshServiceStatus();
    // A refused connection on Vista or later in a limited token: the user may
    // let TickAdmin.exe do the service work elevated.
    bool ShouldOfferElevation() const;
    // Starts ExeDir\TickAdmin.exe "SCHEDULER SERVICES" hidden; true when started.
    bool StartServiceAdministration() const;

    // The Services page's Install, Remove, Start and Stop Service commands. A
    // refused connection raises to the caller.
    TServiceCommandResult InstallServices();
    TServiceCommandResult RemoveServices();
    TServiceCommandResult StartServices();
    TServiceCommandResult StopServices();

  private:
    // Opens the service in SrvCtrl; false (with the service closed) when it cannot.
    bool OpenByName(const std::string& name);
    bool Probe(const std::string& name, bool& running);
    std::string StatusLine(const std::string& name, const std::string& prefix);
    // Stops the service when it is not stopped; whether it needed a stop. A
    // failed stop adds to the message.
    bool StopIfNeeded(const std::string& name, const std::string& displayName, std::string& message);
    void WriteAdvancedLog(const std::string& text) const;
    std::string RunnerPath() const { return ProgramDir + "\\Tickrun.exe"; }
};

} // namespace scheduler
