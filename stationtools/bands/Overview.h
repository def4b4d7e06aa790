// Overview spectrum files (OVS*.prn): a header line, then one point a line,
// "frequency;level" (MHz; mV), 13201 points from 45 to 870 MHz.
#pragma once

#include "BandData.h"

#include <string>
#include <vector>

namespace bands {

// One overview spectrum file as read, before anything is taken from it.
struct OverviewFile {
    bool opened = false;
    // Point lines read, all of them, also those beyond the 13201st.
    int pointLines = 0;
    // Line number in the file (the header is line 1) of the first point line
    // that holds no pair of finite numbers; 0 when every line does.
    int firstBadLine = 0;
    // The first OvsPoints points.
    std::vector<double> frequency = std::vector<double>(OvsPoints);
    std::vector<double> level = std::vector<double>(OvsPoints);

    // The file's bytes, kept so that reading many files allocates once.
    std::string bytes;

    bool Complete() const { return pointLines == OvsPoints && firstBadLine == 0; }
    // The message on a file that does not check out; empty for a complete one.
    std::string Problem() const;
};

// Reads a file into `file`, reusing its storage. Reading stops at the first
// line (the header included) of headerLimit or more characters before its
// line end; the header is dropped.
void ReadOverviewFile(const std::string& path, OverviewFile& file, std::size_t headerLimit = 80);
// The same over the bytes already in file.bytes.
void ParseOverviewText(OverviewFile& file, std::size_t headerLimit = 80);

struct OverviewReport {
    bool complete = false;
    std::string entriesLabel; // Label1, for a complete file
    std::string maxLabel;     // Label13
    std::string message;      // message box, for a file that does not check out
};

// ReadOverview: a complete file becomes the current spectrum (OvsFrequency,
// OvsLevel, LastPoint = 13200, LevelMax, LevelMin). Any other file is reported
// and leaves no spectrum at all (arrays zero, LastPoint = -1), so that nothing
// is computed or drawn from part of a file.
OverviewReport ReadOverview(BandState& s, const std::string& path);

// "Overview=%i entries"
std::string EntriesText(int entries);
// The message on the current spectrum when it is not complete (lastPoint of
// it, -1 for none).
std::string MissingPointsText(int lastPoint);

struct IntegrateResult {
    bool written = false;
    std::string fileName; // the averaged file, when written
    std::string message;  // message box, empty when none
};

// Appends the value as "%8.4lf" writes it.
void AppendFixed4(std::string& out, double value);

// "OVS_Integrated(%3u_files).prn"
std::string IntegratedFileName(unsigned count);

// IntegrateSelected: averages the selected entries of the file list (list
// names, in list order, inside `folder`; empty for the working folder) into
// OVS_Integrated(...).prn in the same folder. Entries without the .prn
// extension are passed over. Every file must check out; the first one that
// does not is reported and nothing is written. The current spectrum is left
// as it is.
IntegrateResult IntegrateSelected(BandState& s, const std::vector<std::string>& selected,
                                  const std::string& folder = "");

// A folder and a name inside it.
std::string JoinPath(const std::string& folder, const std::string& name);

} // namespace bands
