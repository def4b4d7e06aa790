/*
 * Checks the rules behind the Run value and the settings upgrade with no registry or files. It
 * covers building the startup command, recognising a stored command, choosing the upgrade steps
 * for a stored version, and naming each step in the log. Each test stands alone. The command puts
 * quotes around the program path only when the path holds a blank. A stored value is matched in
 * its quoted or bare form and in any letter case. The plan lists the steps that apply to the
 * stored version and says whether the version must be written back.
 */
#include "core/StartupRules.h"

#include <gtest/gtest.h>

using namespace scheduler;
using S = TUpgradeStep;

// The program file is always Tickrun.exe under the given folder, and empty parameters leave no
// trailing blank.
TEST(StartupCommand, QuotesOnlyAProgramPathWithABlank) {
    EXPECT_EQ(StartupCommand("C:\\Vantick", "/LOGON"), "C:\\Vantick\\Tickrun.exe /LOGON");
    EXPECT_EQ(StartupCommand("C:\\Vantick", ""), "C:\\Vantick\\Tickrun.exe");
    EXPECT_EQ(StartupCommand("C:\\Program Files\\Vantick", "/LOGON"),
              "\"C:\\Program Files\\Vantick\\Tickrun.exe\" /LOGON");
    // QuotedProgramPath is the one rule for any program path: a path holding a blank gets quotes,
    // and quoting an already quoted path does not add a second pair.
    EXPECT_EQ(QuotedProgramPath("C:\\Program Files\\A\\Ticksvc.exe"),
              "\"C:\\Program Files\\A\\Ticksvc.exe\"");
    EXPECT_EQ(QuotedProgramPath("\"C:\\Program Files\\A\\Ticksvc.exe\""),
              "\"C:\\Program Files\\A\\Ticksvc.exe\"");
    // A short path with no blank stays bare.
    EXPECT_EQ(QuotedProgramPath("C:\\PROGRA~1\\A\\Ticksvc.exe"), "C:\\PROGRA~1\\A\\Ticksvc.exe");
}

TEST(StartupValueHolds, AcceptsTheQuotedAndTheBareFormInAnyCase) {
    const std::string dir = "C:\\Program Files\\Vantick";
    EXPECT_TRUE(StartupValueHolds(StartupCommand(dir, "/LOGON"), dir, "/LOGON"));
    EXPECT_TRUE(StartupValueHolds("c:\\program files\\vantick\\TICKRUN.EXE /logon", dir, "/LOGON"));
    // Empty wanted parameters accept a stored value that carries parameters, but wanted parameters
    // must be present.
    EXPECT_TRUE(StartupValueHolds(StartupCommand(dir, "/LOGON"), dir, ""));
    EXPECT_FALSE(StartupValueHolds(StartupCommand(dir, ""), dir, "/LOGON"));
    // A command for another folder does not match, and neither does an empty value.
    EXPECT_FALSE(StartupValueHolds("\"D:\\Old\\Tickrun.exe\" /LOGON", dir, ""));
    EXPECT_FALSE(StartupValueHolds("", dir, ""));
}

TEST(PlanUpgrade, RunsTheStepsWhoseConditionHoldsForTheStoredVersion) {
    // From no version the first step is To301; a stored "3.01" starts instead at To302, so each
    // step has its own condition on the stored number.
    const std::vector<S> fromZero = {S::To301, S::To313, S::To315, S::To321, S::To322,
                                     S::To331, S::To341, S::To381, S::To400};
    const struct {
        const char* stored;
        std::vector<S> steps;
    } cases[] = {
        {"", fromZero},
        {"0", fromZero},
        {"3.01", {S::To302, S::To313, S::To315, S::To321, S::To322, S::To331, S::To341, S::To381, S::To400}},
        {"3.13", {S::To315, S::To321, S::To322, S::To331, S::To341, S::To381, S::To400}},
        {"3.22", {S::To331, S::To341, S::To381, S::To400}},
        {"3.31", {S::To381, S::To400}},
        {"3.35", {S::To381, S::To400}},
        {"3.42", {S::To400}},
        {"3.5", {S::To400}},
        {"4.0", {}},
        {"4.10", {}},
        {"not a number", {}},
    };
    // Every case writes the version back, even a newer "4.10" and unreadable text, neither of
    // which gets any step.
    for (const auto& c : cases) {
        TUpgradePlan plan = PlanUpgrade(c.stored);
        EXPECT_TRUE(plan.WriteVersion) << c.stored;
        EXPECT_EQ(plan.Steps, c.steps) << c.stored;
    }
    // Only the exact text "4.00" skips the write; "4.0" needs no step but is still rewritten.
    TUpgradePlan current = PlanUpgrade("4.00");
    EXPECT_FALSE(current.WriteVersion);
    EXPECT_TRUE(current.Steps.empty());
}

TEST(PlanUpgrade, LogLinesNameTheVersionReached) {
    EXPECT_EQ(UpgradeLogLine(S::To301), "Upgrade to 3.01");
    EXPECT_EQ(UpgradeLogLine(S::To341), "Upgrade to 3.41");
    EXPECT_EQ(UpgradeLogLine(S::To381), "Upgrade to 3.81");
    EXPECT_EQ(UpgradeLogLine(S::To400), "Upgrade to 4.00");
}
