/*
 * Reads the planetary series files into per-body slots and turns loaded terms into places.
 * LoadPlanetTerms decodes a body's index record into term counts, reads its block of little-endian
 * doubles from the data file and installs it only once every term has checked out. Heliocentric
 * sums a loaded slot with EvaluateSeries and corrects it with ToFK5. Geocentric subtracts the
 * Earth's vector from the body's, so the Earth's slot must be loaded before it or
 * ApparentGeocentric is used. Pluto needs no slot and comes from its own fixed table.
 */
#include "PlanetSeries.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>

namespace ephem {

using namespace astro;

namespace {

// Owns one stream opened for binary reading; f is null when the open failed, and every caller
// checks that before calling Size or ReadAt.
struct File {
    explicit File(const std::string& path) : f(std::fopen(path.c_str(), "rb")) {}
    ~File() {
        if (f) std::fclose(f);
    }
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Seeks to the end to learn the length in bytes, then rewinds; either failing seek gives -1.
    long Size() {
        if (std::fseek(f, 0, SEEK_END) != 0) return -1;
        long size = std::ftell(f);
        return std::fseek(f, 0, SEEK_SET) == 0 ? size : -1;
    }
    // True only when the seek works and all requested bytes arrive; a short read counts as
    // failure.
    bool ReadAt(long offset, unsigned char* buffer, std::size_t bytes) {
        return std::fseek(f, offset, SEEK_SET) == 0 && std::fread(buffer, 1, bytes, f) == bytes;
    }

    std::FILE* f;
};

// Two bytes, low byte first, as a signed 16-bit value.
int16_t Int16At(const unsigned char* p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}

// Eight bytes, least significant first, reassembled into a 64-bit pattern and copied bit for bit
// into a double.
double DoubleAt(const unsigned char* p) {
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i)
        bits = (bits << 8) | p[i];
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Prints the message and hands back the status unchanged, so a failure can be returned in one
// expression.
SeriesStatus Report(SeriesStatus status, const char* message) {
    // A window program has no console to show it on; kept for runs from one.
    std::puts(message);
    return status;
}

} // namespace

// An empty folder gives the bare name; otherwise a '/' is added unless the folder already ends in
// '/' or '\'. For example "terms" and "PLANETS.NDX" give "terms/PLANETS.NDX".
std::string TermSlots::Path(const char* name) const {
    if (folder_.empty()) return name;
    char last = folder_.back();
    return folder_ + (last == '/' || last == '\\' ? "" : "/") + name;
}

// A body outside 0..8 returns kOk and leaves every slot as it was.
SeriesStatus TermSlots::LoadPlanetTerms(int body) {
    if (body < 0 || body >= kSeriesBodies) return SeriesStatus::kOk;
    // Emptied first, so every failure below leaves this body unloaded rather than holding its
    // earlier terms.
    slots_[body].reset();

    File index(Path("PLANETS.NDX"));
    if (!index.f) return Report(SeriesStatus::kIndexFileMissing, "Index file not found !!!");
    File data(Path("PLANETS.DAT"));
    if (!data.f) return Report(SeriesStatus::kTermsFileMissing, "Planetary terms file not found !!!");

    unsigned char record[kIndexRecordSize];
    if (!index.ReadAt(static_cast<long>(body) * kIndexRecordSize, record, sizeof record))
        return SeriesStatus::kCorrupt;
    // Index of the body's first term in PLANETS.DAT, counted in 24-byte terms.
    const long first = Int16At(record);
    int counts[3][6];
    long total = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 6; ++j) {
            // Each count has a 4-byte field but only its first two bytes are read; coordinate i
            // starts 24 bytes further on. For i = 1, j = 2 the offset is 2 * (1 + 12 + 4) = 34.
            counts[i][j] = Int16At(record + 2 * (1 + 12 * i + 2 * j));
            if (counts[i][j] < 0) return SeriesStatus::kCorrupt;
            total += counts[i][j];
        }
    const long dataSize = data.Size();
    // The body's terms must lie wholly within the data file: with first = 10 and total = 5, bytes
    // up to 15 * 24 = 360 must exist.
    if (first < 0 || dataSize < 0 || (first + total) * kTermSize > dataSize) return SeriesStatus::kCorrupt;

