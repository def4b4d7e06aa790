#include "StationConfig.h"

#include <gtest/gtest.h>

using station::ConfigKey;
using station::ParseStationConfig;

namespace {
struct Settings {
    std::string horizon = "default";
    float latitude = -1;
    int timer = -1;
    unsigned number = 7;
    double freq = 0.5;
    std::vector<ConfigKey> Keys() {
        return {{"[horizon]=", &horizon}, {"[latitude]=", &latitude}, {"[timer]=", &timer},
                {"[filenumber]=", &number}, {"[startfreq]=", &freq}};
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
        {"[Horizon]=5\r\n", "default", -1},                    // found lower-cased, but the scan fails
        {"  [horizon]=5\r\n", "default", -1},                  // not a setting line
        {"[horizon]=5 // comment [latitude]=9\r\n", "5", -1},  // one key per line at most
        {"/* [horizon]=5 */\r\n", "default", -1},
        {"[horizon]=a b\r\n[horizon]=later\r\n", "later", -1}, // the later line wins
        {"[latitude]= 12.35    // Instrument latitude\r\n", "default", 12.35f},
        {"[latitude]=x\r\n", "default", -1},
        {"[horizon]=5", "5", -1},                              // no final line end
    };
    for (const auto& c : cases) {
        Settings s;
        ParseStationConfig(c.text, s.Keys());
        EXPECT_EQ(s.horizon, c.horizon) << c.text;
        EXPECT_FLOAT_EQ(s.latitude, c.latitude) << c.text;
    }
}

TEST(StationConfig, ConvertsNumbersAsTheScannerDoes) {
    Settings s;
    ParseStationConfig("[timer]=010\n[filenumber]=00042  // n\n[startfreq]=45.0625MHz\n", s.Keys());
    EXPECT_EQ(s.timer, 8); // a leading 0 reads as octal
    EXPECT_EQ(s.number, 42u);
    EXPECT_DOUBLE_EQ(s.freq, 45.0625);
}

TEST(StationConfig, ALineTooLongIsSkippedAndTheRestStillRead) {
    Settings s;
    std::string text = "[timer]=3\r\n[horizon]=" + std::string(230, 'x') + "\r\n[latitude]=9\r\n";
    ParseStationConfig(text, s.Keys());
    EXPECT_EQ(s.timer, 3);
    EXPECT_EQ(s.horizon, "default");
    EXPECT_FLOAT_EQ(s.latitude, 9);
    Settings t;
    ParseStationConfig("[horizon]=" + std::string(229, 'a') + "\n", t.Keys()); // 239 characters: still read
    EXPECT_EQ(t.horizon.size(), 229u);
}

TEST(StationConfig, ALineTooLongCanEndTheReadingAfterItsStart) {
    Settings s;
    std::string text = "[timer]=3\r\n[horizon]=" + std::string(240, 'x') + "\r\n[latitude]=9\r\n";
    ParseStationConfig(text, s.Keys(), station::OverlongConfigLine::UseStartAndStop);
    EXPECT_EQ(s.timer, 3);
    EXPECT_EQ(s.horizon, std::string(229, 'x')); // the first 239 characters
    EXPECT_FLOAT_EQ(s.latitude, -1);            // never read
}

TEST(StationConfig, MissingFileKeepsDefaults) {
    Settings s;
    EXPECT_FALSE(station::ReadStationConfig("no-such-dir/params.cfg", s.Keys()));
    EXPECT_EQ(s.horizon, "default");
    EXPECT_EQ(station::BarsToBlanks("c:\\My|Data\\"), "c:\\My Data\\");
}

TEST(StationConfig, APathValueCarriesBarsForItsBlanks) {
    std::string path = "default";
    ParseStationConfig("[path]=c:\\My|Data\\LC|files\\  // Default Path\r\n", {{"[path]=", &path}});
    EXPECT_EQ(station::BarsToBlanks(path), "c:\\My Data\\LC files\\");
}
