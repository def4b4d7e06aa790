// The overview plot drawn through the stand-in's canvas onto a bitmap, as the
// plot window draws it; the picture is left beside the test program.
#include "OverviewPlot.h"
#include "VclPlotCanvas.h"

#include "BandsTestSupport.h"

#include "win/Canvas.h"

#include <gtest/gtest.h>

using namespace bands;

TEST(OverviewPlotBitmap, DrawsTheSamePixelsThroughTheCanvas) {
    BandState s;
    bands_test::LoadSpectrum(s, [](int k) { return k >= 6600 && k < 6800 ? 2000.0 : 1500.0; });
    OverviewView view;
    view.clientWidth = 840;
    view.clientHeight = 455;
    view.fileExists = true;
    view.path = "C:\\OVS\\OVS_fixture.prn";
    view.sweepLength = "200";
    view.lowerEdge = 1000000;
    vcl::TBitmap bitmap(840, 455);
    station::VclPlotCanvas canvas(bitmap.Canvas());
    std::string caption;
    DrawOverviewPlot(canvas, s, view, [&](const std::string& text) { caption = text; });
    vcl::TCanvas& c = bitmap.Canvas();
    EXPECT_EQ(caption, "Intensity of C:\\OVS\\OVS_fixture.prn");
    EXPECT_EQ(c.Pixel(51, 212), vcl::clNavy);
    EXPECT_EQ(c.Pixel(51, 213), vcl::clRed);
    EXPECT_EQ(c.Pixel(51, 214), vcl::clYellow);
    EXPECT_EQ(c.Pixel(423, 119), vcl::clRed);
    EXPECT_EQ(c.Pixel(99, 100), vcl::clRed);
    EXPECT_EQ(c.Pixel(820, 430), vcl::clWhite);
    bitmap.SaveToFile("overview_plot.bmp");
}
