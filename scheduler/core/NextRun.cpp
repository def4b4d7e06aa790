/*
 * Computes the text shown for an event's next run: a "dd/MM/yy HH:mm:ss" moment, a marker such as
 * "<Past", ">Run Now", ">Date Range" or ">1 Year", or empty. Candidate picks the earliest moment
 * after a start for the repeat type; Judge checks it against the date range, time window and day
 * types and either accepts it, ends with a marker or gives a new start, which Search feeds back to
 * Candidate. Moments are whole milliseconds on a linear scale. A date that cannot be formed throws
 * NoMoment inside, and each public function turns that into the empty text. NextRunFromKeys first
 * builds a TScheduleRec from stored keys.
 */
#include "core/NextRun.h"

#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"
#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace scheduler {

namespace {

constexpr int64_t MinuteMs = 60'000;
constexpr int64_t HourMs = 60 * MinuteMs;
constexpr int64_t DayMs = 24 * HourMs;
// 0.00069 days, just under a minute: a retry starts that far before midnight or
// before the range's start time, so that the candidate search, which wants moments
// strictly after its start, finds that very minute.
constexpr int64_t RetryLeadMs = 59'616;
// Search gives ">1 Year" once a new start lies more than 366 days after the first one, or after
// 1806 rounds.
constexpr int64_t SearchDays = 366;
constexpr int SearchRounds = 1806;
// Serials of the years 1 to 9999, with a day to spare on each side.
constexpr double LowestSerial = -693594.0;
constexpr double HighestSerial = 2958466.0;

// A moment or date that cannot be formed: the computation shows nothing.
struct NoMoment {};

// Rounds toward negative infinity: FloorDiv(-1, DayMs) is -1, so a moment just before serial 0
// falls on day -1, where plain division would give 0.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

// Moments are handled as milliseconds on a straight scale, day * DayMs plus the
// time of day, so that comparing them is exact. Before 1899 a serial's time of day
// counts away from zero; on this scale it counts forward like on any other day.
bool ToLinear(vcl::TDateTime value, int64_t& linear) {
    // The negated test also rejects NaN, since every comparison with NaN is false.
    if (!(value > LowestSerial && value < HighestSerial)) return false;
    // Example: -1.25 gives total 1.25 days in ms and days 1, so linear is -1 day plus 6 hours,
    // which is 06:00 on day -1.
    int64_t total = std::llround(std::fabs(value) * DayMs);
    int64_t days = total / DayMs;
    linear = (value < 0 ? -days : days) * DayMs + total % DayMs;
    return true;
}

int64_t LinearOf(vcl::TDateTime value) {
    int64_t linear;
    if (!ToLinear(value, linear)) throw NoMoment{};
    return linear;
}

int64_t DayOf(vcl::TDateTime value) {
    return FloorDiv(LinearOf(value), DayMs);
}

int MinuteOfDay(int64_t linear) {
    // Seconds are dropped: 06:00:59.9 gives minute 360.
    return static_cast<int>((linear - FloorDiv(linear, DayMs) * DayMs) / MinuteMs);
}

int Weekday(int64_t day) {
    // Monday is 1 and Sunday 7: serial 0 gives 6 and serial 2 gives 1; the second modulo keeps
    // negative days in range.
    return static_cast<int>(((day + 5) % 7 + 7) % 7) + 1;
} // serial 0 was a Saturday

bool WeekdayInMask(unsigned mask, int64_t day) {
    // Bit 0 is Monday and bit 6 Sunday.
    return (mask >> (Weekday(day) - 1) & 1u) != 0;
}

void YearMonthDay(int64_t day, int& year, int& month, int& dayOfMonth) {
    try {
        vcl::DecodeDate(static_cast<double>(day), year, month, dayOfMonth);
    } catch (const vcl::EConvertError&) {
        throw NoMoment{};
    }
}

bool TryDay(int year, int month, int dayOfMonth, int64_t& day) {
    vcl::TDateTime date;
    if (!vcl::TryEncodeDate(year, month, dayOfMonth, date)) return false;
    day = std::llround(date);
    return true;
}

int64_t MomentOn(int64_t day, int hour, int minute) {
    // Stored hour and minute above their range make the moment unformable instead of rolling into
    // the next day.
    if (hour > 23 || minute > 59) throw NoMoment{};
    return day * DayMs + hour * HourMs + minute * MinuteMs;
}

std::string MomentText(int64_t linear) {
    int64_t day = FloorDiv(linear, DayMs);
    int64_t ms = linear - day * DayMs;
    int year, month, dayOfMonth;
    YearMonthDay(day, year, month, dayOfMonth);
    char text[40];
    // Day first with a two-digit year: 2025 prints as 25.
    std::snprintf(text, sizeof text, "%02d/%02d/%02d %02d:%02d:%02d", dayOfMonth, month, year % 100,
                  static_cast<int>(ms / HourMs), static_cast<int>(ms / MinuteMs % 60),
                  static_cast<int>(ms / 1000 % 60));
    return text;
}

// Calls fn with each item of a comma list, numbered as CommaListItem numbers
// them, at most max of them.
template <class Fn> void ForEachItem(const std::string& list, int max, Fn fn) {
    // One leading comma is skipped and an empty item ends the list: ",5,10" gives 5 and 10, while
    // "5,,10" gives only 5.
    size_t pos = !list.empty() && list[0] == ',' ? 1 : 0;
    for (int n = 0; n < max && pos < list.size(); ++n) {
        size_t comma = list.find(',', pos);
        size_t end = comma == std::string::npos ? list.size() : comma;
        if (end == pos) return;
        fn(std::string_view(list).substr(pos, end - pos));
        if (comma == std::string::npos) return;
        pos = comma + 1;
    }
}

int ItemNumber(std::string_view item) {
    int value;
    return vcl::TryStrToInt(std::string(item), value) ? value : -1;
}

// The hours or minutes of a list; -1 stands for an item that is no number.
struct TNumbers {
    int Count = 0;
    // Add does no bounds check; callers pass max of at most 60, and ListRule adds at most three
    // values, so Count stays within Values.
    int Values[60] = {};

