/*
 * Brings the list's items in step with the event rows of a refresh and picks the row selected
 * afterwards. MarkUnchangedRows, UpdateListedItems and RowsToAdd share the rows' Current field. A
 * value of 0 means no item has claimed the row yet, each claim sets it to 1, and RowsToAdd takes
 * whatever is left. All matching of items to rows goes through an index of row file names.
 */
#include "ListRefresh.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace scheduler {

namespace {

// The rows of each file name (a list of thousands of files is matched against
// thousands of rows on every refresh).
using TRowsByName = std::unordered_multimap<std::string_view, size_t>;

// The keys are views of the rows' FileName strings, so the index holds only while those strings
// are neither changed nor moved; the callers below change only Current and NextRun.
TRowsByName RowsByName(const std::vector<TEventInfo>& rows) {
    TRowsByName byName;
    byName.reserve(rows.size());
    for (size_t r = 0; r < rows.size(); ++r) byName.emplace(rows[r].FileName, r);
    return byName;
}

// The rows of a name in their order.
std::vector<size_t> RowsOf(const TRowsByName& byName, const std::string& name) {
    std::vector<size_t> found;
    auto [from, to] = byName.equal_range(name);
    for (auto it = from; it != to; ++it) found.push_back(it->second);
    // The multimap yields equal keys in no set order; sorting restores row order.
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

void MarkUnchangedRows(const std::vector<TListedItem>& items, std::vector<TEventInfo>& rows) {
    const TRowsByName byName = RowsByName(rows);
    for (auto item = items.rbegin(); item != items.rend(); ++item) {
        const bool runNow = item->NextRun == RunNowMarker;
        for (size_t r : RowsOf(byName, item->FileName)) {
            TEventInfo& row = rows[r];
            if (row.FileStamp != item->FileStamp) continue;
            // Run Now leaves Current at 0, so the row stays unclaimed, while the copied marker
            // keeps its Next Run showing Run Now.
            if (runNow) row.NextRun = RunNowMarker;
            else row.Current = 1;
        }
    }
}

std::vector<TItemUpdate> UpdateListedItems(const std::vector<TListedItem>& items, std::vector<TEventInfo>& rows,
                                           const std::function<bool(const TEventInfo&)>& passes, bool rewriteAll) {
    std::vector<TItemUpdate> updates(items.size());
    const TRowsByName byName = RowsByName(rows);
    for (size_t i = items.size(); i-- > 0;) {
        const TListedItem& item = items[i];
        TItemUpdate& update = updates[i];
        for (size_t r : RowsOf(byName, item.FileName)) {
            TEventInfo& row = rows[r];
            // Only the first item to reach an unclaimed row can rewrite from it. Items run last to
            // first, so with two items of a.ini and one row whose stamp differs, the later item
            // gets Rewrite and the earlier one, finding Current already 1, gets Keep.
            if (row.Current == 0) {
                row.Current = 1;
                // A file the quick pass did not read yet keeps its old texts
                // and its old stamp, so that the full pass reads it.
                if (!row.TypeName.empty() &&
                    (rewriteAll || item.FileStamp != row.FileStamp || item.NextRun == RunNowMarker))
                    update.Fate = TItemFate::Rewrite;
            }
            if (update.Fate != TItemFate::Rewrite) update.Fate = TItemFate::Keep;
            // With several rows of one name, Row ends on the highest index matched.
            update.Row = static_cast<int>(r);
        }
        // An item with no row keeps Delete and Row -1, and the filter is not asked about it; an
        // empty passes means no filter.
        if (update.Fate != TItemFate::Delete && passes && !passes(rows[update.Row])) update.Fate = TItemFate::Delete;
    }
    return updates;
}

std::vector<int> RowsToAdd(std::vector<TEventInfo>& rows, const std::function<bool(const TEventInfo&)>& passes,
                           std::string& lastAdded) {
    std::vector<int> added;
    for (size_t r = 0; r < rows.size(); ++r) {
        TEventInfo& row = rows[r];
        if (row.Current != 0) continue;
        row.Current = 1;
        if (passes && !passes(row)) continue;
        // This is set before the caption test, so a row not yet read can still become lastAdded;
        // when no row passes, lastAdded keeps its old value.
        lastAdded = row.FileName;
        if (!row.TypeName.empty()) added.push_back(static_cast<int>(r));
    }
    return added;
}

int ChooseSelectedRow(const std::vector<TListedItem>& items, const TSelectionChoice& choice) {
    const int count = static_cast<int>(items.size());
    if (count == 0) return -1;
    if (choice.ListWasEmpty) return 0;
    auto first = [&](auto matches) {
        for (int i = 0; i < count; ++i)
            if (matches(items[i])) return i;
        return -1;
    };
    if (!choice.LastAdded.empty()) {
        int found = first([&](const TListedItem& item) { return item.FileName == choice.LastAdded; });
        if (found >= 0) return found;
    }
    if (choice.SelectedCronID.empty()) return 0;
    int found = first([&](const TListedItem& item) { return item.CronID == choice.SelectedCronID; });
    if (found >= 0) return found;
    // Example: PreviousIndex 5 with three items selects row 2, the last.
    if (choice.PreviousIndex >= 2) return std::min(choice.PreviousIndex, count - 1);
    return 0;
}

} // namespace scheduler
