/*
 * Converts between calendar fields and TDateTime serials, and supplies the current time through a
 * replaceable clock. Encoding counts days from 1 January 0001 with DaysBeforeYear and month
 * lengths, then shifts by DateDelta. Decoding reverses this: SplitValue rounds the value to whole
 * days and milliseconds, and DaysToDate breaks the day count into 400-, 100-, 4- and 1-year
 * cycles. Now reads the function-local clock from CurrentClock, which SetClock swaps and
 * FixedClock sets for a scope, and falls back to the system's local time when it is empty.
 */
#include "rtl/DateUtils.h"

#include "rtl/Exceptions.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace vcl {

namespace {

constexpr int64_t MSecsADay = 24LL * 60 * 60 * 1000;
// Days from 1 January 0001 to 30 December 1899.
constexpr int64_t DateDelta = 693593;
// Serials of 1 January 0001 and 31 December 9999.
constexpr double MinDateTime = -693593.0;
constexpr double MaxDateTime = 2958466.0;

// Gregorian days in years 1..year-1; for 1899 that is 1898*365 + 474 - 18 + 4 = 693230.
int64_t DaysBeforeYear(int year) {
    int64_t y = year - 1;
    return y * 365 + y / 4 - y / 100 + y / 400;
}

// Whole days since 30 December 1899 and milliseconds into the day.
void SplitValue(TDateTime value, int64_t& days, int64_t& msecs) {
    // Written as a negation so NaN, which fails every comparison, is rejected too. The lower bound
    // sits one day under MinDateTime because times on the first day count away from zero, down to
    // just above -693594.
    if (!(value > MinDateTime - 1 && value < MaxDateTime))
        throw EConvertError("Invalid argument to date decode");
    // Rounding the magnitude can carry into the next day: 0.99999999999 becomes 86400000 ms, so
    // days 1 and msecs 0. Only days takes the sign back; msecs stays the positive time of day.
    int64_t total = std::llround(std::fabs(value) * MSecsADay);
    days = total / MSecsADay;
    msecs = total % MSecsADay;
    if (value < 0) days = -days;
}

// SplitValue keeps days at -693593 or more, so n starts non-negative. Day 0 gives n 693593: 4
// cycles of 400, 2 centuries, 24 four-year runs and 2 years make 1899, with 363 days left, which
// is 30 December.
void DaysToDate(int64_t days, int& year, int& month, int& day) {
    int64_t n = days + DateDelta; // 0 = 1 January 0001
    int64_t y400 = n / 146097;
    n %= 146097;
    int64_t y100 = n / 36524;
    n %= 36524;
    if (y100 == 4) { // last day of a 400-year cycle
        y100 = 3;
        n += 36524;
    }
    int64_t y4 = n / 1461;
    n %= 1461;
    int64_t y1 = n / 365;
    n %= 365;
    if (y1 == 4) { // last day of a leap year
        y1 = 3;
        n += 365;
    }
    year = static_cast<int>(y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1);
    month = 1;
    while (n >= DaysInAMonth(year, month)) {
        n -= DaysInAMonth(year, month);
        ++month;
    }
    day = static_cast<int>(n) + 1;
}

TDateTime CombineDateTime(TDateTime date, TDateTime time) {
    return date < 0 ? date - time : date + time;
}

// Constructed on first use and empty until SetClock fills it, so Now starts on the system clock.
Clock& CurrentClock() {
    static Clock clock;
    return clock;
}

TDateTime SystemNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    // Milliseconds come from the same time point as t, so they belong to the same second.
    int ms = static_cast<int>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    std::tm tm{};
#ifdef _WIN32
    localtime_s(&tm, &t);
#else
    localtime_r(&t, &tm);
#endif
    // A leap second of 60 is clamped because EncodeTime rejects 60 and would throw.
    return EncodeDateTime(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min,
                          tm.tm_sec > 59 ? 59 : tm.tm_sec, ms);
}

} // namespace

bool IsLeapYear(int year) {
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DaysInAMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : days[month - 1];
}

bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInAMonth(year, month))
        return false;
    int64_t n = DaysBeforeYear(year);
    for (int m = 1; m < month; ++m)
        n += DaysInAMonth(year, m);
    // 30 December 1899: 693230 + 334 days of January to November + 29 - 693593 = 0.
    date = static_cast<double>(n + day - 1 - DateDelta);
    return true;
}

bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time) {
    if (hour < 0 || hour > 23 || min < 0 || min > 59 || sec < 0 || sec > 59 || msec < 0 || msec > 999)
        return false;
    // Computed in double; 12:00:00.000 gives 43200000 / 86400000 = 0.5.
    time = (((hour * 60 + min) * 60 + sec) * 1000.0 + msec) / MSecsPerDay;
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date)) throw EConvertError("Invalid argument to date encode");
    return date;
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    TDateTime time;
    if (!TryEncodeTime(hour, min, sec, msec, time)) throw EConvertError("Invalid argument to time encode");
    return time;
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec) {
    return CombineDateTime(EncodeDate(year, month, day), EncodeTime(hour, min, sec, msec));
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    int64_t days, msecs;
    SplitValue(value, days, msecs);
    DaysToDate(days, year, month, day);
    // Rounding just below MaxDateTime can carry into day 2958466, which DaysToDate places in year
    // 10000.
    if (year > 9999) throw EConvertError("Invalid argument to date decode");
}

// Only the millisecond part is used, and it is below one day, so hour is 0..23.
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
    int64_t days, msecs;
    SplitValue(value, days, msecs);
    msec = static_cast<int>(msecs % 1000);
    msecs /= 1000;
    sec = static_cast<int>(msecs % 60);
    msecs /= 60;
    min = static_cast<int>(msecs % 60);
    hour = static_cast<int>(msecs / 60);
}

void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec) {
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, min, sec, msec);
}

// C++ % keeps the dividend's sign, so the second +7 and %7 fold negative days back into range: day
// 0 gives 7, Saturday, and day -1 gives 6, Friday.
int DayOfWeek(TDateTime value) {
    int64_t days, msecs;
    SplitValue(value, days, msecs);
    // Day 0 was a Saturday.
    return static_cast<int>(((days + 6) % 7 + 7) % 7) + 1;
}

// Shifts Sunday 1 to 7 and Monday 2 to 1.
int DayOfTheWeek(TDateTime value) {
    return (DayOfWeek(value) + 5) % 7 + 1;
}

// Counts months from year 0, then clamps the day: 31 January plus one month lands on 28 or 29
// February. A total outside years 1..9999 fails in EncodeDateTime and raises EConvertError.
TDateTime IncMonth(TDateTime value, int months) {
    int year, month, day, hour, min, sec, msec;
    DecodeDateTime(value, year, month, day, hour, min, sec, msec);
    int total = year * 12 + (month - 1) + months;
    year = total / 12;
    month = total % 12 + 1;
    if (day > DaysInAMonth(year, month)) day = DaysInAMonth(year, month);
    return EncodeDateTime(year, month, day, hour, min, sec, msec);
}

TDateTime IncYear(TDateTime value, int years) {
    return IncMonth(value, years * 12);
}

TDateTime Now() {
    const Clock& clock = CurrentClock();
    return clock ? clock() : SystemNow();
}

// trunc goes toward zero, matching serials whose time part counts away from zero before day 0.
TDateTime Date() {
    return std::trunc(Now());
}

TDateTime Time() {
    TDateTime now = Now();
    return std::fabs(now - std::trunc(now));
}

// The old clock is moved out before the new one goes in, so the returned value is the clock that
// was in place.
Clock SetClock(Clock clock) {
    Clock previous = std::move(CurrentClock());
    CurrentClock() = std::move(clock);
    return previous;
}

FixedClock::FixedClock(TDateTime moment) : moment_(moment) {
    // The lambda captures this, so Set takes effect at once and the object must stay put, which
    // the deleted copy operations ensure. Each instance restores what it found, so nested ones
    // must be destroyed in reverse order of construction.
    previous_ = SetClock([this] { return moment_; });
}

FixedClock::~FixedClock() {
    SetClock(std::move(previous_));
}

} // namespace vcl
