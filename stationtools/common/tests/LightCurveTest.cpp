/*
 * Checks the light-curve readers against each other and against sscanf. The stream line reader and
 * the whole-text splitter must yield the same lines, and ScanLightCurveSample must match
 * "%f,%f,..." bit for bit. ReadLightCurveText must match a line-by-line reference built from the
 * public pieces. The remaining tests pin the reading rules on small texts: the line after a
 * header, values carried from the previous sample, pieces at the 179-character limit, the sample
 * limit, both layouts and file names.
 */
#include "LightCurve.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <random>
#include <sstream>

using namespace station;

namespace {

// Default options mean ten channels, 9999 samples and SkipLineAfterHeader.
LightCurve Read(const std::string& text, float* freq, LightCurveReadOptions options = {}) {
    std::istringstream in(text);
    return ReadLightCurve(in, options, freq);
}

std::vector<std::string> Lines(const std::string& text) {
    std::istringstream in(text);
    LightCurveLineReader reader(in);
    std::vector<std::string> out;
    std::string line;
    while (reader.Next(line))
        out.push_back(line);
    return out;
}

// Ten frequencies and a CR LF. Each test that reads data puts one throwaway line after it.
const char* kHeader =
    "Time_UT,45.5MHz,150.25MHz,245MHz,327MHz,408MHz,610MHz,1415MHz,2695MHz,4995MHz,8800MHz\r\n";

} // namespace

TEST(LightCurve, ReadsHeaderSkipsSecondLineAndStoresSamples) {
    float freq[10] = {};
    std::string text = std::string(kHeader) + "1,2,3,4,5,6,7,8,9,10,11\r\n" + // second line: never data
                       "6.5,1,2,3,4,5,6,7,8,9,10\r\n" + "  6.75, 11,-2e1,3.5,4,5,6,7,8,9,10\r\n";
    LightCurve c = Read(text, freq);
    EXPECT_FLOAT_EQ(freq[0], 45.5f);
    EXPECT_FLOAT_EQ(freq[1], 150.25f);
    EXPECT_FLOAT_EQ(freq[9], 8800.f);
    ASSERT_EQ(c.Samples(), 2u);
    EXPECT_FLOAT_EQ(c.Time(0), 6.5f);
    EXPECT_FLOAT_EQ(c.Value(0, 9), 10.f);
    EXPECT_FLOAT_EQ(c.Time(1), 6.75f); // blanks before numbers convert
    EXPECT_FLOAT_EQ(c.Value(1, 0), 11.f);
    EXPECT_FLOAT_EQ(c.Value(1, 1), -20.f);
}

