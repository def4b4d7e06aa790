/*
 * Each test fills a BandState with a synthetic spectrum, sets the non-linear channel count,
 * applies the exclusion edges and then calls SelectChannels, checking both the returned Selection
 * and the ChannelIndex array written into the state. Every helper runs ApplyExclusion before
 * SelectChannels, and the expectations read the kept points (LastKept, KeptFrequency) it leaves.
 * The cases cover the direct receiver and the three converters, minimum detection against equal
 * spacing, refusals that must leave the state as it was, and bounds under extreme settings, with
 * MarkProgram checked last.
 */
#include "ChannelSelection.h"

#include "BandsTestSupport.h"

#include <gtest/gtest.h>

using namespace bands;
using bands_test::LoadSpectrum;

namespace {
// A constant level makes every point tie, so which index a channel gets depends only on how ties
// are broken.
double Flat(int) {
    return 1000.0;
}

// Bundles the state and the result so a test can check what selection returned and what it wrote
// into the state.
struct Computed {
    BandState s;
    Selection r;
};

// Runs the steps in the order the window does: load the spectrum, set NonLinChans, apply
// exclusion, select; the default of 8 non-linear channels is what the first test counts on.
Computed Compute(const ProgramSettings& p, const std::function<double(int)>& level = Flat, int nonLin = 8) {
    Computed c;
    LoadSpectrum(c.s, level);
    c.s.NonLinChans = nonLin;
    ApplyExclusion(c.s, p.lowerEdge, p.upperEdge);
    c.r = SelectChannels(c.s, p);
    return c;
}
} // namespace

// The dips lambda lowers point k to 900 where k % 69 equals (k / 69 + 8) % 69, so block b of 69
// points has one dip at offset (b + 8) % 69; channel 10 scans block 2, whose dip sits at offset
// 10, index 148.
TEST(ChannelSelection, DirectReceiverOverTheWholeBand) {
    // A dip in every channel's window, at a place of its own.
    auto dips = [](int k) { return (k % 69) == ((k / 69 + 8) % 69) ? 900.0 : 1000.0; };
    // Default settings: direct receiver over 45 to 870 MHz with 200 channels; 825 MHz over the 192
    // channels after the 8 non-linear ones gives the 4.297 MHz in the label.
    auto c = Compute({}, dips);
    ASSERT_TRUE(c.r.computed) << c.r.message;
    EXPECT_EQ(c.r.deltaLabel, "DeltaF= 4.297/ 0.537 MHz");
    EXPECT_EQ(c.r.message, "");
    EXPECT_EQ(c.r.window, 69);
    EXPECT_EQ(c.r.startIndex, 0);
    // A successful selection copies the sweep length into the state; the refusal test shows a
    // failed one leaves it alone.
    EXPECT_EQ(c.s.SweepLength, 200);
    EXPECT_FLOAT_EQ(c.s.RfStart, 45.0f);
    EXPECT_FLOAT_EQ(c.s.RfStop, 870.0f);
    // The non-linear channels stay at index 0; channel 199 scans block 191 from 13179, and its dip
    // offset 61 would land at 13240, past index 13200, so the flat levels tie and the first index
    // wins.
    for (int ch = 0; ch < 8; ++ch)
        EXPECT_EQ(c.s.ChannelIndex[ch], 0);
    // Channel c scans indexes (c - 8) * 69 and on.
    for (int ch = 8; ch < 199; ++ch)
        EXPECT_EQ(c.s.ChannelIndex[ch], (ch - 8) * 69 + ch % 69) << ch;
    // The last window runs into the end of the spectrum: the first of equal levels wins.
    EXPECT_EQ(c.s.ChannelIndex[199], 191 * 69);

    // Equal spacing ignores the dips: indexes step by 69 from 68 for channel 8, while the
    // non-linear channels still read 0.
    ProgramSettings spaced;
    spaced.method = Method::EquallySpaced;
    c = Compute(spaced, dips);
    EXPECT_EQ(c.s.ChannelIndex[7], 0);
    EXPECT_EQ(c.s.ChannelIndex[8], 68);
    EXPECT_EQ(c.s.ChannelIndex[9], 137);
    EXPECT_EQ(c.s.ChannelIndex[10], 206);
}

