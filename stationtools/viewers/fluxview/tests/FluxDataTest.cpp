// fluxview's settings, light-curve reading, plot values and moves.
#include "FluxData.h"
#include "Plottunit.h"

#include "plotkit/Plotkit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

using namespace fluxview;

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
#endif

namespace {

// Written in binary mode so the "\r\n" line ends reach the reader unchanged. Using the same name
// twice overwrites the earlier file.
std::string TempFile(const std::string& name, const std::string& content) {
    const std::string path = ::testing::TempDir() + "fluxview_" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
}

// Each value ends before the blanks that follow it, whatever comment comes after. The bars in the
// path turn into spaces, and "[update]=0 / ..." still reads as 0.
TEST(FluxviewConfig, ReadsTheFourKeysAndTurnsBarsIntoBlanks) {
    const PlotConfig c =
        ReadPlotConfig(TempFile("a.cfg", "[path]=c:\\SORVANTA-01\\Light|Curves\\  // Default Path\r\n"
                                         "[output]=c:\\SORVANTA-01\\Images\\  // out\r\n"
                                         "[size]=3         // Default Plot Size\r\n"
                                         "[update]=0     / Default Plot Update Interval\r\n"));
    EXPECT_EQ(c.CurveDir, "c:\\SORVANTA-01\\Light Curves\\");
    EXPECT_EQ(c.PlotOutputDir, "c:\\SORVANTA-01\\Images\\");
    EXPECT_EQ(c.PlotSizeIndex, 3);
    EXPECT_EQ(c.PlotInterval, 0);

    // A missing file: empty folders, size 0, interval 0.
    const PlotConfig none = ReadPlotConfig(::testing::TempDir() + "fluxview_missing.cfg");
    EXPECT_EQ(none.CurveDir, "");
    EXPECT_EQ(none.PlotSizeIndex, 0);

    // An over-long line is read with its start, and nothing after it.
    const PlotConfig longLine = ReadPlotConfig(
        TempFile("b.cfg", "[size]=2\r\n[path]=" + std::string(300, 'p') + "\r\n[update]=30\r\n"));
    EXPECT_EQ(longLine.PlotSizeIndex, 2);
    // 239 characters of the line are read; taking away the 7 of "[path]=" leaves 232. The rest of
    // that long line and the [update] line after it are not read, so the interval stays 0.
    EXPECT_EQ(longLine.CurveDir, std::string(239 - 7, 'p'));
    EXPECT_EQ(longLine.PlotInterval, 0);
}

// The first two lines are headers, and the channel frequencies come from the first one. The "x" in
// the last line keeps the value read before it, 5.
TEST(FluxviewCurve, ReadsTimesValuesExtremesAndTheYRange) {
    const std::string file = TempFile("LC20261214_SFU_VESK.txt", "Time_UT,45.000MHz,237.500MHz,410.250MHz\r\n"
                                                                 "second header line\r\n"
                                                                 "6.2,1234.5,-3.7,2000\r\n"
                                                                 "12.0,23.4,5,1500\r\n"
                                                                 "17.9,10,x,1200\r\n");
    CurveData d;
    ASSERT_TRUE(ReadLightCurve(file, d));
    EXPECT_EQ(d.PointCount, 3);
    EXPECT_FLOAT_EQ(d.CurveFreq[1], 237.5f);
    EXPECT_FLOAT_EQ(d.TimeMin, 6.2f);
    EXPECT_FLOAT_EQ(d.TimeMax, 17.9f);
    EXPECT_FLOAT_EQ(d.CurveValue2[2], 5.0f); // a column that does not convert keeps the line before
    EXPECT_FLOAT_EQ(d.CurveMin[2], 1000.0f); // all above 1000: the start value stays
    EXPECT_FLOAT_EQ(d.CurveMax[0], 1234.5f);
    EXPECT_FLOAT_EQ(d.CurveLast[0], 10.0f);
    EXPECT_FLOAT_EQ(d.OverallMin, -3.7f);
    EXPECT_FLOAT_EQ(d.AxisYMin, 0.0f); // -3.7 truncates towards zero
    EXPECT_FLOAT_EQ(d.AxisYMax, 2005.0f);

    const PlotRequest r = MakePlotRequest(d, "c:\\LC\\LC20261214_SFU_VESK.txt", true, "SFU",
                                          "d:\\Out\\Images\\", Output::Screen, "2");
    // The time extremes 6.2 and 17.9 widen to whole numbers, 6 and 18, and the expected step of
    // 1.2 is a tenth of that span of 12.
    EXPECT_FLOAT_EQ(r.xFrom, 6);
    EXPECT_FLOAT_EQ(r.xTo, 18);
    EXPECT_FLOAT_EQ(r.xStep, 1.2f);
    EXPECT_EQ(r.title, "LC20261214_SFU_VESK.txt:r= 45.00MHz, g=237.50MHz, b=410.25MHz");
    EXPECT_EQ(r.yName, "[SFU]");
    // Screen output still names a PNG file; only the format, XWIN, tells the two apart.
    EXPECT_EQ(r.file, "d:\\Out\\Images\\Plot_LC20261214_SFU_VESK.txt.PNG"); // the screen still names a PNG
    EXPECT_EQ(r.format, "XWIN");
    EXPECT_EQ(r.thickness, 2);
    EXPECT_FLOAT_EQ(r.yStep, 200);
    // With an empty output folder the plot file name has no folder in front of it.
    EXPECT_EQ(MakePlotRequest(d, "a.txt", true, "ADU", "", Output::Eps, "3x").file, "Plot_a.txt.EPS");
}

TEST(FluxviewCurve, AxisRangesFollowTheExtremes) {
    struct Case {
        float overallMin, overallMax, axisMin, axisMax, yStep;
    } cases[] = {{3.7f, 23.4f, 0, 25, 2}, {-12.0f, 25.0f, -10, 30, 4}, {0.5f, 4.0f, 0, 5, 0}};
    for (const Case& c : cases) {
        CurveData d;
        const std::string file = TempFile(
            "range.txt", "Time_UT,1MHz,2MHz,3MHz\n\n1," + std::to_string(c.overallMin) + "," +
                             std::to_string(c.overallMax) + "," + std::to_string(c.overallMin) + "\n");
        ASSERT_TRUE(ReadLightCurve(file, d));
        EXPECT_FLOAT_EQ(d.AxisYMin, c.axisMin) << c.overallMin;
        EXPECT_FLOAT_EQ(d.AxisYMax, c.axisMax) << c.overallMax;
        EXPECT_FLOAT_EQ(MakePlotRequest(d, file, true, "SFU", "", Output::Png, "2").yStep, c.yStep);
    }
}

TEST(FluxviewCurve, AFileThatDoesNotOpenGivesNoPointsAndSaysSo) {
    CurveData d;
    ASSERT_TRUE(ReadLightCurve(TempFile("one.txt", "Time_UT,1MHz,2MHz,3MHz\n\n1,2,3,4\n"), d));
    EXPECT_EQ(d.PointCount, 1);
    // Reading a file that is not there resets what the read before left behind: no points,
    // extremes back to their start values of 1000 and -1000, and zeroed arrays.
    EXPECT_FALSE(ReadLightCurve(::testing::TempDir() + "fluxview_none.txt", d));
    EXPECT_EQ(d.PointCount, 0);
    EXPECT_FLOAT_EQ(d.OverallMax, -1000.0f);
    EXPECT_FLOAT_EQ(d.OverallMin, 1000.0f);
    EXPECT_FLOAT_EQ(d.CurveLast[0], 0.0f);
    EXPECT_FLOAT_EQ(d.CurveValue1[0], 0.0f);
    const PlotRequest r = MakePlotRequest(d, "c:\\x\\none.txt", false, "ADU", "", Output::Png, "2");
    EXPECT_EQ(r.title, "none.txt: cannot be read");
    EXPECT_EQ(MakePlotRequest(d, "", false, "ADU", "", Output::Png, "2").title, "No light-curve file chosen");

    // Only headers, or fewer columns than three: plotted with what there is.
    ASSERT_TRUE(ReadLightCurve(TempFile("short.txt", "Time_UT,1MHz\n\n5.5,7\n6.5\n"), d));
    EXPECT_EQ(d.PointCount, 2);
    EXPECT_FLOAT_EQ(d.CurveValue1[1], 7.0f);
    EXPECT_FLOAT_EQ(d.CurveValue2[0], 0.0f);
}

TEST(FluxviewCurve, SamplesBeyondAnyAxisAreSkippedAndTheTitleCountsThem) {
    const std::string head = "Time_UT,45.000MHz,237.500MHz,410.250MHz\r\nsecond\r\n";
    const std::string nothing = "LC.txt: no samples to plot (not numbers or beyond 1e9 either way)";
    struct Case {
        const char* what;
        std::string data;
        float yFrom, yTo;
        int skipped;
        std::string title; // "" for the usual title
    } cases[] = {
        // Infinite and undefined samples leave the extremes and axes alone.
        {"inf and nan", "7,inf,5,6\r\n8,nan,-inf,12\r\n9,3,4,nan\r\n", 0, 15, 4, ""},
        // So do samples beyond the axis limit: the axis fits the others.
        {"1e10 among 1 to 30", "7,1,2,3\r\n8,1e10,15,30\r\n9,30,4,5\r\n", 0, 35, 1, ""},
        {"-1e10", "3,-1e10,1,2\r\n4,5,6,7\r\n", 0, 10, 1, ""},
        {"both ends", "3,-3e38,3e38,2\r\n", 0, 5, 2, ""},
        {"1e9 is on the axis", "3,1e9,1,2\r\n", 0, 1e9f, 0, ""},
        {"no time", "inf,1,2,3\r\n7,4,5,6\r\n", 0, 10, 3, ""},
        {"only nan", "3,nan,nan,nan\r\n", 1000, -995, 3, nothing},
        {"only beyond", "3,2e9,-2e9,1e38\r\n", 1000, -995, 3, nothing},
        {"no data lines", "", 1000, -995, 0, "LC.txt: no data lines to plot"},
    };
    // A sample is skipped when it is not finite or lies beyond 1e9 either way; exactly 1e9 is
    // kept. When nothing is left to plot, the y range stays at 1000 and -995, and the title alone
    // carries the message.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CurveData d;
        ASSERT_TRUE(ReadLightCurve(TempFile("LC.txt", head + c.data), d));
        const PlotRequest r = MakePlotRequest(d, "c:\\x\\LC.txt", true, "SFU", "", Output::Png, "2");
        EXPECT_FLOAT_EQ(r.yFrom, c.yFrom);
        EXPECT_FLOAT_EQ(r.yTo, c.yTo);
        EXPECT_EQ(d.Skipped, c.skipped);
        // Even with an infinite time, the x range stays finite and within 0 to 25.
        EXPECT_TRUE(std::isfinite(r.xFrom) && std::isfinite(r.xTo) && r.xFrom >= 0 && r.xTo <= 25);
        if (c.title.empty()) {
            EXPECT_EQ(r.title.rfind("LC.txt:r= 45.00MHz", 0), 0u) << r.title;
            // The note uses the singular for one skipped value and the plural otherwise.
            const std::string count = c.skipped == 1 ? "1 value " : std::to_string(c.skipped) + " values ";
            EXPECT_EQ(r.note, c.skipped ? count + "not plotted (not numbers or beyond 1e9 either way)" : "");
        } else {
            EXPECT_EQ(r.title, c.title);
            EXPECT_EQ(r.note, "");
        }
    }
    // The statistics show the last line as read, skipped or not.
    CurveData d;
    // CurveLast keeps the raw last values, 1e10 and NaN, while CurveMax ignores the skipped 1e10.
    ASSERT_TRUE(ReadLightCurve(TempFile("LC.txt", head + "7,1,2,3\r\n8,1e10,nan,4\r\n"), d));
    EXPECT_FLOAT_EQ(d.CurveLast[0], 1e10f);
    EXPECT_TRUE(std::isnan(d.CurveLast[1]));
    EXPECT_FLOAT_EQ(d.CurveMax[0], 1);
    EXPECT_TRUE(std::isnan(d.CurveValue1[1])); // not drawn
    // A thickness beyond int is no undefined conversion.
    EXPECT_EQ(MakePlotRequest(d, "", false, "SFU", "", Output::Png, "99999999999999999999").thickness > 0,
              true);
}

