// The system log's path from the preferences.
#pragma once

#include <string>

namespace scheduler {

// From settingsDir\Preferences.ini, [Preferences]: empty unless LogFile is
// exactly "true" and LogFileName is not empty; else the folder of LogFileName
// in its short (8.3) form when the system gives one, "\" and the file name.
// Any failure gives the empty text.
std::string GetSystemLogName(const std::string& settingsDir);

} // namespace scheduler
