#include "core/BackupEvents.h"

#include "core/SrvCtrl.h"

#include "rtl/Paths.h"

#include "win/Files.h"

namespace scheduler {

namespace {

// Empties the found-files list however the copy loop ends.
class ClearOnExit {
  public:
    explicit ClearOnExit(vcl::TStringList& list) : list_(list) {}
    ~ClearOnExit() { list_.Clear(); }
    ClearOnExit(const ClearOnExit&) = delete;
    ClearOnExit& operator=(const ClearOnExit&) = delete;

  private:
    vcl::TStringList& list_;
};

void CopyOne(const std::string& source, const std::string& target, TCopyReport& report) {
    if (!vcl::FileExists(source)) return;
    if (vcl::CopyFile(source, target, false))
        ++report.Copied;
    else
        report.Failed.push_back(source + " (" + SysErrorMessage(GetLastError()) + ")");
}

// Each entry's file into the folder under its own name, while the window stays.
void CopyFound(const vcl::TStringList& foundFiles, const std::string& folder,
               const std::function<bool()>& closing, TCopyReport& report) {
    for (const std::string& entry : foundFiles) {
        if (closing && closing()) {
            report.Stopped = true;
            return;
        }
        std::string source = entry.substr(0, entry.find('|'));
        if (source.empty()) continue;
        CopyOne(source, vcl::IncludeTrailingPathDelimiter(folder) + vcl::ExtractFileName(source), report);
    }
}

std::string ResultMessage(const TCopyReport& report, const char* done, const char* what) {
    if (report.Ok()) return done;
    std::string text = std::string(what) + " Failed";
    if (report.Failed.empty()) return text + ": stopped before all files were copied.";
    text += ", these files were not copied:";
    const size_t shown = std::min<size_t>(report.Failed.size(), 10);
    for (size_t i = 0; i < shown; ++i)
        text += "\r" + report.Failed[i];
    if (report.Failed.size() > shown)
        text += "\r... and " + std::to_string(report.Failed.size() - shown) + " more";
    return text;
}

} // namespace

TCopyReport BackupEventFiles(vcl::TStringList& foundFiles, const std::string& settingsDir,
                             const std::string& folder, const std::function<bool()>& closing) {
    ClearOnExit clear(foundFiles);
    TCopyReport report;
    CopyFound(foundFiles, folder, closing, report);
    // The settings files go along even when the window started closing mid-loop.
    const std::string target = vcl::IncludeTrailingPathDelimiter(folder);
    CopyOne(settingsDir + "\\Preferences.INI", target + "Preferences.ini", report);
    CopyOne(settingsDir + "\\Sections.INI", target + "Sections.ini", report);
    return report;
}

TCopyReport RestoreEventFiles(vcl::TStringList& foundFiles, const std::string& folder,
                              const std::string& eventsDir, const std::string& settingsDir,
                              const std::function<bool()>& closing) {
    ClearOnExit clear(foundFiles);
    TCopyReport report;
    CopyFound(foundFiles, eventsDir, closing, report);
    const std::string source = vcl::IncludeTrailingPathDelimiter(folder);
    CopyOne(source + "Preferences.INI", settingsDir + "\\Preferences.INI", report);
    CopyOne(source + "Sections.INI", settingsDir + "\\Sections.INI", report);
    return report;
}

std::string BackupResultMessage(const TCopyReport& report) {
    return ResultMessage(report, BackupCompleteMessage, "Backup");
}

std::string RestoreResultMessage(const TCopyReport& report) {
    return ResultMessage(report, RestoreCompleteMessage, "Restore");
}

} // namespace scheduler
