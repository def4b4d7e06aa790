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