    void Add(int value) { Values[Count++] = value; }
};

TNumbers NumbersOf(const std::string& list, int max) {
    TNumbers numbers;
    ForEachItem(list, max, [&](std::string_view item) { numbers.Add(ItemNumber(item)); });
    return numbers;
}

struct TStart {
    int64_t At;
    int64_t Day;
    int Hour;
    int Minute;

    explicit TStart(int64_t at) : At(at), Day(FloorDiv(at, DayMs)) {
        int minuteOfDay = MinuteOfDay(at);
        Hour = minuteOfDay / 60;
        Minute = minuteOfDay % 60;
    }
};

// Out-of-range numbers are skipped, and only moments strictly after start count: hours {9,14} and
// minutes {30} with start 10:00 on that day give 14:30.
bool Earliest(const TNumbers& hours, const TNumbers& minutes, int64_t start, int64_t day, int64_t& at) {
    bool found = false;
    for (int i = 0; i < hours.Count; ++i) {
        int hour = hours.Values[i];
        if (hour < 0 || hour > 23) continue;
        for (int j = 0; j < minutes.Count; ++j) {
            int minute = minutes.Values[j];
            if (minute < 0 || minute > 59) continue;
            int64_t moment = day * DayMs + hour * HourMs + minute * MinuteMs;
            if (moment > start && (!found || moment < at)) {
                at = moment;
                found = true;
            }
        }
    }
    return found;
}

// Every hour and every minute need only the current and the next hour, and minute
// 00 and the next minute: only the earliest moment after the start is wanted.
void ListRule(const TScheduleRec& r, const TStart& s, TNumbers& hours, TNumbers& minutes) {
    hours = TNumbers();
    minutes = TNumbers();
    if (r.HoursRepeatType == 0) {
        // Hour 0 serves the next-day search: start 23:59:30 gives hours {0,23,0} and minutes {0},
        // so nothing is later that day and EveryHour finds 00:00 of the next.
        hours.Add(0);
        hours.Add(s.Hour);
        hours.Add(s.Hour >= 23 ? 0 : s.Hour + 1);
    } else {
        hours = NumbersOf(r.SelectedHours, 24);
    }
    if (r.MinsRepeatType == 0) {
        minutes.Add(0);
        // Start 10:15:30 gives minutes {0,16}, so the current hour yields 10:16.
        if (s.Minute < 59) minutes.Add(s.Minute + 1);
    } else {
        minutes = NumbersOf(r.SelectedMins, 60);
    }
}

void TimeRule(const TScheduleRec& r, const TStart& s, TNumbers& hours, TNumbers& minutes) {
    // TimeType 0 means one fixed time, TimeHH:TimeMM; any other value uses the hour and minute
    // lists.
    if (r.TimeType != 0) return ListRule(r, s, hours, minutes);
    hours = TNumbers();
    minutes = TNumbers();
    hours.Add(r.TimeHH);
    minutes.Add(r.TimeMM);
}

struct TCandidate {
    std::string Marker; // empty with no moment: nothing to show
    bool IsMoment = false;
    int64_t At = 0;

