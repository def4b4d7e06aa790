// The overview spectrum plot: a bar per point over the instrument's range,
// the channels of a program just computed, the edges of the excluded range,
// and the frequency, level and channel axes. Plain drawing on a plot canvas;
// the plot window only sizes its surface and passes its state in.
#pragma once

#include "BandData.h"
#include "PlotCanvas.h"

#include <functional>
#include <string>

namespace bands {

constexpr const char* OverviewPlotCaption = "Overview Spectrum Plot";
constexpr const char* OverviewPlotHelp =
    "Yellow=Overview Spectrum\nGreen=Generated Frequency Program\nRed=Excluded Range Selection\n";
// The scroll bars of the excluded range: at either end they mark no edge.
constexpr int EdgeScrollMin = NoEdge;
constexpr int EdgeScrollMax = 8700000;

// What the plot reads from the main window.
struct OverviewView {
    int clientWidth = 0, clientHeight = 0; // of the plot window
    bool fileExists = false;               // the file selected in the list
    std::string path;                      // its full path
    std::string sweepLength;               // Edit1
    int lowerEdge = NoEdge, upperEdge = NoEdge;
};

// The full redraw. Raises PlotMax to 1.0 when below; the caption changes only
// when a spectrum is drawn.
void DrawOverviewPlot(station::PlotCanvas& canvas, BandState& s, const OverviewView& view,
                      const std::function<void(const std::string&)>& setCaption);

// Ten steps of the level range in mV on the left of x, "mV" at the top left.
void DrawLevelAxis(station::PlotCanvas& canvas, int yBottom, int yTop, int x, double plotMax, double plotMin);
// Ten steps of the channel count right of x, "Chan." near labelRight.
void DrawChannelAxis(station::PlotCanvas& canvas, int yBottom, int yTop, int x, int labelRight,
                     const std::string& sweepLength);

// The caption with the frequency and level under the mouse; x, y in the plot
// window's client coordinates, the surface's size as it was last drawn.
std::string OverviewCaption(int x, int y, int surfaceWidth, int surfaceHeight, double plotMax, double plotMin);

} // namespace bands
