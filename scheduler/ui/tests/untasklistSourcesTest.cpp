/*
 * Tests the turning of fixed-width wmic output into task rows, together with the command preset
 * table, holiday list splitting and process row building. The header line gives the 1-based start
 * of each column. Each data line is then cut at those starts, and the fields are arranged into a
 * row according to the list kind. Output whose header is missing, comma-separated or out of order
 * yields a Failure reason instead of rows.
 */
#include "untasklistSources.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

TEST(WmicColumns, PlacesAreWholeWordsUpperCased) {
    const std::string header = "ExecutablePath                     Name          ProcessId  ";
    // Places are 1-based. ExecutablePath begins at column 1, Name after 35 characters at 36, and
    // ProcessId after another 14 at 50.
    EXPECT_EQ(LocateWmicColumns(header, WmicColumnNames(tlProcesses)), (std::vector<int>{1, 36, 50}));
    EXPECT_EQ(LocateWmicColumns("Caption  Name  StartMode  State", WmicColumnNames(tlServices)),
              (std::vector<int>{1, 10, 16, 27}));
    // NAME inside DisplayName is not a whole word, so it is not found and its place is 0.
    EXPECT_EQ(LocateWmicColumns("Caption  DisplayName", {"NAME"}), (std::vector<int>{0}));
}

TEST(WmicColumns, LinesAreCutFromTheRight) {
    const std::vector<int> places{1, 11, 18};
    // Each field runs from its place up to the next place and is trimmed. With places 1, 11 and
    // 18, characters 1 to 10 give C:\a b\x, 11 to 17 give y.exe and the rest gives 42.
    EXPECT_EQ(SplitWmicLine("C:\\a b\\x  y.exe  42   ", places),
              (std::vector<std::string>{"C:\\a b\\x", "y.exe", "42"}));
    // A value longer than its column runs into the next one, as the tool never writes.
    EXPECT_EQ(SplitWmicLine("short", places), (std::vector<std::string>{"short", "", ""}));
}

TEST(WmicParse, ProcessesSkipRowsWithoutPath) {
    const std::vector<std::string> lines = {
        "",
        "ExecutablePath                      Name          ProcessId  ",
        "",
        "C:\\windows\\system32\\services.exe    services.exe  28         ",
        "",
        "                                    System        4          ",
        "C:\\Program Files\\Tick\\Tickrun.exe   Tickrun.exe   1234       ",
        "",
    };
    // Blank lines, including those before the header, are passed over, and the System row with a
    // blank path yields no row. Each row holds the name, the process id and the folder with its
    // trailing backslash.
    const auto parsed = ParseWmicLines(tlProcesses, lines);
    EXPECT_EQ(parsed.Failure, "");
    ASSERT_EQ(parsed.Rows.size(), 2u);
    EXPECT_EQ(parsed.Rows[0], (TTaskRow{"services.exe", "28", "C:\\windows\\system32\\", ""}));
    EXPECT_EQ(parsed.Rows[1], (TTaskRow{"Tickrun.exe", "1234", "C:\\Program Files\\Tick\\", ""}));
}

TEST(WmicParse, ServicesShowDisabledWhateverTheirState) {
    const std::vector<std::string> lines = {
        "Caption                 Name       StartMode  State    ",
        "Deskvant Scheduler      Deskvant   Auto       Running  ",
        "Remote Registry         RemoteReg  Disabled   Stopped  ",
        "Odd one                 Odd        Disabled   Running  ",
    };
    const auto parsed = ParseWmicLines(tlServices, lines);
    ASSERT_EQ(parsed.Rows.size(), 3u);
    // A service row is Name, State and Caption, but a Disabled start mode replaces the state in
    // Sub0 even for a running service.
    EXPECT_EQ(parsed.Rows[0], (TTaskRow{"Deskvant", "Running", "Deskvant Scheduler", ""}));
    EXPECT_EQ(parsed.Rows[1].Sub0, "Disabled");
    EXPECT_EQ(parsed.Rows[2].Sub0, "Disabled");
}

TEST(WmicParse, OutputThatCannotBeReadGivesTheReason) {
    // No lines, only blank lines, or a comma-separated header each give a non-empty Failure.
    EXPECT_NE(ParseWmicLines(tlProcesses, {}).Failure, "");
    EXPECT_NE(ParseWmicLines(tlProcesses, {"", "  "}).Failure, "");
    EXPECT_NE(ParseWmicLines(tlProcesses, {"Node,Name,ProcessId", "x,y,1"}).Failure, "");
    // Columns in another order than the tool writes them cannot be cut.
    const auto swapped = ParseWmicLines(tlServices, {"Name  Caption  StartMode  State", "a  b  Auto  Running"});
    EXPECT_NE(swapped.Failure, "");
    EXPECT_TRUE(swapped.Rows.empty());
}

TEST(CommandPresets, PanelsAndParameters) {
    // Index 3 of the seven presets is code 1003.
    ASSERT_EQ(SequenceCommands().size(), 7u);
    EXPECT_STREQ(SequenceCommands()[3].Name, "Wait until Window opens");
    EXPECT_STREQ(SequenceCommands()[3].Code, "1003");
    struct {
        int code, panel;
        const char* label;
        TCommandParameter parameter;
    } cases[] = {
        {1001, 5, "How many Seconds to wait:", cpSeconds}, {1002, 6, "", cpNone},
        {1003, 7, "Window Caption:", cpCaption},          {1004, 7, "Window Caption:", cpCaption},
        {1005, 7, "Window Caption:", cpCaption},          {1006, 5, "How many Minutes to wait:", cpSeconds},
        {1007, 5, "How many Seconds to countdown:", cpSeconds}, {1100, 7, "Sendkeys:", cpCaption},
        {0, 0, "", cpNone},
    };
    for (const auto& c : cases) {
        // Codes 1001, 1006 and 1007 share panel 5 and cpSeconds, with their own labels even though
        // 1006 asks for minutes. 1003 to 1005 and 1100 use panel 7, and code 0 gives panel 0 with
        // no label.
        EXPECT_EQ(ParameterPanelOf(c.code).Panel, c.panel) << c.code;
        EXPECT_STREQ(ParameterPanelOf(c.code).Label, c.label) << c.code;
        EXPECT_EQ(CommandParameterOf(c.code), c.parameter) << c.code;
    }
}

TEST(HolidayList, PiecesUpToTheFirstThatIsNoNumber) {
    // Pieces are split at commas, and each keeps its number and its own text. Splitting stops at
    // x, so 45700 is dropped.
    const auto pieces = HolidayPieces("45658,45667.5,x,45700");
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].first, 45658);
    EXPECT_EQ(pieces[1].second, "45667.5");
    EXPECT_TRUE(HolidayPieces("").empty());
}

TEST(ProcessRows, FolderKeepsItsBackslash) {
    // The path is split after its last backslash into the file name and a folder that keeps the
    // backslash; the id becomes text.
    EXPECT_EQ(ProcessRow("C:\\x\\a.exe", 7), (TTaskRow{"a.exe", "7", "C:\\x\\", ""}));
}

} // namespace
