/*
 * Tests the process, window and path helpers from core/Processes.h against helper programs copied
 * into a per-test Sandbox. The tests expect each helper to record its command line in
 * "<name>.cmdline.txt" beside it, one line per start, and read those files back to check what a
 * start passed. The scheduler starts also append trace lines to LogfileAdvanced.txt, which the
 * tests search for the expected entries. The foreground tests drive hung_front.exe, a program that
 * stalls once deactivated, through marker files in the sandbox. This checks that bringing a window
 * forward neither blocks the caller nor is undone when a left-behind helper returns late.
 */
#include "core/Processes.h"

#include "Harness.h"
#include "rtl/Strings.h"

#include <gtest/gtest.h>

#include <tlhelp32.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace scheduler;
using namespace harness;

namespace {

// The tests search this file for the ",RunScheduler1=" and ",RunScheduler2=" trace lines, each
// ending in the result of that start.
std::string AdvancedLogOf(const Sandbox& box) {
    return ReadFile(box.Path("LogfileAdvanced.txt"));
}

// AdvancedLog is switched on so that RunScheduler writes the trace lines that AdvancedLogOf then
// reads from the same sandbox.
TLogs LogsIn(const Sandbox& box) {
    TLogs logs;
    logs.LogFile = box.Path("LogFile.TXT");
    logs.AdvancedLog = true;
    return logs;
}

// Counts the WM_APP messages dispatched to a window of the test's thread.
class CountingWindow {
  public:
    // The count is shared by every instance, so it is reset here; each test then starts from zero
    // however many windows earlier tests created.
    CountingWindow() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "CountingWindow";
        RegisterClassA(&wc);
        window_ = CreateWindowA("CountingWindow", "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                wc.hInstance, nullptr);
        count_ = 0;
    }
    ~CountingWindow() { DestroyWindow(window_); }
    HWND Handle() const { return window_; }
    int Count() const { return count_; }

  private:
    // Only WM_APP is counted; every message, counted or not, still gets default handling so the
    // window behaves normally.
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
        if (msg == WM_APP) ++count_;
        return DefWindowProcA(wnd, msg, w, l);
    }
    // Kept in the class because the static window procedure has no pointer to an instance.
    static inline std::atomic<int> count_{0};
    HWND window_;
};

// The threads of this process, which a helper adds to while it runs.
int ThreadCount() {
    // The snapshot holds the threads of every process, so the loop keeps only those owned by this
    // process; -1 means no snapshot could be taken.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return -1;
    int count = 0;
    THREADENTRY32 entry{};
    // Thread32First needs dwSize set before it fills the entry.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry))
        if (entry.th32OwnerProcessID == GetCurrentProcessId()) ++count;
    CloseHandle(snapshot);
    return count;
}

} // namespace

TEST(RunScheduler, StartsTheProgramWithLetterAndArgumentAndTracesIt) {
    Sandbox box;
    TLogs logs = LogsIn(box);
    std::string exe = box.Copy(PeersDir() + "\\Tickfire.exe", "SCHEDULER.EXE");
    // Running.exe is never created. The log still gets a RunScheduler2 line with quoted arguments
    // and 99, but no Running.cmdline.txt appears.
    std::string running = box.Path("Running.exe"); // not needed: the first start works

    // 99 is the result expected from a working start, and it also ends both trace lines.
    EXPECT_EQ(RunScheduler(exe, "N", "", logs, running), 99);
    // The letter and the empty second argument are joined by a space, so the helper records "N "
    // followed by the line end.
    EXPECT_TRUE(WaitForFileText(box.Path("SCHEDULER.cmdline.txt"), "N \r\n"));
    std::string log = AdvancedLogOf(box);
    EXPECT_NE(log.find(",RunScheduler1=" + exe + ",N,,99\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(",RunScheduler2=" + running + ",\"N\",\"\",99\r\n"), std::string::npos) << log;
    EXPECT_FALSE(FileExists(box.Path("Running.cmdline.txt")));
}

