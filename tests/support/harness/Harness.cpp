/*
 * Gives the harness its shared helpers: Wine path translation, polling waits, file and registry
 * helpers, a thread that keeps rewriting one profile key, throwaway temporary folders, programs
 * held in a job that kills its members on close, and lookups of other processes' windows and
 * controls. Nearly every wait is built on WaitUntil, which polls a predicate at a fixed step until
 * a deadline. Queries of another process's windows go through SendMessageTimeout with ReplyWait,
 * so a hung window returns "" or 0 instead of blocking. Program::Kill waits for the process, every
 * process in its job and its windows to be gone before it returns.
 */
#include "Harness.h"

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace harness {

// Only absolute unix paths change: "/tmp/x y" becomes "Z:\tmp\x y"; relative paths and "" come
// back unchanged.
std::string WinePath(const std::string& unixPath) {
    if (unixPath.empty() || unixPath[0] != '/') return unixPath;
    std::string p = "Z:" + unixPath;
    for (char& c : p)
        if (c == '/') c = '\\';
    return p;
}

std::string PeersDir() {
    return WinePath(STATION_PEERS_DIR);
}
std::string BinDir() {
    return WinePath(STATION_BIN_DIR);
}

// The predicate is checked once more after the deadline, so a condition met during the last sleep
// still counts; a zero timeout runs it twice. A wait can overrun by up to one step plus one call
// of pred.
bool WaitUntil(const std::function<bool()>& pred, Millis timeout, Millis step) {
    auto end = std::chrono::steady_clock::now() + timeout;
    for (;;) {
        if (pred()) return true;
        if (std::chrono::steady_clock::now() >= end) return pred();
        std::this_thread::sleep_for(step);
    }
}

// writing_ is set before the thread starts, since members are initialised before the body runs.
RunnerInPlace::RunnerInPlace(std::string path, bool writing) : path_(std::move(path)), writing_(writing) {
    thread_ = CreateThread(nullptr, 0, Run, this, 0, nullptr);
    if (!thread_) throw std::runtime_error("no thread for the runner's stand-in");
}

// Run checks stop_ on every pass, so the join ends after at most one write or one short sleep.
RunnerInPlace::~RunnerInPlace() {
    stop_ = true;
    WaitForSingleObject(thread_, INFINITE);
    CloseHandle(thread_);
}

// A pass already past its check of writing_ ends with one increment; the pass after it must see
// false, so two increments after the snapshot prove one whole pass saw the switch off. False after
// the timeout.
bool RunnerInPlace::Quiet(Millis timeout) {
    writing_ = false;
    // Once it has looked at the switch twice, no write of its is under way.
    const int passes = passes_;
    return WaitUntil([&] { return passes_ >= passes + 2; }, timeout, 1ms);
}

DWORD WINAPI RunnerInPlace::Run(void* arg) {
    auto* runner = static_cast<RunnerInPlace*>(arg);
    // continue jumps to the increment, so passes_ counts idle passes too, and n keeps rising while
    // writing is off: after a pause LastRun jumps ahead.
    for (int n = 0; !runner->stop_; ++n, ++runner->passes_) {
        if (!runner->writing_) {
            Sleep(1);
            continue;
        }
        // writes_ counts only the profile writes that reported success.
        if (WritePrivateProfileStringA("EventExecution", "LastRun", std::to_string(n).c_str(),
                                       runner->path_.c_str()))
            ++runner->writes_;
        // Sleeps after n = 3, 7, 11 and so on, one pass in four.
        if (n % 4 == 3) Sleep(1);
    }
    return 0;
}

// A missing or unreadable file gives "", just like an empty one.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "";
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool WaitForFile(const std::string& path, Millis timeout) {
    return WaitUntil([&] { return FileExists(path); }, timeout);
}

// The whole file is read again on every poll, each 20 ms by default.
bool WaitForFileText(const std::string& path, const std::string& text, Millis timeout) {
    return WaitUntil([&] { return ReadFile(path).find(text) != std::string::npos; }, timeout);
}

void WriteFile(const std::string& path, const std::string& content) {
    // trunc replaces any earlier content; only a failure to open throws.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    out << content;
}

// RegCreateKeyEx opens the key when it already exists, so earlier values are overwritten.
bool SaveListWindowSizeAt96() {
    const char* listKey = "SOFTWARE\\Quillmoor\\Deskvant\\FormState\\Vantick - List";
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, listKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return false;
    bool saved = true;
    // The "&& saved" order tries every value even after one fails; the size counts the terminating
    // NUL.
    for (auto [name, value] : {std::pair<const char*, const char*>{"Width", "690"},
                               {"Height", "500"},
                               {"Left", "20"},
                               {"Top", "20"},
                               {"State", "0"},
                               {"OtherCount", "0"}})
        saved = RegSetValueExA(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value),
                               DWORD(strlen(value) + 1)) == ERROR_SUCCESS &&
                saved;
    RegCloseKey(key);
    return saved;
}

