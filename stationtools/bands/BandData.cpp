/*
 * Low-level helpers for bandlister: lenient text-to-number readers in the manner of atol and atof,
 * a narrowing to float that saturates to infinity, a file-extension test, a whole-file write
 * handed on to station::ReplaceFileContents, and printf-style formatting into a std::string. None
 * of them keep state between calls.
 */
#include "BandData.h"

#include "WrittenFile.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace bands {

namespace {
bool IsBlank(char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
} // namespace

std::int32_t AtoL(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    std::int64_t value = 0;
    // The running value is capped at 2^31, so the 64-bit sum cannot overflow. After negation,
    // -2^31 still fits exactly, while +2^31 is lowered to the maximum below. "-99999999999" gives
    // -2147483648, "99999999999" gives 2147483647, "12abc" gives 12 and "abc" gives 0.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > limit) value = limit;
    }
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int32_t>::max()) value = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

double AtoF(const std::string& text) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    // The number's text is measured by hand and only that prefix reaches strtod, so strtod never
    // sees hex, "inf" or "nan".
    std::size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.')
        for (++i; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    // A mantissa with no digit, such as "." or "-e5", reads as 0.
    if (digits == 0) return 0.0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t e = i + 1;
        if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
        // An exponent is taken only when a digit follows it: "2e" and "2e+" both read as 2.
        if (e < text.size() && IsDigit(text[e])) {
            i = e;
            while (i < text.size() && IsDigit(text[i]))
                ++i;
        }
    }
    return std::strtod(text.substr(start, i - start).c_str(), nullptr);
}

float Single(double v) {
    constexpr double max = std::numeric_limits<float>::max();
    // Values beyond float's range become infinities, because a plain cast of an out-of-range
    // double to float is undefined in C++.
    if (v > max) return std::numeric_limits<float>::infinity();
    if (v < -max) return -std::numeric_limits<float>::infinity();
    return static_cast<float>(v);
}

bool HasPrnExtension(const std::string& name) {
    std::size_t dot = name.find_last_of('.');
    std::size_t sep = name.find_last_of("\\/:");
    // The last dot must lie after the last path or drive separator, so "dir.x\file" has no
    // extension. The comparison ignores case: "a.prn" is true, "a.prn.bak" is false.
    if (dot == std::string::npos || (sep != std::string::npos && sep > dot)) return false;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".PRN";
}

bool WriteWholeFile(const std::string& path, const std::string& bytes) {
    return station::ReplaceFileContents(path, bytes);
}

std::string Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    va_copy(again, args);
    // The first pass, with a null buffer, only measures. The va_copy is needed because this call
    // uses up args.
    int n = std::vsnprintf(nullptr, 0, format, args);
    va_end(args);
    std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
    // The size+1 lets vsnprintf write its closing null into the string's own terminator slot. A
    // negative count, meaning a format error, yields an empty string.
    if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, again);
    va_end(again);
    return out;
}

} // namespace bands