TEST(LightCurve, ColumnsThatDoNotConvertKeepThePreviousSamplesValues) {
    float freq[10] = {};
    std::string text = std::string(kHeader) + "x\r\n" +
                       "1.0,1,2,3\r\n" +                           // short first line: the rest start at 0
                       "2.0,10,20 ,30,40,50,60,70,80,90,100\r\n" + // blank before the comma stops the scan
                       "3.0,x,7,7,7,7,7,7,7,7,7\r\n";
    LightCurve c = Read(text, freq);
    ASSERT_EQ(c.Samples(), 3u);
    // Where a scan stops, the remaining columns carry the earlier values. Row 2 keeps 3 and the
    // zeros from channel 2 on. Row 3 keeps all ten, including 10 and 20 from row 2.
    const float expected[3][11] = {{1, 1, 2, 3, 0, 0, 0, 0, 0, 0, 0},
                                   {2, 10, 20, 3, 0, 0, 0, 0, 0, 0, 0},
                                   {3, 10, 20, 3, 0, 0, 0, 0, 0, 0, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_FLOAT_EQ(c.Time(i), expected[i][0]) << i;
        for (int k = 0; k < 10; ++k)
            EXPECT_FLOAT_EQ(c.Value(i, k), expected[i][k + 1]) << i << "," << k;
    }
}

TEST(LightCurve, LastLineCountsWithOrWithoutLineBreak) {
    for (const char* tail : {"", "\n", "\r\n"}) {
        float freq[10] = {};
        std::string text = std::string(kHeader) + "skip\n1,1,1,1,1,1,1,1,1,1,1\n2,2,2,2,2,2,2,2,2,2,2" + tail;
        LightCurve c = Read(text, freq);
        ASSERT_EQ(c.Samples(), 2u) << "tail " << std::string(tail).size();
        EXPECT_FLOAT_EQ(c.Time(1), 2.f);
    }
}

TEST(LightCurve, LinesLongerThanTheReadSplitIntoPieces) {
    std::string exact(kLightCurveLineMax, 'a');
    // A piece of exactly 179 characters followed by its line end gives no extra empty line,
    // because the CR LF or LF goes with it.
    EXPECT_EQ(Lines(exact + "\r\nb"), (std::vector<std::string>{exact, "b"}));
    EXPECT_EQ(Lines(exact + "\nb"), (std::vector<std::string>{exact, "b"}));
    // A lone CR is no line end, so "d\re" stays one line.
    EXPECT_EQ(Lines(exact + "c\n\nd\re"),
              (std::vector<std::string>{exact, "c", "", "d\re"})); // an empty line stays a line
    EXPECT_TRUE(Lines("").empty());

    // The remainder of a long data line is scanned as a sample of its own.
    float freq[10] = {};
    // The 2 + 174 blanks + 3 = 179 characters fill the first piece, which scans as time 5 and
    // value 7.5; "8,9" becomes a second sample.
    std::string longLine = "5," + std::string(kLightCurveLineMax - 2 - 3, ' ') + "7.5" + "8,9";
    LightCurve c = Read(std::string(kHeader) + "skip\n" + longLine + "\n", freq);
    ASSERT_EQ(c.Samples(), 2u);
    EXPECT_FLOAT_EQ(c.Value(0, 0), 7.5f);
    EXPECT_FLOAT_EQ(c.Time(1), 8.f);
    EXPECT_FLOAT_EQ(c.Value(1, 0), 9.f);
}

TEST(LightCurve, WholeTextGivesTheSameLinesAsTheStream) {
    const auto textLines = [](const std::string& text) {
        LightCurveTextLines reader(text);
        std::vector<std::string> out;
        std::string_view line;
        while (reader.Next(line))
            out.emplace_back(line);
        return out;
    };
    const std::string exact(kLightCurveLineMax, 'a'), shorter(kLightCurveLineMax - 1, 'b');
    std::vector<std::string> texts = {"", "\n", "\r", "\r\n", "a", "a\r", "a\r\r\n\n", exact, exact + "\r",
                                      exact + "\r\n", exact + "\n\n", exact + "\rx", shorter + "\r\n",
                                      shorter + "\rx\n", exact + exact + "\r\n" + exact};
    // Random texts of few characters, so that line ends meet the limit often.
    std::mt19937 random(27);
    const char alphabet[] = {'x', '\r', '\n', ','};
    for (int i = 0; i < 1000; ++i) {
        std::string t(random() % 500, 'x');
        for (char& c : t)
            c = random() % 8 ? 'x' : alphabet[random() % 4];
        // A prefix of 177 to 180 'y' puts the first line end just before, at or just after the 179
        // limit.
        if (i % 3 == 0) t.insert(0, std::string(kLightCurveLineMax - 2 + random() % 4, 'y'));
        texts.push_back(t);
    }
    for (const std::string& t : texts)
        ASSERT_EQ(textLines(t), Lines(t)) << t;
}

// The reader's own parse of a sample must give what the scanner gives, bit for
// bit, whatever the line holds.
TEST(LightCurve, SamplesConvertExactlyAsTheScannerConverts) {
    std::vector<std::string> fields = {"0", "-0", "13.5", ".5", "5.", "-.25", "1e5", "1E+05", "2.5e-3", "  7",
                                       "\t8", "3.4028235e38", "3.5e38", "1e-46", "1.4e-45", "123456789012345678901",
                                       "0.1000000000000000055511151231257827", "16777217", "+4", "inf", "nan",
                                       "0x1p3", "1e", "1.2.3", "4 ", "", "-", ".", "9x", "1e+", "5-3", "  -6.5e1",
                                       "16777215", "16777216", "1677721.6", "0.1", "0.0000001", "1234567.0",
                                       "0.1234567891", "0.0000000001", "-0.00", "00000000.5", "8.3886075"};
    std::mt19937 random(2024);
    for (int i = 0; i < 8000; ++i) {
        // Decimal numbers of every length, with and without exponents.
        std::string f = random() % 4 == 0 ? "-" : "";
        for (int d = 1 + random() % 12; d > 0; --d)
            f += static_cast<char>('0' + random() % 10);
        if (random() % 2) {
            f += '.';
            for (int d = random() % 12; d > 0; --d)
                f += static_cast<char>('0' + random() % 10);
        }
        if (random() % 4 == 0) f += "e" + std::to_string(static_cast<int>(random() % 80) - 40);
        if (random() % 3 == 0) f = f.substr(0, 1 + random() % 9); // short, as the acquisition program writes
        fields.push_back(f);
    }
    constexpr int kChannels = 3;
    // Each line takes four fields 7 apart in the list, so every field meets every column. Every
    // fifth line gets surplus fields that the scan must leave alone.
    for (std::size_t i = 0; i < fields.size(); ++i) {
        std::string line;
        for (int k = 0; k <= kChannels; ++k)
            line += (k ? "," : "") + fields[(i + k * 7) % fields.size()];
        if (i % 5 == 0) line += ",99,tail";
        float scanner[kChannels + 1], reader[kChannels + 1];
        // Both arrays start from the same non-zero values, so the fields a scan never reaches are
        // compared too.
        for (int k = 0; k <= kChannels; ++k)
            scanner[k] = reader[k] = -1.25f * static_cast<float>(k + 1);
        int n = std::sscanf(line.c_str(), "%f,%f,%f,%f", scanner, scanner + 1, scanner + 2, scanner + 3);
        // sscanf returns EOF, a negative value, when input ends before the first conversion, as
        // for an empty line; the reader counts that as 0.
        ASSERT_EQ(ScanLightCurveSample(line, reader, kChannels), n < 0 ? 0 : n) << line;
        ASSERT_EQ(std::memcmp(scanner, reader, sizeof reader), 0) << line;
    }
}

// The whole-text reader parses usual sample lines before it splits them: it
// must give what splitting the lines first and scanning each gives, around
// line ends, line limits and odd lines.
TEST(LightCurve, WholeTextReaderGivesWhatLineByLineScanningGives) {
    const auto byLines = [](const std::string& text, const LightCurveReadOptions& o, float* freq) {
        std::istringstream in(text);
        LightCurveLineReader reader(in);
        LightCurve c;
        c.channels = o.channels;
        float sample[kLightCurveMaxChannels + 1] = {};
        std::string line;
        // The limit is tested before the next line is read, so reading stops as soon as maxSamples
        // samples are stored.
        for (std::size_t no = 1; c.Samples() < o.maxSamples && reader.Next(line); ++no) {
            if (IsLightCurveHeader(line)) {
                ScanLightCurveHeader(line, freq, c.channels);
                if (o.layout == LightCurveLayout::SkipLineAfterHeader && reader.Next(line)) ++no;
                continue;
            }
            if (o.layout == LightCurveLayout::FirstTwoLinesNoData && no <= 2) continue;
            // sample is never reset between lines, so a field that fails keeps the previous line's
            // value, starting from zeros.
            ScanLightCurveSample(line, sample, c.channels);
            c.cells.insert(c.cells.end(), sample, sample + c.channels + 1);
        }
        return c;
    };
    std::mt19937 random(17);
    const auto number = [&] {
        std::string n = random() % 3 == 0 ? "-" : "";
        n += std::to_string(random() % 300) + "." + std::to_string(random() % 100000);
        return n;
    };
    const char* odd[] = {"", "\r", " ", "\n", "\r\n", ",", "x", "1e3", "Time_UT,5MHz", "  ", "\t", "7 ", "-"};
    for (int t = 0; t < 300; ++t) {
        std::string text = t % 2 ? kHeader : "";
        for (int l = 0, lines = random() % 40; l < lines; ++l) {
            // Four lines in five have the full 11 fields. The rest have 0 to 12 fields, fewer or
            // more than a ten-channel sample holds.
            const int fields = random() % 5 ? 11 : static_cast<int>(random() % 13);
            std::string line;
            for (int k = 0; k < fields; ++k) {
                line += (k ? "," : "") + std::string(random() % 6 == 0 ? random() % 4 : 0, ' ') + number();
                if (random() % 25 == 0) line += odd[random() % std::size(odd)];
            }
            // A prefix of 99 to 108 blanks can push a full line past the 179-character limit, so
            // the sample is cut into pieces mid-field.
            if (random() % 10 == 0) line.insert(0, std::string(kLightCurveLineMax - 80 + random() % 10, ' '));
            text += line + (random() % 4 ? "\r\n" : random() % 2 ? "\n" : odd[random() % std::size(odd)]);
        }
        for (auto layout : {LightCurveLayout::SkipLineAfterHeader, LightCurveLayout::FirstTwoLinesNoData}) {
            // Channels run from 1 to 10 and the sample limit from 1 to 50, so many texts hit the
            // limit before their end.
            LightCurveReadOptions o{static_cast<int>(1 + random() % 10), 1 + random() % 50, layout};
            float f1[10] = {}, f2[10] = {};
            const LightCurve whole = ReadLightCurveText(text, o, f1);
            const LightCurve lines = byLines(text, o, f2);
            ASSERT_EQ(whole.cells.size(), lines.cells.size()) << text;
            // The empty test keeps memcmp away from the data pointers of empty vectors.
            ASSERT_TRUE(whole.cells.empty() ||
                        std::memcmp(whole.cells.data(), lines.cells.data(), whole.cells.size() * sizeof(float)) == 0)
                << text;
            ASSERT_EQ(std::memcmp(f1, f2, sizeof f1), 0) << text;
        }
    }
}

TEST(LightCurve, HeaderWithFewerFrequenciesKeepsTheOthers) {
    float freq[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    // Two frequencies convert, so freq[2..9] keep their values; "skip" goes as the line after the
    // header.
    Read("Time_UT,45MHz,46MHz\nskip\n", freq);
    EXPECT_FLOAT_EQ(freq[0], 45.f);
    EXPECT_FLOAT_EQ(freq[1], 46.f);
    EXPECT_FLOAT_EQ(freq[2], 3.f);
    // Found anywhere in a line, but read from its start: a misplaced mark converts nothing.
    Read("x Time_UT,99MHz\n", freq);
    EXPECT_FLOAT_EQ(freq[0], 45.f);
}

TEST(LightCurve, LayoutsDifferOnlyWhereTheSecondLineIsNotWhereExpected) {
    const std::string text = "junk\nTime_UT,45MHz,46MHz,47MHz,48MHz\n1,1,1,1,1\n2,2,2,2,2\n";
    float freq[10] = {};
    // dailycurves: the first line is a (failed) sample, the line after the header goes.
    LightCurve daily = Read(text, freq);
    ASSERT_EQ(daily.Samples(), 2u);
    // Time 0 comes from the all-zero start sample, since "junk" converts nothing.
    EXPECT_FLOAT_EQ(daily.Time(0), 0.f);
    EXPECT_FLOAT_EQ(daily.Time(1), 2.f);
    // fluxview: the first two lines are never data, the third channel is the last kept.
    float three[3] = {};
    // Three channels write only three[0..2], so the header's fourth frequency, 48, never reaches
    // the three-element array; each sample holds 4 cells.
    LightCurve flux = Read(text, three, {3, 40000, LightCurveLayout::FirstTwoLinesNoData});
    EXPECT_FLOAT_EQ(three[2], 47.f);
    ASSERT_EQ(flux.Samples(), 2u);
    EXPECT_EQ(flux.cells, (std::vector<float>{1, 1, 1, 1, 2, 2, 2, 2}));
}

TEST(LightCurve, StopsAtTheSampleLimit) {
    std::string text = std::string(kHeader) + "skip\n";
    for (int i = 0; i < 20; ++i)
        text += std::to_string(i) + ",1,2,3,4,5,6,7,8,9,10\n";
    float freq[10] = {};
    LightCurveReadOptions options;
    // Times 0 to 19 are offered; the 15th stored sample, time 14, ends the read.
    options.maxSamples = 15;
    LightCurve c = Read(text, freq, options);
    ASSERT_EQ(c.Samples(), 15u);
    EXPECT_FLOAT_EQ(c.Time(14), 14.f);
}

TEST(LightCurve, FileNamesAndMissingFiles) {
    // Month and day are padded to two digits, and an empty folder gives the bare name.
    EXPECT_EQ(LightCurveFileName("C:\\S\\LightCurves\\", 2024, 3, 7, "SFU", "VESK"),
              "C:\\S\\LightCurves\\LC20240307_SFU_VESK.txt");
    EXPECT_EQ(LightCurveFileName("", 1999, 12, 31, "ADU", "x"), "LC19991231_ADU_x.txt");
    float freq[10] = {};
    EXPECT_FALSE(ReadLightCurveFile("no-such-folder/LC.txt", {}, freq).has_value());
    // Reading into reused storage: a file that does not open leaves the curve.
    LightCurve kept = Read(std::string(kHeader) + "skip\n1,2,3,4,5,6,7,8,9,10,11\n", freq);
    std::string bytes = "old";
    EXPECT_FALSE(ReadLightCurveFile("no-such-folder/LC.txt", {}, freq, kept, bytes));
    ASSERT_EQ(kept.Samples(), 1u);
    EXPECT_FLOAT_EQ(kept.Value(0, 9), 11.f);
}
