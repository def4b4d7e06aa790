/*
 * Tests reading overview spectrum files into a BandState and averaging selected ones into a new
 * file. Each test writes generated spectra into a ScratchFolder with SpectrumText, sometimes
 * replacing single point lines with WithPointLine. It then calls ReadOverview, ReadOverviewFile or
 * IntegrateSelected and checks the report, the state and the written bytes. A spectrum holds
 * OvsPoints lines from 45 to 870 MHz in steps of 0.0625, so after a good read LastPoint holds
 * 13200, the index of the last point. Failed reads and averages are checked to leave no spectrum
 * and no sums behind.
 */
#include "Overview.h"

#include "BandsTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>

using namespace bands;
using bands_test::ScratchFolder;
using bands_test::SpectrumText;

namespace {
// Levels 1000 to 1099, repeating every 100 points, so the minimum of a plain ramp is 1000.0.
double Ramp(int k) {
    return 1000.0 + (k % 100);
}

// Replaces point line k (0-based) of a spectrum text.
std::string WithPointLine(std::string text, int k, const std::string& line) {
    // Starts past the header line, then skips k point lines; the replaced part ends at the next
    // CR, so the text must have CR LF ends, and the line end itself stays in place.
    std::size_t pos = text.find('\n') + 1;
    for (int i = 0; i < k; ++i)
        pos = text.find('\n', pos) + 1;
    std::size_t end = text.find('\r', pos);
    return text.replace(pos, end - pos, line);
}
} // namespace

TEST(Overview, ACompleteFileBecomesTheSpectrum) {
    ScratchFolder dir;
    // The first point is the lowest, but never the minimum.
    dir.Write("OVS1.prn", SpectrumText([](int k) { return k == 0 ? 12.0 : k == 700 ? 2345.5 : Ramp(k); }));
    BandState s;
    OverviewReport r = ReadOverview(s, dir / "OVS1.prn");
    EXPECT_TRUE(r.complete);
    EXPECT_EQ(r.message, "");
    // The count shown is LastPoint, one less than the number of points read.
    EXPECT_EQ(r.entriesLabel, "Overview=13200 entries");
    EXPECT_EQ(r.maxLabel, "Max:       2345.5");
    EXPECT_EQ(s.LastPoint, 13200);
    EXPECT_DOUBLE_EQ(s.LevelMax, 2345.5);
    EXPECT_DOUBLE_EQ(s.LevelMin, 1000.0);
    // 45 + 13200 * 0.0625 = 870, the frequency of the last point.
    EXPECT_DOUBLE_EQ(s.OvsFrequency[13200], 870.0);
    EXPECT_DOUBLE_EQ(s.OvsLevel[13199], Ramp(13199));

    // LF line ends and a header of 79 characters read the same.
    dir.Write("OVS2.prn", std::string(79, 'h') + SpectrumText(Ramp, OvsPoints, "\n").substr(32));
    EXPECT_TRUE(ReadOverview(s, dir / "OVS2.prn").complete);
}

// Point lines on and just off the fast path of the usual form read as the
// general parse reads them, bit for bit.
TEST(Overview, PointLinesReadAsTheGeneralParseReadsThem) {
    // Each pair replaces point line i; the expected values are what strtod gives for the same
    // strings.
    const std::vector<std::pair<std::string, std::string>> points = {
        {"-0.0001", "-0.0000"},         {"12345678901.1234", "99999999999.9999"}, // widest exact
        {"123456789012.1234", "1.12345"}, {"0.1000", "  +7.5000"},  {"7.500", "5.0000e1"},
        {"\t45.0000", "- 1.0000"},       {"1.0000", "00001234.5678"},  {".5000", "3."},
        {"-123.4567", "-0.5000\r"}};
    std::string text = SpectrumText(Ramp);
    for (std::size_t i = 0; i < points.size(); ++i)
        text = WithPointLine(text, static_cast<int>(i), points[i].first + ";" + points[i].second);
    // The longest line read: 79 characters, blanks and the usual numbers.
    text = WithPointLine(text, 20, std::string(62, ' ') + "45.0000;1000.0000");
    ScratchFolder dir;
    dir.Write("OVS.prn", text);
    OverviewFile file;
    ReadOverviewFile(dir / "OVS.prn", file);
    // All OvsPoints lines count as point lines, even with an unreadable one among them.
    EXPECT_EQ(file.pointLines, OvsPoints);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double f = std::strtod(points[i].first.c_str(), nullptr), l = std::strtod(points[i].second.c_str(), nullptr);
        const bool readable = points[i].second != "- 1.0000"; // a sign apart from its number
        EXPECT_EQ(file.firstBadLine == static_cast<int>(i) + 2, !readable) << points[i].second;
        if (!readable) continue;
        // memcmp compares the bits, so the -0.0 of "-0.0000" must not come back as +0.0.
        EXPECT_EQ(std::memcmp(&file.frequency[i], &f, sizeof f), 0) << points[i].first;
        EXPECT_EQ(std::memcmp(&file.level[i], &l, sizeof l), 0) << points[i].second;
    }
    // 62 blanks plus 17 characters make the 79-character line, and its level is still read.
    EXPECT_EQ(file.level[20], 1000.0);
}

