#include "core/WholeFiles.h"

#include "core/EventKeys.h"
#include "core/IniSnapshot.h"
#include "core/ProfileFile.h"
#include "core/ProfileText.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "win/IniFiles.h"

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>

namespace scheduler {

namespace {

constexpr char TempMark[] = ".INI.";
constexpr char TempSuffix[] = ".tmp";

// Everything from the handle's place on; false when a read fails.
bool ReadRest(HANDLE file, std::string& bytes) {
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < (1LL << 30))
        bytes.reserve(static_cast<size_t>(size.QuadPart));
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) return false;
        if (got == 0) return true;
        bytes.append(buffer, got);
    }
}

bool IsFullDiskError(DWORD error) {
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL;
}

// Why a file could not be put in place: a target held open by another program
// refuses the move (on Windows as "access denied" too), a read-only one is refused.
TCommitError MoveError(DWORD error, const std::string& path) {
    if (IsFullDiskError(error)) return TCommitError::NoRoom;
    if (error == ERROR_ACCESS_DENIED && IsMarkedReadOnly(path)) return TCommitError::ReadOnly;
    return IsHeldError(error) ? TCommitError::Held : TCommitError::Refused;
}

// Tests stand in for a drive with little room: STATION_TEST_ROOM names a file
// that holds how many bytes of a temporary of an event file reach the disk (no
// such file: all of them), so that a test gives a running program room again.
void CutToTestRoom(HANDLE file) {
    char roomFile[MAX_PATH];
    DWORD length = GetEnvironmentVariableA("STATION_TEST_ROOM", roomFile, sizeof roomFile);
    if (length == 0 || length >= sizeof roomFile) return;
    std::string text;
    if (ReadWholeFileBytes(roomFile, text) != TCommitError::None || text.empty()) return;
    LARGE_INTEGER size, room;
    room.QuadPart = std::strtoll(text.c_str(), nullptr, 10);
    if (GetFileSizeEx(file, &size) && size.QuadPart > room.QuadPart && room.QuadPart >= 0 &&
        SetFilePointerEx(file, room, nullptr, FILE_BEGIN))
        SetEndOfFile(file);
}

TCommitError MoveInPlace(const std::string& temp, const std::string& path) {
    return RetryWhileHeld(GetTickCount(), CommitWaitMs, [&] {
        if (MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return TCommitError::None;
        return MoveError(GetLastError(), path);
    });
}

// How the profile functions read a value back: blanks around it and one pair of
// enclosing quotes dropped.
std::string AsReadBack(const std::string& value) {
    size_t begin = 0, end = value.size();
    while (begin < end && IsProfileBlank(value[begin]))
        ++begin;
    while (end > begin && IsProfileBlank(value[end - 1]))
        --end;
    std::string text = value.substr(begin, end - begin);
    if (text.size() >= 2 && (text[0] == '"' || text[0] == '\'') && text.back() == text[0])
        return text.substr(1, text.size() - 2);
    return text;
}

// The content held in memory, changed with the profile functions' bytes.
class TextIni : public TIniContent {
  public:
    explicit TextIni(std::string bytes) : text_(std::move(bytes)) {}
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) override {
        return text_.ReadWholeString(section, key, def);
    }
    // As the layer's INI file writes: a CR or LF would start lines, sections and keys of its own.
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        std::string line = value;
        for (char& c : line)
            if (c == '\r' || c == '\n') c = ' ';
        text_.WriteString(section, key, line);
    }
    void EraseSection(const std::string& section) override { text_.EraseSection(section); }
    void UpdateFile() override {}
    const TProfileText& Text() const { return text_; }

  private:
    TProfileText text_;
};

