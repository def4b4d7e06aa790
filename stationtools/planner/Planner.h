// What obsplanner does, without its window: reads autosched.cfg, turns the
// Sun's rise, transit and set into quarter-hour entry times once a tick, and
// writes the acquisition program's daily schedule scheduler.cfg.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace planner {

struct SchedulerSettings {
    double longitude = 0; // degrees, west positive
    double latitude = 0;
    double height = 0;        // metres
    double horizon = 0;       // elevation of the local horizon, degrees, as read
    float horizonHours = 0;   // horizon / 15; 0 while the horizon is out of range
    unsigned focusCode = 63;  // written into every entry
    unsigned measureMode = 3; // of the start and restart entries
    std::string cfgPath;      // the schedule file; empty: nothing is written
    int monitoring = 0;       // 1 adds the monitoring entry
    bool fileRead = true;     // false: the settings file could not be read
    // A key of the file whose value is no number or outside what the schedule
    // file can hold, said as the problem; empty when every value serves.
    std::string valueProblem;
};

// Reads the settings file (the program passes "autosched.cfg"); a missing
// file leaves every default.
SchedulerSettings ReadSchedulerConfig(const std::string& path);

// Why no schedule is made from these settings (shown in the window): the file
// could not be read, or a number is no number or out of its range. Empty when
// they serve.
std::string SettingsProblem(const SchedulerSettings& settings);

struct ClockTime {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// The Sun's rise, transit and set of a day, in hours of UT.
struct SunEvents {
    float rise = 0, transit = 0, set = 0;
    int flag = 0; // 0, or the ephemeris' flag for a day without rise or set
};

// The Sun's events for the clock's date at the station (the clock read as UT).
// On a day without rise or set the times are those the rise and set method
// settles on: rise and set half a day either side of the transit when the
// Sun stays up, all three at the transit when it stays down. Nothing when the
// series files cannot be read, give times outside the day or a transit more
// than half an hour from the mean Sun's; then problem (when given) says why.
std::optional<SunEvents> ComputeSunEvents(const SchedulerSettings& settings, const ClockTime& clock,
                                          const std::string& seriesFolder = "",
                                          std::string* problem = nullptr);

// What the Sun does over the station's horizon on a day, as the schedule
// sees it.
enum class SunDay {
    kRisesAndSets,
    // Never clears the horizon: no rise and set, or start and stop on one
    // grid time or the wrong way round. No recording.
    kStaysDown,
    // Never goes down (or the day between start and stop is 24 hours or
    // more): recording all day.
    kStaysUp,
};

// The entry times "hh:mm:ss" on the quarter-hour grid.
struct EntryTimes {
    std::string start, restart, stop, monitor;
    int monitorMinute = 0; // minute of the day of the monitoring run
    // kStaysDown: stop at 00:00 and no start or restart; kStaysUp: start at
    // 00:00 and no stop or monitoring run.
    SunDay day = SunDay::kRisesAndSets;
};
EntryTimes SnapToGrid(const SunEvents& events, float horizonHours);

// "hh:mm:ss" of a time in hours, cut (not rounded) to the second.
std::string HoursText(float hours);

// The texts of the window's event labels. A day without a sunrise has no
// restart: its transit text is empty and its sunrise text takes two rows.
struct EventLabels {
    std::string sunrise, transit, sunset, monitor;
};
EventLabels FormatEventLabels(const SunEvents& events, const EntryTimes& entries);

// The schedule entries, sorted into time order.
std::vector<std::string> ScheduleEntries(const EntryTimes& entries, const SchedulerSettings& settings);
// The whole schedule file, CR LF line ends; created: the local date and time
// as the system formats them.
std::string ScheduleFileText(const std::vector<std::string>& entries, const std::string& created);
// Puts the text in place of the file whole (the acquisition program reads it at
// any moment); false, with the reason, when it cannot: the old file then stays.
bool WriteScheduleFile(const std::string& path, const std::string& text, std::string* reason = nullptr);
// What the window says when the schedule was not written.
std::string ScheduleNotWrittenText(const std::string& path, const std::string& reason);

// The program's state between timer ticks.
class ObservationPlanner {
  public:
    using Clock = std::function<ClockTime()>;
    using Stamp = std::function<std::string()>; // local date and time for the file's header

    ObservationPlanner(SchedulerSettings settings, Clock clock, Stamp stamp, std::string seriesFolder = "");

    struct TickView {
        std::string date; // "Date: dd-mm-yyyy"
        std::string time; // "Local time: hh:mm:ss"
        // Nothing when the series files failed: the labels keep their texts.
        std::optional<EventLabels> events;
        // Why there are no events: shown in their place. Empty when all is well.
        std::string problem;
        bool wroteSchedule = false;
        // Why the last write of the schedule failed; empty once one succeeds.
        std::string writeProblem;
    };
    // One timer tick. The schedule is written again once the evening's
    // monitoring time is at most 30 minutes away, and only when its entries
    // differ from those last written.
    TickView Tick();

    // "Save now": writes the file from the current entries. False when no
    // entry was ever computed, there is no path, or the file cannot be written
    // (WriteProblem says why until a write succeeds).
    bool SaveNow();
    const std::string& WriteProblem() const { return writeProblem_; }

    const SchedulerSettings& Settings() const { return settings_; }
    const std::optional<EntryTimes>& Entries() const { return entries_; }

  private:
    SchedulerSettings settings_;
    Clock clock_;
    Stamp stamp_;
    std::string seriesFolder_;
    std::string settingsProblem_;
    std::optional<EntryTimes> entries_;
    std::optional<std::vector<std::string>> lastWritten_;
    std::string writeProblem_;
};

} // namespace planner
