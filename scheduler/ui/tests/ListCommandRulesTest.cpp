#include "ListCommandRules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>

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

namespace {
TListLayoutInput Input(int ppi, int form, int tree, int room,
                       std::initializer_list<int> wanted = {112, 120, 120},
                       std::initializer_list<int> content = {0, 0, 0}) {
    TListLayoutInput in;
    in.ppi = ppi;
    in.formWidth = form;
    in.treeWidth = tree;
    in.scrollBarWidth = 16;
    in.room = room;
    std::copy(wanted.begin(), wanted.end(), in.wanted);
    std::copy(content.begin(), content.end(), in.content);
    return in;
}
} // namespace

TEST(ListColumnLayout, ScalesAboveNinetySixAndGivesTheTitleAllTheRest) {
    TListLayout at96 = ListColumnLayout(Input(96, 800, 134, 620));
    EXPECT_EQ(at96.TypeWidth, 112);
    EXPECT_EQ(at96.NextRunWidth, 120);
    EXPECT_EQ(at96.TitleWidth, 620 - 352);
    EXPECT_EQ(at96.Right, 800);
    // Widths the user gave are kept at 96.
    EXPECT_EQ(ListColumnLayout(Input(96, 800, 0, 700, {200, 120, 120})).TypeWidth, 200);
    TListLayout at120 = ListColumnLayout(Input(120, 1000, 0, 960, {100, 100, 100}));
    EXPECT_EQ(at120.TypeWidth, 140);
    EXPECT_EQ(at120.LastRunWidth, 150);
    EXPECT_EQ(at120.NextRunWidth, 150);
    EXPECT_EQ(at120.TitleWidth, 960 - 440);
    EXPECT_EQ(at120.Right, 1000);
    // Before the list has a size the room is taken from the form: 800 - 134 - 16 - 35.
    EXPECT_EQ(ListColumnLayout(Input(96, 800, 134, 0)).TitleWidth, 800 + 155 - 558 - 134);
    // need = 112 + 155 + 120 + 120 + 16 + 35 = 558
    EXPECT_EQ(ListColumnLayout(Input(96, 500, 0, 400)).Right, 558);
}

// Where the title would get less than it needs to be read, the other columns
// give it what it lacks: first what their texts leave free, in proportion to
// it, then in proportion to what each has above its least width. The columns
// fill the room exactly until every one is at its least.
TEST(ListColumnLayout, InANarrowWindowTheOtherColumnsGiveWayToTheTitleBeforeTheirTexts) {
    struct Case {
        const char* what;
        int ppi, room;
        std::initializer_list<int> wanted, content;
        TListLayout expected; // Right is not looked at
    } cases[] = {
        // A 96-dpi window at 120: the dates keep what shows them, the type column gives the rest.
        {"texts whole", 120, 540, {0, 0, 0}, {96, 140, 140}, {106, 142, 142, 150, 0}},
        {"the type at its text", 120, 530, {0, 0, 0}, {96, 140, 140}, {100, 140, 140, 150, 0}},
        // Narrower: the dates give way below their texts, down to 100.
        {"dates cut", 120, 514, {0, 0, 0}, {96, 140, 140}, {100, 132, 132, 150, 0}},
        // Texts not measured: in proportion to what each has above 100.
        {"nothing measured", 120, 514, {0, 0, 0}, {0, 0, 0}, {118, 123, 123, 150, 0}},
        {"narrow at 96", 96, 415, {112, 120, 120}, {90, 110, 110}, {87, 104, 104, 120, 0}},
        // Nothing left to give: the title keeps its least width and the list scrolls sideways.
        {"others at their least", 96, 300, {80, 80, 80}, {90, 110, 110}, {80, 80, 80, 120, 0}},
    };
    for (const Case& c : cases) {
        const TListLayout got = ListColumnLayout(Input(c.ppi, 1000, 0, c.room, c.wanted, c.content));
        EXPECT_EQ(got.TypeWidth, c.expected.TypeWidth) << c.what;
        EXPECT_EQ(got.LastRunWidth, c.expected.LastRunWidth) << c.what;
        EXPECT_EQ(got.NextRunWidth, c.expected.NextRunWidth) << c.what;
        EXPECT_EQ(got.TitleWidth, c.expected.TitleWidth) << c.what;
        // The room exactly, or every column at its least.
        const int least = c.ppi > 96 ? 3 * 100 + 150 : 3 * 80 + 120;
        EXPECT_EQ(got.TypeWidth + got.LastRunWidth + got.NextRunWidth + got.TitleWidth,
                  std::max(c.room, least))
            << c.what;
    }
}
