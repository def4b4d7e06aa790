// End-to-end test harness: runs built programs under Wine in a fresh folder and
// watches them from the outside through windows, messages and files.
#pragma once

#include <windows.h>

#include "OtherProcess.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace harness {

using namespace std::chrono_literals;
using Millis = std::chrono::milliseconds;

// A unix path of the build tree as Wine sees it ("/a/b" -> "Z:\a\b").
std::string WinePath(const std::string& unixPath);
// Folder of the peer stand-ins and of the built programs.
std::string PeersDir();
std::string BinDir();

// How long a scheduler.exe start or end may take: its main form makes about a
// thousand windows, each a few calls to the Wine server, and with eight tests
// at work in one session that took 20-30 s. Waits end as soon as it is done.
constexpr Millis ProgramWait = 90s;
// How long a running program may take to answer what a test did: on a loaded
// two-core machine a reply that takes milliseconds alone can take seconds.
constexpr Millis ReplyWait = 30s;

// A wait of the system's timers may end up to one tick of its clock earlier than a
// monotonic clock says; a lower bound on a measured wait allows that much.
constexpr Millis TimerResolution = 16ms;

// Milliseconds passed on a monotonic clock since it was made.
class Stopwatch {
  public:
    Millis Elapsed() const {
        return std::chrono::duration_cast<Millis>(std::chrono::steady_clock::now() - start_);
    }

  private:
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Polls pred until it holds or the time is up; returns its last answer.
bool WaitUntil(const std::function<bool()>& pred, Millis timeout = ReplyWait, Millis step = 20ms);

std::string ReadFile(const std::string& path); // "" when missing
bool FileExists(const std::string& path);
bool WaitForFile(const std::string& path, Millis timeout = ReplyWait);
// Waits until the file holds the text.
bool WaitForFileText(const std::string& path, const std::string& text, Millis timeout = ReplyWait);
void WriteFile(const std::string& path, const std::string& content);

// The scheduler's list window as a 96-dpi screen saved it (690 x 500 at 20, 20),
// under the form-state key of the list; false when the key cannot be written.
bool SaveListWindowSizeAt96();

// Stands in for the tray runner, which writes its keys in place with the
// profile functions: they empty the file and write it again while they hold it
// open. A thread writes [EventExecution] LastRun of the file over and over
// (a breath every fourth write, as a runner between its events) while asked to.
class RunnerInPlace {
  public:
    explicit RunnerInPlace(std::string path, bool writing = true);
    ~RunnerInPlace(); // stops the thread
    RunnerInPlace(const RunnerInPlace&) = delete;
    RunnerInPlace& operator=(const RunnerInPlace&) = delete;

    void Write() { writing_ = true; }
    // Stops writing and waits until no write of its is under way.
    bool Quiet(Millis timeout = 5s);
    int Writes() const { return writes_; }

  private:
    static DWORD WINAPI Run(void* self);
    std::string path_;
    std::atomic<bool> writing_, stop_{false};
    std::atomic<int> writes_{0}, passes_{0};
    HANDLE thread_ = nullptr;
};

// A fresh, uniquely named folder under the temporary folder, removed with its
// contents when the sandbox goes.
class Sandbox {
  public:
    Sandbox();
    ~Sandbox();
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

    const std::string& Dir() const { return dir_; }
    std::string Path(const std::string& name) const { return dir_ + "\\" + name; }
    // Copies a file (a program, a fixture) into the sandbox; returns its new path.
    std::string Copy(const std::string& source, const std::string& asName = "");
    std::string CopyPeer(const std::string& exeName) { return Copy(PeersDir() + "\\" + exeName); }

  private:
    std::string dir_;
};

// A program started by a test. Whatever it starts is ended with it: the
// process sits in a job object that kills its members when the handle closes.
class Program {
  public:
    Program(const std::string& exe, const std::vector<std::string>& args, const std::string& workDir = "");
    ~Program();
    Program(const Program&) = delete;
    Program& operator=(const Program&) = delete;

    DWORD Pid() const { return pi_.dwProcessId; }
    bool Running() const;
    // Waits for the end; true when it ended in time.
    bool WaitExit(Millis timeout = ReplyWait);
    DWORD ExitCode() const;
    void Kill();

  private:
    PROCESS_INFORMATION pi_{};
    HANDLE job_ = nullptr;
};

// Quotes one argument the way the programs' command-line parser reads it back.
std::string QuoteArg(const std::string& arg);

// Top-level window by caption and/or class ("" = any), optionally of one process.
HWND FindTopWindow(const std::string& caption, const std::string& className, DWORD pid = 0);
// Every top-level window of the process, in z order.
std::vector<HWND> TopLevelWindows(DWORD pid);
// Found as soon as it exists, which may be before its controls and texts are made.
HWND WaitForWindow(const std::string& caption, const std::string& className, DWORD pid = 0,
                   Millis timeout = ProgramWait);
bool WaitWindowGone(HWND wnd, Millis timeout = ReplyWait);

std::string WindowText(HWND wnd);
std::string ClassOf(HWND wnd);
// Child controls (all depths), optionally filtered by class and exact text.
std::vector<HWND> Controls(HWND parent, const std::string& className = "", const std::string& text = "");
HWND FindControl(HWND parent, const std::string& className, const std::string& text = "");

// Ends the process of a service that takes no stop control. The service is
// asked again once its process is open: an id it no longer holds may already
// be another program's of the same session, which must not be ended.
void EndServiceProcess(SC_HANDLE service);

bool Post(HWND wnd, UINT msg, WPARAM w = 0, LPARAM l = 0);
// Sends with a bound so that a hung window cannot hang the test (a busy one on a
// loaded machine gets the time to answer).
LRESULT Send(HWND wnd, UINT msg, WPARAM w = 0, LPARAM l = 0, Millis timeout = ReplyWait);

} // namespace harness
