/*
 * Maps section letters to Overdue.flg section names and decides whether a missed-event entry still
 * counts. JudgeOverdueEntry turns the facts read from the event file and the flag file into an
 * entry, and OverdueNever stands in for any date text that does not parse.
 */
#include "unOverdueRules.h"

#include "core/StoredForms.h"

namespace scheduler {

std::string OverdueSectionOf(const std::string& letter) {
    if (letter == "1") return "OnStartup";
    if (letter == "2") return "AfterLogon";
    if (letter == "3") return "PromptAfterLogon";
    return "";
}

vcl::TDateTime OverdueNever() {
    return vcl::EncodeDateTime(2001, 1, 1, 12, 0, 0, 0);
}

TOverdueEntry JudgeOverdueEntry(const TOverdueFacts& facts, vcl::TDateTime now) {
    TOverdueEntry entry;
    if (!facts.EventFileExists) return entry;
    const vcl::TDateTime never = OverdueNever();
    vcl::TDateTime lastRun = never;
    if (!TryStoredTextToDateTime(facts.ExTime, lastRun)) lastRun = never;
    // A last run later than now counts as never, so a stored run that has not happened yet cannot
    // hide a due entry.
    if (lastRun > now && lastRun > never) lastRun = never;
    vcl::TDateTime due = never;
    if (!TryStoredTextToDateTime(facts.DueText, due)) due = never;
    // The due moment must be strictly later than both the last run and never. An unreadable due
    // text becomes never and so fails here.
    if (!(lastRun < due && due > never)) return entry;
    try {
        entry.DueText = DateTimeToStoredText(due);
    } catch (...) {
        return entry;
    }
    entry.Valid = true;
    entry.CronID = facts.CronID;
    entry.TaskName = facts.TaskName;
    return entry;
}

} // namespace scheduler
