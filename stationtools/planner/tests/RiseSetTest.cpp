/*
 * Tests the rise, transit and set computation, first on three fixed equatorial positions and then
 * through ComputeEphemeris for the Sun. The Sun cases compare against known times at several
 * latitudes and seasons, within one minute, and check that the hour passed in does not change the
 * day's events. Other tests cover midnight, the polar day and night, both poles and the days near
 * the polar circle, where the Sun only just rises or sets. Longitudes are positive westward and
 * the times are UT.
 */
#include "Ephemeris.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ephem;
using namespace ephem::astro;

namespace {

TEST(RiseTransitSet, VenusAtBoston1988March20) {
    // Meeus 15.a: rise 12:25, transit 19:41, set 02:55 UT.
    const Equatorial p1{40.68021 * kDegToRad, 18.04761 * kDegToRad};
    const Equatorial p2{41.73129 * kDegToRad, 18.44092 * kDegToRad};
    const Equatorial p3{42.78204 * kDegToRad, 18.82742 * kDegToRad};
    // T0 is 0 h of the date, expressed in Julian centuries from J2000.
    const double T0 = (JulianDay(1988, 3, 20.0) - kJ2000) / 36525;
    const RiseTransitSetResult r =
        RiseTransitSet(T0, 56, p1, p2, p3, kH0Planet, 71.0833 * kDegToRad, 42.3333 * kDegToRad);
    // Each result is a fraction of the UT day: 0.81980 × 24 is about 19:41 and 0.12130 × 24 is
    // about 02:55, so the set falls earlier in the same UT day than the rise.
    EXPECT_EQ(r.flag, 0);
    EXPECT_NEAR(r.transit, 0.81980, 0.0003);
    EXPECT_NEAR(r.rise, 0.51766, 0.0003);
    EXPECT_NEAR(r.set, 0.12130, 0.0003);
}

// Turns a result angle in radians into UT hours, so π gives 12; it dereferences without checking,
// so callers first make sure the value is present.
double Hours(const std::optional<double>& angle) {
    return *angle / kTwoPi * 24;
}
double Hms(int h, int m, int s) {
    return h + m / 60.0 + s / 3600.0;
}

TEST(RiseTransitSet, SunAtPlacesAndDatesWithinAMinute) {
    struct Case {
        const char* place;
        double longitude, latitude; // west positive
        int y, m, d;
        double rise, transit, set; // UT hours
    } cases[] = {
        {"Greenwich", 0.0005, 51.4769, 2000, 1, 1, Hms(8, 5, 36), Hms(12, 3, 17), Hms(16, 1, 10)},
        {"Greenwich", 0.0005, 51.4769, 2024, 6, 21, Hms(3, 42, 51), Hms(12, 1, 56), Hms(20, 20, 59)},
        // Right ascension passes 0 h during the day: the interpolation must not jump.
        {"Zurich", -8.54, 47.37, 2025, 3, 20, Hms(5, 28, 37), Hms(11, 33, 13), Hms(17, 38, 40)},
        {"Sydney", -151.21, -33.87, 2025, 12, 21, Hms(18, 41, 14), Hms(1, 53, 8), Hms(9, 5, 33)},
        {"Quito", 78.47, -0.18, 2025, 9, 23, Hms(11, 2, 51), Hms(17, 6, 6), Hms(23, 9, 21)},
        {"Fairbanks", 147.72, 64.84, 2025, 6, 21, Hms(10, 57, 34), Hms(21, 52, 50), Hms(8, 47, 53)},
        {"Longyearbyen", -15.65, 78.22, 2026, 4, 1, Hms(3, 14, 23), Hms(11, 1, 15), Hms(18, 53, 30)},
    };
    // One minute, written in hours so it matches the converted results.
    const double minute = 1 / 60.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.place);
        const EphemerisResult r =
            ComputeEphemeris(c.longitude, c.latitude, 0, 0, kSun, c.y, c.m, c.d, 12.0, testdata::kSunSeries);
        ASSERT_EQ(r.status, EphemerisStatus::kOk);
        ASSERT_TRUE(r.rise && r.transit && r.set);
        EXPECT_EQ(r.day.flag, 0);
        EXPECT_NEAR(Hours(r.rise), c.rise, minute);
        EXPECT_NEAR(Hours(r.transit), c.transit, minute);
        EXPECT_NEAR(Hours(r.set), c.set, minute);
        // The hour of the call does not move the day's events.
        const EphemerisResult early =
            ComputeEphemeris(c.longitude, c.latitude, 0, 0, kSun, c.y, c.m, c.d, 0.01, testdata::kSunSeries);
        // Running the same date at 0.01 h instead of 12 h must give the same rise to within a few
        // milliseconds.
        EXPECT_NEAR(Hours(early.rise), Hours(r.rise), 1e-6);
    }
}

