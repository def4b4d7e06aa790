// Preferences.ini and Sections.ini changed whole, as event files are: the tray
// runner and the other windows read them at any moment, and the profile
// functions rewrite the whole file for every key they write, so a full disk
// left a file cut short with no word. Every save is one change in memory, put
// in place in one step: the file is the old one or the new one.
#pragma once

#include "core/WholeFiles.h"

#include <functional>
#include <string>

namespace scheduler {

class TIniContent;

// The writes of one save, made on the file's content with the bytes of the
// profile functions and put in place whole (a missing file is made). Never raises.
TCommitResult ChangeSettingsFile(const std::string& path, const std::function<void(TIniContent&)>& write);

// "<file>: <reason>", for a message or a log line.
std::string SettingsFailureText(const std::string& path, TCommitError error);

// The system log's line for a change of Preferences.ini that was not made.
std::string PreferencesNotSavedLogText(const std::string& path, TCommitError error);

} // namespace scheduler
