// One row of the event list and of the picker, built from an event file, and the
// texts the rows show: the short type caption and the display form of the stored
// dates. The loaders that fill rows from the Events folder are in EventList.h.
#pragma once

#include <cstdint>
#include <string>

namespace scheduler {

// Fourteen texts and a byte, in the order the list keeps them.
struct TEventInfo {
    std::string CronID;
    std::string TypeName; // the list caption; rows without one are not listed
    std::string CronType;
    std::string TaskName;
    std::string LastRun;
    std::string NextRun;
    std::string Position;
    std::string FileName; // name inside the Events folder, with its extension
    std::string RepeatType;
    std::string OwnerName;
    std::string Enabled;
    std::string FileStamp; // packed last-write stamp as a decimal integer
    std::string LastSuccess;
    std::string SectionRef;
    // Set: the list loader leaves the row alone (its file did not change, or it
    // is not to be shown).
    uint8_t Current = 0;
};

// The caption of an event type in the list, by the value of the CronType text (a
// text that is no number counts as 1): the type's short name, empty for the
// internal types 252 to 254, the text itself for a code without a name.
std::string ListTypeCaption(const std::string& cronTypeText);
// True for the internal types 252 to 254, which the loaders delete unless they
// are marked Run Now.
bool IsInternalCronType(const std::string& cronTypeText);

// A stored date text ("dd/MM/yy", optionally with "HH:mm:ss") as the list shows
// it: day and month in the order of DateOrder, four-digit year, every other
// field of two digits; with withTime a date alone gets " 00:00:00". The
// never-run dates give the empty text, a text that does not begin with a digit
// (a next-run marker) comes back as it is, a text without '/' gives empty, and
// one that does not read comes back unchanged. Never raises.
std::string FormatStoredDate(const std::string& text, bool withTime);

} // namespace scheduler
