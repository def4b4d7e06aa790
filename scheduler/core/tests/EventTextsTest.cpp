#include "core/EventTexts.h"

#include <gtest/gtest.h>

using namespace scheduler;
using Lines = std::vector<std::string>;

TEST(EventTexts, LinesEndInTwoTildes) {
    EXPECT_EQ(LinesToText({"first", "second"}), "first~~second~~");
    EXPECT_EQ(LinesToText({}), "");
    EXPECT_EQ(LinesToText({"", "x"}), "~~x~~");
    EXPECT_EQ(TextToLines("first~~second~~"), (Lines{"first", "second"}));
    EXPECT_EQ(TextToLines("first~~second"), (Lines{"first", "second"}));
    EXPECT_EQ(TextToLines(""), Lines{});
    EXPECT_EQ(TextToLines("a~~~~b~~"), (Lines{"a", "", "b"}));
    EXPECT_EQ(TextToLines("a~b~~"), (Lines{"a~b"}));
    // A line ending in a single tilde comes back as two lines.
    EXPECT_EQ(TextToLines(LinesToText({"ab~"})), (Lines{"ab", "~"}));
    EXPECT_EQ(TextToLines(LinesToText({"ab~", "c"})), (Lines{"ab", "~c"}));
    // A break inside a line never reaches the value.
    EXPECT_EQ(LinesToText({"x\r\ny"}), "x~~y~~");
}

TEST(EventTexts, AtMost251LinesAreRead) {
    Lines lines;
    for (int i = 1; i <= 300; ++i)
        lines.push_back("line " + std::to_string(i));
    Lines back = TextToLines(LinesToText(lines));
    ASSERT_EQ(back.size(), 251u);
    EXPECT_EQ(back.back(), "line 251");
    std::vector<std::string> target{"old"};
    TextToLines("", target);
    EXPECT_TRUE(target.empty());
}

TEST(EventTexts, SequenceRowsKeepTheirThirdFieldWhole) {
    std::vector<TSequenceStep> steps = {{"sss", "1002", "5"}, {"", "", ""}, {"20253597.INI", "1", "a,b"}};
    std::string text = SequenceListToText(steps);
    EXPECT_EQ(text, "sss,1002,5~~20253597.INI,1,a,b~~");
    auto back = TextToSequenceList(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_TRUE(back[0].IsCommand());
    EXPECT_EQ(back[1], (TSequenceStep{"20253597.INI", "1", "a,b"}));
    EXPECT_FALSE(back[1].IsCommand());
    // A missing comma leaves the fields before the rest empty.
    EXPECT_EQ(TextToSequenceList("abc~~a,b~~"),
              (std::vector<TSequenceStep>{{"", "", "abc"}, {"a", "", "b"}}));
    std::string many;
    for (int i = 0; i < 260; ++i)
        many += "sss,1,2~~";
    EXPECT_EQ(TextToSequenceList(many).size(), 251u);
}

TEST(EventTexts, DriveRowsCarryTheirTick) {
    std::vector<TDriveRow> rows = {{true, "M:", "\\\\server\\share"}, {false, "N:", "\\\\other\\x"}};
    std::string text = DriveListToText(rows);
    EXPECT_EQ(text, "[X],M:,\\\\server\\share~~[0],N:,\\\\other\\x~~");
    EXPECT_EQ(TextToDriveList(text), rows);
    EXPECT_EQ(DriveListToText({}), "");

    struct {
        const char* text;
        std::vector<TDriveRow> rows;
    } cases[] = {
        // "[0]" wins over "[X]"; a row without a mark takes the tick before it.
        {"[X][0],P:,s1~~Q:,s2~~", {{false, "P:", "s1"}, {false, "Q:", "s2"}}},
        {"R:,s~~", {{true, "R:", "s"}}},
        // Fields after the share are dropped; a row without "," keeps the letter before it.
        {"[X],S:,share,extra~~lonely~~", {{true, "S:", "share"}, {true, "S:", "lonely"}}},
        {"bare", {{true, "", "bare"}}},
    };
    for (auto& c : cases)
        EXPECT_EQ(TextToDriveList(c.text), c.rows) << c.text;
}
