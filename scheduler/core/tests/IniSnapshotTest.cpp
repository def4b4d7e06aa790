/*
 * Checks TIniSnapshot, which reads INI text held in memory by the profile functions' rules: names
 * without case, trimming, one pair of matching quotes, the first of duplicate keys or sections,
 * and a length cut. It also checks HasByteOrderMark and that ProfileSafeValue writes a value so it
 * reads back unchanged.
 */
#include "core/IniSnapshot.h"

#include <gtest/gtest.h>

using namespace scheduler;

TEST(IniSnapshot, ReadsAsTheProfileFunctions) {
    TIniSnapshot ini;
    ini.SetText("loose=before any section\r\n"
                "[EventInfo]\r\n"
                "  CronType = 7 \t\r\n"
                "TaskName=\"  quoted title \"\r\n"
                "Single='x'\r\n"
                "Mixed=\"x'\r\n"
                "Lone=\"\r\n"
                "Empty=\r\n"
                "NoValue\r\n"
                "Equals=a=b\r\n"
                "cronid=first\r\n"
                "CronID=second\r\n"
                "Ctrl=\x1a"
                "z\x1a\r\n"
                "[broken\r\n"
                "[ Spaced ]\r\n"
                "key=spaced\r\n"
                "[EventInfo]\r\n"
                "Later=second section\r\n"
                "[Other] trailing]\n"
                "Unix=lf\r"
                "Mac=cr");
    // Quotes drop only when both ends hold the same mark, so Mixed and Lone keep theirs; the \x1a
    // bytes around z are trimmed like blanks; a line with [ and no ] opens no section, and the
    // second EventInfo section is not read.
    const std::pair<const char*, const char*> cases[] = {
        {"CronType", "7"},
        {"TaskName", "  quoted title "},
        {"Single", "x"},
        {"Mixed", "\"x'"},
        {"Lone", "\""},
        {"Empty", ""},
        {"NoValue", "(default)"}, // a key without "=" has no value
        {"Equals", "a=b"},
        {"CRONID", "first"}, // the first of two keys of one name
        {"Ctrl", "z"},
        {"[broken", "(default)"},
        {"Later", "(default)"}, // only the first section of a name counts
        {"loose", "(default)"},
        {" CronType ", "7"},
    };
    for (const auto& [key, value] : cases)
        EXPECT_EQ(ini.ReadString("EventInfo", key, "(default)"), value) << key;
    EXPECT_EQ(ini.ReadString("eventinfo", "crontype", ""), "7");
    // Keys above the first header belong to the empty section name.
    EXPECT_EQ(ini.ReadString("", "loose", ""), "before any section");
    EXPECT_EQ(ini.ReadString("spaced", "key", "none"), "spaced");
    // A header runs to its last ], so the name keeps the inner ] and text; a lone LF or CR also
    // ends a line.
    EXPECT_EQ(ini.ReadString("Other] trailing", "Unix", ""), "lf");
    EXPECT_EQ(ini.ReadString("Other] trailing", "Mac", ""), "cr");
    // The default is trimmed and unquoted like a stored value.
    EXPECT_EQ(ini.ReadString("Missing", "Key", "'quoted default'"), "quoted default");
    EXPECT_EQ(ini.ReadString("Missing", "Key", "blanks  "), "blanks");
}

TEST(IniSnapshot, LongValuesAreCutAsTheSystemCutsThem) {
    TIniSnapshot ini;
    const std::string long3000(3000, 'v');
    ini.SetText("[S]\r\nLong=" + long3000 + "\r\nQuoted=\"" + std::string(2046, 'q') + "\"\r\nCut=\"" +
                std::string(2047, 'c') + "\"\r\n");
    EXPECT_EQ(ini.ReadString("S", "Long", ""), std::string(2047, 'v'));
    EXPECT_EQ(ini.ReadString("S", "Quoted", ""), std::string(2046, 'q'));
    // Unquoted, 3000 characters come back as 2047; quoted, 2046 come back whole while 2047 lose
    // one.
    EXPECT_EQ(ini.ReadString("S", "Cut", ""), std::string(2046, 'c'));
}

TEST(IniSnapshot, ByteOrderMarks) {
    // Both the UTF-8 mark and the UTF-16 little-endian mark count.
    EXPECT_TRUE(HasByteOrderMark("\xEF\xBB\xBF[EventInfo]"));
    EXPECT_TRUE(HasByteOrderMark(std::string("\xFF\xFE[\0", 4)));
    EXPECT_FALSE(HasByteOrderMark("[EventInfo]"));
    EXPECT_FALSE(HasByteOrderMark(""));
}

// A value written through ProfileSafeValue reads back as it was, whole, by the
// profile functions' rules; values they leave alone are written as they are.
TEST(IniSnapshot, ProfileSafeValuesReadBackWhole) {
    const std::string values[] = {"plain",  "\"quoted\"", "'single'", "  lead", "trail ", "tab\t",  "\x1a",
                                  "\v",     "\f",         "\"",       "'x\"",   "\"\"",   "a \" b", "",
                                  "^ ",     std::string(3000, 'q') + " "};
    for (const std::string& value : values) {
        TIniSnapshot ini;
        ini.SetText("[S]\r\nKey=" + ProfileSafeValue(value) + "\r\n");
        EXPECT_EQ(ini.ReadWholeString("S", "Key", "d"), value) << value;
        // Only ReadWholeString is checked on the value longer than the cut, which ReadString
        // shortens.
        if (value.size() < 2000) {
            EXPECT_EQ(ini.ReadString("S", "Key", "d"), value) << value;
        }
    }
    EXPECT_EQ(ProfileSafeValue("plain"), "plain");
    EXPECT_EQ(ProfileSafeValue("a \" b"), "a \" b");
    EXPECT_EQ(ProfileSafeValue(""), "");
}
