/*
 * Reads and writes INI entries through GetPrivateProfileStringA and WritePrivateProfileStringA on
 * fileName_; integers go through StrToIntDef and IntToStr. Writes whose call reports failure throw
 * EIniFileException through WriteFailed, while DeleteKey and UpdateFile ignore the result.
 */
#include "win/IniFiles.h"

#include "rtl/Numbers.h"

#include <windows.h>

#include <cstring>
#include <vector>

namespace vcl {

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& def) const {
    // Longer values are cut to 2047 characters plus the terminator.
    char buffer[2048];
    DWORD n = GetPrivateProfileStringA(section.c_str(), ident.c_str(), def.c_str(), buffer, sizeof buffer,
                                       fileName_.c_str());
    // n counts the copied characters without the terminator, so the string takes exactly that
    // length.
    return std::string(buffer, n);
}

void TIniFile::WriteString(const std::string& section, const std::string& ident, const std::string& value) {
    std::string line = value;
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    if (!WritePrivateProfileStringA(section.c_str(), ident.c_str(), line.c_str(), fileName_.c_str()))
        WriteFailed();
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident, int def) const {
    // A missing key reads as empty text, which reaches StrToIntDef together with def.
    return StrToIntDef(ReadString(section, ident, ""), def);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
    WriteString(section, ident, IntToStr(value));
}

void TIniFile::ReadSection(const std::string& section, TStringList& keys) const {
    keys.Clear();
    // The call answers size - 2 when the names did not fit: grow and ask again.
    std::vector<char> buffer(16384);
    DWORD n;
    // The loop doubles the buffer, from 16384 to 32768 and so on, for as long as the answer equals
    // size - 2.
    while ((n = GetPrivateProfileStringA(section.c_str(), nullptr, "", buffer.data(),
                                         static_cast<DWORD>(buffer.size()), fileName_.c_str())) ==
           buffer.size() - 2)
        buffer.resize(buffer.size() * 2);
    // The answer is a run of NUL-terminated names closed by an extra NUL; the walk stops at n or
    // at the first empty name.
    for (const char* p = buffer.data(); p < buffer.data() + n && *p; p += std::strlen(p) + 1)
        keys.Add(p);
}

void TIniFile::EraseSection(const std::string& section) {
    // A null key name removes the whole section.
    if (!WritePrivateProfileStringA(section.c_str(), nullptr, nullptr, fileName_.c_str())) WriteFailed();
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
    // A null value removes the key, and failure is not reported.
    WritePrivateProfileStringA(section.c_str(), ident.c_str(), nullptr, fileName_.c_str());
}

// The system answers false after every flush, so the answer tells nothing.
void TIniFile::UpdateFile() {
    // All-null section, key and value together with the file name make the system flush its cache
    // of that file.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, fileName_.c_str());
}

void TIniFile::WriteFailed() const {
    throw EIniFileException("Unable to write to " + fileName_);
}

} // namespace vcl
