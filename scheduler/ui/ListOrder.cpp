/*
 * Makes each row a sort key for the chosen column and compares two keys by the direction. Text
 * columns compare upper-cased text by byte order. The run columns turn display dates into
 * year-to-second digit strings and keep markers as they are. A key that failed to parse, or a
 * next-run marker, makes the pair compare equal. The icon functions choose a row's icon and text
 * look from its enabled and last-success flags.
 */
#include "ListOrder.h"

#include "core/AppGlobal.h"

#include <cctype>

namespace scheduler {

namespace {

std::string Two(int value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

int Ordinal(const std::string& a, const std::string& b) {
    int c = a.compare(b);
    return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// A display date as its sort key; markers and placeholders stay as they are.
std::string DateKey(const std::string& text) {
    if (!text.empty() && (text[0] == '#' || text[0] == '9' || text[0] == '<' || text[0] == '>')) return text;
    return DateTimeSortKey(ParseDateText(text));
}

} // namespace

std::string DateTimeSortKey(vcl::TDateTime value) {
    try {
        int year, month, day, hour, minute, second, msec;
        vcl::DecodeDateTime(value, year, month, day, hour, minute, second, msec);
        // 5 March 2024 at 14:07:09 gives "20240305140709".
        return std::to_string(year) + Two(month) + Two(day) + Two(hour) + Two(minute) + Two(second);
    } catch (...) {
        // A value DecodeDateTime rejects sorts as "99999".
        return "99999";
    }
}

TListSortKey ListSortKey(const TListSortFields& fields, int column) {
    TListSortKey key;
    switch (column) {
    case -1:
        key.Key = Upper(fields.Position);
        break;
    case 0:
        key.Key = Upper(fields.TypeName);
        break;
    case 1:
        key.Key = Upper(fields.Title);
        break;
    case 2:
    case 3: {
        const bool next = column == 3;
        std::string text = next ? fields.NextRun : fields.LastRun;
        // An empty Last Run becomes "#", which sorts before any date digits; an empty Next Run
        // becomes "9999", which sorts after dates of earlier years.
        if (text.empty()) text = next ? "9999" : "#";
        try {
            key.Key = Upper(DateKey(text));
        } catch (...) {
            key.Failed = true;
        }
        break;
    }
    default:
        break;
    }
    return key;
}

int CompareListSortKeys(const TListSortKey& a, const TListSortKey& b, int column, int direction) {
    switch (column) {
    case -1:
    case 0:
    case 1: {
        const int result = Ordinal(a.Key, b.Key);
        // Direction 1 reverses the order.
        return direction == 1 ? -result : result;
    }
    case 2:
    case 3: {
        // A key whose text could not be parsed ties with every other key.
        if (a.Failed || b.Failed) return 0;
        const bool next = column == 3;
        int result = Ordinal(a.Key, b.Key);
        // Last Run: direction 0 puts the most recent run first.
        if (!next) result = -result;
        if (direction == 1) result = -result;
        if (next && ((!a.Key.empty() && a.Key[0] == '>') || (!b.Key.empty() && b.Key[0] == '>'))) result = 0;
        return result;
    }
    default:
        return 0;
    }
}

int CompareListRows(const TListSortFields& a, const TListSortFields& b, int column, int direction) {
    return CompareListSortKeys(ListSortKey(a, column), ListSortKey(b, column), column, direction);
}

int NewRowIcon(const std::string& enabled, bool highlight) {
    // Any text but "0", an empty one too, counts as enabled.
    if (enabled != "0") return liEnabled;
    return highlight ? liDisabled : liDisabledPlain;
}

TRowLook RowLook(int icon, const std::string& lastSuccess, bool highlight) {
    TRowLook look{icon};
    // Without highlighting only the disabled icons change, all of them to the plain one.
    if (!highlight) {
        if (icon == liDisabled || icon == liDisabledFailed) look.Icon = liDisabledPlain;
        return look;
    }
    if (look.Icon == liDisabledPlain) look.Icon = liDisabled;
    // Any last-success text but "1" counts as failed.
    if (lastSuccess != "1") {
        look.Failed = true;
        if (look.Icon == liDisabled) look.Icon = liDisabledFailed;
        else if (look.Icon == liEnabled) look.Icon = liEnabledFailed;
    } else {
        if (look.Icon == liDisabledFailed) look.Icon = liDisabled;
        else if (look.Icon == liEnabledFailed) look.Icon = liEnabled;
        // Grey text marks only a disabled row whose last run succeeded.
        look.GreyText = look.Icon == liDisabled;
    }
    return look;
}

} // namespace scheduler
