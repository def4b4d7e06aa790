// The ephemeris module's routines beside the Sun's daily path: brightness,
// apparent size, and the physical ephemerides of the Sun, Mars, Jupiter and
// Saturn's ring (Meeus chapters 29, 33, 41, 42, 43, 45, 55). Angles are
// radians unless a name says otherwise.
#pragma once

#include "PlanetSeries.h"

namespace ephem {

struct Illumination {
    double fraction = 0;   // k
    double phaseAngle = 0; // i
};
// r: body-Sun, delta: body-Earth, R: Earth-Sun distance, all in AU.
Illumination IlluminatedFraction(double r, double delta, double R);

// Visual magnitude of bodies 0..9 from r and delta (AU) and the phase angle
// in degrees; Saturn also takes its ring's delta-U (degrees) and B.
double PlanetMagnitude(int body, double r, double delta, double phaseAngleDeg, double saturnDeltaUDeg = 0,
                       double saturnRingB = 0);
double CometMagnitude(double g, double kappa, double r, double delta);
// H, G system; phaseAngle in radians.
double MinorPlanetMagnitude(double H, double G, double r, double delta, double phaseAngle);

// Equatorial semidiameter in arc seconds at delta AU; Pluto is body 9.
double Semidiameter(int body, double delta);
double JupiterPolarSemidiameter(double delta);
// Saturn's apparent polar semidiameter, which grows as the pole tilts towards us.
double SaturnPolarSemidiameter(double delta, double ringB);
// Standard altitude of the Moon for rise and set, from its horizontal parallax.
double MoonStandardAltitude(double lunarParallax);

// The following take a JDE and slots holding the Earth's terms and, for the
// planets, the planet's.
struct SunDisk {
    double P = 0, B0 = 0, L0 = 0; // position angle of the axis, heliographic latitude and longitude
};
SunDisk SunPhysical(double jde, const TermSlots& slots);

// Start (JDE) of Carrington rotation N, and the rotation running at a JDE.
double CarringtonStart(int rotation);
int CarringtonRotation(double jde);

struct MarsDisk {
    double DE = 0, DS = 0, omega = 0, P = 0, Q = 0;
    double diameter = 0; // apparent, radians
    double k = 0;        // illuminated fraction
    double q = 0;        // greatest defect of illumination, radians
};
MarsDisk MarsPhysical(double jde, const TermSlots& slots);

struct JupiterDisk {
    double DS = 0, DE = 0, omega1 = 0, omega2 = 0, P = 0;
};
JupiterDisk JupiterPhysical(double jde, const TermSlots& slots);

struct SaturnRing {
    double B = 0, B1 = 0, deltaU = 0, P = 0;
    double a = 0, b = 0; // axes of the outer edge, radians
};
SaturnRing SaturnRingOf(double jde, const TermSlots& slots);

} // namespace ephem
