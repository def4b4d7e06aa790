// A list of lines, as the programs keep settings, captions and file contents.
#pragma once

#include <string>
#include <vector>

namespace vcl {

enum class TDuplicates { dupIgnore, dupAccept, dupError };

class TStringList {
  public:
    TStringList() = default;

    int Count() const { return static_cast<int>(items_.size()); }
    // Raises EStringListError for an index outside the list.
    const std::string& operator[](int index) const;
    std::string& operator[](int index);
    std::vector<std::string>::const_iterator begin() const { return items_.begin(); }
    std::vector<std::string>::const_iterator end() const { return items_.end(); }

    // A sorted list puts the text in its place; a text it holds already is then
    // ignored (the existing index is returned) or refused, by Duplicates.
    int Add(const std::string& text);
    // Not allowed on a sorted list.
    void Insert(int index, const std::string& text);
    void Delete(int index);
    void Clear() { items_.clear(); }
    // Case-insensitive, in the ANSI code page; -1 when absent.
    int IndexOf(const std::string& text) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool sorted);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates duplicates) { duplicates_ = duplicates; }
    void Sort();

    // Each line followed by CR LF. Setting it splits at CR LF, LF or CR; a last
    // line without a line end is kept, an empty text gives no lines.
    std::string Text() const;
    void SetText(const std::string& text);

    // Raise EFOpenError / EFCreateError when the file cannot be opened / created.
    void LoadFromFile(const std::string& path);
    void SaveToFile(const std::string& path) const;

    // Items apart by commas; an item holding a blank, a control character, a
    // comma or a double quote is quoted, its quotes doubled. Setting it also
    // splits at blanks outside quotes.
    std::string CommaText() const;
    void SetCommaText(const std::string& text);

  private:
    bool Find(const std::string& text, int& index) const;
    void CheckIndex(int index) const;

    std::vector<std::string> items_;
    bool sorted_ = false;
    TDuplicates duplicates_ = TDuplicates::dupIgnore;
};

} // namespace vcl
