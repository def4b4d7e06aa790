// How a refresh brings the list's items in step with the rows read from the
// Events folder, and which row it selects afterwards. No Windows header:
// tested on host; the window applies the answers to its list view.
#pragma once

#include "core/EventRows.h"

#include <functional>
#include <string>
#include <vector>

namespace scheduler {

// What a refresh looks at of an item already in the list.
struct TListedItem {
    std::string FileName;  // sub-item 3
    std::string FileStamp; // sub-item 7
    std::string NextRun;   // sub-item 2
    std::string CronID;    // sub-item 4
};

inline constexpr char RunNowMarker[] = ">Run Now";

// Unchanged files (same name and stamp) are not read again: their rows get
// Current set, unless the item shows Run Now, whose row keeps that marker and
// is read again.
void MarkUnchangedRows(const std::vector<TListedItem>& items, std::vector<TEventInfo>& rows);

// What becomes of an item once the rows are read.
enum class TItemFate { Keep, Rewrite, Delete };
struct TItemUpdate {
    TItemFate Fate = TItemFate::Delete;
    int Row = -1; // the row it keeps or is rewritten from
};
// For every item (in list order; worked from the last to the first, as the
// rows' Current marks depend on it): kept while a row of its file exists,
// rewritten when that row was read and its stamp differs, the item shows
// Run Now or rewriteAll is set, deleted when its file is gone or, with a
// filter, the row does not pass it. A row without a caption (not read yet) never rewrites an item.
// Every row matched is marked Current.
std::vector<TItemUpdate> UpdateListedItems(const std::vector<TListedItem>& items, std::vector<TEventInfo>& rows,
                                           const std::function<bool(const TEventInfo&)>& passes,
                                           bool rewriteAll = false);

// The rows still not Current, each marked now: those to add (they pass the
// filter and have a caption), and lastAdded: the file of the last one that
// passed, caption or not.
std::vector<int> RowsToAdd(std::vector<TEventInfo>& rows, const std::function<bool(const TEventInfo&)>& passes,
                           std::string& lastAdded);

// The row a finished refresh selects (-1 when the list is empty): the first
// when the list was empty before, else the file added last, else the row of
// the remembered CronID (the first row when none is remembered), else the row
// at the old index when that was 2 or more (the last when the list is now
// shorter), else the first.
struct TSelectionChoice {
    bool ListWasEmpty = false;
    std::string LastAdded;
    std::string SelectedCronID;
    int PreviousIndex = -1;
};
int ChooseSelectedRow(const std::vector<TListedItem>& items, const TSelectionChoice& choice);

} // namespace scheduler
