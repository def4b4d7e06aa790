// Backup and restore of the events: plain copies of every event file and of
// Preferences.ini and Sections.ini into a folder the user chose, and back.
// Existing files of the same name are overwritten; others are left alone.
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
    // Sources that exist but could not be copied, with the system's reason.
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
// failure and the files that were not copied (at most ten named).
std::string BackupResultMessage(const TCopyReport& report);
std::string RestoreResultMessage(const TCopyReport& report);

} // namespace scheduler
