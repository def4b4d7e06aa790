// The one reader rule of every station configuration file: "[key]=value"
// lines, anything else skipped; a value is taken only from a line that begins
// with the key exactly as listed (lower case), and only as far as its
// conversion reaches (a word ends at the first blank).
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace station {

// A key whose value is more than one conversion: it gets the rest of the line
// after the key and scans it itself.
using ValueScan = std::function<void(const char* value)>;

struct ConfigKey {
    std::string key; // the full key text, e.g. "[horizon]="
    // float/double: a decimal number; int: a signed integer as "%i" reads it
    // (a leading 0 makes it octal); unsigned: "%u"; string: one word.
    std::variant<float*, double*, int*, unsigned*, std::string*, ValueScan> target;
};

// Longest line a reader takes.
constexpr std::size_t kMaxConfigLine = 239;

// What a reader does with a longer line: skip it whole and read on, or (as
// fluxview reads) take its first kMaxConfigLine characters and stop there.
enum class OverlongConfigLine { Skip, UseStartAndStop };

// Applies the reader rule to the text of a configuration file. Keys not found
// keep whatever their targets held (the reader's defaults). A UTF-8
// byte-order mark at the start (Windows editors write one) is skipped.
void ParseStationConfig(const std::string& text, const std::vector<ConfigKey>& keys,
                        OverlongConfigLine overlong = OverlongConfigLine::Skip);

// Why the text cannot be read by the rule at all, empty when it can: a UTF-16
// file (two bytes a character) has no line that begins with "[".
std::string ConfigTextProblem(const std::string& text);

// Reads the file and applies the rule; false (all defaults kept) when the file
// cannot be opened or its text cannot be read (then problem, when given, says
// why; it is left empty for a file that cannot be opened).
bool ReadStationConfig(const std::string& path, const std::vector<ConfigKey>& keys,
                       OverlongConfigLine overlong = OverlongConfigLine::Skip,
                       std::string* problem = nullptr);

// Paths are stored with "|" for each blank, since a word value ends at a blank.
std::string BarsToBlanks(std::string path);

} // namespace station