// ---- Sandbox ----

static void RemoveTree(const std::string& dir) {
    // Files lose their read-only attribute before deletion, folders are emptied recursively before
    // removal, and failures are left silent: callers check whether the folder still exists.
    WIN32_FIND_DATAA fd;
    HANDLE h = FindFirstFileA((dir + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = fd.cFileName;
            if (name == "." || name == "..") continue;
            std::string full = dir + "\\" + name;
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(full);
            } else {
                SetFileAttributesA(full.c_str(), FILE_ATTRIBUTE_NORMAL);
                DeleteFileA(full.c_str());
            }
        } while (FindNextFileA(h, &fd));
        FindClose(h);
    }
    RemoveDirectoryA(dir.c_str());
}

Sandbox::Sandbox() {
    char tmp[MAX_PATH];
    GetTempPathA(MAX_PATH, tmp);
    char name[MAX_PATH];
    // The name is free once its file goes: another test starting in the same
    // moment may take it first, and then this one takes another.
    for (int attempt = 0;; ++attempt) {
        // A unique value of 0 makes GetTempFileName create an empty file under a unique name; it
        // is deleted so a folder can take that name.
        if (!GetTempFileNameA(tmp, "sbx", 0, name)) throw std::runtime_error("GetTempFileName failed");
        DeleteFileA(name);
        if (CreateDirectoryA(name, nullptr)) break;
        // Up to 21 attempts before giving up.
        if (attempt == 20) throw std::runtime_error(std::string("cannot create ") + name);
    }
    dir_ = name;
}

Sandbox::~Sandbox() {
    // A program that just ended may still hold its files for a moment.
    WaitUntil(
        [&] {
            // Retried every 100 ms for up to 3 s; a folder still present then is left behind, and
            // the destructor doesn't throw.
            RemoveTree(dir_);
            return !FileExists(dir_);
        },
        3s, 100ms);
}

std::string Sandbox::Copy(const std::string& source, const std::string& asName) {
    std::string name = asName;
    if (name.empty()) {
        // The name is what follows the last slash or backslash: "C:\bin\a.exe" gives "a.exe".
        auto slash = source.find_last_of("\\/");
        name = slash == std::string::npos ? source : source.substr(slash + 1);
    }
    std::string target = Path(name);
    // FALSE lets the copy overwrite a file of that name already in the sandbox.
    if (!CopyFileA(source.c_str(), target.c_str(), FALSE))
        throw std::runtime_error("cannot copy " + source + " to " + target);
    return target;
}

void EndServiceProcess(SC_HANDLE service) {
    // 0 means nothing to end: the query failed or the service is stopped.
    auto processId = [&]() -> DWORD {
        SERVICE_STATUS_PROCESS status{};
        DWORD needed = 0;
        if (!QueryServiceStatusEx(service, SC_STATUS_PROCESS_INFO, reinterpret_cast<BYTE*>(&status),
                                  sizeof status, &needed) ||
            status.dwCurrentState == SERVICE_STOPPED)
            return 0;
        return status.dwProcessId;
    };
    DWORD id = processId();
    if (!id) return;
    HANDLE process = OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id);
    if (!process) return;
    // The open handle keeps the id from being given to another process.
    if (processId() == id) {
        TerminateProcess(process, 1);
        // Waits up to 5 s for the end, so the caller usually sees the process gone.
        WaitForSingleObject(process, 5000);
    }
    CloseHandle(process);
}

// ---- Program ----

std::string QuoteArg(const std::string& arg) {
    // Empty arguments and those with a space, tab or quote are wrapped: "" gives "\"\"", "a b"
    // gives "\"a b\"".
    if (!arg.empty() && arg.find_first_of(" \t\"") == std::string::npos) return arg;
    return "\"" + arg + "\"";
}

