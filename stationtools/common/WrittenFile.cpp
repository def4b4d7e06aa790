/*
 * Replaces a file's bytes by writing "<path>.tmp" and renaming it over the target.
 * ReplaceFileContents writes the temporary, closes it through CloseWrittenFile and calls
 * RenameOver. On Windows RenameOver retries for up to a second while another program holds the
 * name; elsewhere it makes one std::rename. TestRoom reads an optional byte limit from the file
 * the test variable names, so a test can cut the write short as a full disk would.
 */
#include "WrittenFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

#ifdef _WIN32
#include <windows.h>
#endif

namespace station {

namespace {

#ifdef _WIN32

std::string TestRoomFile() {
    char file[MAX_PATH];
    // GetEnvironmentVariableA gives 0 for an unset variable and the needed size when the value
    // does not fit, so only 0 < length < MAX_PATH yields a name.
    const DWORD length = GetEnvironmentVariableA(TestRoomVariable, file, sizeof file);
    return length > 0 && length < sizeof file ? std::string(file, length) : std::string();
}

// Denied is also what a folder or a read-only file of the name gives: no wait passes those.
bool IsHeld(DWORD error, const std::string& path) {
    if (error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION) return true;
    const DWORD attributes = GetFileAttributesA(path.c_str());
    return error == ERROR_ACCESS_DENIED && attributes != INVALID_FILE_ATTRIBUTES &&
           !(attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY));
}

// A reader that has the file open without sharing its deletion (the
// acquisition program reading its schedule) holds the name for a moment.
bool RenameOver(const std::string& from, const std::string& to, std::string& reason) {
    const DWORD start = GetTickCount();
    for (;;) {
        if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
        const DWORD error = GetLastError();
        // Unsigned tick subtraction stays right across the counter's wrap. The retries end after
        // 1000 ms, about a hundred tries at 10 ms each.
        if (!IsHeld(error, to) || GetTickCount() - start >= 1000) {
            char text[256] = "";
            if (!FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, error, 0, text,
                                sizeof text, nullptr))
                std::snprintf(text, sizeof text, "system error %lu", static_cast<unsigned long>(error));
            reason = text;
            // System messages end in CR LF; trailing breaks and blanks are cut so the reason fits
            // on one log line.
            while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r' || reason.back() == ' '))
                reason.pop_back();
            return false;
        }
        Sleep(10);
    }
}

#else

std::string TestRoomFile() {
    const char* file = std::getenv(TestRoomVariable);
    return file ? file : "";
}

bool RenameOver(const std::string& from, const std::string& to, std::string& reason) {
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
    reason = std::strerror(errno);
    return false;
}

#endif

// How many bytes the test's stand-in disk takes; nothing when no test asks.
std::optional<std::size_t> TestRoom() {
    const std::string file = TestRoomFile();
    if (file.empty()) return std::nullopt;
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return std::nullopt;
    char text[32] = "";
    // At most 31 bytes are read. strtoull skips leading blanks and stops at the first non-digit,
    // and text without digits counts as no limit.
    const std::size_t got = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[got] = '\0';
    char* end = nullptr;
    const unsigned long long room = std::strtoull(text, &end, 10);
    if (end == text) return std::nullopt;
    return static_cast<std::size_t>(room);
}

} // namespace

bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* reason) {
    std::string why;
    const std::string temp = path + ".tmp";
    bool ok = !path.empty();
    if (!ok) why = "no file name";
    std::FILE* f = ok ? std::fopen(temp.c_str(), "wb") : nullptr;
    if (ok && !f) {
        ok = false;
        why = std::strerror(errno);
    }
    if (f) {
        std::size_t size = bytes.size();
        if (const std::optional<std::size_t> room = TestRoom(); room && *room < size) size = *room;
        ok = std::fwrite(bytes.data(), 1, size, f) == size;
        if (!ok) why = std::strerror(errno);
        // A write cut by the test limit succeeds as a shorter fwrite, so ENOSPC is reported here,
        // just as a full disk would report it.
        if (ok && size < bytes.size()) {
            ok = false;
            why = std::strerror(ENOSPC);
        }
        // The first failure's reason is kept; a close failure sets the reason only when the write
        // itself went well.
        if (!CloseWrittenFile(f) && ok) {
            ok = false;
            why = std::strerror(errno);
        }
        if (ok && !RenameOver(temp, path, why)) ok = false;
        // The temporary exists only once fopen succeeded, so it is removed inside this branch
        // after any failure, the rename included.
        if (!ok) std::remove(temp.c_str());
    }
    if (reason) *reason = ok ? std::string() : why;
    return ok;
}

} // namespace station
