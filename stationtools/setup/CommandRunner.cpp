/*
 * Runs one installer command as a hidden child process and judges whether it did its job. Run
 * expands environment variables in the command's subject path and records that path's state. It
 * then starts the command line with standard input on NUL and standard output and error in a
 * temporary file, and waits while window messages are still dispatched. When the process ends, the
 * command's Outcome is checked against the exit code or the subject's state on disk, and on
 * failure the last line the command printed is added to the error. A timeout ends the process and
 * skips the outcome check.
 */
#include "CommandRunner.h"

#include <windows.h>

namespace station {

namespace {

// The return value counts the terminating null; when it is 0 (failure) or larger than the buffer,
// the text is kept unexpanded.
std::string Expand(const std::string& text) {
    char buf[MAX_PATH * 2];
    DWORD n = ExpandEnvironmentStringsA(text.c_str(), buf, sizeof buf);
    return n > 0 && n <= sizeof buf ? std::string(buf) : text;
}

struct FileState {
    DWORD attributes = INVALID_FILE_ATTRIBUTES;
    FILETIME written{};
};

// A path that cannot be queried keeps INVALID_FILE_ATTRIBUTES, which the helpers below read as not
// existing.
FileState StateOf(const std::string& path) {
    FileState s;
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) {
        s.attributes = data.dwFileAttributes;
        s.written = data.ftLastWriteTime;
    }
    return s;
}

bool IsFolder(const FileState& s) {
    return s.attributes != INVALID_FILE_ATTRIBUTES && (s.attributes & FILE_ATTRIBUTE_DIRECTORY);
}
bool Exists(const FileState& s) {
    return s.attributes != INVALID_FILE_ATTRIBUTES;
}

// Waits for the process while the window's messages go on being handled.
bool WaitPumping(HANDLE process, DWORD timeout) {
    // Elapsed time uses unsigned subtraction, so a wrap of GetTickCount still gives the right
    // difference.
    DWORD start = GetTickCount();
    bool quit = false;
    WPARAM quitCode = 0;
    for (;;) {
        DWORD spent = GetTickCount() - start;
        if (spent >= timeout) break;
        // Once WM_QUIT has been seen, messages are no longer taken and only the process is waited
        // for, so the quit message is not dispatched away.
        DWORD r = quit ? WaitForSingleObject(process, timeout - spent)
                       : MsgWaitForMultipleObjects(1, &process, FALSE, timeout - spent, QS_ALLINPUT);
        if (r == WAIT_OBJECT_0) {
            if (quit) PostQuitMessage(static_cast<int>(quitCode));
            return true;
        }
        // WAIT_OBJECT_0 + 1 means input is waiting; a timeout or a failed wait ends the loop and
        // reports that the process did not end.
        if (r != WAIT_OBJECT_0 + 1) break;
        MSG msg;
        while (!quit && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                quit = true; // handed back to the message loop once the command has ended
                quitCode = msg.wParam;
                break;
            }
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
    // The quit message is posted again even on timeout, so the caller's message loop still ends.
    if (quit) PostQuitMessage(static_cast<int>(quitCode));
    return false;
}

// The last non-empty line the command printed, in the ANSI code page.
std::string LastLine(HANDLE file) {
    char buf[4096];
    // The child shared this handle's file pointer while writing, so the read position is set
    // explicitly: the last 4096 bytes, or the whole file when it is smaller.
    DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size == 0) return "";
    SetFilePointer(file, size > sizeof buf ? -static_cast<LONG>(sizeof buf) : 0, nullptr,
                   size > sizeof buf ? FILE_END : FILE_BEGIN);
    DWORD got = 0;
    if (!ReadFile(file, buf, sizeof buf, &got, nullptr)) return "";
    // Console output is in the OEM code page; converting it in place gives text that fits the ANSI
    // log.
    OemToCharBuffA(buf, buf, got);
    std::string text(buf, got);
    while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
        text.pop_back();
    // After trailing line breaks and spaces are trimmed, the text after the last break is kept:
    // "copying\r\nAccess denied.\r\n" gives "Access denied.".
    std::size_t nl = text.find_last_of("\r\n");
    return nl == std::string::npos ? text : text.substr(nl + 1);
}

} // namespace

