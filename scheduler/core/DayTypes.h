// Working days and holidays: the installation's one set of working weekdays and
// its holiday list, both kept in Preferences.ini and shared with the tray runner.
// The Preferences.ini side is in DayTypesWin.h.
#pragma once

#include "rtl/DateUtils.h"

#include <cstdint>
#include <string>
#include <vector>

namespace scheduler {

inline constexpr uint16_t DefaultWorkDays = 31; // Monday to Friday

// Day types of IsDayOfType.
enum TDayType { dtWorkingDay = 1, dtNonWorkingDay = 2, dtHoliday = 3 };

struct TDayTypes {
    uint16_t WorkDays = DefaultWorkDays; // bit 0 Monday .. bit 6 Sunday; higher bits mean nothing
    // Date-time serials in stored order; only their date parts count.
    std::vector<vcl::TDateTime> Holidays;

    // Type 1 when the weekday's bit is set, 2 when it is clear, 3 when the date
    // is a holiday; any other type is true. A holiday keeps its weekday type too.
    bool IsDayOfType(int type, vcl::TDateTime date) const;
    bool IsHoliday(vcl::TDateTime date) const;

    void ClearHolidayList() { Holidays.clear(); }
    void AddHoliday(vcl::TDateTime value) { Holidays.push_back(value); }
    // Rebuilds the list from a stored Holidays text: serials split at ",". The
    // first piece that is no number ends the rebuild; the pieces before it stay.
    void SetHolidayList(const std::string& text);
    // The stored WorkDays text; a text that is no number gives Monday to Friday.
    void SetWorkDays(const std::string& text);

    bool operator==(const TDayTypes&) const = default;
};

// Monday 1 .. Sunday 7; 0 for a value outside the years 1 to 9999.
int WeekdayNumber(vcl::TDateTime date);
// Whether the weekday of the date has its bit (bit 0 Monday .. bit 6 Sunday) in the mask.
bool IsWeekdayInMask(unsigned mask, vcl::TDateTime date);

} // namespace scheduler
