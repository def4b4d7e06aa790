/*
 * Checks how planetary term series load and how the ephemeris driver reacts to bad series files.
 * One test loads, evaluates and releases the Earth's terms in a TermSlots. The BrokenSeries
 * fixture copies the Sun fixture's index and data files into a scratch folder, alters their bytes
 * and runs ComputeEphemeris for the Sun on the copies. Each altered file must give kSeriesCorrupt
 * with no rise, transit or set, and each missing file must give its own status. A last test checks
 * which body numbers the driver accepts.
 */
#include "Ephemeris.h"
#include "PlanetSeries.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <vector>

using namespace ephem;

namespace {

// A missing or unreadable file gives an empty vector, because the failed stream's iterator equals
// the end iterator at once.
std::vector<unsigned char> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Writes the value low byte first, the order the index file is read in: -3 becomes 0xFD then 0xFF.
void PutInt16(std::vector<unsigned char>& b, std::size_t at, int16_t v) {
    b[at] = static_cast<unsigned char>(v & 0xff);
    b[at + 1] = static_cast<unsigned char>((v >> 8) & 0xff);
}

TEST(PlanetSeries, LoadsTheEarthFromTheFixture) {
    TermSlots slots(testdata::kSunSeries);
    // Loading an empty record still succeeds, so kOk alone does not prove that terms were loaded.
    EXPECT_EQ(slots.LoadPlanetTerms(kSun), SeriesStatus::kOk); // the Sun's record is empty
    EXPECT_EQ(slots.LoadPlanetTerms(kEarth), SeriesStatus::kOk);
    EXPECT_TRUE(slots.Loaded(kEarth));
    // A body number past the last record is accepted without loading anything; only Loaded tells
    // the two apart.
    EXPECT_EQ(slots.LoadPlanetTerms(12), SeriesStatus::kOk); // beyond the records: nothing
    EXPECT_FALSE(slots.Loaded(12));

    // Meeus 32.a: the Earth on 1992 December 20, 0 h TD (VSOP87 of date).
    const Spherical e = EvaluateSeries(PlanetTerms{}, 0);
    // A series with no terms sums to zero, so no term can be read out of an empty vector.
    EXPECT_EQ(e.radius, 0);
    // The time argument is in Julian centuries from J2000: (2448976.5 - 2451545.0) / 36525 is
    // about -0.0703.
    const Spherical earth = slots.Heliocentric(kEarth, (2448976.5 - 2451545.0) / 36525);
    EXPECT_NEAR(earth.lon * astro::kRadToDeg, 88.35704, 1e-4);
    EXPECT_NEAR(earth.radius, 0.983824, 1e-5);

    // Releasing one body clears its slot and lets it load again; ReleaseAll then clears every
    // slot.
    slots.ReleasePlanetTerms(kEarth);
    EXPECT_FALSE(slots.Loaded(kEarth));
    ASSERT_EQ(slots.LoadPlanetTerms(kEarth), SeriesStatus::kOk);
    slots.ReleaseAll();
    EXPECT_FALSE(slots.Loaded(kEarth));
}

class BrokenSeries : public ::testing::Test {
  protected:
    void SetUp() override {
        index = ReadAll(testdata::kSunSeries + "/PLANETS.NDX");
        data = ReadAll(testdata::kSunSeries + "/PLANETS.DAT");
        // The fixture index holds exactly nine fixed-size records, and the byte offsets the cases
        // write at depend on that layout.
        ASSERT_EQ(index.size(), 9u * kIndexRecordSize);
        ASSERT_FALSE(data.empty());
    }
    // Writes the (altered) files and runs the driver for the Sun on them.
    EphemerisResult Run(bool withIndex = true, bool withData = true) {
        // A file that is not written is absent from the fresh scratch folder, and that is how the
        // missing-file statuses are produced.
        if (withIndex) WriteAll(dir.File("PLANETS.NDX"), index);
        if (withData) WriteAll(dir.File("PLANETS.DAT"), data);
        return ComputeEphemeris(0, 51.5, 0, 0, kSun, 2025, 3, 1, 12, dir.Path());
    }
    static std::size_t Count(int body, int coordinate, int power) {
        // Byte offset of an int16 inside a body's index record: one int16 comes first, then 12
        // int16 per coordinate and 2 per power. For coordinate 2, power 1 this gives 2 * (1 + 24 +
        // 2) = 54 bytes into the record.
        return body * kIndexRecordSize + 2 * (1 + 12 * coordinate + 2 * power);
    }

