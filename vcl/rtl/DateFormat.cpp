/*
 * Turns date-time values into text by walking a picture, and reads date and time texts back, both
 * driven by the process-wide FormatSettings. Formatting decodes the value once into a Moment, then
 * AppendFormat emits each picture token, recursing into the settings' own pictures for c, t, tt,
 * ddddd and dddddd. Parsing runs ScanDate and ScanTime over one Scanner whose position advances
 * across fields. The Try functions require the scanner to be at the end afterwards, and the Str
 * forms wrap them and throw EConvertError.
 */
#include "rtl/DateFormat.h"

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

#include <cctype>
#include <cstring>

namespace vcl {

namespace {

// weekday is 1..7 from Sunday, as DayOfWeek gives it; weekday and month index the name tables at
// value minus one.
struct Moment {
    int year, month, day, hour, min, sec, msec, weekday;
};

// Passing the byte through unsigned char keeps std::toupper away from negative values for bytes
// above 127.
char Upper(char c) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
// ASCII only, so other bytes fall through to the default case and are copied unchanged.
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The length check comes first so the loop never reads past end.
bool StartsWithNoCase(const char* p, const char* end, const char* word) {
    size_t n = std::strlen(word);
    if (static_cast<size_t>(end - p) < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (Upper(p[i]) != Upper(word[i])) return false;
    return true;
}

// Pads on the left and never truncates: 7 with width 2 gives "07", 12345 with width 4 stays
// "12345", and width 1 never pads.
void AppendNumber(std::string& out, int value, int width) {
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < width) out.append(width - digits.size(), '0');
    out += digits;
}

// An hour picture counts on the 12-hour clock when an am/pm marker follows it
// before the next hour picture.
bool Uses12HourClock(const char* p, const char* end) {
    // Quoted text is skipped, so "h 'am/pm'" stays on the 24-hour clock. An 'a' that starts no
    // marker ends the search with false, and reaching another h first also gives false: "h:nn
    // am/pm" is true, "hh h am/pm" is false for the first hour.
    char quote = 0;
    for (; p < end; ++p) {
        if (quote) {
            if (*p == quote) quote = 0;
        } else if (*p == '\'' || *p == '"') {
            quote = *p;
        } else if (*p == 'h' || *p == 'H') {
            return false;
        } else if (*p == 'a' || *p == 'A') {
            return StartsWithNoCase(p, end, "am/pm") || StartsWithNoCase(p, end, "a/p") ||
                   StartsWithNoCase(p, end, "ampm");
        }
    }
    return false;
}

void AppendFormat(std::string& out, const std::string& picture, const Moment& t, int level) {
    // Level 0 is the caller's picture; settings pictures reached through c, t or ddddd run at
    // levels 1 and 2, and anything deeper emits nothing, so a settings picture that names itself
    // cannot recurse forever.
    if (level > 2) return;
    const TFormatSettings& fs = FormatSettings;
    const char* p = picture.data();
    const char* end = p + picture.size();
    // Holds the last letter token, upper-cased; non-letters such as ':' leave it alone, so in
    // "hh:mm" the m run still follows H and becomes minutes.
    char lastToken = ' ';
    while (p < end) {
        const char* start = p;
        char token = *p++;
        if (IsLetter(token)) {
            token = Upper(token);
            if (token == 'M' && lastToken == 'H') token = 'N';
            lastToken = token;
        }
        int count = 1;
        // The run is of the exact starting character, case and all, so "Mm" is two one-letter
        // runs; count includes the first character.
        auto takeRun = [&] {
            while (p < end && *p == *start)
                ++p;
            count = static_cast<int>(p - start);
        };
        switch (token) {
        case 'Y':
            takeRun();
            // y and yy give two digits; yyy or longer pads to four, so year 5 prints "0005".
            if (count <= 2)
                AppendNumber(out, t.year % 100, 2);
            else
                AppendNumber(out, t.year, 4);
            break;
        case 'M':
            takeRun();
            // Three letters give the short name, and four or more give the long name.
            if (count <= 2)
                AppendNumber(out, t.month, count);
            else
                out += count == 3 ? fs.ShortMonthNames[t.month - 1] : fs.LongMonthNames[t.month - 1];
            break;
        case 'D':
            takeRun();
            // Five d's give the short date, six or more the long date.
            if (count <= 2)
                AppendNumber(out, t.day, count);
            else if (count == 3)
                out += fs.ShortDayNames[t.weekday - 1];
            else if (count == 4)
                out += fs.LongDayNames[t.weekday - 1];
            else
                AppendFormat(out, count == 5 ? fs.ShortDateFormat : fs.LongDateFormat, t, level + 1);
            break;
        case 'H': {
            takeRun();
            int hour = t.hour;
            // Looks ahead from just past the run; on the 12-hour clock hour 0 prints 12 and hour
            // 15 prints 3.
            if (Uses12HourClock(p, end)) {
                hour %= 12;
                if (hour == 0) hour = 12;
            }
            AppendNumber(out, hour, count >= 2 ? 2 : 1);
            break;
        }
        case 'N':
            takeRun();
            AppendNumber(out, t.min, count >= 2 ? 2 : 1);
            break;
        case 'S':
            takeRun();
            AppendNumber(out, t.sec, count >= 2 ? 2 : 1);
            break;
        case 'Z':
            takeRun();
            // z and zz are unpadded; zzz or longer pads to three, so 5 ms prints "005".
            AppendNumber(out, t.msec, count >= 3 ? 3 : 1);
            break;
        case 'T':
            takeRun();
            AppendFormat(out, count == 1 ? fs.ShortTimeFormat : fs.LongTimeFormat, t, level + 1);
            break;
        case 'C':
            takeRun();
            AppendFormat(out, fs.ShortDateFormat, t, level + 1);
            // Milliseconds are ignored here, so 00:00:00.500 prints only the date.
            if (t.hour != 0 || t.min != 0 || t.sec != 0) {
                out += ' ';
                AppendFormat(out, fs.LongTimeFormat, t, level + 1);
            }
            break;
        case 'A':
            // No run is taken; p is moved past the marker instead. am/pm copies two letters from
            // the picture as written, at start or start+3, so "AM/PM" gives "PM". a/p copies one
            // letter, ampm uses the settings strings, and any other a is copied alone.
            if (StartsWithNoCase(start, end, "am/pm")) {
                out.append(t.hour < 12 ? start : start + 3, 2);
                p = start + 5;
            } else if (StartsWithNoCase(start, end, "a/p")) {
                out += t.hour < 12 ? start[0] : start[2];
                p = start + 3;
            } else if (StartsWithNoCase(start, end, "ampm")) {
                out += t.hour < 12 ? fs.TimeAMString : fs.TimePMString;
                p = start + 4;
            } else {
                out += *start;
            }
            break;
        case '/':
            out += fs.DateSeparator;
            break;
        case ':':
            out += fs.TimeSeparator;
            break;
        case '\'':
        case '"':
            // The other quote character is copied literally inside; an unterminated quote copies
            // up to the end.
            while (p < end && *p != *start)
                out += *p++;
            if (p < end) ++p;
            break;
        default:
            // start points into the original picture, so an unhandled letter is copied in its own
            // case, one character per pass.
            out.append(start, p - start);
            break;
        }
    }
}

// Reads the fields of a date or time text; blanks may stand before each field.
class Scanner {
  public:
    // Holds a reference, so the text must outlive the scanner; only the space character counts as
    // a blank.
    explicit Scanner(const std::string& text) : s_(text) {}

