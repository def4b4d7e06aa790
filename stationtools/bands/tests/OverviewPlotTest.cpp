#include "OverviewPlot.h"

#include "BandsTestSupport.h"
#include "RasterCanvas.h"

#include <gtest/gtest.h>

using namespace bands;
using station_test::RasterCanvas;

namespace {

// A client area of 840 x 455: plot area 50..785 x 25..400, so PW = 735, PH = 375.
constexpr int W = 840, H = 455;

double Fixture(int k) {
    if (k >= 3000 && k < 3100) return 2600.0;  // above PlotMax: no bar
    if (k >= 6600 && k < 6800) return 2000.0;  // a block standing out
    if (k >= 13000) return 500.0;              // at PlotMin: no bar
    return 1500.0;
}

struct Plot {
    Plot() {
        bands_test::LoadSpectrum(s, Fixture);
        view.clientWidth = W;
        view.clientHeight = H;
        view.fileExists = true;
        view.path = "C:\\OVS\\OVS_fixture.prn";
        view.sweepLength = "10";
    }
    void Draw() {
        DrawOverviewPlot(canvas, s, view, [&](const std::string& c) { caption = c; });
    }
    std::vector<std::string> TextsAt(int x) const {
        std::vector<std::string> texts;
        for (const auto& t : canvas.texts)
            if (t.x == x) texts.push_back(t.text);
        return texts;
    }
    BandState s;
    OverviewView view;
    RasterCanvas canvas{W, H};
    std::string caption = "unchanged";
};

} // namespace

TEST(OverviewPlot, BarsWithRedTopsOverTheNavyArea) {
    Plot p;
    p.Draw();
    auto& c = p.canvas;
    EXPECT_EQ(p.caption, "Intensity of C:\\OVS\\OVS_fixture.prn");
    EXPECT_EQ(c.Pixel(0, 0), station::kWhite);
    EXPECT_EQ(c.Pixel(W - 16, H - 16), station::kWhite);
    EXPECT_NE(c.Pixel(W - 15, H - 15), station::kWhite); // outside the background
    // 1500 mV: trunc(0.5 * 375) = 187 above the bottom.
    EXPECT_EQ(c.Pixel(51, 212), station::kNavy);
    EXPECT_EQ(c.Pixel(51, 213), station::kRed);
    EXPECT_EQ(c.Pixel(51, 214), station::kYellow);
    EXPECT_EQ(c.Pixel(51, 400), station::kYellow); // from the bottom line up
    // The block at 2000 mV: column trunc(50 + 6700 / 13200 * 735) = 423.
    EXPECT_EQ(c.Pixel(423, 118), station::kNavy);
    EXPECT_EQ(c.Pixel(423, 119), station::kRed);
    EXPECT_EQ(c.Pixel(423, 120), station::kYellow);
    // Above PlotMax and at PlotMin nothing is drawn.
    for (int x : {220, 780}) {
        EXPECT_EQ(c.Pixel(x, 100), station::kNavy) << x;
        EXPECT_EQ(c.Pixel(x, 399), station::kNavy) << x;
        EXPECT_EQ(c.Pixel(x, 400), station::kWhite) << x;
    }
    // No edge and no program: no red line, no lime mark.
    for (int x = 50; x < 785; ++x)
        ASSERT_NE(c.Pixel(x, 50), station::kRed) << x;
}

TEST(OverviewPlot, ExclusionEdgesAndProgramMarks) {
    Plot p;
    p.view.lowerEdge = 1000000;         // 100 MHz
    p.view.upperEdge = EdgeScrollMax;   // at its end: no line
    p.s.ProgramMarked = true;
    for (int k = 1; k <= 10; ++k)
        p.s.MarkFrequency[k] = 45.0 + k * 80.0;
    p.Draw();
    auto& c = p.canvas;
    // trunc(50 + 55 / 825 * 735) = 99, over the bar, from the top to the bottom.
    for (int y : {25, 100, 300, 399})
        EXPECT_EQ(c.Pixel(99, y), station::kRed) << y;
    EXPECT_NE(c.Pixel(99, 24), station::kRed);
    EXPECT_NE(c.Pixel(784, 100), station::kRed);
    // Channel k at the height of k on the channel axis: a rising staircase.
    EXPECT_EQ(c.Pixel(121, 363), station::kLime); // k = 1: trunc(71.27), 400 - 37
    EXPECT_EQ(c.Pixel(477, 175), station::kLime); // k = 6: trunc(477.6), 400 - 225
}

