// Date-time values: days since 30 December 1899 00:00, the fraction being the
// time of day (0 = none). Before that day the value is negative and the time
// of day still counts away from zero (-1.25 is 29 December 1899 06:00).
#pragma once

#include <cstdint>
#include <functional>

namespace vcl {

using TDateTime = double;

constexpr double HoursPerDay = 24;
constexpr double MinsPerDay = 24 * 60;
constexpr double SecsPerDay = 24 * 60 * 60;
constexpr double MSecsPerDay = 24 * 60 * 60 * 1000.0;

bool IsLeapYear(int year);
int DaysInAMonth(int year, int month); // 0 for a month outside 1..12

// Years 1..9999. The Try forms answer false for a date or time that does not exist;
// the others raise EConvertError.
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
bool TryEncodeTime(int hour, int min, int sec, int msec, TDateTime& time);
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int min, int sec, int msec);
TDateTime EncodeDateTime(int year, int month, int day, int hour, int min, int sec, int msec);

// Decoding rounds to the millisecond and carries into the next second, minute and
// day, so the hour is never 24. A value outside years 1..9999 (or not a number)
// raises EConvertError.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec);
void DecodeDateTime(TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec,
                    int& msec);

int DayOfWeek(TDateTime value);    // Sunday 1 .. Saturday 7
int DayOfTheWeek(TDateTime value); // Monday 1 .. Sunday 7

// The same day of the month, or the month's last day when it is shorter; the time
// of day is kept.
TDateTime IncMonth(TDateTime value, int months = 1);
TDateTime IncYear(TDateTime value, int years = 1);

// The local time from the clock seam; Date and Time are its two halves.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// Replaces the clock behind Now; an empty function restores the system clock.
// Returns the clock that was in place.
using Clock = std::function<TDateTime()>;
Clock SetClock(Clock clock);

// Test aid: Now answers a fixed moment until the object goes away.
class FixedClock {
  public:
    explicit FixedClock(TDateTime moment);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;
    void Set(TDateTime moment) { moment_ = moment; }

  private:
    TDateTime moment_;
    Clock previous_;
};

} // namespace vcl
