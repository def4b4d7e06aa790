// The process-wide pictures and separators behind every date, time and number
// conversion. They start as the programs force them and are never refreshed
// from the locale; the user's own pictures are kept apart, for display only.
#pragma once

#include <string>

namespace vcl {

struct TFormatSettings {
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char DecimalSeparator = '.';
    std::string ShortDateFormat = "dd/MM/yy";
    std::string LongDateFormat = "dd/MM/yy";
    std::string ShortTimeFormat = "HH:mm:ss";
    std::string LongTimeFormat = "HH:mm:ss";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    // A year of one or two digits falls in the hundred years that begin this many
    // years before the current year.
    int TwoDigitYearCenturyWindow = 50;
    std::string ShortMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::string LongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                      "July",    "August",   "September", "October", "November", "December"};
    std::string ShortDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::string LongDayNames[7] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                   "Thursday", "Friday", "Saturday"};
};

inline TFormatSettings FormatSettings;

// The user's pictures as the locale gave them at start, before the program
// forced its own.
struct TUserPictures {
    std::string ShortDateFormat;
    std::string LongDateFormat;
    std::string TimeFormat;
    std::string LongTimeFormat;
};

inline TUserPictures UserPictures;

} // namespace vcl