CommandRunner::CommandRunner(std::string workDir) : workDir_(std::move(workDir)) {
    // If the current folder cannot be read or does not fit MAX_PATH, workDir_ stays empty and the
    // child inherits the parent's folder.
    if (workDir_.empty()) {
        char dir[MAX_PATH];
        DWORD n = GetCurrentDirectoryA(MAX_PATH, dir);
        if (n > 0 && n < MAX_PATH) workDir_ = dir;
    }
}

CommandResult CommandRunner::Run(const StationCommand& command) {
    std::string subject = Expand(command.subject);
    // The state before the run lets FileWritten tell a fresh shortcut from one that was already
    // there.
    FileState before = StateOf(subject);

    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    char tempDir[MAX_PATH], tempName[MAX_PATH];
    HANDLE output = INVALID_HANDLE_VALUE;
    // The temporary file is inheritable and deleted on close, so the child can write its output
    // into it and nothing is left once it has been read.
    if (GetTempPathA(MAX_PATH, tempDir) && GetTempFileNameA(tempDir, "stc", 0, tempName))
        output = CreateFileA(tempName, GENERIC_READ | GENERIC_WRITE,
                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, &inherit, CREATE_ALWAYS,
                             FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    // Anything that asks a question reads the end of its input at once.
    HANDLE input = CreateFileA("NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                               OPEN_EXISTING, 0, nullptr);

    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW | STARTF_USESTDHANDLES;
    si.wShowWindow = SW_HIDE;
    si.hStdInput = input;
    si.hStdOutput = si.hStdError = output;
    PROCESS_INFORMATION pi{};
    std::string line = command.line;
    // CreateProcessA may change the buffer it gets, so it is given a copy of the command line.
    BOOL started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr,
                                  workDir_.empty() ? nullptr : workDir_.c_str(), &si, &pi);
    // The error is saved at once, because CloseHandle may change it.
    DWORD startError = GetLastError();
    // The child holds its own inherited copy of the input, so the parent's handle can be closed.
    if (input != INVALID_HANDLE_VALUE) CloseHandle(input);

    CommandResult result;
    DWORD exitCode = 0;
    if (!started) {
        result.error = "cannot start the command (error " + std::to_string(startError) + ")";
    } else {
        CloseHandle(pi.hThread);
        if (!WaitPumping(pi.hProcess, timeout_)) {
            TerminateProcess(pi.hProcess, 1);
            // Up to 5 s is allowed for the terminated process to end before its exit code is read.
            WaitForSingleObject(pi.hProcess, 5000);
            // Timeouts are in milliseconds: the default 300000 is reported as 300 s.
            result.error = "no end after " + std::to_string(timeout_ / 1000) + " s, stopped";
        }
        GetExitCodeProcess(pi.hProcess, &exitCode);
        CloseHandle(pi.hProcess);
    }

    // After a start failure or a timeout, result.ok stays false and the outcome is not checked.
    if (started && result.error.empty()) {
        FileState after = StateOf(subject);
        switch (command.check) {
        case Outcome::ExitCode:
            result.ok = exitCode == 0;
            if (!result.ok) result.error = "exit code " + std::to_string(exitCode);
            break;
        case Outcome::FolderExists:
            result.ok = IsFolder(after);
            if (!result.ok) result.error = "the folder " + subject + " was not made";
            break;
        case Outcome::FolderGone:
            result.ok = !Exists(after);
            if (!result.ok) result.error = "the folder " + subject + " is still there";
            break;
        case Outcome::FileGone:
            result.ok = !Exists(after);
            if (!result.ok) result.error = "the file " + subject + " is still there";
            break;
        case Outcome::FileWritten:
            // A shortcut left from an earlier installation does not count.
            result.ok =
                Exists(after) && (!Exists(before) || CompareFileTime(&after.written, &before.written) != 0);
            if (!result.ok) result.error = "the shortcut " + subject + " was not written";
            break;
        }
    }
    if (output != INVALID_HANDLE_VALUE) {
        // The printed line is added only to failures of a command that started, including one that
        // timed out.
        if (!result.ok && started) {
            std::string said = LastLine(output);
            if (!said.empty()) result.error += " (" + said + ")";
        }
        CloseHandle(output);
    }
    return result;
}

} // namespace station
