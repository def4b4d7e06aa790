/*
 * Tests TDayTypes, which sorts a date into working, non-working or holiday types from a weekday
 * bit mask and a list of holiday serial dates. It also tests the free functions WeekdayNumber and
 * IsWeekdayInMask.
 */
#include "core/DayTypes.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// Returns the serial date of midnight on the given day.
vcl::TDateTime Day(int year, int month, int day) {
    return vcl::EncodeDate(year, month, day);
}

} // namespace

TEST(DayTypes, WorkDaysDefaultToMondayToFriday) {
    TDayTypes days;
    // Text that is not a number gives 31, which sets the five bits for Monday to Friday.
    days.SetWorkDays("abc");
    EXPECT_EQ(days.WorkDays, 31);
    // 10 March 2025 is a Monday.
    for (int d = 10; d <= 16; ++d) {
        bool weekend = d >= 15;
        EXPECT_EQ(days.IsDayOfType(dtWorkingDay, Day(2025, 3, d)), !weekend) << d;
        EXPECT_EQ(days.IsDayOfType(dtNonWorkingDay, Day(2025, 3, d)), weekend) << d;
    }
    // Type numbers 0 and 7 also match this Saturday.
    EXPECT_TRUE(days.IsDayOfType(0, Day(2025, 3, 15)));
    EXPECT_TRUE(days.IsDayOfType(7, Day(2025, 3, 15)));
}

TEST(DayTypes, NoWorkDaysMakesEveryDayNonWorking) {
    TDayTypes days;
    days.SetWorkDays("0");
    for (int d = 10; d <= 16; ++d) {
        EXPECT_FALSE(days.IsDayOfType(dtWorkingDay, Day(2025, 3, d))) << d;
        EXPECT_TRUE(days.IsDayOfType(dtNonWorkingDay, Day(2025, 3, d))) << d;
    }
    // Bit 64 marks Sunday, so only 16 March counts as a working day.
    days.SetWorkDays("64"); // Sunday only
    EXPECT_TRUE(days.IsDayOfType(dtWorkingDay, Day(2025, 3, 16)));
    EXPECT_FALSE(days.IsDayOfType(dtWorkingDay, Day(2025, 3, 10)));
}

TEST(DayTypes, HolidayListStopsAtFirstPieceThatIsNoNumber) {
    TDayTypes days;
    // Parsing stops at "abc", so 45002 after it is dropped.
    days.SetHolidayList("45000,abc,45002");
    EXPECT_EQ(days.Holidays, std::vector<vcl::TDateTime>{45000});
    days.SetHolidayList("45000,45002.25, 45010");
    EXPECT_EQ(days.Holidays, (std::vector<vcl::TDateTime>{45000, 45002.25, 45010}));
    days.SetHolidayList("");
    EXPECT_TRUE(days.Holidays.empty());
    // An empty first piece stops the parse at once, so 45000 is not read.
    days.SetHolidayList(",45000");
    EXPECT_TRUE(days.Holidays.empty());
}

TEST(DayTypes, HolidayMatchesEveryMomentOfItsDayAndKeepsTheWeekdayType) {
    TDayTypes days;
    EXPECT_FALSE(days.IsHoliday(45000));
    // A holiday given with a time of day still covers all of day 45000, from 45000 up to but not
    // including 45001.
    days.AddHoliday(45000.5);
    days.AddHoliday(Day(2025, 3, 10)); // a Monday
    EXPECT_TRUE(days.IsHoliday(45000));
    EXPECT_TRUE(days.IsHoliday(45000.99));
    EXPECT_FALSE(days.IsHoliday(45001));
    EXPECT_FALSE(days.IsHoliday(44999.9));
    EXPECT_TRUE(days.IsDayOfType(dtHoliday, Day(2025, 3, 10) + 0.75));
    // Being a holiday does not remove the Monday from the working-day type.
    EXPECT_TRUE(days.IsDayOfType(dtWorkingDay, Day(2025, 3, 10)));
    days.ClearHolidayList();
    EXPECT_FALSE(days.IsHoliday(45000));
}

TEST(DayTypes, WeekdayNumbersAndMasks) {
    // Numbers run from Monday = 1 to Sunday = 7. A value too large to be a date gives 0.
    EXPECT_EQ(WeekdayNumber(0), 6);                      // 30/12/1899, a Saturday
    EXPECT_EQ(WeekdayNumber(-1.25), 5);                  // 29/12/1899 06:00
    EXPECT_EQ(WeekdayNumber(Day(2025, 3, 10) + 0.9), 1); // Monday
    EXPECT_EQ(WeekdayNumber(Day(2025, 3, 16)), 7);
    EXPECT_EQ(WeekdayNumber(1e300), 0);
    EXPECT_TRUE(IsWeekdayInMask(64, Day(2025, 3, 16)));
    EXPECT_FALSE(IsWeekdayInMask(63, Day(2025, 3, 16)));
    EXPECT_FALSE(IsWeekdayInMask(127, 1e300));
}
