#include "core/IniSnapshot.h"

#include <cstring>

namespace scheduler {

namespace {

// The profile functions also take Ctrl+Z, the old end-of-file mark, for a blank.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1a';
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

bool SameName(const std::string& a, const std::string& b) {
    return SameProfileName(a, b);
}

bool Enclosed(const std::string& value) {
    return value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
}

} // namespace

bool SameProfileName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

namespace {

// What the caller's 2048-character buffer receives, the enclosing quotes dropped
// the way the system drops them (its last character goes even when the value
// was cut short).
std::string CopyEntry(const std::string& value) {
    constexpr size_t bufferLength = 2048;
    bool quoted = Enclosed(value);
    std::string rest = quoted ? value.substr(1) : value;
    std::string copy = rest.substr(0, bufferLength - 1);
    if (quoted && bufferLength >= rest.size() && !copy.empty()) copy.pop_back();
    return copy;
}

} // namespace

bool IsProfileSectionHeader(const std::string& line, std::string* name) {
    std::string trimmed = Trimmed(line);
    if (trimmed.size() < 2 || trimmed[0] != '[') return false;
    size_t close = trimmed.rfind(']');
    if (close == std::string::npos || close == 0) return false;
    if (name) *name = Trimmed(trimmed.substr(1, close - 1));
    return true;
}

std::string ProfileKeyName(const std::string& line) {
    return Trimmed(line.substr(0, line.find('=')));
}

std::string ProfileSafeValue(const std::string& value) {
    if (value.empty()) return value;
    if (IsBlank(value.front()) || IsBlank(value.back()) || Enclosed(value)) return "\"" + value + "\"";
    return value;
}

bool HasByteOrderMark(const std::string& text) {
    return text.rfind("\xEF\xBB\xBF", 0) == 0 || text.rfind("\xFF\xFE", 0) == 0 ||
           text.rfind("\xFE\xFF", 0) == 0;
}

void TIniSnapshot::SetText(const std::string& text) {
    sections_.clear();
    sections_.push_back(Section{}); // lines before the first header
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        size_t begin = pos;
        pos = end + 1;
        while (begin < end && IsBlank(text[begin]))
            ++begin;
        while (end > begin && IsBlank(text[end - 1]))
            --end;
        if (begin == end) continue;

        if (text[begin] == '[') {
            size_t close = end - 1;
            while (close > begin && text[close] != ']')
                --close;
            if (close > begin) {
                sections_.push_back(Section{Trimmed(text.substr(begin + 1, close - begin - 1)), {}});
                continue;
            }
        }
        Key key;
        const char* line = text.data() + begin;
        const void* equals = std::memchr(line, '=', end - begin);
        if (equals) {
            size_t at = static_cast<const char*>(equals) - text.data();
            key.name = Trimmed(text.substr(begin, at - begin));
            key.value = Trimmed(text.substr(at + 1, end - at - 1));
            key.hasValue = true;
        } else {
            key.name = text.substr(begin, end - begin);
        }
        sections_.back().keys.push_back(std::move(key));
    }
}

// The stored value of the key, or the default as the system trims it (blanks at
// its end, all but its first character); in both cases before any quote is dropped.
const std::string* TIniSnapshot::Find(const std::string& section, const std::string& key,
                                      std::string& fallback) const {
    const std::string sectionName = Trimmed(section), keyName = Trimmed(key);
    while (fallback.size() > 1 && fallback.back() == ' ')
        fallback.pop_back();
    for (const Section& s : sections_) {
        if (!SameName(s.name, sectionName)) continue;
        for (const Key& k : s.keys)
            if (SameName(k.name, keyName)) return k.hasValue ? &k.value : &fallback;
        break; // only the first section of the name counts
    }
    return &fallback;
}

std::string TIniSnapshot::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const {
    std::string fallback = def;
    return CopyEntry(*Find(section, key, fallback));
}

std::string TIniSnapshot::ReadWholeString(const std::string& section, const std::string& key,
                                          const std::string& def) const {
    std::string fallback = def;
    const std::string& value = *Find(section, key, fallback);
    return Enclosed(value) ? value.substr(1, value.size() - 2) : value;
}

} // namespace scheduler
