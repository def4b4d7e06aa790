// INI files through the system's profile functions, as the class library's
// TIniFile: each call opens, reads or writes and closes the file.
#pragma once

#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

#include <string>

namespace vcl {

class EIniFileException : public Exception {
    using Exception::Exception;
};

class TIniFile {
  public:
    // A name without a folder would be looked for in the Windows folder: give a full path.
    explicit TIniFile(std::string fileName) : fileName_(std::move(fileName)) {}
    const std::string& FileName() const { return fileName_; }

    // A missing key (or file) gives the default, an empty one the empty text; the
    // system drops blanks around the value and one pair of enclosing quotes, and
    // returns at most 2047 characters.
    std::string ReadString(const std::string& section, const std::string& ident,
                           const std::string& def) const;
    // Every CR and LF of the value becomes a blank, so that a value can never start
    // a section or key of its own. Raises EIniFileException when the write fails.
    void WriteString(const std::string& section, const std::string& ident, const std::string& value);
    // The default for a missing key or a text that is no whole number.
    int ReadInteger(const std::string& section, const std::string& ident, int def) const;
    void WriteInteger(const std::string& section, const std::string& ident, int value);
    // The key names of a section, in file order (the list is emptied first).
    void ReadSection(const std::string& section, TStringList& keys) const;
    void EraseSection(const std::string& section); // raises EIniFileException on failure
    void DeleteKey(const std::string& section, const std::string& ident);
    void UpdateFile(); // flushes the system's cache of the file

  private:
    [[noreturn]] void WriteFailed() const;

    std::string fileName_;
};

} // namespace vcl
