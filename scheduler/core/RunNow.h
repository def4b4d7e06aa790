// Run Now: the front end never runs an event itself. It marks the event's file
// with run-now keys, names the file in UpdateFiles.flg and tells the runner.
#pragma once

#include "core/WholeFiles.h"
#include "core/Runner.h"

#include <string>

namespace scheduler {

inline constexpr char RunNowFlagKey[] = "RunNowFlag";
inline constexpr char RunNowDeleteKey[] = "RunNowDelete";

// Marking modes: the values of RunNowFlag and RunNowDelete.
inline constexpr int rnClear = 0;         // "0", "0"
inline constexpr int rnRunNow = 1;        // "1", "0"
inline constexpr int rnRunThenDelete = 2; // "1", "1": the runner deletes the event after the run

// When the event file (a name in the Events folder) exists: AddChangedFile,
// then ExTime "never run", Executed "0" and, for the modes above, RunNowFlag and
// RunNowDelete, in one whole-file change. A missing file is skipped (Missing);
// the result says what failed, for the caller to tell.
TCommitResult MarkRunNow(const std::string& eventsDir, const std::string& file, int mode);

// The notification after marking: NotifyRunner as from a window not started
// for a new event (the list reloads with 2026); then, when the list window
// exists, a second of message pumping, and 2026 to it once more.
void NotifyRunNow(const std::string& eventsDir, const std::string& title = ProductTitle);

} // namespace scheduler
