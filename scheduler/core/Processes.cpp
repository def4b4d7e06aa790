#include "core/Processes.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"
#include "win/Params.h"

#include <shellapi.h>
#include <timeapi.h>

#include <atomic>
#include <memory>
#include <vector>

namespace scheduler {

int ShowValueOf(const std::string& showCode) {
    switch (showCode.empty() ? '0' : showCode[0]) {
    case '1':
        return SW_MINIMIZE;
    case '2':
        return SW_SHOWMAXIMIZED;
    case '3':
        return SW_HIDE;
    default:
        return SW_SHOWNORMAL;
    }
}

bool StartProcess(const std::string& file, const std::string& params, int show) {
    std::string line = "\"" + file + "\"";
    if (!params.empty()) line += " " + params;
    std::vector<char> commandLine(line.begin(), line.end());
    commandLine.push_back('\0');

    STARTUPINFOA start{};
    start.cb = sizeof(start);
    start.dwFlags = STARTF_USESHOWWINDOW;
    start.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process{};
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS | CREATE_NEW_CONSOLE, nullptr, nullptr, &start, &process))
        return false;
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

bool IsProgramFile(const std::string& file) {
    // The system runs any file as a program when its content is one, whatever
    // its name; only names that say "program" may be handed to it that way.
    std::string ext = vcl::ExtractFileExt(file);
    return vcl::SameText(ext, ".exe") || vcl::SameText(ext, ".com");
}

int RunProgram(const std::string& file, const std::string& params, const std::string& showCode) {
    int show = ShowValueOf(showCode);
    bool redirectionOff = IsWow64() && DisableWow64Redirection();
    int result = 0;
    if (IsProgramFile(file) && StartProcess(file, params, show)) {
        result = 99;
    } else {
        HINSTANCE shell = ShellExecuteA(nullptr, nullptr, file.c_str(),
                                        params.empty() ? nullptr : params.c_str(), nullptr, show);
        result = static_cast<int>(reinterpret_cast<INT_PTR>(shell));
    }
    if (redirectionOff) RevertWow64Redirection();
    return result;
}

std::string NotOpenedText(const std::string& file, int result) {
    if (file.empty()) return "There is no file named to open.";
    const bool address = file.find("://") != std::string::npos;
    std::string reason;
    switch (result) {
    case SE_ERR_FNF:
    case SE_ERR_PNF:
        reason = address ? "" : "The file does not exist.";
        break;
    case SE_ERR_NOASSOC:
    case SE_ERR_ASSOCINCOMPLETE:
        reason = address ? "No program is set to open web addresses."
                         : "No program is set to open this type of file.";
        break;
    case SE_ERR_ACCESSDENIED:
        reason = "Access was denied.";
        break;
    case 0:
    case SE_ERR_OOM:
        reason = "The system is out of memory or resources.";
        break;
    default:
        break;
    }
    if (reason.empty()) reason = "Windows gave the error code " + std::to_string(result) + ".";
    return std::string(address ? "The address could not be opened:" : "The file could not be opened:") +
           "\r\n\r\n" + file + "\r\n\r\n" + reason;
}

namespace {

// Dispatches what is waiting; false when a WM_QUIT came (posted again).
bool PumpPending() {
    bool quit = false;
    while (PumpOneMessage(&quit))
        if (quit) return false;
    return true;
}

} // namespace

int ShellExecuteAndWait(const std::string& file, const std::string& params, const std::string& folder,
                        int show, bool wait, HANDLE* process) {
    if (process) *process = nullptr;
    SHELLEXECUTEINFOA info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_FLAG_NO_UI | SEE_MASK_NOCLOSEPROCESS;
    info.lpFile = file.c_str();
    info.lpParameters = params.empty() ? nullptr : params.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = show;
    if (!ShellExecuteExA(&info)) return static_cast<int>(GetLastError());

    HANDLE handle = info.hProcess;
    if (wait && handle) {
        for (int i = 0; i < 60; ++i) {
            WaitForSingleObject(handle, 500);
            DWORD code = 0;
            if (!GetExitCodeProcess(handle, &code) || code != STILL_ACTIVE) break;
            if (!PumpPending()) break;
        }
    }
    if (process)
        *process = handle;
    else if (handle)
        CloseHandle(handle);
    return 33;
}

int RunHiddenAndWait(const std::string& file, const std::string& params) {
    return ShellExecuteAndWait(file, params, "", SW_HIDE, true);
}

namespace {

// A window whose thread takes its messages within a moment.
bool Answers(HWND window) {
    if (IsHungAppWindow(window)) return false;
    DWORD_PTR answer = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 250, &answer) != 0;
}

// A thread whose input is attached to the foreground thread's takes part in its
// activation: moving the foreground then waits until the window in front has
// answered its deactivation, and a program that stalls there holds that thread
// as long as it likes. So the attachment is made on a thread of its own, which
// alone can be held; the caller waits for it only a moment. One at a time: a
// helper still held keeps the next callers to the steps without it.
std::atomic<bool> attachedHelperBusy{false};