// The profile functions on the temporary, each value written kept to be read back.
class StagedIni : public TIniContent {
  public:
    explicit StagedIni(const std::string& temp) : ini_(temp) {}
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) override {
        return ReadWholeProfileString(ini_.FileName(), section, key, def);
    }
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        ini_.WriteString(section, key, value);
        written_[{vcl::UpperCase(section), vcl::UpperCase(key)}] = {section, key, value};
    }
    void EraseSection(const std::string& section) override {
        ini_.EraseSection(section);
        const std::string upper = vcl::UpperCase(section);
        for (auto at = written_.begin(); at != written_.end();)
            at = at->first.first == upper ? written_.erase(at) : std::next(at);
    }
    void UpdateFile() override { ini_.UpdateFile(); }

    // Every value written reads back whole (one the system cuts at its limit, as far as it reads).
    bool ReadsBackWhole() const {
        TProfileFile file;
        if (!file.Load(ini_.FileName())) return false;
        for (const auto& [name, written] : written_) {
            const std::string wanted = AsReadBack(written.value);
            const std::string read = file.ReadWholeString(written.section, written.key, "\x01");
            if (read != wanted && !(read.size() >= 2046 && wanted.compare(0, read.size(), read) == 0))
                return false;
        }
        return true;
    }

  private:
    struct Written {
        std::string section, key, value;
    };
    vcl::TIniFile ini_;
    std::map<std::pair<std::string, std::string>, Written> written_;
};

// A new temporary beside the event file holding the bytes. Raises
// vcl::EFCreateError.
std::string StageBytes(const std::string& path, const std::string& bytes) {
    // A name left by an ended process of the same id is simply taken over.
    const std::string temp = TempPathBeside(path);
    if (!WriteCopyFile(temp, bytes)) throw vcl::EFCreateError("Cannot write file \"" + temp + "\"");
    return temp;
}

// FNV-1a: a lock name of fixed length for a path of any length.
uint64_t NameHash(const std::string& text) {
    uint64_t hash = 14695981039346656037ull;
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 1099511628211ull;
    }
    return hash;
}

// The process that wrote a temporary, from the digits after ".INI."; 0 when the
// name is none of ours.
DWORD TempOwner(const std::string& name) {
    const std::string upper = vcl::UpperCase(name);
    size_t mark = upper.find(TempMark);
    if (mark == std::string::npos || upper.size() < 4 || upper.compare(upper.size() - 4, 4, ".TMP") != 0)
        return 0;
    DWORD pid = 0;
    size_t i = mark + sizeof TempMark - 1;
    size_t digits = 0;
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && digits < 10; ++i, ++digits)
        pid = pid * 10 + static_cast<DWORD>(name[i] - '0');
    return digits > 0 && i < name.size() && name[i] == '.' ? pid : 0;
}

bool ProcessRuns(DWORD pid) {
    if (pid == GetCurrentProcessId()) return true;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED; // another account's: leave it
    bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

} // namespace

std::string FileTurnName(const std::string& path) {
    char full[MAX_PATH * 2];
    DWORD length = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    std::string name = length > 0 && length < sizeof full ? std::string(full, length) : path;
    for (char& c : name)
        c = c == '/' ? '\\' : (c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
    char text[64];
    std::snprintf(text, sizeof text, "VantickEventFile-%016llx",
                  static_cast<unsigned long long>(NameHash(name)));
    return text;
}

namespace {

// The locks of the files this process changed last, kept open: finding a lock
// by its name costs about a tenth of the change. A thread takes one turn at a
// time, so the lock put out of the list is not one it holds.
class TTurnLocks {
  public:
    HANDLE Open(const std::string& name) {
        std::lock_guard<std::mutex> guard(mutex_);
        for (auto& [lockName, lock] : locks_)
            if (lockName == name) return lock;
        HANDLE lock = CreateMutexA(nullptr, FALSE, name.c_str());
        if (!lock) return nullptr;
        if (locks_.size() == Kept) {
            CloseHandle(locks_[next_].second);
            locks_[next_] = {name, lock};
            next_ = (next_ + 1) % Kept;
        } else {
            locks_.emplace_back(name, lock);
        }
        return lock;
    }

  private:
    static constexpr size_t Kept = 8;
    std::mutex mutex_;
    std::vector<std::pair<std::string, HANDLE>> locks_;
    size_t next_ = 0;
};

TTurnLocks& TurnLocks() {
    static TTurnLocks locks;
    return locks;
}

} // namespace

TFileTurn::TFileTurn(const std::string& path, unsigned waitMs) {
    HANDLE lock = TurnLocks().Open(FileTurnName(path));
    if (!lock) {
        taken_ = true; // no lock to be had: the change is made as before there were turns
        return;
    }
    DWORD waited = WaitForSingleObject(lock, waitMs);
    taken_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
    if (taken_) lock_ = lock;
}

TFileTurn::~TFileTurn() {
    if (lock_) ReleaseMutex(static_cast<HANDLE>(lock_));
}

TCommitError ReadWholeFileBytes(const std::string& path, std::string& bytes, bool* readOnly) {
    bytes.clear();
    if (readOnly) *readOnly = false;
    // Not shared for writing: a writer's handle (the profile functions hold
    // one, shared for reading and writing, while they empty the file and write
    // it again) makes the open fail.
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return TCommitError::Missing;
        return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ? TCommitError::Held
                                                                                 : TCommitError::Refused;
    }
    // The basic information only: the whole of it costs the system a look at the volume.
    FILE_BASIC_INFO info;
    if (readOnly && GetFileInformationByHandleEx(file, FileBasicInfo, &info, sizeof info))
        *readOnly = (info.FileAttributes & FILE_ATTRIBUTE_READONLY) != 0;
    bool read = ReadRest(file, bytes);
    CloseHandle(file);
    return read ? TCommitError::None : TCommitError::Refused;
}

