/*
 * Keeps one copy of an INI text and indexes it as offset-and-length spans, then answers reads with
 * the trimming, ASCII case folding and unquoting rules of the system's profile functions. SetText
 * fills the index through ScanProfileLines: each header adds a Section whose firstKey is the index
 * the next key will get, so a section's keys run up to the next section's firstKey. Find walks
 * that index for ReadString and ReadWholeString. Before any SetText, sections_ is empty and every
 * read returns the default.
 */
#include "core/IniSnapshot.h"

namespace scheduler {

namespace {

// The profile functions also take Ctrl+Z, the old end-of-file mark, for a blank.
bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\r' || c == '\n' || c == '\x1a';
}

// An all-blank text gives the empty string, since begin reaches end before the second loop runs.
std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Only a to z are folded, so bytes above 127 must match exactly; texts of different lengths fail
// before any character is compared.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool Enclosed(std::string_view value) {
    // At least two characters are needed so that a lone quote is not both opener and closer; "'a'"
    // counts, but "\"a'" does not.
    return value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
}

} // namespace

// These wrappers expose the file-local rules, so that ScanProfileLines in the header and the
// writers elsewhere blank and compare exactly as the snapshot does.
bool SameProfileName(const std::string& a, const std::string& b) {
    return SameName(a, b);
}

bool IsProfileBlank(char c) {
    return IsBlank(c);
}

namespace {

// What the caller's 2048-character buffer receives, the enclosing quotes dropped
// the way the system drops them (its last character goes even when the value
// was cut short).
std::string CopyEntry(std::string_view value) {
    constexpr size_t bufferLength = 2048;
    bool quoted = Enclosed(value);
    std::string_view rest = quoted ? value.substr(1) : value;
    std::string copy(rest.substr(0, bufferLength - 1));
    // The closing quote is popped only while rest fits the buffer: a quoted rest of 2048
    // characters is cut to 2047 and then to 2046, while one of 2049 keeps its 2047 characters.
    if (quoted && bufferLength >= rest.size() && !copy.empty()) copy.pop_back();
    return copy;
}

} // namespace

bool IsProfileSectionHeader(const std::string& line, std::string* name) {
    std::string trimmed = Trimmed(line);
    if (trimmed.size() < 2 || trimmed[0] != '[') return false;
    // The last "]" closes the name, so "[a]b] x" gives "a]b" and text after it is ignored; "[abc"
    // without "]" is no header.
    size_t close = trimmed.rfind(']');
    if (close == std::string::npos || close == 0) return false;
    if (name) *name = Trimmed(trimmed.substr(1, close - 1));
    return true;
}

std::string ProfileKeyName(const std::string& line) {
    // When there is no "=", find gives npos and substr takes the whole line.
    return Trimmed(line.substr(0, line.find('=')));
}

std::string ProfileSafeValue(const std::string& value) {
    if (value.empty()) return value;
    // For example " a" is written as "\" a\"" and "'x'" as "\"'x'\"", so one unquote on reading
    // gives back exactly the text.
    if (IsBlank(value.front()) || IsBlank(value.back()) || Enclosed(value)) return "\"" + value + "\"";
    return value;
}

bool HasByteOrderMark(const std::string& text) {
    // rfind with position 0 is a starts-with test, here for the UTF-8, UTF-16 LE and UTF-16 BE
    // marks.
    return text.rfind("\xEF\xBB\xBF", 0) == 0 || text.rfind("\xFF\xFE", 0) == 0 ||
           text.rfind("\xFE\xFF", 0) == 0;
}

void TIniSnapshot::SetText(std::string text) {
    text_ = std::move(text);
    const std::string& t = text_;
    keys_.clear();
    sections_.clear();
    // This first Section has an empty name span, so Find with a section name that trims to empty
    // reaches the lines before the first header.
    sections_.push_back(Section{}); // lines before the first header
    auto span = [](size_t begin, size_t end) {
        // Offsets are narrowed to 32 bits, which is why texts are limited to 4 GB.
        return Span{static_cast<uint32_t>(begin), static_cast<uint32_t>(end - begin)};
    };
    ScanProfileLines(t, [&](const TProfileLine& line) {
        if (line.isSection) {
            // firstKey is the current keys_.size(), the index of the next key pushed; a section
            // with no keys has the same firstKey as the following one.
            sections_.push_back(Section{span(line.nameBegin, line.nameEnd), keys_.size()});
            return;
        }
        Key key;
        key.name = span(line.nameBegin, line.nameEnd);
        key.hasValue = line.hasValue;
        if (line.hasValue) key.value = span(line.valueBegin, line.valueEnd);
        keys_.push_back(key);
    });
}

bool TIniSnapshot::Find(const std::string& section, const std::string& key, std::string_view& value) const {
    // The arguments are trimmed the same way as the stored names, so " Key " finds "Key".
    const std::string sectionName = Trimmed(section), keyName = Trimmed(key);
    for (size_t s = 0; s < sections_.size(); ++s) {
        if (!SameName(View(sections_[s].name), sectionName)) continue;
        const size_t last = s + 1 < sections_.size() ? sections_[s + 1].firstKey : keys_.size();
        for (size_t k = sections_[s].firstKey; k < last; ++k)
            if (SameName(View(keys_[k].name), keyName)) {
                // The first key of the name decides: if it has no "=", the read fails even when a
                // later duplicate has a value.
                if (!keys_[k].hasValue) return false;
                value = View(keys_[k].value);
                return true;
            }
        break; // only the first section of the name counts
    }
    return false;
}

// A missing key gives the default as the system trims it (blanks at its end,
// all but its first character); in both cases before any quote is dropped.
namespace {
// Only spaces are removed, never tabs: "a  " becomes "a", and "   " keeps one space.
std::string TrimmedDefault(std::string def) {
    while (def.size() > 1 && def.back() == ' ')
        def.pop_back();
    return def;
}
} // namespace

std::string TIniSnapshot::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const {
    std::string_view value;
    if (Find(section, key, value)) return CopyEntry(value);
    // The default goes through CopyEntry too, so a quoted default loses its quotes and is cut at
    // 2047 characters like a stored value.
    return CopyEntry(TrimmedDefault(def));
}

std::string TIniSnapshot::ReadWholeString(const std::string& section, const std::string& key,
                                          const std::string& def) const {
    std::string_view value;
    std::string fallback;
    // fallback owns the default's characters, so the view into it stays valid until the return has
    // copied it.
    if (!Find(section, key, value)) value = fallback = TrimmedDefault(def);
    return std::string(Enclosed(value) ? value.substr(1, value.size() - 2) : value);
}

} // namespace scheduler
