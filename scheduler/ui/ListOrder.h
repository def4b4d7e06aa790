// The event list's pure pieces: the sort keys and the comparison of two rows by
// a column, and the icon a row gets. No Windows header: tested on host.
#pragma once

#include "rtl/DateUtils.h"

#include <string>

namespace scheduler {

// Year, month, day, hour, minute, second run together, every field but the year
// of at least two digits; "99999" when the value does not decode.
std::string DateTimeSortKey(vcl::TDateTime value);

// The texts of a row that the sort looks at.
struct TListSortFields {
    std::string TypeName; // caption
    std::string Title;    // sub-item 0
    std::string LastRun;  // sub-item 1, display form
    std::string NextRun;  // sub-item 2, display form
    std::string Position; // sub-item 8
};

// Negative puts a first. column -1 is the saved order (Position), 0 type, 1
// title, 2 last run, 3 next run; any other column compares equal. direction 0
// is ascending except for Last Run, whose direction 0 shows the most recent run
// first. Next-run markers beginning with ">" compare equal to every row.
int CompareListRows(const TListSortFields& a, const TListSortFields& b, int column, int direction);

// What CompareListRows looks at in one row, made once per row for a sort of
// many rows (a date is parsed once, not at every comparison).
struct TListSortKey {
    std::string Key;
    bool Failed = false; // a date that does not parse: equal to every row
};
TListSortKey ListSortKey(const TListSortFields& fields, int column);
// CompareListRows of the rows the keys were made from.
int CompareListSortKeys(const TListSortKey& a, const TListSortKey& b, int column, int direction);

// Row icons of ImageList3.
enum TListIcon { liDisabled = 0, liEnabled = 1, liDisabledPlain = 2, liDisabledFailed = 3, liEnabledFailed = 4 };
// The icon a new row gets from its Enabled text.
int NewRowIcon(const std::string& enabled, bool highlight);
// The icon a row is drawn with, and whether it shows as failed (pink) or
// disabled (grey-blue text) under highlighting.
struct TRowLook {
    int Icon;
    bool Failed = false;
    bool GreyText = false;
};
TRowLook RowLook(int icon, const std::string& lastSuccess, bool highlight);

} // namespace scheduler
