// The working data of bandlister: the overview spectrum, the points kept
// outside the excluded range, the averager's sums and the last computed
// program. Everything here is plain data, so that the windows only call in.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bands {

// A complete overview spectrum: 45.0 to 870.0 MHz in steps of 0.0625 MHz.
constexpr int OvsPoints = 13201;
constexpr int LastOvsIndex = OvsPoints - 1;
constexpr double OvsFirstMHz = 45.0;
constexpr double OvsLastMHz = 870.0;
constexpr double OvsStepMHz = 0.0625;
// Measurements per second of the instrument.
constexpr int MeasurementsPerSecond = 800;
// Scroll-bar positions of the excluded range are in 0.0001 MHz; this one,
// just below 45 MHz, means "no edge".
constexpr int NoEdge = 449999;
constexpr int EdgeUnitsPerMHz = 10000;

// Type of frequency converter in front of the instrument (RadioButton1..4).
enum class Converter { Direct, Usb, Lsb, Up };
// Channel selection method (RadioButton5, RadioButton6).
enum class Method { MinimumDetection, EquallySpaced };

struct BandState {
    std::vector<double> OvsFrequency = std::vector<double>(OvsPoints);
    std::vector<double> OvsLevel = std::vector<double>(OvsPoints);
    std::vector<double> KeptFrequency = std::vector<double>(OvsPoints);
    std::vector<double> KeptLevel = std::vector<double>(OvsPoints);
    std::vector<double> SumFrequency = std::vector<double>(OvsPoints);
    std::vector<double> SumLevel = std::vector<double>(OvsPoints);
    // Element k is channel k (1-based); element 0 is never written.
    std::vector<double> MarkFrequency = std::vector<double>(OvsPoints);
    std::vector<std::int32_t> ChannelIndex = std::vector<std::int32_t>(OvsPoints);

    // 13200 while a complete spectrum is loaded; -1 after a file that did
    // not check out; 0 before the first file.
    std::int32_t LastPoint = 0;
    std::int32_t LastKept = 0;
    double LevelMax = -1.0;
    double LevelMin = 99999.9;
    std::int32_t SweepLength = 0;
    std::int32_t NonLinChans = 0;
    // Single precision on purpose: channel boundaries are decided by it.
    float RfStart = 0.0f;
    float RfStop = 0.0f;
    float LoFreq = 0.0f;
    std::string OvsPath;
    std::string OutputPath;
    double PlotMax = 2500.0;
    double PlotMin = 500.0;
    bool ProgramMarked = false;

    bool HasSpectrum() const { return LastPoint == LastOvsIndex; }
};

// Text fields become numbers the way atol and atof read them: the leading
// number, 0 when there is none. AtoL saturates at the 32-bit range; AtoF takes
// only a plain decimal number (no hex, no "inf"/"nan").
std::int32_t AtoL(const std::string& text);
double AtoF(const std::string& text);

// A double stored in single precision; beyond its range it becomes infinite.
float Single(double v);

// The extension of a file name, upper-cased, is ".PRN".
bool HasPrnExtension(const std::string& name);

// Puts the bytes as they are (line ends included) in place of the file whole:
// the acquisition program may read it at any moment. On failure false, and an
// older file of the name stays as it was.
bool WriteWholeFile(const std::string& path, const std::string& bytes);

// printf into a std::string.
std::string Format(const char* format, ...);

} // namespace bands
