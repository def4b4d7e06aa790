#include "ListCommandRules.h"

#include <gtest/gtest.h>

using namespace scheduler;

TEST(ListCommandRules, EditorLettersPositionsAndEnabledIcons) {
    EXPECT_EQ(EditorLetterOfCaption("Application"), 'T');
    EXPECT_EQ(EditorLetterOfCaption("File Watcher"), '8');
    EXPECT_EQ(EditorLetterOfCaption("Enable/Disable"), '9');
    EXPECT_EQ(EditorLetterOfCaption("4"), 0);
    EXPECT_EQ(EditorLetterOfCaption("application"), 0);
    EXPECT_EQ(PositionText(1), "001");
    EXPECT_EQ(PositionText(999), "999");
    EXPECT_EQ(PositionText(1000), "1000");
    EXPECT_TRUE(IsEnabledIcon(1));
    EXPECT_TRUE(IsEnabledIcon(4));
    for (int icon : {0, 2, 3, -1}) EXPECT_FALSE(IsEnabledIcon(icon));
}

TEST(ListColumnLayout, ScalesAboveNinetySixAndGivesTheTitleTheRest) {
    TListLayout at96 = ListColumnLayout(96, 800, 134, 16, 112, 120, 120);
    EXPECT_EQ(at96.TypeWidth, 112);
    EXPECT_EQ(at96.NextRunWidth, 120);
    // need = 112 + 155 + 120 + 120 + 16 + 35 = 558
    EXPECT_EQ(at96.TitleWidth, 800 + 155 - 558 - 134);
    EXPECT_EQ(at96.Right, 800);
    TListLayout narrow = ListColumnLayout(96, 500, 0, 16, 112, 120, 120);
    EXPECT_EQ(narrow.TitleWidth, 155);
    EXPECT_EQ(narrow.Right, 558);
    // Widths the user gave are kept at 96.
    EXPECT_EQ(ListColumnLayout(96, 500, 0, 16, 200, 120, 120).TypeWidth, 200);
    TListLayout at120 = ListColumnLayout(120, 400, 0, 16, 100, 100, 100);
    EXPECT_EQ(at120.TypeWidth, 140);
    EXPECT_EQ(at120.LastRunWidth, 150);
    EXPECT_EQ(at120.NextRunWidth, 150);
    EXPECT_EQ(at120.TitleWidth, 62);
    EXPECT_EQ(at120.Right, 140 + 62 + 150 + 150 + 16 + 35);
}
