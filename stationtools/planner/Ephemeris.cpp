/*
 * Computes where the Sun or a planet appears from a station at a given local date and hour, and
 * when it rises, transits and sets that day. ComputeEphemeris drives the flow. It turns the date
 * into a Julian day and Julian centuries T, uses delta-T to reach dynamical time, and loads series
 * terms into a TermSlots. It then shifts the apparent geocentric place to topocentric, converts it
 * to azimuth and altitude, and passes three daily places to RiseTransitSet. The free functions
 * underneath keep no state, take angles in radians, and count T from JD 2451545.0.
 */
#include "Ephemeris.h"

#include "PlanetSeries.h"

#include <cmath>
#include <functional>

namespace ephem {

using namespace astro;

namespace {

// TD - UT in tenths of a second for 1620, 1622, ... 1992.
constexpr int kDeltaTTable[187] = {
    1240, 1150, 1060, 980, 910, 850, 790, 740, 700, 650, // 1620
    620,  580,  550,  530, 500, 480, 460, 440, 420, 400, // 1640
    370,  350,  330,  310, 280, 260, 240, 220, 200, 180, // 1660
    160,  140,  130,  120, 110, 100, 90,  90,  90,  90,  // 1680
    90,   90,   90,   90,  100, 100, 100, 100, 100, 110, // 1700
    110,  110,  110,  110, 110, 110, 110, 120, 120, 120, // 1720
    120,  120,  130,  130, 130, 130, 140, 140, 140, 150, // 1740
    150,  150,  150,  160, 160, 160, 160, 160, 170, 170, // 1760
    170,  170,  170,  170, 170, 170, 160, 160, 150, 140, // 1780
    137,  131,  127,  125, 125, 125, 125, 125, 125, 123, // 1800
    120,  114,  106,  96,  86,  75,  66,  60,  57,  56,  // 1820
    57,   59,   62,   65,  68,  71,  73,  75,  77,  78,  // 1840
    79,   75,   64,   54,  29,  16,  -10, -27, -36, -47, // 1860
    -54,  -52,  -55,  -56, -58, -59, -62, -64, -61, -47, // 1880
    -27,  0,    26,   54,  78,  105, 134, 160, 182, 203, // 1900
    212,  224,  235,  239, 243, 240, 239, 239, 237, 240, // 1920
    243,  253,  262,  273, 283, 291, 300, 307, 313, 322, // 1940
    332,  340,  350,  365, 383, 402, 422, 445, 465, 485, // 1960
    505,  522,  538,  549, 558, 569, 580,                // 1980
};

// Periodic terms of nutation in longitude and obliquity (IAU 1980): multiples
// of D, M, M', F, Omega; then psi sine and its T term, epsilon cosine and its
// T term, in 0.0001 arc seconds.
struct NutationTerm {
    // Integer multipliers of D, M, M', F and Omega; their weighted sum is the argument of this
    // row's sine and cosine.
    signed char d, m, mm, f, om;
    // psi and eps are constant amplitudes and psiT, epsT their change per Julian century, all in
    // 0.0001 arc second as NutationAt scales them.
    double psi, psiT, eps, epsT;
};

// NutationAt sums every one of the 63 rows on each call, so each row added here costs every call.
constexpr NutationTerm kNutationTerms[63] = {
    {0, 0, 0, 0, 1, -171996, -174.2, 92025, 8.9},
    {-2, 0, 0, 2, 2, -13187, -1.6, 5736, -3.1},
    {0, 0, 0, 2, 2, -2274, -0.2, 977, -0.5},
    {0, 0, 0, 0, 2, 2062, 0.2, -895, 0.5},
    {0, 1, 0, 0, 0, 1426, -3.4, 54, -0.1},
    {0, 0, 1, 0, 0, 712, 0.1, -7, 0},
    {-2, 1, 0, 2, 2, -517, 1.2, 224, -0.6},
    {0, 0, 0, 2, 1, -386, -0.4, 200, 0},
    {0, 0, 1, 2, 2, -301, 0, 129, -0.1},
    {-2, -1, 0, 2, 2, 217, -0.5, -95, 0.3},
    {-2, 0, 1, 0, 0, -158, 0, 0, 0},
    {-2, 0, 0, 2, 1, 129, 0.1, -70, 0},
    {0, 0, -1, 2, 2, 123, 0, -53, 0},
    {2, 0, 0, 0, 0, 63, 0, 0, 0},
    {0, 0, 1, 0, 1, 63, 0.1, -33, 0},
    {2, 0, -1, 2, 2, -59, 0, 26, 0},
    {0, 0, -1, 0, 1, -58, -0.1, 32, 0},
    {0, 0, 1, 2, 1, -51, 0, 27, 0},
    {-2, 0, 2, 0, 0, 48, 0, 0, 0},
    {0, 0, -2, 2, 1, 46, 0, -24, 0},
    {2, 0, 0, 2, 2, -38, 0, 16, 0},
    {0, 0, 2, 2, 2, -31, 0, 13, 0},
    {0, 0, 2, 0, 0, 29, 0, 0, 0},
    {-2, 0, 1, 2, 2, 29, 0, -12, 0},
    {0, 0, 0, 2, 0, 26, 0, 0, 0},
    {-2, 0, 0, 2, 0, -22, 0, 0, 0},
    {0, 0, -1, 2, 1, 21, 0, -10, 0},
    {0, 2, 0, 0, 0, 17, -0.1, 0, 0},
    {2, 0, -1, 0, 1, 16, 0, -8, 0},
    {-2, 2, 0, 2, 2, -16, 0.1, 7, 0},
    {0, 1, 0, 0, 1, -15, 0, 9, 0},
    {-2, 0, 1, 0, 1, -13, 0, 7, 0},
    {0, -1, 0, 0, 1, -12, 0, 6, 0},
    {0, 0, 2, -2, 0, 11, 0, 0, 0},
    {2, 0, -1, 2, 1, -10, 0, 5, 0},
    {2, 0, 1, 2, 2, -8, 0, 3, 0},
    {0, 1, 0, 2, 2, 7, 0, -3, 0},
    {-2, 1, 1, 0, 0, -7, 0, 0, 0},
    {0, -1, 0, 2, 2, -7, 0, 3, 0},
    {2, 0, 0, 2, 1, -7, 0, 3, 0},
    {2, 0, 1, 0, 0, 6, 0, 0, 0},
    {-2, 0, 2, 2, 2, 6, 0, -3, 0},
    {-2, 0, 1, 2, 1, 6, 0, -3, 0},
    {2, 0, -2, 0, 1, -6, 0, 3, 0},
    {2, 0, 0, 0, 1, -6, 0, 3, 0},
    {0, -1, 1, 0, 0, 5, 0, 0, 0},
    {-2, -1, 0, 2, 1, -5, 0, 3, 0},
    {-2, 0, 0, 0, 1, -5, 0, 3, 0},
    {0, 0, 2, 2, 1, -5, 0, 3, 0},
    {-2, 0, 2, 0, 1, 4, 0, 0, 0},
    {-2, 1, 0, 2, 1, 4, 0, 0, 0},
    {0, 0, 1, -2, 0, 4, 0, 0, 0},
    {-1, 0, 1, 0, 0, -4, 0, 0, 0},
    {-2, 1, 0, 0, 0, -4, 0, 0, 0},
    {1, 0, 0, 0, 0, -4, 0, 0, 0},
    {0, 0, 1, 2, 0, 3, 0, 0, 0},
    {0, 0, -2, 2, 2, -3, 0, 0, 0},
    {-1, -1, 1, 0, 0, -3, 0, 0, 0},
    {0, 1, 1, 0, 0, -3, 0, 0, 0},
    {0, -1, 1, 2, 2, -3, 0, 0, 0},
    {2, -1, -1, 2, 2, -3, 0, 0, 0},
    {0, 0, 3, 2, 2, -3, 0, 0, 0},
    {2, -1, 0, 2, 2, -3, 0, 0, 0},
};

// fmod keeps the sign, so -370 becomes -10 degrees, not 350; the callers here pass the result to
// sin, cos or ReduceAngle, where that does not matter.
double Degrees(double deg) {
    return std::fmod(deg, 360.0) * kDegToRad;
}

} // namespace

// ---- Time scales

double JulianDay(int year, int month, double day) {
    // January and February count as months 13 and 14 of the year before, so the leap day falls at
    // the end of the counted year.
    double y = year, m = month;
    if (month <= 2) {
        y -= 1;
        m += 12;
    }
    // The Gregorian calendar starts after 1582 October 4.
    double b = 0;
    // The test uses the given year and month, not the shifted y and m, so 1582 October 15 gets the
    // correction b while October 4 and earlier keep b = 0.
    if (year > 1582 || (year == 1582 && (month > 10 || (month == 10 && day > 4.0)))) {
        double a = std::trunc(y / 100);
        b = 2 - a + std::trunc(a / 4);
    }
    // Example: 2000 January 1.5 gives y = 1999, m = 13, a = 19, b = -13, and 2452653 + 428 + 1.5 -
    // 13 - 1524.5 = 2451545.0, which is kJ2000.
    return std::trunc(365.25 * (y + 4716)) + std::trunc(30.6001 * (m + 1)) + day + b - 1524.5;
}

double CenturiesToJulianDay(double T) {
    return 36525 * T + kJ2000;
}

double JulianDayOfJanuary0(int year) {
    double a = year >= 1583 ? std::trunc((year - 1) / 100.0) : 2;
    // Example: 2000 gives a = 19 and 730134 - 19 + 4 + 1721424.5 = 2451543.5, 1999 December 31.0;
    // before 1583 a = 2 makes -a + trunc(a / 4) equal -2.
    return std::trunc(365.25 * (year - 1)) - a + std::trunc(a / 4) + 1721424.5;
}

// The year y = 2000 + 100 T picks the rule: a quadratic in T after 2000, the two-yearly table from
// 1620, and two other quadratics split at 948; seconds in every case.
double DeltaT(double T) {
    const double y = 100 * T + 2000;
    if (y > 2000) return 102.3 + 123.5 * T + 32.5 * T * T;
    if (y >= 1620) {
        // Index of the table entry at or before y: 1901 gives i = 140, the entry for 1900.
        int i = static_cast<int>((y - 1620) / 2);
        // From 1992 on, i would reach 186 or more; the clamp keeps i + 1 within the 187 entries,
        // and up to 2000 the last interval is extended linearly.
        if (i > 185) i = 185;
        // y / 2 - i - 810 equals (y - 1620) / 2 - i, the fraction of the two-year step: 0.5 for
        // 1901, halfway between the 1900 and 1902 entries. Dividing by 10 turns tenths into
        // seconds.
        return (kDeltaTTable[i] + (kDeltaTTable[i + 1] - kDeltaTTable[i]) * (y / 2 - i - 810)) / 10;
    }
    if (y >= 948) return 50.6 + 67.5 * T + 22.5 * T * T;
    return 2715.6 + 573.36 * T + 46.5 * T * T;
}

// ---- Earth's orientation

double MeanObliquity(double T) {
    // Arc-second coefficients for powers of U = T / 100, in units of 10000 Julian years, constant
    // term first as Polynomial expects.
    static constexpr double c[] = {84381.448, -4680.93, -1.55, 1999.25, -51.38, -249.67,
                                   -39.05,    7.12,     27.87, 5.79,    2.45};
    return Polynomial(c, T / 100) * kArcsecToRad;
}

Nutation NutationAt(double T) {
    const double T2 = T * T, T3 = T2 * T;
    // The fundamental arguments are cubics in T converted to radians and not reduced to one turn,
    // since only their sines and cosines are used.
    const double om = Degrees(125.0445222 - 1934.1362608 * T + 0.00207833 * T2 + 0.00000222 * T3);
    const double m = Degrees(357.5277233 + 35999.05034 * T - 0.0001603 * T2 - 0.00000333 * T3);
    const double mm = Degrees(134.9629814 + 477198.8673981 * T + 0.0086972 * T2 + 0.00001778 * T3);
    const double f = Degrees(93.2719103 + 483202.0175381 * T - 0.0036825 * T2 + 0.000003056 * T3);
    const double d = Degrees(297.8503631 + 445267.11148 * T - 0.0019142 * T2 + 0.000005278 * T3);
    double psi = 0, eps = 0;
    for (const NutationTerm& t : kNutationTerms) {
        // For the first row only Omega counts, giving the largest term, -171996 sin(Omega) before
        // the T part.
        const double arg = t.d * d + t.m * m + t.mm * mm + t.f * f + t.om * om;
        psi += (t.psi + t.psiT * T) * std::sin(arg);
        eps += (t.eps + t.epsT * T) * std::cos(arg);
    }
    // Sums in 0.0001 arc second become delta-psi and delta-epsilon in radians.
    return {psi * 0.0001 * kArcsecToRad, eps * 0.0001 * kArcsecToRad};
}

double GreenwichMeanSiderealTime(double T) {
    // The linear coefficient is 360.98564736629 degrees per day times 36525, so T may fall at any
    // instant of the day, not only 0 h UT.
    const double deg = 280.46061837 + 13185000.770053742 * T + 0.000387933 * T * T - T * T * T / 38710000;
    return ReduceAngle(Degrees(deg));
}

double MeanSiderealTimeAt0h(double T0) {
    // Only for 0 h UT: 36000.77 degrees per century is the daily sidereal advance beyond whole
    // turns, so no fraction of the day may be carried in T0.
    const double deg = 100.46061837 + 36000.770053608 * T0 + 0.000387933 * T0 * T0 - T0 * T0 * T0 / 38710000;
    return ReduceAngle(Degrees(deg));
}

// u is the reduced latitude on the flattened Earth and h the height as a fraction of the
// equatorial radius; the result is the station's geocentric place in Earth radii.
StationPlace StationConstants(double latitude, double heightMetres) {
    constexpr double kAxisRatio = 1 - kEarthFlattening;
    const double u = std::atan(kAxisRatio * std::tan(latitude));
    const double h = heightMetres / (kEarthRadiusKm * 1000);
    return {kAxisRatio * std::sin(u) + h * std::sin(latitude), std::cos(u) + h * std::cos(latitude)};
}

// ---- Small helpers

double Polynomial(std::span<const double> coefficients, double x) {
    // Horner's scheme from the highest coefficient down: for {1, 2, 3} and x = 2 the sum runs 3,
    // 8, 17, which is 1 + 2*2 + 3*4; an empty span gives 0.
    double sum = 0;
    for (auto it = coefficients.rbegin(); it != coefficients.rend(); ++it)
        sum = sum * x + *it;
    return sum;
}

double ReduceAngle(double x) {
    // floor, unlike fmod, sends negatives up: -0.5 becomes 2 pi - 0.5, about 5.783.
    return x - kTwoPi * std::floor(x / kTwoPi);
}

double ReduceAngleSigned(double x) {
    // Rounding x / 2 pi to the nearest whole turn leaves r in [-pi, pi); x = pi gives floor(1) = 1
    // and r = -pi.
    double r = x - kTwoPi * std::floor(x / kTwoPi + 0.5);
    // That single value is moved to +pi, so the range is (-pi, pi].
    return r <= -kPi ? r + kTwoPi : r;
}

Rectangular ToRectangular(const Spherical& s) {
    const double cb = std::cos(s.lat);
    return {s.radius * cb * std::cos(s.lon), s.radius * cb * std::sin(s.lon), s.radius * std::sin(s.lat)};
}

Spherical ToSpherical(const Rectangular& r) {
    const double radius = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    // The zero vector has no direction; returning all zeros avoids dividing by the radius in asin.
    if (radius == 0) return {};
    return {ReduceAngle(std::atan2(r.y, r.x)), std::asin(r.z / radius), radius};
}

Spherical SumToSpherical(const Rectangular& a, const Rectangular& b) {
    return ToSpherical({a.x + b.x, a.y + b.y, a.z + b.z});
}

double Interpolate3(double y1, double y2, double y3, double n) {
    const double a = y2 - y1, b = y3 - y2, c = b - a;
    // a and b are first differences and c the second; n counts intervals from y2: n = 0 gives y2,
    // n = 1 gives y2 + (a + b + c) / 2 = y3 and n = -1 gives y1.
    return y2 + n / 2 * (a + b + n * c);
}

Equatorial EclipticToEquatorial(double lambda, double beta, double epsilon) {
    const double cb = std::cos(beta), sb = std::sin(beta);
    const double ce = std::cos(epsilon), se = std::sin(epsilon);
    const double sl = std::sin(lambda);
    // atan2 over cos(beta) cos(lambda) fixes the quadrant of right ascension; ReduceAngle puts it
    // in [0, 2 pi).
    return {ReduceAngle(std::atan2(cb * sl * ce - sb * se, cb * std::cos(lambda))),
            std::asin(sb * ce + cb * se * sl)};
}

Spherical EquatorialToEcliptic(const Equatorial& p, double epsilon) {
    const double ce = std::cos(epsilon), se = std::sin(epsilon);
    const double sa = std::sin(p.alpha);
    // tan(delta) folds the division by cos delta into the sine term; the radius is 1 since only a
    // direction is known.
    return {ReduceAngle(std::atan2(sa * ce + std::tan(p.delta) * se, std::cos(p.alpha))),
            std::asin(std::sin(p.delta) * ce - std::cos(p.delta) * se * sa), 1};
}

// ---- Aberration and nutation of a place

SunOrbit SunTrueLongitude(double T) {
    const double T2 = T * T;
    const double l0 = Degrees(280.46646 + 36000.76983 * T + 0.0003032 * T2);
    const double m = Degrees(357.5291 + 35999.05028 * T - 0.0001561 * T2);
    const double e = 0.016708617 - 0.00004204 * T - 0.0000001236 * T2;
    // Equation of the centre as a series up to e cubed; with e near 0.0167 its first term is at
    // most about 1.9 degrees.
    const double c = (2 - e * e / 4) * e * std::sin(m) + 1.25 * e * e * std::sin(2 * m) +
                     13.0 / 12 * e * e * e * std::sin(3 * m);
    // The third value, the longitude of perihelion, is not reduced into one turn.
    return {ReduceAngle(l0 + c), e, Degrees(102.93735 + 1.71954 * T + 0.00046 * T2)};
}

Equatorial AnnualAberration(double T, const Equatorial& p, double epsilon) {
    const SunOrbit sun = SunTrueLongitude(T);
    const double e = sun.eccentricity;
    // Subtracting the eccentricity terms from the Sun's direction cosine and sine folds the
    // elliptic part of aberration into the same pass.
    const double cs = std::cos(sun.trueLongitude) - e * std::cos(sun.perihelion);
    const double ss = std::sin(sun.trueLongitude) - e * std::sin(sun.perihelion);
    const double ca = std::cos(p.alpha), sa = std::sin(p.alpha);
    const double cd = std::cos(p.delta), sd = std::sin(p.delta);
    const double ce = std::cos(epsilon);
    // Returns corrections, not a place; the right-ascension term divides by cos delta and grows
    // without bound towards the celestial poles.
    return {-kAberration * (ca * ce * cs + sa * ss) / cd,
            -kAberration * (cs * ce * (std::tan(epsilon) * cd - sa * sd) + ca * sd * ss)};
}

Spherical EclipticAberration(double T, double lambda, double beta, bool eccentricityTerms) {
    const SunOrbit sun = SunTrueLongitude(T);
    // With eccentricityTerms false, e = 0 and only the circular part remains.
    const double e = eccentricityTerms ? sun.eccentricity : 0;
    const double d1 = sun.trueLongitude - lambda, d2 = sun.perihelion - lambda;
    // lon holds the longitude correction, lat the latitude correction; radius is left 0.
    return {(-kAberration * std::cos(d1) + e * kAberration * std::cos(d2)) / std::cos(beta),
            -kAberration * std::sin(beta) * (std::sin(d1) - e * std::sin(d2)), 0};
}

Equatorial ETerms(const Equatorial& p, bool add) {
    const double a = p.alpha + 168.75 * kDegToRad;
    const double cd = std::cos(p.delta);
    const double da = 0.3405 * kArcsecToRad * std::sin(a) / cd;
    const double dd = (0.0290 * cd + 0.3410 * std::sin(p.delta) * std::cos(a)) * kArcsecToRad;
    // The same magnitudes serve both ways; only the sign differs between adding and removing.
    const double sign = add ? 1 : -1;
    return {ReduceAngle(p.alpha + sign * da), p.delta + sign * dd};
}

Equatorial NutationInEquatorial(const Equatorial& p, const Nutation& n, double epsilon0) {
    // 1.54 rad is about 88.2 degrees of declination, where tan(delta) makes the first-order terms
    // large.
    if (std::fabs(p.delta) >= 1.54) {
        // Near the poles the first-order formulae break down; go round by the ecliptic.
        Spherical ecl = EquatorialToEcliptic(p, epsilon0);
        Equatorial moved = EclipticToEquatorial(ecl.lon + n.longitude, ecl.lat, epsilon0 + n.obliquity);
        // The right-ascension difference is reduced into (-pi, pi] so a place near 0 h does not
        // yield a correction near 2 pi.
        return {ReduceAngleSigned(moved.alpha - p.alpha), moved.delta - p.delta};
    }
    const double ce = std::cos(epsilon0), se = std::sin(epsilon0);
    const double ca = std::cos(p.alpha), sa = std::sin(p.alpha), td = std::tan(p.delta);
    return {(ce + se * sa * td) * n.longitude - ca * td * n.obliquity,
            se * ca * n.longitude + sa * n.obliquity};
}

// ---- Topocentric and horizontal places

Equatorial TopocentricShort(const Equatorial& p, double parallax, double hourAngle, const StationPlace& s) {
    const double cd = std::cos(p.delta);
    // First order in the parallax: the right-ascension shift divides by cos delta, as the other
    // first-order corrections here do.
    return {ReduceAngle(p.alpha - parallax * s.rhoCosPhi * std::sin(hourAngle) / cd),
            p.delta - parallax * (s.rhoSinPhi * cd - s.rhoCosPhi * std::cos(hourAngle) * std::sin(p.delta))};
}

Equatorial TopocentricRigorous(const Equatorial& p, double parallax, double hourAngle,
                               const StationPlace& s) {
    const double sp = std::sin(parallax);
    const double denominator = std::cos(p.delta) - s.rhoCosPhi * sp * std::cos(hourAngle);
    // atan2 keeps da in the right quadrant whatever the sign of the denominator, which the
    // declination then shares.
    const double da = std::atan2(-s.rhoCosPhi * sp * std::sin(hourAngle), denominator);
    return {ReduceAngle(p.alpha + da),
            std::atan2((std::sin(p.delta) - s.rhoSinPhi * sp) * std::cos(da), denominator)};
}

TopocentricPlace TopocentricRectangular(const Equatorial& p, double parallax, double hourAngle,
                                        const StationPlace& s) {
    const double sp = std::sin(parallax);
    // a, b, c: the geocentric unit direction in the hour-angle frame less the station's vector
    // times sin(parallax).
    const double a = std::cos(p.delta) * std::sin(hourAngle);
    const double b = std::cos(p.delta) * std::cos(hourAngle) - s.rhoCosPhi * sp;
    const double c = std::sin(p.delta) - s.rhoSinPhi * sp;
    // q is the length of that vector, the topocentric over geocentric distance stored in
    // distanceRatio.
    const double q = std::sqrt(a * a + b * b + c * c);
    const double topoHourAngle = std::atan2(a, b);
    // Right ascension moves by the change in hour angle: alpha + H - H'.
    return {{ReduceAngle(p.alpha + hourAngle - topoHourAngle), std::asin(c / q)}, q};
}

Horizontal ToHorizontal(double hourAngle, double delta, double latitude) {
    const double sp = std::sin(latitude), cp = std::cos(latitude);
    // atan2(sin H, ...) counts azimuth from the south; ComputeEphemeris adds 180 degrees to count
    // from the north.
    return {std::atan2(std::sin(hourAngle), std::cos(hourAngle) * sp - std::tan(delta) * cp),
            std::asin(sp * std::sin(delta) + cp * std::cos(delta) * std::cos(hourAngle))};
}

double Refraction(double altitude) {
    const double deg = altitude * kRadToDeg;
    // Arc minutes from the altitude in degrees: at altitude 0, 10.3 / 5.11 = 2.016 degrees and
    // 1.02 / tan(2.016 degrees) is about 29 arc minutes.
    const double arcmin = 1.02 / std::tan((deg + 10.3 / (deg + 5.11)) * kDegToRad) + 0.0019279;
    return arcmin / 60 * kDegToRad;
}

// ---- Rise, transit and set

namespace {

// Sidereal advance per solar day in radians, turning a day fraction m into hour angle.
constexpr double kSiderealPerDay = 6.300388092591991; // 360.985647 degrees
// About 17 seconds; a step this small ends refinement.
constexpr double kRefineLimit = 0.0002;               // day
constexpr int kRefineRounds = 12;

double IntoDay(double m) {
    // m - floor(m) lies in [0, 1) except that a tiny negative m, such as -1e-17, rounds to exactly
    // 1; that case becomes 0.
    m -= std::floor(m);
    return m >= 1 ? 0 : m;
}

// Newton's refinement of a time m of the day. A step that cannot be taken (a
// vanishing denominator near the polar limits), that does not settle within
// the rounds, or that wanders off by more than a quarter day leaves the first
// estimate, which is never far off.
double Refine(double start, const std::function<std::optional<double>(double)>& step) {
    double m = start;
    for (int round = 0; round < kRefineRounds; ++round) {
        std::optional<double> dm = step(m);
        if (!dm || !std::isfinite(*dm)) return start;
        m += *dm;
        // Measured from the first estimate, so many small steps one way also trip the quarter-day
        // limit.
        if (std::fabs(m - start) > 0.25) return start;
        // The refined m can fall slightly outside [0, 1); the callers wrap it with IntoDay.
        if (std::fabs(*dm) <= kRefineLimit) return m;
    }
    return start;
}

} // namespace

// Works in fractions m of the day: first estimates from the middle place, then Newton steps that
// interpolate the place in time.
RiseTransitSetResult RiseTransitSet(double T0, double deltaT, const Equatorial& p1, const Equatorial& p2,
                                    const Equatorial& p3, double h0, double longitude, double latitude) {
    const double a2 = p2.alpha;
    // Unwraps the outer right ascensions around a2 so interpolation never jumps a turn: a2 = 0.01
    // and p1.alpha = 6.27 give a1 = 0.01 - 0.0232 = -0.0132.
    const double a1 = a2 + ReduceAngleSigned(p1.alpha - a2);
    const double a3 = a2 + ReduceAngleSigned(p3.alpha - a2);
    const double theta0 = GreenwichMeanSiderealTime(T0);
    const double sp = std::sin(latitude), cp = std::cos(latitude);

    RiseTransitSetResult r;
    r.transit = IntoDay((a2 + longitude - theta0) / kTwoPi);

    const double numerator = std::sin(h0) - sp * std::sin(p2.delta);
    // cos H0 = (sin h0 - sin phi sin delta) / (cos phi cos delta), H0 being the hour angle at
    // which the altitude is h0.
    const double denominator = cp * std::cos(p2.delta);
    // At a pole (or for a body at the celestial pole) the altitude never changes.
    const double cosH0 =
        std::fabs(denominator) > 1e-12 ? numerator / denominator : (numerator > 0 ? 2.0 : -2.0);
    // Above 1 the body never climbs to h0 that day, below -1 it never sinks to it; a near-zero
    // denominator is forced to +2 or -2 to match.
    if (std::fabs(cosH0) > 1) {
        if (cosH0 > 1) {
            r.rise = r.set = r.transit;
            r.flag = kStaysBelow;
        } else {
            // For a body always above, rise and set sit half a day either side of transit; the
            // flag tells that they are no crossings.
            r.rise = r.transit - 0.5;
            r.set = r.transit + 0.5;
            r.flag = kStaysAbove;
        }
    } else {
        // H0 as a fraction of the day: cos H0 = 0 gives 0.25, six hours either side of transit.
        const double h0Day = std::acos(cosH0) / kTwoPi;
        r.rise = r.transit - h0Day;
        r.set = r.transit + h0Day;
    }
    // transit lies in [0, 1) and H0 in [0, 0.5], so only rise can fall below 0 and only set can
    // pass 1; one wrap each suffices.
    if (r.rise < 0) r.rise += 1;
    if (r.set > 1) r.set -= 1;

    // The places are tabulated in dynamical time, so interpolation runs at n = m + deltaT / 86400.
    const double n0 = deltaT / 86400;
    auto hourAngle = [&](double m, double alpha) {
        // Hour angle in (-pi, pi], so one transit step moves at most half a day.
        return ReduceAngleSigned(theta0 + kSiderealPerDay * m - longitude - alpha);
    };
    r.transit = IntoDay(Refine(r.transit, [&](double m) -> std::optional<double> {
        return -hourAngle(m, Interpolate3(a1, a2, a3, m + n0)) / kTwoPi;
    }));
    // Without a crossing only transit is refined; rise and set keep the values set above.
    if (r.flag != 0) return r;

    auto altitudeStep = [&](double m) -> std::optional<double> {
        const double n = m + n0;
        const double delta = Interpolate3(p1.delta, p2.delta, p3.delta, n);
        const double H = hourAngle(m, Interpolate3(a1, a2, a3, n));
        const double h = std::asin(sp * std::sin(delta) + cp * std::cos(delta) * std::cos(H));
        const double d = kTwoPi * std::cos(delta) * cp * std::sin(H);
        if (std::fabs(d) < 1e-9) return std::nullopt;
        // Newton step: altitude changes with m at about -2 pi cos delta cos phi sin H / cos h, so
        // (h - h0) over that rate, sign folded in, is the step. Near H = 0 or pi the rate vanishes
        // and the step is refused.
        return (h - h0) * std::cos(h) / d;
    };
    // Rise and set share one step function; only the starting value decides which crossing Newton
    // settles on.
    r.rise = IntoDay(Refine(r.rise, altitudeStep));
    r.set = IntoDay(Refine(r.set, altitudeStep));
    return r;
}

// ---- The driver

namespace {

EphemerisStatus FromSeries(SeriesStatus s) {
    switch (s) {
    case SeriesStatus::kOk:
        return EphemerisStatus::kOk;
    case SeriesStatus::kIndexFileMissing:
        return EphemerisStatus::kIndexFileMissing;
    case SeriesStatus::kTermsFileMissing:
        return EphemerisStatus::kTermsFileMissing;
    case SeriesStatus::kOutOfMemory:
        return EphemerisStatus::kOutOfMemory;
    case SeriesStatus::kCorrupt:
        // kCorrupt falls through to the same kSeriesCorrupt as any unlisted value.
        break;
    }
    return EphemerisStatus::kSeriesCorrupt;
}

} // namespace

EphemerisResult ComputeEphemeris(double longitude, double latitude, double timeZone, double height, int body,
                                 int year, int month, int day, double hour, const std::string& seriesFolder) {
    EphemerisResult result;
    // Out-of-range body numbers are refused before any file is read.
    if (body < kSun || body > kPluto) {
        result.status = EphemerisStatus::kNoSuchBody;
        return result;
    }
    const double L = longitude * kDegToRad, phi = latitude * kDegToRad;
    const double jd = JulianDay(year, month, day + hour / 24);
    // Adding timeZone / 24 makes UT equal the local time plus timeZone hours.
    const double T = (jd + timeZone / 24 - kJ2000) / 36525;
    const double deltaT = DeltaT(T);
    // deltaT seconds over 3155760000 seconds per century: 60 s adds about 1.9e-8 century.
    const double TD = T + deltaT * kSecondsToCenturies;

    TermSlots slots(seriesFolder); // released when the call ends
    // Pluto loads no terms of its own here and keeps the fixed J2000 obliquity; every other body
    // uses the mean obliquity of the date.
    double epsilon0 = kObliquityJ2000;
    if (body != kPluto) {
        result.status = FromSeries(slots.LoadPlanetTerms(body));
        if (result.status != EphemerisStatus::kOk) return result;
        epsilon0 = MeanObliquity(T);
    }
    // Pluto's place is seen from the Earth as well: the reference body is the
    // Earth for every body, whatever the kit keeps in the Sun's record.
    if (body != kEarth) {
        // Earth's terms are needed for every body; for kEarth the block above already loaded them.
        result.status = FromSeries(slots.LoadPlanetTerms(kEarth));
        if (result.status != EphemerisStatus::kOk) return result;
    }

    const Nutation nutation = NutationAt(T);
    const double theta =
        ReduceAngle(GreenwichMeanSiderealTime(T) + nutation.longitude * std::cos(epsilon0) - L);
    const StationPlace station = StationConstants(phi, height);
    result.julianDay = jd;
    result.siderealTime = theta;
    // For the Earth only julianDay and siderealTime are filled; place, altitude and the day's
    // times stay at their defaults.
    if (body == kEarth) return result;

    const ApparentPlace apparent = ApparentGeocentric(slots, body, T, TD, epsilon0, nutation);
    Equatorial place = apparent.place;
    // Horizontal parallax from the distance ApparentGeocentric returns, applied at the local hour
    // angle theta - alpha.
    place = TopocentricShort(place, kSolarParallax / apparent.distance, theta - place.alpha, station);
    result.place = place;

    const Horizontal horizon = ToHorizontal(theta - place.alpha, place.delta, phi);
    // Refraction is added only above 0.5667 degrees, the magnitude of kH0Planet; lower altitudes
    // are reported without it.
    constexpr double kLowestRefracted = 0.5667 * kDegToRad;
    double altitude = horizon.altitude;
    if (altitude > kLowestRefracted) altitude += Refraction(altitude);
    result.azimuthDeg = horizon.azimuth * kRadToDeg + 180;
    result.altitudeDeg = altitude * kRadToDeg;

    // 0 h of the date, counted in whole days from 2000 January 1.0: taken from
    // T in floating point, midnight itself could fall on the day before.
    const double dayNumber = (JulianDay(year, month, day) - kJ2000 - 0.5) + std::floor(hour / 24);
    // Adding 0.5 back gives the JD of 0 h of the date less kJ2000; timeZone / 24 shifts it as for
    // T above.
    const double T0 = (dayNumber + 0.5 + timeZone / 24) / 36525;
    // Reuses the deltaT found for T.
    const double TD0 = T0 + deltaT * kSecondsToCenturies;
    // For Jupiter and beyond, the one topocentric place serves all three days.
    Equatorial places[3] = {place, place, place};
    if (body <= kMars) {
        for (int k = 0; k < 3; ++k) {
            // k = 0, 1, 2 gives the day before, the day and the day after, at TD0.
            const double t = TD0 + (k - 1) * kDayToCenturies;
            const Spherical g = Geocentric(slots, body, t, t);
            // Converted with epsilon0; no nutation is applied here.
            places[k] = EclipticToEquatorial(g.lon, g.lat, epsilon0);
        }
    }
    result.day = RiseTransitSet(T0, deltaT, places[0], places[1], places[2],
                                body == kSun ? kH0Sun : kH0Planet, L, phi);
    // With either flag the optional times stay empty; result.day still holds every value and the
    // flag.
    if (result.day.flag == 0) {
        // Fractions of the day times 2 pi: 0.25 becomes pi / 2.
        result.rise = result.day.rise * kTwoPi;
        result.transit = result.day.transit * kTwoPi;
        result.set = result.day.set * kTwoPi;
    }
    return result;
}

} // namespace ephem
