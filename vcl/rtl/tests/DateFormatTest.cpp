/*
 * Tests formatting and parsing of dates and times with the default FormatSettings and a fixed
 * clock. The clock makes omitted and two-digit years give fixed results. The fixture restores the
 * process-wide settings after each test, because one test changes them and the others expect the
 * defaults.
 */
#include "rtl/DateFormat.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace vcl;

namespace {

// Every test starts from the forced settings and leaves them so.
class DateFormat : public ::testing::Test {
  protected:
    void TearDown() override { FormatSettings = TFormatSettings(); }
    FixedClock clock_{EncodeDateTime(2025, 6, 15, 12, 0, 0, 0)};
};

const TDateTime sample = EncodeDateTime(2025, 3, 5, 9, 7, 3, 7);
const TDateTime evening = EncodeDateTime(2025, 3, 5, 21, 5, 0, 0);

} // namespace

TEST_F(DateFormat, FormatsThePictures) {
    // Before an hour, mm is minutes; elsewhere it is the month, and a quoted "hh" is plain text.
    // With a 12-hour marker, h shows hour 0 as 12. z gives milliseconds unpadded and zzz gives
    // three digits. "c" and an empty picture drop the time when it rounds to midnight: 0.4 ms
    // either side shows the date alone, but 0.6 ms before is the previous day.
    struct {
        const char* picture;
        TDateTime value;
        const char* text;
    } cases[] = {
        {"dd/MM/yy", sample, "05/03/25"},
        {"HH:mm:ss", sample, "09:07:03"},
        {"hh:mm:ss", evening, "21:05:00"},
        {"d/m/yyyy h:n:s", sample, "5/3/2025 9:7:3"},
        {"yyyymmdd", sample, "20250305"},
        {"h:nn am/pm", evening, "9:05 pm"},
        {"hh:mm AM/PM", sample, "09:07 AM"},
        {"h a/p", EncodeTime(0, 0, 0, 0), "12 a"},
        {"hh ampm", evening, "09 PM"},
        {"ss.zzz z", sample, "03.007 7"},
        {"ddd dddd mmm mmmm", sample, "Wed Wednesday Mar March"},
        {"dd'/'mm \"hh\" mm", sample, "05/03 hh 03"},
        {"ddddd tt", sample, "05/03/25 09:07:03"},
        {"c", sample, "05/03/25 09:07:03"},
        {"c", EncodeDate(2025, 3, 5), "05/03/25"},
        {"c", EncodeDate(2025, 3, 5) + 0.4 / 86400000, "05/03/25"},
        {"c", EncodeDate(2025, 3, 5) - 0.4 / 86400000, "05/03/25"},
        {"c", EncodeDate(2025, 3, 5) - 0.6 / 86400000, "04/03/25 23:59:59"},
        {"c", 0, "30/12/99"},
        {"", EncodeDateTime(2001, 1, 1, 12, 0, 0, 0), "01/01/01 12:00:00"},
    };
    for (auto& c : cases)
        EXPECT_EQ(FormatDateTime(c.picture, c.value), c.text) << c.picture;
}

// DateTimeToStr, DateToStr and TimeToStr read the separators and LongTimeFormat on each call.
// Parsing accepts only the current date separator, so "05/03/25" fails once that is '-'.
TEST_F(DateFormat, SeparatorsAndPicturesComeFromTheSettings) {
    FormatSettings.DateSeparator = '-';
    FormatSettings.TimeSeparator = '.';
    FormatSettings.LongTimeFormat = "hh:nn";
    EXPECT_EQ(DateTimeToStr(sample), "05-03-25 09.07");
    EXPECT_EQ(DateToStr(sample), "05-03-25");
    EXPECT_EQ(TimeToStr(sample), "09.07");
    TDateTime value;
    EXPECT_TRUE(TryStrToDateTime("05-03-25 09.07", value));
    EXPECT_EQ(DateTimeToStr(value), "05-03-25 09.07");
    EXPECT_FALSE(TryStrToDate("05/03/25", value));
}