TCommitError RetryWhileHeld(unsigned long start, unsigned waitMs,
                            const std::function<TCommitError()>& attempt) {
    for (;;) {
        const TCommitError error = attempt();
        if (error != TCommitError::Held || GetTickCount() - start >= waitMs) return error;
        Sleep(HeldRetryMs);
    }
}

TCommitError ReadFileWhole(const std::string& path, std::string& bytes, bool& readOnly, unsigned long start,
                           unsigned waitMs) {
    const TCommitError read =
        RetryWhileHeld(start, waitMs, [&] { return ReadWholeFileBytes(path, bytes, &readOnly); });
    return read == TCommitError::Held ? TCommitError::Writing : read;
}

bool ProfileReadsBytesAsTheyStand(const std::string& bytes) {
    // A code page of more than one byte per character is not read and written back byte for byte.
    CPINFO info;
    return TProfileText::CanEdit(bytes) && GetCPInfo(CP_ACP, &info) && info.MaxCharSize == 1;
}

bool WriteCopyFile(const std::string& path, const std::string& bytes) {
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const bool whole = bytes.empty() ||
                       (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                        written == bytes.size());
    CloseHandle(file);
    if (!whole) DeleteFileA(path.c_str());
    return whole;
}

TCommitResult CommitFileBytes(const std::string& path, const std::string& bytes) {
    const std::string temp = TempPathBeside(path);
    HANDLE file = CreateFileA(temp.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {IsFullDiskError(GetLastError()) ? TCommitError::NoRoom : TCommitError::Refused};
    TCommitError error = TCommitError::None;
    DWORD written = 0;
    if (!bytes.empty() &&
        !WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr)) {
        DWORD cause = GetLastError();
        error = IsFullDiskError(cause) ? TCommitError::NoRoom : TCommitError::Refused;
    }
    if (error == TCommitError::None) {
        CutToTestRoom(file);
        // What the disk holds, not what the write said it took.
        std::string back;
        if (SetFilePointer(file, 0, nullptr, FILE_BEGIN) != 0 || !ReadRest(file, back) || back != bytes ||
            !FlushFileBuffers(file))
            error = TCommitError::NoRoom;
    }
    CloseHandle(file);
    if (error == TCommitError::None) error = MoveInPlace(temp, path);
    if (error != TCommitError::None) RemoveTempFile(temp);
    return {error};
}