TEST(RunScheduler, WithoutLetterTheNewProcessSeesNoArgument) {
    Sandbox box;
    TLogs logs = LogsIn(box);
    std::string exe = box.Copy(PeersDir() + "\\Tickfire.exe", "SCHEDULER.EXE");
    EXPECT_EQ(RunScheduler(exe, "", "", logs, box.Path("Running.exe")), 99);
    EXPECT_TRUE(WaitForFile(box.Path("SCHEDULER.cmdline.txt")));
    // With no letter and no second argument, the recorded command line is only the line end.
    EXPECT_TRUE(WaitForFileText(box.Path("SCHEDULER.cmdline.txt"), "\r\n"));
    EXPECT_EQ(ReadFile(box.Path("SCHEDULER.cmdline.txt")), "\r\n");
    EXPECT_NE(AdvancedLogOf(box).find(",RunScheduler1=" + exe + ",,,99\r\n"), std::string::npos);
}

TEST(RunScheduler, FallsBackToTheRunningProgramWithQuotedArguments) {
    Sandbox box;
    TLogs logs = LogsIn(box);
    std::string missing = box.Path("SCHEDULER.EXE");
    std::string running = box.Copy(PeersDir() + "\\Tickfire.exe", "Running.exe");

    // The first start fails because SCHEDULER.EXE is missing and is logged with result 2. The
    // fallback then starts the running program with each argument quoted.
    EXPECT_EQ(RunScheduler(missing, "E", "2025311120", logs, running), 99);
    EXPECT_TRUE(WaitForFileText(box.Path("Running.cmdline.txt"), "\"E\" \"2025311120\"\r\n"));
    std::string log = AdvancedLogOf(box);
    // The first result is the shell's error for a missing file.
    EXPECT_NE(log.find(",RunScheduler1=" + missing + ",E,2025311120,2\r\n"), std::string::npos) << log;
    EXPECT_NE(log.find(",RunScheduler2=" + running + ",\"E\",\"2025311120\",99\r\n"), std::string::npos)
        << log;
}

TEST(RunProgram, StartsProgramsAsProcesses) {
    Sandbox box;
    std::string exe = box.CopyPeer("TickGrant.exe");
    // The third argument is a show value: "3" maps to SW_HIDE, as the ShowValueOf test below
    // shows.
    EXPECT_EQ(RunProgram(exe, "ENABLE " + QuoteArgument("station op") + " " + QuoteArgument("HOME"), "3"),
              99);
    EXPECT_TRUE(WaitForFileText(box.Path("TickGrant.cmdline.txt"), "ENABLE \"station op\" \"HOME\"\r\n"));

    EXPECT_TRUE(StartProcess(exe, "", SW_HIDE));
    // The file keeps earlier starts, so this empty-argument start adds a bare line end after the
    // ENABLE line.
    EXPECT_TRUE(WaitForFileText(box.Path("TickGrant.cmdline.txt"), "HOME\"\r\n\r\n"));
    EXPECT_FALSE(StartProcess(box.Path("missing.exe"), "", SW_HIDE));
    // Any result of 32 or less counts as the shell's failure range.
    EXPECT_LE(RunProgram(box.Path("missing.exe"), "", "0"), 32);
}

