// fluxview without its windows: settings, the light curve read for a plot,
// what a plot is drawn with, and the plot window's place on the desktop.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace fluxview {

constexpr int kMaxPoints = 40000;
// Farthest end of the y axis either way (a multiple of 5). Samples beyond it
// are not plotted, like those that are not numbers.
constexpr float kAxisLimit = 1e9f;

struct PlotConfig {
    std::string CurveDir;      // [path]=
    std::string PlotOutputDir; // [output]=
    int PlotSizeIndex = 0;     // [size]=
    int PlotInterval = 0;      // [update]=
};

// Reads fluxview.cfg; a missing file leaves every value as above, and so does
// one whose text cannot be read (then problem, when given, says why).
PlotConfig ReadPlotConfig(const std::string& path, std::string* problem = nullptr);

// path taken from folder when it is relative ("" is folder itself); the
// folder list moves the working folder, so relative settings are resolved once,
// against the folder the program started in.
std::string FromFolder(const std::string& folder, const std::string& path);

struct SizeStep {
    const char* text;
    float widthDivisor, heightDivisor;
};
extern const std::array<SizeStep, 5> kPlotSizes;

// Size and place of the kit's plot window, in desktop pixels. The place is
// the window's top-left corner; the plot's size is that of its inside, and the
// window's frame adds FrameWidth and FrameHeight to it. The size follows the
// desktop's width; the corner and the moves keep to the work area (the desktop
// without its task bar).
struct PlotGeometry {
    int desktopWidth = 0, desktopHeight = 0;
    int areaLeft = 0, areaTop = 0, areaRight = 0, areaBottom = 0;
    float WidthDivisor = 2.0f;
    float HeightDivisor = 2.0f * 1.414f;
    int MoveStep = 0;
    int PlotX = 0, PlotY = 0;
    int FrameWidth = 0, FrameHeight = 0;

    PlotGeometry(int width, int height); // the work area is the whole desktop
    void SetWorkArea(int left, int top, int right, int bottom);
    // Sets the divisors of a size index 0 to 4; other indexes change nothing.
    void SetSize(int index);
    int PlotWidth() const { return static_cast<int>(desktopWidth / WidthDivisor); }
    int PlotHeight() const { return static_cast<int>(desktopWidth / HeightDivisor); }
    // The whole window, frame included, in the corner.
    void PlaceInLowerRightCorner();
    void SetCoarse(bool coarse);
    void MoveUp();
    void MoveDown();
    void MoveRight();
    void MoveLeft();
};

// The light curve of the last reading, in fixed arrays of kMaxPoints.
struct CurveData {
    std::string CurveFile;
    std::vector<float> CurveTime, CurveValue1, CurveValue2, CurveValue3;
    int PointCount = 0;
    std::array<float, 3> CurveFreq{};
    float TimeMin = 0, TimeMax = 0;
    std::array<float, 3> CurveMin{}, CurveMax{}, CurveLast{};
    float OverallMin = 0, OverallMax = 0;
    float AxisYMin = 0, AxisYMax = 0;
    // Channel values not plotted: not finite, beyond kAxisLimit, or at a time
    // that is not finite. The plotted arrays hold NaN in their place.
    int Skipped = 0;

    CurveData();
};

// Reads the file into data (all of it anew). False when the file does not
// open: the arrays are zero, no points, the extremes at their start values.
bool ReadLightCurve(const std::string& file, CurveData& data);

enum class Output { Screen = 0, Pdf = 1, Eps = 2, Png = 3 };

// What one drawing is made of, worked out from the data and the window.
struct PlotRequest {
    float xFrom = 0, xTo = 0, xStep = 0;
    float yFrom = 0, yTo = 0, yStep = 0;
    std::string title, file, xName, yName, format;
    std::string note; // a title line above the title: what was not plotted
    int thickness = 0;
    int points = 0;
};

// file: the full name of the file read; outputDir: where plot files go.
PlotRequest MakePlotRequest(const CurveData& data, const std::string& file, bool fileRead,
                            const std::string& unitName, const std::string& outputDir, Output output,
                            const std::string& thicknessText);

std::string FileNameOnly(const std::string& path);
std::string FolderPart(const std::string& path); // up to and including the last separator

} // namespace fluxview
