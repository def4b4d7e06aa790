// The two lines of the information panel under the event list: what the
// selected event is, whether it is enabled and when it runs, then the last
// status the runner recorded. No Windows header: tested on host.
#pragma once

#include "core/ScheduleRec.h"

#include <string>

namespace scheduler {

// The row as the list shows it.
struct TEventInfoRow {
    std::string Title;      // sub-item 0
    std::string RepeatType; // sub-item 5, the schedule code as text
    bool Enabled = false;   // the row shows the enabled icon
};

// Line 1. schedule is the event's schedule as read from its file (or, when the
// file could not be read, whatever the window held before).
std::string EventScheduleSentence(const TEventInfoRow& row, const TScheduleRec& schedule);
// Line 2, from the runner's LastError and LastErrorTime keys.
std::string EventStatusLine(const std::string& lastError, const std::string& lastErrorTime);

// The entry of a preset list by index; empty outside it.
std::string HoursPresetText(int index);
std::string MinutesPresetText(int index);
// "First" .. "Last", then "5th" .. "30th".
std::string DayOrdinalText(int index);

} // namespace scheduler