TEST(Overview, AFileThatDoesNotCheckOutIsReportedAndLeavesNoSpectrum) {
    const std::string good = SpectrumText(Ramp);
    // An overlong line, a short file or a long file reports OvsPoints minus the points read (13201
    // - 13000 = 201, 13201 - 13203 = -2). A line that fails to parse reports its file line number
    // instead, point k being line k + 2.
    const std::string missing = "The selected OVS-File is corrupted.\n";
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    } cases[] = {
        {"truncated", SpectrumText(Ramp, 13000), missing + "201 data points are missing!"},
        {"too long", SpectrumText(Ramp, 13203), missing + "-2 data points are missing!"},
        {"header of 80 characters", std::string(80, 'h') + good.substr(32),
         missing + "13201 data points are missing!"},
        {"point line of 80 characters",
         WithPointLine(good, 100, "  45.0000;1000.0000" + std::string(61, ' ')),
         missing + "13101 data points are missing!"},
        {"point line of 80 characters, numbers only",
         WithPointLine(good, 100, std::string(63, ' ') + "45.0000;1000.0000"),
         missing + "13101 data points are missing!"},
        {"empty", "", missing + "13201 data points are missing!"},
        {"non-numeric", WithPointLine(good, 500, "  76.2500;   n/a"),
         missing + "Line 502 holds no data point!"},
        {"frequency only", WithPointLine(good, 3, "  45.1875;"), missing + "Line 5 holds no data point!"},
        {"comma", WithPointLine(good, 3, "  45.1875,1000.0000"), missing + "Line 5 holds no data point!"},
        {"empty line", WithPointLine(good, 13200, ""), missing + "Line 13202 holds no data point!"},
        {"not a number", WithPointLine(good, 9, "45.5625;nan"), missing + "Line 11 holds no data point!"},
    };
    ScratchFolder dir;
    for (const auto& c : cases) {
        BandState s;
        // A good file is loaded first each time, so the checks below prove that a failed read
        // clears a spectrum already held, not just that none was loaded.
        dir.Write("good.prn", good);
        ASSERT_TRUE(ReadOverview(s, dir / "good.prn").complete);
        dir.Write("bad.prn", c.text);
        OverviewReport r = ReadOverview(s, dir / "bad.prn");
        EXPECT_FALSE(r.complete) << c.what;
        EXPECT_EQ(r.message, c.message) << c.what;
        // After a failure the maximum shows as -1, right-aligned like a real value.
        EXPECT_EQ(r.maxLabel, "Max:           -1") << c.what;
        EXPECT_EQ(s.LastPoint, -1) << c.what;
        EXPECT_FALSE(s.HasSpectrum()) << c.what;
        EXPECT_TRUE(std::all_of(s.OvsLevel.begin(), s.OvsLevel.end(), [](double v) { return v == 0.0; }))
            << c.what;
    }
    BandState s;
    // A missing file reads like an empty one.
    EXPECT_EQ(ReadOverview(s, dir / "absent.prn").message, missing + "13201 data points are missing!");
}

