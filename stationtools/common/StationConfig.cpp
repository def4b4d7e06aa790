/*
 * Applies the "[key]=value" rule to a configuration text. ReadStationConfig loads the file whole,
 * refuses two-byte text through ConfigTextProblem and hands the bytes to ParseStationConfig.
 * ParseStationConfig cuts them into lines and passes each short enough line that starts with "["
 * to ApplyLine. ApplyLine converts the rest of the line by the target's type for every listed key
 * that opens the line. A target is written only when its conversion succeeds, so whatever the
 * caller stored beforehand stands as the default.
 */
#include "StationConfig.h"

#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <type_traits>

namespace station {

namespace {

// Every key in the list is tried, with no stop at the first match, so a key listed twice is
// applied twice. Only the find test uses the lowered copy, so a listed key holding upper-case
// letters is never found.
void ApplyLine(const std::string& line, const std::vector<ConfigKey>& keys) {
    std::string lower = line;
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const ConfigKey& k : keys) {
        if (lower.find(k.key) == std::string::npos) continue;
        // The scan starts with the key text itself, so only a line that begins
        // with the key as listed gives a value; a failed scan leaves the target.
        if (line.compare(0, k.key.size(), k.key) != 0) continue;
        const char* value = line.c_str() + k.key.size();
        if (const ValueScan* scan = std::get_if<ValueScan>(&k.target)) {
            (*scan)(value);
            continue;
        }
        // std::visit instantiates the lambda for every alternative, so the ValueScan case needs an
        // empty branch even though it returned above.
        std::visit(
            [&](auto target) {
                using T = std::remove_pointer_t<decltype(target)>;
                if constexpr (std::is_same_v<T, ValueScan>) {
                } else if constexpr (std::is_same_v<T, float>) {
                    float v;
                    if (std::sscanf(value, "%f", &v) == 1) *target = v;
                } else if constexpr (std::is_same_v<T, double>) {
                    double v;
                    if (std::sscanf(value, "%lf", &v) == 1) *target = v;
                } else if constexpr (std::is_same_v<T, int>) {
                    int v;
                    if (std::sscanf(value, "%i", &v) == 1) *target = v;
                } else if constexpr (std::is_same_v<T, unsigned>) {
                    unsigned v;
                    if (std::sscanf(value, "%u", &v) == 1) *target = v;
                } else {
                    char word[kMaxConfigLine + 1];
                    if (std::sscanf(value, "%239s", word) == 1) *target = word;
                }
            },
            k.target);
    }
}

} // namespace

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

void ParseStationConfig(const std::string& text, const std::vector<ConfigKey>& keys,
                        OverlongConfigLine overlong) {
    std::size_t pos = text.rfind(kUtf8Mark, 0) == 0 ? sizeof kUtf8Mark - 1 : 0;
    while (pos < text.size()) {
        std::size_t end = text.find('\n', pos);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(pos, (end == std::string::npos ? text.size() : end) - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // In stop mode the first over-long line ends the whole parse. Its first 239 characters are
        // applied only if it starts with "[", and no later line is read.
        if (line.size() > kMaxConfigLine && overlong == OverlongConfigLine::UseStartAndStop) {
            line.resize(kMaxConfigLine);
            if (line[0] == '[') ApplyLine(line, keys);
            return;
        }
        // An over-long line is dropped whole; the lines after it still count.
        if (line.size() <= kMaxConfigLine && !line.empty() && line[0] == '[') ApplyLine(line, keys);
        pos = next;
    }
}

std::string ConfigTextProblem(const std::string& text) {
    // With or without its byte-order mark: a text file of one byte a
    // character holds no zero byte.
    const bool utf16 = text.rfind("\xFF\xFE", 0) == 0 || text.rfind("\xFE\xFF", 0) == 0 ||
                       (text.size() >= 2 && (text[0] == '\0' || text[1] == '\0'));
    // Empty or one-byte text is never flagged, since the zero-byte test needs two bytes.
    return utf16 ? "UTF-16 text; the station tools read ANSI or UTF-8 text only" : "";
}

bool ReadStationConfig(const std::string& path, const std::vector<ConfigKey>& keys,
                       OverlongConfigLine overlong, std::string* problem) {
    // Cleared first, so a file that does not open returns false with an empty reason, unlike a
    // text that opened but cannot be read.
    if (problem) problem->clear();
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    const std::string text = s.str();
    if (std::string why = ConfigTextProblem(text); !why.empty()) {
        if (problem) *problem = std::move(why);
        return false;
    }
    ParseStationConfig(text, keys, overlong);
    return true;
}

// Taken by value, so the caller's string is unchanged; "C:\My|Data\" comes back as "C:\My Data\".
std::string BarsToBlanks(std::string path) {
    for (char& c : path)
        if (c == '|') c = ' ';
    return path;
}

} // namespace station
