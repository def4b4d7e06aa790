/*
 * Tests ParseStationConfig and ReadStationConfig against a small Settings record whose Keys()
 * binds each key text to one typed field. Each case parses into a fresh Settings and checks which
 * fields left their defaults, which shows which lines were taken. The cases cover lines that must
 * begin with the key, number conversion by type, overlong lines in both handling modes, a missing
 * file, bar-encoded blanks in paths, and byte-order marks, including UTF-16 files that are refused
 * with a problem text.
 */
#include "StationConfig.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using station::ConfigKey;
using station::ParseStationConfig;

namespace {
// The defaults differ from every value the cases write, so an unchanged field shows that no line
// set it.
struct Settings {
    std::string horizon = "default";
    float latitude = -1;
    int timer = -1;
    unsigned number = 7;
    double freq = 0.5;
    // Each ConfigKey holds a pointer into this Settings, so the returned list is only usable while
    // the object lives.
    std::vector<ConfigKey> Keys() {
        return {{"[horizon]=", &horizon},
                {"[latitude]=", &latitude},
                {"[timer]=", &timer},
                {"[filenumber]=", &number},
                {"[startfreq]=", &freq}};
    }
};
} // namespace

TEST(StationConfig, TakesValuesOnlyFromLinesThatBeginWithTheKey) {
    struct Case {
        const char* text;
        const char* horizon;
        float latitude;
    } cases[] = {
        {"[horizon]=5\r\n", "5", -1},
        {"[Horizon]=5\r\n", "default", -1},                   // found lower-cased, but the scan fails
        {"  [horizon]=5\r\n", "default", -1},                 // not a setting line
        {"[horizon]=5 // comment [latitude]=9\r\n", "5", -1}, // one key per line at most
        {"/* [horizon]=5 */\r\n", "default", -1},
        {"[horizon]=a b\r\n[horizon]=later\r\n", "later", -1}, // the later line wins
        {"[latitude]= 12.35    // Instrument latitude\r\n", "default", 12.35f},
        {"[latitude]=x\r\n", "default", -1},
        {"[horizon]=5", "5", -1}, // no final line end
    };
    // A fresh Settings for each case keeps a value from one case from carrying into the next.
    for (const auto& c : cases) {
        Settings s;
        ParseStationConfig(c.text, s.Keys());
        // Streaming c.text prints the input of a failing case.
        EXPECT_EQ(s.horizon, c.horizon) << c.text;
        EXPECT_FLOAT_EQ(s.latitude, c.latitude) << c.text;
    }
}

TEST(StationConfig, ConvertsNumbersAsTheScannerDoes) {
    Settings s;
    // The int key reads "010" as octal 8, while the unsigned key reads "00042" as 42, and the
    // double key stops at "MHz", so each field type is converted its own way.
    ParseStationConfig("[timer]=010\n[filenumber]=00042  // n\n[startfreq]=45.0625MHz\n", s.Keys());
    EXPECT_EQ(s.timer, 8); // a leading 0 reads as octal
    EXPECT_EQ(s.number, 42u);
    EXPECT_DOUBLE_EQ(s.freq, 45.0625);
}

TEST(StationConfig, ALineTooLongIsSkippedAndTheRestStillRead) {
    Settings s;
    // The horizon line is 10 + 230 = 240 characters, one more than the 239 that the second part
    // shows are still read, so only that line is skipped.
    std::string text = "[timer]=3\r\n[horizon]=" + std::string(230, 'x') + "\r\n[latitude]=9\r\n";
    ParseStationConfig(text, s.Keys());
    EXPECT_EQ(s.timer, 3);
    EXPECT_EQ(s.horizon, "default");
    EXPECT_FLOAT_EQ(s.latitude, 9);
    Settings t;
    // 10 + 229 = 239 characters without the line end, the longest line still taken.
    ParseStationConfig("[horizon]=" + std::string(229, 'a') + "\n", t.Keys()); // 239 characters: still read
    EXPECT_EQ(t.horizon.size(), 229u);
}

