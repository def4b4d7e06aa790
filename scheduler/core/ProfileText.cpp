/*
 * Parses INI text into sections of keys, applies profile-style writes and erasures to that model,
 * and rebuilds the file bytes only when something changed. Parse fills sections_ with an unnamed
 * leading section followed by one section per header. WriteString and EraseSection edit the model
 * and call Changed, which marks it dirty and asks for a reparse when a name or value would read
 * back differently. ReadBackIfNeeded runs before each edit and turns the model into text, then
 * parses it again. Text returns original_ unchanged until an edit happens.
 */
#include "core/ProfileText.h"

#include "core/IniSnapshot.h"

#include <cstring>

namespace scheduler {

namespace {

// Narrows [begin, end) past profile blanks at both ends; on an all-blank text begin meets end and
// the range is empty.
void Trim(const std::string& text, size_t& begin, size_t& end) {
    while (begin < end && IsProfileBlank(text[begin]))
        ++begin;
    while (end > begin && IsProfileBlank(text[end - 1]))
        --end;
}

std::string Trimmed(const std::string& text) {
    size_t begin = 0, end = text.size();
    Trim(text, begin, end);
    return text.substr(begin, end - begin);
}

std::string WithoutLeadingBlanks(const std::string& text) {
    size_t begin = 0;
    while (begin < text.size() && IsProfileBlank(text[begin]))
        ++begin;
    return text.substr(begin);
}

// A stored name against a wanted one (without blanks around it), as the
// profile functions compare them: the stored name's blanks do not count either.
bool SameName(const std::string& stored, const std::string& wanted) {
    // Case folding covers ASCII letters only: " key " matches "KEY", but any other bytes must be
    // equal.
    size_t begin = 0, end = stored.size();
    Trim(stored, begin, end);
    if (end - begin != wanted.size()) return false;
    for (size_t i = 0; i < wanted.size(); ++i) {
        char x = stored[begin + i], y = wanted[i];
        if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 'a' + 'A');
        if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 'a' + 'A');
        if (x != y) return false;
    }
    return true;
}

bool Enclosed(const std::string& value) {
    // Needs one pair of matching quotes of either kind: 'x' and "x" count, while "x' and a lone "
    // do not.
    return value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0];
}

} // namespace

bool TProfileText::CanEdit(const std::string& text) {
    // memchr scans the whole buffer, so a NUL anywhere, not only at the end, rules the text out.
    return !HasByteOrderMark(text) && std::memchr(text.data(), '\0', text.size()) == nullptr;
}

TProfileText::TProfileText(std::string text) : original_(std::move(text)) {
    Parse(original_);
}

void TProfileText::Parse(const std::string& t) {
    sections_.clear();
    // Index 0 always holds the lines before the first header, even when the text starts with a
    // header.
    sections_.push_back(Section{});
    ScanProfileLines(t, [&](const TProfileLine& line) {
        if (line.isSection) {
            sections_.push_back(Section{t.substr(line.nameBegin, line.nameEnd - line.nameBegin), {}});
            return;
        }
        Key key;
        key.name = t.substr(line.nameBegin, line.nameEnd - line.nameBegin);
        key.hasValue = line.hasValue;
        if (line.hasValue) key.value = t.substr(line.valueBegin, line.valueEnd - line.valueBegin);
        // A line without a name after another one is dropped, as they drop it.
        auto& keys = sections_.back().keys;
        if (key.name.empty() && !keys.empty() && keys.back().name.empty()) return;
        keys.push_back(std::move(key));
    });
    reparse_ = false;
    // Index 0 is skipped, so only a later empty name, which comes from a "[]" header, sets
    // reparse_.
    for (size_t i = 1; i < sections_.size(); ++i)
        if (sections_[i].name.empty()) reparse_ = true; // "[]": its keys join the section before
}