    void SkipBlanks() {
        while (pos_ < s_.size() && s_[pos_] == ' ')
            ++pos_;
    }
    // Skips trailing spaces, so "1/2/2020  " counts as ended.
    bool AtEnd() {
        SkipBlanks();
        return pos_ >= s_.size();
    }
    // Reads at most four digits: "123456" gives 1234 and leaves 56 for the next read. No sign is
    // accepted, and with no digits it fails having consumed only blanks.
    bool Number(int& value, int& digits) {
        SkipBlanks();
        value = 0;
        digits = 0;
        while (pos_ < s_.size() && digits < 4 && std::isdigit(static_cast<unsigned char>(s_[pos_]))) {
            value = value * 10 + (s_[pos_++] - '0');
            ++digits;
        }
        return digits > 0;
    }
    // Consumes the character only on a match, so a failed test can be followed by another.
    bool Char(char c) {
        SkipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

  private:
    const std::string& s_;
    size_t pos_ = 0;
};

enum class DateOrder { DMY, MDY, YMD };

// The first D, M or Y letter in any case decides, quoted text included: "yyyy/mm/dd" gives YMD,
// and a picture with none gives DMY.
DateOrder ShortDateOrder() {
    for (char c : FormatSettings.ShortDateFormat) {
        switch (Upper(c)) {
        case 'D':
            return DateOrder::DMY;
        case 'M':
            return DateOrder::MDY;
        case 'Y':
            return DateOrder::YMD;
        }
    }
    return DateOrder::DMY;
}

int CurrentYear() {
    int year, month, day;
    DecodeDate(Now(), year, month, day);
    return year;
}

// With the current year 2040 and a window of 50, first is 1990: 30 becomes 1930 and then 2030,
// while 95 becomes 1995. A window of zero or less simply joins the current century.
int ExpandTwoDigitYear(int year) {
    int window = FormatSettings.TwoDigitYearCenturyWindow;
    if (window <= 0) return year + CurrentYear() / 100 * 100;
    int first = CurrentYear() - window;
    year += first / 100 * 100;
    if (year < first) year += 100;
    return year;
}

bool ScanDate(Scanner& in, TDateTime& date) {
    char sep = FormatSettings.DateSeparator;
    int n1, n2, n3, l1, l2, l3;
    // At least two numbers joined by the date separator are required; anything else fails before
    // the order is consulted.
    if (!in.Number(n1, l1) || !in.Char(sep) || !in.Number(n2, l2)) return false;
    DateOrder order = ShortDateOrder();
    int year, month, day, yearDigits = 0, monthDigits, dayDigits;
    if (in.Char(sep)) {
        if (!in.Number(n3, l3)) return false;
        switch (order) {
        case DateOrder::DMY:
            day = n1, dayDigits = l1, month = n2, monthDigits = l2, year = n3, yearDigits = l3;
            break;
        case DateOrder::MDY:
            month = n1, monthDigits = l1, day = n2, dayDigits = l2, year = n3, yearDigits = l3;
            break;
        default:
            year = n1, yearDigits = l1, month = n2, monthDigits = l2, day = n3, dayDigits = l3;
            break;
        }
    } else if (order == DateOrder::DMY) {
        day = n1, dayDigits = l1, month = n2, monthDigits = l2;
    } else {
        month = n1, monthDigits = l1, day = n2, dayDigits = l2;
    }
    // Number allows four digits, so a three- or four-digit day or month such as "123/4" is
    // rejected here.
    if (dayDigits > 2 || monthDigits > 2) return false;
    // yearDigits stays 0 only on the two-field path.
    if (yearDigits == 0)
        year = CurrentYear();
    else if (yearDigits <= 2)
        year = ExpandTwoDigitYear(year);
    // Range and calendar checks happen here, so 31/2 fails.
    return TryEncodeDate(year, month, day, date);
}

// Digits after the decimal separator are a plain count of milliseconds, so ".5" gives 5 ms. An
// hour above 23 is read but then rejected by TryEncodeTime, and a separator with no number after
// it fails.
bool ScanTime(Scanner& in, TDateTime& time) {
    int hour, min = 0, sec = 0, msec = 0, digits;
    if (!in.Number(hour, digits)) return false;
    if (in.Char(FormatSettings.TimeSeparator)) {
        if (!in.Number(min, digits)) return false;
        if (in.Char(FormatSettings.TimeSeparator)) {
            if (!in.Number(sec, digits)) return false;
            if (in.Char(FormatSettings.DecimalSeparator) && !in.Number(msec, digits)) return false;
        }
    }
    return TryEncodeTime(hour, min, sec, msec, time);
}

// Keeps the time counting away from zero before day 0: date -1 with time 0.25 gives -1.25.
TDateTime CombineDateTime(TDateTime date, TDateTime time) {
    return date < 0 ? date - time : date + time;
}

} // namespace

// DecodeDateTime raises EConvertError for a value outside years 1..9999, so formatting can throw;
// an empty picture means "c".
std::string FormatDateTime(const std::string& picture, TDateTime value) {
    Moment t;
    DecodeDateTime(value, t.year, t.month, t.day, t.hour, t.min, t.sec, t.msec);
    t.weekday = DayOfWeek(value);
    std::string out;
    AppendFormat(out, picture.empty() ? "c" : picture, t, 0);
    return out;
}

std::string DateTimeToStr(TDateTime value) {
    return FormatDateTime("c", value);
}
std::string DateToStr(TDateTime value) {
    return FormatDateTime(FormatSettings.ShortDateFormat, value);
}
std::string TimeToStr(TDateTime value) {
    return FormatDateTime(FormatSettings.LongTimeFormat, value);
}

bool TryStrToDate(const std::string& text, TDateTime& value) {
    Scanner in(text);
    TDateTime date;
    // value is written only on success and is left untouched otherwise.
    if (!ScanDate(in, date) || !in.AtEnd()) return false;
    value = date;
    return true;
}

bool TryStrToTime(const std::string& text, TDateTime& value) {
    Scanner in(text);
    TDateTime time;
    if (!ScanTime(in, time) || !in.AtEnd()) return false;
    value = time;
    return true;
}

bool TryStrToDateTime(const std::string& text, TDateTime& value) {
    Scanner in(text);
    TDateTime date, time = 0;
    if (!ScanDate(in, date)) return false;
    // After the date, the text must either end or hold exactly one time and then end.
    if (!in.AtEnd() && (!ScanTime(in, time) || !in.AtEnd())) return false;
    value = CombineDateTime(date, time);
    return true;
}

TDateTime StrToDate(const std::string& text) {
    TDateTime value;
    if (!TryStrToDate(text, value)) throw EConvertError("'" + text + "' is not a valid date");
    return value;
}

TDateTime StrToTime(const std::string& text) {
    TDateTime value;
    if (!TryStrToTime(text, value)) throw EConvertError("'" + text + "' is not a valid time");
    return value;
}

TDateTime StrToDateTime(const std::string& text) {
    TDateTime value;
    if (!TryStrToDateTime(text, value)) throw EConvertError("'" + text + "' is not a valid date and time");
    return value;
}

} // namespace vcl