    static TCandidate Text(std::string text) { return {std::move(text), false, 0}; }
    static TCandidate Moment(int64_t at) { return {"", true, at}; }
};

TCandidate Once(const TScheduleRec& r, const TStart& s) {
    int64_t date = DayOf(r.Date);
    if (s.Day < date) return TCandidate::Moment(MomentOn(date, r.TimeHH, r.TimeMM));
    if (s.Day > date) return TCandidate::Text("<Past");
    // Due in the current minute counts as past.
    if (r.TimeHH > s.Hour || (r.TimeHH == s.Hour && s.Minute < r.TimeMM))
        return TCandidate::Moment(MomentOn(date, r.TimeHH, r.TimeMM));
    return TCandidate::Text("<Past");
}

TCandidate EveryMinute(const TStart& s) {
    // The next whole minute: both 10:15:00 and 10:15:30 give 10:16:00.
    return TCandidate::Moment(FloorDiv(s.At, MinuteMs) * MinuteMs + MinuteMs);
}

TCandidate EveryHour(const TScheduleRec& r, const TStart& s) {
    TNumbers hours, minutes;
    ListRule(r, s, hours, minutes);
    int64_t at;
    // Today is tried first, then tomorrow; lists with no valid hour or minute give an empty
    // candidate.
    if (Earliest(hours, minutes, s.At, s.Day, at) || Earliest(hours, minutes, s.At, s.Day + 1, at))
        return TCandidate::Moment(at);
    return {};
}

TCandidate EveryDay(const TScheduleRec& r, const TStart& s) {
    TNumbers hours, minutes;
    TimeRule(r, s, hours, minutes);
    int64_t at;
    // Eight days, k from 0 to 7, reach the same weekday next week when today's time has passed; an
    // empty MultiDays mask gives nothing.
    for (int k = 0; k <= 7; ++k)
        if (WeekdayInMask(r.MultiDays, s.Day + k) && Earliest(hours, minutes, s.At, s.Day + k, at))
            return TCandidate::Moment(at);
    return {};
}

bool MonthPass(const TScheduleRec& r, const TStart& s, const TDayTypes& days, int year, int month,
               const TNumbers& hours, const TNumbers& minutes, int64_t& at) {
    if (r.MonthRepeatType == 0) {
        bool found = false;
        // Items are tried in list order and the first that yields a moment after start is taken;
        // day numbers that do not exist in the month, such as 31 in April, fail TryDay and are
        // skipped.
        ForEachItem(r.SelectedDays, 31, [&](std::string_view item) {
            int64_t day;
            if (!found && TryDay(year, month, ItemNumber(item), day))
                found = Earliest(hours, minutes, s.At, day, at);
        });
        return found;
    }
    // Only 4 stands for the last; any value above 30 names no day, 99 included.
    if (r.SpecialMonth1 > 30) return false;
    // MonthDayFor reads ordinal 99 as the last such day of the month.
    int ordinal = r.SpecialMonth1 == 4 ? 99 : r.SpecialMonth1;
    int dayOfMonth = MonthDayFor(year, month, r.SpecialMonth2, ordinal, days);
    int64_t day;
    return dayOfMonth != 0 && TryDay(year, month, dayOfMonth, day) && Earliest(hours, minutes, s.At, day, at);
}

TCandidate EveryMonth(const TScheduleRec& r, const TStart& s, const TDayTypes& days) {
    int year, startMonth, ignored;
    YearMonthDay(s.Day, year, startMonth, ignored);
    // Both searches share the year: the second goes on from where the first left it.
    auto selectedFrom = [&](int month) {
        for (int tested = 0; tested < 12; ++tested) {
            if (IsMonthSelected(month, r.MultiMonths)) return month;
            if (++month > 12) {
                month = 1;
                ++year;
            }
        }
        return 0;
    };
    int month = selectedFrom(startMonth);
    if (month == 0) return TCandidate::Text("<Past");
    TNumbers hours, minutes;
    TimeRule(r, s, hours, minutes);
    int64_t at;
    if (MonthPass(r, s, days, year, month, hours, minutes, at)) return TCandidate::Moment(at);
    int next = startMonth + 1;
    if (next > 12) {
        next = 1;
        ++year;
    }
    month = selectedFrom(next);
    if (month != 0 && MonthPass(r, s, days, year, month, hours, minutes, at)) return TCandidate::Moment(at);
    return {};
}

TCandidate EveryYear(const TScheduleRec& r, const TStart& s) {
    int64_t date = DayOf(r.Date);
    // A Date still ahead of the start is used as it is.
    if (date > s.Day) return TCandidate::Moment(MomentOn(date, r.TimeHH, r.TimeMM));
    int year, month, dayOfMonth;
    YearMonthDay(date, year, month, dayOfMonth);
    if (date < s.Day) {
        // Stepping a year at a time from 29 February meets a year without that
        // day at the first step.
        if (month == 2 && dayOfMonth == 29) throw NoMoment{};
        int startYear, ignoredMonth, ignoredDay;
        YearMonthDay(s.Day, startYear, ignoredMonth, ignoredDay);
        year = startYear;
        if (!TryDay(year, month, dayOfMonth, date)) throw NoMoment{};
        // The month and day are placed in the start's year, then in the next year if already past:
        // Date 10 March 2020 and start 5 June 2025 give 10 March 2026.
        if (date < s.Day && !TryDay(++year, month, dayOfMonth, date)) throw NoMoment{};
    }
    // On the start day itself, a time not yet reached counts for that day; otherwise the date
    // moves one year on.
    if (date > s.Day || r.TimeHH > s.Hour || (r.TimeHH == s.Hour && s.Minute < r.TimeMM))
        return TCandidate::Moment(MomentOn(date, r.TimeHH, r.TimeMM));
    if (!TryDay(year + 1, month, dayOfMonth, date)) throw NoMoment{};
    return TCandidate::Moment(MomentOn(date, r.TimeHH, r.TimeMM));
}

TCandidate EveryXDays(const TScheduleRec& r, const TStart& s) {
    const int64_t n = r.EveryXDays;
    // An interval below 1 shows nothing.
    if (n < 1) return {};
    TNumbers hours, minutes;
    TimeRule(r, s, hours, minutes);
    // The run days are StartDate plus whole multiples of n; begin with the last
    // one that lies less than n days back.
    int64_t c = DayOf(r.StartDate) - s.Day;
    // With n 14 and StartDate 30 days back, c is -30 and becomes -30 + 2 * 14 = -2; the loop then
    // tries days -2, 12 and 26 relative to the start day.
    if (c < -n) c += ((-n - c) / n + 1) * n;
    int64_t at;
    for (int64_t k = 0; k <= 2 * n + 1; k += n)
        if (Earliest(hours, minutes, s.At, s.Day + c + k, at)) return TCandidate::Moment(at);
    return {};
}

TCandidate Candidate(const TScheduleRec& r, int64_t start, const TDayTypes& days, bool runNowFlag) {
    int type = r.RepeatType;
    // A disabled event is treated as not scheduled unless it is a one-shot reminder; RunNowFlag
    // then overrides every type with ">Run Now".
    if (r.Enabled == 0 && type != rtOneShotReminder) type = rtNotScheduled;
    if (runNowFlag) type = rtOneShotReminder;
    const TStart s(start);
    switch (type) {
    case rtOneShotReminder:
        return TCandidate::Text(">Run Now");
    case rtOnce:
        return Once(r, s);
    case rtEveryMinute:
        return EveryMinute(s);
    case rtEveryHour:
        return EveryHour(r, s);
    case rtEveryDay:
        return EveryDay(r, s);
    case rtEveryMonth:
        return EveryMonth(r, s, days);
    case rtEveryYear:
        return EveryYear(r, s);
    case rtEveryXDays:
        return EveryXDays(r, s);
    default:
        return TCandidate::Text(RepeatTypeTriggerText(type)); // empty for 4, 8 and unknown types
    }
}

// The day-type and range filter's answer: accept the candidate, end with a
// marker, or search again from a new start.
struct TVerdict {
    enum { Accept, Result, Retry } Kind;
    std::string Text;
    int64_t From = 0;

