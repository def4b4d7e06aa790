#include "PhysicalEphemeris.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace ephem;
using namespace ephem::astro;

namespace {

double Deg(double rad) {
    return rad * kRadToDeg;
}
double Arcsec(double rad) {
    return rad / kArcsecToRad;
}

class Physical : public ::testing::Test {
  protected:
    void SetUp() override {
        for (int body : {kEarth, kMars, kJupiter, kSaturn})
            ASSERT_EQ(slots.LoadPlanetTerms(body), SeriesStatus::kOk);
    }
    TermSlots slots{testdata::kPlanetSeries};
};

// Textbook values (Meeus 42.a, 43.a, 45.a); the fixture's coarse terms keep
// them within a few hundredths of a degree.
TEST_F(Physical, MarsOn1992November9) {
    const MarsDisk m = MarsPhysical(2448935.5, slots);
    EXPECT_NEAR(Deg(m.DE), 12.44, 0.02);
    EXPECT_NEAR(Deg(m.DS), -2.76, 0.02);
    // The book prints 111.55; its steps worked with the whole series give 111.31.
    EXPECT_NEAR(Deg(m.omega), 111.31, 0.02);
    EXPECT_NEAR(Deg(m.P), 347.64, 0.02);
    EXPECT_NEAR(Deg(m.Q), 279.91, 0.02);
    EXPECT_NEAR(Arcsec(m.diameter), 10.75, 0.01);
    EXPECT_NEAR(m.k, 0.9012, 0.0005);
    EXPECT_NEAR(Arcsec(m.q), 1.06, 0.01);
}

TEST_F(Physical, JupiterOn1992December16) {
    const JupiterDisk j = JupiterPhysical(2448972.50068, slots);
    EXPECT_NEAR(Deg(j.DS), -2.20, 0.02);
    EXPECT_NEAR(Deg(j.DE), -2.48, 0.02);
    EXPECT_NEAR(Deg(j.omega1), 268.06, 0.05);
    EXPECT_NEAR(Deg(j.omega2), 72.74, 0.05);
    EXPECT_NEAR(Deg(j.P), 24.80, 0.02);
}

TEST_F(Physical, SaturnRingOn1992December16) {
    const SaturnRing r = SaturnRingOf(2448972.5, slots);
    EXPECT_NEAR(Deg(r.B), 16.442, 0.005);
    EXPECT_NEAR(Deg(r.B1), 14.679, 0.005);
    EXPECT_NEAR(Deg(r.deltaU), 4.198, 0.005);
    EXPECT_NEAR(Deg(r.P), 6.741, 0.005);
    EXPECT_NEAR(Arcsec(r.a), 35.87, 0.01);
    EXPECT_NEAR(Arcsec(r.b), 10.15, 0.01);
}

TEST_F(Physical, SunDiskAndCarringtonRotations) {
    // Meeus 29.a: 1992 October 13, 0 h UT.
    const SunDisk s = SunPhysical(2448908.50068, slots);
    EXPECT_NEAR(Deg(s.P), 26.27, 0.01);
    EXPECT_NEAR(Deg(s.B0), 5.99, 0.01);
    EXPECT_NEAR(Deg(s.L0), 238.63, 0.01);

    EXPECT_NEAR(CarringtonStart(1699), 2444480.723, 0.001);
    EXPECT_EQ(CarringtonRotation(2444480.73), 1699);
    EXPECT_EQ(CarringtonRotation(2444480.71), 1698);
    EXPECT_EQ(CarringtonRotation(2448908.5), 1861);
    // A date that is no number gives no rotation rather than undefined behaviour.
    EXPECT_EQ(CarringtonRotation(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_EQ(CarringtonRotation(1e300), 0);
}

TEST(Brightness, IlluminationAndMagnitudes) {
    // Meeus 41.a and 41.b: Venus on 1992 December 20.
    const Illumination v = IlluminatedFraction(0.724604, 0.910947, 0.983824);
    EXPECT_NEAR(v.fraction, 0.647, 0.001);
    EXPECT_NEAR(Deg(v.phaseAngle), 72.96, 0.01);
    EXPECT_NEAR(PlanetMagnitude(kVenus, 0.724604, 0.910947, 72.96), -4.2, 0.05);
    // A full phase and an impossible triangle both stay defined.
    EXPECT_NEAR(IlluminatedFraction(1.5, 0.5, 1.0).fraction, 1, 1e-12);
    EXPECT_NEAR(IlluminatedFraction(1.0, 1.0, 3.0).phaseAngle, kPi, 1e-12);

    // Saturn, 1992 December 16: the ring brightens it whichever face shows.
    const double north = PlanetMagnitude(kSaturn, 9.867882, 10.464606, 0, 4.198, 16.442 * kDegToRad);
    const double south = PlanetMagnitude(kSaturn, 9.867882, 10.464606, 0, 4.198, -16.442 * kDegToRad);
    EXPECT_NEAR(north, 0.74, 0.01);
    EXPECT_DOUBLE_EQ(north, south);
    EXPECT_NEAR(PlanetMagnitude(kJupiter, 5.0, 4.0, 10), 5 * std::log10(20.0) - 9.40 + 0.05, 1e-12);

    // A minor planet at zero phase shines at H + 5 log(r delta).
    EXPECT_NEAR(MinorPlanetMagnitude(7.0, 0.15, 2.0, 1.0, 0), 7 + 5 * std::log10(2.0), 1e-12);
    EXPECT_GT(MinorPlanetMagnitude(7.0, 0.15, 2.0, 1.0, 0.3), MinorPlanetMagnitude(7.0, 0.15, 2.0, 1.0, 0));
    EXPECT_NEAR(CometMagnitude(5.5, 10, 1.0, 1.0), 5.5, 1e-12);
}

TEST(Size, SemidiametersAndTheMoonsAltitude) {
    EXPECT_NEAR(Semidiameter(kSun, 1.0), 959.63, 1e-9);
    EXPECT_NEAR(Semidiameter(kJupiter, 4.0), 98.44 / 4, 1e-9);
    EXPECT_NEAR(JupiterPolarSemidiameter(4.0), 92.06 / 4, 1e-9);
    EXPECT_NEAR(SaturnPolarSemidiameter(10.0, 0), 7.382, 0.001);       // edge on: the true polar radius
    EXPECT_NEAR(SaturnPolarSemidiameter(10.0, kPi / 2), 8.273, 0.001); // pole on: round
    EXPECT_NEAR(Deg(MoonStandardAltitude(0.95 * kDegToRad)), 0.125, 0.001);
}

} // namespace
