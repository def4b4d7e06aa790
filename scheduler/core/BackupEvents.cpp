#include "core/BackupEvents.h"

#include "core/WholeFiles.h"

#include "rtl/Paths.h"
#include "rtl/Strings.h"

#include "win/Files.h"

#include <algorithm>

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

bool IsSettingsFile(const std::string& path) {
    const std::string name = vcl::UpperCase(vcl::ExtractFileName(path));
    return name == "PREFERENCES.INI" || name == "SECTIONS.INI";
}

// Why a target was left as it was. The store's own words fit an event file of
// the Events folder; a read-only file, a backup folder and the settings files
// get plainer ones.
std::string Reason(TCommitError error, const std::string& target, bool inEventsFolder) {
    if (error != TCommitError::NoRoom && IsMarkedReadOnly(target))
        return CommitErrorText(TCommitError::ReadOnly, TFileKind::Other);
    return CommitErrorText(error,
                           inEventsFolder && !IsSettingsFile(target) ? TFileKind::Event : TFileKind::Other);
}

// A source that a writer holds for a moment is read once it lets go.
TCommitError ReadSource(const std::string& path, std::string& bytes) {
    bool readOnly = false;
    return ReadFileWhole(path, bytes, readOnly, GetTickCount(), CommitWaitMs);
}

// The source's bytes in place of the target, whole or not at all.
void CopyOne(const std::string& source, const std::string& target, bool inEventsFolder, TCopyReport& report) {
    std::string bytes;
    const TCommitError read = ReadSource(source, bytes);
    if (read == TCommitError::Missing) return;
    if (read != TCommitError::None) {
        report.Failed.push_back(target + ": " + source + " cannot be read");
        return;
    }
    TCommitResult put{TCommitError::Held};
    {
        // Other windows of this program change these files in the same turn.
        TFileTurn turn(target, FileTurnWaitMs);
        // The system's move would replace a file marked read-only; a copy never did.
        if (turn.Taken())
            put = IsMarkedReadOnly(target) ? TCommitResult{TCommitError::Refused}
                                           : CommitFileBytes(target, bytes);
    }
    if (put)
        ++report.Copied;
    else
        report.Failed.push_back(target + ": " + Reason(put.Error, target, inEventsFolder));
}

// Each entry's file into the folder under its own name, while the window stays.
void CopyFound(const vcl::TStringList& foundFiles, const std::string& folder, bool inEventsFolder,
               const std::function<bool()>& closing, TCopyReport& report) {
    for (const std::string& entry : foundFiles) {
        if (closing && closing()) {
            report.Stopped = true;
            return;
        }
        std::string source = entry.substr(0, entry.find('|'));
        if (source.empty()) continue;
        CopyOne(source, vcl::IncludeTrailingPathDelimiter(folder) + vcl::ExtractFileName(source),
                inEventsFolder, report);
    }
}

std::string ResultMessage(const TCopyReport& report, const char* done, const char* what,
                          const char* notDone) {
    if (report.Ok()) return done;
    std::string text = std::string(what) + " Failed";
    if (report.Failed.empty()) return text + ": stopped before all files were copied.";
    text += std::string(", ") + notDone + ":";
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
    CopyFound(foundFiles, folder, false, closing, report);
    // The settings files go along even when the window started closing mid-loop.
    const std::string target = vcl::IncludeTrailingPathDelimiter(folder);
    CopyOne(settingsDir + "\\Preferences.INI", target + "Preferences.ini", false, report);
    CopyOne(settingsDir + "\\Sections.INI", target + "Sections.ini", false, report);
    return report;
}

TCopyReport RestoreEventFiles(vcl::TStringList& foundFiles, const std::string& folder,
                              const std::string& eventsDir, const std::string& settingsDir,
                              const std::function<bool()>& closing) {
    ClearOnExit clear(foundFiles);
    TCopyReport report;
    CopyFound(foundFiles, eventsDir, true, closing, report);
    const std::string source = vcl::IncludeTrailingPathDelimiter(folder);
    CopyOne(source + "Preferences.INI", settingsDir + "\\Preferences.INI", false, report);
    CopyOne(source + "Sections.INI", settingsDir + "\\Sections.INI", false, report);
    return report;
}

std::string BackupResultMessage(const TCopyReport& report) {
    return ResultMessage(report, BackupCompleteMessage, "Backup", "these files were not copied");
}

std::string RestoreResultMessage(const TCopyReport& report) {
    return ResultMessage(report, RestoreCompleteMessage, "Restore", "these files were left as they were");
}

} // namespace scheduler
