/*
 * Draws the overview spectrum onto a canvas. It clears the surface, fills the plot area and, for a
 * loaded spectrum, draws the frequency axis and one yellow bar with a red tip per point. Marked
 * programs get lime channel dots, inner exclusion edges get red lines, and the level and channel
 * axes come last. OverviewCaption maps a mouse position back to frequency and level with the same
 * margins plus the surface offset. Any value PlotCoordinate rejects is skipped rather than drawn.
 */
#include "OverviewPlot.h"

#include "FrequencyAxis.h"

#include <algorithm>
#include <climits>

using station::PlotCanvas;
using station::PlotCoordinate;

namespace bands {

namespace {

// Plot area within the surface.
constexpr int PlotLeft = 50, PlotTop = 25, RightMargin = 55, BottomMargin = 55;
// The surface sits this far right of and below the window's client corner.
constexpr int SurfaceOffset = 8;

// An axis label's number: trunc, held within int for any range typed.
int LabelValue(float value) {
    // Only NaN fails this comparison.
    if (!(value == value)) return 0;
    // The float of INT_MAX rounds up to 2^31, so ">=" catches every value the int cast could not
    // hold.
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (value <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(value);
}

void Label(PlotCanvas& canvas, int x, float y, const std::string& text) {
    canvas.SetBrushColour(station::kWhite);
    canvas.WriteText(x, static_cast<int>(y - canvas.TextHeight(text) / 2), text);
}

} // namespace

void DrawOverviewPlot(PlotCanvas& canvas, BandState& s, const OverviewView& view,
                      const std::function<void(const std::string&)>& setCaption) {
    const int cw = view.clientWidth, ch = view.clientHeight;
    // A client area of 800 by 600 gives R = 745, B = 545, PW = 695 and PH = 520.
    const int L = PlotLeft, T = PlotTop, R = cw - RightMargin, B = ch - BottomMargin;
    const float PW = static_cast<float>(R - L), PH = static_cast<float>(B - T);
    canvas.SetFontSize(station::kDefaultFontSize);
    canvas.SetBrushColour(station::kWhite);
    canvas.FillRect(0, 0, cw - 15, ch - 15);
    canvas.SetBrushColour(station::kNavy);
    canvas.FillRect(L, T, R, B);
    // The index is clamped to the array. No spectrum (-1) or a single point stops after the
    // background, since x below divides by lastPoint.
    const int lastPoint = std::min<int>(s.LastPoint, static_cast<int>(s.OvsLevel.size()) - 1);
    if (!view.fileExists || lastPoint < 1) return;

    station::DrawFrequencyAxis(canvas, B, L, R, s.OvsFrequency, lastPoint, view.path, setCaption, (cw - 15) / 2);
    // The raised maximum is stored back into the state.
    if (s.PlotMax < 1.0) s.PlotMax = 1.0;

    canvas.SetPenColour(station::kYellow);
    for (int i = 0; i < lastPoint; ++i) {
        // x is the index's share of PW: with lastPoint 13200, point 6600 sits at L + PW/2.
        const float x = static_cast<float>(L + static_cast<double>(i) / lastPoint * PW);
        // The bar height is the level's share of the PlotMin..PlotMax span: 50 within 0..100 and
        // PH 520 give 260 pixels.
        const float h = static_cast<float>((s.OvsLevel[i] - s.PlotMin) / (s.PlotMax - s.PlotMin) * PH);
        int top;
        if (!PlotCoordinate(h, top)) continue;
        const int y = B - top;
        // Levels at or below PlotMin (y = B) and above PlotMax draw nothing.
        if (T <= y && y < B) {
            canvas.MoveTo(static_cast<int>(x), B);
            canvas.LineTo(static_cast<int>(x), y);
            canvas.SetPixel(static_cast<int>(x), y, station::kRed);
        }
    }

    if (s.ProgramMarked) {
        // Edit1 may hold any number by now; only channels the program has are marked.
        const int n = std::max(1, AtoL(view.sweepLength));
        // Indices start at 1, so the array's size minus one is the last usable channel.
        const int last = std::min(n, static_cast<int>(s.MarkFrequency.size()) - 1);
        for (int k = 1; k <= last; ++k) {
            // The 825 MHz span maps onto PW, so 457.5 MHz lands at L + PW/2. Heights rise by k /
            // n, a staircase from the bottom up to channel n at T.
            const float x = static_cast<float>(L + (s.MarkFrequency[k] - OvsFirstMHz) / 825.0 * PW);
            int tx, step;
            if (!PlotCoordinate(x, tx) ||
                !PlotCoordinate(static_cast<float>(static_cast<double>(k) / n * PH), step))
                continue;
            const int y = B - step;
            if (T <= y && y < B) canvas.SetPixel(tx, y, station::kLime);
        }
    }

    for (int edge : {view.lowerEdge, view.upperEdge}) {
        // An edge at either scroll limit means no edge is set.
        if (edge == EdgeScrollMin || edge == EdgeScrollMax) continue;
        // Edges count in 0.0001 MHz: 4575000 is 457.5 MHz, mid-plot.
        const float x = static_cast<float>(L + (edge * 0.0001 - OvsFirstMHz) / 825.0 * PW);
        int tx;
        if (!PlotCoordinate(x, tx)) continue;
        canvas.SetPenColour(station::kRed);
        canvas.MoveTo(tx, T);
        canvas.LineTo(tx, B);
    }

    // Axes come last so their ticks and labels lie over the plot.
    DrawLevelAxis(canvas, B, T, L, s.PlotMax, s.PlotMin);
    DrawChannelAxis(canvas, B, T, R, cw - 15, view.sweepLength);
}

void DrawLevelAxis(PlotCanvas& canvas, int yBottom, int yTop, int x, double plotMax, double plotMin) {
    const float step = static_cast<float>(yBottom - yTop) / 10.0f;
    for (int i = 0; i <= 10; ++i) {
        const float y = yBottom - i * step;
        canvas.MoveTo(x, static_cast<int>(y));
        canvas.LineTo(x - 5, static_cast<int>(y));
        canvas.SetPenColour(station::kBlack);
        // Tick i is PlotMin plus i tenths of the span: 0..100 gives 0, 10, ..., 100.
        const float value = static_cast<float>(i * (plotMax - plotMin) / 10 + plotMin);
        const std::string text = station::PlotFormat("%4i", LabelValue(value));
        Label(canvas, x - canvas.TextWidth(text) - 6, y, text);
    }
    canvas.WriteText(2, 2, "mV");
}

void DrawChannelAxis(PlotCanvas& canvas, int yBottom, int yTop, int x, int labelRight,
                     const std::string& sweepLength) {
    const int n = AtoL(sweepLength);
    const float step = static_cast<float>(yBottom - yTop) / 10.0f;
    for (int i = 0; i <= 10; ++i) {
        const float y = yBottom - step * i;
        canvas.MoveTo(x, static_cast<int>(y));
        canvas.LineTo(x + 5, static_cast<int>(y));
        canvas.SetPenColour(station::kBlack);
        // Labels count channels, not pixels: 200 gives 0, 20, ..., 200.
        const float value = static_cast<float>(static_cast<double>(i) * n / 10);
        const std::string text = station::PlotFormat("%4i", LabelValue(value));
        Label(canvas, x + canvas.TextWidth(text) - 10, y, text);
    }
    canvas.WriteText(labelRight - 40, -2, "Chan.");
}

std::string OverviewCaption(int x, int y, int surfaceWidth, int surfaceHeight, double plotMax, double plotMin) {
    const float pw = static_cast<float>(surfaceWidth - RightMargin - PlotLeft);
    const float ph = static_cast<float>(surfaceHeight - BottomMargin - PlotTop);
    std::string levelText, freqText;
    // A surface not yet given its size has no plot area to read.
    if (ph > 0) {
        // The mouse y is measured in window client coordinates, hence the surface offset. y = 33
        // reads plotMax, and the plot bottom reads plotMin.
        const float level =
            static_cast<float>(plotMax - (y - (PlotTop + SurfaceOffset)) / ph * (plotMax - plotMin));
        if (plotMin <= level && level <= plotMax) levelText = station::PlotFormat("mV = %4.0f", level);
    }
    if (pw > 0) {
        // x = 58 reads 45 MHz, and 58 + pw reads 825 MHz higher.
        const float freq = static_cast<float>(825.0 * (x - (PlotLeft + SurfaceOffset)) / pw + OvsFirstMHz);
        if (OvsFirstMHz <= freq && freq <= OvsLastMHz)
            freqText = station::PlotFormat(levelText.empty() ? "frequency = %6.1f MHz" : "frequency = %6.1f MHz/",
                                           freq);
    }
    if (levelText.empty() && freqText.empty()) return OverviewPlotCaption;
    return std::string(OverviewPlotCaption) + " [" + freqText + levelText + "]";
}

} // namespace bands
