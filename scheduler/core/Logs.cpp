/*
 * Builds the text of log and history lines and appends each line, with CR LF, to its file in one
 * open-write-close, using Win32 calls on Windows and POSIX calls elsewhere. TLogs's writers build
 * the line with LogLine or HistoryLine, do nothing when their path is empty, create a missing file
 * and ignore any write failure or exception. AppendLine instead requires the file to exist.
 * LogStamp reads the global DateOrder to place day and month.
 */
#include "core/Logs.h"

#include "core/AppGlobal.h"

#include "rtl/DateFormat.h"
#include "rtl/Numbers.h"
#include "rtl/Paths.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace scheduler {

namespace {

#ifdef _WIN32
// On Windows the path is passed on unchanged.
const std::string& NativePath(const std::string& path) {
    return path;
}

// FILE_APPEND_DATA makes the system put every write at the end of the file,
// also when another process appended in between.
bool AppendToFile(const std::string& path, const std::string& data, bool create) {
    HANDLE file = CreateFileA(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              create ? OPEN_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    BOOL ok = WriteFile(file, data.data(), static_cast<DWORD>(data.size()), &written, nullptr);
    CloseHandle(file);
    // A short write counts as failure, because written must equal the full size.
    return ok && written == data.size();
}
#else
// The paths are Windows paths; on the host build the folders are '/' apart.
std::string NativePath(std::string path) {
    for (char& c : path)
        if (c == '\\') c = '/';
    return path;
}

bool AppendToFile(const std::string& path, const std::string& data, bool create) {
    // O_APPEND moves to the end before each write, so lines from other processes are not
    // overwritten; 0644 applies only when O_CREAT makes the file.
    int fd = open(NativePath(path).c_str(), O_WRONLY | O_APPEND | (create ? O_CREAT : 0), 0644);
    if (fd < 0) return false;
    ssize_t written = write(fd, data.data(), data.size());
    close(fd);
    // Both -1 and a partial write give false.
    return written == static_cast<ssize_t>(data.size());
}
#endif

bool IsFile(const std::string& path) {
    struct stat st {};
    // Only a regular file counts: a folder of that name or a failed stat gives false.
    return stat(NativePath(path).c_str(), &st) == 0 && (st.st_mode & S_IFMT) == S_IFREG;
}

std::string Two(int n) {
    // 5 gives "05" and 12 stays "12"; a number of three or more digits is kept whole.
    return PadTwoDigits(vcl::IntToStr(n));
}

} // namespace

bool AppendLine(const std::string& path, const std::string& text) {
    // An empty path fails without touching the disk; create is false, so a missing file also
    // fails.
    return !path.empty() && AppendToFile(path, text + "\r\n", false);
}

std::string PadTwoDigits(const std::string& text) {
    // Only a single character is padded: "7" becomes "07", while "" and "123" stay as they are.
    return text.size() == 1 ? "0" + text : text;
}

std::string LogStamp(vcl::TDateTime moment) {
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
    vcl::DecodeDateTime(moment, year, month, day, hour, min, sec, msec);
    // Only years above 2000 are shortened: 2025 shows as 25, while 2000 and earlier keep all four
    // digits.
    if (year > 2000) year -= 2000;
    // 'D' puts the day first ("05/03" for 5 March); any other DateOrder puts the month first
    // ("03/05").
    std::string date = DateOrder == 'D' ? Two(day) + "/" + Two(month) : Two(month) + "/" + Two(day);
    return date + "/" + Two(year) + " " + Two(hour) + ":" + Two(min) + ":" + Two(sec);
}

std::string LogLine(vcl::TDateTime moment, const std::string& text) {
    return text.empty() ? LogStamp(moment) : LogStamp(moment) + "," + text;
}

std::string HistoryTypeName(const std::string& typeCode) {
    // Codes 252 to 254 are named as well as 0 to 13; any other number falls to the empty name.
    switch (vcl::StrToIntDef(typeCode, 1)) {
    case 0:
        return "Reminder";
    case 1:
        return "Run Application";
    case 2:
        return "Window Watcher";
    case 3:
        return "Shutdown/Restart";
    case 4:
        return "Reminder Clicked";
    case 5:
        return "Logoff/Logon Computer";
    case 6:
        return "Lock/Unlock Computer";
    case 7:
        return "Sequence of Events";
    case 8:
        return "File Watcher";
    case 9:
        return "Enable/Disable Event";
    case 10:
        return "Process Watcher";
    case 11:
        return "Send Email";
    case 12:
        return "Wakeup Computer";
    case 13:
        return "Service Watcher";
    case 252:
        return "Disable Privilege";
    case 253:
        return "Enable Privilege";
    case 254:
        return "Logon Test";
    default:
        return "";
    }
}

std::string HistoryLine(vcl::TDateTime moment, const std::string& typeCode, const std::string& title) {
    // The stamp comes from vcl::DateTimeToStr, not LogStamp, so its form follows the process's
    // settings; an empty type name leaves two commas side by side.
    return vcl::DateTimeToStr(moment) + "," + HistoryTypeName(typeCode) + "," + title;
}

std::string EventLogFileName(const std::string& eventsDir, const std::string& eventFile) {
    std::string path = eventsDir + "\\" + eventFile;
    // Only the event file is checked, so the returned log path may not yet exist.
    return IsFile(path) ? path + EventLogSuffix : "";
}

std::string TLogs::AdvancedLogName() const {
    // ExtractFilePath keeps the trailing delimiter, so the advanced log sits in the same folder as
    // the system log.
    if (!LogFile.empty()) return vcl::ExtractFilePath(LogFile) + AdvancedLogFileName;
    if (!SettingsDir.empty()) return vcl::IncludeTrailingPathDelimiter(SettingsDir) + AdvancedLogFileName;
    return "";
}

// A clock outside the years the stamps can show must not reach the caller either.
void TLogs::WriteSystemLog(const std::string& text) const {
    if (LogFile.empty()) return;
    try {
        // The file is created when missing; the result of the append is ignored, and any exception
        // ends in the catch below.
        AppendToFile(LogFile, LogLine(vcl::Now(), text) + "\r\n", true);
    } catch (...) {
    }
}

void TLogs::WriteAdvancedLog(const std::string& text) const {
    // The switch is tested before the path is built, so an advanced log that is turned off costs
    // nothing.
    if (!AdvancedLog) return;
    std::string path = AdvancedLogName();
    if (path.empty()) return;
    try {
        AppendToFile(path, LogLine(vcl::Now(), text) + "\r\n", true);
    } catch (...) {
    }
}

void TLogs::WriteHistoryLine(const std::string& typeCode, const std::string& title) const {
    if (LogFile.empty()) return;
    try {
        // History lines go to the system log file itself, not to a separate file.
        AppendToFile(LogFile, HistoryLine(vcl::Now(), typeCode, title) + "\r\n", true);
    } catch (...) {
    }
}

} // namespace scheduler
