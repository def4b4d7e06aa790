/*
 * Tests the steps that reconcile the listed items with a fresh scan of event files.
 * MarkUnchangedRows sets Current on rows whose file and stamp an item already shows.
 * UpdateListedItems then gives each item a fate, and RowsToAdd picks the rows still unlisted and
 * remembers the last file. The second test runs these three in that order on one data set.
 * ChooseSelectedRow picks the row to select afterwards.
 */
#include "ListRefresh.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {
// An empty TypeName marks a row whose file has not been read, which is kept or skipped rather than
// shown.
TEventInfo Row(std::string file, std::string stamp, std::string type = "Reminder") {
    TEventInfo row;
    row.FileName = std::move(file);
    row.FileStamp = std::move(stamp);
    row.TypeName = std::move(type);
    return row;
}
TListedItem Item(std::string file, std::string stamp, std::string nextRun = "", std::string cronID = "") {
    return {std::move(file), std::move(stamp), std::move(nextRun), std::move(cronID)};
}
} // namespace

TEST(ListRefresh, UnchangedFilesAreNotReadAgainUnlessTheyShowRunNow) {
    std::vector<TEventInfo> rows = {Row("1.INI", "10", ""), Row("2.INI", "20", ""), Row("3.INI", "31", ""),
                                    Row("4.INI", "40", "")};
    MarkUnchangedRows({Item("1.INI", "10"), Item("2.INI", "20", RunNowMarker), Item("3.INI", "30")}, rows);
    EXPECT_EQ(rows[0].Current, 1);
    EXPECT_EQ(rows[1].Current, 0);
    EXPECT_EQ(rows[1].NextRun, RunNowMarker);
    EXPECT_EQ(rows[2].Current, 0); // changed
    EXPECT_EQ(rows[3].Current, 0); // new
}

// Traced: 2.INI moved from stamp 20 to 21 and is rewritten from row 1. 3.INI has no row and is
// deleted. 4.INI's Run Now forces a rewrite, and 5.INI's row is unread, so its item stays. Rows 4
// and 6 (6.INI, 8.INI) are added, and 7.INI is skipped for lack of a caption. Afterwards every row
// is Current.
TEST(ListRefresh, ChangedItemsAreRewrittenVanishedOnesGoAndNewRowsAreAdded) {
    // Items: unchanged, changed, vanished, Run Now, changed but not read yet.
    std::vector<TListedItem> items = {Item("1.INI", "10"), Item("2.INI", "20"), Item("3.INI", "30"),
                                      Item("4.INI", "40", RunNowMarker), Item("5.INI", "50")};
    std::vector<TEventInfo> rows = {Row("1.INI", "10"), Row("2.INI", "21"), Row("4.INI", "40"),
                                    Row("5.INI", "51", ""), Row("6.INI", "60"), Row("7.INI", "70", ""),
                                    Row("8.INI", "80")};
    MarkUnchangedRows(items, rows);
    std::vector<TItemUpdate> updates = UpdateListedItems(items, rows, nullptr);
    ASSERT_EQ(updates.size(), 5u);
    EXPECT_EQ(updates[0].Fate, TItemFate::Keep);
    EXPECT_EQ(updates[1].Fate, TItemFate::Rewrite);
    EXPECT_EQ(updates[1].Row, 1);
    EXPECT_EQ(updates[2].Fate, TItemFate::Delete);
    EXPECT_EQ(updates[3].Fate, TItemFate::Rewrite);
    EXPECT_EQ(updates[4].Fate, TItemFate::Keep);

    std::string lastAdded;
    std::vector<int> added = RowsToAdd(rows, nullptr, lastAdded);
    EXPECT_EQ(added, (std::vector<int>{4, 6}));
    EXPECT_EQ(lastAdded, "8.INI");
    for (const TEventInfo& row : rows) EXPECT_EQ(row.Current, 1) << row.FileName;
}

// With rewrite-all set, even the unchanged item is rewritten, but an unread row still leaves its
// item as it is.
TEST(ListRefresh, RewritingAllRewritesEveryItemReadChangedOrNot) {
    // Unchanged, not read yet (no caption), vanished.
    std::vector<TListedItem> items = {Item("1.INI", "10"), Item("2.INI", "20"), Item("3.INI", "30")};
    std::vector<TEventInfo> rows = {Row("1.INI", "10"), Row("2.INI", "20", "")};
    std::vector<TItemUpdate> updates = UpdateListedItems(items, rows, nullptr, true);
    EXPECT_EQ(updates[0].Fate, TItemFate::Rewrite);
    EXPECT_EQ(updates[1].Fate, TItemFate::Keep);
    EXPECT_EQ(updates[2].Fate, TItemFate::Delete);
}

// Item 2.INI is deleted although its stamp matches, because its row fails the filter. 3.INI is
// filtered out and 4.INI is unread, yet 4.INI is still remembered as lastAdded.
TEST(ListRefresh, TheFilterDropsItemsAndRowsThatDoNotPass) {
    std::vector<TListedItem> items = {Item("1.INI", "10"), Item("2.INI", "20")};
    std::vector<TEventInfo> rows = {Row("1.INI", "10"), Row("2.INI", "20"), Row("3.INI", "30"),
                                    Row("4.INI", "40", "")};
    rows[1].SectionRef = rows[2].SectionRef = "5";
    auto inSection0 = [](const TEventInfo& row) { return row.SectionRef != "5"; };
    std::vector<TItemUpdate> updates = UpdateListedItems(items, rows, inSection0);
    EXPECT_EQ(updates[0].Fate, TItemFate::Keep);
    EXPECT_EQ(updates[1].Fate, TItemFate::Delete);
    std::string lastAdded;
    // Row 4 has no caption: not added, but it is the last file remembered.
    EXPECT_TRUE(RowsToAdd(rows, inSection0, lastAdded).empty());
    EXPECT_EQ(lastAdded, "4.INI");
}

// The rules run in order: an empty list gives 0; otherwise the last added file, then the
// remembered CronID. Failing both, nothing remembered gives the first row, and a vanished CronID
// falls back on the previous index. Previous index 3 or 9 gives 3 here, 1 gives 0, and an empty
// list gives -1.
TEST(ListRefresh, SelectionFollowsTheRulesInOrder) {
    std::vector<TListedItem> items = {Item("a.INI", "", "", "A"), Item("b.INI", "", "", "B"),
                                      Item("c.INI", "", "", "C"), Item("d.INI", "", "", "D")};
    struct Case {
        TSelectionChoice choice;
        int expected;
    } cases[] = {
        {{true, "c.INI", "B", 3}, 0},     // the list was empty
        {{false, "c.INI", "B", 3}, 2},    // the file added last
        {{false, "gone.INI", "B", 3}, 1}, // its file was not listed: the remembered row
        {{false, "", "", 3}, 0},          // nothing remembered: the first
        {{false, "", "X", 3}, 3},         // the remembered row went: the old place
        {{false, "", "X", 9}, 3},         // ... or the last when the list is shorter
        {{false, "", "X", 1}, 0},         // near the top: the first
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseSelectedRow(items, c.choice), c.expected)
            << c.choice.LastAdded << " " << c.choice.SelectedCronID << " " << c.choice.PreviousIndex;
    EXPECT_EQ(ChooseSelectedRow({}, {}), -1);
}