TCommitResult ChangeFileWhole(const std::string& path, const TWholeFileChange& change, bool* rejected) {
    if (rejected) *rejected = false;
    const DWORD start = GetTickCount();
    TFileTurn turn(path, change.WaitMs);
    if (!turn.Taken()) return {TCommitError::Held};
    std::string bytes;
    bool readOnly = false;
    const TCommitError read = ReadFileWhole(path, bytes, readOnly, start, change.WaitMs);
    if (read == TCommitError::Missing && change.MustExist) return {read};
    if (read != TCommitError::None && read != TCommitError::Missing) return {read};
    if (readOnly) return {TCommitError::ReadOnly};
    if (read == TCommitError::None && bytes.empty() && change.RefuseEmpty) return {TCommitError::Empty};

    if (ProfileReadsBytesAsTheyStand(bytes)) {
        TextIni ini(std::move(bytes));
        try {
            change.Write(ini);
        } catch (const std::exception&) {
            return {TCommitError::Refused};
        }
        if (change.Accept && !change.Accept(ini)) {
            if (rejected) *rejected = true;
            return {TCommitError::Refused};
        }
        if (!ini.Text().Changed()) return {};
        return CommitFileBytes(path, ini.Text().Text());
    }

    // A file the profile functions decode themselves: they change a copy.
    std::string temp;
    try {
        // The bytes already read (and checked): a second read could meet another writer.
        temp = StageBytes(path, bytes);
        StagedIni ini(temp);
        change.Write(ini);
        ini.UpdateFile();
        HANDLE file = CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CutToTestRoom(file);
            CloseHandle(file);
        }
        if (!ini.ReadsBackWhole()) {
            RemoveTempFile(temp);
            return {TCommitError::NoRoom};
        }
        if (change.Accept && !change.Accept(ini)) {
            RemoveTempFile(temp);
            if (rejected) *rejected = true;
            return {TCommitError::Refused};
        }
    } catch (const std::exception&) {
        RemoveTempFile(temp);
        return {TCommitError::Refused};
    }
    return CommitTempFile(temp, path);
}

bool IsHeldError(unsigned long error) {
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

bool IsMarkedReadOnly(const std::string& path) {
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

std::string CommitErrorText(TCommitError error, TFileKind kind) {
    const std::string file = kind == TFileKind::Event ? "the event file" : "the file";
    switch (error) {
    case TCommitError::None:
        return "";
    case TCommitError::Missing:
        return file + " is no longer there";
    case TCommitError::Held:
        return "another program holds " + file + " open";
    case TCommitError::NoRoom:
        return "there is not enough room on the disk";
    case TCommitError::ReadOnly:
        return file + " is marked read-only";
    case TCommitError::Writing:
        return "another program kept " + file + " open for writing";
    case TCommitError::Empty: // no settings change refuses an empty file
        return file + " is empty";
    case TCommitError::Refused:
        break;
    }
    return file + " cannot be written: check that " +
           (kind == TFileKind::Event ? "the Events folder" : "its folder") + " can be written to";
}

std::string TempPathBeside(const std::string& path) {
    static std::atomic<unsigned> count{0};
    return path + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(count++) + TempSuffix;
}

TCommitResult CommitTempFile(const std::string& temp, const std::string& path) {
    HANDLE file =
        CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
    TCommitError error = TCommitError::None;
    if (!flushed) error = IsFullDiskError(GetLastError()) ? TCommitError::NoRoom : TCommitError::Refused;
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (flushed) error = MoveInPlace(temp, path);
    if (error != TCommitError::None) RemoveTempFile(temp);
    return {error};
}

void RemoveTempFile(const std::string& temp) {
    if (!temp.empty()) DeleteFileA(temp.c_str());
}

TCommitResult WriteEventFileKeys(const std::string& path,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
    TWholeFileChange change;
    change.MustExist = true;
    change.RefuseEmpty = true;
    change.Write = [&values](TIniContent& ini) {
        for (const auto& [key, value] : values)
            ini.WriteString(EventInfoSection, key, value);
    };
    return ChangeFileWhole(path, change);
}

void RemoveLeftoverTemporaries(const std::string& eventsDir) {
    const std::string folder = eventsDir.empty() || eventsDir.back() == '\\' ? eventsDir : eventsDir + "\\";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*" + TempSuffix).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        DWORD owner = TempOwner(found.cFileName);
        if (owner && !ProcessRuns(owner)) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

} // namespace scheduler
