/*
 * Holds fluxview's logic apart from its windows. ReadPlotConfig and FromFolder turn the settings
 * file into paths, and kPlotSizes and PlotGeometry size the plot window from the desktop width and
 * keep its corner inside the work area. ReadLightCurve fills a CurveData with one file's samples,
 * their extremes and the y-axis ends. MakePlotRequest then turns that CurveData and the user's
 * choices into the ranges, texts, file name and format of one drawing, so it runs after
 * ReadLightCurve.
 */
#include "FluxData.h"

#include "LightCurve.h"
#include "StationConfig.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace fluxview {

PlotConfig ReadPlotConfig(const std::string& path, std::string* problem) {
    PlotConfig c;
    station::ReadStationConfig(path,
                               {{"[path]=", &c.CurveDir},
                                {"[output]=", &c.PlotOutputDir},
                                {"[size]=", &c.PlotSizeIndex},
                                {"[update]=", &c.PlotInterval}},
                               station::OverlongConfigLine::UseStartAndStop, problem);
    c.CurveDir = station::BarsToBlanks(c.CurveDir);
    c.PlotOutputDir = station::BarsToBlanks(c.PlotOutputDir);
    return c;
}

std::string FromFolder(const std::string& folder, const std::string& path) {
    // Absolute means a leading slash or backslash, or a colon as the second character: D:\x is
    // returned unchanged.
    const bool absolute =
        (!path.empty() && (path[0] == '\\' || path[0] == '/')) || (path.size() >= 2 && path[1] == ':');
    if (absolute || folder.empty()) return path;
    const bool separated = folder.back() == '\\' || folder.back() == '/';
    return path.empty() ? (separated ? folder : folder + "\\") : (separated ? folder : folder + "\\") + path;
}

// Each height divisor is the width divisor times about 1.414, and both are applied to the desktop
// width: at 1920 pixels, Medium gives 960 by 678.
const std::array<SizeStep, 5> kPlotSizes{{{"Extra Small", 4.0f, 5.656f},
                                          {"Small", 3.0f, 4.242f},
                                          {"Medium", 2.0f, 2.828f},
                                          {"Large", 1.0f, 1.414f},
                                          {"Extra Large", 0.5f, 0.707f}}};

// The move step is a two-hundredth of the desktop width: 9 pixels at 1920, or 96 once
// SetCoarse(true) switches to a twentieth.
PlotGeometry::PlotGeometry(int width, int height)
    : desktopWidth(width), desktopHeight(height), areaRight(width), areaBottom(height),
      MoveStep(width / 200) {}

void PlotGeometry::SetWorkArea(int left, int top, int right, int bottom) {
    areaLeft = left;
    areaTop = top;
    areaRight = right;
    areaBottom = bottom;
}

void PlotGeometry::SetSize(int index) {
    if (index < 0 || index >= static_cast<int>(kPlotSizes.size())) return;
    WidthDivisor = kPlotSizes[index].widthDivisor;
    HeightDivisor = kPlotSizes[index].heightDivisor;
}

// Needs the size and frame set first. Example: a work area with right 1920 and bottom 1040, a 960
// by 678 plot and a 16 by 39 frame put the corner at 944, 323.
void PlotGeometry::PlaceInLowerRightCorner() {
    PlotX = areaRight - PlotWidth() - FrameWidth;
    PlotY = areaBottom - PlotHeight() - FrameHeight;
}

void PlotGeometry::SetCoarse(bool coarse) {
    MoveStep = desktopWidth / (coarse ? 20 : 200);
}
void PlotGeometry::MoveUp() {
    PlotY = std::max(PlotY - MoveStep, areaTop);
}
// Down and right stop where the framed window would reach the work area's edge, the same corner
// PlaceInLowerRightCorner picks; up and left stop at the area's top and left.
void PlotGeometry::MoveDown() {
    PlotY = std::min(PlotY + MoveStep, areaBottom - PlotHeight() - FrameHeight);
}
void PlotGeometry::MoveRight() {
    PlotX = std::min(PlotX + MoveStep, areaRight - PlotWidth() - FrameWidth);
}
void PlotGeometry::MoveLeft() {
    PlotX = std::max(PlotX - MoveStep, areaLeft);
}

CurveData::CurveData()
    : CurveTime(kMaxPoints), CurveValue1(kMaxPoints), CurveValue2(kMaxPoints), CurveValue3(kMaxPoints) {}