TEST(ChannelSelection, ExclusionDropsPointsAndShortensTheSpan) {
    ProgramSettings p;
    // The edges count in units of 100 Hz.
    p.lowerEdge = 1000000; // 100.0 MHz
    p.upperEdge = 1505000; // 150.5 MHz
    auto c = Compute(p);
    ASSERT_TRUE(c.r.computed);
    // With points every 0.0625 MHz, 100.0 to 150.5 MHz inclusive is 808 steps plus one, so 809
    // points are dropped.
    EXPECT_EQ(c.s.LastKept, 13200 - 809);
    // Index 879 is 45 + 879 × 0.0625 = 99.9375 MHz, the last point below the lower edge; the next
    // kept point is 150.5625.
    EXPECT_DOUBLE_EQ(c.s.KeptFrequency[879], 99.9375);
    EXPECT_DOUBLE_EQ(c.s.KeptFrequency[880], 150.5625);
    EXPECT_FLOAT_EQ(c.s.RfStop, 820.0f); // 50.5 MHz excluded, 50 taken off
    // 775 MHz left over 192 channels gives 4.036 MHz.
    EXPECT_EQ(c.r.deltaLabel, "DeltaF= 4.036/ 0.505 MHz");
    // Windows that run past the kept points fall back to the last ones.
    for (int ch = 0; ch < 200; ++ch) {
        EXPECT_GE(c.s.ChannelIndex[ch], 0);
        EXPECT_LT(c.s.ChannelIndex[ch], c.s.LastKept);
    }
}

TEST(ChannelSelection, Converters) {
    ProgramSettings usb;
    usb.converter = Converter::Usb;
    usb.rfStart = "100";
    usb.rfStop = "900";
    usb.lo = "10";
    // USB maps rf 100 to 900 with LO 10 to 90 to 890 MHz, past 870: the message warns, but the
    // selection is still computed.
    auto c = Compute(usb);
    ASSERT_TRUE(c.r.computed);
    EXPECT_EQ(c.r.message,
              "Downconverter if=rf-lo (USB) Error:\nPlease check LO-frequency, rf-startfrequency\n"
              "and rf-stopfrequency!\n(rf-LO) must be within the Sorvanta frequency range\n"
              "(45...870MHZ).");
    // The start 90 MHz sits (90 − 45) × 16 = 720 points into the spectrum.
    EXPECT_EQ(c.r.startIndex, 720);
    EXPECT_EQ(c.s.ChannelIndex[0], 720);

    ProgramSettings up;
    up.converter = Converter::Up;
    up.rfStop = "300";
    up.lo = "100";
    c = Compute(up);
    EXPECT_EQ(c.r.message, "");
    // The up-converter adds the LO: rf 45 and 300 become 145 and 400, and 145 MHz is index (145 −
    // 45) × 16 = 1600.
    EXPECT_FLOAT_EQ(c.s.RfStart, 145.0f);
    EXPECT_FLOAT_EQ(c.s.RfStop, 400.0f);
    EXPECT_EQ(c.r.startIndex, 1600);

    // LSB scans downwards from 870 MHz and stores the channels in reverse: of
    // equal levels the highest index wins.
    ProgramSettings lsb;
    lsb.converter = Converter::Lsb;
    lsb.lo = "915";
    c = Compute(lsb);
    EXPECT_EQ(c.r.message, "");
    // LSB with LO 915 starts at 915 − 45 = 870 MHz, the last index 13200.
    EXPECT_EQ(c.r.startIndex, 13200);
    for (int ch = 193; ch < 200; ++ch)
        EXPECT_EQ(c.s.ChannelIndex[ch], 13200);
    EXPECT_EQ(c.s.ChannelIndex[192], 13200 - 200); // the first pass reaches the last kept point
    EXPECT_EQ(c.s.ChannelIndex[191], 13200 - 69);
    EXPECT_EQ(c.s.ChannelIndex[190], 13200 - 138);
    lsb.lo = "2000";
    // LO 2000 puts the start at 1955 MHz; only the fixed prefix of the message is compared.
    EXPECT_EQ(Compute(lsb).r.message.substr(0, 35), "Downconverter if=lo-rf (LSB) Error:");
}

TEST(ChannelSelection, RefusesWhatItCannotCompute) {
    struct Case {
        const char* what;
        int nonLin;
        const char* sweep;
        int lower, upper;
        bool spectrum;
        const char* message;
    } cases[] = {
        {"as many channels as non-linear", 8, "8", NoEdge, NoEdge, true,
         "Sweeplength = 8 not allowed.\n It must exceed the 8 nonlinear channels"},
        {"fewer channels than non-linear", 8, "5", NoEdge, NoEdge, true,
         "Sweeplength = 5 not allowed.\n It must exceed the 8 nonlinear channels"},
        {"no channels", 0, "0", NoEdge, NoEdge, true,
         "Sweeplength = 0 not allowed.\n It must exceed the 0 nonlinear channels"},
        {"negative non-linear", -1, "200", NoEdge, NoEdge, true,
         "Sweeplength = 200 not allowed.\n It must exceed the -1 nonlinear channels"},
        {"more channels than points", 8, "13201", NoEdge, NoEdge, true,
         "Sweeplength = 13201 not allowed.\n Enter value from 10 to 400"},
        {"all excluded", 8, "200", NoEdge, 8700000, true, "No frequency is left outside the excluded range!"},
        {"no spectrum", 8, "200", NoEdge, NoEdge, false, "Please select a complete OVS-File first!"},
    };
    for (const auto& c : cases) {
        BandState s;
        LoadSpectrum(s, Flat);
        // A LastPoint of -1 stands for a spectrum that is not complete.
        if (!c.spectrum) s.LastPoint = -1;
        s.NonLinChans = c.nonLin;
        // SweepLength 77 and ChannelIndex[3] = 33 are markers: a refused selection must write
        // neither.
        s.SweepLength = 77;
        s.ChannelIndex[3] = 33;
        ProgramSettings p;
        p.sweepLength = c.sweep;
        // In the "all excluded" case an upper edge of 8700000 is 870 MHz with no lower edge, so no
        // point is kept.
        p.lowerEdge = c.lower;
        p.upperEdge = c.upper;
        ApplyExclusion(s, p.lowerEdge, p.upperEdge);
        Selection r = SelectChannels(s, p);
        EXPECT_FALSE(r.computed) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        EXPECT_EQ(s.SweepLength, 77) << c.what;
        EXPECT_EQ(s.ChannelIndex[3], 33) << c.what;
    }
}

