/*
 * Checks the helpers that need no running system: the date order taken from a short date picture,
 * the tilde-to-line conversion and the message texts built on it, the replacement of an AM/PM
 * marker, the reading of display dates and numbers, and the table that turns a reported system
 * version into a code and a name. DateOrder is a global that ParseDateText reads, so the test that
 * sets it puts the old value back at its end.
 */
#include "core/AppGlobal.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

using namespace scheduler;
using vcl::EncodeDateTime;

// A picture that begins with "d" or "D" gives 'D'; every other one, a year-first picture and an
// empty one included, gives 'M'.
TEST(AppGlobal, DateOrderFollowsTheFirstLetterOfTheShortDatePicture) {
    EXPECT_EQ(DateOrderOf("dd/MM/yyyy"), 'D');
    EXPECT_EQ(DateOrderOf("d.M.yyyy"), 'D');
    EXPECT_EQ(DateOrderOf("DD-MM-yy"), 'D');
    EXPECT_EQ(DateOrderOf("M/d/yyyy"), 'M');
    EXPECT_EQ(DateOrderOf("yyyy-MM-dd"), 'M');
    EXPECT_EQ(DateOrderOf(""), 'M');
}

// Each "~~" closes a piece and every piece begins with CR: "a~~" gives "\ra" (no CR for the empty
// piece at the end), while "~~a" gives "\r\ra"; a single "~" stays as it is.
TEST(AppGlobal, TildeToLinesBeginsEveryPieceWithACarriageReturn) {
    EXPECT_EQ(TildeToLines("a~~b"), "\ra\rb");
    EXPECT_EQ(TildeToLines("a~~"), "\ra");
    EXPECT_EQ(TildeToLines("~~a"), "\r\ra");
    EXPECT_EQ(TildeToLines("a~b"), "\ra~b");
    EXPECT_EQ(TildeToLines(""), "");

    std::string many;
    // Three hundred pieces go in, yet only 251 CRs come out and the text ends with "\r251", so
    // pieces past the 251st are dropped.
    for (int i = 1; i <= 300; ++i)
        many += std::to_string(i) + "~~";
    std::string lines = TildeToLines(many);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), '\r'), 251);
    EXPECT_TRUE(lines.ends_with("\r251"));

    // GetMessageText turns "~~" into lines as TildeToLines does, but a text without "~~" comes
    // back without the leading CR that TildeToLines("a~b") adds.
    EXPECT_EQ(GetMessageText("msgAny", "Message Processed~~~~Would you like to view the email log?"),
              "\rMessage Processed\r\rWould you like to view the email log?");
    EXPECT_EQ(GetMessageText("msgAny", "Plain"), "Plain");
}

TEST(AppGlobal, AmPmBecomesTheSystemsMarker) {
    // Only the first "AMPM", in any case, becomes "tt"; "ampm h:mm ampm" keeps its second marker.
    EXPECT_EQ(AmPmToTimePicture("h:mm:ss AMPM"), "h:mm:ss tt");
    EXPECT_EQ(AmPmToTimePicture("ampm h:mm ampm"), "tt h:mm ampm");
    EXPECT_EQ(AmPmToTimePicture("HH:mm:ss"), "HH:mm:ss");
}

TEST(AppGlobal, ParseDateTextReadsDisplayTextsInTheUsersOrder) {
    char saved = DateOrder;
    const vcl::TDateTime moment = EncodeDateTime(2025, 3, 5, 9, 7, 3, 0);
    DateOrder = 'D';
    // A two-digit year 25 reads as 2025, and the same text reads day first under 'D' and month
    // first under 'M'.
    EXPECT_DOUBLE_EQ(ParseDateText("05/03/25 09:07:03"), moment);
    EXPECT_DOUBLE_EQ(ParseDateText("5/3/2025"), vcl::EncodeDate(2025, 3, 5));
    DateOrder = 'M';
    EXPECT_DOUBLE_EQ(ParseDateText("03/05/25 09:07:03"), moment);
    EXPECT_DOUBLE_EQ(ParseDateText("12/31/25"), vcl::EncodeDate(2025, 12, 31));
    // Each of these reads as 0 under the month-first order, among them texts that start with "#",
    // "<" or ">" and "31/12/25", whose month 31 does not exist.
    for (const char* text : {"9/12/25", "", "#Logon", "<Past", ">Run Now", "9999", "31/12/25", "x/y/z", "12"})
        EXPECT_EQ(ParseDateText(text), 0) << text;
    DateOrder = saved;
}

