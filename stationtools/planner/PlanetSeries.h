// The planetary series files of the station kit: PLANETS.NDX holds, per body
// 0..8, the first term and the term counts of each coordinate and power;
// PLANETS.DAT the terms A, B, C, each contributing A cos(B + C tau).
#pragma once

#include "Ephemeris.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace ephem {

inline constexpr int kSeriesBodies = 9; // bodies 0..8 have a record
inline constexpr int kIndexRecordSize = 72;
inline constexpr int kTermSize = 24;

struct Term {
    double a = 0, b = 0, c = 0;
};

// Blocks[coordinate][power]: coordinate 0 longitude L, 1 latitude B, 2 radius R.
struct PlanetTerms {
    std::array<std::array<std::vector<Term>, 6>, 3> blocks;
};

enum class SeriesStatus { kOk, kIndexFileMissing, kTermsFileMissing, kOutOfMemory, kCorrupt };

// One slot per body; a slot holds the loaded terms of its body or nothing.
class TermSlots {
  public:
    explicit TermSlots(std::string folder = "") : folder_(std::move(folder)) {}

    // Reads one body's terms from the two files (opened and closed here).
    // A body beyond 8 does nothing. Counts or indexes that do not fit the data
    // file, or a term that is no finite number, give kCorrupt and load nothing.
    SeriesStatus LoadPlanetTerms(int body);
    bool Loaded(int body) const;
    void ReleasePlanetTerms(int body);
    void ReleaseAll();

    // Heliocentric ecliptic place of a loaded body at TD (Julian centuries of
    // dynamical time), of date, corrected to the FK5 frame.
    Spherical Heliocentric(int body, double TD) const;

  private:
    std::string Path(const char* name) const;

    std::string folder_;
    std::array<std::optional<PlanetTerms>, kSeriesBodies> slots_;
};

// Sums the series at tau (Julian millennia from J2000.0); longitude reduced
// into [0, 2 pi).
Spherical EvaluateSeries(const PlanetTerms& terms, double tau);
// The correction of a VSOP87 place of date to the FK5 frame; T in centuries.
Spherical ToFK5(const Spherical& place, double T);

// Geometric geocentric ecliptic place of a body (body minus Earth) with the
// body taken at tBody and the Earth at tEarth (Julian centuries, TD). The Sun
// sits at the origin; Pluto comes from its own terms, every other body from
// its slot, which must be loaded like the Earth's.
Spherical Geocentric(const TermSlots& slots, int body, double tBody, double tEarth);

struct ApparentPlace {
    Equatorial place;
    double distance = 0; // AU
};
// Geocentric apparent place at T (UT) and TD: a planet's light time, nutation
// (true obliquity epsilon0 + delta-epsilon) and annual aberration.
ApparentPlace ApparentGeocentric(const TermSlots& slots, int body, double T, double TD, double epsilon0,
                                 const Nutation& nutation);

// Pluto's heliocentric place from its own periodic terms (ecliptic and
// equinox J2000.0), valid from 1885 to 2099.
Spherical PlutoHeliocentric(double TD);

} // namespace ephem