// The caller and its helper share the request; the helper moves the foreground
// only when it takes the request before the caller gives it up.
enum TRequestState { rsWaiting, rsMoving, rsAbandoned };

struct TAttachedRequest {
    HWND foreground;
    DWORD foregroundThread;
    HWND window;
    std::atomic<int> state{rsWaiting};
};

DWORD WINAPI SetForegroundAttached(void* parameter) {
    std::unique_ptr<std::shared_ptr<TAttachedRequest>> handed(
        static_cast<std::shared_ptr<TAttachedRequest>*>(parameter));
    const std::shared_ptr<TAttachedRequest> request = *handed;
    const DWORD self = GetCurrentThreadId();
    if (request->state == rsWaiting && AttachThreadInput(self, request->foregroundThread, TRUE)) {
        // The window in front is deactivated first, alone: that is the step that
        // waits on its program. The move comes after, only while the caller still
        // asks for it and no other window has come forward meanwhile; a move left
        // to finish after a late return would undo what the caller brought
        // forward since (and under Wine took the X focus from another program,
        // whose window then gave the foreground to the desktop).
        SetActiveWindow(nullptr);
        int waiting = rsWaiting;
        const HWND now = GetForegroundWindow();
        if (request->state.compare_exchange_strong(waiting, rsMoving) && (!now || now == request->foreground))
            SetForegroundWindow(request->window);
        AttachThreadInput(self, request->foregroundThread, FALSE);
    }
    attachedHelperBusy = false;
    return 0;
}

// Waits at most ms for the thread to end, taking the messages sent to this
// thread's windows meanwhile (bringing one of them forward sends to them).
void WaitTakingSentMessages(HANDLE thread, DWORD ms) {
    const DWORD start = GetTickCount();
    for (DWORD passed = 0; passed < ms; passed = GetTickCount() - start) {
        DWORD woke = MsgWaitForMultipleObjects(1, &thread, FALSE, ms - passed, QS_SENDMESSAGE);
        if (woke != WAIT_OBJECT_0 + 1) return;
        MSG msg;
        PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
}

void SetForegroundThroughHelper(HWND foreground, DWORD foregroundThread, HWND window) {
    if (attachedHelperBusy.exchange(true)) return;
    auto request = std::make_shared<TAttachedRequest>();
    request->foreground = foreground;
    request->foregroundThread = foregroundThread;
    request->window = window;
    auto* handed = new std::shared_ptr<TAttachedRequest>(request);
    HANDLE helper = CreateThread(nullptr, 0, SetForegroundAttached, handed, 0, nullptr);
    if (!helper) {
        delete handed;
        attachedHelperBusy = false;
        return;
    }
    WaitTakingSentMessages(helper, 500);
    int waiting = rsWaiting;
    if (!request->state.compare_exchange_strong(waiting, rsAbandoned))
        // Taken in time: the window in front is no longer active, so the move ends at once.
        WaitTakingSentMessages(helper, 500);
    CloseHandle(helper);
}

} // namespace

bool ForceForegroundWindow(HWND window) {
    if (IsIconic(window)) ShowWindow(window, SW_RESTORE);
    if (GetForegroundWindow() == window) return true;

    // Windows 95 and NT 4 have no foreground lock to get round.
    if (OsVersionCode == 0 || OsVersionCode == 4) {
        BringWindowToTop(window);
        SetForegroundWindow(window);
        return GetForegroundWindow() == window;
    }

    // Neither this thread nor the window's is ever attached to the program in
    // front: either would wait on it. A program hung in front is left out
    // altogether, and the steps below do the work.
    HWND foreground = GetForegroundWindow();
    DWORD foregroundThread = GetWindowThreadProcessId(foreground, nullptr);
    if (foregroundThread && foregroundThread != GetCurrentThreadId() && Answers(foreground))
        SetForegroundThroughHelper(foreground, foregroundThread, window);
    if (GetForegroundWindow() != window) {
        BringWindowToTop(window);
        SetForegroundWindow(window);
    }

    if (GetForegroundWindow() != window) {
        DWORD timeout = 0;
        BOOL haveTimeout = SystemParametersInfoA(SPI_GETFOREGROUNDLOCKTIMEOUT, 0, &timeout, 0);
        SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0, nullptr, SPIF_SENDCHANGE);
        BringWindowToTop(window);
        SetForegroundWindow(window);
        if (haveTimeout)
            SystemParametersInfoA(SPI_SETFOREGROUNDLOCKTIMEOUT, 0,
                                  reinterpret_cast<PVOID>(static_cast<UINT_PTR>(timeout)), SPIF_SENDCHANGE);
    }
    return GetForegroundWindow() == window;
}

