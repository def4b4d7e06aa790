// When an event fires next, as the event list shows it: a moment
// "dd/MM/yy HH:mm:ss" (seconds always 00), a marker (">Run Now", "<Past",
// ">Date Range", ">1 Year", the "#" texts of the trigger types), or the empty
// text when no next run can be shown. For display only: the tray runner
// decides on its own when events really run. No routine here raises.
// CalcNextRun, which reads an event file, is in NextRunWin.h.
#pragma once

#include "core/DayTypes.h"
#include "core/ScheduleRec.h"

#include <functional>
#include <string>

namespace scheduler {

// The candidate of one schedule after the start moment, before the day-type and
// range filter. A set run-now flag shows any event as ">Run Now".
std::string NextRunCandidate(const TScheduleRec& schedule, vcl::TDateTime start, const TDayTypes& days,
                             bool runNowFlag = false);

// The candidate search with the day-type and range filter: candidates that the
// filter refuses move the search start on, for at most 366 days and 1806 rounds
// (then ">1 Year").
std::string SearchNextRun(const TScheduleRec& schedule, vcl::TDateTime start, const TDayTypes& days,
                          bool runNowFlag = false);

// One [EventInfo] key of an event file: its value, or def when it is missing.
using TEventKeyReader = std::function<std::string(const std::string& key, const std::string& def)>;
// Reads the schedule keys (with the next-run reader's own defaults) and searches.
// A number key holding no number gives the empty text, as does CronType 99.
std::string NextRunFromKeys(const TEventKeyReader& read, vcl::TDateTime start, const TDayTypes& days);

// The earliest moment on the day whose hour is an item of `hours` and whose minute
// an item of `minutes`, strictly after start; empty when there is none.
std::string EarliestListTime(const std::string& hours, const std::string& minutes, vcl::TDateTime start,
                             vcl::TDateTime day);
// Item n (from 1) of a comma list: one leading comma is dropped, an empty item
// ends the list, a one-character item gets a leading "0"; empty past the end.
std::string CommaListItem(const std::string& list, int n);
// The day of the month that a monthly schedule names: kind is SpecialMonth2
// (0 Monday .. 6 Sunday, 7 Day, 8 Working Day, 9 Non-Working Day), ordinal 0..3
// first to fourth, 99 the last, else the number itself. 0 when there is none; a
// day past the month's end forms no date.
int MonthDayFor(int year, int month, int kind, int ordinal, const TDayTypes& days);

// The date of a moment, and its time of day cut to whole minutes. A moment is
// taken to the millisecond, as decoding does, so 23:59:59.9999 is the next day.
vcl::TDateTime DatePart(vcl::TDateTime moment);
vcl::TDateTime HourMinuteOf(vcl::TDateTime moment);
int DaysInMonth(int year, int month);
// Bit month-1 of the mask; false for a month outside 1..12.
bool IsMonthSelected(int month, unsigned mask);

} // namespace scheduler
