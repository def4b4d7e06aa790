/*
 * Checks the texts written for a station against golden files, byte for byte, and tests the
 * helpers these texts rely on. The values a user types go into StationValues; ConvertPosition
 * turns them into a Position, and MakeSite builds a StationSite from a drive letter and
 * InstrumentNumber. The instrument, scheduler, frequency-generator, web-generator and plotter
 * texts and the upload script are then built from these and the fixed kStamp, so the output is the
 * same on every run. Later tests cover number reading, coordinate formatting, Perl escaping of the
 * password and FIT name, the FIT name check, reading written files back through
 * ParseStationConfig, and raw file reading and writing.
 */
#include "StationConfig.h"
#include "StationFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>

using namespace station;

namespace {

// Reads a file from STATION_GOLDEN_DIR; a failed read is recorded as a test failure, and the bytes
// returned are then whatever ReadFileBytes left.
std::string Golden(const std::string& name) {
    std::string bytes;
    EXPECT_TRUE(ReadFileBytes(std::string(STATION_GOLDEN_DIR) + "/" + name, bytes)) << name;
    return bytes;
}

// A fixed time stamp, so generated texts that carry a stamp can match the golden files exactly.
const Stamp kStamp{2024, 3, 5, 6, 7, 8};

// Values as a user might type them: an altitude that is no number and a password full of
// characters that Perl treats specially.
StationValues Typed() {
    StationValues v;
    v.serialPort = "COM3";
    v.fitName = "NORVESK-TL";
    v.titleComment = "Quendrel-Institute";
    v.location = "Tolvarin";
    v.latitude = "12.345"; // rounds up in both files
    v.longitude = "0";
    v.altitude = "abc"; // no number
    v.instrument = "7";
    v.agcLevel = "200";
    v.horizon = "-2";
    v.ftpPassword = "p\"a$s@w\\o%rd";
    return v;
}

} // namespace

TEST(StationFiles, DefaultsMatchTheGoldenFiles) {
    StationValues v;
    // A default StationValues with drive 'c' gives the baseline set of golden files.
    StationSite site = MakeSite('c', InstrumentNumber(v.instrument));
    Position p = ConvertPosition(v);
    EXPECT_EQ(InstrumentConfigText(v, p, site, kStamp), Golden("defaults-sorvanta.cfg"));
    EXPECT_EQ(SchedulerConfigText(v, p, site, kStamp), Golden("defaults-autosched.cfg"));
    EXPECT_EQ(FrequencyGeneratorConfigText(site, kStamp), Golden("defaults-params.cfg"));
    EXPECT_EQ(WebGeneratorConfigText(site, kStamp), Golden("defaults-wwwpar.cfg"));
    EXPECT_EQ(PlotterConfigText(site), Golden("defaults-fluxview.cfg"));
    EXPECT_EQ(PythonPlotterConfigText(site), Golden("defaults-fluxview-python.cfg"));
    // The upload script is produced from the template ftpupload.pl.src rather than from scratch.
    EXPECT_EQ(UploadScriptText(Golden("ftpupload.pl.src"), site, v.fitName, v.ftpPassword),
              Golden("defaults-ftpupload.pl"));
}

TEST(StationFiles, TypedValuesMatchTheGoldenFiles) {
    StationValues v = Typed();
    // The drive is given in upper case, and instrument "7" gives the root SORVANTA-07.
    StationSite site = MakeSite('D', InstrumentNumber(v.instrument));
    EXPECT_EQ(site.root, "SORVANTA-07");
    Position p = ConvertPosition(v);
    EXPECT_EQ(InstrumentConfigText(v, p, site, kStamp), Golden("typed-sorvanta.cfg"));
    EXPECT_EQ(SchedulerConfigText(v, p, site, kStamp), Golden("typed-autosched.cfg"));
    EXPECT_EQ(UploadScriptText(Golden("ftpupload.pl.src"), site, v.fitName, v.ftpPassword),
              Golden("typed-ftpupload.pl"));
}

