/*
 * Checks the two helpers behind the row text: ListTypeCaption with IsInternalCronType, and
 * FormatStoredDate under both day-first and month-first DateOrder.
 */
#include "core/EventRows.h"

#include "core/AppGlobal.h"

#include <gtest/gtest.h>

using namespace scheduler;

// Codes 0 to 13 map to captions, except 4, which shows its own code. Text that is not a number
// gives Application, the internal codes 252 to 254 give an empty caption, and any other number is
// shown as it is.
TEST(EventRows, ListTypeCaption) {
    const std::pair<const char*, const char*> cases[] = {
        {"0", "Reminder"},
        {"1", "Application"},
        {"2", "Window Watcher"},
        {"3", "Shutdown/Restart"},
        {"4", "4"},
        {"5", "Logoff/Logon"},
        {"6", "Lock/Unlock"},
        {"7", "Sequence"},
        {"8", "File Watcher"},
        {"9", "Enable/Disable"},
        {"10", "Process Watcher"},
        {"11", "Send Email"},
        {"12", "Wakeup Computer"},
        {"13", "Service Watcher"},
        {"abc", "Application"},
        {"", "Application"},
        {"252", ""},
        {"253", ""},
        {"254", ""},
        {"251", "251"},
        {"300", "300"},
    };
    for (const auto& [code, caption] : cases)
        EXPECT_EQ(ListTypeCaption(code), caption) << code;
    EXPECT_TRUE(IsInternalCronType("253"));
    EXPECT_FALSE(IsInternalCronType("abc"));
    // Only 252 to 254 count as internal, so 255 is not, and neither is text that is not a number.
    EXPECT_FALSE(IsInternalCronType("255"));
}

TEST(EventRows, FormatStoredDate) {
    struct Case {
        const char* text;
        bool withTime;
        const char* dayFirst;
        const char* monthFirst;
    };
    const Case cases[] = {
        // The never-run dates show nothing.
        {"30/12/99", true, "", ""},
        {"30/12/1999", false, "", ""},
        {"01/01/01 12:00:00", true, "", ""},
        {"01/01/01", true, "", ""},
        {"01/01/2001 12:00:00", true, "", ""},
        {"01/01/2001", false, "", ""},
        {"", true, "", ""},
        // Next-run markers pass through.
        {"#Logon", true, "#Logon", "#Logon"},
        {">Run Now", true, ">Run Now", ">Run Now"},
        {"<Past", false, "<Past", "<Past"},
        // Dates in the user's order, four-digit year.
        {"05/01/24", false, "05/01/2024", "01/05/2024"},
        {"05/01/24", true, "05/01/2024 00:00:00", "01/05/2024 00:00:00"},
        {"05/01/2024", true, "05/01/2024 00:00:00", "01/05/2024 00:00:00"},
        {"24/12/25 08:05:00", true, "24/12/2025 08:05:00", "12/24/2025 08:05:00"},
        {"24/12/25 08:05:00", false, "24/12/2025", "12/24/2025"},
        {"5/1/24 9:07", true, "05/01/2024 09:07:00", "01/05/2024 09:07:00"},
        // A digit first but no date separator: nothing; a date that does not read: as it was.
        {"12345", true, "", ""},
        {"31/02/24", true, "31/02/24", "31/02/24"},
        {"99/99/99 10:00:00", true, "99/99/99 10:00:00", "99/99/99 10:00:00"},
    };
    const char saved = DateOrder;
    // Each stored text is read day first in both orders and shown in the current order. For
    // example, "24/12/25 08:05:00" becomes 24/12/2025 under 'D' and 12/24/2025 under 'M'.
    for (const Case& c : cases) {
        DateOrder = 'D';
        EXPECT_EQ(FormatStoredDate(c.text, c.withTime), c.dayFirst) << c.text;
        DateOrder = 'M';
        EXPECT_EQ(FormatStoredDate(c.text, c.withTime), c.monthFirst) << c.text;
    }
    // DateOrder is global, so the value saved before the loop is put back.
    DateOrder = saved;
}