TEST(Overview, AveragesTheSelectedFiles) {
    ScratchFolder dir;
    dir.Write("OVS_a.prn", SpectrumText([](int k) { return 1000.0 + k % 3; }));
    dir.Write("OVS_b.PRN", SpectrumText([](int k) { return 1001.0 + k % 3; }));
    dir.Write("OVS_c.prn", SpectrumText([](int k) { return 1005.5 + k % 3; }));
    dir.Write("notes.txt", "not a spectrum");
    BandState s;
    // The current spectrum is filled with 777 so that any change made to it by averaging would
    // show.
    bands_test::LoadSpectrum(s, [](int) { return 777.0; });

    // Only .prn names are averaged, in either letter case; notes.txt is skipped, so three files
    // count.
    IntegrateResult r = IntegrateSelected(s, {"OVS_a.prn", "notes.txt", "OVS_b.PRN", "OVS_c.prn"}, dir.Dir());
    ASSERT_TRUE(r.written) << r.message;
    EXPECT_EQ(r.fileName, "OVS_Integrated(  3_files).prn");
    std::string out = dir.Read(r.fileName);
    // The header (34 bytes with CR LF) plus two 20-byte point lines; point 0 is (1000 + 1001 +
    // 1005.5) / 3 = 1002.1667, and point 1 adds 1 to each level.
    EXPECT_EQ(out.substr(0, 74), "Frequency[MHz];Amplitude RX1[mV]\r\n"
                                 " 45.0000;1002.1667\r\n"
                                 " 45.0625;1003.1667\r\n");
    // 13200 % 3 is 0, so the last point averages like point 0.
    EXPECT_EQ(out.substr(out.size() - 20), "870.0000;1002.1667\r\n");
    // One line end for the header and one for each of the 13201 points.
    EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 13202);
    // The sums are clear again and the current spectrum is untouched.
    EXPECT_TRUE(std::all_of(s.SumLevel.begin(), s.SumLevel.end(), [](double v) { return v == 0.0; }));
    EXPECT_EQ(s.OvsLevel[5], 777.0);
    EXPECT_EQ(s.LastPoint, 13200);
}

// Many files (more than two rounds of the parsing workers) with levels of every size: the
// file is what reading each with strtod, adding in list order and printing
// with "%8.4lf" gives, byte for byte.
TEST(Overview, AveragingGivesExactlyTheSumsInListOrderPrintedAsPrintfPrints) {
    ScratchFolder dir;
    // A fixed seed makes the generated files the same on every run.
    std::mt19937_64 random(18);
    const int files = 40;
    std::vector<std::string> names, texts;
    for (int i = 0; i < files; ++i) {
        std::vector<double> levels(OvsPoints);
        for (double& l : levels)
            l = std::ldexp(static_cast<double>(random() % 2000000) - 1000000, static_cast<int>(random() % 40) - 20);
        // A few lines in forms only the general parse takes.
        std::string text = SpectrumText([&](int k) { return levels[k]; });
        // "+1e3" has a sign and an exponent, and the next altered line has three and nine
        // decimals, so none of them is in the usual "%8.4lf" form.
        if (i == 3) text = WithPointLine(text, 5, "45.3125;+1e3");
        if (i == 4 || i == 37) text = WithPointLine(text, 6, "  45.375;   7.123456789");
        texts.push_back(text);
        names.push_back(Format("OVS%02i.prn", i));
        dir.Write(names.back(), text);
    }
    // The expected averages: each file's numbers are read with strtod and added in list order,
    // frequencies as well as levels, because the rounding of a sum depends on its order.
    std::vector<double> sumF(OvsPoints, 0.0), sumL(OvsPoints, 0.0);
    for (const std::string& text : texts) {
        const char* p = text.c_str();
        p = std::strchr(p, '\n') + 1;
        for (int k = 0; k < OvsPoints; ++k) {
            char* end;
            sumF[k] += std::strtod(p, &end);
            sumL[k] += std::strtod(end + 1, &end);
            p = std::strchr(end, '\n') + 1;
        }
    }
    std::string expected = "Frequency[MHz];Amplitude RX1[mV]\r\n";
    for (int k = 0; k < OvsPoints; ++k)
        expected += Format("%8.4lf;%8.4lf\r\n", sumF[k] / files, sumL[k] / files);

    BandState s;
    IntegrateResult r = IntegrateSelected(s, names, dir.Dir());
    ASSERT_TRUE(r.written) << r.message;
    // Compared as a bool so that a mismatch does not print both whole texts.
    EXPECT_TRUE(dir.Read(r.fileName) == expected);

    // The formatting alone, over values where rounding decides.
    for (double v : {0.0, -0.0, 0.00005, -0.00005, 0.00015, 1e-300, -2.5e-5, 123456789.98765, 1e17, -1e300,
                     9.99995, 99999.99995, 1.0 / 3}) {
        std::string text;
        AppendFixed4(text, v);
        EXPECT_EQ(text, Format("%8.4lf", v)) << v;
    }
    // Random integers below 2^53, of either sign, scaled by 2^-60 to 2^19; ASSERT stops at the
    // first mismatch, so a fault is reported once.
    for (int i = 0; i < 20000; ++i) {
        const double v = std::ldexp(static_cast<double>(random() % (1ull << 53)) * (random() % 2 ? 1 : -1),
                                    static_cast<int>(random() % 80) - 60);
        std::string text;
        AppendFixed4(text, v);
        ASSERT_EQ(text, Format("%8.4lf", v)) << v;
    }
}

