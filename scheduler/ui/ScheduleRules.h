// The Schedule page's rules that need no window: the comma lists of days, hours
// and minutes, the presets of the hour and minute lists, the check-box groups as
// bit sets, the AM/PM selector and the help texts of the trigger types.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scheduler {

// The numbers of a comma list that lie within low..high, sorted, each once,
// single digits with a leading "0", joined by ","; the text as it was when no
// item is a number in range (or it is empty). Items stop at the first empty one
// (two commas in a row); one leading comma is dropped.
std::string NormaliseNumberList(const std::string& text, int low, int high);

// One entry of the hour or minute preset combo. List is what the list field
// becomes (nullptr: the field keeps what the user typed); Every tells whether
// the "Every Hour" / "Every Minute" state goes with it.
struct TListPreset {
    const char* Item;
    const char* List;
    bool Every;
};
const std::vector<TListPreset>& HourPresets();
const std::vector<TListPreset>& MinutePresets();

// Ordinals beyond "Last" that the day kinds "Day", "Working Day" and
// "Non-Working Day" add to the ordinal combo: "5th" .. "30th".
const std::vector<std::string>& ExtraOrdinalItems();
// Whether a day kind (SpecialMonth2) counts days rather than naming a weekday.
bool DayKindTakesExtraOrdinals(int dayKind);

// A check-box group as a bit set: bit i is box i.
uint16_t BitsOfChecks(const std::vector<bool>& checked);
std::vector<bool> ChecksOfBits(uint16_t bits, int count);

// The AM/PM selector's text for an hour of the 24-hour clock, and the hour a
// change of the selector makes of it.
const char* AmPmOfHour(int hour);
int HourForAmPm(int hour, bool pm);

// The help text the Schedule page shows for a schedule type that needs no date
// or time; empty for the others.
std::string ScheduleHelpText(int repeatType);

} // namespace scheduler
