#include "core/DayTypesWin.h"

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
        return Preferences(settingsDir).ReadString("Preferences", "Holidays", "");
    } catch (const vcl::Exception&) {
        return "";
    }
}

bool SaveHolidays(const std::string& settingsDir, const std::string& text, TDayTypes& days) {
    try {
        Preferences(settingsDir).WriteString("Preferences", "Holidays", text);
    } catch (const vcl::Exception&) {
        return false;
    }
    days.SetHolidayList(text);
    return true;
}

} // namespace scheduler
