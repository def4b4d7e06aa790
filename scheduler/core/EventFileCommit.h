// Whole-file changes of event files. Other scheduler processes and the tray
// runner read an event file at any moment, and a process may be ended at any
// moment: a change is therefore made on a copy beside the file and moved over
// it in one step, so that the file is always either the old one or the new one.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace scheduler {

// Why a change of an event file was not made.
enum class TCommitError {
    None,    // it was made
    Missing, // the event file is not there
    Held,    // another program holds the file (or one of ours kept it past the wait)
    NoRoom,  // the disk is full: what was written did not read back whole
    Refused, // the folder or the file cannot be written
};

// What a change came to; true when it was made.
struct TCommitResult {
    TCommitError Error = TCommitError::None;
    explicit operator bool() const { return Error == TCommitError::None; }
};

// The reason in an operator's words, for a message that names the event.
std::string CommitErrorText(TCommitError error);

// A system error that says another program holds the file: a wait may pass it.
bool IsHeldError(unsigned long error);

// How long a move waits for a reader that holds the event file open.
inline constexpr unsigned CommitWaitMs = 1000;

// The temporary beside an event file: its name, this process and a count, then
// ".tmp", which neither the list nor the runner takes for an event ("*.INI").
std::string EventTempPath(const std::string& path);

// A new temporary holding the event file's bytes (empty when the file is
// missing, unless mustExist). Raises vcl::EFOpenError or vcl::EFCreateError.
std::string StageEventFile(const std::string& path, bool mustExist = false);

// Flushes the temporary to disk and moves it over the event file in one step,
// retrying for CommitWaitMs while the file is held open. On failure the
// temporary is removed and false returned, GetLastError telling why.
bool CommitEventFile(const std::string& temp, const std::string& path);

// Removes a temporary quietly (nothing for an empty path).
void RemoveEventTemp(const std::string& temp);

// Writes [EventInfo] keys into an existing event file through the profile
// functions, whole as above. Missing when the file is missing.
TCommitResult WriteEventFileKeys(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& values);

// Removes the temporaries in the folder that belong to processes that no longer
// run (a save ended half-way); those of running processes stay.
void RemoveLeftoverTemporaries(const std::string& eventsDir);

} // namespace scheduler
