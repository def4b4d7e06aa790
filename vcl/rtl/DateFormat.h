// Date-time texts in the process-wide pictures and separators (FormatSettings.h).
#pragma once

#include "rtl/DateUtils.h"

#include <string>

namespace vcl {

// Picture letters, in either case: d dd ddd dddd (short, long day name) ddddd
// (short date) dddddd (long date); m mm mmm mmmm (month, or minute right after an
// hour); y yy (two-digit year) yyyy; h hh (12-hour when an am/pm follows); n nn;
// s ss; z zzz; t (short time) tt (long time); c (short date and long time, the
// time left out when hours, minutes and seconds are all zero); am/pm a/p ampm;
// '/' and ':' give the separators; text in single or double quotes is copied.
std::string FormatDateTime(const std::string& picture, TDateTime value);
std::string DateTimeToStr(TDateTime value); // "c"
std::string DateToStr(TDateTime value);     // the short date picture
std::string TimeToStr(TDateTime value);     // the long time picture

// Dates are read in the order of the short date picture, fields apart by the date
// separator: day and month of one or two digits, a year of one or two digits
// placed in the two-digit-year window, of three or four digits taken as it is;
// without a year, the current one. Times are the hour, then optionally the
// minute, the second and, after the decimal separator, the millisecond. Blanks
// may stand around each field. A date-time is a date optionally followed by a
// time. The Try forms answer false; the others raise EConvertError.
bool TryStrToDate(const std::string& text, TDateTime& value);
bool TryStrToTime(const std::string& text, TDateTime& value);
bool TryStrToDateTime(const std::string& text, TDateTime& value);
TDateTime StrToDate(const std::string& text);
TDateTime StrToTime(const std::string& text);
TDateTime StrToDateTime(const std::string& text);

} // namespace vcl
