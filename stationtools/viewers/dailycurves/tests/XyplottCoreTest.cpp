/*
 * Tests the settings reading, timer interval and tick alternation against a station laid out in a
 * temporary folder. Each test builds its own Station, writes wwwpar.cfg through WwwPar, then calls
 * ReadConfig before ReadConfigSorvanta, the order the code needs. The DayPlotter test writes dated
 * light-curve files and reads single pixels of the written PNGs to tell which day and which file
 * name each tick produced.
 */
#include "XyplottCore.h"

#include "TestFiles.h"

#include <gtest/gtest.h>

using namespace dailycurves;
using testfiles::TempDir;

namespace {

// A station as the installer lays it out, under a temporary folder.
struct Station {
    // The TempDir member is built before the constructor body runs, so its folder exists when the
    // subfolders and sorvanta.cfg are created.
    TempDir dir;
    Station() {
        std::filesystem::create_directories(dir.Path("Images"));
        std::filesystem::create_directories(dir.Path("LightCurves"));
        testfiles::Write(dir.Path("sorvanta.cfg"), "/* instrument */\r\n"
                                                   "[titlecomment]=VESK   // title of the application\r\n"
                                                   "[lcpath]=" +
                                                       dir.Path("LightCurves/") + "   // light curves\r\n");
    }
    // The two paths always come first; the extra lines follow, so a test can add or override
    // settings.
    std::string WwwPar(const std::string& extra) {
        std::string path = dir.Path("wwwpar.cfg");
        testfiles::Write(path, "[configfile]=" + dir.Path("sorvanta.cfg") + "\r\n" +
                                   "[imagedir]=" + dir.Path("Images/") + "\r\n" + extra);
        return path;
    }
};

// Also checks that every error carries the path-error text, so a refusal box would fail here.
std::vector<std::string> Captions(const std::vector<ConfigError>& errors) {
    std::vector<std::string> captions;
    for (const ConfigError& e : errors) {
        EXPECT_EQ(e.text, kPathErrorText) << e.caption;
        captions.push_back(e.caption);
    }
    return captions;
}

} // namespace

TEST(ReadConfig, ReadsTheSettingsAsTheStationWritesThem) {
    Station st;
    PlotSettings s;
    // Each line carries a trailing comment, as the station writes them; the expected values show
    // that the numbers are read past them.
    auto errors = ReadConfig(s, st.WwwPar("[timer]=5         // seconds for a re-plot of the image\r\n"
                                          "[dayoffset]=0     // DateOfFile = Today-dayoffset \r\n"
                                          "[yscale]=-5,35,8  // intensity-range (min, max, NrTicks) \r\n"
                                          "[width]=800       // width of the plot expressed in pixels \r\n"
                                          "[height]=496      // height of the plot\r\n"
                                          "[adcdivider]=4    // 8bit->1, 10bit->4\r\n"));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(s.ConfigFilePath, st.dir.Path("sorvanta.cfg"));
    EXPECT_EQ(s.ImageDir, st.dir.Path("Images/"));
    EXPECT_EQ(s.TimerSeconds, 5);
    EXPECT_EQ(s.DayOffset, 0);
    EXPECT_EQ(s.YScaleMin, -5);
    EXPECT_EQ(s.YScaleMax, 35);
    EXPECT_EQ(s.YScaleTicks, 8);
    EXPECT_EQ(s.ImageWidth, 800);
    EXPECT_EQ(s.ImageHeight, 496);
    EXPECT_EQ(s.AdcDivider, 4);
    // Only valid after ReadConfig, which supplies the sorvanta.cfg path.
    EXPECT_TRUE(ReadConfigSorvanta(s).empty());
    EXPECT_EQ(s.TitleComment, "VESK");
    EXPECT_EQ(s.LcPath, st.dir.Path("LightCurves/"));
    EXPECT_EQ(FormCaption(s), "PNG plotter Sorvanta VESK");
}

TEST(ReadConfig, ScannerRulesForNumbers) {
    Station st;
    PlotSettings s;
    // One file exercises four rules: an octal timer, a key with a capital letter, a 16-bit
    // overflow and a yscale that is cut short.
    ReadConfig(s, st.WwwPar("[timer]=010\r\n[Width]=640\r\n[dayoffset]=65537\r\n[yscale]=1,2\r\n"));
    EXPECT_EQ(s.TimerSeconds, 8); // a leading 0 reads as octal
    EXPECT_EQ(s.ImageWidth, 0);   // a key with a capital sets nothing
    EXPECT_EQ(s.DayOffset, 1);    // the low 16 bits
    EXPECT_EQ(s.YScaleMin, 1);
    EXPECT_EQ(s.YScaleMax, 2);
    EXPECT_EQ(s.YScaleTicks, 0);

    // Blanks after the commas, as the file's own comment writes the range.
    struct Case {
        const char* line;
        int min, max, ticks;
    } cases[] = {
        {"[yscale]=-5, 35, 8\r\n", -5, 35, 8},
        {"[yscale]= -5,\t35,  010 // min, max, ticks\r\n", -5, 35, 8},
        {"[yscale]=-5 ,35,8\r\n", -5, 0, 0}, // a blank before a comma ends the scan
    };
    // A fresh PlotSettings per case shows fields the scan missed at their defaults.
    for (const Case& c : cases) {
        PlotSettings y;
        ReadConfig(y, st.WwwPar(c.line));
        EXPECT_EQ(y.YScaleMin, c.min) << c.line;
        EXPECT_EQ(y.YScaleMax, c.max) << c.line;
        EXPECT_EQ(y.YScaleTicks, c.ticks) << c.line;
    }
}