// Start indexes off the spectrum, windows of any size and few kept points:
// every converter and method stays inside the arrays (the host build checks
// each access) and every channel names a kept point.
TEST(ChannelSelection, StaysInsideTheArraysWhateverTheSettings) {
    struct Case {
        const char* what;
        const char* sweep;
        const char* start;
        const char* stop;
        const char* lo;
        int lower, upper;
        int nonLin;
    } cases[] = {
        {"start below the band", "200", "10", "100", "0", NoEdge, NoEdge, 8},
        {"above the band", "200", "1000", "2000", "0", NoEdge, NoEdge, 8},
        {"LO far above", "50", "45", "870", "5000", NoEdge, NoEdge, 8},
        {"LO far below", "50", "45", "870", "-1e30", NoEdge, NoEdge, 8},
        {"huge span", "20", "45", "1e30", "0", NoEdge, NoEdge, 8},
        {"infinite", "20", "1e999", "-1e999", "1e999", NoEdge, NoEdge, 8},
        {"no spacing", "200", "45", "45.01", "0", NoEdge, NoEdge, 8},
        {"the most channels", "13200", "45", "870", "0", NoEdge, NoEdge, 0},
        {"few points kept", "200", "45", "870", "0", NoEdge, 8690000, 8},
        {"one point kept", "200", "45", "870", "0", 450000, 8699999, 8},
        {"one channel", "1", "45", "870", "0", NoEdge, NoEdge, 0},
    };
    // Each of the 11 cases runs under all 4 converters and both methods.
    for (const auto& c : cases)
        for (Converter conv : {Converter::Direct, Converter::Usb, Converter::Lsb, Converter::Up})
            for (Method method : {Method::MinimumDetection, Method::EquallySpaced}) {
                // Aggregate initialisation follows the member order of ProgramSettings, so the
                // fields must stay in this order.
                ProgramSettings p{c.sweep, c.start, c.stop, c.lo, c.lower, c.upper, conv, method};
                auto r = Compute(
                    p, [](int k) { return 600.0 + (k * 7919) % 1500; }, c.nonLin);
                ASSERT_TRUE(r.r.computed) << c.what;
                // The channel count comes from the state, where a computed selection stores it,
                // and not from the settings text.
                const int n = r.s.SweepLength;
                for (int ch = 0; ch < n; ++ch) {
                    ASSERT_GE(r.s.ChannelIndex[ch], 0) << c.what << " channel " << ch;
                    ASSERT_LE(r.s.ChannelIndex[ch], r.s.LastKept) << c.what << " channel " << ch;
                }
                // Marks are 1-based, channels 1 to n, and all must land within 45 to 870 MHz.
                ASSERT_TRUE(MarkProgram(r.s, conv)) << c.what;
                for (int k = 1; k <= n; ++k) {
                    ASSERT_GE(r.s.MarkFrequency[k], 45.0) << c.what;
                    ASSERT_LE(r.s.MarkFrequency[k], 870.0) << c.what;
                }
            }
}

TEST(ChannelSelection, WithoutSpacingChannelsKeepTheirLastIndex) {
    ProgramSettings p;
    // One MHz over 192 channels is less than the 0.0625 MHz point step, so the window is 0 points
    // wide.
    p.rfStop = "46"; // 1/192 MHz a channel: no point per channel
    BandState s;
    LoadSpectrum(s, Flat);
    s.NonLinChans = 8;
    s.ChannelIndex[50] = 4242;
    ApplyExclusion(s, NoEdge, NoEdge);
    Selection r = SelectChannels(s, p);
    EXPECT_TRUE(r.computed);
    EXPECT_EQ(r.window, 0);
    // With no window, selection leaves the preset index alone, and channel 49, never set, still
    // reads 0.
    EXPECT_EQ(s.ChannelIndex[50], 4242);
    EXPECT_EQ(s.ChannelIndex[49], 0);
}