    static TVerdict Accepted() { return {Accept, "", 0}; }
    static TVerdict Ends(std::string text) { return {Result, std::move(text), 0}; }
    static TVerdict RetryFrom(int64_t from) { return {Retry, "", from}; }
};

TVerdict Judge(const TScheduleRec& r, bool runNowFlag, int64_t moment, const TDayTypes& days) {
    const int64_t day = FloorDiv(moment, DayMs);
    // Day d's retry starts at 23:59:00.384, so the first whole minute after it is 00:00 of day d +
    // 1.
    const TVerdict nextDay = TVerdict::RetryFrom((day + 1) * DayMs - RetryLeadMs);
    const bool allIncluded = r.IncludeWorkDays == 1 && r.IncludeNonWorkDays == 1 && r.IncludeHolidays == 1;
    // With every day type included and no range, the candidate is accepted at once.
    if (allIncluded && r.BetweenDate == 0 && r.BetweenTime == 0) return TVerdict::Accepted();
    if (runNowFlag) return TVerdict::Accepted();
    try {
        if (r.BetweenDate == 1) {
            // A day after the end date ends the search; a moment before the start date moves the
            // search one day on.
            if (day > DayOf(r.BetweenEndDate)) return TVerdict::Ends(">Date Range");
            if (moment < DayOf(r.BetweenStartDate) * DayMs) return nextDay;
        }
        if (r.BetweenTime == 1) {
            const int minute = MinuteOfDay(moment);
            const int first = MinuteOfDay(LinearOf(r.BetweenStartTime));
            const int last = MinuteOfDay(LinearOf(r.BetweenEndTime));
            // Minutes are compared whole, so the end minute counts. With window 09:00 to 17:00,
            // 18:30 retries from just before 09:00 of the next day and 07:00 from just before
            // 09:00 of the same day.
            if (minute > last) return TVerdict::RetryFrom((day + 1) * DayMs + first * MinuteMs - RetryLeadMs);
            if (minute < first) return TVerdict::RetryFrom(day * DayMs + first * MinuteMs - RetryLeadMs);
        }
        // With all three day types excluded, the answer is ">1 Year" without any search.
        if (r.IncludeWorkDays == 0 && r.IncludeNonWorkDays == 0 && r.IncludeHolidays == 0)
            return TVerdict::Ends(">1 Year");
        const double date = static_cast<double>(day);
        const bool holiday = days.IsHoliday(date);
        // An excluded holiday is skipped even when its work or non-work type is included; a day
        // matching no included type also moves the search to the next day.
        if (r.IncludeHolidays == 0 && holiday) return nextDay;
        if ((r.IncludeWorkDays == 1 && days.IsDayOfType(dtWorkingDay, date)) ||
            (r.IncludeNonWorkDays == 1 && days.IsDayOfType(dtNonWorkingDay, date)) ||
            (r.IncludeHolidays == 1 && holiday))
            return TVerdict::Accepted();
    } catch (const NoMoment&) {
    }
    // A range field that forms no moment also lands here and moves the search one day on.
    return nextDay;
}

std::string Search(const TScheduleRec& r, bool runNowFlag, int64_t start, const TDayTypes& days) {
    int64_t from = start;
    for (int round = 1;; ++round) {
        TCandidate c = Candidate(r, from, days, runNowFlag);
        if (!c.IsMoment) return c.Marker;
        // A moment past the last formable day shows nothing, whatever the filter would say.
        if (FloorDiv(c.At, DayMs) >= static_cast<int64_t>(HighestSerial)) throw NoMoment{};
        TVerdict verdict = Judge(r, runNowFlag, c.At, days);
        if (verdict.Kind == TVerdict::Accept) return MomentText(c.At);
        if (verdict.Kind == TVerdict::Result) return verdict.Text;
        from = verdict.From;
        // The limits are tested only after a retry, so accepted and ending verdicts return first.
        if (from > start + SearchDays * DayMs || round > SearchRounds) return ">1 Year";
    }
}

// The next-run reader's own view of the keys: its defaults, and every number
// strict except RunNowFlag.
class TKeyReading {
  public:
    explicit TKeyReading(const TEventKeyReader& read) : read_(read) {}

