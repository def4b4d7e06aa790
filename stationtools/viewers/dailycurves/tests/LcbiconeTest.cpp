#include "Lcbicone.h"

#include "TestFiles.h"

#include <gdfontl.h>
#include <gdfonts.h>
#include <gtest/gtest.h>

#include <climits>
#include <tuple>

using namespace dailycurves;
using testfiles::TempDir;

namespace {

using Rgb = std::tuple<int, int, int>;
const Rgb kWhite{255, 255, 255}, kRed{255, 0, 0}, kYellow{240, 255, 0}, kNavy{0, 0, 128},
    kGrey{128, 128, 128}, kDarkGrey{64, 64, 64}, kBlack{0, 0, 0}, kGreen{0, 255, 0}, kMagenta{255, 0, 255};

Rgb At(gdImagePtr im, int x, int y) {
    int c = gdImageGetPixel(im, x, y);
    return {gdImageRed(im, c), gdImageGreen(im, c), gdImageBlue(im, c)};
}

// Whether the colour appears in the rectangle [x0, x1) x [y0, y1).
bool Has(gdImagePtr im, int x0, int y0, int x1, int y1, const Rgb& rgb) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (At(im, x, y) == rgb) return true;
    return false;
}

// Whether the text stands at (x, y) in the colour: its rectangle shows the
// colour exactly where the font's glyphs have pixels (from row `fromRow` of the
// text down, where other text overlaps the top).
bool ShowsText(gdImagePtr im, gdFontPtr font, int x, int y, const std::string& text, const Rgb& rgb,
               int fromRow = 0) {
    const int w = font->w * static_cast<int>(text.size()), h = font->h;
    Image expected(gdImageCreate(w, h));
    gdImageColorAllocate(expected.get(), 255, 255, 255);
    int ink = gdImageColorAllocate(expected.get(), 0, 0, 0);
    std::string copy = text;
    gdImageString(expected.get(), font, 0, 0, reinterpret_cast<unsigned char*>(copy.data()), ink);
    int differ = 0;
    for (int dy = fromRow; dy < h; ++dy)
        for (int dx = 0; dx < w; ++dx)
            differ += (gdImageGetPixel(expected.get(), dx, dy) == ink) != (At(im, x + dx, y + dy) == rgb);
    return differ == 0;
}

// 800 x 496, y from -5 to 35 in 8 intervals: the box is x 50..770, y 30..456;
// 53.25 pixels per y tick interval, 10.65 per unit, 30 per hour.
PlotSettings Settings(const TempDir& dir) {
    PlotSettings s;
    s.ImageDir = dir.Prefix();
    s.LcPath = dir.Prefix();
    s.TitleComment = "VESK";
    s.TimerSeconds = 5;
    s.YScaleMin = -5;
    s.YScaleMax = 35;
    s.YScaleTicks = 8;
    s.ImageWidth = 800;
    s.ImageHeight = 496;
    s.AdcDivider = 4;
    return s;
}

const char* kHeader =
    "Time_UT,45.5MHz,150.2MHz,245.0MHz,0MHz,408.0MHz,610.0MHz,1415.0MHz,2695.0MHz,4995.0MHz,"
    "8800.0MHz\r\nTime,CH1,CH2,CH3,CH4,CH5,CH6,CH7,CH8,CH9,CH10\r\n";

DayCurve Day(std::initializer_list<std::vector<float>> rows, bool sfu = true) {
    DayCurve d;
    d.Date = {2024, 3, 7};
    d.IsSfu = sfu;
    d.UnitText = sfu ? "[SFU]" : "[dB]";
    const float freq[kChannels] = {45.5f, 150.2f, 245, 0, 408, 610, 1415, 2695, 4995, 8800};
    std::copy(freq, freq + kChannels, d.DayFreq);
    d.DayRows.channels = kChannels;
    for (const auto& r : rows) {
        std::vector<float> row(r);
        row.resize(kChannels + 1, -100); // far below the box: off the image
        d.DayRows.cells.insert(d.DayRows.cells.end(), row.begin(), row.end());
    }
    return d;
}

} // namespace