TEST(AppGlobal, NumberAndDateConversions) {
    EXPECT_EQ(FloatAsText(45721.5), "45721.5");
    EXPECT_EQ(FloatAsText(0.1), "0.1");
    EXPECT_DOUBLE_EQ(TextAsFloat("45721.5"), 45721.5);
    // A comma as the decimal mark raises EConvertError rather than being read.
    EXPECT_THROW(TextAsFloat("45721,5"), vcl::EConvertError);
    // The order is day, month, year; 31 April gives 0 instead of raising, while 29 February 2024
    // is a real date.
    EXPECT_EQ(SafeEncodeDate(31, 4, 2025), 0);
    EXPECT_EQ(SafeEncodeDate(29, 2, 2024), vcl::EncodeDate(2024, 2, 29));
}

TEST(AppGlobal, VersionCodeTable) {
    struct Case {
        TOsVersion version;
        int code;
        const char* name;
    } cases[] = {
        {{false, 0, 0, true, 1, 4, 0, "", true}, 0, "Windows 95"},
        {{false, 0, 0, true, 1, 4, 10, "", true}, 1, "Windows 98"},
        {{false, 0, 0, true, 1, 4, 10, " A ", true}, 2, "Windows 98SE"},
        {{false, 0, 0, true, 1, 4, 90, "", true}, 3, "Windows ME"},
        {{false, 0, 0, true, 1, 4, 3, "", true}, -1, "Unknown 4.3"},
        {{false, 0, 0, true, 2, 3, 51, "", true}, 4, "Windows NT"},
        {{false, 0, 0, true, 2, 4, 0, "", false}, 4, "Windows NT"},
        {{false, 0, 0, true, 2, 5, 0, "", true}, 50, "Windows 2000"},
        {{false, 0, 0, true, 2, 5, 1, "Service Pack 3", true}, 51, "Windows XP"},
        {{false, 0, 0, true, 2, 5, 2, "", false}, 52, "Windows 2003"},
        {{true, 6, 0, true, 2, 6, 0, "", true}, 60, "Windows Vista"},
        {{true, 6, 0, true, 2, 6, 0, "", false}, 61, "Windows Server 2008"},
        {{true, 6, 1, true, 2, 6, 1, "", true}, 62, "Windows 7"},
        {{true, 6, 1, true, 2, 6, 1, "", false}, 63, "Windows Server 2008 R2"},
        {{true, 6, 2, true, 2, 6, 2, "", true}, 64, "Windows 8"},
        {{true, 6, 3, true, 2, 6, 3, "", true}, 64, "Windows 8"},
        {{true, 6, 3, true, 2, 6, 3, "", false}, 65, "Windows Server 2012"},
        {{true, 10, 0, true, 2, 6, 2, "", true}, 100, "Windows 10"}, // the run-time call corrects 6.2
        {{true, 10, 0, true, 2, 10, 0, "", false}, 105, "Windows Server 10"},
        {{false, 0, 0, true, 2, 10, 0, "", true}, 100, "Windows 10"},
        {{true, 11, 0, true, 2, 6, 2, "", true}, 110, "Windows 110"}, // major * 10 + minor
        {{false, 0, 0, true, 3, 10, 0, "", true}, -1, "Unknown 10.0"},
        {{true, 10, 0, false, 2, 0, 0, "", true}, -1, "Unknown RTL:10.0 "},
        {{false, 0, 0, false, 0, 0, 0, "", true}, -1, "Unknown"},
    };
    // Codes come from major * 10 + minor from the 2000 row on, a server row one above its
    // workstation row (60/61, 62/63, 105); when the first flag is set its version takes over the
    // second pair, so a reported 6.2 still gives 100. OsNameOf adds " 32bit" when asked with
    // false.
    for (const auto& c : cases) {
        std::string text;
        int code = OsVersionCodeOf(c.version, text);
        EXPECT_EQ(code, c.code) << c.name;
        EXPECT_EQ(OsNameOf(code, false, text), std::string(c.name) + " 32bit") << c.name;
    }
    std::string text;
    // The text gathers both versions, " RTL:10.0 " and then " 10.0", and an unknown code is named
    // "Unknown" followed by that text.
    EXPECT_EQ(OsVersionCodeOf({true, 10, 0, true, 2, 6, 2, "", true}, text), 100);
    EXPECT_EQ(text, " RTL:10.0  10.0");
    EXPECT_EQ(OsNameOf(100, true, text), "Windows 10 64bit");
    EXPECT_EQ(OsNameOf(-1, false, text), "Unknown RTL:10.0  10.0 32bit");
}
