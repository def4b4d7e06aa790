// TScheduleRec: the schedule of the one event a scheduler window edits. Every
// field but the last is stored under the [EventInfo] key of the same name.
#pragma once

#include "rtl/DateUtils.h"

#include <cstdint>
#include <string>

namespace scheduler {

inline constexpr vcl::TDateTime Jan1st2001 = 36892.0;            // 01/01/2001
inline constexpr vcl::TDateTime NeverRunTime = Jan1st2001 + 0.5; // 01/01/2001 12:00:00: ExTime of a new event

struct TScheduleRec {
    vcl::TDateTime CronID = 0; // identity: the moment the event was first saved; 0 = not saved yet
    uint8_t CronType = 0;      // TCronType
    uint8_t RepeatType = 8;    // TRepeatType
    uint8_t KeepRunNow = 99;   // schedule type put aside while RepeatType holds 98; 99 = none
    vcl::TDateTime Date = Jan1st2001;
    vcl::TDateTime StartDate = Jan1st2001; // first day of "Every x Days"
    int32_t EveryXDays = 14;
    uint8_t TimeHH = 0;
    uint8_t TimeMM = 0;
    uint16_t MultiDays = 0; // bit 0 Monday .. bit 6 Sunday
    uint16_t MultiHoursAM = 0;
    uint16_t MultiHoursPM = 0;
    uint16_t MultiMins = 0;
    std::string MonthDays;
    uint8_t Executed = 0;
    vcl::TDateTime ExTime = NeverRunTime; // last run; this value means never run
    uint16_t MultiMonths = 4095;          // bit 0 January .. bit 11 December
    std::string SelectedDays;             // comma lists
    std::string SelectedHours;
    std::string SelectedMins;
    uint8_t DateType = 0;
    uint8_t TimeType = 0;
    uint8_t MonthRepeatType = 0;
    uint8_t HoursRepeatType = 0;
    uint8_t MinsRepeatType = 0;
    uint8_t SpecialMonth1 = 0; // ordinal: 0 First .. 4 Last, 5..30 the 5th .. 30th
    uint8_t SpecialMonth2 = 0; // day kind: 0 Monday .. 6 Sunday, 7 Day, 8 Working Day, 9 Non-Working Day
    std::string IdleMins = "1";
    std::string LaunchDelay = "0";
    std::string TaskName; // the event's title
    uint8_t Enabled = 1;
    uint8_t HoursDropDown = 0;
    uint8_t MinutesDropDown = 0;
    uint8_t IncludeWorkDays = 1;
    uint8_t IncludeNonWorkDays = 1;
    uint8_t IncludeHolidays = 1;
    uint8_t BetweenDate = 0; // run only between BetweenStartDate and BetweenEndDate
    uint8_t BetweenTime = 0; // run only between BetweenStartTime and BetweenEndTime
    vcl::TDateTime BetweenStartDate = 0;
    vcl::TDateTime BetweenEndDate = 0;
    vcl::TDateTime BetweenStartTime = 0; // time of day only
    vcl::TDateTime BetweenEndTime = 0;
    std::string FileName; // the event file's name with ".INI", without folder

    bool operator==(const TScheduleRec&) const = default;
};

// The values of a new event. The two range flags and the four range values keep
// what they held, as the editor's range controls do.
void InitSchedule(TScheduleRec& schedule);

} // namespace scheduler
