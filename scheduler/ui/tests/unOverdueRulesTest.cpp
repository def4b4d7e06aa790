/*
 * Checks which recorded overdue entries still count and which section a digit maps to. A fixed
 * clock pins Now to 10 March 2025 09:00, so the dd/mm/yy texts for the last run and the due time
 * are compared against a known moment. For example, a due time of 09/03/25 22:00:00 is already
 * past, and a last run on 12/03/25 lies in the future.
 */
#include "unOverdueRules.h"

#include "core/StoredForms.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

TEST(OverdueRules, WhichEntriesStillCount) {
    vcl::FixedClock clock(vcl::EncodeDateTime(2025, 3, 10, 9, 0, 0, 0));
    const auto now = vcl::Now();
    struct Case {
        const char* name;
        bool exists;
        const char* exTime;
        const char* due;
        bool valid;
    } cases[] = {
        {"missed, never ran", true, "01/01/01 12:00:00", "09/03/25 22:00:00", true},
        {"ran before the due time", true, "08/03/25 22:00:00", "09/03/25 22:00:00", true},
        {"ran after the due time", true, "09/03/25 22:05:00", "09/03/25 22:00:00", false},
        {"ran at the due time", true, "09/03/25 22:00:00", "09/03/25 22:00:00", false},
        {"last run in the future counts as never", true, "12/03/25 08:00:00", "09/03/25 22:00:00", true},
        {"last run unreadable counts as never", true, "yesterday", "09/03/25 22:00:00", true},
        {"due never", true, "01/01/01 12:00:00", "01/01/2001 12:00:00", false},
        {"due empty", true, "01/01/01 12:00:00", "", false},
        {"due unreadable", true, "01/01/01 12:00:00", "soon", false},
        {"event file gone", false, "01/01/01 12:00:00", "09/03/25 22:00:00", false},
        {"due at midnight", true, "01/01/01 12:00:00", "09/03/25", true},
    };
    // Every case shares one CronID and TaskName. A valid entry carries them through, while an
    // invalid one comes back with CronID cleared. A last run at or after the due time ends
    // validity, while a future or unreadable last run counts as never run.
    for (const auto& c : cases) {
        TOverdueFacts facts;
        facts.EventFileExists = c.exists;
        facts.CronID = "09/03/25 21:00:00";
        facts.ExTime = c.exTime;
        facts.TaskName = "Backup";
        facts.DueText = c.due;
        const auto entry = JudgeOverdueEntry(facts, now);
        EXPECT_EQ(entry.Valid, c.valid) << c.name;
        if (entry.Valid) {
            EXPECT_EQ(entry.CronID, "09/03/25 21:00:00");
            EXPECT_EQ(entry.TaskName, "Backup");
        } else {
            EXPECT_EQ(entry.CronID, "") << c.name;
        }
    }
    // The due text comes back in full dd/mm/yy hh:nn:ss form, so 9/3/2025 22:00 becomes 09/03/25
    // 22:00:00.
    TOverdueFacts facts;
    facts.EventFileExists = true;
    facts.DueText = "9/3/2025 22:00";
    EXPECT_EQ(JudgeOverdueEntry(facts, now).DueText, "09/03/25 22:00:00");
}

TEST(OverdueRules, SectionLetters) {
    // Only the digits 1 to 3 name a section; any other text gives an empty name.
    EXPECT_EQ(OverdueSectionOf("1"), "OnStartup");
    EXPECT_EQ(OverdueSectionOf("2"), "AfterLogon");
    EXPECT_EQ(OverdueSectionOf("3"), "PromptAfterLogon");
    EXPECT_EQ(OverdueSectionOf("4"), "");
}

} // namespace
