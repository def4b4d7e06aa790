// Whole-file changes of event files. Other scheduler processes and the tray
// runner read an event file at any moment, and a process may be ended at any
// moment: a change is therefore made on a copy beside the file and moved over
// it in one step, so that the file is always either the old one or the new one.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace scheduler {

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
// temporary is removed and false returned.
bool CommitEventFile(const std::string& temp, const std::string& path);

// Removes a temporary quietly (nothing for an empty path).
void RemoveEventTemp(const std::string& temp);

// Writes [EventInfo] keys into an existing event file through the profile
// functions, whole as above. False when the file is missing or a step failed.
bool WriteEventFileKeys(const std::string& path,
                        const std::vector<std::pair<std::string, std::string>>& values);

// Removes the temporaries in the folder that belong to processes that no longer
// run (a save ended half-way); those of running processes stay.
void RemoveLeftoverTemporaries(const std::string& eventsDir);

} // namespace scheduler
