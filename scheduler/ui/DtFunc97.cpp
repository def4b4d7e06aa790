/*
 * Each function decodes the date and answers from its year and month: whether the year is leap,
 * the month's length, or that month's 1st.
 */
#include "DtFunc97.h"

namespace scheduler {

bool IsLeapYearOf(vcl::TDateTime date) {
    int year, month, day;
    vcl::DecodeDate(date, year, month, day);
    return vcl::IsLeapYear(year);
}

int DaysOfMonthOf(vcl::TDateTime date) {
    int year, month, day;
    vcl::DecodeDate(date, year, month, day);
    return vcl::DaysInAMonth(year, month);
}

vcl::TDateTime FirstDayOfMonth(vcl::TDateTime date) {
    int year, month, day;
    vcl::DecodeDate(date, year, month, day);
    return vcl::EncodeDate(year, month, 1);
}

} // namespace scheduler
