/*
 * Checks ParseOptions without running the program: the option forms it takes, the command lines
 * that call for the usage text, and the text kUsage holds.
 */
#include "ShellPinOptions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using shellpin::Options;

namespace {
// Puts the program name in front as argv[0], as on a real command line; args is taken by value, so
// its strings live until ParseOptions has read the pointers.
bool Parse(std::vector<std::string> args, Options& opts) {
    args.insert(args.begin(), "shellpin");
    std::vector<const char*> argv;
    for (const auto& a : args)
        argv.push_back(a.c_str());
    return shellpin::ParseOptions(static_cast<int>(argv.size()), argv.data(), opts);
}
} // namespace

// Every case ends with -z:l.lnk, so the shortcut must come through unchanged whatever happens to
// the target.
TEST(ShellPinOptions, OptionLettersSeparatorsAndRepeats) {
    struct Case {
        std::vector<std::string> args;
        const char* target;
    } cases[] = {
        {{"-q:c:\\x.exe", "-z:l.lnk"}, "c:\\x.exe"},
        {{"-Q:c:\\x.exe", "-z:l.lnk"}, "c:\\x.exe"},
        {{"/q:c:\\x.exe", "-z:l.lnk"}, "c:\\x.exe"},
        {{"-q=c:\\x.exe", "-z:l.lnk"}, "c:\\x.exe"}, // the separator is skipped whatever it is
        {{"-q:", "-z:l.lnk"}, ""},
        {{"-q:a", "-q:b", "-z:l.lnk"}, "b"},  // the later one wins
        {{"-q:a", "-q", "-z:l.lnk"}, "a"},    // too short to hold a value
        {{"stray", "-q:a", "-z:l.lnk"}, "a"}, // not an option: ignored
    };
    for (const auto& c : cases) {
        Options o;
        EXPECT_TRUE(Parse(c.args, o)) << c.args[0];
        EXPECT_EQ(o.target, c.target) << c.args[0];
        EXPECT_EQ(o.shortcut, "l.lnk");
    }
    Options all;
    ASSERT_TRUE(Parse({"-q:t", "-z:s", "-i:i.ico", "-A:--x y", "/w:c:\\dir"}, all));
    EXPECT_EQ(all.icon, "i.ico");
    EXPECT_EQ(all.arguments, "--x y");
    EXPECT_EQ(all.workDir, "c:\\dir");
}

TEST(ShellPinOptions, UsageIsDueForBadCommandLines) {
    std::vector<std::vector<std::string>> bad = {
        {},
        {"-q:c:\\x.exe"},                            // a single argument
        {"-x:abc", "-q:c:\\x.exe"},                  // unknown letter
        {"-q:c:\\x.exe", "-"},                       // no letter at all
        {"-q:" + std::string(260, 'a'), "-z:l.lnk"}, // longer than a path
    };
    for (const auto& args : bad) {
        Options o;
        EXPECT_FALSE(Parse(args, o)) << (args.empty() ? "" : args[0]);
    }
    // 259 characters, exactly kMaxValue, are still taken whole, while the 260 above are refused.
    Options o;
    EXPECT_TRUE(Parse({"-q:" + std::string(259, 'a'), "-z:l.lnk"}, o));
    EXPECT_EQ(o.target.size(), 259u);
}

// Print writes kUsage with fputs, which does no formatting, so the example paths must hold single
// percent signs.
TEST(ShellPinOptions, UsageTextPrintsPercentSignsSingle) {
    std::string usage = shellpin::kUsage;
    EXPECT_NE(
        usage.find("\nAufruf: shellpin -q:Quelldatei -z:Ziel [-i:Icon] [-a:Argumente] [-w:WorkDir] \n\n"),
        std::string::npos);
    EXPECT_NE(usage.find("-q:\"\\\\%PDC%\\Gemeinsame Ablage\\Inhalt.pdf\" -z:\"%USERPROFILE%\\desktop"),
              std::string::npos);
    EXPECT_EQ(usage.find("%%"), std::string::npos);
    // The closing sentence must end the text exactly, with two newlines after it.
    EXPECT_EQ(usage.substr(usage.size() - 51), "\nExistiert dieser Ordner nicht, wird er angelegt.\n\n");
}
