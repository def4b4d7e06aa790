// Backup and restore of the events: every event file and Preferences.ini and
// Sections.ini copied into a folder the user chose, and back. Each file is put
// in place the way a save puts an event file (written beside it, read back
// whole, moved over it, in its writer's turn), so that a full disk or a held
// file leaves it as it was and says so. Existing files of the same name are
// replaced; others are left alone.
#pragma once

#include "rtl/StringList.h"

#include <functional>
#include <string>
#include <vector>

namespace scheduler {

inline constexpr char BackupCompleteMessage[] = "Backup Complete";
inline constexpr char RestoreCompleteMessage[] = "Restore Complete";

struct TCopyReport {
    int Copied = 0;
    // The files that were not put in place ("target: reason"); each target is
    // as it was before.
    std::vector<std::string> Failed;
    // The window began to close and the loop stopped.
    bool Stopped = false;
    bool Ok() const { return Failed.empty() && !Stopped; }
};

// foundFiles holds the entries of the event-file search ("path|stamp"; the
// part before the first "|" is copied) and is emptied at the end. A source
// that no longer exists is not copied and is no failure. closing (may be
// empty) is asked before each file; the settings files are copied also after
// it stopped the loop.
TCopyReport BackupEventFiles(vcl::TStringList& foundFiles, const std::string& settingsDir,
                             const std::string& folder, const std::function<bool()>& closing = {});
// foundFiles holds the entries found in the folder; they are copied into
// eventsDir, and the folder's Preferences.INI and Sections.INI into settingsDir.
TCopyReport RestoreEventFiles(vcl::TStringList& foundFiles, const std::string& folder,
                              const std::string& eventsDir, const std::string& settingsDir,
                              const std::function<bool()>& closing = {});

// "Backup Complete" / "Restore Complete" when all was copied; otherwise the
// failure and the files that were not copied or left as they were (at most
// ten named), each with its reason.
std::string BackupResultMessage(const TCopyReport& report);
std::string RestoreResultMessage(const TCopyReport& report);

} // namespace scheduler
