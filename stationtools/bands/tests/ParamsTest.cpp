/*
 * Tests ReadParams on a params.cfg written to a scratch folder. It covers the defaults shown
 * without the file, the clamping of each numeric key with the text shown for it, and folder keys
 * that are taken only when the folder exists. Each case checks both the returned display strings
 * and the values put into BandState.
 */
#include "Params.h"

#include "BandsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

using bands::BandState;
using bands::ReadParams;
using bands_test::ScratchFolder;

// Without the file, found is false, a single message names the file, and the shown defaults keep
// their written decimals, such as "45.0".
TEST(Params, WithoutTheFileTheWindowKeepsItsDefaults) {
    ScratchFolder dir;
    BandState s;
    auto r = ReadParams(s, dir / "params.cfg");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.messages, std::vector<std::string>{"Can't find Configuration\nFile \"params.cfg\"!"});
    EXPECT_EQ(r.sweepLength, "200");
    EXPECT_EQ(r.rfStart, "45.0");
    EXPECT_EQ(r.rfStop, "870.0");
    EXPECT_EQ(r.lo, "0.0");
    EXPECT_EQ(r.fileNumber, "00001");
    EXPECT_EQ(r.nonLinChans, "8");
    EXPECT_EQ(s.NonLinChans, 8);
    EXPECT_EQ(r.ovsFolder, "");
}

TEST(Params, ClampsEveryValueAndShowsIt) {
    struct Case {
        const char* text;
        const char* sweep;
        const char* start;
        const char* stop;
        const char* lo;
        const char* number;
        const char* nonLin;
    } cases[] = {
        {"[nonlinchans]=8    // ignore lower 8 channels\r\n[sweeplength]=200    // n\r\n[startfreq]=45.0    "
         "// "
         "low\r\n[stopfreq]=870.0    // high\r\n[localosc]=0.0    // none\r\n[filenumber]=99999    // "
         "frq\r\n",
         "200", "45", "870", "0", "99999", "8"},
        // Only a line that begins with the key in lower case counts; missing
        // keys keep their start values, which pass the clamps too.
        {"[SweepLength]=300\r\n", "10", "45", "45", "0", "0", "0"},
        {"[sweeplength]=5\r\n[startfreq]=900\r\n[stopfreq]=12\r\n", "10", "870", "45", "0", "0", "0"},
        {"[sweeplength]=999\r\n[localosc]=-3\r\n[filenumber]=-4\r\n", "400", "45", "45", "0", "0", "0"},
        {"[startfreq]=45.1\r\n[localosc]=10.5\r\n[filenumber]=012\r\n", "10", "45.0999984741211", "45",
         "10.5", "10", "0"},
        {"[nonlinchans]=-6\r\n[startfreq]=nan\r\n", "10", "45", "45", "0", "0", "6"},
    };
    // Read off the cases: the sweep length is held to 10..400 and each frequency to 45..870 on its
    // own, so a start of 900 above a stop of 12 gives 870 and 45. Negative local oscillator and
    // file numbers give 0, "012" reads as octal 10, 45.1 shows as the float nearest it, a
    // nonlinchans of -6 shows as 6 and a nan start shows as 45.
    for (const auto& c : cases) {
        ScratchFolder dir;
        dir.Write("params.cfg", c.text);
        BandState s;
        auto r = ReadParams(s, dir / "params.cfg");
        EXPECT_TRUE(r.found);
        EXPECT_EQ(r.sweepLength, c.sweep) << c.text;
        EXPECT_EQ(r.rfStart, c.start) << c.text;
        EXPECT_EQ(r.rfStop, c.stop) << c.text;
        EXPECT_EQ(r.lo, c.lo) << c.text;
        EXPECT_EQ(r.fileNumber, c.number) << c.text;
        EXPECT_EQ(r.nonLinChans, c.nonLin) << c.text;
        // The state holds the same clamped whole numbers that are shown.
        EXPECT_EQ(std::to_string(s.NonLinChans), c.nonLin) << c.text;
        EXPECT_EQ(std::to_string(s.SweepLength), c.sweep) << c.text;
    }
}

TEST(Params, FoldersAreUsedOnlyWhenTheyExist) {
    ScratchFolder dir;
    std::filesystem::create_directories(dir / "My Data");
    // Stored with "|" for every blank, the folder of the scratch space included.
    std::string withBars = dir / "My Data";
    std::replace(withBars.begin(), withBars.end(), ' ', '|');
    {
        // Blanks are stored as '|' and come back as blanks; the comment after the value is dropped
        // and the trailing '\' or '/' is kept.
        dir.Write("params.cfg",
                  "[ovspath]=" + withBars + "\\   // ovs\r\n[outputpath]=" + withBars + "/\r\n");
        BandState s;
        auto r = ReadParams(s, dir / "params.cfg");
        EXPECT_TRUE(r.messages.empty());
        EXPECT_EQ(r.ovsFolder, dir / "My Data\\");
        EXPECT_EQ(s.OvsPath, dir / "My Data\\");
        EXPECT_EQ(s.OutputPath, dir / "My Data/");
    }
    {
        // A folder that does not exist gives one message for its key and leaves its folder field
        // empty.
        dir.Write("params.cfg", "[ovspath]=" + dir / "none" + "\r\n[outputpath]=" + dir / "none" + "\r\n");
        BandState s;
        auto r = ReadParams(s, dir / "params.cfg");
        EXPECT_EQ(r.messages, (std::vector<std::string>{
                                  "Default OVS Directory defined\nin params.cfg does not exist!",
                                  "Default output Directory defined\nin params.cfg does not exist!"}));
        EXPECT_EQ(r.ovsFolder, "");
        EXPECT_EQ(s.OutputPath, "");
    }
}
