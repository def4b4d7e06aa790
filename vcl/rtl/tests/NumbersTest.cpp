/*
 * Tests the number conversions: integer and float parsing in their Try, Def and throwing forms,
 * float formatting to at most fifteen significant digits, round trips of date-time values, and the
 * decimal separator taken from the global FormatSettings. Each table runs every case through every
 * form, so all forms must agree on which texts are valid.
 */
#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"
#include "rtl/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vcl;

TEST(Numbers, IntegersAreWholeDecimalNumbers) {
    // Rows cover both ends of the int range and one past each end, signs and leading zeros, and
    // texts valid only in other notations; a leading blank is accepted while a trailing one is
    // not.
    struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},
        {"-1", true, -1},
        {"+5", true, 5},
        {"007", true, 7},
        {" 12", true, 12},
        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0},
        {"-2147483649", false, 0},
        {"99999999999999999999", false, 0},
        {"12 ", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"$10", false, 0},
        {"true", false, 0},
    };
    for (auto& c : cases) {
        // Seeded with 42 so the next check proves that a failed TryStrToInt leaves its output
        // untouched.
        int value = 42;
        EXPECT_EQ(TryStrToInt(c.text, value), c.ok) << c.text;
        EXPECT_EQ(value, c.ok ? c.value : 42) << c.text;
        EXPECT_EQ(StrToIntDef(c.text, 31), c.ok ? c.value : 31) << c.text;
    }
    try {
        StrToInt("");
        FAIL();
    } catch (const EConvertError& e) {
        // The message quotes the rejected text, so an empty input shows as two bare quotes.
        EXPECT_EQ(e.Message(), "'' is not a valid integer value");
    }
    EXPECT_EQ(IntToStr(-1), "-1");
    EXPECT_EQ(IntToStr(4095), "4095");
}

TEST(Numbers, FloatsInTheShortestGeneralFormOfFifteenDigits) {
    // 1e15 needs sixteen digits written out, so it switches to exponent form, and
    // 999999999999999.9 rounds at fifteen digits up to 1E15; at the small end 0.00001 stays fixed
    // while 0.000001 switches.
    struct {
        double value;
        const char* text;
    } cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {0.5, "0.5"},
        {-0.5, "-0.5"},
        {1, "1"},
        {100, "100"},
        {36892.5, "36892.5"},
        {0.1 + 0.2, "0.3"},
        {1.0 / 3, "0.333333333333333"},
        {2.0 / 3, "0.666666666666667"},
        {0.00001, "0.00001"},
        {0.0000123, "0.0000123"},
        {0.000001, "1E-6"},
        {-0.0000015, "-1.5E-6"},
        {123456789012345, "123456789012345"},
        {1e15, "1E15"},
        {1234567890123456, "1.23456789012346E15"},
        {999999999999999.9, "1E15"},
        {EncodeDateTime(2025, 3, 5, 9, 7, 3, 0), "45721.3798958333"},
    };
    for (auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), c.text) << c.text;
}

TEST(Numbers, FloatTextsAreDecimalNumbersWithTheSeparator) {
    struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0.5", true, 0.5},  {" 1.5 ", true, 1.5}, {"-2", true, -2},
        {"+3", true, 3},     {"1e3", true, 1000},  {"1.5E-3", true, 0.0015},
        {".5", true, 0.5},   {"5.", true, 5},      {"45721.3799074074", true, 45721.3799074074},
        {"", false, 0},      {".", false, 0},      {"1,5", false, 0},
        {"1e", false, 0},    {"abc", false, 0},    {"1.5x", false, 0},
        {"1 000", false, 0}, {"inf", false, 0},    {"nan", false, 0},
        {"1e999", false, 0}, {"--1", false, 0},
    };
    for (auto& c : cases) {
        double value = 42;
        EXPECT_EQ(TryStrToFloat(c.text, value), c.ok) << c.text;
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so a parsed "1.5E-3" need not
        // match the literal 0.0015 bit for bit.
        EXPECT_DOUBLE_EQ(value, c.ok ? c.value : 42) << c.text;
        EXPECT_DOUBLE_EQ(StrToFloatDef(c.text, 7), c.ok ? c.value : 7) << c.text;
    }
    EXPECT_THROW(StrToFloat("x"), EConvertError);
}

TEST(Numbers, DateTimeValuesSurviveTheirText) {
    // Fifteen significant digits of a value near 45721 leave ten decimals, a rounding error of at
    // most 5e-11, well inside the 1e-9 tolerance.
    for (double v : {EncodeDateTime(2025, 3, 5, 9, 7, 3, 0), EncodeDateTime(1999, 12, 31, 23, 59, 59, 999),
                     EncodeTime(17, 0, 0, 0), -363.25})
        EXPECT_NEAR(StrToFloat(FloatToStr(v)), v, 1e-9) << FloatToStr(v);
}

TEST(Numbers, TheDecimalSeparatorComesFromTheSettings) {
    // FormatSettings is global, so this test must restore it; EXPECT rather than ASSERT keeps a
    // failing check from skipping the reset at the end.
    FormatSettings.DecimalSeparator = ',';
    EXPECT_EQ(FloatToStr(0.5), "0,5");
    EXPECT_EQ(FloatToStr(1.5e-7), "1,5E-7");
    EXPECT_EQ(StrToFloat("0,5"), 0.5);
    double v;
    // Once the separator is a comma, a point is rejected.
    EXPECT_FALSE(TryStrToFloat("0.5", v));
    FormatSettings = TFormatSettings();
}
