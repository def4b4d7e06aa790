// Text helpers over std::string holding the ANSI code page (Windows-1252).
#pragma once

#include <string>

namespace vcl {

// Control characters and blanks (every byte up to ' ') are trimmed.
std::string Trim(const std::string& text);
std::string TrimLeft(const std::string& text);
std::string TrimRight(const std::string& text);

// ASCII letters only.
std::string UpperCase(const std::string& text);
std::string LowerCase(const std::string& text);
int CompareText(const std::string& a, const std::string& b);
bool SameText(const std::string& a, const std::string& b);

// Every letter of the code page, accented ones included. The comparison orders by
// the upper-cased bytes; it is not the locale's collation.
std::string AnsiUpperCase(const std::string& text);
std::string AnsiLowerCase(const std::string& text);
int AnsiCompareText(const std::string& a, const std::string& b);
bool AnsiSameText(const std::string& a, const std::string& b);

} // namespace vcl
