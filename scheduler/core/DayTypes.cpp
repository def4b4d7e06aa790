/*
 * Decides whether a date is a working day, a non-working day or a holiday, using a weekday bit
 * mask and a list of holiday serials, and rebuilds both from their stored texts. WeekdayNumber
 * maps a serial to Monday 1 .. Sunday 7, and IsWeekdayInMask turns that number into a bit index of
 * the mask.
 */
#include "core/DayTypes.h"

#include "core/AppGlobal.h"
#include "core/NextRun.h"
#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"

namespace scheduler {

int WeekdayNumber(vcl::TDateTime date) {
    vcl::TDateTime day = DatePart(date);
    // Worked examples: day 0 gives (0 + 12) % 7 = 5, plus 1 = 6, Saturday; day -1 gives (-1 + 12)
    // % 7 = 4, plus 1 = 5, Friday. Adding 12 keeps a negative remainder from going below zero.
    if (!(day > -693594.0 && day < 2958466.0)) return 0;
    // Serial 0 (30 December 1899) was a Saturday.
    return static_cast<int>((static_cast<int64_t>(day) % 7 + 12) % 7) + 1;
}

bool IsWeekdayInMask(unsigned mask, vcl::TDateTime date) {
    int weekday = WeekdayNumber(date);
    // Saturday is 6, which tests bit 5; that bit is clear in the default 31 (bits 0 to 4). A
    // weekday of 0 is never in any mask.
    return weekday != 0 && (mask >> (weekday - 1) & 1u) != 0;
}

bool TDayTypes::IsHoliday(vcl::TDateTime date) const {
    if (Holidays.empty()) return false;
    vcl::TDateTime day = DatePart(date);
    for (vcl::TDateTime holiday : Holidays)
        if (DatePart(holiday) == day) return true;
    return false;
}

bool TDayTypes::IsDayOfType(int type, vcl::TDateTime date) const {
    switch (type) {
    case dtWorkingDay:
        return IsWeekdayInMask(WorkDays, date);
    case dtNonWorkingDay:
        return !IsWeekdayInMask(WorkDays, date);
    case dtHoliday:
        return IsHoliday(date);
    default:
        return true;
    }
}

void TDayTypes::SetHolidayList(const std::string& text) {
    ClearHolidayList();
    size_t pos = 0;
    while (pos < text.size()) {
        size_t comma = text.find(',', pos);
        std::string piece = text.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        try {
            // A piece that fails to convert ends the rebuild and keeps the earlier pieces. A
            // trailing comma ends the loop without adding an extra piece.
            AddHoliday(TextAsFloat(piece));
        } catch (const vcl::EConvertError&) {
            return;
        }
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
}

void TDayTypes::SetWorkDays(const std::string& text) {
    int value;
    // The parsed number is narrowed to 16 bits as it stands; text that is not a number gives
    // DefaultWorkDays.
    WorkDays = vcl::TryStrToInt(text, value) ? static_cast<uint16_t>(value) : DefaultWorkDays;
}

} // namespace scheduler
