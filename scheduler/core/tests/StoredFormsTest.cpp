/*
 * Tests the fixed text forms in which event files store dates, times, decimal numbers, integers
 * and file names, and checks that these forms ignore the process's format settings. Some tests
 * change vcl::FormatSettings, and the fixture restores the defaults after each one. A fixed clock
 * set to noon on 15 June 2025 gives the two-digit-year rule a known present. Success cases compare
 * against EncodeDate and EncodeDateTime values. Failure cases check that a rejected text leaves
 * the output variable as it was.
 */
#include "core/StoredForms.h"

#include "rtl/FormatSettings.h"

#include <gtest/gtest.h>

using namespace scheduler;
using vcl::EncodeDate;
using vcl::EncodeDateTime;

namespace {

class StoredForms : public ::testing::Test {
  protected:
    // A default-constructed TFormatSettings undoes any separators or date picture that a test
    // changed, so the next test starts from the same settings.
    void TearDown() override { vcl::FormatSettings = vcl::TFormatSettings(); }
    // The two-digit-year rule reads this clock; with 2025 as the present, two-digit years fall in
    // 1975..2074, as the cases 74→2074 and 75→1975 show.
    vcl::FixedClock clock_{EncodeDateTime(2025, 6, 15, 12, 0, 0, 0)};
};

} // namespace

TEST_F(StoredForms, DateTimeTextsLeaveOutMidnight) {
    // Day comes first and the year has two digits; milliseconds are dropped rather than rounded,
    // so 03.600 seconds prints as "03".
    EXPECT_EQ(DateTimeToStoredText(EncodeDateTime(2025, 3, 5, 9, 7, 3, 600)), "05/03/25 09:07:03");
    EXPECT_EQ(DateTimeToStoredText(EncodeDate(2025, 3, 5)), "05/03/25");
    EXPECT_EQ(DateTimeToStoredText(EncodeDateTime(2001, 1, 1, 12, 0, 0, 0)), "01/01/01 12:00:00");
    // A date at exactly midnight prints with no time part, so value zero gives the date alone.
    EXPECT_EQ(DateTimeToStoredText(0), "30/12/99");
    EXPECT_EQ(DateToStoredText(EncodeDateTime(2025, 3, 5, 9, 7, 3, 0)), "05/03/25");
    // The process's pictures play no part.
    vcl::FormatSettings.DateSeparator = '.';
    vcl::FormatSettings.TimeSeparator = '-';
    // Dot date separator, dash time separator and a month-first picture: none of these may reach
    // the stored form or its reading.
    vcl::FormatSettings.ShortDateFormat = "M/d/yyyy";
    EXPECT_EQ(DateTimeToStoredText(EncodeDateTime(2025, 3, 5, 21, 7, 3, 0)), "05/03/25 21:07:03");
    vcl::TDateTime value;
    ASSERT_TRUE(TryStoredTextToDateTime("05/03/25 21:07:03", value));
    EXPECT_DOUBLE_EQ(value, EncodeDateTime(2025, 3, 5, 21, 7, 3, 0));
}

TEST_F(StoredForms, TwoDigitYearsFallInTheHundredYearsFromFiftyBack) {
    struct {
        const char* text;
        int year;
    } cases[] = {{"01/01/01", 2001},   {"31/12/74", 2074},   {"01/01/75", 1975}, {"1/1/99", 1999},
                 {"01/01/1950", 1950}, {"01/01/2101", 2101}, {"5/3/7", 2007}};
    for (auto& c : cases) {
        vcl::TDateTime value;
        ASSERT_TRUE(TryStoredTextToDateTime(c.text, value)) << c.text;
        int year, month, day;
        vcl::DecodeDate(value, year, month, day);
        EXPECT_EQ(year, c.year) << c.text;
    }
    // Moving the present to 2060 shifts the window to 2010..2109, so "01" now reads as 2101.
    clock_.Set(EncodeDate(2060, 1, 1));
    vcl::TDateTime value;
    ASSERT_TRUE(TryStoredTextToDateTime("01/01/01", value));
    EXPECT_DOUBLE_EQ(value, EncodeDate(2101, 1, 1));
}

