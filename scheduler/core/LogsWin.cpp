/*
 * Reads the system log's path from the preferences, with its folder shortened to the system's
 * short form when one is returned.
 */
#include "core/LogsWin.h"

#include "rtl/Paths.h"
#include "win/Files.h"
#include "win/IniFiles.h"

namespace scheduler {

std::string GetSystemLogName(const std::string& settingsDir) {
    try {
        vcl::TIniFile ini(vcl::IncludeTrailingPathDelimiter(settingsDir) + "Preferences.ini");
        // The default "true" means a missing key keeps logging on; any other text, "True"
        // included, turns it off.
        if (ini.ReadString("Preferences", "LogFile", "true") != "true") return "";
        std::string name = ini.ReadString("Preferences", "LogFileName", "");
        if (name.empty()) return "";
        std::string folder = vcl::ExtractFileDir(name);
        if (folder.empty()) return name;
        std::string shortFolder = vcl::ExtractShortPathName(folder);
        if (shortFolder.empty()) shortFolder = folder;
        return vcl::IncludeTrailingPathDelimiter(shortFolder) + vcl::ExtractFileName(name);
    } catch (...) {
        return "";
    }
}

} // namespace scheduler
