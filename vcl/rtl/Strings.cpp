/*
 * Trims blanks and control bytes and changes or compares letter case, either for ASCII letters
 * alone or through 256-entry Windows-1252 tables. Mapping and comparison both go byte by byte
 * through one mapping function. Comparing two texts therefore agrees with comparing them after
 * upper-casing by the matching function.
 */
#include "rtl/Strings.h"

#include <array>

namespace vcl {

namespace {

using CaseTable = std::array<unsigned char, 256>;

// Windows-1252: the ASCII letters, Š Œ Ž and š œ ž, Ÿ and ÿ, À..Þ and à..þ
// except × and ÷. ß and µ have no single-byte partner.
CaseTable MakeUpperTable() {
    // Starts as the identity, so every byte without a listed partner maps to itself.
    CaseTable t;
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (int c = 'a'; c <= 'z'; ++c)
        t[c] = static_cast<unsigned char>(c - 32);
    for (int c = 0xE0; c <= 0xFE; ++c)
        if (c != 0xF7) t[c] = static_cast<unsigned char>(c - 32);
    t[0x9A] = 0x8A;
    t[0x9C] = 0x8C;
    t[0x9E] = 0x8E;
    t[0xFF] = 0x9F;
    return t;
}

CaseTable MakeLowerTable() {
    CaseTable upper = MakeUpperTable();
    CaseTable t;
    for (int c = 0; c < 256; ++c)
        t[c] = static_cast<unsigned char>(c);
    for (int c = 0; c < 256; ++c)
        if (upper[c] != c) t[upper[c]] = static_cast<unsigned char>(c);
    return t;
}

const CaseTable& AnsiUpper() {
    // Built once, on the first call, and shared by every later call.
    static const CaseTable table = MakeUpperTable();
    return table;
}

const CaseTable& AnsiLower() {
    static const CaseTable table = MakeLowerTable();
    return table;
}

unsigned char AsciiUpper(unsigned char c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}
unsigned char AsciiLower(unsigned char c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}

template <typename Map> std::string MapBytes(const std::string& text, Map map) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(map(static_cast<unsigned char>(c)));
    return out;
}

template <typename Map> int CompareMapped(const std::string& a, const std::string& b, Map map) {
    size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        int ca = map(static_cast<unsigned char>(a[i]));
        int cb = map(static_cast<unsigned char>(b[i]));
        // The sign gives the order and the size is the gap between mapped bytes: "abc" against
        // "ABD" gives -1.
        if (ca != cb) return ca - cb;
    }
    // On a common prefix the shorter text sorts first, so "ab" against "ABC" gives -1.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool IsBlank(char c) {
    // Bytes from 0x80 up are read unsigned, so they are never blanks.
    return static_cast<unsigned char>(c) <= ' ';
}

} // namespace

std::string Trim(const std::string& text) {
    // A text made only of blanks becomes empty.
    return TrimLeft(TrimRight(text));
}

std::string TrimLeft(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && IsBlank(text[i]))
        ++i;
    return text.substr(i);
}

std::string TrimRight(const std::string& text) {
    size_t n = text.size();
    while (n > 0 && IsBlank(text[n - 1]))
        --n;
    return text.substr(0, n);
}

std::string UpperCase(const std::string& text) {
    return MapBytes(text, AsciiUpper);
}
std::string LowerCase(const std::string& text) {
    return MapBytes(text, AsciiLower);
}
int CompareText(const std::string& a, const std::string& b) {
    return CompareMapped(a, b, AsciiUpper);
}
bool SameText(const std::string& a, const std::string& b) {
    return CompareText(a, b) == 0;
}

std::string AnsiUpperCase(const std::string& text) {
    return MapBytes(text, [](unsigned char c) { return AnsiUpper()[c]; });
}

std::string AnsiLowerCase(const std::string& text) {
    return MapBytes(text, [](unsigned char c) { return AnsiLower()[c]; });
}

int AnsiCompareText(const std::string& a, const std::string& b) {
    return CompareMapped(a, b, [](unsigned char c) { return AnsiUpper()[c]; });
}

bool AnsiSameText(const std::string& a, const std::string& b) {
    return AnsiCompareText(a, b) == 0;
}

} // namespace vcl
