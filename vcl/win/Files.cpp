/*
 * Wraps the system's file search in a search record that skips entries with attributes the caller
 * did not ask for and stores each match's size, attributes, name and last-write time, both raw and
 * as a packed local date-time. It also offers thin wrappers for existence checks, copy, delete,
 * folder creation, temporary paths and short or long names. FindFirst closes any search the record
 * still holds, FindNext continues on the same handle, and FindClose or the destructor ends it. The
 * UTC-to-local conversion caches one offset per thread for a quarter hour, so a folder's files
 * rarely pay for the zone's rules.
 */
#include "win/Files.h"

#include "rtl/Paths.h"

namespace vcl {

namespace {

// Attributes that exclude an entry unless asked for; read-only and archive entries are never left
// out. Its value is 0x1E.
constexpr int faSpecial = faHidden | faSysFile | faVolumeID | faDirectory;

// The time zone with its daylight saving rules, read once: asked for each time,
// it is read from the registry for every file of a search.
const TIME_ZONE_INFORMATION* TimeZone() {
    static TIME_ZONE_INFORMATION zone{};
    // Read on the first call only, thread-safely as a function-local static; when it fails,
    // nullptr makes the conversion use the current zone.
    static const bool known = GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID;
    return known ? &zone : nullptr;
}

// Local minus universal time at a moment, in 100-ns steps; false when unknown.
bool LocalOffsetAt(ULONGLONG utc, LONGLONG& offset) {
    FILETIME at{static_cast<DWORD>(utc), static_cast<DWORD>(utc >> 32)}, localFile;
    SYSTEMTIME universal, local;
    if (!FileTimeToSystemTime(&at, &universal) || !SystemTimeToTzSpecificLocalTime(TimeZone(), &universal, &local) ||
        !SystemTimeToFileTime(&local, &localFile))
        return false;
    // Local minus UTC, so a zone one hour east of UTC gives 36,000,000,000.
    offset = static_cast<LONGLONG>((static_cast<ULONGLONG>(localFile.dwHighDateTime) << 32) | localFile.dwLowDateTime) -
             static_cast<LONGLONG>(utc);
    return true;
}

int PackedLocalTime(const FILETIME& utc) {
    // The conversion through the zone's rules costs as much as finding the
    // file under Wine. The offset holds for a whole quarter hour when its
    // first and last second share it (clocks change at most once in one, on
    // a whole second), and the files of one folder are mostly written within
    // a few of them.
    constexpr ULONGLONG Second = 10000000;
    constexpr ULONGLONG Quarter = 15 * 60 * Second;
    struct Known {
        // No quarter index reaches ~0 (the largest is about 2^64 / 9e9), so the first call always
        // converts.
        ULONGLONG quarter = ~0ULL;
        LONGLONG offset = 0;
    };
    static thread_local Known known;
    const ULONGLONG at = (static_cast<ULONGLONG>(utc.dwHighDateTime) << 32) | utc.dwLowDateTime;
    // The quarter index: the moment divided by 9,000,000,000 steps of 100 ns.
    const ULONGLONG quarter = at / Quarter;
    LONGLONG offset = 0;
    if (quarter == known.quarter) {
        offset = known.offset;
    } else {
        LONGLONG first = 0, last = 0;
        // Zero stands for "unknown time" when any conversion fails.
        if (!LocalOffsetAt(quarter * Quarter, first) || !LocalOffsetAt(quarter * Quarter + Quarter - Second, last))
            return 0;
        if (first == last) {
            known = {quarter, first};
            offset = first;
        } else if (!LocalOffsetAt(at, offset)) {
            return 0;
        }
    }
    const ULONGLONG localTime = at + static_cast<ULONGLONG>(offset);
    const FILETIME localFile{static_cast<DWORD>(localTime), static_cast<DWORD>(localTime >> 32)};
    WORD date, time;
    if (!FileTimeToDosDateTime(&localFile, &date, &time)) return 0;
    return static_cast<int>((static_cast<DWORD>(date) << 16) | time);
}

// Moves past entries whose attributes were not asked for, then fills the record.
int TakeMatch(TSearchRec& rec, WIN32_FIND_DATAA& data) {
    // Skips entries with an excluded attribute; at the end of the folder this returns the system's
    // code (such as ERROR_NO_MORE_FILES) and the record keeps its previous values.
    while (static_cast<int>(data.dwFileAttributes) & rec.ExcludeAttr)
        if (!FindNextFileA(rec.FindHandle, &data)) return static_cast<int>(GetLastError());
    rec.Time = PackedLocalTime(data.ftLastWriteTime);
    rec.LastWrite = static_cast<int64_t>((static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                                         data.ftLastWriteTime.dwLowDateTime);
    rec.Size = (static_cast<int64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    rec.Attr = static_cast<int>(data.dwFileAttributes);
    rec.Name = data.cFileName;
    return 0;
}

// Calls the system with an N-byte buffer; the system returns the length without the terminator
// when it fits, or the size it needs (terminator included) when not. A second call with that size
// fills a string that is then cut to the returned length. Zero means failure and gives an empty
// string.
template <size_t N, typename Call> std::string PathFromSystem(const std::string& path, Call call) {
    char buffer[N];
    DWORD n = call(path.c_str(), buffer, N);
    if (n == 0) return "";
    if (n < N) return std::string(buffer, n);
    std::string longer(n, '\0');
    n = call(path.c_str(), longer.data(), n);
    longer.resize(n);
    return longer;
}

} // namespace

TSearchRec::~TSearchRec() {
    FindClose(*this);
}

int FindFirst(const std::string& path, int attr, TSearchRec& rec) {
    // Lets one record be reused for a new search without leaking the previous handle.
    FindClose(rec);
    // With attr = faDirectory (0x10) this gives ~0x10 & 0x1E = 0x0E: hidden, system and volume
    // entries are skipped and folders are kept.
    rec.ExcludeAttr = ~attr & faSpecial;
    WIN32_FIND_DATAA data;
    rec.FindHandle = FindFirstFileA(path.c_str(), &data);
    if (rec.FindHandle == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    int rc = TakeMatch(rec, data);
    // When no entry matches, the handle is closed so the record holds none.
    if (rc != 0) FindClose(rec);
    return rc;
}

int FindNext(TSearchRec& rec) {
    WIN32_FIND_DATAA data;
    // Covers a record that was closed or whose FindFirst failed.
    if (rec.FindHandle == INVALID_HANDLE_VALUE) return ERROR_INVALID_HANDLE;
    if (!FindNextFileA(rec.FindHandle, &data)) return static_cast<int>(GetLastError());
    return TakeMatch(rec, data);
}

void FindClose(TSearchRec& rec) {
    if (rec.FindHandle != INVALID_HANDLE_VALUE) ::FindClose(rec.FindHandle);
    rec.FindHandle = INVALID_HANDLE_VALUE;
}

bool FileExists(const std::string& path) {
    DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool DirectoryExists(const std::string& path) {
    DWORD attr = GetFileAttributesA(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

bool DeleteFile(const std::string& path) {
    return ::DeleteFileA(path.c_str()) != 0;
}

bool CopyFile(const std::string& source, const std::string& target, bool failIfExists) {
    return ::CopyFileA(source.c_str(), target.c_str(), failIfExists) != 0;
}

bool CreateDir(const std::string& path) {
    return CreateDirectoryA(path.c_str(), nullptr) != 0;
}

bool ForceDirectories(const std::string& path) {
    std::string dir = ExcludeTrailingPathDelimiter(path);
    if (dir.empty()) return false;
    // Ends the recursion at very short paths, at a folder that exists, and at a root whose parent
    // is itself.
    if (dir.size() < 3 || DirectoryExists(dir) || ExtractFilePath(dir) == dir) return true;
    // Parents are made first; a failed CreateDir still counts when the folder exists now.
    return ForceDirectories(ExtractFilePath(dir)) && (CreateDir(dir) || DirectoryExists(dir));
}

std::string TempDirectory() {
    // Adapts GetTempPathA's (length, buffer) order to PathFromSystem; the path argument is
    // ignored.
    return PathFromSystem<MAX_PATH + 1>("",
                                        [](const char*, char* buf, DWORD n) { return GetTempPathA(n, buf); });
}

std::string CreateTempFile(const std::string& folder, const std::string& prefix) {
    char buffer[MAX_PATH];
    // With a unique number of 0 the system picks the number and creates the file; the buffer must
    // hold MAX_PATH characters.
    if (!GetTempFileNameA(folder.c_str(), prefix.c_str(), 0, buffer)) return "";
    return buffer;
}

std::string ExtractShortPathName(const std::string& path) {
    return PathFromSystem<MAX_PATH>(path, GetShortPathNameA);
}

std::string ExtractLongPathName(const std::string& path) {
    return PathFromSystem<MAX_PATH>(path, GetLongPathNameA);
}

} // namespace vcl
