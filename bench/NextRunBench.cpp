// scheduler: next-run texts for a large mix of schedules, as the event list
// computes one for every row; the filtered ones make the search walk day by day.
#include "Bench.h"

#include "core/NextRun.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

// A schedule and the RunNow flag that the loop passes to SearchNextRun along with it.
struct Event {
    scheduler::TScheduleRec Schedule;
    bool RunNow = false;
};

// Builds a comma-separated list of count values, each drawn on its own in [0, below), so repeats
// and any order occur; for example, count 3 and below 24 could give "5,17,5".
std::string ListOf(std::mt19937& random, int count, int below) {
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::to_string(random() % below);
    return list;
}

std::vector<Event> MixOfEvents(int count) {
    // A fixed seed gives the same 20,000 schedules on every run, so timings of different builds
    // compare like with like.
    std::mt19937 random(20250312);
    const vcl::TDateTime today = vcl::EncodeDate(2025, 3, 12);
    std::vector<Event> events(count);
    for (Event& e : events) {
        scheduler::TScheduleRec& r = e.Schedule;
        r.CronType = 1;
        r.RepeatType = static_cast<uint8_t>(random() % 18);
        // Date falls within 400 days either side of today, and StartDate up to 399 days before it.
        r.Date = today + static_cast<int>(random() % 800) - 400;
        r.StartDate = today - static_cast<int>(random() % 400);
        r.EveryXDays = 1 + static_cast<int>(random() % 30);
        r.TimeHH = static_cast<uint8_t>(random() % 24);
        r.TimeMM = static_cast<uint8_t>(random() % 60);
        r.TimeType = static_cast<uint8_t>(random() % 2);
        r.HoursRepeatType = static_cast<uint8_t>(random() % 2);
        r.MinsRepeatType = static_cast<uint8_t>(random() % 2);
        r.SelectedHours = ListOf(random, 1 + random() % 24, 24);
        r.SelectedMins = ListOf(random, 1 + random() % 60, 60);
        // Lists of 1 to 31 day values, each from 0 to 31.
        r.SelectedDays = ListOf(random, 1 + random() % 31, 32);
        // Any combination of the low 7 bits for MultiDays and of the low 12 bits for MultiMonths.
        r.MultiDays = static_cast<uint16_t>(random() % 128);
        r.MultiMonths = static_cast<uint16_t>(random() % 4096);
        r.MonthRepeatType = static_cast<uint8_t>(random() % 2);
        r.SpecialMonth1 = static_cast<uint8_t>(random() % 31);
        r.SpecialMonth2 = static_cast<uint8_t>(random() % 10);
        // About nine in ten schedules are enabled, and about one in fifty asks for a run now.
        r.Enabled = random() % 10 != 0;
        e.RunNow = random() % 50 == 0;
        // Values 4 and 5 leave the record's own defaults untouched.
        switch (random() % 6) { // a third of them pass the day-type and range filter
        case 0:
            r.IncludeHolidays = 0;
            break;
        case 1:
            r.IncludeNonWorkDays = 0;
            break;
        case 2:
            r.BetweenTime = 1;
            // The window starts on an hour from 0 to 11 and ends at half past an hour from 12 to
            // 23, so its start is always before its end; draws of 3 and 7 give 03:00 to 19:30.
            r.BetweenStartTime = vcl::EncodeTime(static_cast<int>(random() % 12), 0, 0, 0);
            r.BetweenEndTime = vcl::EncodeTime(12 + static_cast<int>(random() % 12), 30, 0, 0);
            break;
        case 3:
            r.BetweenDate = 1;
            r.BetweenStartDate = today + static_cast<int>(random() % 60) - 30;
            // The range ends 0 to 399 days after its start, so it can be a single day.
            r.BetweenEndDate = r.BetweenStartDate + static_cast<int>(random() % 400);
            break;
        }
    }
    return events;
}

} // namespace

STATION_BENCH("scheduler", "next runs", "next runs for 20,000 mixed schedules") {
    // The events are built before the timed lambda, so only SearchNextRun is measured.
    const std::vector<Event> events = MixOfEvents(20000);
    scheduler::TDayTypes days;
    for (int d = 0; d < 20; ++d)
        days.AddHoliday(vcl::EncodeDate(2025, 1, 1) + d * 19);
    const vcl::TDateTime start = vcl::EncodeDate(2025, 3, 12) + vcl::EncodeTime(10, 30, 15, 0);

    size_t moments = 0, markers = 0, empty = 0;
    double seconds = bench::Seconds([&] {
        // Reset inside the lambda, so the printed counts describe one pass over the events even if
        // the lambda runs more than once.
        moments = markers = empty = 0;
        for (const Event& e : events) {
            // Each result is counted by its first character: empty, one that starts with '#', '<'
            // or '>', or anything else.
            std::string text = scheduler::SearchNextRun(e.Schedule, start, days, e.RunNow);
            if (text.empty())
                ++empty;
            else if (text[0] == '#' || text[0] == '<' || text[0] == '>')
                ++markers;
            else
                ++moments;
        }
    });
    // The rate is events per second and the cost is microseconds per event; 0.5 s for 20,000
    // events prints 40000 runs/s and 25.0 us each.
    std::printf("  %8.0f next runs/s  (%.1f us each; %zu moments, %zu markers, %zu empty)\n",
                events.size() / seconds, seconds * 1e6 / events.size(), moments, markers, empty);
}