bool PumpOneMessage(bool* quit) {
    MSG msg;
    if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
        // The message loop must still see it, or the program would not end.
        PostQuitMessage(static_cast<int>(msg.wParam));
        if (quit) *quit = true;
        return true;
    }
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    return true;
}

void WaitPumping(int ms) {
    // Unsigned: the counter wraps after 49.7 days.
    DWORD start = timeGetTime();
    DWORD span = ms > 0 ? static_cast<DWORD>(ms) : 0;
    do {
        bool quit = false;
        PumpOneMessage(&quit);
        if (quit) return;
        Sleep(1);
    } while (timeGetTime() - start < span);
}

std::string CurrentUserName() {
    char buffer[256];
    DWORD size = 255;
    if (!GetUserNameA(buffer, &size)) return "";
    return buffer;
}

std::string LocalComputerName() {
    char buffer[256];
    DWORD size = 255;
    if (!GetComputerNameA(buffer, &size)) return "";
    return std::string(buffer, size);
}

std::string ShortPathOf(const std::string& path) {
    std::string shortPath = vcl::ExtractShortPathName(path);
    return shortPath.empty() ? path : shortPath;
}

namespace {

enum class TEntry { Missing, Folder, File };

TEntry FindEntry(const std::string& path, std::string& onDiskName) {
    // A wildcard would match some other entry and so name a path that was not asked for.
    if (path.find_first_of("*?") != std::string::npos) return TEntry::Missing;
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA(path.c_str(), &data);
    if (find == INVALID_HANDLE_VALUE) return TEntry::Missing;
    FindClose(find);
    onDiskName = data.cFileName;
    return (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ? TEntry::Folder : TEntry::File;
}

} // namespace

std::string TrueCasePath(const std::string& path) {
    try {
        if (path.size() < 3 || path[1] != ':' || path[2] != '\\') return path;
        std::string result = vcl::UpperCase(path.substr(0, 3));
        if (path.size() == 3) return result;

        std::string rest = path.substr(3);
        bool endsInDelimiter = rest.back() == '\\';
        if (endsInDelimiter) rest.pop_back();
        size_t begin = 0;
        for (;;) {
            size_t end = rest.find('\\', begin);
            bool last = end == std::string::npos;
            std::string component = rest.substr(begin, last ? std::string::npos : end - begin);
            std::string name;
            switch (FindEntry(result + component, name)) {
            case TEntry::Missing:
                return "";
            case TEntry::Folder:
                result += name + "\\";
                if (last) return result;
                break;
            case TEntry::File:
                return last && !endsInDelimiter ? result + name : "";
            }
            begin = end + 1;
        }
    } catch (...) {
        return path;
    }
}

std::string QuoteArgument(const std::string& text) {
    std::string quoted = "\"";
    for (char c : text)
        if (c != '"') quoted += c;
    return quoted + "\"";
}

int RunScheduler(const std::string& exeFile, const std::string& letter, const std::string& argument,
                 const TLogs& logs, const std::string& runningProgram) {
    int result = RunProgram(exeFile, letter + " " + argument, "0");
    logs.WriteAdvancedLog("RunScheduler1=" + exeFile + "," + letter + "," + argument + "," +
                          std::to_string(result));
    if (result <= 32) result = RunProgram(runningProgram, "\"" + letter + "\" \"" + argument + "\"", "0");
    logs.WriteAdvancedLog("RunScheduler2=" + runningProgram + ",\"" + letter + "\",\"" + argument + "\"," +
                          std::to_string(result));
    return result;
}

int RunScheduler(const std::string& exeFile, const std::string& letter, const std::string& argument,
                 const TLogs& logs) {
    return RunScheduler(exeFile, letter, argument, logs, vcl::ParamStr(0));
}

bool SetTokenPrivilege(const std::string& privilege, bool enable) {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
    TOKEN_PRIVILEGES privileges{};
    bool ok = LookupPrivilegeValueA(nullptr, privilege.c_str(), &privileges.Privileges[0].Luid);
    if (ok) {
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = enable ? SE_PRIVILEGE_ENABLED : 0;
        // The call succeeds also when the token lacks the privilege; only
        // ERROR_SUCCESS means it was set.
        ok = AdjustTokenPrivileges(token, FALSE, &privileges, sizeof privileges, nullptr, nullptr) &&
             GetLastError() == ERROR_SUCCESS;
    }
    CloseHandle(token);
    return ok;
}

void EnableLogonPrivileges() {
    for (const char* name : {"SeTcbPrivilege", "SeTakeOwnershipPrivilege", "SeChangeNotifyPrivilege",
                             "SeIncreaseQuotaPrivilege", "SeAssignPrimaryTokenPrivilege",
                             "SeCreateTokenPrivilege", "SeDebugPrivilege", "SeImpersonatePrivilege"})
        SetTokenPrivilege(name, true);
}

} // namespace scheduler
