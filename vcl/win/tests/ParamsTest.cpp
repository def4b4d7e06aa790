/*
 * Checks ParamCount and ParamStr against the C runtime's __argc and __argv, including indexes
 * outside the range.
 */
#include "win/Params.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace vcl;

TEST(Params, TheProcessCommandLine) {
    ASSERT_EQ(ParamCount(), __argc - 1);
    for (int i = 1; i < __argc; ++i)
        EXPECT_EQ(ParamStr(i), __argv[i]);
    EXPECT_EQ(ParamStr(ParamCount() + 1), "");
    EXPECT_EQ(ParamStr(-1), "");
    std::string self = ParamStr(0);
    // 18 is the length of the suffix compared below, so checking the size first keeps substr in
    // range.
    ASSERT_GT(self.size(), 18u);
    EXPECT_EQ(self.substr(self.size() - 18), "\\vcl_win_tests.exe");
    EXPECT_NE(self.find(':'), std::string::npos);
}
