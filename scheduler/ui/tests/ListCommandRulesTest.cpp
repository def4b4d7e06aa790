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
    TListLayout at120 = ListColumnLayout(120, 1000, 0, 16, 100, 100, 100);
    EXPECT_EQ(at120.TypeWidth, 140);
    EXPECT_EQ(at120.LastRunWidth, 150);
    EXPECT_EQ(at120.NextRunWidth, 150);
    // need = 140 + 62 + 150 + 150 + 16 + 35 = 553
    EXPECT_EQ(at120.TitleWidth, 1000 + 62 - 553);
    EXPECT_EQ(at120.Right, 1000);
}

// Where the title would get less than it needs to be read, the other columns
// give it what it lacks, in proportion to what each has above its least width.
TEST(ListColumnLayout, InANarrowWindowTheOtherColumnsGiveWayToTheTitle) {
    struct Case {
        const char* what;
        int ppi, form, tree, type, lastRun, nextRun;
        TListLayout expected;
    } cases[] = {
        // A 96-dpi window (690 wide, widened to the tree + 548) at 120 dpi: the title would get 57.
        {"saved at 96, shown at 120", 120, 715, 167, 0, 0, 0, {113, 117, 117, 150, 715}},
        // Narrower than the columns want: the base title of 62 is not enough either.
        {"narrower than need at 120", 120, 400, 0, 0, 0, 0, {114, 119, 119, 150, 553}},
        // At 96 the columns' own widths give way the same: the title would get 63.
        {"narrow at 96 beside the tree", 96, 600, 134, 112, 120, 120, {95, 100, 100, 120, 600}},
        // Nothing left to give: the title keeps its least width and the list scrolls sideways.
        {"others at their least", 96, 600, 300, 80, 80, 80, {80, 80, 80, 120, 600}},
    };
    for (const Case& c : cases) {
        const TListLayout got = ListColumnLayout(c.ppi, c.form, c.tree, 16, c.type, c.lastRun, c.nextRun);
        EXPECT_EQ(got.TypeWidth, c.expected.TypeWidth) << c.what;
        EXPECT_EQ(got.LastRunWidth, c.expected.LastRunWidth) << c.what;
        EXPECT_EQ(got.NextRunWidth, c.expected.NextRunWidth) << c.what;
        EXPECT_EQ(got.TitleWidth, c.expected.TitleWidth) << c.what;
        EXPECT_EQ(got.Right, c.expected.Right) << c.what;
    }
}
