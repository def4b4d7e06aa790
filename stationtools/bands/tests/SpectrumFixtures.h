// Overview spectra as the acquisition program writes them, for the tests and
// for the demo station (ovs_fixtures writes the demo ones): one generator, so
// that the demo's files are the tests' fixtures.
#pragma once

#include "BandData.h"

#include <functional>
#include <string>
#include <vector>

namespace bands_test {

inline double OvsFrequencyOf(int k) {
    return bands::OvsFirstMHz + k * bands::OvsStepMHz;
}

// An overview spectrum file: the header, then "%8.4lf;%8.4lf" a point.
inline std::string SpectrumText(const std::function<double(int)>& level, int points = bands::OvsPoints,
                                const std::string& eol = "\r\n") {
    std::string text = "Frequency[MHz];Amplitude RX1[mV]" + eol;
    for (int k = 0; k < points; ++k)
        text += bands::Format("%8.4lf;%8.4lf", OvsFrequencyOf(k), level(k)) + eol;
    return text;
}

// A quiet band with a strong carrier at 457.5..470 MHz and a dip every 97 points.
inline double FixtureLevel(int k) {
    if (k >= 6600 && k < 6800) return 2000.0;
    return k % 97 == 0 ? 900.0 : 1500.0 + (k % 13);
}

// The same sky an hour later: a weaker carrier and another slow ripple.
inline double LaterFixtureLevel(int k) {
    if (k >= 6600 && k < 6800) return 1800.0;
    return k % 89 == 0 ? 950.0 : 1480.0 + (k % 29);
}

struct NamedSpectrum {
    const char* name;
    double (*level)(int);
};

// The spectra of an OVS folder: the bandlister tests' and the demo station's.
inline std::vector<NamedSpectrum> OvsFolderSpectra() {
    return {{"OVS_fixture.prn", FixtureLevel}, {"OVS_second.prn", LaterFixtureLevel}};
}

} // namespace bands_test