    try {
        // Holds the body's whole run of terms at once; allocation failure is caught below.
        std::vector<unsigned char> raw(static_cast<std::size_t>(total) * kTermSize);
        // With no terms the read is skipped, since there is nothing to fetch.
        if (total > 0 && !data.ReadAt(first * kTermSize, raw.data(), raw.size()))
            return SeriesStatus::kCorrupt;
        PlanetTerms terms;
        const unsigned char* p = raw.data();
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 6; ++j) {
                std::vector<Term>& block = terms.blocks[i][j];
                block.resize(counts[i][j]);
                for (Term& t : block) {
                    t = {DoubleAt(p), DoubleAt(p + 8), DoubleAt(p + 16)};
                    // Returning here drops the local terms, so the slot stays empty.
                    if (!std::isfinite(t.a) || !std::isfinite(t.b) || !std::isfinite(t.c))
                        return SeriesStatus::kCorrupt;
                    p += kTermSize;
                }
            }
        // Installed only after every block has been filled and checked.
        slots_[body] = std::move(terms);
    } catch (const std::bad_alloc&) {
        return Report(SeriesStatus::kOutOfMemory, "Out of memory on planetary terms !");
    }
    return SeriesStatus::kOk;
}

bool TermSlots::Loaded(int body) const {
    return body >= 0 && body < kSeriesBodies && slots_[body].has_value();
}

void TermSlots::ReleasePlanetTerms(int body) {
    if (body >= 0 && body < kSeriesBodies) slots_[body].reset();
}

void TermSlots::ReleaseAll() {
    for (auto& slot : slots_)
        slot.reset();
}

// An unloaded body gives a default-constructed place; TD / 10 turns centuries into the millennia
// the series expect.
Spherical TermSlots::Heliocentric(int body, double TD) const {
    if (!Loaded(body)) return {};
    return ToFK5(EvaluateSeries(*slots_[body], TD / 10), TD);
}

// Each coordinate is the sum over powers j of tau^j times the block's sum of a cos(b + c tau).
Spherical EvaluateSeries(const PlanetTerms& terms, double tau) {
    double sums[3];
    for (int i = 0; i < 3; ++i) {
        double sum = 0, power = 1;
        for (int j = 0; j < 6; ++j) {
            double block = 0;
            for (const Term& t : terms.blocks[i][j])
                block += t.a * std::cos(t.b + t.c * tau);
            sum += block * power;
            power *= tau;
        }
        sums[i] = sum;
    }
    // Only longitude is reduced; latitude and radius stay as summed.
    return {ReduceAngle(sums[0]), sums[1], sums[2]};
}

Spherical ToFK5(const Spherical& place, double T) {
    // Longitude shifted back by 1.397 T + 0.00031 T^2 degrees; the corrections that follow are in
    // arc seconds.
    const double lambda1 = place.lon - (1.397 * T + 0.00031 * T * T) * kDegToRad;
    const double c = std::cos(lambda1), s = std::sin(lambda1);
    Spherical out = place;
    out.lon += (-0.09033 + 0.03916 * (c + s) * std::tan(place.lat)) * kArcsecToRad;
    out.lat += 0.03916 * (c - s) * kArcsecToRad;
    return out;
}

// For kSun neither branch runs and b stays as constructed at the origin, so the result is the Sun
// seen from the Earth.
Spherical Geocentric(const TermSlots& slots, int body, double tBody, double tEarth) {
    Rectangular b;
    if (body == kPluto)
        b = ToRectangular(PlutoHeliocentric(tBody));
    else if (body != kSun)
        b = ToRectangular(slots.Heliocentric(body, tBody));
    const Rectangular e = ToRectangular(slots.Heliocentric(kEarth, tEarth));
    return ToSpherical({b.x - e.x, b.y - e.y, b.z - e.z});
}

