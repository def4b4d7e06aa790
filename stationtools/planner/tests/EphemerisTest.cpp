/*
 * Checks the ephemeris library against worked values given to the stated tolerances. The tests
 * cover Julian days and delta T, obliquity, nutation and sidereal time, angle helpers and
 * interpolation, and star places with aberration, nutation and E-terms. They also cover
 * topocentric and horizontal places with refraction, and the Sun's and planets' places from the
 * series in TestData. Deg, Arcsec and Centuries turn radians and Julian Ephemeris Days into the
 * units the expected numbers use.
 */
#include "Ephemeris.h"
#include "PlanetSeries.h"
#include "TestData.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace ephem;
using namespace ephem::astro;

namespace {

double Deg(double rad) {
    return rad * kRadToDeg;
}
// Dividing by kArcsecToRad gives arcseconds.
double Arcsec(double rad) {
    return rad / kArcsecToRad;
}
// Julian centuries of 36525 days counted from kJ2000, the argument most of the library's functions
// take.
double Centuries(double jde) {
    return (jde - kJ2000) / 36525;
}

TEST(TimeScales, JulianDays) {
    struct Case {
        int y, m;
        double d, jd;
    } cases[] = {
        {2000, 1, 1.5, 2451545.0},    {1582, 10, 4.0, 2299159.5},  {1582, 10, 15.0, 2299160.5},
        {1957, 10, 4.81, 2436116.31}, {333, 1, 27.5, 1842713.0},   {1987, 6, 19.5, 2446966.0},
        {1600, 1, 1.0, 2305447.5},    {-1000, 7, 12.5, 1356001.0},
    };
    // 1582 October 4 and 15 lie one Julian day apart, so the dropped calendar days are checked.
    // The years 333 and -1000 exercise Julian-calendar and negative years.
    for (const Case& c : cases)
        EXPECT_NEAR(JulianDay(c.y, c.m, c.d), c.jd, 1e-6) << c.y << "-" << c.m;
    EXPECT_DOUBLE_EQ(CenturiesToJulianDay(Centuries(2448908.5)), 2448908.5);
    // Day 0 of January is the last day of the previous year. The years cover the calendar change
    // and the century leap rules of 1900 and 2000.
    for (int year : {1500, 1582, 1583, 1900, 2000, 2024})
        EXPECT_DOUBLE_EQ(JulianDayOfJanuary0(year), JulianDay(year, 1, 0.0)) << year;
}

TEST(TimeScales, DeltaTTableAndFormulae) {
    struct Case {
        double year, seconds;
    } cases[] = {
        {1620, 124.0},
        {1622, 115.0},
        {1624, 106.0},
        {1626, 98.0},
        {1700, 9.0},
        {1800, 13.7},
        {1900, -2.7},
        {1950, 29.1},
        {1986, 54.9},
        {1988, 55.8},
        {1990, 56.9},
        {1992, 58.0},
        {1991, 57.45}, // halfway between the 1990 and 1992 rows
        {1999, 61.85}, // the last interval carried on
        {2010, 102.3 + 12.35 + 0.325},
        {1000, 50.6 - 675 + 2250},
        {500, 2715.6 - 8600.4 + 10462.5},
    };
    // DeltaT takes centuries from 2000. 1991 is the mean of 56.9 and 58.0, giving 57.45. 1999
    // carries the 0.55 s a year of 1990–1992 on from 58.0 for seven years, giving 61.85. 2010 has
    // t=0.1, so 102.3+123.5·0.1+32.5·0.01. 1000 has t=-10, so 50.6−675+2250.
    for (const Case& c : cases)
        EXPECT_NEAR(DeltaT((c.year - 2000) / 100), c.seconds, 1e-9) << c.year;
}

TEST(EarthOrientation, ObliquityAndNutationOf1987April10) {
    const double T = Centuries(2446895.5);
    // 23°26'27.407" written out in arcseconds.
    EXPECT_NEAR(Arcsec(MeanObliquity(T)), 23 * 3600 + 26 * 60 + 27.407, 0.001);
    const Nutation n = NutationAt(T);
    EXPECT_NEAR(Arcsec(n.longitude), -3.788, 0.001);
    EXPECT_NEAR(Arcsec(n.obliquity), 9.443, 0.001);
}

TEST(EarthOrientation, SiderealTime) {
    // 1987 April 10, 0 h and 19:21 UT.
    const double T0 = Centuries(2446895.5);
    EXPECT_NEAR(Deg(GreenwichMeanSiderealTime(T0)), 197.693195, 1e-6);
    EXPECT_NEAR(Deg(MeanSiderealTimeAt0h(T0)), 197.693195, 1e-6);
    // JD 2446896.30625 is 0.80625 day past 0 h, that is 19:21 UT.
    EXPECT_NEAR(Deg(GreenwichMeanSiderealTime(Centuries(2446896.30625))), 128.7378734, 1e-6);
}

TEST(EarthOrientation, StationConstantsOfPalomar) {
    // Latitude 33°21'22" and a height of 1706 m. The results are rho·sin and rho·cos of the
    // geocentric latitude.
    const StationPlace s = StationConstants((33 + 21 / 60.0 + 22 / 3600.0) * kDegToRad, 1706);
    EXPECT_NEAR(s.rhoSinPhi, 0.546861, 1e-6);
    EXPECT_NEAR(s.rhoCosPhi, 0.836339, 1e-6);
}

TEST(Helpers, ReductionsConversionsAndInterpolation) {
    // ReduceAngle lands in [0, 2π). ReduceAngleSigned lands in (−π, π], so both π and −π give π.
    EXPECT_NEAR(ReduceAngle(-0.5), kTwoPi - 0.5, 1e-12);
    EXPECT_NEAR(ReduceAngle(7.0), 7.0 - kTwoPi, 1e-12);
    EXPECT_NEAR(ReduceAngleSigned(3 * kPi / 2), -kPi / 2, 1e-12);
    EXPECT_DOUBLE_EQ(ReduceAngleSigned(kPi), kPi);
    EXPECT_DOUBLE_EQ(ReduceAngleSigned(-kPi), kPi);
    const double c[] = {1, 2, 3};
    // Coefficients run upward in power: 1 + 2·2 + 3·2² = 17.
    EXPECT_DOUBLE_EQ(Polynomial(c, 2), 1 + 4 + 12);

    const Spherical s{5.5, -0.3, 2.5};
    const Spherical back = ToSpherical(ToRectangular(s));
    EXPECT_NEAR(back.lon, s.lon, 1e-12);
    EXPECT_NEAR(back.lat, s.lat, 1e-12);
    EXPECT_NEAR(back.radius, s.radius, 1e-12);
    // The vector sum is (−1, 0, 0), which has longitude π and radius 1.
    const Spherical sum = SumToSpherical({1, 0, 0}, {-2, 0, 0});
    EXPECT_NEAR(sum.lon, kPi, 1e-12);
    EXPECT_NEAR(sum.radius, 1, 1e-12);

    // Meeus 3.a: the Moon's distance on 1992 November 8.
    EXPECT_NEAR(Interpolate3(0.884226, 0.877366, 0.870531, 4.35 / 24), 0.876125, 1e-6);

    const double eps = 23.4392911 * kDegToRad;
    const Equatorial pollux = EclipticToEquatorial(113.215630 * kDegToRad, 6.684170 * kDegToRad, eps);
    EXPECT_NEAR(Deg(pollux.alpha), 116.328942, 1e-5);
    EXPECT_NEAR(Deg(pollux.delta), 28.026183, 1e-5);
    const Spherical ecl = EquatorialToEcliptic(pollux, eps);
    // The round trip is held to 1e-8 degrees, far tighter than the forward check.
    EXPECT_NEAR(Deg(ecl.lon), 113.215630, 1e-8);
    EXPECT_NEAR(Deg(ecl.lat), 6.684170, 1e-8);
}

TEST(Places, AberrationAndNutationOfThetaPersei2028) {
    const double T = 0.2886705;
    const Equatorial star{41.5472 * kDegToRad, 49.3485 * kDegToRad};
    const double eps = 23.436 * kDegToRad;
    const Equatorial ab = AnnualAberration(T, star, eps);
    EXPECT_NEAR(Arcsec(ab.alpha), 30.045, 0.01);
    EXPECT_NEAR(Arcsec(ab.delta), 6.698, 0.01);
    const Nutation n{14.861 * kArcsecToRad, 2.705 * kArcsecToRad};
    const Equatorial nu = NutationInEquatorial(star, n, eps);
    EXPECT_NEAR(Arcsec(nu.alpha), 15.843, 0.01);
    EXPECT_NEAR(Arcsec(nu.delta), 6.218, 0.01);

    // Near the pole the way round by the ecliptic takes over; both agree a little further out.
    for (double dec : {1.5399, 1.5401}) {
        const Equatorial nearPole{1.0, dec};
        const Equatorial d = NutationInEquatorial(nearPole, n, eps);
        EXPECT_NEAR(Arcsec(d.delta),
                    Arcsec(std::sin(eps) * std::cos(1.0) * n.longitude + std::sin(1.0) * n.obliquity), 0.01);
    }

    // The ecliptic form of the same aberration moves the star by as much.
    const Spherical ecl = EquatorialToEcliptic(star, eps);
    // Shifting the ecliptic place and turning it back to the equator must reproduce the equatorial
    // aberration to 0.02".
    const Spherical d = EclipticAberration(T, ecl.lon, ecl.lat, true);
    const Equatorial moved = EclipticToEquatorial(ecl.lon + d.lon, ecl.lat + d.lat, eps);
    EXPECT_NEAR(Arcsec(moved.alpha - star.alpha), 30.045, 0.02);
    EXPECT_NEAR(Arcsec(moved.delta - star.delta), 6.698, 0.02);

    const Equatorial added = ETerms(star, true);
    const Equatorial removed = ETerms(added, false);
    // The E-terms must really move the star, or the round trip below would prove nothing.
    EXPECT_GT(std::fabs(Arcsec(added.alpha - star.alpha)), 0.01);
    EXPECT_NEAR(Arcsec(removed.alpha - star.alpha), 0, 1e-4);
    EXPECT_NEAR(Arcsec(removed.delta - star.delta), 0, 1e-4);
}

TEST(Places, TopocentricMarsFromPalomar) {
    // Meeus 40.a: Mars on 2003 August 28, 3:17 UT.
    const Equatorial geo{339.530208 * kDegToRad, -15.771083 * kDegToRad};
    const StationPlace palomar{0.546861, 0.836339};
    // The parallax is 8.794" divided by Mars' distance of 0.37276 AU. H is the local hour angle.
    const double parallax = 8.794 * kArcsecToRad / 0.37276, H = 288.7958 * kDegToRad;
    const Equatorial rigorous = TopocentricRigorous(geo, parallax, H, palomar);
    EXPECT_NEAR(Deg(rigorous.alpha), 339.535600, 2e-6);
    EXPECT_NEAR(Deg(rigorous.delta), -15.775012, 2e-6);
    const TopocentricPlace rect = TopocentricRectangular(geo, parallax, H, palomar);
    EXPECT_NEAR(Deg(rect.place.alpha), 339.535600, 2e-6);
    EXPECT_NEAR(Deg(rect.place.delta), -15.775012, 2e-6);
    // The distance ratio must equal its first-order expression in rho·cos, rho·sin, the parallax,
    // δ and H.
    EXPECT_NEAR(rect.distanceRatio,
                1 - palomar.rhoCosPhi * parallax * std::cos(geo.delta) * std::cos(H) -
                    palomar.rhoSinPhi * parallax * std::sin(geo.delta),
                1e-8);
    const Equatorial shortForm = TopocentricShort(geo, parallax, H, palomar);
    // The short form may differ from the rigorous place by at most 0.05".
    EXPECT_NEAR(Arcsec(shortForm.alpha - rigorous.alpha), 0, 0.05);
    EXPECT_NEAR(Arcsec(shortForm.delta - rigorous.delta), 0, 0.05);
}

TEST(Places, HorizontalAndRefraction) {
    // Meeus 13.b: Venus from Washington, 1987 April 10, 19:21 UT.
    const Horizontal h = ToHorizontal(64.352133 * kDegToRad, -6.719892 * kDegToRad, 38.921389 * kDegToRad);
    EXPECT_NEAR(Deg(h.azimuth), 68.0337, 1e-4);
    EXPECT_NEAR(Deg(h.altitude), 15.1249, 1e-4);
    // Refraction is returned in radians and checked in arcminutes: 5.41' at 10° altitude, 28.98'
    // at the horizon, none at the zenith.
    EXPECT_NEAR(Refraction(10 * kDegToRad) / kDegToRad * 60, 5.41, 0.01);
    EXPECT_NEAR(Refraction(0) / kDegToRad * 60, 28.98, 0.01);
    EXPECT_NEAR(Refraction(90 * kDegToRad) / kDegToRad * 60, 0, 0.001);
}

TEST(SunPlace, ApparentPlaceOf1992October13) {
    TermSlots slots(testdata::kSunSeries);
    // The Sun's place is derived from the Earth's heliocentric series, so only the Earth's terms
    // are loaded.
    ASSERT_EQ(slots.LoadPlanetTerms(kEarth), SeriesStatus::kOk);
    const double TD = Centuries(2448908.5);
    const double eps0 = MeanObliquity(TD);
    const ApparentPlace sun = ApparentGeocentric(slots, kSun, TD, TD, eps0, NutationAt(TD));
    // Meeus 25.b with the whole series: 13h13m30.749s, -7 47'01.74".
    EXPECT_NEAR(Arcsec(sun.place.alpha) - 198.378119 * 3600, 0, 0.3);
    EXPECT_NEAR(Arcsec(sun.place.delta) + 7.783817 * 3600, 0, 0.3);
    EXPECT_NEAR(sun.distance, 0.99760853, 2e-6);

    // Seen from the Earth the Sun stands opposite the Earth seen from the Sun.
    const Spherical earth = slots.Heliocentric(kEarth, TD);
    const Spherical geo = Geocentric(slots, kSun, TD, TD);
    // The geocentric Sun's longitude is the Earth's plus π and its latitude is the Earth's
    // negated, to 1e-12.
    EXPECT_NEAR(ReduceAngleSigned(geo.lon - earth.lon - kPi), 0, 1e-12);
    EXPECT_NEAR(geo.lat, -earth.lat, 1e-12);
}

TEST(SunPlace, DriverGivesThePlaceSeenFromTheStation) {
    // Greenwich, 2024 June 21 at the transit, 12:01:56 UT: the Sun on the
    // meridian at its highest, 90 - 51.4769 + 23.44 degrees, refraction on top.
    const double transit = 12 + 1 / 60.0 + 56 / 3600.0;
    const EphemerisResult r =
        ComputeEphemeris(0, 51.4769, 0, 46, kSun, 2024, 6, 21, transit, testdata::kSunSeries);
    ASSERT_EQ(r.status, EphemerisStatus::kOk);
    // JD 2460483.0 falls at noon, so the transit hour adds (transit − 12)/24 of a day.
    EXPECT_NEAR(r.julianDay, 2460483.0 + (transit - 12) / 24, 1e-9);
    // At transit the altitude is 90° − latitude + declination, with about 0.013° of refraction
    // added.
    EXPECT_NEAR(r.altitudeDeg, 90 - 51.4769 + 23.438 + 0.013, 0.02);
    EXPECT_NEAR(r.azimuthDeg, 180, 0.1);
    EXPECT_NEAR(Deg(r.place.delta), 23.438, 0.01);
    ASSERT_TRUE(r.transit.has_value());
    // The transit comes back as an angle of a whole day and is turned into hours, then held to
    // within one minute.
    EXPECT_NEAR(*r.transit / kTwoPi * 24, transit, 1 / 60.0);
}

TEST(PlanetPlace, PlutoAndVenus) {
    // Meeus 37.a: Pluto on 1992 October 13, 0 h TD.
    const Spherical pluto = PlutoHeliocentric(Centuries(2448908.5));
    EXPECT_NEAR(Deg(pluto.lon), 232.74071, 1e-5);
    EXPECT_NEAR(Deg(pluto.lat), 14.58782, 1e-5);
    EXPECT_NEAR(pluto.radius, 29.711111, 1e-6);

    // Meeus 33.a: Venus on 1992 December 20, 0 h TD: 21h04m41.45s, -18 53'16.8"
    // (coarse terms here, so within a few arc seconds).
    TermSlots slots(testdata::kPlanetSeries);
    ASSERT_EQ(slots.LoadPlanetTerms(kVenus), SeriesStatus::kOk);
    ASSERT_EQ(slots.LoadPlanetTerms(kEarth), SeriesStatus::kOk);
    const double TD = Centuries(2448976.5);
    const ApparentPlace venus = ApparentGeocentric(slots, kVenus, TD, TD, MeanObliquity(TD), NutationAt(TD));
    // Right ascension in hours times 15 times 3600 gives arcseconds.
    EXPECT_NEAR(Arcsec(venus.place.alpha) - (21 + 4 / 60.0 + 41.454 / 3600) * 15 * 3600, 0, 40);
    EXPECT_NEAR(Arcsec(venus.place.delta) + (18 + 53 / 60.0 + 16.84 / 3600) * 3600, 0, 40);
    EXPECT_NEAR(venus.distance, 0.910947, 1e-4);
}

} // namespace
