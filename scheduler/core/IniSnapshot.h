// One read of an INI file, answering as the system's profile functions do, so
// that the event list reads each event file once instead of opening it again for
// every key. Used for reading only; event files are changed through TProfileText.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace scheduler {

class TIniSnapshot {
  public:
    // The file's bytes as the profile functions see them: lines end at CR or LF;
    // blanks around a line, a section or key name and a value do not count;
    // "[name]" (up to the last "]") opens a section, lines before the first one belong to a section
    // without a name; a line without "=" is a key without a value. Texts up to 4 GB.
    void SetText(std::string text);
    // The value of the key in the first section of that name (names compared
    // without regard to ASCII case), else def; one pair of enclosing double or
    // single quotes is dropped and at most 2047 characters come back.
    std::string ReadString(const std::string& section, const std::string& key, const std::string& def) const;
    // The same value whole: no 2047-character cut, both enclosing quotes dropped.
    std::string ReadWholeString(const std::string& section, const std::string& key,
                                const std::string& def) const;

  private:
    // The stored value of the key; false when the file has no such key or the
    // key has no "=".
    bool Find(const std::string& section, const std::string& key, std::string_view& value) const;

    // Names and values are places in text_: a list of thousands of files is
    // read without a string for each of their keys.
    struct Span {
        uint32_t begin = 0, size = 0;
    };
    struct Key {
        Span name, value;
        bool hasValue = false;
    };
    struct Section {
        Span name;
        size_t firstKey = 0; // its keys: keys_[firstKey] up to the next section's
    };
    std::string_view View(Span span) const { return std::string_view(text_).substr(span.begin, span.size); }
    std::string text_;
    std::vector<Key> keys_;
    std::vector<Section> sections_;
};

// One line of an INI text that counts for the profile functions, as places in
// the text with the blanks around names and values left out.
struct TProfileLine {
    bool isSection = false; // "[name]": name only
    size_t nameBegin = 0, nameEnd = 0;
    bool hasValue = false; // a key line with "="
    size_t valueBegin = 0, valueEnd = 0;
};

// The lines of the text in order, as the profile functions take them: lines end
// at CR or LF, blank lines do not count, "[name]" (up to the last "]") opens a
// section, a line without "=" is a key without a value.
template <class Each> void ScanProfileLines(const std::string& text, Each&& each);

// A line that the profile functions take for a section header ("[name]" up to
// the last "]", blanks around it); its name, trimmed, goes to name.
bool IsProfileSectionHeader(const std::string& line, std::string* name = nullptr);
// A key line's name as the profile functions compare it: the text before the
// first "=" (the whole line when there is none), blanks around it dropped.
std::string ProfileKeyName(const std::string& line);
// Names compared as the profile functions compare them: ASCII letters without regard to case.
bool SameProfileName(const std::string& a, const std::string& b);
// A character the profile functions drop around names and values.
bool IsProfileBlank(char c);

// The value to write so that the profile functions read back exactly the given
// text: one that they would trim (blanks, tabs, Ctrl+Z at either end) or
// unquote (enclosed in a pair of double or single quotes) goes between double
// quotes, which they drop again.
std::string ProfileSafeValue(const std::string& value);

// A text that starts with a byte-order mark: the profile functions decode such a
// file themselves, so a snapshot would not read it the same way.
bool HasByteOrderMark(const std::string& text);

template <class Each> void ScanProfileLines(const std::string& t, Each&& each) {
    auto trim = [&t](size_t& begin, size_t& end) {
        while (begin < end && IsProfileBlank(t[begin]))
            ++begin;
        while (end > begin && IsProfileBlank(t[end - 1]))
            --end;
    };
    size_t pos = 0;
    while (pos < t.size()) {
        size_t end = t.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = t.size();
        size_t begin = pos;
        pos = end + 1;
        trim(begin, end);
        if (begin == end) continue;

        TProfileLine line;
        if (t[begin] == '[') {
            size_t close = end - 1;
            while (close > begin && t[close] != ']')
                --close;
            if (close > begin) {
                line.isSection = true;
                line.nameBegin = begin + 1;
                line.nameEnd = close;
                trim(line.nameBegin, line.nameEnd);
                each(line);
                continue;
            }
        }
        const void* equals = std::memchr(t.data() + begin, '=', end - begin);
        line.nameBegin = begin;
        if (equals) {
            line.nameEnd = static_cast<size_t>(static_cast<const char*>(equals) - t.data());
            line.hasValue = true;
            line.valueBegin = line.nameEnd + 1;
            line.valueEnd = end;
            trim(line.nameBegin, line.nameEnd);
            trim(line.valueBegin, line.valueEnd);
        } else {
            line.nameEnd = end;
        }
        each(line);
    }
}

} // namespace scheduler