Program::Program(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir) {
    std::string cmd = QuoteArg(exe);
    for (const auto& a : args)
        cmd += " " + QuoteArg(a);
    // Kill-on-close means closing the job's handle ends every process still in it.
    job_ = CreateJobObjectA(nullptr, nullptr);
    if (job_) {
        JOBOBJECT_EXTENDED_LIMIT_INFORMATION info{};
        info.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
        SetInformationJobObject(job_, JobObjectExtendedLimitInformation, &info, sizeof info);
    }
    STARTUPINFOA si{};
    si.cb = sizeof si;
    std::string dir = workDir;
    // Without a working folder the program starts in its own folder; a bare name with no slash
    // inherits the harness's current folder.
    if (dir.empty()) {
        auto slash = exe.find_last_of("\\/");
        if (slash != std::string::npos) dir = exe.substr(0, slash);
    }
    // CreateProcessA may write into its command line, so it gets a writable copy.
    std::vector<char> line(cmd.begin(), cmd.end());
    line.push_back('\0');
    BOOL started = FALSE;
    DWORD err = 0;
    // Wine now and then refuses a start with an internal error while many tests start
    // programs at once; a moment later the same start succeeds.
    for (int attempt = 0; attempt < 5 && !started; ++attempt) {
        if (attempt > 0) Sleep(200);
        // Created suspended so it joins the job before it runs, and no child it starts can escape
        // the job.
        started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                                 dir.empty() ? nullptr : dir.c_str(), &si, &pi_);
        err = started ? 0 : GetLastError();
        // Any other error stops the retries at once; an internal error is tried up to five times,
        // 200 ms apart.
        if (!started && err != ERROR_INTERNAL_ERROR) break;
    }
    if (!started) {
        // The constructor throws, so the destructor won't run; the job handle must be closed here.
        if (job_) CloseHandle(job_);
        throw std::runtime_error("cannot start " + cmd + " (error " + std::to_string(err) + ")");
    }
    if (job_) AssignProcessToJobObject(job_, pi_.hProcess);
    ResumeThread(pi_.hThread);
}

Program::~Program() {
    // Kill runs before the job handle closes, so the process is waited for, not just ended by the
    // close.
    Kill();
    if (job_) CloseHandle(job_);
    CloseHandle(pi_.hThread);
    CloseHandle(pi_.hProcess);
}

bool Program::Running() const {
    return WaitForSingleObject(pi_.hProcess, 0) == WAIT_TIMEOUT;
}