TEST(OverviewPlot, AxesCarryTheLevelAndChannelSteps) {
    Plot p;
    p.Draw();
    // Level labels in size 9 ("%4i", 28 px wide) end 6 px left of the plot.
    EXPECT_EQ(p.TextsAt(50 - 28 - 6), (std::vector<std::string>{" 500", " 700", " 900", "1100", "1300", "1500",
                                                                 "1700", "1900", "2100", "2300", "2500"}));
    // Channel labels: i * N / 10 right of the plot, at x + width - 10.
    EXPECT_EQ(p.TextsAt(785 + 28 - 10), (std::vector<std::string>{"   0", "   1", "   2", "   3", "   4", "   5",
                                                                  "   6", "   7", "   8", "   9", "  10"}));
    bool mv = false, chan = false;
    for (const auto& t : p.canvas.texts) {
        mv |= t.text == "mV" && t.x == 2 && t.y == 2;
        chan |= t.text == "Chan." && t.x == W - 55 && t.y == -2;
    }
    EXPECT_TRUE(mv);
    EXPECT_TRUE(chan);
    // The middle level tick: y = 400 - 5 * 37.5, label centred on it.
    for (const auto& t : p.canvas.texts)
        if (t.text == "1500") {
            EXPECT_EQ(t.y, 212 - 7);
        }
    EXPECT_EQ(p.canvas.Pixel(46, 212), station::kBlack);
}

TEST(OverviewPlot, WithoutAFileOrSpectrumOnlyTheBackground) {
    for (bool exists : {false, true}) {
        Plot p;
        p.view.fileExists = exists;
        if (exists) p.s.LastPoint = -1; // the file did not check out
        p.Draw();
        EXPECT_EQ(p.caption, "unchanged");
        EXPECT_TRUE(p.canvas.texts.empty());
        EXPECT_EQ(p.canvas.Pixel(51, 213), station::kNavy);
        EXPECT_EQ(p.canvas.Pixel(51, 400), station::kWhite);
    }
}

TEST(OverviewPlot, LimitsThatDivideByZeroOrReachFarDrawNothingWrong) {
    Plot p;
    p.s.PlotMax = 0.5; // raised to 1.0 and kept
    p.s.PlotMin = 1.0; // an empty range
    p.view.sweepLength = "2147483647";
    p.s.ProgramMarked = true; // marks only as far as the arrays reach
    p.Draw();
    EXPECT_EQ(p.s.PlotMax, 1.0);
    for (int y = 25; y < 400; ++y)
        ASSERT_EQ(p.canvas.Pixel(51, y), station::kNavy) << y;
}

TEST(OverviewPlot, MouseReadoutInTheCaption) {
    // Client coordinates: the surface starts 8 px in, the plot 50 + 8 and 25 + 8.
    EXPECT_EQ(OverviewCaption(58, 33, W, H, 2500, 500), "Overview Spectrum Plot [frequency =   45.0 MHz/mV = 2500]");
    EXPECT_EQ(OverviewCaption(57, 33, W, H, 2500, 500), "Overview Spectrum Plot [mV = 2500]");
    EXPECT_EQ(OverviewCaption(793, 500, W, H, 2500, 500), "Overview Spectrum Plot [frequency =  870.0 MHz]");
    EXPECT_EQ(OverviewCaption(57, 10, W, H, 2500, 500), "Overview Spectrum Plot");
    // A surface that has not been drawn yet has no plot area.
    EXPECT_EQ(OverviewCaption(58, 33, 105, 80, 2500, 500), "Overview Spectrum Plot");
}
