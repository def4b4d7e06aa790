#include "LightCurve.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>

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

// Powers of ten that a float holds exactly.
constexpr float kPow10[] = {1e0f, 1e1f, 1e2f, 1e3f, 1e4f, 1e5f, 1e6f, 1e7f, 1e8f, 1e9f, 1e10f};

// A decimal without exponent of at most 7 significant digits, as the
// acquisition program writes them: the digits as a whole number m < 2^24 and
// the decimals k <= 10 are both exact floats, so m / 10^k rounds once, to the
// float nearest the decimal, which is what every correct parser gives. (Done
// in wider precision, as on x87, the quotient still rounds the same: wider
// than twice a float's precision plus two bits cannot round twice wrongly.)
// Moves p past the number; false, with p kept, for any other number.
bool ShortDecimal(const char*& p, const char* end, float& value, bool negative) {
    const char* q = p;
    std::uint32_t m = 0;
    int digits = 0, decimals = 0;
    for (; q != end && *q >= '0' && *q <= '9'; ++q, ++digits)
        m = m * 10 + static_cast<std::uint32_t>(*q - '0');
    if (q != end && *q == '.') {
        for (++q; q != end && *q >= '0' && *q <= '9'; ++q, ++digits, ++decimals)
            m = m * 10 + static_cast<std::uint32_t>(*q - '0');
    }
    // Nine digits keep m within 32 bits while it is checked.
    if (digits == 0 || digits > 9 || m >= (1u << 24) || decimals > 10) return false;
    if (q != end && (*q == 'e' || *q == 'E')) return false;
    // The sign goes on as a bit: which numbers are negative follows no
    // pattern a branch could learn.
    const float v = static_cast<float>(m) / kPow10[decimals];
    value = std::bit_cast<float>(std::bit_cast<std::uint32_t>(v) | static_cast<std::uint32_t>(negative) << 31);
    p = q;
    return true;
}

// The usual sample line, "t,v1,...,vn" with decimal numbers and maybe blanks
// before them, parsed without the scanner. Converts only when the scanner
// would convert every field to the same value (both round correctly); any
// other line gives nothing and goes to the scanner, whose rules stay the only
// rules. Gives where the last field ends.
const char* FastFields(const char* p, const char* const end, float* f, int fields) {
    for (int i = 0; i < fields; ++i) {
        if (i > 0) {
            if (p == end || *p != ',') return nullptr;
            ++p;
        }
        // Blanks, but never a line feed: the whole-text path parses lines
        // before they are split, and a number must not come from the next.
        while (p != end && (*p == ' ' || *p == '\t' || (*p >= '\v' && *p <= '\r')))
            ++p;
        // A digit or a point must start the number (after a minus): signs with
        // "+", "inf", "nan" and hexadecimal numbers are the scanner's.
        const bool negative = p != end && *p == '-';
        const char* digits = negative ? p + 1 : p;
        if (digits == end || !((*digits >= '0' && *digits <= '9') || *digits == '.')) return nullptr;
        if (!ShortDecimal(digits, end, f[i], negative)) {
            const std::from_chars_result r = std::from_chars(p, end, f[i], std::chars_format::general);
            if (r.ec != std::errc()) return nullptr; // out of range: the scanner decides
            p = r.ptr;
        } else {
            p = digits;
        }
        // What ends a number must end it for the scanner too: "0x1", "1e" or
        // "1.2.3" may be read otherwise.
        if (p != end && *p != ',' && *p != ' ' && !(*p >= '\t' && *p <= '\r')) return nullptr;
    }
    return p;
}

bool FastScanSample(std::string_view line, float* sample, int fields) {
    float f[kLightCurveMaxChannels + 1];
    if (!FastFields(line.data(), line.data() + line.size(), f, fields)) return false;
    std::copy(f, f + fields, sample);
    return true;
}

// A whole sample line of the usual form at p: its fields parse on the fast
// path and its line end (CR LF, LF or the end of the text) follows the last
// one, within the line limit, so the line reader would hand out this very
// line and the scanner would convert every field alike. Such a line holds
// only numbers, so it is no header either. Gives the start of the next line;
// nothing, and sample untouched, for any other line.
const char* FastSampleLine(const char* const p, const char* const end, float* sample, int fields) {
    float f[kLightCurveMaxChannels + 1];
    const char* q = FastFields(p, end, f, fields);
    if (!q || q - p > static_cast<std::ptrdiff_t>(kLightCurveLineMax)) return nullptr;
    const char* next;
    if (q == end)
        next = q;
    else if (*q == '\n')
        next = q + 1;
    else if (*q == '\r' && end - q >= 2 && q[1] == '\n')
        next = q + 2;
    else
        return nullptr;
    std::copy(f, f + fields, sample);
    return next;
}