// At 1280 pixels across, the step is 1280/200 truncated to 6. Small is 1280/3 = 426 pixels wide,
// and its height 301 is the width over about 1.414.
TEST(FluxviewGeometry, SizesPlacesAndMovesWithinTheDesktop) {
    PlotGeometry g(1280, 1024);
    EXPECT_EQ(g.MoveStep, 6);
    g.SetSize(1); // Small
    EXPECT_EQ(g.PlotWidth(), 426);
    EXPECT_EQ(g.PlotHeight(), 301);
    g.PlaceInLowerRightCorner();
    EXPECT_EQ(g.PlotX, 1280 - 426);
    EXPECT_EQ(g.PlotY, 1024 - 301);
    // An index with no size leaves the size as it was.
    g.SetSize(7); // nothing
    EXPECT_EQ(g.PlotWidth(), 426);

    g.MoveStep = 10;
    g.PlotX = 5;
    g.MoveLeft();
    EXPECT_EQ(g.PlotX, 0);
    g.PlotY = 25;
    g.MoveUp();
    EXPECT_EQ(g.PlotY, 15);
    // After a change to a larger size the window may reach beyond the desktop;
    // the next move down or right brings it back.
    g.PlotX = 1280 - 426;
    // Size 3 leaves no room across, so MoveRight clamps PlotX to 0; down is limited to 1024 - 905.
    g.PlotY = 1024 - 301;
    g.SetSize(3);
    g.MoveRight();
    EXPECT_EQ(g.PlotX, 0);
    g.MoveDown();
    EXPECT_EQ(g.PlotY, 1024 - 905);
    g.SetCoarse(true);
    EXPECT_EQ(g.MoveStep, 64);

    // A window frame of 6 by 25 pixels lies inside the corner and the limits too.
    PlotGeometry f(1024, 768);
    // The frame is counted in the corner placement and in the clamps, so both keep the frame's
    // outer edge on the desktop.
    f.FrameWidth = 6;
    f.FrameHeight = 25;
    f.SetSize(2);
    f.PlaceInLowerRightCorner();
    EXPECT_EQ(f.PlotX + f.PlotWidth() + 6, 1024);
    EXPECT_EQ(f.PlotY + f.PlotHeight() + 25, 768);
    f.MoveDown();
    f.MoveRight();
    EXPECT_EQ(f.PlotX + f.PlotWidth() + 6, 1024);
    EXPECT_EQ(f.PlotY + f.PlotHeight() + 25, 768);

    // Task bars: the corner and the limits are the work area's, the size still
    // the desktop's.
    PlotGeometry w(1024, 768);
    // The width, 341, is a third of the desktop's 1024; only the corner and the clamps follow the
    // work area. Fifty coarse moves end on its top left corner at 40, 30.
    w.SetSize(1);
    w.SetWorkArea(40, 30, 1024, 728);
    w.PlaceInLowerRightCorner();
    EXPECT_EQ(w.PlotX + w.PlotWidth(), 1024);
    EXPECT_EQ(w.PlotY + w.PlotHeight(), 728);
    EXPECT_EQ(w.PlotWidth(), 341);
    w.MoveDown();
    EXPECT_EQ(w.PlotY + w.PlotHeight(), 728);
    w.SetCoarse(true);
    for (int i = 0; i < 50; ++i)
        w.MoveUp(), w.MoveLeft();
    EXPECT_EQ(w.PlotX, 40);
    EXPECT_EQ(w.PlotY, 30);
}

