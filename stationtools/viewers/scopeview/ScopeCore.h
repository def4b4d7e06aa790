// scopeview without its windows: reading a spectrum file into levels in dB
// over frequency, and the dot plot of them.
#pragma once

#include "PlotCanvas.h"

#include <functional>
#include <string>
#include <vector>

namespace scope {

// Rows the sample arrays hold; further rows of a file are ignored.
constexpr int ScopeCapacity = 32768;
// The detector's sensitivity, for overview spectra (levels in mV).
constexpr double MilliVoltsPerDb = 25.4;

constexpr const char* ScopeHelp = "Yellow = Signal-min(Signal) [dB]\nFiles can have the format:\n"
                                  "####.### ####.###\n####.###;####.###\n####.###,####.###\n";

// The frequency conversion in front of the receiver (RadioButton1..3).
enum class Conversion { LoPlusIf, LoMinusIf, IfMinusLo };

struct ScopeData {
    std::vector<double> ScopeFrequency = std::vector<double>(ScopeCapacity);
    std::vector<double> ScopeLevel = std::vector<double>(ScopeCapacity);
    int ScopeRows = 0;
    double ScopeMax = -1.0;
    double ScopeMin = 99999999.9;
    double PlotRange = 500.0; // dB, Edit1
};

// What the file window shows after a read.
struct ReadReport {
    std::string plotRange; // Edit1, "%6.1f"
    std::string minLabel;  // Label4
    std::string maxLabel;  // Label3
    std::string rowsLabel; // Label2
};

// ReadSpectrumFile: a header line, then "frequency,level", "frequency;level"
// or "frequency level" lines. Levels become dB (mV / 25.4 in files whose path
// holds "OVS_", else 10 log10 of the value, at least 1), then are shifted so
// that the file's minimum is 1 dB; frequencies are converted with the LO
// (Edit2's text). PlotRange becomes the span with a tenth more. A file that
// cannot be read gives no rows.
ReadReport ReadSpectrumFile(ScopeData& data, const std::string& path, const std::string& loText,
                            Conversion conversion);

// The full redraw of the plot window's client area (cw x ch): white
// background, navy plot area, then, for a file that exists and has rows, the
// frequency axis, a yellow dot per row and the dB axis. Raises PlotRange to
// 1.0 when below.
void DrawScopePlot(station::PlotCanvas& canvas, ScopeData& data, int clientWidth, int clientHeight,
                   bool fileExists, const std::string& path,
                   const std::function<void(const std::string&)>& setCaption);

// A file of a kind the viewer reads: ".TXT", ".PRN" or ".CSV" in any case.
bool IsSpectrumFile(const std::string& name);

// atof of a text field: the leading decimal number, 0 when there is none.
double AtoF(const std::string& text);

} // namespace scope
