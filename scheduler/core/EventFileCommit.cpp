/*
 * Changes an event file by copying it to a temporary beside it, editing that copy, flushing it and
 * moving it over the original; a step that fails leaves the original untouched. Temporary names
 * carry the writing process's id and a per-process counter, and RemoveLeftoverTemporaries reads
 * that id back to delete temporaries whose writer has ended. CommitEventFile retries the move for
 * up to CommitWaitMs while the target is held, and keeps the system error, which
 * WriteEventFileKeys maps to Held or Refused.
 */
#include "core/EventFileCommit.h"

#include "core/EventKeys.h"

#include "rtl/Exceptions.h"
#include "rtl/Strings.h"
#include "win/IniFiles.h"

#include <windows.h>

#include <atomic>

namespace scheduler {

namespace {

constexpr char TempMark[] = ".INI.";
constexpr char TempSuffix[] = ".tmp";

// The whole file, or false when it cannot be read; a missing file reads empty
// and sets missing.
bool ReadAll(const std::string& path, std::string& bytes, bool& missing) {
    bytes.clear();
    missing = false;
    // Sharing read, write and delete lets the file be read while another program has it open.
    HANDLE file =
        CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        DWORD error = GetLastError();
        // A missing file or folder counts as a successful empty read; any other open error is a
        // failure.
        missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return missing;
    }
    bool read = true;
    char buffer[16384];
    for (;;) {
        DWORD got = 0;
        // A read error partway through returns false, even though bytes keeps what came before it.
        if (!ReadFile(file, buffer, sizeof buffer, &got, nullptr)) {
            read = false;
            break;
        }
        if (got == 0) break;
        bytes.append(buffer, got);
    }
    CloseHandle(file);
    return read;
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
    // Example: "JOB.INI.1234.7.tmp" has the mark at index 3; the digits from index 8 give 1234,
    // followed by "." so 1234 is returned. "JOB.INI.tmp" has no digits and gives 0. At most 10
    // digits are read.
    for (; i < name.size() && name[i] >= '0' && name[i] <= '9' && digits < 10; ++i, ++digits)
        pid = pid * 10 + static_cast<DWORD>(name[i] - '0');
    return digits > 0 && i < name.size() && name[i] == '.' ? pid : 0;
}

bool ProcessRuns(DWORD pid) {
    // The own process counts as running, so its temporaries stay in place.
    if (pid == GetCurrentProcessId()) return true;
    HANDLE process = OpenProcess(SYNCHRONIZE, FALSE, pid);
    // Any other failure to open the process is taken to mean it has ended, and its temporary is
    // then deleted.
    if (!process) return GetLastError() == ERROR_ACCESS_DENIED; // another account's: leave it
    // A zero-timeout wait that times out means the process has not exited.
    bool runs = WaitForSingleObject(process, 0) == WAIT_TIMEOUT;
    CloseHandle(process);
    return runs;
}

} // namespace

bool IsHeldError(unsigned long error) {
    // These three errors count as held, so the move is retried; any other error is final.
    return error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION;
}

std::string CommitErrorText(TCommitError error) {
    switch (error) {
    case TCommitError::None:
        return "";
    case TCommitError::Missing:
        return "the event file is no longer there";
    case TCommitError::Held:
        return "another program holds the event file open";
    case TCommitError::NoRoom:
        return "there is not enough room on the disk";
    case TCommitError::Refused:
        // Refused, and any value not listed above, gets the Events-folder text.
        break;
    }
    return "the event file cannot be written: check that the Events folder can be written to";
}

std::string EventTempPath(const std::string& path) {
    // The atomic counter keeps names distinct among threads of one process, and the process id
    // keeps processes apart. Example: "C:\Ev\A.INI" in process 1234 on the first call gives
    // "C:\Ev\A.INI.1234.0.tmp".
    static std::atomic<unsigned> count{0};
    return path + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(count++) + TempSuffix;
}

std::string StageEventFile(const std::string& path, bool mustExist) {
    std::string bytes;
    bool missing = false;
    // With mustExist false, a missing original stages an empty temporary.
    if (!ReadAll(path, bytes, missing) || (missing && mustExist))
        throw vcl::EFOpenError("Cannot open file \"" + path + "\"");
    // A name left by an ended process of the same id is simply taken over.
    const std::string temp = EventTempPath(path);
    // CREATE_ALWAYS overwrites a leftover of the same name, and sharing 0 keeps other openers out
    // while it is written.
    HANDLE file =
        CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) throw vcl::EFCreateError("Cannot create file \"" + temp + "\"");
    DWORD written = 0;
    // Empty bytes skip WriteFile. A short write counts as a failure, and the partial temporary is
    // deleted.
    bool ok = bytes.empty() ||
              (WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
               written == bytes.size());
    CloseHandle(file);
    if (!ok) {
        DeleteFileA(temp.c_str());
        throw vcl::EFCreateError("Cannot write file \"" + temp + "\"");
    }
    return temp;
}

bool CommitEventFile(const std::string& temp, const std::string& path) {
    HANDLE file =
        CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    // The temporary is reopened only to flush it, so its bytes reach the disk before the move
    // makes them the event file.
    bool flushed = file != INVALID_HANDLE_VALUE && FlushFileBuffers(file);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
    if (flushed) {
        const DWORD start = GetTickCount();
        for (;;) {
            if (MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return true;
            // Retries every 10 ms while the target is held. The unsigned subtraction stays correct
            // across the GetTickCount wraparound.
            if (!IsHeldError(GetLastError()) || GetTickCount() - start >= CommitWaitMs) break;
            Sleep(10);
        }
    }
    const DWORD error = GetLastError(); // the caller tells a held file from a refused one
    // The temporary is removed on every failing path. The saved error is put back because the
    // delete may change it.
    RemoveEventTemp(temp);
    SetLastError(error);
    return false;
}

void RemoveEventTemp(const std::string& temp) {
    if (!temp.empty()) DeleteFileA(temp.c_str());
}

TCommitResult WriteEventFileKeys(const std::string& path,
                                 const std::vector<std::pair<std::string, std::string>>& values) {
    // A missing original returns Missing before anything is staged.
    if (GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES) return {TCommitError::Missing};
    std::string temp;
    try {
        temp = StageEventFile(path, true);
        vcl::TIniFile ini(temp);
        for (const auto& [key, value] : values)
            ini.WriteString(EventInfoSection, key, value);
        // UpdateFile writes the keys into the temporary before the commit. Any exception from
        // staging or writing removes the temporary and reports Refused.
        ini.UpdateFile();
    } catch (const std::exception&) {
        RemoveEventTemp(temp);
        return {TCommitError::Refused};
    }
    if (CommitEventFile(temp, path)) return {};
    // The choice rests on the error that CommitEventFile restored.
    return {IsHeldError(GetLastError()) ? TCommitError::Held : TCommitError::Refused};
}

void RemoveLeftoverTemporaries(const std::string& eventsDir) {
    // A backslash is added unless the folder is empty or already ends with one.
    const std::string folder = eventsDir.empty() || eventsDir.back() == '\\' ? eventsDir : eventsDir + "\\";
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*" + TempSuffix).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return;
    do {
        // Folders are skipped. A name that TempOwner does not read as one of ours gives 0 and is
        // left alone.
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        DWORD owner = TempOwner(found.cFileName);
        if (owner && !ProcessRuns(owner)) DeleteFileA((folder + found.cFileName).c_str());
    } while (FindNextFileA(find, &found));
    FindClose(find);
}

} // namespace scheduler
