/*
 * Keeps the lines in one vector whose order is the list order. While sorted_ is set, the vector
 * stays ordered by case-insensitive AnsiCompareText. Add, Find and IndexOf rely on that order, and
 * Insert is refused so it cannot break it. SetText and SetCommaText clear the list and go through
 * Add. A sorted list therefore sorts what it reads and applies Duplicates to it.
 */
#include "rtl/StringList.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace vcl {

const std::string& TStringList::operator[](int index) const {
    CheckIndex(index);
    return items_[index];
}

std::string& TStringList::operator[](int index) {
    CheckIndex(index);
    return items_[index];
}

void TStringList::CheckIndex(int index) const {
    if (index < 0 || index >= Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
}

int TStringList::Add(const std::string& text) {
    if (!sorted_) {
        items_.push_back(text);
        return Count() - 1;
    }
    int index;
    // Find yields the insertion point even when the text is absent. With dupAccept, an equal text
    // goes in before the first equal one.
    if (Find(text, index)) {
        if (duplicates_ == TDuplicates::dupIgnore) return index;
        if (duplicates_ == TDuplicates::dupError)
            throw EStringListError("String list does not allow duplicates");
    }
    items_.insert(items_.begin() + index, text);
    return index;
}

void TStringList::Insert(int index, const std::string& text) {
    if (sorted_) throw EStringListError("Operation not allowed on sorted list");
    if (index < 0 || index > Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, text);
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    items_.erase(items_.begin() + index);
}

// Binary search of a sorted list: the first equal item, or where the text belongs.
bool TStringList::Find(const std::string& text, int& index) const {
    // Correct only while the items are in AnsiCompareText order; IndexOf calls it only on a sorted
    // list.
    auto it =
        std::lower_bound(items_.begin(), items_.end(), text, [](const std::string& a, const std::string& b) {
            return AnsiCompareText(a, b) < 0;
        });
    index = static_cast<int>(it - items_.begin());
    return it != items_.end() && AnsiCompareText(*it, text) == 0;
}

int TStringList::IndexOf(const std::string& text) const {
    if (sorted_) {
        int index;
        return Find(text, index) ? index : -1;
    }
    for (int i = 0; i < Count(); ++i)
        if (AnsiCompareText(items_[i], text) == 0) return i;
    return -1;
}

void TStringList::SetSorted(bool sorted) {
    // Sorting before the flag is set means Add and Find never meet an unordered sorted list.
    // Clearing the flag keeps the current order.
    if (sorted && !sorted_) Sort();
    sorted_ = sorted;
}

void TStringList::Sort() {
    // Stable, so items that compare equal keep their relative order.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const std::string& a, const std::string& b) { return AnsiCompareText(a, b) < 0; });
}

std::string TStringList::Text() const {
    std::string out;
    for (const std::string& line : items_) {
        out += line;
        out += "\r\n";
    }
    return out;
}

void TStringList::SetText(const std::string& text) {
    Clear();
    size_t i = 0;
    while (i < text.size()) {
        size_t end = text.find_first_of("\r\n", i);
        if (end == std::string::npos) end = text.size();
        Add(text.substr(i, end - i));
        i = end;
        // CR LF is one line end, but LF CR is two: "a\n\rb" gives "a", "" and "b". A final line
        // end starts no further line, so Text() reads back to the same items.
        if (i < text.size() && text[i] == '\r') ++i;
        if (i < text.size() && text[i] == '\n') ++i;
    }
}

void TStringList::LoadFromFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw EFOpenError("Cannot open file \"" + path + "\"");
    // Read in binary so the CR bytes reach SetText unchanged.
    SetText(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
}

void TStringList::SaveToFile(const std::string& path) const {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw EFCreateError("Cannot create file \"" + path + "\"");
    std::string text = Text();
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    // Closing flushes the buffer, so a failed write shows only in the stream state after close.
    out.close();
    if (!out) throw EFCreateError("Cannot write file \"" + path + "\"");
}

std::string TStringList::CommaText() const {
    // A lone empty item is written as "" because an empty text would read back as no items.
    // Elsewhere an empty item is written as nothing, e.g. "a,,b".
    if (items_.size() == 1 && items_[0].empty()) return "\"\"";
    std::string out;
    for (size_t n = 0; n < items_.size(); ++n) {
        const std::string& item = items_[n];
        if (n > 0) out += ',';
        bool quote = std::any_of(item.begin(), item.end(), [](char c) {
            return static_cast<unsigned char>(c) <= ' ' || c == ',' || c == '"';
        });
        if (!quote) {
            out += item;
            continue;
        }
        out += '"';
        for (char c : item) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

void TStringList::SetCommaText(const std::string& text) {
    Clear();
    // NUL bytes are not blanks, so they stay inside unquoted items.
    auto isBlank = [](char c) { return c != '\0' && static_cast<unsigned char>(c) <= ' '; };
    size_t i = 0, n = text.size();
    while (i < n && isBlank(text[i]))
        ++i;
    while (i < n) {
        std::string item;
        if (text[i] == '"') {
            // A doubled quote inside quotes is one quote, and an unclosed quote takes the rest of
            // the text. Text right after a closing quote starts a new item.
            for (++i; i < n; ++i) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            while (i < n && !isBlank(text[i]) && text[i] != ',')
                item += text[i++];
        }
        Add(item);
        while (i < n && isBlank(text[i]))
            ++i;
        if (i < n && text[i] == ',') {
            // A comma that ends the text adds a last empty item: "a," gives "a" and "".
            if (i + 1 == n) Add("");
            do
                ++i;
            while (i < n && isBlank(text[i]));
        }
    }
}

} // namespace vcl