TEST(StationConfig, ALineTooLongCanEndTheReadingAfterItsStart) {
    Settings s;
    std::string text = "[timer]=3\r\n[horizon]=" + std::string(240, 'x') + "\r\n[latitude]=9\r\n";
    // With UseStartAndStop the 250-character line yields its first 239 characters, 229 of them
    // after the key, and parsing ends there, so the latitude line after it is never reached.
    ParseStationConfig(text, s.Keys(), station::OverlongConfigLine::UseStartAndStop);
    EXPECT_EQ(s.timer, 3);
    EXPECT_EQ(s.horizon, std::string(229, 'x')); // the first 239 characters
    EXPECT_FLOAT_EQ(s.latitude, -1);             // never read
}

TEST(StationConfig, MissingFileKeepsDefaults) {
    Settings s;
    // An unopenable file returns false and leaves every field at its default.
    EXPECT_FALSE(station::ReadStationConfig("no-such-dir/params.cfg", s.Keys()));
    EXPECT_EQ(s.horizon, "default");
    // BarsToBlanks turns each | into a blank.
    EXPECT_EQ(station::BarsToBlanks("c:\\My|Data\\"), "c:\\My Data\\");
}

TEST(StationConfig, APathValueCarriesBarsForItsBlanks) {
    std::string path = "default";
    // The value stops before the blanks that lead to the comment, so blanks inside a path are
    // written as bars and restored afterwards.
    ParseStationConfig("[path]=c:\\My|Data\\LC|files\\  // Default Path\r\n", {{"[path]=", &path}});
    EXPECT_EQ(station::BarsToBlanks(path), "c:\\My Data\\LC files\\");
}

// Windows editors put a byte-order mark before the first key, and save as
// UTF-16 when asked for "Unicode".
TEST(StationConfig, AByteOrderMarkIsSkippedAndUtf16Refused) {
    // The file is placed in the system temp directory with a number in its name and removed after
    // the UTF-16 cases.
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("station-config-" + std::to_string(std::rand()) + ".cfg");
    // Binary mode writes the bytes unchanged, including \r\n and the zero bytes of UTF-16.
    const auto write = [&](const std::string& text) { std::ofstream(file, std::ios::binary) << text; };
    // Widens each ASCII character to two bytes, with the zero byte first when bigEndian is set.
    const auto utf16 = [](const std::string& ascii, bool bigEndian) {
        std::string wide;
        for (char c : ascii)
            wide += bigEndian ? std::string{'\0', c} : std::string{c, '\0'};
        return wide;
    };
    const std::string settings = "[timer]=3\r\n[latitude]=9\r\n";

    // A UTF-8 byte-order mark before the first key: the read succeeds and the problem text is
    // reset from "stale" to empty.
    write("\xEF\xBB\xBF" + settings);
    Settings s;
    std::string problem = "stale";
    EXPECT_TRUE(
        station::ReadStationConfig(file.string(), s.Keys(), station::OverlongConfigLine::Skip, &problem));
    EXPECT_EQ(s.timer, 3);
    EXPECT_FLOAT_EQ(s.latitude, 9);
    EXPECT_EQ(problem, "");

    // UTF-16 little-endian with its mark, big-endian with its mark, and little-endian with no
    // mark: each is refused without setting any field.
    for (const std::string& text :
         {"\xFF\xFE" + utf16(settings, false), "\xFE\xFF" + utf16(settings, true), utf16(settings, false)}) {
        write(text);
        Settings t;
        EXPECT_FALSE(
            station::ReadStationConfig(file.string(), t.Keys(), station::OverlongConfigLine::Skip, &problem));
        EXPECT_EQ(t.timer, -1);
        // rfind with start position 0 tests that the problem text begins with "UTF-16 text".
        EXPECT_EQ(problem.rfind("UTF-16 text", 0), 0u) << problem;
    }
    std::filesystem::remove(file);

    // Only a mark at the very start is one.
    Settings u;
    // Here the mark sits after the first line, so the latitude line no longer begins with its key
    // and is not taken.
    ParseStationConfig("[timer]=3\r\n\xEF\xBB\xBF[latitude]=9\r\n", u.Keys());
    EXPECT_EQ(u.timer, 3);
    EXPECT_FLOAT_EQ(u.latitude, -1);
}