// The profile functions read the file again for every call, so what they read
// back differently from what they wrote (blanks at the end of a name or value,
// a line end in a value, a header without a name) counts from the next call on.
void TProfileText::Changed(const std::string& section, const std::string& key, const std::string& value) {
    changed_ = dirty_ = true;
    auto readsBack = [](const std::string& text) {
        return text.find_first_of("\r\n") == std::string::npos &&
               (text.empty() || !IsProfileBlank(text.back()));
    };
    // Example: a value "5 " ends in a blank, so the next edit first rebuilds and reparses the
    // text; the Changed("", "", "") from an erasure never sets reparse_.
    if (!readsBack(section) || !readsBack(key) || !readsBack(value) || key.find('=') != std::string::npos ||
        (!key.empty() && key[0] == '['))
        reparse_ = true;
}

void TProfileText::ReadBackIfNeeded() {
    // Nothing to do unless an edit both changed the model and wrote something that reads back
    // differently.
    if (!reparse_ || !dirty_) return;
    original_ = Text();
    dirty_ = false;
    Parse(original_);
}

TProfileText::Section* TProfileText::FindSection(const std::string& name) {
    for (Section& section : sections_)
        if (SameName(section.name, name)) return &section;
    return nullptr;
}

const TProfileText::Section* TProfileText::FindSection(const std::string& name) const {
    for (const Section& section : sections_)
        if (SameName(section.name, name)) return &section;
    return nullptr;
}

// Names are looked up without the blanks around them; a new one keeps its
// trailing blanks until the file is read again, as the profile functions keep them.
void TProfileText::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    ReadBackIfNeeded();
    Section* found = FindSection(Trimmed(section));
    const std::string keyName = Trimmed(key);
    if (!found) {
        // A new section keeps its trailing blanks, so FindSection on the trimmed name still
        // matches it.
        sections_.push_back(Section{WithoutLeadingBlanks(section), {}});
        found = &sections_.back();
    }
    Key* entry = nullptr;
    for (Key& k : found->keys)
        if (SameName(k.name, keyName)) {
            entry = &k;
            break;
        }
    if (!entry) {
        found->keys.push_back(Key{WithoutLeadingBlanks(key), false, ""});
        entry = &found->keys.back();
    }
    std::string stored = WithoutLeadingBlanks(value);
    // An equal value is no change: Changed is not called, so an untouched file keeps its original
    // bytes.
    if (entry->hasValue && stored == entry->value) return;
    entry->value = stored;
    entry->hasValue = true;
    Changed(found->name, entry->name, stored);
}

void TProfileText::EraseSection(const std::string& section) {
    ReadBackIfNeeded();
    for (size_t i = 0; i < sections_.size(); ++i)
        if (SameProfileName(sections_[i].name, section) && (i > 0 || !section.empty())) {
            sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(i));
            Changed("", "", "");
            return;
        }
}

std::string TProfileText::ReadWholeString(const std::string& section, const std::string& key,
                                          const std::string& def) const {
    const Section* found = FindSection(Trimmed(section));
    const std::string keyName = Trimmed(key);
    if (found)
        for (const Key& k : found->keys)
            if (SameName(k.name, keyName)) {
                if (!k.hasValue) break;
                size_t end = k.value.size();
                // Trailing blanks are dropped on read, so "'a b' " becomes "'a b'" and then a b.
                while (end > 0 && IsProfileBlank(k.value[end - 1]))
                    --end;
                std::string value = k.value.substr(0, end);
                return Enclosed(value) ? value.substr(1, value.size() - 2) : value;
            }
    return Enclosed(def) ? def.substr(1, def.size() - 2) : def;
}

std::string TProfileText::Text() const {
    // Unedited text comes back byte for byte, with its blank lines and spacing.
    if (!dirty_) return original_;
    size_t size = 0;
    for (const Section& section : sections_) {
        // These sizes only reserve space: four for the brackets and CR LF, and three per key for =
        // and CR LF.
        size += section.name.size() + 4;
        for (const Key& k : section.keys)
            size += k.name.size() + k.value.size() + 3;
    }
    std::string text;
    text.reserve(size);
    for (const Section& section : sections_) {
        // The empty-named leading section gets no header line.
        if (!section.name.empty()) {
            text += '[';
            text += section.name;
            text += "]\r\n";
        }
        for (const Key& k : section.keys) {
            text += k.name;
            if (k.hasValue) {
                text += '=';
                text += k.value;
            }
            text += "\r\n";
        }
    }
    return text;
}

} // namespace scheduler