// The next line as the line reader hands it out, from pos on.
bool NextTextLine(std::string_view text, std::size_t& pos, std::string_view& line) {
    const char* const data = text.data();
    const std::size_t size = text.size();
    if (pos >= size) return false;
    const std::size_t limit = std::min(size - pos, kLightCurveLineMax);
    const void* nl = std::memchr(data + pos, '\n', limit);
    if (nl) {
        const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(nl) - data);
        std::size_t stop = at;
        if (stop > pos && data[stop - 1] == '\r') --stop; // CR LF
        line = std::string_view(data + pos, stop - pos);
        pos = at + 1;
        return true;
    }
    // No LF within the piece: a full piece (or the file's last line).
    std::size_t stop = pos + limit;
    // A CR right before the LF that follows belongs to the line end.
    if (stop < size && data[stop - 1] == '\r' && data[stop] == '\n' && limit == kLightCurveLineMax) {
        line = std::string_view(data + pos, stop - 1 - pos);
        pos = stop + 1;
        return true;
    }
    line = std::string_view(data + pos, stop - pos);
    pos = stop;
    if (limit == kLightCurveLineMax && pos < size) {
        // A piece of exactly the maximum length swallows the line end behind it.
        if (data[pos] == '\n')
            ++pos;
        else if (data[pos] == '\r' && pos + 1 < size && data[pos + 1] == '\n')
            pos += 2;
    }
    return true;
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
    if (FastScanSample(line, sample, channels + 1)) return channels + 1;
    return Scan(line, Pattern(false, channels), sample, channels + 1);
}

bool LightCurveTextLines::Next(std::string_view& line) {
    return NextTextLine(text_, pos_, line);
}

LightCurve ReadLightCurve(std::istream& in, const LightCurveReadOptions& options, float* freq) {
    std::string text(std::istreambuf_iterator<char>(in), {});
    return ReadLightCurveText(text, options, freq);
}

LightCurve ReadLightCurveText(std::string_view text, const LightCurveReadOptions& options, float* freq) {
    LightCurve curve;
    ReadLightCurveText(text, options, freq, curve);
    return curve;
}

void ReadLightCurveText(std::string_view text, const LightCurveReadOptions& options, float* freq,
                        LightCurve& curve) {
    curve.channels = std::clamp(options.channels, 1, kLightCurveMaxChannels);
    curve.cells.clear();
    float sample[kLightCurveMaxChannels + 1] = {};
    const int fields = curve.channels + 1;
    const std::size_t width = static_cast<std::size_t>(fields);
    // Room for the usual lines (some 6 characters a field) within the limit:
    // storing seldom reallocates, and a reused curve not at all.
    curve.cells.reserve(std::min(text.size() / (6 * width) + 1, options.maxSamples) * width);
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    std::size_t samples = 0, pos = 0;
    std::string_view line;
    for (std::size_t lineNo = 1; samples < options.maxSamples && pos < text.size(); ++lineNo) {
        const bool mayBeData = options.layout != LightCurveLayout::FirstTwoLinesNoData || lineNo > 2;
        if (mayBeData) {
            if (const char* next = FastSampleLine(begin + pos, end, sample, fields)) {
                pos = static_cast<std::size_t>(next - begin);
                curve.cells.insert(curve.cells.end(), sample, sample + fields);
                ++samples;
                continue;
            }
        }
        NextTextLine(text, pos, line);
        if (IsLightCurveHeader(line)) {
            ScanLightCurveHeader(line, freq, curve.channels);
            if (options.layout == LightCurveLayout::SkipLineAfterHeader && NextTextLine(text, pos, line)) ++lineNo;
            continue;
        }
        if (!mayBeData) continue;
        ScanLightCurveSample(line, sample, curve.channels);
        curve.cells.insert(curve.cells.end(), sample, sample + fields);
        ++samples;
    }
}

namespace {

bool ReadWholeFile(const std::string& path, std::string& text) {
    // The whole file in one read: line by line through a stream costs more
    // than the numbers.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    text.clear();
    if (std::fseek(f, 0, SEEK_END) == 0) {
        const long size = std::ftell(f);
        if (size > 0) text.resize(static_cast<std::size_t>(size));
    }
    std::rewind(f);
    text.resize(std::fread(text.data(), 1, text.size(), f));
    char more[4096];
    for (std::size_t n; (n = std::fread(more, 1, sizeof more, f)) > 0;)
        text.append(more, n); // grown since
    std::fclose(f);
    return true;
}

} // namespace

std::optional<LightCurve> ReadLightCurveFile(const std::string& path, const LightCurveReadOptions& options,
                                             float* freq) {
    std::string text;
    if (!ReadWholeFile(path, text)) return std::nullopt;
    return ReadLightCurveText(text, options, freq);
}

bool ReadLightCurveFile(const std::string& path, const LightCurveReadOptions& options, float* freq,
                        LightCurve& curve, std::string& bytes) {
    if (!ReadWholeFile(path, bytes)) return false;
    ReadLightCurveText(bytes, options, freq, curve);
    return true;
}

} // namespace station
