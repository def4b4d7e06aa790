/*
 * Tests ScopeCore without any window: the spectrum reader, the dot plot and the check for file
 * kinds. Reader tests write their input into a Folder, a temporary directory removed with all its
 * files when the test ends. Plot tests draw onto a RasterCanvas and check single pixels and the
 * texts it records, with the plot's geometry worked out by hand.
 */
#include "ScopeCore.h"

#include "RasterCanvas.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

using namespace scope;

namespace {

// Two random_device draws make the name, so runs at the same time use folders of their own.
class Folder {
  public:
    Folder() {
        std::random_device rd;
        dir_ = std::filesystem::temp_directory_path() / ("scope_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(dir_);
    }
    ~Folder() {
        // The error code keeps a failed removal from throwing out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    std::string Write(const std::string& name, const std::string& bytes) const {
        // Binary mode keeps "\r\n" in the file as written.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return (dir_ / name).string();
    }

  private:
    std::filesystem::path dir_;
};

} // namespace

// Levels are stored relative to the minimum plus 1: the 10 dB row holds 1.0 and the 20 dB row
// 11.0.
TEST(ScopeReader, OverviewFilesTurnMilliVoltsIntoDbAboveTheMinimum) {
    Folder dir;
    ScopeData d;
    ReadReport r = ReadSpectrumFile(d, dir.Write("OVS_1.prn", "Frequency[MHz];Amplitude RX1[mV]\r\n"
                                                                "45.0000;254.0000\r\n"
                                                                "45.0625;508.0000\r\n"),
                                    "0.0", Conversion::LoPlusIf);
    EXPECT_EQ(d.ScopeRows, 2);
    EXPECT_EQ(r.minLabel, "Min:  10.0 dB");
    EXPECT_EQ(r.maxLabel, "Max:  20.0 dB");
    EXPECT_EQ(r.rowsLabel, "Rows:        2");
    EXPECT_EQ(r.plotRange, "  11.0"); // trunc(10 * 1.1 + 0.5)
    EXPECT_EQ(d.PlotRange, 11.0);
    EXPECT_DOUBLE_EQ(d.ScopeLevel[0], 1.0);
    EXPECT_DOUBLE_EQ(d.ScopeLevel[1], 11.0);
    EXPECT_DOUBLE_EQ(d.ScopeFrequency[1], 45.0625);
}

// Each case uses another separator; the frequencies are 500 - 123 = 377, 500 + 123 = 623 and 123 -
// 100.5 = 22.5.
TEST(ScopeReader, SeparatorsConversionsAndSmallLevels) {
    Folder dir;
    struct Case {
        const char* line;
        const char* lo;
        Conversion conversion;
        double frequency;
    } cases[] = {
        {"123.0;45.0", "500", Conversion::LoMinusIf, 377.0},
        {"123.0,45.0", "500", Conversion::LoPlusIf, 623.0},
        {"123.0   45.0", "100.5", Conversion::IfMinusLo, 22.5},
    };
    for (const Case& c : cases) {
        ScopeData d;
        // Every case overwrites the same spectrum.txt; the first line is a header and is not
        // counted.
        ReadSpectrumFile(d, dir.Write("spectrum.txt", std::string("f level\n") + c.line + "\n0.5 0.5\n"), c.lo,
                         c.conversion);
        ASSERT_EQ(d.ScopeRows, 2) << c.line;
        EXPECT_DOUBLE_EQ(d.ScopeFrequency[0], c.frequency) << c.line;
        // 10 log10(45) above the minimum, which the level 0.5 sets at 0 dB (as 1).
        EXPECT_NEAR(d.ScopeLevel[0], 10 * std::log10(45.0) + 1, 1e-9) << c.line;
        EXPECT_DOUBLE_EQ(d.ScopeLevel[1], 1.0) << c.line;
    }
}

// The file holds ScopeCapacity + 10 rows, but the count stops at 32768; an 80-character line ends
// the read, keeping only the row before it.
TEST(ScopeReader, StopsAtTheCapacityAndAtALongLine) {
    Folder dir;
    std::string text = "header\n";
    for (int i = 0; i < ScopeCapacity + 10; ++i)
        text += std::to_string(i) + " 10\n";
    ScopeData d;
    EXPECT_EQ(ReadSpectrumFile(d, dir.Write("big.csv", text), "0", Conversion::LoPlusIf).rowsLabel,
              "Rows:    32768");
    std::string longLine = "1 10\n" + std::string(80, '2') + "\n3 10\n";
    ReadSpectrumFile(d, dir.Write("long.txt", "header\n" + longLine), "0", Conversion::LoPlusIf);
    EXPECT_EQ(d.ScopeRows, 1);
}

// Without a file the extremes keep their start values, -1 and 99999999.9.
TEST(ScopeReader, AMissingFileGivesNoRowsAndTheStartExtremes) {
    ScopeData d;
    ReadReport r = ReadSpectrumFile(d, "no such file.txt", "0", Conversion::LoPlusIf);
    EXPECT_EQ(d.ScopeRows, 0);
    EXPECT_EQ(r.rowsLabel, "Rows:        0");
    EXPECT_EQ(r.maxLabel, "Max:  -1.0 dB");
    EXPECT_EQ(r.minLabel, "Min:99999999.9 dB");
}

TEST(ScopePlot, DotsOverTheNavyAreaAndTheDbAxis) {
    ScopeData d;
    d.ScopeRows = 4;
    for (int i = 0; i < 4; ++i) {
        d.ScopeFrequency[i] = 100.0 + i;
        d.ScopeLevel[i] = 1.0 + 10.0 * i;
    }
    d.PlotRange = 0.0; // raised to 1.0 and kept: only the first dot fits
    station_test::RasterCanvas c(415, 280); // plot area 50..360 x 25..225, PH 200
    std::string caption;
    DrawScopePlot(c, d, 415, 280, true, "C:\\s\\spectrum.txt", [&](const std::string& t) { caption = t; });
    EXPECT_EQ(d.PlotRange, 1.0);
    EXPECT_EQ(caption, "Intensity of C:\\s\\spectrum.txt");
    // One pixel above the area is white, just inside it navy.
    EXPECT_EQ(c.Pixel(50, 24), station::kWhite);
    EXPECT_EQ(c.Pixel(51, 25), station::kNavy);
    EXPECT_EQ(c.Pixel(50 + 77, 225 - 55), station::kNavy); // 11 dB of 1: above the area
    d.PlotRange = 40.0;
    // A null caption callback is allowed.
    DrawScopePlot(c, d, 415, 280, true, "C:\\s\\spectrum.txt", nullptr);
    // Row i at x = 50 + i / 4 * 310, y = 225 - trunc(level / 40 * 200).
    EXPECT_EQ(c.Pixel(50 + 77, 225 - 55), station::kYellow);  // 11 dB
    EXPECT_EQ(c.Pixel(50 + 155, 225 - 105), station::kYellow); // 21 dB
    EXPECT_EQ(c.Pixel(50 + 232, 225 - 155), station::kYellow); // 31 dB
    bool top = false, unit = false;
    for (const auto& t : c.texts) {
        // The top axis label sits 7 pixels above the area's top, the unit at 2, 2.
        top |= t.text == "40.0" && t.y == 25 - 7;
        unit |= t.text == "dB" && t.x == 2 && t.y == 2;
    }
    EXPECT_TRUE(top);
    EXPECT_TRUE(unit);
}

// No rows, or rows but no file, draw neither dots nor texts.
TEST(ScopePlot, NoRowsOrNoFileDrawsOnlyTheBackground) {
    ScopeData d;
    station_test::RasterCanvas c(415, 280);
    DrawScopePlot(c, d, 415, 280, true, "x.txt", nullptr);
    d.ScopeRows = 3;
    DrawScopePlot(c, d, 415, 280, false, "x.txt", nullptr);
    EXPECT_TRUE(c.texts.empty());
    EXPECT_EQ(c.Pixel(51, 224), station::kNavy);
}

// The extension counts in any case; a folder named like a file does not.
TEST(ScopeFiles, KindsTheViewerReads) {
    EXPECT_TRUE(IsSpectrumFile("C:\\a\\OVS_x.PRN"));
    EXPECT_TRUE(IsSpectrumFile("b.csv"));
    EXPECT_TRUE(IsSpectrumFile("c.Txt"));
    EXPECT_FALSE(IsSpectrumFile("d.cfg"));
    EXPECT_FALSE(IsSpectrumFile("C:\\e.txt\\f"));
}
