// Daily light-curve files of the acquisition program: a header line
// "Time_UT,<f>MHz,<f>MHz,...", a second line nobody reads, then one line per
// sample: time of day in hours UT and one value per channel, comma-separated.
#pragma once

#include <cstddef>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace station {

// Readers take at most this many characters a read; a longer line comes out
// in pieces, each handled as a line of its own.
constexpr std::size_t kLightCurveLineMax = 179;
constexpr int kLightCurveMaxChannels = 10;

// "<folder>LC<yyyymmdd>_<kind>_<title>.txt"; folder ends with its separator,
// kind is "SFU" or "ADU".
std::string LightCurveFileName(const std::string& folder, int year, int month, int day,
                               const std::string& kind, const std::string& title);

// Hands out the lines as the readers see them: CR LF or LF ends a line, a
// final line without a line break still counts, and no line is longer than
// kLightCurveLineMax.
class LightCurveLineReader {
  public:
    explicit LightCurveLineReader(std::istream& in) : in_(in) {}
    bool Next(std::string& line);

  private:
    std::istream& in_;
};

// The same lines out of a file's whole text, without copying.
class LightCurveTextLines {
  public:
    explicit LightCurveTextLines(std::string_view text) : text_(text) {}
    bool Next(std::string_view& line);

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

bool IsLightCurveHeader(std::string_view line);

// Scan the header's frequencies into freq[0..channels) and a sample's time and
// values into sample[0..channels]. Fields stop at the first one that does not
// convert; the rest keep what they held. Return the number converted.
int ScanLightCurveHeader(std::string_view line, float* freq, int channels);
int ScanLightCurveSample(std::string_view line, float* sample, int channels);

// Where the second header line is: dailycurves drops the line after every
// header; fluxview never takes the first two lines as data.
enum class LightCurveLayout { SkipLineAfterHeader, FirstTwoLinesNoData };

struct LightCurveReadOptions {
    int channels = kLightCurveMaxChannels; // values kept per sample (at most kLightCurveMaxChannels)
    std::size_t maxSamples = 9999;         // the read stops when this many are stored
    LightCurveLayout layout = LightCurveLayout::SkipLineAfterHeader;
};

struct LightCurve {
    int channels = 0;
    std::vector<float> cells; // per sample: time, then one value per channel

    std::size_t Samples() const { return channels > 0 ? cells.size() / (channels + 1) : 0; }
    float Time(std::size_t i) const { return cells[i * (channels + 1)]; }
    float Value(std::size_t i, int channel) const { return cells[i * (channels + 1) + 1 + channel]; }
};

// freq is in and out: a header sets the frequencies it holds, the others keep
// theirs. A column that does not convert keeps the previous sample's value
// (0 on the first sample).
LightCurve ReadLightCurve(std::istream& in, const LightCurveReadOptions& options, float* freq);
LightCurve ReadLightCurveText(std::string_view text, const LightCurveReadOptions& options, float* freq);
// The same into a curve whose storage is reused.
void ReadLightCurveText(std::string_view text, const LightCurveReadOptions& options, float* freq,
                        LightCurve& curve);
// Nothing when the file does not open.
std::optional<LightCurve> ReadLightCurveFile(const std::string& path, const LightCurveReadOptions& options,
                                             float* freq);
// The same into a curve and a buffer for the file's bytes, both reused from
// one load to the next; false, with the curve untouched, when the file does
// not open.
bool ReadLightCurveFile(const std::string& path, const LightCurveReadOptions& options, float* freq,
                        LightCurve& curve, std::string& bytes);

} // namespace station