TEST(ReadConfig, EachMissingPathIsEmptiedAndReportedInOrder) {
    Station st;
    PlotSettings s;
    // The file does not exist, which is not a refusal, so both paths stay empty and are reported
    // in order. The later light-curve error then still appears, because WwwParRefused is false.
    EXPECT_EQ(Captions(ReadConfig(s, st.dir.Path("none.cfg"))),
              (std::vector<std::string>{"Sorvanta configfile path error", "Image directory path error"}));
    EXPECT_EQ(Captions(ReadConfigSorvanta(s)), std::vector<std::string>{"Light curve path error"});
    EXPECT_EQ(FormCaption(s), "PNG plotter Sorvanta ");
    // TimerSeconds was never set, so it stays 0 and gives 1000 ms.
    EXPECT_EQ(TimerIntervalMs(s, false), 1000u);

    // A folder is no configuration file; a file is no image folder.
    PlotSettings t;
    // The paths are swapped so that each exists but is the wrong kind of entry.
    testfiles::Write(st.dir.Path("wwwpar.cfg"), "[configfile]=" + st.dir.Path("Images") +
                                                    "\r\n[imagedir]=" + st.dir.Path("sorvanta.cfg") + "\r\n");
    EXPECT_EQ(ReadConfig(t, st.dir.Path("wwwpar.cfg")).size(), 2u);
    EXPECT_EQ(t.ConfigFilePath, "");
    EXPECT_EQ(t.ImageDir, "");
}

TEST(TimerIntervalMs, FastAndZeroSecondsStillTick) {
    struct Case {
        int seconds;
        bool fast;
        unsigned ms;
    } cases[] = {{5, false, 5000}, {5, true, 500},    {0, true, 500},
                 {0, false, 1000}, {-2, false, 1000}, {3000000, false, 2147483647u}};
    for (const Case& c : cases) {
        PlotSettings s;
        s.TimerSeconds = c.seconds;
        EXPECT_EQ(TimerIntervalMs(s, c.fast), c.ms) << c.seconds << " " << c.fast;
    }
}

TEST(DayPlotter, TicksAlternateAndTheDayChangeWritesTheDatedImage) {
    Station st;
    DayPlotter plotter;
    // [timer]=0 and the 800 x 496 scale from -5 to 35 put 12.05 h at x 411, 15.2 at y 238 and 25.2
    // at y 132.
    ReadConfig(plotter.Settings,
               st.WwwPar("[timer]=0\r\n[yscale]=-5,35,8\r\n[width]=800\r\n[height]=496\r\n"));
    ReadConfigSorvanta(plotter.Settings);
    const std::string lc = st.dir.Path("LightCurves/");
    // Two header lines, the second a placeholder; ten frequencies so that every channel has a
    // legend.
    const std::string header = "Time_UT,45MHz,46MHz,47MHz,48MHz,49MHz,50MHz,51MHz,52MHz,53MHz,54MHz\r\nx\r\n";
    testfiles::Write(lc + "LC20240307_SFU_VESK.txt", header + "12.05,15.2\r\n");
    testfiles::Write(lc + "LC20240308_SFU_VESK.txt", header + "12.05,25.2\r\n");
    const std::string current = st.dir.Path("Images/LightcurvesVESK.png");
    const std::string dated = st.dir.Path("Images/LightcurvesVESK_20240307.png");
    // Returns -1 when no PNG loads, 1 when the pixel at 12.05 h is the channel-one yellow (red
    // 240, blue 0), and 0 otherwise.
    auto pixel = [](const std::string& png, int y) {
        auto im = testfiles::LoadPng(png);
        if (!im) return -1;
        int c = gdImageGetPixel(im.get(), 411, y);
        return gdImageRed(im.get(), c) == 240 && gdImageBlue(im.get(), c) == 0 ? 1 : 0; // yellow?
    };

    auto r = plotter.Tick({2024, 3, 7});
    EXPECT_TRUE(r.Generated);
    EXPECT_EQ(r.Status, "Generate lightcurves Sorvanta");
    EXPECT_EQ(r.InputFile, lc + "LC20240307_SFU_VESK.txt");
    EXPECT_EQ(r.Output.FileName, current);
    EXPECT_EQ(r.Output.Error, "");
    EXPECT_EQ(pixel(current, 238), 1);
    // The generate tick leaves FirstRun set; only the wait tick clears it.
    EXPECT_TRUE(plotter.FirstRun);

    r = plotter.Tick({2024, 3, 7});
    EXPECT_FALSE(r.Generated);
    EXPECT_EQ(r.Status, "Wait....");
    EXPECT_FALSE(plotter.FirstRun);

    // The first generate tick of the new day: yesterday, under the dated name only.
    testfiles::Write(lc + "LC20240307_SFU_VESK.txt", header + "12.05,15.2\r\n12.5,5\r\n");
    // The first generate after the date change loads 7 March and writes only the dated image; the
    // current image still holds 15.2, so y 132 is not yellow.
    EXPECT_TRUE(plotter.Tick({2024, 3, 8}).Generated);
    EXPECT_EQ(pixel(dated, 238), 1);
    EXPECT_EQ(pixel(current, 132), 0);
    // The wait tick between them.
    EXPECT_FALSE(plotter.Tick({2024, 3, 8}).Generated);
    // The next generate loads today's file and writes 25.2 into the current image.
    r = plotter.Tick({2024, 3, 8});
    EXPECT_EQ(r.Output.FileName, current);
    EXPECT_EQ(pixel(current, 132), 1);
    EXPECT_EQ(r.InputFile, lc + "LC20240308_SFU_VESK.txt");
}
