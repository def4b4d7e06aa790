// Which benchmarks a command line runs.
#include "Bench.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Joins the full names with ", " in the order chosen, so each expected string checks order as well
// as membership.
std::string Names(const std::vector<const bench::Entry*>& chosen) {
    std::string names;
    for (const bench::Entry* e : chosen) names += (names.empty() ? "" : ", ") + e->FullName();
    return names;
}

TEST(BenchChoice, AWholeNameRunsThatOneAndAPartEveryOneWhoseNameHoldsIt) {
    // Every entry's run does nothing; the test only looks at the choice.
    const auto nothing = [] {};
    // Each entry is program, name, title and run; FullName reads "program: name", as the expected
    // strings show.
    const std::vector<bench::Entry> entries = {
        {"scheduler", "list window", "the list window's first load", nothing},
        {"scheduler", "start until shown", "start until the list window shows", nothing},
        {"scheduler", "load a list of 1,000", "load 1,000 events", nothing},
        {"scheduler", "load a list of 10,000", "load 10,000 events", nothing},
        {"fluxview", "plot a day", "plot a day to PNG and PDF", nothing},
        {"fluxview", "plot a day's statistics", "the statistics of a day", nothing},
        {"dailycurves", "render a day", "load and render a day", nothing},
    };
    const struct {
        std::vector<std::string> arguments;
        const char* chosen;
    } cases[] = {
        {{}, "scheduler: list window, scheduler: start until shown, scheduler: load a list of 1,000, "
             "scheduler: load a list of 10,000, fluxview: plot a day, fluxview: plot a day's statistics, "
             "dailycurves: render a day"},
        // Whole, with or without the program; another's title that holds it does not count.
        {{"list window"}, "scheduler: list window"},
        {{"scheduler: list window"}, "scheduler: list window"},
        {{"plot a day"}, "fluxview: plot a day"},
        {{"fluxview: plot a day"}, "fluxview: plot a day"},
        // Parts.
        {{"load a list"}, "scheduler: load a list of 1,000, scheduler: load a list of 10,000"},
        {{"start until"}, "scheduler: start until shown"},
        {{"scheduler"}, "scheduler: list window, scheduler: start until shown, scheduler: load a list of 1,000, "
                        "scheduler: load a list of 10,000"},
        {{"a day"}, "fluxview: plot a day, fluxview: plot a day's statistics, dailycurves: render a day"},
        // Several, each once and in the registry's order.
        {{"render a day", "list window", "dailycurves"}, "scheduler: list window, dailycurves: render a day"},
    };
    for (const auto& c : cases) {
        // A preset value shows whether Choose wrote to unmatched at all.
        std::string unmatched = "<none>";
        EXPECT_EQ(Names(bench::Choose(entries, c.arguments, &unmatched)), c.chosen) << c.chosen;
        EXPECT_EQ(unmatched, "<none>");
    }
    std::string unmatched;
    // One unmatched argument empties the whole choice, even though "list window" matches, and that
    // argument is reported.
    EXPECT_TRUE(bench::Choose(entries, {"list window", "radio"}, &unmatched).empty());
    EXPECT_EQ(unmatched, "radio");
}

} // namespace
