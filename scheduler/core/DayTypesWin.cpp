/*
 * Reads WorkDays and Holidays from Preferences.ini in the settings folder into a TDayTypes. It
 * writes Holidays back through ChangeSettingsFile and rebuilds the list in memory only after the
 * file change succeeds, so memory and file agree.
 */
#include "core/DayTypesWin.h"

#include "core/EventKeys.h"
#include "core/ProfileFile.h"
#include "core/SettingsFiles.h"

#include "rtl/Paths.h"
#include "win/IniFiles.h"

namespace scheduler {

namespace {

vcl::TIniFile Preferences(const std::string& settingsDir) {
    return vcl::TIniFile(vcl::IncludeTrailingPathDelimiter(settingsDir) + "Preferences.ini");
}

} // namespace

std::string ReadHolidays(const std::string& settingsDir) {
    try {
        // A long list is read whole: the profile functions would cut it, and the cut
        // list would be saved back.
        return ReadWholeProfileString(vcl::IncludeTrailingPathDelimiter(settingsDir) + "Preferences.ini",
                                      "Preferences", "Holidays", "");
    } catch (const vcl::Exception&) {
        return "";
    }
}

TDayTypes ReadDayTypes(const std::string& settingsDir) {
    TDayTypes days;
    try {
        // The default "31" matches DefaultWorkDays. A read exception leaves the struct's own
        // default in place.
        days.SetWorkDays(Preferences(settingsDir).ReadString("Preferences", "WorkDays", "31"));
    } catch (const vcl::Exception&) {
    }
    // ReadHolidays returns empty on failure, and an empty text leaves the list empty.
    days.SetHolidayList(ReadHolidays(settingsDir));
    return days;
}

bool SaveHolidays(const std::string& settingsDir, const std::string& text, TDayTypes& days,
                  TCommitError* why) {
    const TCommitResult result =
        ChangeSettingsFile(vcl::IncludeTrailingPathDelimiter(settingsDir) + "Preferences.ini",
                           [&](TIniContent& ini) { ini.WriteString("Preferences", "Holidays", text); });
    // why is filled whenever it is given, on success as well as on failure.
    if (why) *why = result.Error;
    if (!result) return false;
    // The list is rebuilt only after the commit, so a failed write leaves both the file and the
    // list as they were.
    days.SetHolidayList(text);
    return true;
}

} // namespace scheduler