ApparentPlace ApparentGeocentric(const TermSlots& slots, int body, double T, double TD, double epsilon0,
                                 const Nutation& nutation) {
    // First pass with both bodies at TD, used only to get the distance for the light time.
    Spherical geo = Geocentric(slots, body, TD, TD);
    // The Sun's light time is part of its aberration; a planet is seen where it was.
    if (body != kSun) geo = Geocentric(slots, body, TD - geo.radius * kLightTimeAu, TD);
    Equatorial place =
        EclipticToEquatorial(geo.lon + nutation.longitude, geo.lat, epsilon0 + nutation.obliquity);
    // Aberration is added to the nutated place, and right ascension is reduced again because the
    // sum can leave the range.
    const Equatorial aberration = AnnualAberration(T, place, epsilon0);
    place.alpha = ReduceAngle(place.alpha + aberration.alpha);
    place.delta += aberration.delta;
    return {place, geo.radius};
}

namespace {

// Arguments J, S, P multiples, then longitude, latitude (degrees) and radius
// (AU) amplitudes of sine and cosine.
struct PlutoTerm {
    int j, s, p;
    double lonA, lonB, latA, latB, radA, radB;
};

// Each row adds a sine and cosine of j J + s S + p P to longitude, latitude and radius.
constexpr PlutoTerm kPlutoTerms[] = {
    {0, 0, 1, -19.799805, 19.850055, -5.452852, -14.974862, 6.6865439, 6.8951812},
    {0, 0, 2, 0.897144, -4.954829, 3.527812, 1.67279, -1.1827535, -0.0332538},
    {0, 0, 3, 0.611149, 1.211027, -1.050748, 0.327647, 0.1593179, -0.143889},
    {0, 0, 4, -0.341243, -0.189585, 0.17869, -0.292153, -0.0018444, 0.048322},
    {0, 0, 5, 0.129287, -0.034992, 0.01865, 0.10034, -0.0065977, -0.0085431},
    {0, 0, 6, -0.038164, 0.030893, -0.030697, -0.025823, 0.0031174, -0.0006032},
    {0, 1, -1, 0.020442, -0.009987, 0.004878, 0.011248, -0.0005794, 0.0022161},
    {0, 1, 0, -0.004063, -0.005071, 0.000226, -0.000064, 0.0004601, 0.0004032},
    {0, 1, 1, -0.006016, -0.003336, 0.00203, -0.000836, -0.0001729, 0.0000234},
    {0, 1, 2, -0.003956, 0.003039, 0.000069, -0.000604, -0.0000415, 0.0000702},
    {0, 1, 3, -0.000667, 0.003572, -0.000247, -0.000567, 0.0000239, 0.0000723},
    {0, 2, -2, 0.001276, 0.000501, -0.000057, 0.000001, 0.0000067, -0.0000067},
    {0, 2, -1, 0.001152, -0.000917, -0.000122, 0.000175, 0.0001034, -0.0000451},
    {0, 2, 0, 0.00063, -0.001277, -0.000049, -0.000164, -0.0000129, 0.0000504},
    {1, -1, 0, 0.002571, -0.000459, -0.000197, 0.000199, 0.000048, -0.0000231},
    {1, -1, 1, 0.000899, -0.001449, -0.000025, 0.000217, 0.0000002, -0.0000441},
    {1, 0, -3, -0.001016, 0.001043, 0.000589, -0.000248, -0.0003359, 0.0000265},
    {1, 0, -2, -0.002343, -0.001012, -0.000269, 0.000711, 0.0007856, -0.0007832},
    {1, 0, -1, 0.007042, 0.000788, 0.000185, 0.000193, 0.0000036, 0.0045763},
    {1, 0, 0, 0.001199, -0.000338, 0.000315, 0.000807, 0.0008663, 0.0008547},
    {1, 0, 1, 0.000418, -0.000067, -0.00013, -0.000043, -0.0000809, -0.0000769},
    {1, 0, 2, 0.00012, -0.000274, 0.000005, 0.000003, 0.0000263, -0.0000144},
    {1, 0, 3, -0.00006, -0.000159, 0.000002, 0.000017, -0.0000126, 0.0000032},
    {1, 0, 4, -0.000082, -0.000029, 0.000002, 0.000005, -0.0000035, -0.0000016},
    {1, 1, -3, -0.000036, -0.000029, 0.000002, 0.000003, -0.0000019, -0.0000004},
    {1, 1, -2, -0.00004, 0.000007, 0.000003, 0.000001, -0.0000015, 0.0000008},
    {1, 1, -1, -0.000014, 0.000022, 0.000002, -0.000001, -0.0000004, 0.0000012},
    {1, 1, 0, 0.000004, 0.000013, 0.000001, -0.000001, 0.0000005, 0.0000006},
    {1, 1, 1, 0.000005, 0.000002, 0, -0.000001, 0.0000003, 0.0000001},
    {1, 1, 3, -0.000001, 0, 0, 0, 0.0000006, -0.0000002},
    {2, 0, -6, 0.000002, 0, 0, -0.000002, 0.0000002, 0.0000002},
    {2, 0, -5, -0.000004, 0.000005, 0.000002, 0.000002, -0.0000002, -0.0000002},
    {2, 0, -4, 0.000004, -0.000007, -0.000007, 0, 0.0000014, 0.0000013},
    {2, 0, -3, 0.000014, 0.000024, 0.00001, -0.000008, -0.0000063, 0.0000013},
    {2, 0, -2, -0.000049, -0.000034, -0.000003, 0.00002, 0.0000136, -0.0000236},
    {2, 0, -1, 0.000163, -0.000048, 0.000006, 0.000005, 0.0000273, 0.0001065},
    {2, 0, 0, 0.000009, -0.000024, 0.000014, 0.000017, 0.0000251, 0.0000149},
    {2, 0, 1, -0.000004, 0.000001, -0.000002, 0, -0.0000025, -0.0000009},
    {2, 0, 2, -0.000003, 0.000001, 0, 0, 0.0000009, -0.0000002},
    {2, 0, 3, 0.000001, 0.000003, 0, 0, -0.0000008, 0.0000007},
    {3, 0, -2, -0.000003, -0.000001, 0, 0.000001, 0.0000002, -0.000001},
    {3, 0, -1, 0.000005, -0.000003, 0, 0, 0.0000019, 0.0000035},
    {3, 0, 0, 0, 0, 0.000001, 0, 0.000001, 0.0000003},
};

} // namespace

// J, S and P grow linearly with TD in degrees and are converted to radians only inside the loop.
Spherical PlutoHeliocentric(double TD) {
    const double J = 34.35 + 3034.9057 * TD;
    const double S = 50.08 + 1222.1138 * TD;
    const double P = 238.96 + 144.96 * TD;
    double lon = 0, lat = 0, rad = 0;
    for (const PlutoTerm& t : kPlutoTerms) {
        const double a = (t.j * J + t.s * S + t.p * P) * kDegToRad;
        const double s = std::sin(a), c = std::cos(a);
        lon += t.lonA * s + t.lonB * c;
        lat += t.latA * s + t.latB * c;
        rad += t.radA * s + t.radB * c;
    }
    // The periodic sums are offsets from mean values: the longitude gets 238.958116 + 144.96 TD
    // degrees, the latitude -3.908239 degrees and the radius 40.7241346 AU.
    return {ReduceAngle((lon + 238.958116 + 144.96 * TD) * kDegToRad), (lat - 3.908239) * kDegToRad,
            rad + 40.7241346};
}

} // namespace ephem