TEST(RiseTransitSet, MidnightBelongsToItsOwnDay) {
    // 61 N 149 W, 2014 December 21: midnight once gave the day before's rise.
    const auto rise = [](int month, int day, double hour) {
        const EphemerisResult r =
            ComputeEphemeris(149, 61, 0, 0, kSun, 2014, month, day, hour, testdata::kSunSeries);
        EXPECT_EQ(r.status, EphemerisStatus::kOk);
        // A day with no rise returns -1, which cannot match any real rise, so a missing event on
        // only one side shows up as a failure.
        return r.rise ? Hours(r.rise) : -1.0;
    };
    // At 149° W midnight UT falls in local daytime, so hour 0 must still pick this date's rise at
    // 19:08:21 UT and not the previous day's.
    EXPECT_NEAR(rise(12, 21, 0), Hms(19, 8, 21), 5 / 3600.0);
    const double second = 1 / 3600.0;
    // Compares 0 h with one second later for days 1 to 28 of each month; ASSERT stops at the first
    // date whose midnight moves to a different day.
    for (int month = 1; month <= 12; ++month)
        for (int day = 1; day <= 28; ++day)
            ASSERT_NEAR(rise(month, day, 0), rise(month, day, second), 1e-6) << month << "-" << day;
}

TEST(RiseTransitSet, PolarDayAndNightLeaveTheOutputsUnset) {
    struct Case {
        int month, day, flag;
    } cases[] = {{6, 21, kStaysAbove}, {12, 21, kStaysBelow}};
    for (const Case& c : cases) {
        const EphemerisResult r =
            ComputeEphemeris(-18.96, 69.65, 0, 0, kSun, 2025, c.month, c.day, 12.0, testdata::kSunSeries);
        ASSERT_EQ(r.status, EphemerisStatus::kOk);
        EXPECT_EQ(r.day.flag, c.flag);
        // With no crossing the optional outputs stay empty, but r.day keeps the raw fractions.
        EXPECT_FALSE(r.rise || r.transit || r.set);
        // The method still found the transit, near local noon.
        EXPECT_NEAR(r.day.transit * 24, 12 - 18.96 / 15, 0.3);
    }
    // At a pole the altitude never changes: no division by zero.
    const EphemerisResult pole = ComputeEphemeris(0, 90, 0, 0, kSun, 2025, 6, 21, 0, testdata::kSunSeries);
    // At the north pole in June the Sun stays up all day, and at the south pole it stays down.
    EXPECT_EQ(pole.day.flag, kStaysAbove);
    const EphemerisResult south = ComputeEphemeris(0, -90, 0, 0, kSun, 2025, 6, 21, 0, testdata::kSunSeries);
    EXPECT_EQ(south.day.flag, kStaysBelow);
}

// Latitude runs from 64° to 68° in seventeen steps of 0.25, which are exact in binary, so 68 is
// reached.
TEST(RiseTransitSet, StaysBoundedAcrossThePolarCircle) {
    // Days when the Sun only just rises or sets: every result lies in the day
    // and the refinement always ends.
    for (double latitude = 64; latitude <= 68; latitude += 0.25)
        for (int day = 1; day <= 31; day += 3)
            for (int month : {5, 6, 7, 11, 12, 1}) {
                const EphemerisResult r =
                    ComputeEphemeris(-20, latitude, 0, 0, kSun, 2025, month,
                                     day > 28 && month != 1 ? 28 : day, 12, testdata::kSunSeries);
                ASSERT_EQ(r.status, EphemerisStatus::kOk);
                // Every day fraction, flagged or not, must be finite and within 0 to 1.
                for (double m : {r.day.rise, r.day.transit, r.day.set}) {
                    ASSERT_TRUE(std::isfinite(m));
                    ASSERT_GE(m, 0);
                    ASSERT_LE(m, 1);
                }
                if (r.day.flag == 0) {
                    // Rise before transit before set, allowing for the day's wrap.
                    const double toTransit = std::fmod(r.day.transit - r.day.rise + 1, 1.0);
                    const double toSet = std::fmod(r.day.set - r.day.transit + 1, 1.0);
                    EXPECT_LT(toTransit, 0.5) << latitude << " " << month << "-" << day;
                    EXPECT_LT(toSet, 0.5) << latitude << " " << month << "-" << day;
                }
            }
}

} // namespace