bool Program::WaitExit(Millis timeout) {
    return WaitForSingleObject(pi_.hProcess, static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

DWORD Program::ExitCode() const {
    // Stays STILL_ACTIVE while the process runs, and also when the query fails.
    DWORD code = STILL_ACTIVE;
    GetExitCodeProcess(pi_.hProcess, &code);
    return code;
}

void Program::Kill() {
    if (job_) TerminateJobObject(job_, 1);
    // Needed when no job could be made; otherwise the job termination has already ended it.
    if (Running()) TerminateProcess(pi_.hProcess, 1);
    WaitForSingleObject(pi_.hProcess, 5000);
    // Termination is asynchronous: wait until every process the program started
    // is gone too, so that no window of this test is found by the next one.
    if (job_) {
        // Polls up to 200 times 50 ms, 10 s, for the job to count no active process.
        for (int i = 0; i < 200; ++i) {
            JOBOBJECT_BASIC_ACCOUNTING_INFORMATION info{};
            if (!QueryInformationJobObject(job_, JobObjectBasicAccountingInformation, &info, sizeof info,
                                           nullptr) ||
                info.ActiveProcesses == 0)
                break;
            Sleep(50);
        }
    }
    // Under Wine the program's windows can outlive its process for a moment.
    WaitUntil([&] { return TopLevelWindows(pi_.dwProcessId).empty(); }, 5000ms, 20ms);
}

// ---- Windows ----

std::string WindowText(HWND wnd) {
    const UINT wait = static_cast<UINT>(ReplyWait.count());
    DWORD_PTR length = 0;
    // A failed or timed-out length query gives "", not a partial text.
    if (!SendMessageTimeoutA(wnd, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, wait, &length)) return "";
    std::string text(length + 1, '\0');
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutA(wnd, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, wait, &copied))
        return "";
    // Trims to the count actually copied; a text that grew between the two queries is cut to the
    // buffer, which keeps room for the NUL.
    text.resize(copied < text.size() ? copied : text.size() - 1);
    return text;
}

std::string ClassOf(HWND wnd) {
    char buf[256];
    int n = GetClassNameA(wnd, buf, sizeof buf);
    // A failed query gives ""; longer class names are cut to 255 characters.
    return std::string(buf, n > 0 ? n : 0);
}

namespace {
struct FindTop {
    const std::string* caption;
    const std::string* cls;
    DWORD pid;
    HWND found;
};
// A pid of 0 and an empty class or caption each match anything; returning FALSE stops the walk at
// the first match in z order. Captions are compared on at most 1023 characters.
BOOL CALLBACK FindTopProc(HWND wnd, LPARAM lp) {
    auto* f = reinterpret_cast<FindTop*>(lp);
    if (f->pid) {
        DWORD owner = 0;
        GetWindowThreadProcessId(wnd, &owner);
        if (owner != f->pid) return TRUE;
    }
    if (!f->cls->empty() && ClassOf(wnd) != *f->cls) return TRUE;
    if (!f->caption->empty()) {
        char buf[1024];
        int n = GetWindowTextA(wnd, buf, sizeof buf);
        if (std::string(buf, n > 0 ? n : 0) != *f->caption) return TRUE;
    }
    f->found = wnd;
    return FALSE;
}
struct Collect {
    const std::string* cls;
    const std::string* text;
    std::vector<HWND>* out;
};
BOOL CALLBACK CollectProc(HWND wnd, LPARAM lp) {
    auto* c = reinterpret_cast<Collect*>(lp);
    // Text is read through WindowText, so a hung control counts as having "" and fails a non-empty
    // filter.
    if ((c->cls->empty() || ClassOf(wnd) == *c->cls) && (c->text->empty() || WindowText(wnd) == *c->text))
        c->out->push_back(wnd);
    return TRUE;
}
} // namespace

HWND FindTopWindow(const std::string& caption, const std::string& className, DWORD pid) {
    FindTop f{&caption, &className, pid, nullptr};
    EnumWindows(FindTopProc, reinterpret_cast<LPARAM>(&f));
    // nullptr when no window matched.
    return f.found;
}

std::vector<HWND> TopLevelWindows(DWORD pid) {
    struct Walk {
        DWORD pid;
        std::vector<HWND> found;
    } walk{pid, {}};
    EnumWindows(
        [](HWND wnd, LPARAM l) -> BOOL {
            auto* w = reinterpret_cast<Walk*>(l);
            DWORD owner = 0;
            GetWindowThreadProcessId(wnd, &owner);
            // Visible or not, every window of the process is kept, so Kill waits for hidden ones
            // too.
            if (owner == w->pid) w->found.push_back(wnd);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&walk));
    return walk.found;
}

HWND WaitForWindow(const std::string& caption, const std::string& className, DWORD pid, Millis timeout) {
    HWND found = nullptr;
    // Polled every 50 ms; nullptr when the timeout ends first.
    WaitUntil([&] { return (found = FindTopWindow(caption, className, pid)) != nullptr; }, timeout, 50ms);
    return found;
}

bool WaitWindowGone(HWND wnd, Millis timeout) {
    return WaitUntil([&] { return !IsWindow(wnd); }, timeout, 50ms);
}

std::vector<HWND> Controls(HWND parent, const std::string& className, const std::string& text) {
    std::vector<HWND> out;
    Collect c{&className, &text, &out};
    // EnumChildWindows visits descendants at every depth, not just direct children.
    EnumChildWindows(parent, CollectProc, reinterpret_cast<LPARAM>(&c));
    return out;
}

HWND FindControl(HWND parent, const std::string& className, const std::string& text) {
    auto all = Controls(parent, className, text);
    // The first match in enumeration order, nullptr when there is none.
    return all.empty() ? nullptr : all.front();
}

bool Post(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    // Returns as soon as the message is queued; whether it was handled is unknown.
    return PostMessageA(wnd, msg, w, l) != 0;
}

LRESULT Send(HWND wnd, UINT msg, WPARAM w, LPARAM l, Millis timeout) {
    DWORD_PTR result = 0;
    // A timeout or failure leaves result at 0, which reads the same as a real answer of 0.
    SendMessageTimeoutA(wnd, msg, w, l, SMTO_ABORTIFHUNG, static_cast<UINT>(timeout.count()), &result);
    return static_cast<LRESULT>(result);
}

} // namespace harness