TEST_F(StoredForms, ReadsDatesWithAndWithoutTimes) {
    struct {
        const char* text;
        vcl::TDateTime value;
    } good[] = {
        {"05/03/25 09:07:03", EncodeDateTime(2025, 3, 5, 9, 7, 3, 0)},
        {" 5/3/25  9:07 ", EncodeDateTime(2025, 3, 5, 9, 7, 0, 0)},
        {"05/03/25", EncodeDate(2025, 3, 5)},
        {"30/12/99", EncodeDate(1999, 12, 30)},
        {"29/02/24 23:59:59", EncodeDateTime(2024, 2, 29, 23, 59, 59, 0)},
    };
    for (auto& c : good) {
        // The -1 start shows that a successful read overwrites the value.
        vcl::TDateTime value = -1;
        EXPECT_TRUE(TryStoredTextToDateTime(c.text, value)) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    // Rejected: serial numbers, a missing year, day 32, 29 February in a non-leap year, month 13,
    // a three-digit day, hour 24, an hour without minutes, trailing text, and dashes as
    // separators.
    for (const char* bad : {"", "0", "45000.5", "05/03", "32/01/25", "29/02/25", "01/13/25", "001/01/25",
                            "05/03/25 24:00:00", "05/03/25 9", "05/03/25 09:07:03 x", "05-03-25"}) {
        // 7 must survive each failed read untouched.
        vcl::TDateTime value = 7;
        EXPECT_FALSE(TryStoredTextToDateTime(bad, value)) << bad;
        EXPECT_EQ(value, 7) << bad;
    }
}

TEST_F(StoredForms, DecimalNumbersUseAPointWhateverTheSeparator) {
    EXPECT_EQ(FloatToStoredText(0.5), "0.5");
    EXPECT_EQ(FloatToStoredText(45000.25), "45000.25");
    EXPECT_EQ(FloatToStoredText(0.00001), "0.00001");
    // Between these two values the form switches from plain digits to an exponent: 0.00001 stays
    // plain, 0.000001 becomes "1E-6".
    EXPECT_EQ(FloatToStoredText(0.000001), "1E-6");
    vcl::FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStoredText(0.5), "0.5");
    double value = 0;
    EXPECT_TRUE(TryStoredTextToFloat("0.75", value));
    EXPECT_DOUBLE_EQ(value, 0.75);
    // A comma is rejected even while the process's decimal separator is a comma.
    EXPECT_FALSE(TryStoredTextToFloat("0,75", value));
    EXPECT_FALSE(TryStoredTextToFloat("01/01/2001", value));
    EXPECT_FALSE(TryStoredTextToFloat("", value));
}

TEST_F(StoredForms, IntegersAreWholeNumbersOnly) {
    int value = 0;
    EXPECT_TRUE(TryStoredTextToInt("-1", value));
    EXPECT_EQ(value, -1);
    // "99999999999" is out of int range, so it fails rather than wrapping.
    for (const char* bad : {"", " ", "1.0", "12a", "0x10", "99999999999"})
        EXPECT_FALSE(TryStoredTextToInt(bad, value)) << bad;
}

TEST_F(StoredForms, FileNamesRunTheNumbersTogether) {
    // Fields are joined without leading zeros: 2025, 3, 5, 9, 7, 3 gives "202535973"; milliseconds
    // are dropped.
    EXPECT_EQ(CronIDToFileName(EncodeDateTime(2025, 3, 5, 9, 7, 3, 0)), "202535973");
    EXPECT_EQ(CronIDToFileName(EncodeDateTime(2025, 11, 20, 14, 30, 59, 999)), "20251120143059");
    // Without leading zeros different moments share a name.
    EXPECT_EQ(CronIDToFileName(EncodeDateTime(2025, 3, 5, 1, 15, 30, 0)),
              CronIDToFileName(EncodeDateTime(2025, 3, 5, 11, 5, 30, 0)));
    EXPECT_EQ(CronIDToFileName(EncodeDateTime(2025, 1, 11, 8, 0, 0, 0)),
              CronIDToFileName(EncodeDateTime(2025, 11, 1, 8, 0, 0, 0)));
    // A value of 1e9 gives the same name as the unreadable text "none" below.
    EXPECT_EQ(CronIDToFileName(1e9), "99999");
    EXPECT_EQ(CronTextToFileName("05/03/25 01:15:30"), "20253511530");
    // A date with no time contributes "000" for hour, minute and second.
    EXPECT_EQ(CronTextToFileName("05/03/25"), "202535000");
    EXPECT_EQ(CronTextToFileName("none"), "99999");
}
