// The text forms in which event files store values, whatever the locale or the
// process's own pictures: dates as "dd/MM/yy", times as "HH:mm:ss", decimal
// numbers with '.'. Also the event file's name, made from its CronID.
#pragma once

#include "rtl/DateUtils.h"

#include <string>

namespace scheduler {

// "dd/MM/yy HH:mm:ss", every field two digits; the blank and the time are left out
// when hour, minute and second are all zero. Raises vcl::EConvertError for a value
// outside the years 1 to 9999.
std::string DateTimeToStoredText(vcl::TDateTime value);
// "dd/MM/yy"; raises as above.
std::string DateToStoredText(vcl::TDateTime value);

// Reads a stored date-time text or date text: day, month and year apart by '/',
// day and month of one or two digits, a year of three or four digits as it
// stands and of one or two digits in the hundred years that begin 50 years
// before the current year (vcl::Now); then, after blanks, an optional time of
// hour, minute and optional second apart by ':'. Blanks around are allowed.
bool TryStoredTextToDateTime(const std::string& text, vcl::TDateTime& value);

// The shortest general form with at most 15 significant digits and '.' as
// decimal separator (exponent form only below 0.00001): "0.5".
std::string FloatToStoredText(double value);
bool TryStoredTextToFloat(const std::string& text, double& value);

// A whole decimal number within 32 bits, blanks before it allowed; nothing else.
bool TryStoredTextToInt(const std::string& text, int& value);

// The base name of an event file: year, month, day, hour, minute and second of
// the CronID as decimal numbers without leading zeros, run together; "99999" when
// the value cannot be split into a date and a time. Two CronIDs can share a name
// (01:15:30 and 11:05:30 of one day), so new events look for a free one first.
std::string CronIDToFileName(vcl::TDateTime cronID);
// The same for a stored date-time text; "99999" when it does not read.
std::string CronTextToFileName(const std::string& cronText);

} // namespace scheduler