    int Number(const std::string& key, const char* def) const {
        int value;
        // A text that is no number throws NoMoment, which makes the whole answer empty.
        if (!TryStoredTextToInt(read_(key, def), value)) throw NoMoment{};
        return value;
    }
    vcl::TDateTime DateOrDayZero(const std::string& key) const {
        vcl::TDateTime value;
        // Unlike Number, an unreadable date gives serial 0 instead of failing.
        return TryStoredTextToDateTime(read_(key, "01/01/2001"), value) ? value : 0;
    }
    vcl::TDateTime Serial(const std::string& key) const {
        double value;
        if (!TryStoredTextToFloat(read_(key, "01/01/2001"), value)) throw NoMoment{};
        return value;
    }
    std::string Text(const std::string& key) const { return read_(key, ""); }
    bool Flag(const std::string& key) const {
        int value;
        // Only exactly 1 sets the flag; any other or unreadable text reads as false.
        return TryStoredTextToInt(read_(key, "0"), value) && value == 1;
    }

  private:
    const TEventKeyReader& read_;
};

} // namespace

std::string NextRunCandidate(const TScheduleRec& schedule, vcl::TDateTime start, const TDayTypes& days,
                             bool runNowFlag) {
    try {
        int64_t at;
        // A start outside the supported years gives empty.
        if (!ToLinear(start, at)) return "";
        TCandidate c = Candidate(schedule, at, days, runNowFlag);
        // Only the first candidate is shown here, without the day-type and range checks that
        // Search applies.
        return c.IsMoment ? MomentText(c.At) : c.Marker;
    } catch (const NoMoment&) {
        return "";
    }
}