TEST(DrawDayPlot, FrameAxesCaptionsAndHeading) {
    TempDir dir;
    Image image = DrawDayPlot(Day({}), Settings(dir));
    ASSERT_TRUE(image);
    gdImagePtr im = image.get();
    EXPECT_EQ(gdImageSX(im), 800);
    EXPECT_EQ(gdImageSY(im), 496);
    EXPECT_EQ(gdImageColorsTotal(im), 10);
    // Frame, white margin, navy box.
    EXPECT_EQ(At(im, 0, 0), kGrey);
    EXPECT_EQ(At(im, 799, 495), kGrey);
    EXPECT_EQ(At(im, 6, 200), kWhite);
    EXPECT_EQ(At(im, 51, 31), kNavy);
    EXPECT_EQ(At(im, 769, 455), kNavy);
    EXPECT_EQ(At(im, 771, 457), kWhite);
    // Y ticks at 30 + i * 53.25, truncated: 30, 83, 136, 189, 243, ..., 456.
    for (int y : {30, 83, 136, 189, 243, 296, 349, 402, 456}) {
        EXPECT_EQ(At(im, 46, y), kBlack) << y;
        EXPECT_EQ(At(im, 44, y), kWhite) << y;
    }
    EXPECT_EQ(At(im, 46, 84), kWhite);
    // Labels "%7.1f" from 35.0 at the top down to -5.0, at y - 8.
    const gdFontPtr small = gdFontGetSmall();
    EXPECT_TRUE(ShowsText(im, small, 2, 22, "   35.0", kBlack));
    EXPECT_TRUE(ShowsText(im, small, 2, 75, "   30.0", kBlack));
    EXPECT_TRUE(ShowsText(im, small, 2, 448, "   -5.0", kBlack));
    // X ticks every 30 pixels; even hours longer and labelled at x - 5, B + 11.
    EXPECT_EQ(At(im, 80, 461), kBlack);
    EXPECT_EQ(At(im, 80, 462), kWhite);
    EXPECT_EQ(At(im, 110, 465), kBlack);
    EXPECT_EQ(At(im, 110, 466), kWhite);
    EXPECT_TRUE(ShowsText(im, small, 45, 467, "00", kBlack));
    EXPECT_TRUE(ShowsText(im, small, 105, 467, "02", kBlack));
    EXPECT_TRUE(ShowsText(im, small, 405, 467, "12", kBlack));
    EXPECT_TRUE(ShowsText(im, small, 765, 467, "24", kBlack));
    EXPECT_FALSE(Has(im, 75, 467, 87, 480, kBlack));
    EXPECT_EQ(At(im, 770, 465), kBlack);
    // Unit at (8, 10), the date caption at ((L + R) / 2 - 96, B + 21), the heading centred by
    // 7 pixels a character in dark grey.
    EXPECT_TRUE(ShowsText(im, small, 8, 10, "[SFU]", kBlack));
    EXPECT_TRUE(ShowsText(im, small, 314, 477, "Observation Time [UT] of 07/03/2024", kBlack, 3));
    EXPECT_TRUE(ShowsText(im, gdFontGetLarge(), 302, 8, "Lightcurves Sorvanta VESK", kDarkGrey));
    // No samples: no legends.
    EXPECT_FALSE(Has(im, 705, 35, 770, 140, kYellow));
}

TEST(DrawDayPlot, SamplesAndLegends) {
    TempDir dir;
    // Channel 1 (yellow) at 15.2: y = 454 - 20.2 * 10.65 = 238.87; channel 2 (red) at 5.2: 345.37;
    // channel 3 (green) at 37 lies above the box, in the white margin: 6.7.
    DayCurve day = Day({{-1, 15.2f},
                        {12.05f, 15.2f, 5.2f, 37},
                        {12.05f, 25.2f}, // the same time: no pixel
                        {25, 15.2f},     // after midnight: the right edge
                        {30, 25.2f}});   // also the right edge: not later, no pixel
    Image image = DrawDayPlot(day, Settings(dir));
    ASSERT_TRUE(image);
    gdImagePtr im = image.get();
    EXPECT_EQ(At(im, 50, 238), kYellow);  // a negative time: the left edge
    EXPECT_EQ(At(im, 411, 238), kYellow); // 720 * 12.05 / 24 + 50 = 411.5
    EXPECT_EQ(At(im, 411, 345), kRed);
    EXPECT_EQ(At(im, 411, 6), kGreen);
    EXPECT_EQ(At(im, 411, 132), kNavy); // 25.2 at the repeated time
    EXPECT_EQ(At(im, 770, 238), kYellow);
    EXPECT_EQ(At(im, 770, 132), kNavy);
    EXPECT_EQ(At(im, 412, 238), kNavy);
    // Legends at (R - 65, 25 + 10 k) in the channel's colour; channel 4 has no frequency.
    EXPECT_TRUE(Has(im, 705, 35, 760, 45, kYellow));
    EXPECT_TRUE(Has(im, 705, 45, 760, 55, kRed));
    EXPECT_TRUE(Has(im, 705, 55, 760, 65, kGreen));
    EXPECT_FALSE(Has(im, 705, 65, 770, 75, kMagenta));
    EXPECT_TRUE(Has(im, 705, 75, 760, 85, kWhite));
    EXPECT_TRUE(Has(im, 705, 115, 770, 125, kMagenta));
    EXPECT_TRUE(ShowsText(im, gdFontGetSmall(), 705, 125, "8800.0 MHz", kWhite));
    EXPECT_FALSE(Has(im, 600, 30, 704, 456, kYellow));
}

