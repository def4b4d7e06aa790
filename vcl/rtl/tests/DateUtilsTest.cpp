/*
 * Tests the serial date values: days from 30 December 1899, with the time as the fraction of a
 * day. It covers encoding and decoding both ways and the refusal of dates and times that cannot
 * exist. It also covers millisecond rounding, month steps and the clock seam behind Now, Date and
 * Time.
 */
#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vcl;

namespace {

// dayOfWeek numbers Sunday 1 to Saturday 7, and dayOfTheWeek numbers Monday 1 to Sunday 7. So 30
// Dec 1899, a Saturday, has 7 and 6.
struct DateCase {
    int year, month, day;
    double serial;
    int dayOfWeek, dayOfTheWeek;
};

// The rows span 1 Jan 1 (-693593) to 31 Dec 9999 (2958465), plus the days around day 0.
const DateCase dates[] = {
    {1899, 12, 30, 0, 7, 6},   {1899, 12, 31, 1, 1, 7},       {1899, 12, 24, -6, 1, 7},
    {2001, 1, 1, 36892, 2, 1}, {2024, 2, 29, 45351, 5, 4},    {2025, 3, 5, 45721, 4, 3},
    {1, 1, 1, -693593, 2, 1},  {9999, 12, 31, 2958465, 6, 5}, {2000, 2, 29, 36585, 3, 2},
};

} // namespace

TEST(DateUtils, EncodesAndDecodesDatesWithBothWeekdayNumberings) {
    for (const DateCase& c : dates) {
        SCOPED_TRACE(std::to_string(c.year) + "-" + std::to_string(c.month) + "-" + std::to_string(c.day));
        EXPECT_EQ(EncodeDate(c.year, c.month, c.day), c.serial);
        int y, m, d;
        DecodeDate(c.serial, y, m, d);
        EXPECT_EQ(y * 10000 + m * 100 + d, c.year * 10000 + c.month * 100 + c.day);
        // Three quarters of a day away from zero must not change the weekday, so day -6 is checked
        // as -6.75.
        EXPECT_EQ(DayOfWeek(c.serial < 0 ? c.serial - 0.75 : c.serial + 0.75), c.dayOfWeek);
        EXPECT_EQ(DayOfTheWeek(c.serial), c.dayOfTheWeek);
    }
}

TEST(DateUtils, RefusesDatesAndTimesThatDoNotExist) {
    const int badDates[][3] = {{2025, 2, 29}, {2100, 2, 29}, {2025, 4, 31}, {2025, 13, 1},
                               {2025, 0, 1},  {2025, 1, 0},  {0, 1, 1},     {10000, 1, 1}};
    for (auto& d : badDates) {
        // 42 shows that a refused date leaves the output unchanged.
        TDateTime value = 42;
        EXPECT_FALSE(TryEncodeDate(d[0], d[1], d[2], value)) << d[0] << "-" << d[1] << "-" << d[2];
        EXPECT_EQ(value, 42);
        EXPECT_THROW(EncodeDate(d[0], d[1], d[2]), EConvertError);
    }
    TDateTime t;
    EXPECT_FALSE(TryEncodeTime(24, 0, 0, 0, t));
    EXPECT_FALSE(TryEncodeTime(0, 60, 0, 0, t));
    EXPECT_FALSE(TryEncodeTime(0, 0, 60, 0, t));
    EXPECT_FALSE(TryEncodeTime(0, 0, 0, 1000, t));
    EXPECT_THROW(EncodeTime(-1, 0, 0, 0), EConvertError);
    EXPECT_TRUE(TryEncodeTime(23, 59, 59, 999, t));
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
}

