/*
 * Converts dates, times and numbers to and from the fixed text forms stored in event files, and
 * builds event file names from a CronID. The writers split a TDateTime with DecodeStored, which
 * raises for years below 1. The reader parses by hand with ReadNumber, Expect and SkipBlanks and
 * then encodes the result. The float functions swap between the locale's decimal separator and '.'
 * around the library conversions.
 */
#include "core/StoredForms.h"

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/Numbers.h"

#include <cstdio>

namespace scheduler {

namespace {

void DecodeStored(vcl::TDateTime value, int& year, int& month, int& day, int& hour, int& min, int& sec) {
    int msec;
    vcl::DecodeDateTime(value, year, month, day, hour, min, sec, msec);
    // This raises vcl::EConvertError for years below 1, which CronIDToFileName catches and turns
    // into "99999".
    if (year < 1) throw vcl::EConvertError("Invalid argument to date encode");
}

// Digits at pos, at most maxDigits of them; false when there is none.
bool ReadNumber(const std::string& text, size_t& pos, size_t maxDigits, int& value) {
    size_t start = pos;
    value = 0;
    while (pos < text.size() && pos - start < maxDigits && text[pos] >= '0' && text[pos] <= '9')
        value = value * 10 + (text[pos++] - '0');
    // A run longer than maxDigits fails rather than being split. With maxDigits 2, "123" reads 12,
    // then sees '3' and returns false.
    return pos > start && (pos == text.size() || text[pos] < '0' || text[pos] > '9');
}

void SkipBlanks(const std::string& text, size_t& pos) {
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
}

bool Expect(const std::string& text, size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

int ExpandShortYear(int year) {
    int currentYear, month, day;
    vcl::DecodeDate(vcl::Now(), currentYear, month, day);
    int windowStart = currentYear - 50;
    // The century of the window start is added to the year, and a result below the start moves up
    // 100. If the window starts at 1980, 85 gives 1985, while 10 gives 1910, which is below the
    // start, so 2010.
    int expanded = windowStart / 100 * 100 + year;
    return expanded < windowStart ? expanded + 100 : expanded;
}

} // namespace

std::string DateTimeToStoredText(vcl::TDateTime value) {
    int year, month, day, hour, min, sec;
    DecodeStored(value, year, month, day, hour, min, sec);
    char buf[32];
    if (hour == 0 && min == 0 && sec == 0)
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", day, month, year % 100);
    else
        std::snprintf(buf, sizeof buf, "%02d/%02d/%02d %02d:%02d:%02d", day, month, year % 100, hour, min,
                      sec);
    return buf;
}

std::string DateToStoredText(vcl::TDateTime value) {
    int year, month, day, hour, min, sec;
    DecodeStored(value, year, month, day, hour, min, sec);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d/%02d/%02d", day, month, year % 100);
    return buf;
}

bool TryStoredTextToDateTime(const std::string& text, vcl::TDateTime& value) {
    size_t pos = 0;
    int day, month, year;
    SkipBlanks(text, pos);
    if (!ReadNumber(text, pos, 2, day) || !Expect(text, pos, '/') || !ReadNumber(text, pos, 2, month) ||
        !Expect(text, pos, '/'))
        return false;
    size_t yearStart = pos;
    if (!ReadNumber(text, pos, 4, year)) return false;
    // Only a one- or two-digit year is expanded; a three- or four-digit year is taken as it
    // stands.
    if (pos - yearStart <= 2) year = ExpandShortYear(year);
    int hour = 0, min = 0, sec = 0;
    SkipBlanks(text, pos);
    if (pos < text.size()) {
        if (!ReadNumber(text, pos, 2, hour) || !Expect(text, pos, ':') || !ReadNumber(text, pos, 2, min))
            return false;
        if (pos < text.size() && text[pos] == ':') {
            ++pos;
            if (!ReadNumber(text, pos, 2, sec)) return false;
        }
        SkipBlanks(text, pos);
        // Once a time is present, only blanks may follow it; trailing text makes the whole read
        // fail.
        if (pos != text.size()) return false;
    }
    vcl::TDateTime date, time;
    if (!vcl::TryEncodeDate(year, month, day, date) || !vcl::TryEncodeTime(hour, min, sec, 0, time))
        return false;
    // For a date below the zero day the value is negative, and its fraction still counts the time,
    // so the time is subtracted.
    value = date < 0 ? date - time : date + time;
    return true;
}

std::string FloatToStoredText(double value) {
    std::string text = vcl::FloatToStr(value);
    const char sep = vcl::FormatSettings.DecimalSeparator;
    if (sep != '.')
        for (char& c : text)
            if (c == sep) c = '.';
    return text;
}

bool TryStoredTextToFloat(const std::string& text, double& value) {
    const char sep = vcl::FormatSettings.DecimalSeparator;
    std::string local = text;
    if (sep != '.') {
        // A text holding the locale's own separator is refused, so "1,5" is not read as 1.5 under
        // a ',' locale. Each '.' is then swapped for that separator before the locale-dependent
        // parse.
        if (local.find(sep) != std::string::npos) return false;
        for (char& c : local)
            if (c == '.') c = sep;
    }
    return vcl::TryStrToFloat(local, value);
}

bool TryStoredTextToInt(const std::string& text, int& value) {
    return vcl::TryStrToInt(text, value);
}

std::string CronIDToFileName(vcl::TDateTime cronID) {
    try {
        int year, month, day, hour, min, sec;
        DecodeStored(cronID, year, month, day, hour, min, sec);
        return std::to_string(year) + std::to_string(month) + std::to_string(day) + std::to_string(hour) +
               std::to_string(min) + std::to_string(sec);
    } catch (const vcl::EConvertError&) {
        // This is reached when DecodeStored raises for a year below 1.
        return "99999";
    }
}

std::string CronTextToFileName(const std::string& cronText) {
    vcl::TDateTime cronID;
    // An unreadable text gets the same "99999" name as an undecodable CronID.
    if (!TryStoredTextToDateTime(cronText, cronID)) return "99999";
    return CronIDToFileName(cronID);
}

} // namespace scheduler
