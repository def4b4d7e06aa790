// Files and folders. This header brings in <windows.h>, so DeleteFile and
// CopyFile are the system's macros here too and name these functions
// consistently (as vcl::DeleteFileA ...) wherever the header is included.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

namespace vcl {

constexpr int faReadOnly = 0x01;
constexpr int faHidden = 0x02;
constexpr int faSysFile = 0x04;
constexpr int faVolumeID = 0x08;
constexpr int faDirectory = 0x10;
constexpr int faArchive = 0x20;
constexpr int faAnyFile = 0x3F;

struct TSearchRec {
    TSearchRec() = default;
    ~TSearchRec();
    TSearchRec(const TSearchRec&) = delete;
    TSearchRec& operator=(const TSearchRec&) = delete;

    // Last write as a packed date-time (date in the high word, time to two seconds
    // in the low word) of the local time that held on that day, so that a stamp
    // does not move when daylight saving time begins or ends.
    int Time = 0;
    // Last write as the system keeps it (UTC, in 100-nanosecond steps): finer
    // than Time, which cannot tell two writes within two seconds apart.
    int64_t LastWrite = 0;
    int64_t Size = 0;
    int Attr = 0;
    std::string Name;

    HANDLE FindHandle = INVALID_HANDLE_VALUE;
    int ExcludeAttr = 0;
};

// Entries matching the path's wildcard; hidden, system and folder entries only
// when the attributes ask for them. 0 on success, else the system's error code.
int FindFirst(const std::string& path, int attr, TSearchRec& rec);
int FindNext(TSearchRec& rec);
void FindClose(TSearchRec& rec);

bool FileExists(const std::string& path); // a file, not a folder
bool DirectoryExists(const std::string& path);
bool DeleteFile(const std::string& path);
bool CopyFile(const std::string& source, const std::string& target, bool failIfExists);
bool CreateDir(const std::string& path);
bool ForceDirectories(const std::string& path); // every missing folder of the path

// The system's temporary folder, with its trailing '\'.
std::string TempDirectory();
// Creates an empty file of a name no other file has in the folder (the prefix's
// first three characters, a hexadecimal number, ".tmp") and returns its path;
// empty when none could be created.
std::string CreateTempFile(const std::string& folder, const std::string& prefix);

// Empty when the path does not exist.
std::string ExtractShortPathName(const std::string& path);
std::string ExtractLongPathName(const std::string& path);

} // namespace vcl
