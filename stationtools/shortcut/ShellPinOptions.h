// The command line of shellpin: -q: target, -z: shortcut file, -i: icon,
// -a: arguments, -w: working folder ("/" may stand for "-", and any one
// character for ":"). Platform-free.
#pragma once

#include <string>

namespace shellpin {

// Longest option value taken (a Windows path without its terminating zero).
constexpr std::size_t kMaxValue = 259;

struct Options {
    std::string target, shortcut, icon, arguments, workDir;
};

// Fills opts; false when the usage text is due (too few arguments, an unknown
// option letter, a value longer than kMaxValue).
bool ParseOptions(int argc, const char* const* argv, Options& opts);

extern const char* const kUsage;

} // namespace shellpin
