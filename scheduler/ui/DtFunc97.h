// Small date functions of the month calendar.
#pragma once

#include "rtl/DateUtils.h"

namespace scheduler {

bool IsLeapYearOf(vcl::TDateTime date);
// 28 to 31: the length of the date's month.
int DaysOfMonthOf(vcl::TDateTime date);
vcl::TDateTime FirstDayOfMonth(vcl::TDateTime date);

} // namespace scheduler