TEST(RunProgram, TakesOnlyProgramNamesForProcesses) {
    // Only names whose last component ends in .exe or .com count. A URL, a directory named like a
    // program, a double extension and the empty name are all refused.
    struct Case {
        const char* file;
        bool program;
    } cases[] = {
        {"C:\\Vantick\\TICKRUN.EXE", true},
        {"tickcmd.exe", true},
        {"old.com", true},
        {"C:\\Logs\\LogFile.TXT", false},
        {"http://example.org/", false},
        {"C:\\dir.exe\\readme", false},
        {"setup.exe.txt", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsProgramFile(c.file), c.program) << c.file;
}

TEST(ShowValueOf, FirstCharacterCounts) {
    // Only the first character is read: "2x" gives SW_SHOWMAXIMIZED, while the empty string and
    // digits other than 1 to 3 fall back to SW_SHOWNORMAL.
    EXPECT_EQ(ShowValueOf(""), SW_SHOWNORMAL);
    EXPECT_EQ(ShowValueOf("0"), SW_SHOWNORMAL);
    EXPECT_EQ(ShowValueOf("1"), SW_MINIMIZE);
    EXPECT_EQ(ShowValueOf("2x"), SW_SHOWMAXIMIZED);
    EXPECT_EQ(ShowValueOf("3"), SW_HIDE);
    EXPECT_EQ(ShowValueOf("9"), SW_SHOWNORMAL);
}

TEST(QuoteArgument, KeepsUserTextOneArgument) {
    EXPECT_EQ(QuoteArgument("op@example.org"), "\"op@example.org\"");
    EXPECT_EQ(QuoteArgument("station op"), "\"station op\"");
    EXPECT_EQ(QuoteArgument(""), "\"\"");
    // Embedded quotes are dropped rather than escaped, so a"b c becomes "ab c", still one
    // argument.
    EXPECT_EQ(QuoteArgument("a\"b c"), "\"ab c\"");
}

TEST(ShellExecuteAndWait, WaitsForTheEndAndHandsOutAnOpenHandle) {
    Sandbox box;
    std::string exe = box.CopyPeer("TickAdmin.exe");
    HANDLE process = nullptr;
    // 33 is the success result here. With true and a handle pointer, the process handle is handed
    // out and must be closed by the caller. An exit code of 0 rather than STILL_ACTIVE shows the
    // call waited for the end.
    EXPECT_EQ(ShellExecuteAndWait(exe, "SCHEDULER SERVICES", box.Dir(), SW_HIDE, true, &process), 33);
    EXPECT_EQ(ReadFile(box.Path("TickAdmin.cmdline.txt")), "SCHEDULER SERVICES\r\n");
    ASSERT_NE(process, nullptr);
    DWORD code = STILL_ACTIVE;
    EXPECT_TRUE(GetExitCodeProcess(process, &code));
    EXPECT_EQ(code, 0u);
    EXPECT_TRUE(CloseHandle(process));

    EXPECT_EQ(RunHiddenAndWait(exe, "again"), 33);
    // The second start appends its own line after the first.
    EXPECT_EQ(ReadFile(box.Path("TickAdmin.cmdline.txt")), "SCHEDULER SERVICES\r\nagain\r\n");

    // On failure the Windows error comes back as an int and the out handle is set to null.
    EXPECT_EQ(ShellExecuteAndWait(box.Path("missing.exe"), "", "", SW_HIDE, true, &process),
              static_cast<int>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(process, nullptr);
}

TEST(WaitPumping, DispatchesMessagesPostedDuringTheWait) {
    CountingWindow window;
    HWND target = window.Handle();
    DWORD self = GetCurrentThreadId();
    // A sent message is answered only once the wait pumps, so what follows it is
    // posted during the wait; the quit then ends it.
    std::thread poster([target, self] {
        SendMessageA(target, WM_NULL, 0, 0);
        PostMessageA(target, WM_APP, 0, 0);
        PostThreadMessageA(self, WM_QUIT, 0, 0);
    });
    WaitPumping(60000);
    poster.join();
    // Exactly one WM_APP means the post made during the wait was dispatched, and the quit ended
    // the wait.
    EXPECT_EQ(window.Count(), 1);
    MSG m;
    // Removes the kept quit so that later tests on this thread start with no pending WM_QUIT.
    PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
}

TEST(WaitPumping, LastsItsTime) {
    Stopwatch watch;
    WaitPumping(600);
    // The lower bound allows one timer tick of slack.
    EXPECT_GE(watch.Elapsed(), 600ms - TimerResolution);
}

TEST(WaitPumping, ZeroMakesOnePass) {
    CountingWindow window;
    PostMessageA(window.Handle(), WM_APP, 0, 0);
    PostMessageA(window.Handle(), WM_APP, 0, 0);
    // Two messages are queued, but a zero wait dispatches only one of them; a negative time
    // behaves the same and takes the second.
    WaitPumping(0);
    EXPECT_EQ(window.Count(), 1);
    WaitPumping(-5);
    EXPECT_EQ(window.Count(), 2);
}

TEST(WaitPumping, AQuitMessageEndsTheWaitAndIsKept) {
    MSG m;
    // Peeking creates this thread's message queue, so the quitter's PostThreadMessageA 100 ms
    // later has a queue to post into.
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE);
    DWORD self = GetCurrentThreadId();
    std::thread quitter([self] {
        Sleep(100);
        PostThreadMessageA(self, WM_QUIT, 3, 0);
    });
    Stopwatch watch;
    WaitPumping(20000);
    const Millis took = watch.Elapsed();
    quitter.join();
    EXPECT_LT(took, 20s); // ended by the quit, not by its time
    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    // The wParam of 3 shows that the same quit message was left in the queue.
    EXPECT_EQ(m.wParam, 3u);
}

TEST(TrueCasePath, SpellsEveryComponentAsOnDisk) {
    Sandbox box;
    CreateDirectoryA(box.Path("MixedCase").c_str(), nullptr);
    CreateDirectoryA(box.Path("MixedCase\\Sub Dir").c_str(), nullptr);
    WriteFile(box.Path("MixedCase\\Sub Dir\\File.TXT"), "x");

    // Directories come back with a trailing backslash, so the base is the sandbox path plus "\\"
    // in on-disk case.
    std::string base = TrueCasePath(box.Dir());
    ASSERT_FALSE(base.empty());
    EXPECT_EQ(base.substr(0, 3), "C:\\");
    EXPECT_TRUE(vcl::SameText(base, box.Dir() + "\\")) << base;
    std::string typed = vcl::LowerCase(box.Dir());

    struct Case {
        std::string path, expected;
    } cases[] = {
        {typed + "\\mixedcase\\sub dir\\file.txt", base + "MixedCase\\Sub Dir\\File.TXT"},
        {typed + "\\mixedcase\\sub dir", base + "MixedCase\\Sub Dir\\"},
        {typed + "\\MIXEDCASE\\", base + "MixedCase\\"},
        {typed + "\\mixedcase\\gone\\file.txt", ""},
        {typed + "\\mixedcase\\sub dir\\file.txt\\", ""},
        {typed + "\\mixedcase\\sub dir\\file.txt\\more", ""},
        {typed + "\\mixed*", ""},
        {"c:\\", "C:\\"},
        {"c:", "c:"},
        {"\\\\server\\share\\x", "\\\\server\\share\\x"},
        {"relative\\path", "relative\\path"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TrueCasePath(c.path), c.expected) << c.path;
}

TEST(ShortPathOf, GivesTheShortFormOrThePathUnchanged) {
    Sandbox box;
    std::string folder = box.Path("Long Folder Name");
    CreateDirectoryA(folder.c_str(), nullptr);
    std::string shortForm = ShortPathOf(folder);
    // The folder name has spaces, so a short form without any shows that conversion happened. A
    // path that does not exist is returned as given.
    EXPECT_EQ(shortForm.find(' '), std::string::npos) << shortForm;
    EXPECT_TRUE(vcl::SameText(TrueCasePath(shortForm), TrueCasePath(folder)));
    EXPECT_EQ(ShortPathOf(box.Path("not there")), box.Path("not there"));
}

TEST(ProcessNames, UserAndComputerAreKnown) {
    EXPECT_FALSE(CurrentUserName().empty());
    std::string computer = LocalComputerName();
    EXPECT_FALSE(computer.empty());
    char env[256];
    DWORD n = GetEnvironmentVariableA("COMPUTERNAME", env, sizeof env);
    // The comparison runs only when the variable exists and fits. A larger n is the buffer size
    // the variable would have needed.
    if (n > 0 && n < sizeof env) {
        EXPECT_TRUE(vcl::SameText(computer, env));
    }
}

TEST(ForceForegroundWindow, RestoresAndFrontsAMinimisedWindow) {
    HWND front = CreateWindowA("STATIC", "front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                               nullptr, nullptr, nullptr);
    HWND back = CreateWindowA("STATIC", "back", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 50, 50, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
    SetForegroundWindow(front);
    ShowWindow(back, SW_MINIMIZE);
    // Lets the pending activation and minimise messages be handled before the call.
    WaitPumping(50);

    EXPECT_TRUE(ForceForegroundWindow(back));
    EXPECT_FALSE(IsIconic(back));
    EXPECT_EQ(GetForegroundWindow(), back);
    // A window that is already in front still reports true.
    EXPECT_TRUE(ForceForegroundWindow(back)); // already in front
    DestroyWindow(back);
    DestroyWindow(front);
}

// The program in front answers every message until it is deactivated, and then
// stalls: bringing a window forward must not wait on it.
TEST(ForceForegroundWindow, AProgramThatStallsOnceDeactivatedDoesNotHoldTheCaller) {
    harness::Sandbox box;
    harness::Program front(harness::PeersDir() + "\\hung_front.exe",
                           {box.Path("ready"), box.Path("stalled")});
    // The program writes "ready" once it is up and "stalled" once it has been deactivated.
    ASSERT_TRUE(harness::WaitForFile(box.Path("ready"), harness::ProgramWait));

    // On a thread of its own, so that a caller held for good ends the test, failing.
    struct Outcome {
        std::atomic<bool> done{false};
        bool result = false;
        bool inFront = false;
    };
    // A shared pointer keeps the Outcome alive for the detached thread even if a failed assertion
    // ends the test first.
    auto outcome = std::make_shared<Outcome>();
    std::thread([outcome] {
        HWND window = CreateWindowA("STATIC", "back", WS_OVERLAPPEDWINDOW, 50, 50, 200, 100, nullptr, nullptr,
                                    nullptr, nullptr);
        // The window is shown without activation, so the stalling program stays in front until
        // ForceForegroundWindow acts.
        ShowWindow(window, SW_SHOWNOACTIVATE);
        outcome->result = ForceForegroundWindow(window);
        outcome->inFront = GetForegroundWindow() == window;
        outcome->done = true;
        DestroyWindow(window);
    }).detach();

    // If the wait gives up, the thread is taken to be held by the stalled program, and the test
    // stops here.
    ASSERT_TRUE(harness::WaitUntil([&] { return outcome->done.load(); })) << "the caller was held";
    EXPECT_TRUE(outcome->result);
    EXPECT_TRUE(outcome->inFront);
    EXPECT_TRUE(harness::FileExists(box.Path("stalled"))) << "the program in front was never deactivated";
}

// A program in front that stalls once deactivated, until the test lets it go on.
class StallingFront : public ::testing::Test {
  protected:
    // The member initialiser has already started the program, so SetUp only waits for its "ready"
    // marker.
    void SetUp() override { ASSERT_TRUE(harness::WaitForFile(box.Path("ready"), harness::ProgramWait)); }
    bool Stalled() const { return harness::FileExists(box.Path("stalled")); }
    // Lets it go on; once the helper left waiting on it is back (the thread
    // count back to what it was), what it did late has reached this thread's windows.
    void Recover(int threads) {
        harness::WriteFile(box.Path("go on"), "");
        ASSERT_TRUE(harness::WaitForFile(box.Path("recovered")));
        // The helper left waiting on the stalled program is the extra thread. The count falls back
        // to the baseline once it returns, and pumping then delivers whatever it did late.
        EXPECT_TRUE(harness::WaitUntil([&] { return ThreadCount() <= threads; }))
            << "the helper never came back";
        while (PumpOneMessage()) {
        }
    }

    harness::Sandbox box;
    // The program reads four markers in order: ready, stalled, go on (written by Recover) and
    // recovered.
    harness::Program front{
        harness::PeersDir() + "\\hung_front.exe",
        {box.Path("ready"), box.Path("stalled"), box.Path("go on"), box.Path("recovered")}};
};

// What was left waiting on the stalled program comes back late and must not
// undo what came after: the last window brought forward stays in front.
TEST_F(StallingFront, AProgramThatRecoversFromAStallLeavesTheLastWindowInFront) {
    HWND a = CreateWindowA("STATIC", "A", WS_OVERLAPPEDWINDOW, 50, 50, 200, 100, nullptr, nullptr, nullptr,
                           nullptr);
    HWND b = CreateWindowA("STATIC", "B", WS_OVERLAPPEDWINDOW, 80, 80, 200, 100, nullptr, nullptr, nullptr,
                           nullptr);
    ShowWindow(a, SW_SHOWNOACTIVATE);
    ShowWindow(b, SW_SHOWNOACTIVATE);
    // The baseline is taken after the windows exist but before any ForceForegroundWindow call can
    // leave a helper behind.
    const int threads = ThreadCount();

    EXPECT_TRUE(ForceForegroundWindow(a));
    EXPECT_TRUE(ForceForegroundWindow(b));
    EXPECT_EQ(GetForegroundWindow(), b);
    ASSERT_TRUE(Stalled()) << "the program in front was never deactivated";

    Recover(threads);
    EXPECT_EQ(GetForegroundWindow(), b);
    DestroyWindow(b);
    DestroyWindow(a);
}

// A caller that gave up on its helper has had its window brought forward by
// other means; the operator then goes back to the program in front. The helper
// that comes back once that program answers again must not bring the caller's
// window forward: nobody asks for it any more.
TEST_F(StallingFront, AHelperBackAfterItsCallerGaveUpMovesNothing) {
    // The program's own top-level window is found by its process id, so the test can hand the
    // foreground back to it.
    const HWND frontWindow = harness::FindTopWindow("", "HungFront", front.Pid());
    ASSERT_TRUE(frontWindow);
    HWND a = CreateWindowA("STATIC", "A", WS_OVERLAPPEDWINDOW, 50, 50, 200, 100, nullptr, nullptr, nullptr,
                           nullptr);
    ShowWindow(a, SW_SHOWNOACTIVATE);
    const int threads = ThreadCount();

    EXPECT_TRUE(ForceForegroundWindow(a));
    ASSERT_TRUE(Stalled()) << "the program in front was never deactivated";
    // Stands in for the operator returning to the stalled program before it answers again.
    SetForegroundWindow(frontWindow);
    ASSERT_EQ(GetForegroundWindow(), frontWindow);

    Recover(threads);
    EXPECT_NE(GetForegroundWindow(), a);
    DestroyWindow(a);
}

TEST(TokenPrivileges, HeldPrivilegesSwitchAndUnknownNamesFail) {
    // Every token holds the change-notify privilege; the name lookup refuses an invented one.
    EXPECT_TRUE(SetTokenPrivilege("SeChangeNotifyPrivilege", true));
    EXPECT_FALSE(SetTokenPrivilege("SeNoSuchPrivilege", true));
    // The privilege checked before must still switch after this call.
    EnableLogonPrivileges(); // ignores what it cannot enable
    EXPECT_TRUE(SetTokenPrivilege("SeChangeNotifyPrivilege", true));
}
