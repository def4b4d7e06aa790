// Positional astronomy after Meeus, Astronomical Algorithms: the apparent
// topocentric place of the Sun or of a major planet for a date, hour and
// station, and the day's rise, transit and set. Angles are radians unless a
// name says otherwise; times are Julian days (JD) or Julian centuries T from
// J2000.0. Platform-free.
#pragma once

#include <optional>
#include <span>
#include <string>

namespace ephem {

namespace astro {
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kTwoPi = 2 * kPi;
inline constexpr double kDegToRad = kPi / 180;
inline constexpr double kHourToRad = kPi / 12;
inline constexpr double kRadToDeg = 180 / kPi;
inline constexpr double kRadToHour = 12 / kPi;
inline constexpr double kArcsecToRad = kPi / (180 * 3600.0);
inline constexpr double kSolarParallax = 8.794 * kArcsecToRad;
inline constexpr double kSecondsToCenturies = 1 / (86400 * 36525.0);
inline constexpr double kDayToCenturies = 1 / 36525.0;
inline constexpr double kObliquityJ2000 = 23.43929111 * kDegToRad;
inline constexpr double kH0Sun = -0.8333 * kDegToRad;
inline constexpr double kH0Planet = -0.5667 * kDegToRad;
inline constexpr double kJ2000 = 2451545.0;
inline constexpr double kB1950 = 2433282.4235;
inline constexpr double kB1950ToJ2000 = (kJ2000 - kB1950) / 36525; // centuries
inline constexpr double kEarthRadiusKm = 6378.14;
inline constexpr double kEarthFlattening = 1 / 298.257;
inline constexpr double kAuKm = 149597870;
inline constexpr double kSiderealRatio = 1.0027379;
inline constexpr double kGaussK = 0.01720209895;
inline constexpr double kLightTimeAu = 0.0057755183 * kDayToCenturies; // centuries
inline constexpr double kAberration = 20.49552 * kArcsecToRad;
} // namespace astro

enum Body { kSun, kMercury, kVenus, kEarth, kMars, kJupiter, kSaturn, kUranus, kNeptune, kPluto };

struct Spherical {
    double lon = 0, lat = 0, radius = 0;
};
struct Rectangular {
    double x = 0, y = 0, z = 0;
};
struct Equatorial {
    double alpha = 0, delta = 0;
};

// ---- Time scales
double JulianDay(int year, int month, double day); // day with its fraction
double CenturiesToJulianDay(double T);
double JulianDayOfJanuary0(int year);
double DeltaT(double T); // TD - UT in seconds

// ---- Earth's orientation and the station
double MeanObliquity(double T);
struct Nutation {
    double longitude = 0, obliquity = 0; // delta-psi, delta-epsilon
};
Nutation NutationAt(double T);
double GreenwichMeanSiderealTime(double T);
double MeanSiderealTimeAt0h(double T0);
struct StationPlace {
    double rhoSinPhi = 0, rhoCosPhi = 0; // geocentric place in Earth radii
};
StationPlace StationConstants(double latitude, double heightMetres);

// ---- Small helpers
double Polynomial(std::span<const double> coefficients, double x); // constant term first
double ReduceAngle(double x);                                      // into [0, 2 pi)
double ReduceAngleSigned(double x);                                // into (-pi, pi]
Rectangular ToRectangular(const Spherical& s);
Spherical ToSpherical(const Rectangular& r);
Spherical SumToSpherical(const Rectangular& a, const Rectangular& b);
double Interpolate3(double y1, double y2, double y3, double n);
Equatorial EclipticToEquatorial(double lambda, double beta, double epsilon);
Spherical EquatorialToEcliptic(const Equatorial& place, double epsilon); // radius 1

// ---- Aberration and nutation of a place
struct SunOrbit {
    double trueLongitude = 0, eccentricity = 0, perihelion = 0;
};
SunOrbit SunTrueLongitude(double T);
// Corrections delta-alpha, delta-delta of annual aberration, eccentricity terms included.
Equatorial AnnualAberration(double T, const Equatorial& place, double epsilon);
// Corrections delta-lambda, delta-beta (lon, lat) of annual aberration.
Spherical EclipticAberration(double T, double lambda, double beta, bool eccentricityTerms);
// The place with the E-terms of aberration added (add) or removed.
Equatorial ETerms(const Equatorial& place, bool add);
// Corrections delta-alpha, delta-delta for nutation.
Equatorial NutationInEquatorial(const Equatorial& place, const Nutation& n, double epsilon0);

// ---- Topocentric and horizontal places
// Short form: the place seen from the station, parallax in radians.
Equatorial TopocentricShort(const Equatorial& place, double parallax, double hourAngle,
                            const StationPlace& s);
Equatorial TopocentricRigorous(const Equatorial& place, double parallax, double hourAngle,
                               const StationPlace& s);
struct TopocentricPlace {
    Equatorial place;
    double distanceRatio = 1; // topocentric over geocentric distance
};
TopocentricPlace TopocentricRectangular(const Equatorial& place, double parallax, double hourAngle,
                                        const StationPlace& s);
struct Horizontal {
    double azimuth = 0; // from the south
    double altitude = 0;
};
Horizontal ToHorizontal(double hourAngle, double delta, double latitude);
double Refraction(double altitude);

// ---- Rise, transit and set
inline constexpr int kStaysAbove = 16; // never sets that day
inline constexpr int kStaysBelow = 32; // never rises that day
struct RiseTransitSetResult {
    double transit = 0, rise = 0, set = 0; // fractions of the day (UT)
    int flag = 0;                          // 0, kStaysAbove or kStaysBelow
};
// T0: 0 h UT of the day; places at 0 h of the day before, the day and the day
// after; longitude west positive.
RiseTransitSetResult RiseTransitSet(double T0, double deltaT, const Equatorial& p1, const Equatorial& p2,
                                    const Equatorial& p3, double h0, double longitude, double latitude);

// ---- The driver
enum class EphemerisStatus {
    kOk,
    kIndexFileMissing,
    kTermsFileMissing,
    kOutOfMemory,
    kSeriesCorrupt,
    kNoSuchBody
};

struct EphemerisResult {
    EphemerisStatus status = EphemerisStatus::kOk;
    double julianDay = 0;
    double siderealTime = 0; // local apparent
    Equatorial place;        // topocentric apparent
    double azimuthDeg = 0;   // from the north
    double altitudeDeg = 0;  // refraction included
    // Each as the fraction of the day times 2 pi; only when the body rises
    // and sets that day.
    std::optional<double> rise, transit, set;
    RiseTransitSetResult day; // what the rise and set method found, every flag
};

// longitude (west positive) and latitude in degrees, timeZone in hours,
// height in metres, hour of the day in hours. The series files are read from
// seriesFolder ("" = the working folder). With any status but kOk the result
// holds nothing else.
EphemerisResult ComputeEphemeris(double longitude, double latitude, double timeZone, double height, int body,
                                 int year, int month, int day, double hour,
                                 const std::string& seriesFolder = "");

} // namespace ephem