TEST(DrawDayPlot, OddSettingsDrawWhatTheyCan) {
    TempDir dir;
    DayCurve day = Day({{12.05f, 15.2f}});
    PlotSettings s = Settings(dir);
    for (auto change :
         {+[](PlotSettings& p) { p.YScaleTicks = 0; }, +[](PlotSettings& p) { p.YScaleTicks = -3; },
          +[](PlotSettings& p) { p.YScaleMax = p.YScaleMin; },
          +[](PlotSettings& p) { p.YScaleMin = INT_MIN, p.YScaleMax = INT_MAX, p.YScaleTicks = INT_MAX; },
          +[](PlotSettings& p) { p.ImageWidth = 40, p.ImageHeight = 30; }}) {
        PlotSettings odd = s;
        change(odd);
        EXPECT_TRUE(DrawDayPlot(day, odd));
    }
    s.ImageWidth = 0;
    EXPECT_FALSE(DrawDayPlot(day, s));
    // Values beyond any pixel range are dropped, not converted.
    s = Settings(dir);
    EXPECT_TRUE(DrawDayPlot(Day({{1, 3e38f}, {2, -3e38f}, {3, std::nanf("")}}), s));
}

TEST(LoadDayCurve, PrefersTheSfuFileAndConvertsAduToDecibels) {
    TempDir dir;
    PlotSettings s = Settings(dir);
    const std::string adu = dir.Path("LC20240307_ADU_VESK.txt");
    // 103.9368 converter steps of 1023 are 10 dB above the channel's smallest reading of the day.
    testfiles::Write(adu, std::string(kHeader) + "6.05,100,150,150,150,150,150,150,150,150,150\r\n" +
                              "12.05,203.9368,50,50,50,50,50,50,50,50,50\r\n");
    DayCurve day;
    EXPECT_EQ(LoadDayCurve(day, s, {2024, 3, 7}, true), adu);
    EXPECT_FALSE(day.IsSfu);
    EXPECT_EQ(day.UnitText, "[dB]");
    EXPECT_EQ(day.DayRows.Samples(), 2u);
    EXPECT_FLOAT_EQ(day.DayFreq[1], 150.2f);
    EXPECT_FLOAT_EQ(day.ChannelMin[0], 100.f);
    EXPECT_FLOAT_EQ(day.ChannelMin[9], 50.f);
    Image image = DrawDayPlot(day, s);
    EXPECT_EQ(At(image.get(), 231, 400), kYellow); // 0 dB: 454 - 5 * 10.65
    EXPECT_EQ(At(image.get(), 411, 294), kYellow); // 10 dB
    EXPECT_EQ(At(image.get(), 411, 400), kWhite);  // channel 10 at its own 0 dB
    EXPECT_TRUE(ShowsText(image.get(), gdFontGetSmall(), 8, 10, "[dB]", kBlack));

    const std::string sfu = dir.Path("LC20240307_SFU_VESK.txt");
    testfiles::Write(sfu, std::string(kHeader) + "12.05,15.2");
    EXPECT_EQ(LoadDayCurve(day, s, {2024, 3, 7}, false), sfu);
    EXPECT_TRUE(day.IsSfu);
    EXPECT_EQ(day.UnitText, "[SFU]");
    ASSERT_EQ(day.DayRows.Samples(), 1u); // the last line counts without its line break
    image = DrawDayPlot(day, s);
    EXPECT_EQ(At(image.get(), 411, 238), kYellow);
}