std::string SearchNextRun(const TScheduleRec& schedule, vcl::TDateTime start, const TDayTypes& days,
                          bool runNowFlag) {
    try {
        int64_t at;
        return ToLinear(start, at) ? Search(schedule, runNowFlag, at, days) : "";
    } catch (const NoMoment&) {
        return "";
    }
}

std::string NextRunFromKeys(const TEventKeyReader& read, vcl::TDateTime start, const TDayTypes& days) {
    try {
        const TKeyReading keys(read);
        TScheduleRec r;
        r.CronType = static_cast<uint8_t>(keys.Number("CronType", "99"));
        // A CronType of ctNone ends at once, before any later key can fail.
        if (r.CronType == ctNone) return "";
        r.RepeatType = static_cast<uint8_t>(keys.Number("RepeatType", "8"));
        r.Enabled = static_cast<uint8_t>(keys.Number("Enabled", "1"));
        const bool runNowFlag = keys.Flag("RunNowFlag");
        r.Date = keys.DateOrDayZero("Date");
        r.TimeHH = static_cast<uint8_t>(keys.Number("TimeHH", "0"));
        r.TimeMM = static_cast<uint8_t>(keys.Number("TimeMM", "0"));
        r.TimeType = static_cast<uint8_t>(keys.Number("TimeType", "0"));
        r.HoursRepeatType = static_cast<uint8_t>(keys.Number("HoursRepeatType", "0"));
        r.MinsRepeatType = static_cast<uint8_t>(keys.Number("MinsRepeatType", "0"));
        r.SelectedHours = keys.Text("SelectedHours");
        r.SelectedMins = keys.Text("SelectedMins");
        r.SelectedDays = keys.Text("SelectedDays");
        r.MultiDays = static_cast<uint16_t>(keys.Number("MultiDays", "0"));
        r.MultiMonths = static_cast<uint16_t>(keys.Number("MultiMonths", "0"));
        r.MonthRepeatType = static_cast<uint8_t>(keys.Number("MonthRepeatType", "0"));
        r.SpecialMonth1 = static_cast<uint8_t>(keys.Number("SpecialMonth1", "0"));
        r.SpecialMonth2 = static_cast<uint8_t>(keys.Number("SpecialMonth2", "0"));
        r.StartDate = keys.DateOrDayZero("StartDate");
        r.EveryXDays = keys.Number("EveryXDays", "14");
        r.Executed = static_cast<uint8_t>(keys.Number("Executed", "0"));
        r.DateType = static_cast<uint8_t>(keys.Number("DateType", "0"));
        r.IncludeWorkDays = static_cast<uint8_t>(keys.Number("IncludeWorkDays", "1"));
        r.IncludeNonWorkDays = static_cast<uint8_t>(keys.Number("IncludeNonWorkDays", "1"));
        r.IncludeHolidays = static_cast<uint8_t>(keys.Number("IncludeHolidays", "1"));
        r.BetweenDate = static_cast<uint8_t>(keys.Number("BetweenDate", "0"));
        r.BetweenTime = static_cast<uint8_t>(keys.Number("BetweenTime", "0"));
        // The range keys are read only when their switch is 1, so bad values in them matter only
        // then.
        if (r.BetweenDate == 1) {
            r.BetweenStartDate = keys.Serial("BetweenStartDate");
            r.BetweenEndDate = keys.Serial("BetweenEndDate");
        }
        if (r.BetweenTime == 1) {
            r.BetweenStartTime = keys.Serial("BetweenStartTime");
            r.BetweenEndTime = keys.Serial("BetweenEndTime");
        }
        return SearchNextRun(r, start, days, runNowFlag);
    } catch (const NoMoment&) {
        return "";
    } catch (const std::exception&) {
        return "";
    }
}

