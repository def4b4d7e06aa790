/*
 * Manages how the program starts with Windows and upgrades stored settings at start. Run values
 * under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, and the RunServices value for Windows 9x, are
 * read, written and removed with registry exceptions caught. A shortcut in the Startup folder can
 * also be deleted. UpgradeSettings plans steps from the Version stored in Preferences.ini, runs
 * each through RunStep against the host, and then stores the current version. Writes to
 * preferences go through whole-file changes, and a failed one is written to the system log.
 */
#include "core/Startup.h"

#include "core/AppGlobal.h"
#include "core/DesktopShortcut.h"
#include "core/EventKeys.h"
#include "core/ScramblerWin.h"
#include "core/SettingsFiles.h"

#include "win/Files.h"
#include "win/IniFiles.h"
#include "win/Registry.h"

#include <shlobj.h>

namespace scheduler {

namespace {

constexpr char PreferencesSection[] = "Preferences";

std::string ReadRunValue(HKEY root, const char* key) {
    vcl::TRegistry reg;
    reg.SetRootKey(root);
    // A key that cannot be opened reads as empty, and other registry exceptions reach the caller,
    // which catches them.
    if (!reg.OpenKeyReadOnly(key)) return "";
    return reg.ReadString(StartupValueName);
}

void WriteRunValue(HKEY root, const char* key, const std::string& command) {
    vcl::TRegistry reg;
    reg.SetRootKey(root);
    // OpenKey with create set makes the key when it is missing.
    if (reg.OpenKey(key, true)) reg.WriteString(StartupValueName, command);
}

void DeleteRunValue(HKEY root, const char* key) {
    vcl::TRegistry reg;
    reg.SetRootKey(root);
    // Only an existing value is deleted, and the key is never created here.
    if (reg.OpenKey(key, false) && reg.ValueExists(StartupValueName)) reg.DeleteValue(StartupValueName);
}

} // namespace

bool IsNtFamily() {
    // OsVersionCode 0 to 3 counts as the 9x family, the same test HasLegalNotice uses.
    return OsVersionCode < 0 || OsVersionCode > 3;
}

bool DeleteFileIfExists(const std::string& path) {
    // True when the file is gone, whether it was already missing or has just been deleted.
    return !vcl::FileExists(path) || vcl::DeleteFile(path);
}

void TStartup::WriteSystemLog(const std::string& text) const {
    // Without Logs, the text is dropped.
    if (Logs) Logs->WriteSystemLog(text);
}

void TStartup::WriteAdvancedLog(const std::string& text) const {
    if (Logs) Logs->WriteAdvancedLog(text);
}

std::string TStartup::GetStartup(bool doNotStartup, bool allUsers) const {
    // With doNotStartup set, the registry is not touched.
    if (doNotStartup) return "";
    try {
        vcl::TRegistry reg;
        reg.SetRootKey(allUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER);
        if (!reg.OpenKeyReadOnly(RunKey)) return "";
        std::string value = reg.ReadString(StartupValueName);
        WriteAdvancedLog((allUsers ? "GetStartupMachine=" : "GetStartupUser=") + value);
        return value;
    } catch (const vcl::Exception&) {
        return "";
    }
}

std::string TStartup::GetStartupService9x() const {
    try {
        std::string value = ReadRunValue(HKEY_LOCAL_MACHINE, RunServicesKey);
        WriteAdvancedLog("GetStartupService9x=" + value);
        return value;
    } catch (const vcl::Exception&) {
        return "";
    }
}

void TStartup::SetStartup(const std::string& parameters, bool allUsers) const {
    try {
        std::string command = StartupCommand(ProgramDir, parameters);
        WriteRunValue(allUsers ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, RunKey, command);
        WriteAdvancedLog("SetStartup=" + command);
    } catch (const vcl::Exception&) {
    }
}

void TStartup::SetStartupService9x(const std::string& parameters) const {
    // The RunServices value is written only outside the NT family.
    if (IsNtFamily()) return;
    try {
        std::string command = StartupCommand(ProgramDir, parameters);
        WriteRunValue(HKEY_LOCAL_MACHINE, RunServicesKey, command);
        WriteAdvancedLog("SetStartupService9x=" + command);
    } catch (const vcl::Exception&) {
    }
}

void TStartup::RemoveStartupEntries() const {
    // Each root is tried on its own, so a failure at one does not stop the cleanup of the other.
    for (HKEY root : {HKEY_LOCAL_MACHINE, HKEY_CURRENT_USER}) {
        try {
            DeleteRunValue(root, RunKey);
        } catch (const vcl::Exception&) {
        }
    }
}

void TStartup::RemoveStartupService9x() const {
    try {
        DeleteRunValue(HKEY_LOCAL_MACHINE, RunServicesKey);
    } catch (const vcl::Exception&) {
    }
}

void TStartup::RemoveStartupShortcut() const {
    std::string startup = GetShellFolderPath(CSIDL_STARTUP);
    // When the Startup folder cannot be resolved, there is nothing to remove.
    if (!startup.empty()) DeleteFileIfExists(startup + "\\" + StartupLinkName);
}

bool TStartup::RunFirstInstall(const std::string& firstArgument) const {
    const std::string marker = ProgramDir + "\\" + FirstRunMarker;
    // Nothing happens unless the first-run marker file exists.
    if (!vcl::FileExists(marker)) return false;
    bool started = false;
    // When this process was itself started with INSTALL, no second copy is launched.
    if (firstArgument != "INSTALL") {
        try {
            // Only a result above 32 counts as started.
            started = Processes.Run(ExeDir + "\\Scheduler.exe", "INSTALL", "3") > 32;
            Processes.Wait(1000);
            Processes.ToFront();
        } catch (...) {
            // The marker goes all the same, so that no later start tries again.
        }
    }
    DeleteFileIfExists(marker);
    return started;
}

std::string TStartup::ReadVersion() const {
    try {
        // A missing file or key gives an empty version.
        return vcl::TIniFile(SettingsDir + "\\Preferences.ini").ReadString(PreferencesSection, "Version", "");
    } catch (const vcl::Exception&) {
        return "";
    }
}

void TStartup::WriteVersion(const std::string& version) const {
    WritePreferenceKey("Version", version);
}

void TStartup::WritePreferenceKey(const std::string& key, const std::string& value) const {
    const std::string file = SettingsDir + "\\Preferences.ini";
    const TCommitResult result =
        ChangeSettingsFile(file, [&](TIniContent& ini) { ini.WriteString(PreferencesSection, key, value); });
    // A failed write is only logged, and the caller carries on.
    if (!result) WriteSystemLog(PreferencesNotSavedLogText(file, result.Error));
}

void TStartup::ResetIconCache() const {
    std::string folder = GetShellFolderPath(CSIDL_LOCAL_APPDATA);
    if (folder.empty()) return;
    std::string cache = folder + "\\IconCache.db";
    // This stops unless an existing cache file was actually deleted.
    if (!vcl::FileExists(cache) || !vcl::DeleteFile(cache)) return;
    // The file is recreated empty, and CREATE_NEW fails if it has reappeared meanwhile.
    HANDLE file =
        CreateFileA(cache.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

void TStartup::DefaultTrayIcon(TUpgradeHost& host) const {
    try {
        vcl::TIniFile ini(SettingsDir + "\\Preferences.ini");
        std::string icon = ini.ReadString(PreferencesSection, "TrayIcon", "");
        const std::string ownIcon = ExeDir + "\\alarmclock.ico";
        // Only an empty setting is replaced, and only when the program's own icon file exists.
        bool defaulted = icon.empty() && vcl::FileExists(ownIcon);
        if (defaulted) icon = ownIcon;
        host.SetTrayIcon(icon, defaulted);
        // The icon is stored only when it was defaulted, so a user's own choice is never
        // rewritten.
        if (defaulted) WritePreferenceKey("TrayIcon", icon);
    } catch (const vcl::Exception&) {
    }
}

void TStartup::RepairStartupEntries(TUpgradeHost& host) const {
    // When the host does not start at logon, GetStartup is asked with doNotStartup set, so the
    // registry is not read.
    if (!StartupValueHolds(GetStartup(!host.StartAtLogon(), host.AllUsers()), ProgramDir, "")) {
        if (host.StartAtLogon()) {
            // Old values under both roots are removed before the new one goes to the chosen root.
            RemoveStartupEntries();
            SetStartup("/LOGON", host.AllUsers());
        }
        if (host.StartBeforeLogon()) SetStartupService9x("");
    }
    // The 9x service entry is checked on its own, so it is repaired even when the Run value was
    // fine.
    if (host.StartBeforeLogon() && !StartupValueHolds(GetStartupService9x(), ProgramDir, ""))
        SetStartupService9x("");
}

void TStartup::RunStep(TUpgradeStep step, TUpgradeHost& host) const {
    using S = TUpgradeStep;
    const std::string line = UpgradeLogLine(step);
    switch (step) {
    case S::To301:
        host.LoadPreferences();
        host.SavePreferences();
        WriteSystemLog(line);
        RemoveStartupEntries();
        SetStartup("/LOGON", host.AllUsers());
        break;
    case S::To302:
        host.LoadPreferences();
        // The first keypress is {ENTER} only when Windows shows a legal notice before logon, and
        // the second is always {ENTER}.
        host.SetKeypressPreferences(HasLegalNotice() ? "{ENTER}" : "", "{ENTER}");
        host.SavePreferences();
        WriteSystemLog(line);
        break;
    case S::To313:
        WriteSystemLog(line);
        host.LoadPreferences();
        host.SwitchOffMultiThreaded();
        host.SavePreferences();
        break;
    case S::To331:
        WriteSystemLog(line);
        host.LoadPreferences();
        host.SavePreferences();
        RepairStartupEntries(host);
        break;
    case S::To400:
        WriteSystemLog(line);
        // Only for OsVersionCode 51 and above.
        if (OsVersionCode >= 51) {
            ResetIconCache();
            DefaultTrayIcon(host);
        }
        break;
    default:
        WriteSystemLog(line);
        break;
    }
}

void TStartup::UpgradeSettings(TUpgradeHost& host) const {
    // The plan comes from the stored Version, and nothing runs or is written when the plan asks
    // for no version write.
    TUpgradePlan plan = PlanUpgrade(ReadVersion());
    if (!plan.WriteVersion) return;
    try {
        // Steps run in the plan's order, and an exception skips the ones still to come.
        for (TUpgradeStep step : plan.Steps)
            RunStep(step, host);
    } catch (...) {
        // A failed step leaves the rest undone; the version is stored all the
        // same, so that the upgrade does not run again at every start.
    }
    WriteVersion(CurrentSettingsVersion);
}

} // namespace scheduler
