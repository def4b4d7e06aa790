/*
 * Tests for files and folders with file attributes on Windows and stat elsewhere, and turns the
 * boolean and reason of station::ReplaceFileContents into one message.
 */
#include "PlotFiles.h"

#include "WrittenFile.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace dailycurves {

#ifdef _WIN32

namespace {
// An empty path counts as not found without asking the system.
DWORD Attributes(const std::string& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
}
} // namespace

bool FileExists(const std::string& path) {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    DWORD a = Attributes(path);
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

#else

bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

#endif

std::string ReplaceFileContents(const std::string& path, const void* data, std::size_t size) {
    std::string reason;
    // The bytes are copied into a string for the write; an empty return means the file was
    // written.
    if (station::ReplaceFileContents(path, std::string(static_cast<const char*>(data), size), &reason)) return "";
    return "cannot write " + path + ": " + reason;
}

} // namespace dailycurves
