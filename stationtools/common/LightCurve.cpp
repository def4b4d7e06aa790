#include "LightCurve.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace station {

namespace {

constexpr std::string_view kHeaderMark = "Time_UT,";

// One scanf pattern per channel count, built once: the scanner's own rules
// (blanks before a number, none before the comma, exponents) are the format's.
const std::string& Pattern(bool header, int channels) {
    static const auto patterns = [] {
        std::vector<std::string> v(2 * (kLightCurveMaxChannels + 1));
        for (int n = 0; n <= kLightCurveMaxChannels; ++n) {
            std::string h(kHeaderMark), s("%f");
            for (int k = 0; k < n; ++k) {
                h += k == 0 ? "%fMHz" : ",%fMHz";
                s += ",%f";
            }
            v[2 * n] = s;
            v[2 * n + 1] = h;
        }
        return v;
    }();
    return patterns[2 * std::clamp(channels, 0, kLightCurveMaxChannels) + (header ? 1 : 0)];
}

// Scans into a full-size copy so that the caller's array may be as short as
// its field count; pointers beyond the pattern's conversions are never written.
int Scan(std::string_view line, const std::string& pattern, float* target, int fields) {
    float f[kLightCurveMaxChannels + 1];
    std::copy(target, target + fields, f);
    const std::string text(line);
    int n = std::sscanf(text.c_str(), pattern.c_str(), f, f + 1, f + 2, f + 3, f + 4, f + 5, f + 6, f + 7,
                        f + 8, f + 9, f + 10);
    std::copy(f, f + fields, target);
    return n < 0 ? 0 : n;
}

} // namespace

std::string LightCurveFileName(const std::string& folder, int year, int month, int day,
                               const std::string& kind, const std::string& title) {
    char date[32];
    std::snprintf(date, sizeof date, "%04u%02u%02u", static_cast<unsigned>(year),
                  static_cast<unsigned>(month), static_cast<unsigned>(day));
    return folder + "LC" + date + "_" + kind + "_" + title + ".txt";
}

bool LightCurveLineReader::Next(std::string& line) {
    line.clear();
    std::streambuf* buf = in_.rdbuf();
    using Traits = std::char_traits<char>;
    auto endOfLine = [&](int c) {
        if (c == '\n') return true;
        if (c == '\r' && buf->sgetc() == '\n') {
            buf->sbumpc();
            return true;
        }
        return false;
    };
    for (;;) {
        int c = buf->sbumpc();
        if (Traits::eq_int_type(c, Traits::eof())) return !line.empty();
        if (endOfLine(c)) return true;
        line.push_back(Traits::to_char_type(c));
        if (line.size() == kLightCurveLineMax) {
            // A line of exactly the maximum length is still one line, not one
            // and an empty one.
            int next = buf->sgetc();
            if (next == '\n' || next == '\r') {
                if (!endOfLine(buf->sbumpc())) buf->sungetc();
            }
            return true;
        }
    }
}

bool IsLightCurveHeader(std::string_view line) {
    return line.find(kHeaderMark) != std::string_view::npos;
}

int ScanLightCurveHeader(std::string_view line, float* freq, int channels) {
    channels = std::clamp(channels, 0, kLightCurveMaxChannels);
    return Scan(line, Pattern(true, channels), freq, channels);
}

int ScanLightCurveSample(std::string_view line, float* sample, int channels) {
    channels = std::clamp(channels, 0, kLightCurveMaxChannels);
    return Scan(line, Pattern(false, channels), sample, channels + 1);
}

LightCurve ReadLightCurve(std::istream& in, const LightCurveReadOptions& options, float* freq) {
    LightCurve curve;
    curve.channels = std::clamp(options.channels, 1, kLightCurveMaxChannels);
    float sample[kLightCurveMaxChannels + 1] = {};
    LightCurveLineReader lines(in);
    std::string line;
    for (std::size_t lineNo = 1; curve.Samples() < options.maxSamples && lines.Next(line); ++lineNo) {
        if (IsLightCurveHeader(line)) {
            ScanLightCurveHeader(line, freq, curve.channels);
            if (options.layout == LightCurveLayout::SkipLineAfterHeader && lines.Next(line)) ++lineNo;
            continue;
        }
        if (options.layout == LightCurveLayout::FirstTwoLinesNoData && lineNo <= 2) continue;
        ScanLightCurveSample(line, sample, curve.channels);
        curve.cells.insert(curve.cells.end(), sample, sample + curve.channels + 1);
    }
    return curve;
}

std::optional<LightCurve> ReadLightCurveFile(const std::string& path, const LightCurveReadOptions& options,
                                             float* freq) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return ReadLightCurve(in, options, freq);
}

} // namespace station
