// Start of the tray runner at logon (the Run value, the RunServices value of
// Windows 9x, the old Startup-folder link), the first-run start that the marker
// INSTALL.TXT asks for, and the settings upgrade run once per installed version.
// Registry and file errors are ignored everywhere: a reader that fails answers
// with the empty text, which the repairs take for a missing entry.
#pragma once

#include "core/Logs.h"
#include "core/ProcessHooks.h"
#include "core/StartupRules.h"

#include <string>

namespace scheduler {

inline constexpr char RunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
inline constexpr char RunServicesKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\RunServices";
inline constexpr char StartupValueName[] = "Tickrun";
inline constexpr char StartupLinkName[] = "Vantick.lnk";
inline constexpr char FirstRunMarker[] = "INSTALL.TXT";

// Not Windows 95, 98, 98 SE or ME by OsVersionCode (an unknown version counts as NT).
bool IsNtFamily();

// Erases the file when it exists; false only when it exists and stays.
bool DeleteFileIfExists(const std::string& path);

// What the upgrade steps need of the preferences, which the main form keeps.
class TUpgradeHost {
  public:
    virtual ~TUpgradeHost() = default;
    virtual void LoadPreferences() = 0;
    virtual void SavePreferences() = 0;
    // The loaded values: start at logon (not DoNOTStartup), start before logon
    // (Windows 9x), and "Vantick runs for ALL users of this computer".
    virtual bool StartAtLogon() = 0;
    virtual bool StartBeforeLogon() = 0;
    virtual bool AllUsers() = 0;
    virtual void SetKeypressPreferences(const std::string& keysBefore, const std::string& keyLock) = 0;
    virtual void SwitchOffMultiThreaded() = 0;
    // The tray-icon setting read by DefaultTrayIcon; defaulted when it was just
    // set to the program's own icon (the preferences page then shows it).
    virtual void SetTrayIcon(const std::string& path, bool defaulted) = 0;
};

class TStartup {
  public:
    std::string ProgramDir;  // where Tickrun.exe and INSTALL.TXT lie
    std::string SettingsDir; // where Preferences.ini lies
    std::string ExeDir;      // folder of the running program file
    const TLogs* Logs = nullptr;
    TProcessHooks Processes;

    // The Run value, empty while start at logon is switched off.
    std::string GetStartup(bool doNotStartup, bool allUsers) const;
    std::string GetStartupService9x() const;
    void SetStartup(const std::string& parameters, bool allUsers) const;
    // Only on Windows 9x.
    void SetStartupService9x(const std::string& parameters) const;
    void RemoveStartupEntries() const;
    void RemoveStartupService9x() const;
    void RemoveStartupShortcut() const;

    // With the marker present and unless this is the "INSTALL" process itself,
    // starts ExeDir\Scheduler.exe "INSTALL" hidden; the marker goes in any case.
    // True when the install process was started.
    bool RunFirstInstall(const std::string& firstArgument) const;

    std::string ReadVersion() const;
    void WriteVersion(const std::string& version) const;
    void ResetIconCache() const;
    void DefaultTrayIcon(TUpgradeHost& host) const;
    void UpgradeSettings(TUpgradeHost& host) const;

  private:
    void WriteSystemLog(const std::string& text) const;
    void WriteAdvancedLog(const std::string& text) const;
    void RunStep(TUpgradeStep step, TUpgradeHost& host) const;
    // One key of [Preferences], the file changed whole; a failure is logged.
    void WritePreferenceKey(const std::string& key, const std::string& value) const;
    void RepairStartupEntries(TUpgradeHost& host) const;
};

} // namespace scheduler