TEST(StationFiles, CoordinatesTakeHemisphereAndRounding) {
    // A negative latitude writes S, a negative longitude E, and zero or positive longitude W; the
    // instrument file writes the size as 000.00 and the height as 0000.0 with its sign, while the
    // scheduler keeps the sign in a 6-wide field: -0.004 becomes "S,000.00" and " -0.00".
    struct Case {
        const char *lat, *lon, *alt;
        const char *latLine, *lonLine, *heightLine; // instrument file
        const char* schedLat;                       // scheduler file
    } cases[] = {
        {"-40.5", "-60.2", "430", "[latitude]=S,040.50 ", "[longitude]=E,060.20 ", "[height]=0430.0 ",
         "-40.50"},
        {"0", "0", "0", "[latitude]=N,000.00 ", "[longitude]=W,000.00 ", "[height]=0000.0 ", "  0.00"},
        {"12.345", "8.1", "1234.56", "[latitude]=N,012.35 ", "[longitude]=W,008.10 ", "[height]=1234.6 ",
         " 12.35"},
        {"-0.004", "179.999", "-3", "[latitude]=S,000.00 ", "[longitude]=W,180.00 ", "[height]=-003.0 ",
         " -0.00"},
    };
    StationSite site = MakeSite('c', 1);
    for (const auto& c : cases) {
        StationValues v;
        v.latitude = c.lat;
        v.longitude = c.lon;
        v.altitude = c.alt;
        Position p = ConvertPosition(v);
        std::string inst = InstrumentConfigText(v, p, site, kStamp);
        std::string sched = SchedulerConfigText(v, p, site, kStamp);
        // Searching from the preceding \r\n anchors each line at its start, and the trailing blank
        // in the expected text fixes where the value ends.
        EXPECT_NE(inst.find(std::string("\r\n") + c.latLine), std::string::npos) << c.lat;
        EXPECT_NE(inst.find(std::string("\r\n") + c.lonLine), std::string::npos) << c.lon;
        EXPECT_NE(inst.find(std::string("\r\n") + c.heightLine), std::string::npos) << c.alt;
        // In the scheduler file the latitude is followed by four blanks and a // comment.
        EXPECT_NE(sched.find(std::string("\r\n[latitude]=") + c.schedLat + "    //"), std::string::npos)
            << c.lat;
    }
}

TEST(StationFiles, TextsBecomeNumbersAsAtofAndAtolRead) {
    struct Case {
        const char* text;
        float number;
    } numbers[] = {{"-40.5", -40.5f}, {"  7.25abc", 7.25f}, {"12,5", 12}, {".5", 0.5f}, {"-.5e1", -5},
                   {"3e", 3},         {"abc", 0},           {"", 0},      {"nan", 0},   {"inf", 0},
                   {"0x10", 0},       {"1e400", 0},         {"-", 0}};
    // Reading stops at the first character that cannot continue a number ("12,5" gives 12 and "3e"
    // gives 3), while nan, inf, hexadecimal and the out-of-range 1e400 all give 0 here.
    for (const auto& c : numbers)
        EXPECT_FLOAT_EQ(LeadingNumber(c.text), c.number) << c.text;

    struct Root {
        const char* text;
        const char* root;
    } roots[] = {{"01", "SORVANTA-01"},   {"7", "SORVANTA-07"},    {"abc", "SORVANTA-00"},
                 {" 05x", "SORVANTA-05"}, {"123", "SORVANTA-123"}, {"", "SORVANTA-00"}};
    // InstrumentNumber skips a leading blank and stops at trailing letters, with no digits giving
    // 0, and StationRoot pads the number to at least two digits: 123 stays three digits wide.
    for (const auto& c : roots)
        EXPECT_EQ(StationRoot(InstrumentNumber(c.text)), c.root) << c.text;

    // The drive letter is lowered, and anything that is not a letter throws std::invalid_argument.
    EXPECT_EQ(MakeSite('E', 2).drive, 'e');
    EXPECT_THROW(MakeSite('1', 2), std::invalid_argument);
    EXPECT_THROW(MakeSite('"', 2), std::invalid_argument);
}

TEST(StationFiles, UploadScriptLinesOutsideTheMarkersPassUnchanged) {
    StationSite site = MakeSite('c', 1);
    // An empty template gives an empty script.
    EXPECT_EQ(UploadScriptText("", site, "X", "p"), "");
    // %d and %s pass literally; a line ending in \r\n or \n comes out ending in \n\n, a lone \r
    // inside a line stays, and a last line with no end gets one \n.
    EXPECT_EQ(UploadScriptText("a 100%d %s\r\nb\rc\n\nlast", site, "X", "p"),
              "a 100%d %s\n\nb\rc\n\n\n\nlast\n");
    // The first marker in the table decides, wherever the others are.
    EXPECT_EQ(UploadScriptText("$ftp->login my $SourcePath = 1\n", site, "X", "p"),
              "  my $SourcePath = 'c:/SORVANTA-01/FITfiles';\n\r\n");
}

TEST(StationFiles, PasswordIsEscapedForAPerlDoubleQuotedString) {
    struct Case {
        const char *typed, *escaped;
    } cases[] = {{"qqqqqqq", "qqqqqqq"},      {"50%off", "50%off"},
                 {"a\"b", "a\\\"b"},          {"$HOME@x", "\\$HOME\\@x"},
                 {"back\\", "back\\\\"},      {"t\tn\nr\r", "t\\x{09}n\\x{0a}r\\x{0d}"},
                 {"\x7f\xe9", "\\x{7f}\xe9"}, {"'single'", "'single'"}};
    // A double quote, $, @ and backslash get a backslash, while tab, newline, carriage return and
    // DEL become \x{..} hex escapes; bytes above 0x7f, % and single quotes pass unchanged.
    for (const auto& c : cases)
        EXPECT_EQ(PerlDoubleQuoted(c.typed), c.escaped) << c.typed;
}

