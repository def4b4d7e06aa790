// Integers and floating-point numbers as text, with the process-wide decimal
// separator (FormatSettings.h).
#pragma once

#include <cstdint>
#include <string>

namespace vcl {

// A whole decimal number within 32 bits: optional leading blanks, an optional
// sign, digits, nothing after. StrToInt raises EConvertError otherwise.
bool TryStrToInt(const std::string& text, int& value);
int StrToInt(const std::string& text);
int StrToIntDef(const std::string& text, int fallback);
std::string IntToStr(int64_t value);

// The shortest general form with at most 15 significant digits, no grouping;
// exponent form ("1E-6", "1E15") below 0.00001 or above 15 digits before the
// separator.
std::string FloatToStr(double value);

// Blanks around, an optional sign, digits with an optional decimal separator, an
// optional exponent. StrToFloat raises EConvertError otherwise.
bool TryStrToFloat(const std::string& text, double& value);
double StrToFloat(const std::string& text);
double StrToFloatDef(const std::string& text, double fallback);

} // namespace vcl
