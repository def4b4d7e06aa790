/*
 * Converts between text and 32-bit integers or doubles. Each Str function is built on its Try
 * form: StrTo raises EConvertError on a false result and the Def form returns the fallback. The
 * Try forms write their output only on success. Both float directions read
 * FormatSettings.DecimalSeparator on every call, so a change takes effect at once.
 */
#include "rtl/Numbers.h"

#include "rtl/Exceptions.h"
#include "rtl/FormatSettings.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace vcl {

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

// Only spaces are skipped in front, and nothing may follow the digits; a sign alone, e.g. "-",
// fails at the empty check below.
bool TryStrToInt(const std::string& text, int& value) {
    size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    // Built up in 64 bits and stopped once past INT_MAX + 1, the magnitude of INT_MIN, so the loop
    // cannot overflow however many digits follow.
    int64_t n = 0;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
        n = n * 10 + (text[i] - '0');
        if (n > int64_t{std::numeric_limits<int>::max()} + 1) return false;
    }
    if (negative) n = -n;
    // A positive magnitude of INT_MAX + 1 is the only value still out of range here: "-2147483648"
    // passes and "2147483648" fails.
    if (n > std::numeric_limits<int>::max()) return false;
    value = static_cast<int>(n);
    return true;
}

int StrToInt(const std::string& text) {
    int value;
    if (!TryStrToInt(text, value)) throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}

int StrToIntDef(const std::string& text, int fallback) {
    int value;
    return TryStrToInt(text, value) ? value : fallback;
}

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

std::string FloatToStr(double value) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
    if (value == 0) return "0";
    // 15 significant digits: d.dddddddddddddde±x
    char buf[40];
    // Scientific form with 14 digits after the point gives 15 significant digits, e.g. 1234.5
    // becomes "1.23450000000000e+03".
    auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, 14);
    std::string sci(buf, res.ptr);
    std::string out = value < 0 ? "-" : "";
    size_t ePos = sci.find('e');
    int exponent = std::stoi(sci.substr(ePos + 1));
    std::string digits;
    // Keeps only the mantissa digits, skipping the sign and the point; after the trailing zeros
    // go, 1234.5 leaves "12345" with exponent 3.
    for (size_t i = value < 0 ? 1 : 0; i < ePos; ++i)
        if (IsDigit(sci[i])) digits += sci[i];
    while (digits.size() > 1 && digits.back() == '0')
        digits.pop_back();
    const char sep = FormatSettings.DecimalSeparator;
    // Exponent form applies below 1E-5 and from 1E15 up, e.g. 1e15 gives "1E15".
    if (exponent < -5 || exponent >= 15) {
        out += digits[0];
        if (digits.size() > 1) out += sep + digits.substr(1);
        out += 'E' + std::to_string(exponent);
    } else if (exponent < 0) {
        out += '0';
        out += sep;
        out.append(-exponent - 1, '0');
        out += digits;
    } else {
        // Digits before the separator: with "12345" and exponent 3 that is 4, giving "1234.5".
        // 1e14 has too few digits, so 14 zeros are padded after "1".
        size_t whole = static_cast<size_t>(exponent) + 1;
        if (digits.size() <= whole) {
            out += digits;
            out.append(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole);
            out += sep;
            out += digits.substr(whole);
        }
    }
    return out;
}

bool TryStrToFloat(const std::string& text, double& value) {
    const char sep = FormatSettings.DecimalSeparator;
    size_t i = 0, n = text.size();
    while (i < n && text[i] == ' ')
        ++i;
    while (n > i && text[n - 1] == ' ')
        --n;
    std::string plain; // the number in the form that from_chars reads
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        if (text[i] == '-') plain += '-';
        ++i;
    }
    // Digits on both sides of the separator count, so "+" or "." alone fails while ".5" passes.
    int mantissaDigits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++mantissaDigits)
        plain += text[i];
    if (i < n && text[i] == sep) {
        plain += '.';
        for (++i; i < n && IsDigit(text[i]); ++i, ++mantissaDigits)
            plain += text[i];
    }
    if (mantissaDigits == 0) return false;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        plain += 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) plain += text[i++];
        int exponentDigits = 0;
        for (; i < n && IsDigit(text[i]); ++i, ++exponentDigits)
            plain += text[i];
        if (exponentDigits == 0) return false;
    }
    if (i != n) return false;
    double result;
    auto res = std::from_chars(plain.data(), plain.data() + plain.size(), result);
    // The text is well formed by now, so this mostly rejects values beyond a double's range, such
    // as "1e400".
    if (res.ec != std::errc() || res.ptr != plain.data() + plain.size() || !std::isfinite(result))
        return false;
    value = result;
    return true;
}

double StrToFloat(const std::string& text) {
    double value;
    if (!TryStrToFloat(text, value))
        throw EConvertError("'" + text + "' is not a valid floating point value");
    return value;
}

double StrToFloatDef(const std::string& text, double fallback) {
    double value;
    return TryStrToFloat(text, value) ? value : fallback;
}

} // namespace vcl