std::string EarliestListTime(const std::string& hours, const std::string& minutes, vcl::TDateTime start,
                             vcl::TDateTime day) {
    try {
        int64_t at;
        // Only the given day is searched; unlike EveryHour, nothing rolls over to the next day.
        if (!Earliest(NumbersOf(hours, 24), NumbersOf(minutes, 60), LinearOf(start), DayOf(day), at))
            return "";
        return MomentText(at);
    } catch (const NoMoment&) {
        return "";
    }
}

std::string CommaListItem(const std::string& list, int n) {
    std::string result;
    int number = 0;
    ForEachItem(list, n, [&](std::string_view item) {
        // n counts from 1, and a one-character item gets a "0" in front: "5,30" with n 1 gives
        // "05"; n of 0 or beyond the list gives empty.
        if (++number == n) result = item.size() == 1 ? "0" + std::string(item) : std::string(item);
    });
    return result;
}

int MonthDayFor(int year, int month, int kind, int ordinal, const TDayTypes& days) {
    const int last = DaysInMonth(year, month);
    int64_t first;
    if (last == 0 || !TryDay(year, month, 1, first)) return 0;
    if (kind == 7) {
        // Kind 7 is a plain day of the month: ordinals 0 to 3 give days 1 to 4, 99 gives the last
        // day, and any other ordinal is taken as the day itself.
        if (ordinal >= 0 && ordinal <= 3) return ordinal + 1;
        return ordinal == 99 ? last : ordinal;
    }
    if (kind >= 0 && kind <= 6) {
        // For a month starting on a Wednesday (3), kind 0 (Monday) gives firstSuch 6; ordinal 1
        // then gives 13, and 99 gives 27, because 34 passes the 31st.
        const int firstSuch = 1 + ((kind + 1 - Weekday(first)) % 7 + 7) % 7;
        if (ordinal == 99) return firstSuch + 28 <= last ? firstSuch + 28 : firstSuch + 21;
        const int64_t dayOfMonth = firstSuch + 7LL * ordinal;
        // Values up to 99 pass through unchecked against the month's length; TryDay in MonthPass
        // rejects days past its end.
        return dayOfMonth < 0 || dayOfMonth > 99 ? 0 : static_cast<int>(dayOfMonth);
    }
    if (kind == 8 || kind == 9) {
        auto matches = [&](int dayOfMonth) {
            const double date = static_cast<double>(first + dayOfMonth - 1);
            const bool holiday = days.IsHoliday(date);
            // Kind 8 wants a working day that is not a holiday; kind 9 wants a non-working day or
            // a holiday.
            return kind == 8 ? days.IsDayOfType(dtWorkingDay, date) && !holiday
                             : days.IsDayOfType(dtNonWorkingDay, date) || holiday;
        };
        const int target = ordinal >= 0 && ordinal <= 3 ? ordinal + 1 : ordinal;
        int found = 0;
        if (target == 99) {
            for (int d = last; d >= 1 && found == 0; --d)
                if (matches(d)) found = d;
            return found;
        }
        int count = 0;
        for (int d = 1; d <= last; ++d)
            if (matches(d)) {
                found = d;
                // When the month has fewer matches than target, the last match found is returned.
                if (++count == target) break;
            }
        return found;
    }
    return 0;
}

vcl::TDateTime DatePart(vcl::TDateTime moment) {
    int64_t linear;
    // Inside the range the day is floored on the linear scale; outside it, the value is truncated
    // toward zero.
    if (!ToLinear(moment, linear)) return std::trunc(moment);
    return static_cast<double>(FloorDiv(linear, DayMs));
}

vcl::TDateTime HourMinuteOf(vcl::TDateTime moment) {
    int64_t linear;
    if (!ToLinear(moment, linear)) return 0;
    // Seconds and milliseconds are dropped; a moment outside the range gives 0.
    return MinuteOfDay(linear) / vcl::MinsPerDay;
}

int DaysInMonth(int year, int month) {
    return vcl::DaysInAMonth(year, month);
}

bool IsMonthSelected(int month, unsigned mask) {
    // Bit 0 is January; months outside 1 to 12 are never selected.
    return month >= 1 && month <= 12 && (mask >> (month - 1) & 1u) != 0;
}

} // namespace scheduler
