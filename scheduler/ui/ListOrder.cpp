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
        return std::to_string(year) + Two(month) + Two(day) + Two(hour) + Two(minute) + Two(second);
    } catch (...) {
        return "99999";
    }
}

int CompareListRows(const TListSortFields& a, const TListSortFields& b, int column, int direction) {
    int result = 0;
    switch (column) {
    case -1:
        result = Ordinal(Upper(a.Position), Upper(b.Position));
        break;
    case 0:
        result = Ordinal(Upper(a.TypeName), Upper(b.TypeName));
        break;
    case 1:
        result = Ordinal(Upper(a.Title), Upper(b.Title));
        break;
    case 2:
    case 3: {
        const bool next = column == 3;
        const char* none = next ? "9999" : "#";
        std::string ka = next ? a.NextRun : a.LastRun, kb = next ? b.NextRun : b.LastRun;
        if (ka.empty()) ka = none;
        if (kb.empty()) kb = none;
        try {
            ka = Upper(DateKey(ka));
            kb = Upper(DateKey(kb));
        } catch (...) {
            return 0;
        }
        result = Ordinal(ka, kb);
        // Last Run: direction 0 puts the most recent run first.
        if (!next) result = -result;
        if (direction == 1) result = -result;
        if (next && (ka[0] == '>' || kb[0] == '>')) result = 0;
        return result;
    }
    default:
        return 0;
    }
    return direction == 1 ? -result : result;
}

int NewRowIcon(const std::string& enabled, bool highlight) {
    if (enabled != "0") return liEnabled;
    return highlight ? liDisabled : liDisabledPlain;
}

TRowLook RowLook(int icon, const std::string& lastSuccess, bool highlight) {
    TRowLook look{icon};
    if (!highlight) {
        if (icon == liDisabled || icon == liDisabledFailed) look.Icon = liDisabledPlain;
        return look;
    }
    if (look.Icon == liDisabledPlain) look.Icon = liDisabled;
    if (lastSuccess != "1") {
        look.Failed = true;
        if (look.Icon == liDisabled) look.Icon = liDisabledFailed;
        else if (look.Icon == liEnabled) look.Icon = liEnabledFailed;
    } else {
        if (look.Icon == liDisabledFailed) look.Icon = liDisabled;
        else if (look.Icon == liEnabledFailed) look.Icon = liEnabled;
        look.GreyText = look.Icon == liDisabled;
    }
    return look;
}

} // namespace scheduler
