/*
 * Checks SplitCommandLine against a table of lines. Blanks and tabs separate arguments, and quotes
 * group text and vanish. "" is an empty argument, a backslash stays as written even before a
 * quote, and an unclosed quote runs to the end.
 */
#include "rtl/CommandLine.h"

#include <gtest/gtest.h>

using namespace vcl;

TEST(CommandLine, SplitsAsTheClassLibraryDoes) {
    using Args = std::vector<std::string>;
    struct {
        const char* line;
        Args args;
    } cases[] = {
        {"", {}},
        {"   ", {}},
        {"prog.exe", {"prog.exe"}},
        {"prog.exe a b", {"prog.exe", "a", "b"}},
        {"  prog.exe \t a   b  ", {"prog.exe", "a", "b"}},
        {"\"C:\\Program Files\\x.exe\" \"a b\" c", {"C:\\Program Files\\x.exe", "a b", "c"}},
        {"x a\"b c\"d", {"x", "ab cd"}},
        {"x \"\" y", {"x", "", "y"}},
        {"x \"\"", {"x", ""}},
        {"x R \"C:\\Events\\\" y", {"x", "R", "C:\\Events\\", "y"}},
        {"x \\\"a b\\\"", {"x", "\\a b\\"}},
        {"x \"open arg", {"x", "open arg"}},
        {"x \"a\"\"b\"", {"x", "ab"}},
    };
    for (auto& c : cases)
        EXPECT_EQ(SplitCommandLine(c.line), c.args) << c.line;
}