TEST(FluxviewConfig, RelativeFoldersAreTakenFromTheStartFolder) {
    struct Case {
        const char* folder;
        const char* path;
        const char* expected;
    } cases[] = {
        {"C:\\Station", "Images\\", "C:\\Station\\Images\\"},
        {"C:\\", "Images\\", "C:\\Images\\"},
        {"C:\\Station", "..\\Plots\\", "C:\\Station\\..\\Plots\\"},
        {"C:\\Station", "", "C:\\Station\\"},
        {"C:\\Station", "D:\\Plots\\", "D:\\Plots\\"},
        {"C:\\Station", "\\\\server\\share\\", "\\\\server\\share\\"},
        {"C:\\Station", "\\Plots\\", "\\Plots\\"},
    };
    // A relative path is joined to the folder with one backslash and left as it is, with no ".."
    // resolved. Paths that start at a drive, a share or a root backslash are kept unchanged.
    for (const Case& c : cases)
        EXPECT_EQ(FromFolder(c.folder, c.path), c.expected) << c.path;
}

TEST(FluxviewPlot, DrawCurvesHandsTheCurvesToTheKit) {
    PlotGeometry g(1280, 1024);
    TPlotter p(g);
    p.Init();
    EXPECT_EQ(p.WindowWidth, 640);
    EXPECT_EQ(p.WindowHeight, 452);
    const float x[] = {7, 8}, y1[] = {1, 2}, y2[] = {3, 4}, y3[] = {5, 6};
    p.SetOutputFormat("PNG");
    // Init on a 1280 by 1024 screen gives a 640 by 452 window. Each clipped line on the last page
    // is a curve, so three lines mean one per channel.
    p.SetPlotFile(::testing::TempDir() + "fluxview_plot.png");
    p.SetXRange(7, 9, 0.2f);
    p.SetYRange(0, 10, 1);
    p.SetXData(x);
    p.SetYData1(y1);
    p.SetYData2(y2);
    p.SetYData3(y3);
    p.SetCurvePoints(2);
    p.SetCurveThickness(2);
    p.DrawCurves();
    EXPECT_EQ(plotkit::LastError(), "");
    EXPECT_EQ(p.PageFill, 255);
    int curves = 0;
    for (const plotkit::PageItem& item : plotkit::LastPage().items)
        if (auto* l = std::get_if<plotkit::PageLine>(&item); l && l->clip) ++curves;
    EXPECT_EQ(curves, 3);
}

} // namespace
