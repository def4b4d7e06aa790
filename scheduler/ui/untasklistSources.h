// The picker's data, apart from its window: cutting the columns of the system
// tool's process and service lists, the sequence commands with their parameter
// panels, and the rows of the other sources.
#pragma once

#include <string>
#include <vector>

namespace scheduler {

enum TTaskListMode { tlProcesses = 0, tlWindows = 1, tlHolidays = 2, tlEvents = 3, tlCommands = 4, tlServices = 5 };

// A list row: caption and sub-items 0 to 2.
struct TTaskRow {
    std::string Caption, Sub0, Sub1, Sub2;
    bool operator==(const TTaskRow&) const = default;
};

// What a source gave: its rows, or, when it failed, the reason (rows read
// before the failure are kept).
struct TTaskSource {
    std::vector<TTaskRow> Rows;
    std::string Failure;
};

// The tool's column names for a mode, in the order it writes them.
const std::vector<std::string>& WmicColumnNames(TTaskListMode mode);

// The 1-based place of each name in the header, compared upper-cased and as a
// whole word; 0 for a name that is not there.
std::vector<int> LocateWmicColumns(const std::string& header, const std::vector<std::string>& names);

// Cuts a line at the places, from the right: each value is the rest of the line
// from its place, without trailing blanks. The places must rise.
std::vector<std::string> SplitWmicLine(const std::string& line, const std::vector<int>& places);

// The rows of the tool's output (ANSI lines): the header is the first line that
// is not blank. Processes: name, process ID, folder with its '\' (lines without
// a path give no row). Services: name, state ("Disabled" for that start mode),
// caption. Blank lines give no row.
TTaskSource ParseWmicLines(TTaskListMode mode, const std::vector<std::string>& lines);

// A process row from a full path: file name, ID, folder with its '\'.
TTaskRow ProcessRow(const std::string& path, unsigned long processId);

// The sequence commands: name and code.
struct TCommandPreset {
    const char* Name;
    const char* Code;
};
const std::vector<TCommandPreset>& SequenceCommands();

// Which control of the parameter area a command uses.
enum TCommandParameter { cpNone, cpSeconds, cpCaption };
TCommandParameter CommandParameterOf(int code);
// The parameter panel shown for a command: 5, 6 or 7 (0 for none), and the
// label text of panels 5 and 7.
struct TParameterPanel {
    int Panel;
    const char* Label;
};
TParameterPanel ParameterPanelOf(int code);

// Holidays: the pieces of the stored list as numbers, in the written order,
// up to the first piece that is not a number.
std::vector<std::pair<double, std::string>> HolidayPieces(const std::string& holidays);

} // namespace scheduler