// times copies of name followed by then, giving lists longer than one round of reading.
static std::vector<std::string> Repeated(const std::string& name, int times, std::vector<std::string> then) {
    std::vector<std::string> names(times, name);
    names.insert(names.end(), then.begin(), then.end());
    return names;
}

TEST(Overview, AveragingRefusesTooFewFilesAndFilesThatDoNotCheckOut) {
    ScratchFolder dir;
    dir.Write("a.prn", SpectrumText(Ramp));
    dir.Write("b.prn", SpectrumText(Ramp));
    dir.Write("short.prn", SpectrumText(Ramp, 13200));
    // One state serves all cases, so each case must leave SumLevel cleared for the next.
    BandState s;
    struct Case {
        std::vector<std::string> selected;
        std::string message;
    } cases[] = {
        {{}, "Please select at least two files from list for Integration!"},
        {{"a.prn"}, "Please select at least two files from list for Integration!"},
        {{"a.prn", "x.txt"}, "Please select at least two files from list for Integration!"},
        {{"a.prn", "short.prn", "b.prn"},
         "short.prn:\nThe selected OVS-File is corrupted.\n1 data points are missing!"},
        {{"a.prn", "gone.prn"},
         "gone.prn:\nThe selected OVS-File is corrupted.\n13201 data points are missing!"},
        // Past the first rounds read ahead, the first one in list order is named.
        {Repeated("a.prn", 37, {"short.prn", "gone.prn", "b.prn"}),
         "short.prn:\nThe selected OVS-File is corrupted.\n1 data points are missing!"},
    };
    for (const auto& c : cases) {
        IntegrateResult r = IntegrateSelected(s, c.selected, dir.Dir());
        EXPECT_FALSE(r.written);
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(std::all_of(s.SumLevel.begin(), s.SumLevel.end(), [](double v) { return v == 0.0; }));
    }
    // None of the failed cases created a result file, whether two or three .prn files were
    // selected.
    for (unsigned n : {2u, 3u})
        EXPECT_FALSE(dir.Exists(IntegratedFileName(n)));

    // A result that cannot be created is reported.
    std::filesystem::create_directories(dir / IntegratedFileName(2));
    IntegrateResult r = IntegrateSelected(s, {"a.prn", "b.prn"}, dir.Dir());
    EXPECT_FALSE(r.written);
    EXPECT_EQ(r.message, "Can't create file \"OVS_Integrated(  2_files).prn\"!");

    // The count is right-aligned in three places and widens beyond 999.
    EXPECT_EQ(IntegratedFileName(5), "OVS_Integrated(  5_files).prn");
    EXPECT_EQ(IntegratedFileName(12), "OVS_Integrated( 12_files).prn");
    EXPECT_EQ(IntegratedFileName(1234), "OVS_Integrated(1234_files).prn");
}
