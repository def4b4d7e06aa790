/*
 * Day and month names come from the user's locale on construction and are cut to two and fifteen
 * characters; the colours start at fixed defaults. Each setter writes only a changed value and
 * then calls OnChange. Each assignment copies value by value through those setters, so the target
 * keeps its own OnChange and hears of each name or colour that differs.
 */
#include "DtMisc97.h"

#include <windows.h>

namespace scheduler {

namespace {

std::string LocaleText(LCTYPE type, size_t maxLength) {
    char buffer[80] = {};
    // A failed lookup gives an empty name rather than an error.
    if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer)) return "";
    std::string text = buffer;
    if (text.size() > maxLength) text.resize(maxLength);
    return text;
}

} // namespace

TDayName::TDayName() {
    const LCTYPE days[] = {LOCALE_SABBREVDAYNAME1, LOCALE_SABBREVDAYNAME2, LOCALE_SABBREVDAYNAME3,
                           LOCALE_SABBREVDAYNAME4, LOCALE_SABBREVDAYNAME5, LOCALE_SABBREVDAYNAME6,
                           LOCALE_SABBREVDAYNAME7};
    for (size_t i = 0; i < 7; ++i) names_[i] = LocaleText(days[i], 2);
}

void TDayName::SetName(int isoWeekday, const std::string& name) {
    std::string cut = name.substr(0, 2);
    // at() throws for a weekday outside 1..7 before anything changes.
    auto& field = names_.at(static_cast<size_t>(isoWeekday - 1));
    // The comparison is against the cut text, so a name that differs only past its second
    // character fires no change.
    if (field == cut) return;
    field = cut;
    if (OnChange) OnChange();
}

TDayName& TDayName::operator=(const TDayName& other) {
    for (int d = 1; d <= 7; ++d) SetName(d, other.Name(d));
    return *this;
}

TMonthName::TMonthName() {
    for (int m = 0; m < 12; ++m) names_[static_cast<size_t>(m)] = LocaleText(LOCALE_SMONTHNAME1 + m, 15);
}

void TMonthName::SetName(int month, const std::string& name) {
    std::string cut = name.substr(0, 15);
    auto& field = names_.at(static_cast<size_t>(month - 1));
    if (field == cut) return;
    field = cut;
    if (OnChange) OnChange();
}

TMonthName& TMonthName::operator=(const TMonthName& other) {
    for (int m = 1; m <= 12; ++m) SetName(m, other.Name(m));
    return *this;
}

void TCalendarColors::Set(vcl::TColor& field, vcl::TColor value) {
    if (field == value) return;
    field = value;
    if (OnChange) OnChange();
}

TCalendarColors& TCalendarColors::operator=(const TCalendarColors& other) {
    SetColorArrow(other.arrow_);
    SetColorDates(other.dates_);
    SetColorWeekEnd(other.weekEnd_);
    SetColorTitle(other.title_);
    SetColorValid(other.valid_);
    return *this;
}

} // namespace scheduler
