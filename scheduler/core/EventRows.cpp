/*
 * Turns event-file texts into what the list shows: a type caption, empty for internal types, and a
 * stored date in display form. ListTypeCaption relies on IsInternalCronType, and FormatStoredDate
 * parses with TryStoredTextToDateTime and orders fields by DateOrder.
 */
#include "core/EventRows.h"

#include "core/AppGlobal.h"
#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"

#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"

namespace scheduler {

namespace {

int CronTypeValue(const std::string& cronTypeText) {
    // A text that is not a number counts as ctRunApplication.
    return vcl::StrToIntDef(cronTypeText, ctRunApplication);
}

std::string TwoDigits(int value) {
    std::string text = vcl::IntToStr(value);
    return text.size() == 1 ? "0" + text : text;
}

} // namespace

bool IsInternalCronType(const std::string& cronTypeText) {
    int code = CronTypeValue(cronTypeText);
    return code >= ctDisablePrivilege && code <= ctLogonTest;
}

std::string ListTypeCaption(const std::string& cronTypeText) {
    if (IsInternalCronType(cronTypeText)) return "";
    std::string name = CronTypeShortName(CronTypeValue(cronTypeText));
    return name.empty() ? cronTypeText : name;
}

std::string FormatStoredDate(const std::string& text, bool withTime) {
    static const char* const neverRun[] = {"30/12/99", "30/12/1999",          "01/01/01 12:00:00",
                                           "01/01/01", "01/01/2001 12:00:00", "01/01/2001"};
    // The never-run markers are matched before any parse, so they give empty rather than a real
    // date.
    for (const char* marker : neverRun)
        if (text == marker) return "";
    if (text.empty()) return "";
    if (text[0] < '0' || text[0] > '9') return text;
    std::string stored = text;
    // A bare date of 8 or 10 characters, such as "05/03/24", becomes "05/03/24 00:00:00", so it is
    // parsed with a time.
    if (withTime && (stored.size() == 8 || stored.size() == 10)) stored += " 00:00:00";
    if (stored.find('/') == std::string::npos) return "";
    vcl::TDateTime value;
    if (!TryStoredTextToDateTime(stored, value)) return text;
    try {
        int year, month, day, hour, minute, second, msec;
        vcl::DecodeDateTime(value, year, month, day, hour, minute, second, msec);
        // With DateOrder 'D', day 5 of month 3 shows as "05/03"; otherwise it shows as "03/05".
        std::string date = DateOrder == 'D' ? TwoDigits(day) + "/" + TwoDigits(month)
                                            : TwoDigits(month) + "/" + TwoDigits(day);
        date += "/" + TwoDigits(year);
        if (withTime) date += " " + TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second);
        return date;
    } catch (const vcl::Exception&) {
        return text;
    }
}

} // namespace scheduler