bool ReadLightCurve(const std::string& file, CurveData& d) {
    for (auto* a : {&d.CurveTime, &d.CurveValue1, &d.CurveValue2, &d.CurveValue3})
        std::fill(a->begin(), a->end(), 0.0f);
    d.CurveFile = file;
    d.TimeMin = 24.0f;
    d.TimeMax = 0.0f;
    d.CurveMax.fill(-1000.0f);
    d.CurveMin.fill(1000.0f);
    d.Skipped = 0;

    station::LightCurveReadOptions options;
    options.channels = 3;
    options.maxSamples = kMaxPoints; // a longer day is shown up to its 40000th sample
    options.layout = station::LightCurveLayout::FirstTwoLinesNoData;
    std::optional<station::LightCurve> curve;
    if (!file.empty()) curve = station::ReadLightCurveFile(file, options, d.CurveFreq.data());
    // An unreadable file counts no points, so the statistics do not show the
    // count of the file read before.
    d.PointCount = curve ? static_cast<int>(std::min<std::size_t>(curve->Samples(), kMaxPoints)) : 0;
    std::vector<float>* values[3] = {&d.CurveValue1, &d.CurveValue2, &d.CurveValue3};
    // PointCount is capped at kMaxPoints, so i stays within the vectors sized by the constructor.
    for (int i = 0; i < d.PointCount; ++i) {
        const float t = curve->Time(i);
        d.CurveTime[i] = t;
        // A sample that is not a number, or lies beyond any axis, has no place
        // on one: it is left out of the plot, and the extremes, and with them
        // the axes, come from the others.
        const bool timeFinite = std::isfinite(t);
        if (timeFinite) {
            d.TimeMax = std::max(d.TimeMax, t);
            d.TimeMin = std::min(d.TimeMin, t);
        }
        for (int c = 0; c < 3; ++c) {
            const float v = curve->Value(i, c);
            // Taken before the skip test, so the last value can be one that is not plotted.
            if (i == d.PointCount - 1) d.CurveLast[c] = v; // shown as read
            if (!timeFinite || !std::isfinite(v) || std::fabs(v) > kAxisLimit) {
                (*values[c])[i] = std::numeric_limits<float>::quiet_NaN();
                ++d.Skipped;
                continue;
            }
            (*values[c])[i] = v;
            d.CurveMax[c] = std::max(d.CurveMax[c], v);
            d.CurveMin[c] = std::min(d.CurveMin[c], v);
        }
    }
    d.OverallMax = std::max({d.CurveMax[0], d.CurveMax[1], d.CurveMax[2]});
    d.OverallMin = std::min({d.CurveMin[0], d.CurveMin[1], d.CurveMin[2]});
    // The ends become whole numbers for the kit: they stay where an int holds
    // them and their distance.
    d.AxisYMax = std::clamp(5.0f * (std::trunc(0.2f * d.OverallMax) + 1.0f), -kAxisLimit, kAxisLimit);
    d.AxisYMin = std::clamp(5.0f * std::trunc(0.2f * d.OverallMin), -kAxisLimit, kAxisLimit);
    // CurveLast is only written for the last sample, so without points it would keep the previous
    // file's values.
    if (d.PointCount == 0) d.CurveLast.fill(0.0f);
    return curve.has_value();
}

std::string FileNameOnly(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string FolderPart(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    return slash == std::string::npos ? "" : path.substr(0, slash + 1);
}

PlotRequest MakePlotRequest(const CurveData& d, const std::string& file, bool fileRead,
                            const std::string& unitName, const std::string& outputDir, Output output,
                            const std::string& thicknessText) {
    PlotRequest r;
    r.points = d.PointCount;
    // A day runs from 0 to 24 h UT: times beyond are cut at the axis.
    r.xFrom = std::trunc(std::clamp(d.TimeMin, 0.0f, 24.0f));
    r.xTo = std::trunc(std::clamp(d.TimeMax, 0.0f, 24.0f)) + 1.0f;
    r.xStep = (r.xTo - r.xFrom) * 0.1f;

    // True when at least one of the 3 × PointCount channel values was plotted; with no points it
    // is false, but the first title case is chosen before this one is tested.
    const bool plottable = d.Skipped < 3 * d.PointCount;

    const std::string name = FileNameOnly(file);
    char title[512];
    if (fileRead && d.PointCount == 0)
        std::snprintf(title, sizeof title, "%s: no data lines to plot", name.c_str());
    else if (fileRead && !plottable)
        std::snprintf(title, sizeof title, "%s: no samples to plot (not numbers or beyond 1e9 either way)",
                      name.c_str());
    else if (fileRead)
        std::snprintf(title, sizeof title, "%s:r=%6.2fMHz, g=%6.2fMHz, b=%6.2fMHz", name.c_str(),
                      d.CurveFreq[0], d.CurveFreq[1], d.CurveFreq[2]);
    else if (file.empty())
        std::snprintf(title, sizeof title, "No light-curve file chosen");
    else
        std::snprintf(title, sizeof title, "%s: cannot be read", name.c_str());
    r.title = title;
    if (fileRead && plottable && d.Skipped > 0)
        r.note = std::to_string(d.Skipped) + (d.Skipped == 1 ? " value" : " values") +
                 " not plotted (not numbers or beyond 1e9 either way)";
    r.xName = "Time [UT]";
    r.yName = "[" + unitName + "]";

    // Indexed by Output: Screen takes PNG only for the file name, since its format becomes XWIN
    // below.
    static const char* const kTypes[] = {"PNG", "PDF", "EPS", "PNG"};
    const char* type = kTypes[static_cast<int>(output)];
    r.file = FolderPart(outputDir) + "Plot_" + name + "." + type;
    const long thickness =
        std::strtol(thicknessText.c_str(), nullptr, 10); // defined on overflow, unlike atoi
    // Text that is not a number gives 0; a number past the range of long gives the limit strtol
    // returns there, and the clamp then fits it into an int.
    r.thickness = static_cast<int>(std::clamp<long>(thickness, INT_MIN, INT_MAX));

    const int a = static_cast<int>(d.AxisYMin), b = static_cast<int>(d.AxisYMax);
    r.yFrom = static_cast<float>(a);
    r.yTo = static_cast<float>(b);
    // Integer division drops the remainder: ends 10 and 25 give a step of 1.
    r.yStep = static_cast<float>((b - a) / 10);
    r.format = output == Output::Screen ? "XWIN" : type;
    return r;
}

} // namespace fluxview
