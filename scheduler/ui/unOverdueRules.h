// Which missed-event entries of Overdue.flg still count, apart from the dialog.
#pragma once

#include "rtl/DateUtils.h"

#include <string>

namespace scheduler {

// The section of Overdue.flg for a section letter: "1" OnStartup, "2"
// AfterLogon, "3" PromptAfterLogon; empty for any other letter.
std::string OverdueSectionOf(const std::string& letter);

// The program's "never" moment, 01/01/2001 12:00:00, and its text.
vcl::TDateTime OverdueNever();
inline constexpr char OverdueNeverText[] = "01/01/2001 12:00:00";

// What the event's file and the flag file say about one entry.
struct TOverdueFacts {
    bool EventFileExists = false;
    std::string CronID = "0";                  // [EventInfo] CronID
    std::string ExTime = OverdueNeverText;     // [EventInfo] ExTime, the last run
    std::string TaskName;                      // [EventInfo] TaskName
    std::string DueText;                       // the entry's value in Overdue.flg
};

struct TOverdueEntry {
    bool Valid = false;
    std::string CronID;   // empty when not valid
    std::string DueText;  // the due moment as stored date-time text
    std::string TaskName;
};

// Valid when the event file exists, the due moment reads and lies after the
// never moment, and the event last ran before it. A last run that does not read,
// or that lies in the future, counts as never.
TOverdueEntry JudgeOverdueEntry(const TOverdueFacts& facts, vcl::TDateTime now);

} // namespace scheduler
