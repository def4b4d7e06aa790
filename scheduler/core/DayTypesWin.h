// The holiday list in Preferences.ini ([Preferences] Holidays: date-time serials
// joined by ","), which the tray runner reads too.
#pragma once

#include "core/DayTypes.h"
#include "core/WholeFiles.h"

#include <string>

namespace scheduler {

// The raw Holidays text of <settingsDir>\Preferences.ini; empty when it is missing
// or cannot be read.
std::string ReadHolidays(const std::string& settingsDir);
// WorkDays and Holidays of <settingsDir>\Preferences.ini as the list's next runs
// use them; the defaults (Monday to Friday, no holiday) for what cannot be read.
TDayTypes ReadDayTypes(const std::string& settingsDir);
// Writes the text as Holidays (the file changed whole), then rebuilds days' list
// from it. False, with the file and the list left alone and why set, when the
// file cannot be written; nothing is shown.
bool SaveHolidays(const std::string& settingsDir, const std::string& text, TDayTypes& days,
                  TCommitError* why = nullptr);

} // namespace scheduler
