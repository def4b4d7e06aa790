// The next-run text of one event file (the event list's "Next Run" column).
#pragma once

#include "core/DayTypes.h"

#include <string>

namespace scheduler {

// Reads the schedule keys of [EventInfo] and computes the text as NextRunFromKeys
// does; empty for a missing file. Reads only, and never raises.
std::string CalcNextRun(const std::string& eventFile, vcl::TDateTime start, const TDayTypes& days);

} // namespace scheduler
