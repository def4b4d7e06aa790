// A list of lines of UTF-16 text, as some system tools write their output.
#pragma once

#include <string>
#include <vector>

namespace vcl {

class TWideStringList {
  public:
    // UTF-16 with its byte order mark (little or big endian), UTF-8 with its
    // mark, or UTF-16 little endian without a mark. Lines end at CR LF, LF or CR;
    // a last line without an end counts. Raises EFOpenError when the file cannot
    // be read.
    void LoadFromFile(const std::string& path);
    int Count() const { return static_cast<int>(lines_.size()); }
    // Raises EStringListError for an index out of range.
    const std::wstring& Strings(int index) const;
    const std::wstring& operator[](int index) const { return Strings(index); }
    // The line in the ANSI code page; characters it lacks become '?'.
    std::string AnsiStrings(int index) const;
    void Add(const std::wstring& line) { lines_.push_back(line); }
    void Clear() { lines_.clear(); }

  private:
    std::vector<std::wstring> lines_;
};

} // namespace vcl
