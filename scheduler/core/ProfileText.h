// An INI file changed in memory the way the system's profile functions change
// it on disk, so that a change of many keys costs one write of the file instead
// of one rewrite per key. The bytes are those the profile functions would leave:
// they rewrite the whole file from what they parsed (blank lines dropped, blanks
// around names and values dropped, CR LF after every line), and leave it as it
// was when no write changed a value.
#pragma once

#include <string>
#include <vector>

namespace scheduler {

class TProfileText {
  public:
    // A text the profile functions decode themselves (a byte-order mark) or that
    // holds a NUL, which ends their strings: such a file is left to them.
    static bool CanEdit(const std::string& text);

    explicit TProfileText(std::string text);

    // As WritePrivateProfileString: the key of the first section of that name
    // (a new section at the end of the file, a new key at the end of its section);
    // leading blanks of the value are dropped.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    // The first section of the name, with its keys.
    void EraseSection(const std::string& section);
    // As the profile functions read it: the default for a missing key or one
    // without "=", one pair of enclosing quotes dropped, no 2047-character cut.
    std::string ReadWholeString(const std::string& section, const std::string& key,
                                const std::string& def) const;

    // A write or an erasure changed the file.
    bool Changed() const { return changed_; }
    // The file's bytes now.
    std::string Text() const;

  private:
    struct Key {
        std::string name;
        bool hasValue = false;
        std::string value;
    };
    struct Section {
        std::string name; // empty: the lines before the first header
        std::vector<Key> keys;
    };
    void Parse(const std::string& text);
    void Changed(const std::string& section, const std::string& key, const std::string& value);
    void ReadBackIfNeeded();
    Section* FindSection(const std::string& name);
    const Section* FindSection(const std::string& name) const;

    std::string original_; // the bytes when nothing changed since (the last read back)
    std::vector<Section> sections_;
    bool changed_ = false;
    bool dirty_ = false;   // changed since original_
    bool reparse_ = false; // the next change's bytes are read back differently
};

} // namespace scheduler
