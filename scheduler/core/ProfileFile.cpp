/*
 * Reads a profile file once into an in-memory snapshot and answers lookups from that snapshot.
 * When the file starts with a byte-order mark or is too large to hold, it instead asks TIniFile
 * key by key. Load must run first, because it sets path_, the mode flag and the missing flag that
 * both readers consult.
 */
#include "core/ProfileFile.h"

#include "win/IniFiles.h"

#include <windows.h>

namespace scheduler {

namespace {

// This is 64 MiB; a file of this size or more is never read into memory.
constexpr LONGLONG LargestHeld = 64LL << 20;

} // namespace

bool TProfileFile::Load(const std::string& path) {
    path_ = path;
    profile_ = false;
    missing_ = false;
    // Cleared first, so a failed or missing load never leaves the previous file's text to answer
    // lookups.
    snapshot_.SetText("");
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A missing file or folder counts as a successful, empty load; any other open failure
        // (sharing, access) returns false.
        missing_ = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return missing_;
    }
    std::string text;
    bool read = true;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) {
        read = false;
    } else if (size.QuadPart >= LargestHeld) {
        profile_ = true;
    } else {
        text.resize(static_cast<size_t>(size.QuadPart));
        DWORD got = 0;
        if (!text.empty() && !ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &got, nullptr))
            read = false;
        // Keeps only the bytes actually read, in case fewer came back than the size.
        text.resize(got);
    }
    CloseHandle(file);
    if (!read) return false;
    if (HasByteOrderMark(text)) profile_ = true;
    if (!profile_) snapshot_.SetText(std::move(text));
    return true;
}

std::string TProfileFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const {
    return profile_ ? vcl::TIniFile(path_).ReadString(section, key, def) : snapshot_.ReadString(section, key, def);
}

std::string TProfileFile::ReadWholeString(const std::string& section, const std::string& key,
                                          const std::string& def) const {
    return profile_ ? vcl::TIniFile(path_).ReadString(section, key, def)
                    : snapshot_.ReadWholeString(section, key, def);
}

std::string ReadWholeProfileString(const std::string& path, const std::string& section, const std::string& key,
                                   const std::string& def) {
    TProfileFile file;
    if (!file.Load(path)) return def;
    return file.ReadWholeString(section, key, def);
}

} // namespace scheduler
