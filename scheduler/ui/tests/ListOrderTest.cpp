/*
 * Tests the ordering helpers behind the event list with literal rows and no form or files. They
 * cover the text key a date-time sorts by, the comparison of two rows by column number and
 * direction, and the icons chosen for new and redrawn rows. The run-date tests set the shared
 * global DateOrder to 'D' before comparing date texts, so their results do not depend on what
 * another test left there.
 */
#include "ListOrder.h"

#include "core/AppGlobal.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using namespace scheduler;

// The key is the year followed by two-digit month, day, hour, minute and second, so keys compare
// as text in time order: 5 Jan 2024 09:30 gives 20240105093000. A value as far out of range as
// 1e12 gives 99999 instead.
TEST(DateTimeSortKey, PadsEveryFieldButTheYearAndFailsAsFiveNines) {
    EXPECT_EQ(DateTimeSortKey(vcl::EncodeDateTime(2024, 1, 5, 9, 30, 0, 0)), "20240105093000");
    EXPECT_EQ(DateTimeSortKey(vcl::EncodeDateTime(2026, 12, 31, 23, 59, 59, 0)), "20261231235959");
    EXPECT_EQ(DateTimeSortKey(1e12), "99999");
}

namespace {
TListSortFields Row(std::string lastRun, std::string nextRun, std::string position = "998",
                    std::string title = "") {
    return {"Application", std::move(title), std::move(lastRun), std::move(nextRun), std::move(position)};
}
} // namespace

// Column -1 compares positions as plain text, so 100 < 1000 < 101, and direction 1 flips the sign.
// Column 1 ignores case (b equals B), and an unknown column such as 7 makes every pair equal.
TEST(CompareListRows, PositionsCompareAsTextsAndDirectionReverses) {
    EXPECT_LT(CompareListRows(Row("", "", "100"), Row("", "", "1000"), -1, 0), 0);
    EXPECT_LT(CompareListRows(Row("", "", "1000"), Row("", "", "101"), -1, 0), 0);
    EXPECT_GT(CompareListRows(Row("", "", "100"), Row("", "", "101"), -1, 1), 0);
    EXPECT_EQ(CompareListRows(Row("", "", "1", "b"), Row("", "", "2", "B"), 1, 0), 0);
    EXPECT_EQ(CompareListRows(Row("", "", "1"), Row("", "", "2"), 7, 0), 0);
}

TEST(CompareListRows, LastRunShowsTheMostRecentFirstAndNeverRunLast) {
    DateOrder = 'D';
    std::vector<TListSortFields> rows{Row("", ""), Row("03/02/2025 08:00:00", ""), Row("05/01/2026 10:00:00", ""),
                                      Row("04/01/2026 10:00:00", "")};
    // Sorts the shared vector in place, so the second call starts from the first call's order;
    // stable_sort keeps equal rows where they were.
    auto sorted = [&](int direction) {
        std::stable_sort(rows.begin(), rows.end(), [&](const auto& a, const auto& b) {
            return CompareListRows(a, b, 2, direction) < 0;
        });
        std::vector<std::string> out;
        for (auto& r : rows) out.push_back(r.LastRun);
        return out;
    };
    EXPECT_EQ(sorted(0), (std::vector<std::string>{"05/01/2026 10:00:00", "04/01/2026 10:00:00",
                                                   "03/02/2025 08:00:00", ""}));
    EXPECT_EQ(sorted(1), (std::vector<std::string>{"", "03/02/2025 08:00:00", "04/01/2026 10:00:00",
                                                   "05/01/2026 10:00:00"}));
}

// In direction 0 the earlier date comes first, and an empty next run sorts after any date but
// before <Past. Each > marker compares equal to a date and to <Past in either direction.
TEST(CompareListRows, NextRunPutsEmptyAfterDatesBeforePastAndMarkersEqualEverything) {
    DateOrder = 'D';
    const auto dated = Row("", "02/01/2026 10:00:00"), later = Row("", "01/02/2026 10:00:00");
    EXPECT_LT(CompareListRows(dated, later, 3, 0), 0);
    EXPECT_GT(CompareListRows(dated, later, 3, 1), 0);
    EXPECT_LT(CompareListRows(later, Row("", ""), 3, 0), 0);
    EXPECT_LT(CompareListRows(Row("", ""), Row("", "<Past"), 3, 0), 0);
    for (const char* marker : {">Date Range", ">Time Range", ">1 Year", ">Run Now"}) {
        EXPECT_EQ(CompareListRows(dated, Row("", marker), 3, 0), 0) << marker;
        EXPECT_EQ(CompareListRows(Row("", marker), Row("", "<Past"), 3, 1), 0) << marker;
    }
}

// An empty or 1 flag makes a new row enabled, and a 0 flag's icon depends on the second argument.
// In the table, highlighting picks the failed icon when last success is 0; grey text appears only
// for a disabled row that did not fail.
TEST(RowIcons, NewRowsAndTheHighlightingRule) {
    EXPECT_EQ(NewRowIcon("1", true), liEnabled);
    EXPECT_EQ(NewRowIcon("", false), liEnabled);
    EXPECT_EQ(NewRowIcon("0", true), liDisabled);
    EXPECT_EQ(NewRowIcon("0", false), liDisabledPlain);

    struct Case {
        int icon;
        const char* lastSuccess;
        bool highlight;
        int drawn;
        bool failed, grey;
    } cases[] = {
        {liDisabled, "1", false, liDisabledPlain, false, false},
        {liDisabledFailed, "0", false, liDisabledPlain, false, false},
        {liEnabled, "0", false, liEnabled, false, false},
        {liDisabledPlain, "1", true, liDisabled, false, true},
        {liDisabled, "0", true, liDisabledFailed, true, false},
        {liEnabled, "0", true, liEnabledFailed, true, false},
        {liEnabledFailed, "1", true, liEnabled, false, false},
        {liDisabledFailed, "1", true, liDisabled, false, true},
    };
    for (const Case& c : cases) {
        TRowLook look = RowLook(c.icon, c.lastSuccess, c.highlight);
        EXPECT_EQ(look.Icon, c.drawn) << c.icon << c.lastSuccess << c.highlight;
        EXPECT_EQ(look.Failed, c.failed) << c.icon << c.lastSuccess << c.highlight;
        EXPECT_EQ(look.GreyText, c.grey) << c.icon << c.lastSuccess << c.highlight;
    }
}