    testdata::ScratchDir dir;
    std::vector<unsigned char> index, data;
};

TEST_F(BrokenSeries, IntactFilesGiveAResult) {
    const EphemerisResult r = Run();
    EXPECT_EQ(r.status, EphemerisStatus::kOk);
    EXPECT_TRUE(r.rise.has_value());
}

TEST_F(BrokenSeries, MissingFilesGiveTheirStatusAndNoResult) {
    EphemerisResult r = Run(false, true);
    EXPECT_EQ(r.status, EphemerisStatus::kIndexFileMissing);
    // No file is read when the index is missing, so the Julian day is still 0 and no event is set.
    EXPECT_FALSE(r.rise || r.transit || r.set);
    EXPECT_EQ(r.julianDay, 0);
    // The first run left a data file behind, so it must go before the run that lacks only the
    // data.
    std::filesystem::remove(dir.File("PLANETS.DAT"));
    r = Run(true, false);
    EXPECT_EQ(r.status, EphemerisStatus::kTermsFileMissing);
    EXPECT_FALSE(r.rise.has_value());
}

TEST_F(BrokenSeries, CountsOrIndexesThatDoNotFitAreRefused) {
    struct Case {
        const char* what;
        std::function<void(std::vector<unsigned char>&, std::vector<unsigned char>&)> spoil;
    } cases[] = {
        {"count beyond the data", [](auto& ndx, auto&) { PutInt16(ndx, Count(kEarth, 0, 0), 30000); }},
        {"negative count", [](auto& ndx, auto&) { PutInt16(ndx, Count(kEarth, 2, 1), -3); }},
        {"first term beyond the data",
         [](auto& ndx, auto&) { PutInt16(ndx, kEarth * kIndexRecordSize, 32000); }},
        {"negative first term", [](auto& ndx, auto&) { PutInt16(ndx, kEarth * kIndexRecordSize, -1); }},
        {"index cut short", [](auto& ndx, auto&) { ndx.resize(kEarth * kIndexRecordSize + 10); }},
        {"empty index", [](auto& ndx, auto&) { ndx.clear(); }},
        {"data cut short", [](auto&, auto& dat) { dat.resize(dat.size() - 30); }},
        {"empty data", [](auto&, auto& dat) { dat.clear(); }},
        {"a term that is no number",
         [](auto&, auto& dat) {
             const double nan = std::numeric_limits<double>::quiet_NaN();
             // Puts a NaN double over the eight data bytes starting at offset 8; the driver has to
             // refuse it instead of carrying it into the positions.
             std::memcpy(dat.data() + 8, &nan, sizeof nan); // little-endian hosts and targets
         }},
    };
    // SetUp is called again to reread the intact fixture, so each case spoils fresh bytes; Run
    // then overwrites the previous case's files in the same folder.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.spoil(index, data);
        const EphemerisResult r = Run();
        // An empty index or data file is present but unusable, so it counts as corrupt, not
        // missing.
        EXPECT_EQ(r.status, EphemerisStatus::kSeriesCorrupt);
        EXPECT_FALSE(r.rise || r.transit || r.set);
    }
}

TEST(PlanetSeries, DriverRefusesUnknownBodiesStopsAtTheEarthAndTakesPlanets) {
    // Body 10 and body -1 both lie outside the range the driver accepts.
    EXPECT_EQ(ComputeEphemeris(0, 0, 0, 0, 10, 2025, 1, 1, 0, testdata::kSunSeries).status,
              EphemerisStatus::kNoSuchBody);
    EXPECT_EQ(ComputeEphemeris(0, 0, 0, 0, -1, 2025, 1, 1, 0, testdata::kSunSeries).status,
              EphemerisStatus::kNoSuchBody);
    const EphemerisResult earth = ComputeEphemeris(0, 0, 0, 0, kEarth, 2025, 1, 1, 0, testdata::kSunSeries);
    EXPECT_EQ(earth.status, EphemerisStatus::kOk);
    EXPECT_GT(earth.julianDay, 0);
    // The observer stands on the Earth, so the Earth itself has no rise, yet the run still
    // succeeds and fills in the Julian day.
    EXPECT_FALSE(earth.rise.has_value());
    const EphemerisResult mars = ComputeEphemeris(0, 0, 0, 0, kMars, 2025, 1, 1, 0, testdata::kPlanetSeries);
    EXPECT_EQ(mars.status, EphemerisStatus::kOk);
    EXPECT_TRUE(mars.rise.has_value());
}

} // namespace
