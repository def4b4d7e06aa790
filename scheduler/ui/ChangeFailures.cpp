/*
 * Turns a failed change of an event file into what the operator is told. JudgeFailedChange looks
 * at the file on disk again and may narrow a general error to Missing, ReadOnly or Held.
 * TFailedChanges keeps one entry per event, judged when it is added. Report writes one system-log
 * line per entry and then shows all entries in one message box through Show. ReadStoredKey and the
 * load-failure texts serve the reading side.
 */
#include "ChangeFailures.h"

#include "core/AppGlobalWin.h"
#include "core/EventKeys.h"
#include "core/ProfileFile.h"

#include <cctype>

namespace scheduler {

TCommitError JudgeFailedChange(const std::string& path, TCommitError error) {
    // None, NoRoom and ReadOnly pass through unchanged; the file's current state is not checked
    // for them.
    if (error == TCommitError::None || error == TCommitError::NoRoom || error == TCommitError::ReadOnly)
        return error;
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) {
        const DWORD why = GetLastError();
        // Only not-found reasons mean Missing; any other failure keeps the error passed in.
        return why == ERROR_FILE_NOT_FOUND || why == ERROR_PATH_NOT_FOUND ? TCommitError::Missing : error;
    }
    // Replacing a read-only file is denied as a held one is; no wait passes it.
    if (IsMarkedReadOnly(path)) return TCommitError::ReadOnly;
    // Read access with every sharing mode allowed; if even this is refused for sharing or locking,
    // another process holds the file.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD why = GetLastError();
        return why == ERROR_SHARING_VIOLATION || why == ERROR_LOCK_VIOLATION ? TCommitError::Held : error;
    }
    CloseHandle(file);
    // The file opened, so no holder was found and the original error stands.
    return error;
}

bool ReadStoredKey(const std::string& path, const std::string& key, std::string& value) {
    TProfileFile file;
    // A failed load or a missing file returns false before value is touched.
    if (!file.Load(path) || file.Missing()) return false;
    value = file.ReadString(EventInfoSection, key, "");
    return true;
}

std::string LoadFailureReason(TCommitError error) {
    // Refused gets its own wording; every other error uses the commit wording.
    return error == TCommitError::Refused ? "the event file cannot be read" : CommitErrorText(error);
}

std::string LoadFailureText(const std::string& path, TCommitError error) {
    std::string reason = LoadFailureReason(error);
    // Capitalises the first letter for the message; it goes through unsigned char so toupper gets
    // a valid argument.
    if (!reason.empty()) reason[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(reason[0])));
    // The "\r" puts the reason on a line of its own in the box.
    return "Vantick could not read the event file " + path + ".\r" + reason + ".";
}

void TFailedChanges::Add(const std::string& path, const std::string& title, TCommitError error) {
    // Keeps only the part after the last backslash; a path without one gives npos + 1 = 0, so the
    // whole path is kept.
    failed_.push_back({path.substr(path.find_last_of('\\') + 1), title, JudgeFailedChange(path, error)});
}

std::string TFailedChanges::Lines() const {
    std::string text;
    for (const TFailed& event : failed_) {
        // Each entry starts with CRLF, so the heading stays on a line of its own.
        text += "\r\n";
        // With no title, the file name stands alone.
        text += event.Title.empty() ? event.FileName : event.Title + " (" + event.FileName + ")";
        text += ": " + CommitErrorText(event.Error);
    }
    return text;
}

void TFailedChanges::Report(const TLogs& logs, const std::string& logHeading, const std::string& heading,
                            HWND owner) const {
    // With no entries, nothing is logged and no box is shown.
    if (failed_.empty()) return;
    for (const TFailed& event : failed_)
        logs.WriteSystemLog(logHeading + event.FileName + ": " + CommitErrorText(event.Error));
    Show(heading, owner);
}

void TFailedChanges::Show(const std::string& heading, HWND owner) const {
    if (!failed_.empty()) ShowInfoMessage(heading + Lines(), "Information", MB_OK, owner);
}

} // namespace scheduler
