/*
 * Checks trimming, case mapping and case-insensitive comparison, where the plain functions change
 * only ASCII letters and the Ansi ones follow the ANSI code page.
 */
#include "rtl/Strings.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(Strings, TrimDropsBlanksAndControlCharacters) {
    EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
    EXPECT_EQ(TrimLeft("  a "), "a ");
    EXPECT_EQ(TrimRight("  a \x01"), "  a");
    EXPECT_EQ(Trim("   "), "");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0"); // a no-break space is no blank
}

TEST(Strings, CaseMappingInTheAnsiCodePage) {
    // Windows-1252: ä ö ü ß ÿ œ š ž é and their capitals.
    const std::string lower = "abc \xE4\xF6\xFC\xDF\xFF\x9C\x9A\x9E\xE9 \xF7";
    const std::string upper = "ABC \xC4\xD6\xDC\xDF\x9F\x8C\x8A\x8E\xC9 \xF7";
    EXPECT_EQ(AnsiUpperCase(lower), upper);
    EXPECT_EQ(AnsiLowerCase(upper), lower);
    // UpperCase maps only ASCII letters, so every byte above 127 passes through as it was.
    EXPECT_EQ(UpperCase(lower), "ABC " + lower.substr(4));
    EXPECT_EQ(LowerCase("AbC\xC4"), "abc\xC4");
}

TEST(Strings, CaseInsensitiveComparison) {
    EXPECT_EQ(CompareText("Key", "kEY"), 0);
    EXPECT_LT(CompareText("abc", "ABD"), 0);
    // A string whose shorter rival is its prefix sorts after it.
    EXPECT_GT(CompareText("abcd", "ABC"), 0);
    EXPECT_TRUE(SameText("EventInfo", "EVENTINFO"));
    // SameText folds ASCII case only, so these two bytes differ, while AnsiSameText below matches
    // them.
    EXPECT_FALSE(SameText("\xC4", "\xE4"));
    EXPECT_TRUE(AnsiSameText("\xC4rger", "\xE4RGER"));
    EXPECT_LT(AnsiCompareText("a", "B"), 0);
    EXPECT_GT(AnsiCompareText("b", "A"), 0);
}