TEST(LoadDayCurve, AMissingFileKeepsTheLastSamples) {
    TempDir dir;
    PlotSettings s = Settings(dir);
    testfiles::Write(dir.Path("LC20240307_SFU_VESK.txt"), std::string(kHeader) + "12.05,15.2\r\n");
    DayCurve day;
    LoadDayCurve(day, s, {2024, 3, 7}, true);
    EXPECT_EQ(LoadDayCurve(day, s, {2024, 3, 9}, true), dir.Path("LC20240309_ADU_VESK.txt"));
    EXPECT_EQ(day.DayRows.Samples(), 1u);
    EXPECT_EQ(day.UnitText, "[dB]");
    EXPECT_FLOAT_EQ(day.ChannelMin[0], 3000.f);
}

TEST(LoadDayCurve, DayChangeLoadsYesterdayForTheDatedImage) {
    TempDir dir;
    PlotSettings s = Settings(dir);
    struct Step {
        CivilDate today;
        bool firstRun;
        CivilDate loaded;
        bool archive;
    };
    auto run = [&](std::initializer_list<Step> steps) {
        DayCurve day;
        for (const Step& st : steps) {
            LoadDayCurve(day, s, st.today, st.firstRun);
            EXPECT_EQ(day.Date.Day, st.loaded.Day) << st.today.Day;
            EXPECT_EQ(day.Date.Month, st.loaded.Month);
            EXPECT_EQ(day.Date.Year, st.loaded.Year);
            EXPECT_EQ(day.ArchiveDue, st.archive) << st.today.Day;
            day.ArchiveDue = false;
        }
    };
    run({{{2024, 2, 28}, true, {2024, 2, 28}, false},
         {{2024, 2, 28}, false, {2024, 2, 28}, false},
         {{2024, 2, 29}, false, {2024, 2, 28}, true}, // the day that ended
         {{2024, 2, 29}, false, {2024, 2, 29}, false},
         {{2024, 3, 1}, false, {2024, 2, 29}, true}});
    // The first load of a run never archives, whatever day it remembers.
    run({{{2024, 1, 1}, false, {2023, 12, 31}, true}, {{2024, 1, 5}, true, {2024, 1, 5}, false}});
    // With an offset of a day, yesterday is drawn; the dated image is still of the day that just ended.
    s.DayOffset = 1;
    run({{{2024, 1, 1}, true, {2023, 12, 31}, false},
         {{2024, 1, 2}, false, {2024, 1, 1}, true},
         {{2024, 1, 2}, false, {2024, 1, 1}, false}});
}

TEST(RenderDayPlot, WritesThePngWholeUnderTheCurrentOrTheDatedName) {
    TempDir dir;
    PlotSettings s = Settings(dir);
    DayCurve day = Day({{12.05f, 15.2f}});
    RenderResult r = RenderDayPlot(day, s);
    EXPECT_EQ(r.Error, "");
    EXPECT_EQ(r.FileName, dir.Path("LightcurvesVESK.png"));
    auto png = testfiles::LoadPng(r.FileName);
    ASSERT_TRUE(png);
    EXPECT_EQ(At(png.get(), 411, 238), kYellow);
    EXPECT_FALSE(std::filesystem::exists(r.FileName + ".tmp"));

    const std::string before = testfiles::Read(r.FileName);
    day.ArchiveDue = true;
    day.DayRows.cells[1] = 25.2f;
    r = RenderDayPlot(day, s);
    EXPECT_EQ(r.FileName, dir.Path("LightcurvesVESK_20240307.png"));
    EXPECT_FALSE(day.ArchiveDue);
    EXPECT_EQ(testfiles::Read(dir.Path("LightcurvesVESK.png")), before);
    png = testfiles::LoadPng(r.FileName);
    ASSERT_TRUE(png);
    EXPECT_EQ(At(png.get(), 411, 132), kYellow);
}

TEST(RenderDayPlot, AFailedWriteLeavesTheOldImageAndReportsIt) {
    TempDir dir;
    PlotSettings s = Settings(dir);
    DayCurve day = Day({{12.05f, 15.2f}});
    s.ImageDir = dir.Path("missing/");
    RenderResult r = RenderDayPlot(day, s);
    EXPECT_NE(r.Error, "");
    EXPECT_FALSE(std::filesystem::exists(r.FileName));

    s = Settings(dir);
    ASSERT_EQ(RenderDayPlot(day, s).Error, "");
    const std::string before = testfiles::Read(dir.Path("LightcurvesVESK.png"));
    s.ImageHeight = 0;
    r = RenderDayPlot(day, s);
    EXPECT_NE(r.Error, "");
    EXPECT_EQ(testfiles::Read(dir.Path("LightcurvesVESK.png")), before);
}