TEST(StationFiles, FitNameIsQuotedForThePerlPatternAndUnusableNamesAreRefused) {
    StationSite site = MakeSite('c', 1);
    // A template line with the placeholder XCOUNTRY where the FIT name goes.
    const std::string line = "    if ($filename =~ /^XCOUNTRY_(\\d\\d\\d\\d)(\\d\\d)(\\d\\d)_.*\\.fit?$/)\n";
    struct Case {
        const char *typed, *pattern;
    } cases[] = {
        {"NORVESK-TL", "NORVESK-TL"},
        {"A.B+C", "A\\.B\\+C"},
        {"x$y@z", "x\\$y\\@z"},
        {"a)/;system('rm');#", "a\\)\\/\\;system\\(\\'rm\\'\\)\\;\\#"},
        {"[a]{1}^%", "\\[a\\]\\{1\\}\\^\\%"},
        {"\xd6RNVESK", "\xd6RNVESK"},
    };
    for (const Case& c : cases) {
        // Every punctuation character except - gets a backslash, including % and the single quote,
        // while letters, digits and bytes above 0x7f stay as typed.
        EXPECT_EQ(PerlRegexQuoted(c.typed), c.pattern) << c.typed;
        // In the script the placeholder is replaced by the quoted name, the line gains one leading
        // blank and ends in \n\n\n\n.
        EXPECT_EQ(UploadScriptText(line, site, c.typed, "p"),
                  std::string("     if ($filename =~ /^") + c.pattern +
                      "_(\\d\\d\\d\\d)(\\d\\d)(\\d\\d)_.*\\.fit?$/)\n\n\n\n")
            << c.typed;
    }
    for (const char* usable : {"XCOUNTRY", "NORVESK-TL", "A.B+C", "x$y@z", "\xd6RNVESK"})
        EXPECT_EQ(FitNameProblem(usable), "") << usable;
    for (const char* unusable : {"", "a b", "a\tb", "a/b", "a\\b", "a:b", "a*", "a?", "a\"b", "<a>", "a|b", "\x7f"})
        EXPECT_NE(FitNameProblem(unusable), "") << unusable;
    // The full message that is shown for a refused name.
    EXPECT_EQ(FitNameProblem("a/b"), "Error: the filename for FIT-files \"a/b\" cannot be used: it must not be "
                                     "empty and must not contain blanks, control characters or any of "
                                     "\\ / : * ? \" < > |. Nothing was installed.");
}

TEST(StationFiles, ReadersFindWhatTheWritersWrote) {
    StationValues v = Typed();
    StationSite site = MakeSite('d', InstrumentNumber(v.instrument));
    Position p = ConvertPosition(v);
    std::string title, lcpath, horizon;
    float latitude = -1, longitude = -1, height = -1;
    // Writers and readers are checked together: the generated texts are parsed back with the same
    // keys that the tools read.
    ParseStationConfig(InstrumentConfigText(v, p, site, kStamp),
                       {{"[titlecomment]=", &title}, {"[lcpath]=", &lcpath}});
    ParseStationConfig(SchedulerConfigText(v, p, site, kStamp), {{"[latitude]=", &latitude},
                                                                 {"[longitude]=", &longitude},
                                                                 {"[height]=", &height},
                                                                 {"[horizon]=", &horizon}});
    EXPECT_EQ(title, "Quendrel-Institute");
    // The light-curve path is built from drive and root with backslashes and ends in one.
    EXPECT_EQ(lcpath, "d:\\SORVANTA-07\\LightCurves\\");
    // 12.345 was written rounded to two places, so 12.35 is read back.
    EXPECT_FLOAT_EQ(latitude, 12.35f);
    EXPECT_FLOAT_EQ(longitude, 0);
    // Altitude "abc" reads as no number, so the height written and read back is 0.
    EXPECT_FLOAT_EQ(height, 0);
    EXPECT_EQ(horizon, "-2");
}

TEST(StationFiles, FilesThatCannotBeOpenedAreReported) {
    std::string bytes = "x";
    // A missing folder makes both reading and writing return false.
    EXPECT_FALSE(ReadFileBytes("no-such-folder/ftpupload.pl.src", bytes));
    EXPECT_FALSE(WriteFileBytes("no-such-folder/sorvanta.cfg", "text"));
    const std::string path = "station-files-test.tmp";
    // The string is built with an explicit length of 6, so the embedded zero byte is kept, and the
    // round trip shows that \r\n and a byte above 0x7f pass unchanged.
    ASSERT_TRUE(WriteFileBytes(path, std::string("a\r\n\xB0\0b", 6)));
    ASSERT_TRUE(ReadFileBytes(path, bytes));
    EXPECT_EQ(bytes, std::string("a\r\n\xB0\0b", 6));
    std::remove(path.c_str());
}