TEST_F(DateFormat, ParsesDateTimeTexts) {
    // Day and month take one or two digits each, and the year may be omitted (the clock's 2025),
    // two digits or four. A time may stop at the hour or carry milliseconds, and a time alone is
    // no date-time. 1 Jan 1899 is day -363, so 06:00 gives -363.25.
    struct {
        const char* text;
        bool ok;
        TDateTime value;
    } cases[] = {
        {"05/03/25 09:07:03", true, EncodeDateTime(2025, 3, 5, 9, 7, 3, 0)},
        {"5/3/25", true, EncodeDate(2025, 3, 5)},
        {"05/03/2025", true, EncodeDate(2025, 3, 5)},
        {" 05 / 03 / 25  9:7:3 ", true, EncodeDateTime(2025, 3, 5, 9, 7, 3, 0)},
        {"05/03/25 10:30", true, EncodeDateTime(2025, 3, 5, 10, 30, 0, 0)},
        {"05/03/25 10", true, EncodeDateTime(2025, 3, 5, 10, 0, 0, 0)},
        {"05/03/25 10:30:00.250", true, EncodeDateTime(2025, 3, 5, 10, 30, 0, 250)},
        {"05/03", true, EncodeDate(2025, 3, 5)},
        {"01/01/1899 06:00:00", true, -363.25},
        {"29/02/24", true, EncodeDate(2024, 2, 29)},
        {"29/02/25", false, 0},
        {"31/04/25", false, 0},
        {"", false, 0},
        {"05-03-25", false, 0},
        {"05/03/25x", false, 0},
        {"005/03/25", false, 0},
        {"05/003/25", false, 0},
        {"05/03/", false, 0},
        {"05/03/25 24:00:00", false, 0},
        {"05/03/25 10:60", false, 0},
        {"05/03/25 10:", false, 0},
        {"10:30", false, 0},
        {"#Logon", false, 0},
    };
    for (auto& c : cases) {
        // Starting at -1 lets the second check prove that a failed parse leaves the output
        // untouched.
        TDateTime value = -1;
        EXPECT_EQ(TryStrToDateTime(c.text, value), c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : -1) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(StrToDateTime(c.text), c.value) << c.text;
        else
            EXPECT_THROW(StrToDateTime(c.text), EConvertError) << c.text;
    }
}

TEST_F(DateFormat, TwoDigitYearsFallInTheHundredYearsFromFiftyYearsBack) {
    // With a window of 50, two-digit years run from 50 years before today's year to 49 after. In
    // 2025, "74" is 2074 and "75" is 1975. A four-digit year is taken as written, so "0099" is
    // year 99.
    struct {
        TDateTime today;
        const char* text;
        int year;
    } cases[] = {
        {EncodeDate(2025, 6, 15), "01/01/01", 2001},  {EncodeDate(2025, 6, 15), "01/01/74", 2074},
        {EncodeDate(2025, 6, 15), "01/01/75", 1975},  {EncodeDate(2025, 6, 15), "01/01/00", 2000},
        {EncodeDate(2025, 6, 15), "01/01/5", 2005},   {EncodeDate(2049, 12, 31), "31/12/99", 1999},
        {EncodeDate(2049, 12, 31), "01/01/98", 2098}, {EncodeDate(2050, 1, 1), "31/12/99", 2099},
        {EncodeDate(2050, 1, 1), "01/01/00", 2000},   {EncodeDate(2050, 1, 1), "01/01/1999", 1999},
        {EncodeDate(2025, 6, 15), "01/01/0099", 99},
    };
    for (auto& c : cases) {
        clock_.Set(c.today);
        int y, m, d;
        DecodeDate(StrToDate(c.text), y, m, d);
        EXPECT_EQ(y, c.year) << c.text << " seen in " << FormatDateTime("yyyy", c.today);
    }
}

TEST_F(DateFormat, DatesAndTimesAlone) {
    TDateTime v;
    EXPECT_TRUE(TryStrToDate("05/03/25", v));
    EXPECT_EQ(v, EncodeDate(2025, 3, 5));
    EXPECT_FALSE(TryStrToDate("05/03/25 10:00", v));
    EXPECT_TRUE(TryStrToTime("10:30", v));
    EXPECT_DOUBLE_EQ(v, EncodeTime(10, 30, 0, 0));
    EXPECT_TRUE(TryStrToTime(" 23:59:59 ", v));
    EXPECT_FALSE(TryStrToTime("24:00", v));
    EXPECT_FALSE(TryStrToTime("05/03/25", v));
    EXPECT_FALSE(TryStrToTime("", v));
    try {
        StrToDate("32/01/25");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "'32/01/25' is not a valid date");
    }
    EXPECT_THROW(StrToTime("x"), EConvertError);
}

TEST_F(DateFormat, StoredTextsReadBackToTheSecond) {
    for (TDateTime v :
         {EncodeDateTime(2025, 3, 5, 9, 7, 3, 0), EncodeDate(2024, 2, 29),
          EncodeDateTime(2001, 1, 1, 12, 0, 0, 0), EncodeDateTime(2074, 12, 31, 23, 59, 59, 0)}) {
        // Whole seconds only, as the default pictures write no milliseconds. 2074 is the last year
        // the two-digit window reads back with the clock in 2025.
        std::string text = DateTimeToStr(v);
        EXPECT_DOUBLE_EQ(StrToDateTime(text), v) << text;
    }
}