TEST(DateUtils, DecodingRoundsToTheMillisecondAndCarriesIntoTheNextDay) {
    struct {
        double value;
        // 0.4 ms before midnight rounds into the next day, and on 31 December into the next year.
        // 0.6 ms before stays at 23:59:59.999. 45299999.6 ms rounds to 45300000 ms, which is
        // 12:35:00. -1.25 is 29 Dec 1899 at 06:00.
        int y, mo, d, h, mi, s, ms;
    } cases[] = {
        {EncodeDate(2024, 12, 31) + (86400000 - 0.4) / 86400000, 2025, 1, 1, 0, 0, 0, 0},
        {EncodeDate(2024, 2, 28) + (86400000 - 0.6) / 86400000, 2024, 2, 28, 23, 59, 59, 999},
        {EncodeDate(2025, 3, 5) + (45299999.6) / 86400000, 2025, 3, 5, 12, 35, 0, 0},
        {EncodeDate(2025, 3, 5) + 0.5 + 0.4 / 86400000, 2025, 3, 5, 12, 0, 0, 0},
        {-1.25, 1899, 12, 29, 6, 0, 0, 0},
        {EncodeDateTime(2025, 3, 5, 9, 7, 3, 250), 2025, 3, 5, 9, 7, 3, 250},
    };
    for (auto& c : cases) {
        int y, mo, d, h, mi, s, ms;
        DecodeDateTime(c.value, y, mo, d, h, mi, s, ms);
        EXPECT_EQ((std::array<int, 7>{y, mo, d, h, mi, s, ms}),
                  (std::array<int, 7>{c.y, c.mo, c.d, c.h, c.mi, c.s, c.ms}))
            << std::to_string(c.value);
    }
}

TEST(DateUtils, ValuesOutsideTheCalendarCannotBeDecoded) {
    int y, m, d, h, n, s, ms;
    // 2958466 is the day after 31 Dec 9999, and -1e7 lies before 1 Jan 1.
    for (double v : {1e10, -1e7, 2958466.0, std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(DecodeDateTime(v, y, m, d, h, n, s, ms), EConvertError) << v;
}

TEST(DateUtils, LeapYearsAndMonthLengths) {
    EXPECT_FALSE(IsLeapYear(1900));
    EXPECT_TRUE(IsLeapYear(2000));
    EXPECT_TRUE(IsLeapYear(2024));
    EXPECT_FALSE(IsLeapYear(2025));
    EXPECT_EQ(DaysInAMonth(2024, 2), 29);
    EXPECT_EQ(DaysInAMonth(2100, 2), 28);
    EXPECT_EQ(DaysInAMonth(2025, 4), 30);
    EXPECT_EQ(DaysInAMonth(2025, 12), 31);
    EXPECT_EQ(DaysInAMonth(2025, 13), 0);
}

TEST(DateUtils, AddingMonthsAndYearsKeepsTheDayWhereItExistsAndTheTime) {
    const TDateTime time = EncodeTime(10, 30, 0, 0);
    // The day is clamped to the target month and the time kept. 29 Feb 2024 plus 12 months is 28
    // Feb 2025, but plus 48 it is 29 Feb 2028.
    struct {
        TDateTime from;
        int months;
        TDateTime to;
    } cases[] = {
        {EncodeDate(2024, 1, 31), 1, EncodeDate(2024, 2, 29)},
        {EncodeDate(2025, 3, 31), -1, EncodeDate(2025, 2, 28)},
        {EncodeDate(2024, 11, 15), 3, EncodeDate(2025, 2, 15)},
        {EncodeDate(2025, 1, 15), -13, EncodeDate(2023, 12, 15)},
        {EncodeDate(2024, 2, 29), 12, EncodeDate(2025, 2, 28)},
        {EncodeDate(2024, 2, 29), 48, EncodeDate(2028, 2, 29)},
    };
    for (auto& c : cases)
        EXPECT_DOUBLE_EQ(IncMonth(c.from + time, c.months), c.to + time) << c.from << " " << c.months;
    EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29), 1), EncodeDate(2025, 2, 28));
    EXPECT_EQ(IncYear(EncodeDate(2024, 2, 29), -4), EncodeDate(2020, 2, 29));
}

TEST(DateUtils, NowComesFromTheClockSeam) {
    const TDateTime moment = EncodeDateTime(2025, 3, 5, 9, 7, 3, 0);
    {
        FixedClock clock(moment);
        EXPECT_EQ(Now(), moment);
        EXPECT_EQ(Date(), EncodeDate(2025, 3, 5));
        EXPECT_NEAR(Time(), EncodeTime(9, 7, 3, 0), 1e-9);
        {
            // A nested clock overrides the outer one, and once it is destroyed the outer one is
            // read again.
            FixedClock inner(0);
            EXPECT_EQ(Now(), 0);
        }
        EXPECT_EQ(Now(), moment);
        clock.Set(moment + 1);
        EXPECT_EQ(Now(), moment + 1);
    }
    // Back on the system clock.
    int y, m, d;
    // Only a loose range can be checked here, since this reads the system clock.
    DecodeDate(Now(), y, m, d);
    EXPECT_GE(y, 2024);
    EXPECT_LT(y, 2200);
}
