#include "PlotFiles.h"

#include "WrittenFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace dailycurves {

#ifdef _WIN32

namespace {
DWORD Attributes(const std::string& path) {
    return path.empty() ? INVALID_FILE_ATTRIBUTES : GetFileAttributesA(path.c_str());
}
std::string LastError() {
    return "error " + std::to_string(GetLastError());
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

static bool RenameOver(const std::string& from, const std::string& to) {
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

#else

namespace {
std::string LastError() {
    return std::strerror(errno);
}
} // namespace

bool FileExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

static bool RenameOver(const std::string& from, const std::string& to) {
    return std::rename(from.c_str(), to.c_str()) == 0;
}

#endif

std::string ReplaceFileContents(const std::string& path, const void* data, std::size_t size) {
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return "cannot create " + temp + ": " + std::strerror(errno);
    bool ok = std::fwrite(data, 1, size, f) == size;
    std::string error = ok ? "" : std::string("cannot write ") + temp + ": " + std::strerror(errno);
    if (!station::CloseWrittenFile(f) && ok) {
        ok = false;
        error = std::string("cannot write ") + temp + ": " + std::strerror(errno);
    }
    if (ok && !RenameOver(temp, path)) {
        ok = false;
        error = "cannot replace " + path + ": " + LastError();
    }
    if (!ok) std::remove(temp.c_str());
    return error;
}

} // namespace dailycurves
