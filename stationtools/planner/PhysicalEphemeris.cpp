/*
 * Derives physical quantities for the Sun and planets: magnitudes, semidiameters, the Sun's disk
 * orientation and Carrington rotation numbers, and disk geometry for Mars, Jupiter and Saturn's
 * ring. The planetary functions share Sight, which reads heliocentric Earth and planet places from
 * the TermSlots and corrects the planet for light time. Each then works out rotation angles and
 * declinations from the geometric place, applies aberration and nutation, and finally takes
 * position angles. Angles are radians except where a name carries degrees.
 */
#include "PhysicalEphemeris.h"

#include <cmath>

namespace ephem {

using namespace astro;

// ---- Brightness and size

Illumination IlluminatedFraction(double r, double delta, double R) {
    // Law of cosines in the Sun-planet-Earth triangle, with r and R from the Sun and delta from
    // the Earth; c is the cosine of the phase angle.
    const double c = (r * r + delta * delta - R * R) / (2 * r * delta);
    // Rounding can push c just past plus or minus 1; below -1 gives i = pi and above 1 is cut to
    // 1, so acos stays defined.
    const double i = c < -1 ? kPi : std::acos(std::fmin(c, 1.0));
    // (1 + cos i) / 2: 1 at i = 0, 0.5 at i = pi / 2.
    return {(1 + std::cos(i)) / 2, i};
}

double PlanetMagnitude(int body, double r, double delta, double i, double saturnDeltaUDeg,
                       double saturnRingB) {
    // Indexed by Body; the kSun and kEarth entries are 0.
    static constexpr double kV0[] = {0, -0.42, -4.40, 0, -1.52, -9.40, -8.88, -7.19, -6.87, -1.0};
    if (body < kSun || body > kPluto) return 0;
    // r = delta = 1 leaves only the body's constant before phase terms; Uranus, Neptune and Pluto
    // get no phase term.
    double m = 5 * std::log10(r * delta) + kV0[body];
    switch (body) {
    case kMercury:
        m += 0.038 * i - 0.000273 * i * i + 0.000002 * i * i * i;
        break;
    case kVenus:
        m += 0.0009 * i + 0.000239 * i * i - 0.00000065 * i * i * i;
        break;
    case kMars:
        m += 0.016 * i;
        break;
    case kJupiter:
        m += 0.005 * i;
        break;
    case kSaturn: {
        // The open ring brightens Saturn whichever face it shows.
        const double sb = std::sin(std::fabs(saturnRingB));
        // The ring term depends on sin|B| and the difference angle passed in degrees.
        m += 0.044 * saturnDeltaUDeg - 2.6 * sb + 1.25 * sb * sb;
        break;
    }
    default:
        break;
    }
    return m;
}

double CometMagnitude(double g, double kappa, double r, double delta) {
    return g + 5 * std::log10(delta) + kappa * std::log10(r);
}

double MinorPlanetMagnitude(double H, double G, double r, double delta, double phaseAngle) {
    const double t = std::tan(phaseAngle / 2);
    // Phase functions from tan of half the phase angle in radians; at phase 0 both are 1, so the
    // last term vanishes and m = H + 5 log10(r delta).
    const double phi1 = std::exp(-3.33 * std::pow(t, 0.63));
    const double phi2 = std::exp(-1.87 * std::pow(t, 1.22));
    return H + 5 * std::log10(r * delta) - 2.5 * std::log10((1 - G) * phi1 + G * phi2);
}

double Semidiameter(int body, double delta) {
    static constexpr double kAtUnitDistance[] = {959.63, 3.36,  8.34,  0,     4.68,
                                                 98.44,  82.73, 35.02, 33.50, 2.07};
    if (body < kSun || body > kPluto) return 0;
    // Inverse with distance: at 2 AU half the tabulated value; unknown bodies return 0 above
    // rather than index past the table.
    return kAtUnitDistance[body] / delta;
}

double JupiterPolarSemidiameter(double delta) {
    return 92.06 / delta;
}

double SaturnPolarSemidiameter(double delta, double ringB) {
    const double cb = std::cos(ringB);
    // At B = 0 the factor is sqrt(1 - 0.2038), about 0.892; at B of plus or minus 90 degrees it is
    // 1.
    return 82.73 / delta * std::sqrt(1 - 0.2038 * cb * cb);
}

double MoonStandardAltitude(double lunarParallax) {
    return 0.7275 * lunarParallax + kH0Planet;
}

// ---- The Sun's disk

SunDisk SunPhysical(double jde, const TermSlots& slots) {
    const double T = (jde - kJ2000) / 36525;
    // Rotation angle from a 25.38-day period, in radians and not reduced.
    const double theta = (jde - 2398220) * kTwoPi / 25.38;
    const double I = 7.25 * kDegToRad;
    const double K = (73.6667 + 1.3958333 * (jde - 2396758) / 36525) * kDegToRad;

    const Spherical earth = slots.Heliocentric(kEarth, T);
    // The Sun's geocentric longitude is the Earth's heliocentric longitude plus pi.
    const double sunLongitude = ReduceAngle(earth.lon + kPi);
    const Nutation n = NutationAt(T);
    const double epsilon = MeanObliquity(T) + n.obliquity;
    // Aberration in longitude only (latitude 0), eccentricity terms included; lambda1 then adds
    // nutation.
    const double lambda = sunLongitude + EclipticAberration(T, sunLongitude, 0, true).lon;
    const double lambda1 = lambda + n.longitude;

    // x and y are the two tilts summed into the first returned value; atan keeps each in (-pi/2,
    // pi/2).
    const double x = std::atan(-std::cos(lambda1) * std::tan(epsilon));
    const double y = std::atan(-std::cos(lambda - K) * std::tan(I));
    const double eta = std::atan2(-std::sin(lambda - K) * std::cos(I), -std::cos(lambda - K));
    // The third value, eta - theta, is reduced into [0, 2 pi).
    return {x + y, std::asin(std::sin(lambda - K) * std::sin(I)), ReduceAngle(eta - theta)};
}

double CarringtonStart(int rotation) {
    // The periodic terms move the start by less than 0.17 day from the mean period.
    const double m = (281.96 + 26.882476 * rotation) * kDegToRad;
    return 2398140.227 + 27.2752316 * rotation + 0.1454 * std::sin(m) - 0.0085 * std::sin(2 * m) -
           0.0141 * std::cos(2 * m);
}

int CarringtonRotation(double jde) {
    const double estimate = std::floor((jde - 2398140.227) / 27.2752316);
    // No rotation number for a date that is no number or beyond any calendar.
    if (!(std::fabs(estimate) < 1e8)) return 0;
    // Within the limit the estimate fits in an int.
    int n = static_cast<int>(estimate);
    // The loops settle on CarringtonStart(n) <= jde < CarringtonStart(n + 1); a jde exactly at a
    // start belongs to the new rotation.
    while (CarringtonStart(n) > jde)
        --n;
    while (CarringtonStart(n + 1) <= jde)
        ++n;
    return n;
}

// ---- Planets seen from the Earth

namespace {

struct Sighting {
    Spherical earth;      // heliocentric, at the JDE
    Spherical planet;     // heliocentric, at the JDE less the light time
    Rectangular geo;      // planet minus Earth, ecliptic
    double delta = 0;     // AU
    double lightTime = 0; // days
};

// Two rounds: read the planet at T less the light time of the current distance, then recompute the
// distance. firstDelta 0.5 AU gives a first light time of 0.00289 day.
Sighting Sight(const TermSlots& slots, int body, double jde, double firstDelta) {
    const double T = (jde - kJ2000) / 36525;
    Sighting s;
    s.earth = slots.Heliocentric(kEarth, T);
    // The Earth stays at the JDE; only the planet is taken back in time.
    const Rectangular e = ToRectangular(s.earth);
    s.delta = firstDelta;
    for (int round = 0; round < 2; ++round) {
        s.lightTime = 0.0057755183 * s.delta;
        s.planet = slots.Heliocentric(body, T - s.lightTime / 36525);
        const Rectangular p = ToRectangular(s.planet);
        s.geo = {p.x - e.x, p.y - e.y, p.z - e.z};
        s.delta = std::sqrt(s.geo.x * s.geo.x + s.geo.y * s.geo.y + s.geo.z * s.geo.z);
    }
    return s;
}

// Position angle of a pole (alpha0, delta0) at a place (alpha, delta).
double PositionAngle(double alpha0, double delta0, double alpha, double delta) {
    return std::atan2(std::cos(delta0) * std::sin(alpha0 - alpha),
                      std::sin(delta0) * std::cos(delta) -
                          std::cos(delta0) * std::sin(delta) * std::cos(alpha0 - alpha));
}

struct Equator {
    double alpha, delta;
};

// The geocentric place in equatorial coordinates from the ecliptic vector.
Equator ToEquator(const Rectangular& g, double epsilon) {
    const double u = g.y * std::cos(epsilon) - g.z * std::sin(epsilon);
    const double v = g.y * std::sin(epsilon) + g.z * std::cos(epsilon);
    // alpha comes from atan2 in (-pi, pi], not reduced; delta is atan over the equatorial length.
    return {std::atan2(u, g.x), std::atan(v / std::hypot(g.x, u))};
}

double Zeta(double alpha0, double delta0, double alpha, double delta) {
    return std::atan2(std::sin(delta0) * std::cos(delta) * std::cos(alpha0 - alpha) -
                          std::sin(delta) * std::cos(delta0),
                      std::cos(delta) * std::sin(alpha0 - alpha));
}

} // namespace

MarsDisk MarsPhysical(double jde, const TermSlots& slots) {
    const double T = (jde - kJ2000) / 36525;
    // lambda0 is not const because nutation is added to it further down.
    double lambda0 = (352.9065 + 1.1733 * T) * kDegToRad;
    const double beta0 = (63.2818 - 0.00394 * T) * kDegToRad;

    const Sighting s = Sight(slots, kMars, jde, 0.5);
    double lambda = std::atan2(s.geo.y, s.geo.x);
    double beta = std::atan(s.geo.z / std::hypot(s.geo.x, s.geo.y));

    MarsDisk d;
    // The same pole formula gives DE from the geocentric direction and DS from the corrected
    // heliocentric one.
    d.DE = std::asin(-std::sin(beta0) * std::sin(beta) -
                     std::cos(beta0) * std::cos(beta) * std::cos(lambda0 - lambda));
    const double N = (49.5581 + 0.7721 * T) * kDegToRad;
    const double l1 = s.planet.lon - 0.00697 * kDegToRad / s.planet.radius;
    const double b1 = s.planet.lat - 0.000225 * kDegToRad * std::cos(s.planet.lon - N) / s.planet.radius;
    d.DS =
        std::asin(-std::sin(beta0) * std::sin(b1) - std::cos(beta0) * std::cos(b1) * std::cos(lambda0 - l1));

    // Rotation angle at the light-time-corrected instant, counted from JD 2433282.5.
    const double W = (11.504 + 350.89200025 * (jde - s.lightTime - 2433282.5)) * kDegToRad;
    const double epsilon0 = MeanObliquity(T);
    const Equatorial pole0 = EclipticToEquatorial(lambda0, beta0, epsilon0);
    const Equator geo = ToEquator(s.geo, epsilon0);
    // Uses the geometric equatorial place, before aberration and nutation.
    d.omega = ReduceAngle(W - Zeta(pole0.alpha, pole0.delta, geo.alpha, geo.delta));

    const Nutation n = NutationAt(T);
    const double aberration = 0.005693 * kDegToRad;
    const double cl = std::cos(s.earth.lon - lambda), sl = std::sin(s.earth.lon - lambda);
    // cl and sl come from the unshifted lambda; beta's shift vanishes for a planet on the
    // ecliptic.
    lambda += aberration * cl / std::cos(beta);
    beta += aberration * sl * std::sin(beta);
    // Nutation in longitude moves the pole and the planet alike, then both go to the true equator
    // with epsilon.
    lambda0 += n.longitude;
    lambda += n.longitude;
    const double epsilon = epsilon0 + n.obliquity;
    const Equatorial pole = EclipticToEquatorial(lambda0, beta0, epsilon);
    const Equatorial apparent = EclipticToEquatorial(lambda, beta, epsilon);
    d.P = ReduceAngle(PositionAngle(pole.alpha, pole.delta, apparent.alpha, apparent.delta));

    const Equatorial sun = EclipticToEquatorial(s.earth.lon + kPi, 0, epsilon);
    // Position angle towards the Sun's place at the planet, turned by pi.
    d.Q = ReduceAngle(PositionAngle(sun.alpha, sun.delta, geo.alpha, geo.delta) + kPi);

    d.diameter = 9.36 * kArcsecToRad / s.delta;
    d.k = IlluminatedFraction(s.planet.radius, s.delta, s.earth.radius).fraction;
    // q is the diameter times the unlit fraction 1 - k.
    d.q = (1 - d.k) * d.diameter;
    return d;
}

JupiterDisk JupiterPhysical(double jde, const TermSlots& slots) {
    // days and T1 are counted from JD 2433282.5; T below counts from J2000 for obliquity and
    // nutation.
    const double days = jde - 2433282.5;
    const double T1 = days / 36525;
    const double alpha0 = (268.00 + 0.1061 * T1) * kDegToRad;
    const double delta0 = (64.50 - 0.0164 * T1) * kDegToRad;
    const double W1 = (17.710 + 877.90003539 * days) * kDegToRad;
    const double W2 = (16.838 + 870.27003539 * days) * kDegToRad;

    const Sighting s = Sight(slots, kJupiter, jde, 5.0);
    const double T = (jde - kJ2000) / 36525;
    const double epsilon0 = MeanObliquity(T);
    const double l = s.planet.lon, b = s.planet.lat, r = s.planet.radius, R = s.earth.radius;

    JupiterDisk d;
    // Equatorial direction of the heliocentric place, from which DS follows.
    const double alphaS =
        std::atan2(std::cos(epsilon0) * std::sin(l) - std::sin(epsilon0) * std::tan(b), std::cos(l));
    const double deltaS =
        std::asin(std::cos(epsilon0) * std::sin(b) + std::sin(epsilon0) * std::cos(b) * std::sin(l));
    d.DS = std::asin(-std::sin(delta0) * std::sin(deltaS) -
                     std::cos(delta0) * std::cos(deltaS) * std::cos(alpha0 - alphaS));

    Equator geo = ToEquator(s.geo, epsilon0);
    const double zeta = Zeta(alpha0, delta0, geo.alpha, geo.delta);
    d.DE = std::asin(-std::sin(delta0) * std::sin(geo.delta) -
                     std::cos(delta0) * std::cos(geo.delta) * std::cos(alpha0 - geo.alpha));

    // Light time and the phase shift the central meridian seen from the Earth.
    double C = (2 * r * s.delta + R * R - r * r - s.delta * s.delta) / (4 * r * s.delta);
    // C takes the sign of sin(l - Earth's heliocentric longitude).
    if (std::sin(l - s.earth.lon) < 0) C = -C;
    // The two systems differ in rotation rate and in light-time rate per AU; both are reduced into
    // [0, 2 pi).
    d.omega1 = ReduceAngle(W1 - zeta - 5.07033 * kDegToRad * s.delta + C);
    d.omega2 = ReduceAngle(W2 - zeta - 5.02626 * kDegToRad * s.delta + C);

    const Nutation n = NutationAt(T);
    const double epsilon = epsilon0 + n.obliquity;
    const double aberration = 0.005693 * kDegToRad;
    const double l0 = s.earth.lon;
    const double ca = std::cos(geo.alpha), sa = std::sin(geo.alpha);
    const double cd = std::cos(geo.delta), sd = std::sin(geo.delta);
    const double ce = std::cos(epsilon);
    // Aberration in equatorial form with the Earth's heliocentric longitude l0, applied to the
    // geometric place.
    Equatorial apparent{geo.alpha + aberration * (ca * std::cos(l0) * ce + sa * std::sin(l0)) / cd,
                        geo.delta + aberration * (std::cos(l0) * ce * (std::tan(epsilon) * cd - sa * sd) +
                                                  ca * sd * std::sin(l0))};
    const Equatorial da = NutationInEquatorial(apparent, n, epsilon);
    apparent.alpha += da.alpha;
    apparent.delta += da.delta;
    // The pole gets the same nutation as the planet before the position angle.
    const Equatorial dp = NutationInEquatorial({alpha0, delta0}, n, epsilon);
    d.P = ReduceAngle(PositionAngle(alpha0 + dp.alpha, delta0 + dp.delta, apparent.alpha, apparent.delta));
    return d;
}

SaturnRing SaturnRingOf(double jde, const TermSlots& slots) {
    const double T = (jde - kJ2000) / 36525;
    // Inclination and node of the ring plane on the ecliptic.
    const double i = (28.075216 - 0.012998 * T + 0.000004 * T * T) * kDegToRad;
    const double omega = (169.50847 + 1.394681 * T + 0.000412 * T * T) * kDegToRad;

    const Sighting s = Sight(slots, kSaturn, jde, 9.0);
    double lambda = std::atan2(s.geo.y, s.geo.x);
    double beta = std::atan(s.geo.z / std::hypot(s.geo.x, s.geo.y));
    const double si = std::sin(i), ci = std::cos(i);

    SaturnRing ring;
    const double sinB = si * std::cos(beta) * std::sin(lambda - omega) - ci * std::sin(beta);
    ring.B = std::asin(sinB);
    ring.a = 375.35 * kArcsecToRad / s.delta;
    // b = a |sin B| is never negative, while B keeps its sign.
    ring.b = ring.a * std::fabs(sinB);

    const double N = (113.6655 + 0.8771 * T) * kDegToRad;
    // Heliocentric place corrected as for Mars, each term over the radius, before B1 and U1.
    const double l1 = s.planet.lon - 0.01759 * kDegToRad / s.planet.radius;
    const double b1 = s.planet.lat - 0.000764 * kDegToRad * std::cos(s.planet.lon - N) / s.planet.radius;
    ring.B1 = std::asin(si * std::cos(b1) * std::sin(l1 - omega) - ci * std::sin(b1));
    const double U1 = std::atan2(si * std::sin(b1) + ci * std::cos(b1) * std::sin(l1 - omega),
                                 std::cos(b1) * std::cos(l1 - omega));
    const double U2 = std::atan2(si * std::sin(beta) + ci * std::cos(beta) * std::sin(lambda - omega),
                                 std::cos(beta) * std::cos(lambda - omega));
    // Unsigned difference of U1 and U2, in [0, pi] radians.
    ring.deltaU = std::fabs(ReduceAngleSigned(U1 - U2));

    const Nutation n = NutationAt(T);
    const double epsilon = MeanObliquity(T) + n.obliquity;
    // The ring's pole lies 90 degrees behind the node in longitude, at latitude 90 degrees less i.
    double lambda0 = omega - kPi / 2;
    const double beta0 = kPi / 2 - i;
    const double aberration = 0.005693 * kDegToRad;
    const double cl = std::cos(s.earth.lon - lambda), sl = std::sin(s.earth.lon - lambda);
    lambda += aberration * cl / std::cos(beta);
    beta += aberration * sl * std::sin(beta);
    lambda0 += n.longitude;
    lambda += n.longitude;
    const Equatorial pole = EclipticToEquatorial(lambda0, beta0, epsilon);
    const Equatorial apparent = EclipticToEquatorial(lambda, beta, epsilon);
    // Unlike the Mars and Jupiter values, this P is not reduced and stays in (-pi, pi].
    ring.P = PositionAngle(pole.alpha, pole.delta, apparent.alpha, apparent.delta);
    return ring;
}

} // namespace ephem
