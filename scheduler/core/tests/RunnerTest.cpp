// The runner's window is found by its class across the whole Wine session:
// these tests hold the resource lock "runner".
#include "core/Processes.h"
#include "core/RunNow.h"
#include "core/Runner.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace scheduler;
using namespace harness;

namespace {

// A window of the runner's class on a thread of its own, which counts the 4025
// messages that came while Update.flg was there and those that came before it.
class InProcessRunner {
  public:
    explicit InProcessRunner(std::string eventsDir) : eventsDir_(std::move(eventsDir)) {
        thread_ = std::thread([this] { Run(); });
        WaitUntil([this] { return window_.load() != nullptr; });
    }
    ~InProcessRunner() {
        PostMessageA(window_, WM_CLOSE, 0, 0);
        thread_.join();
    }
    HWND Window() const { return window_; }
    int WithFlag() const { return withFlag_; }
    int WithoutFlag() const { return withoutFlag_; }

  private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
        auto* self = reinterpret_cast<InProcessRunner*>(GetWindowLongPtrA(wnd, GWLP_USERDATA));
        if (msg == UM_EVENTSCHANGED && self) {
            bool flag = FlagFileExists(self->eventsDir_, UpdateFlagFile);
            // As the runner does: take the flag away once it has been seen.
            DeleteFlagFile(self->eventsDir_, UpdateFlagFile);
            ++(flag ? self->withFlag_ : self->withoutFlag_);
        }
        if (msg == WM_DESTROY) PostQuitMessage(0);
        return DefWindowProcA(wnd, msg, w, l);
    }
    void Run() {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = RunnerWindowClass;
        RegisterClassA(&wc);
        HWND wnd = CreateWindowA(RunnerWindowClass, "", WS_OVERLAPPED, 0, 0, 10, 10, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        SetWindowLongPtrA(wnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        window_ = wnd;
        MSG m;
        while (GetMessageA(&m, nullptr, 0, 0) > 0)
            DispatchMessageA(&m);
        UnregisterClassA(RunnerWindowClass, wc.hInstance);
    }

    std::string eventsDir_;
    std::thread thread_;
    std::atomic<HWND> window_{nullptr};
    std::atomic<int> withFlag_{0};
    std::atomic<int> withoutFlag_{0};
};

// A window captioned as the list window of a title of the test's own, on the
// test's thread: Taken() removes the reload messages waiting for it,
// Dispatched() counts those that a wait dispatched to it.
class ListWindow {
  public:
    explicit ListWindow(const std::string& title) {
        WNDCLASSA wc{};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TestListWindow";
        RegisterClassA(&wc);
        dispatched_ = 0;
        window_ = CreateWindowA("TestListWindow", (title + ListCaptionSuffix).c_str(), WS_OVERLAPPED, 0, 0,
                                10, 10, nullptr, nullptr, wc.hInstance, nullptr);
    }
    ~ListWindow() { DestroyWindow(window_); }
    HWND Handle() const { return window_; }
    std::vector<UINT> Taken() {
        std::vector<UINT> taken;
        MSG m;
        while (PeekMessageA(&m, window_, UM_RELOADSELECTED, UM_RELOADLIST, PM_REMOVE))
            taken.push_back(m.message);
        return taken;
    }
    int Dispatched() const { return dispatched_; }

  private:
    static LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
        if (msg == UM_RELOADSELECTED || msg == UM_RELOADLIST) ++dispatched_;
        return DefWindowProcA(wnd, msg, w, l);
    }
    static inline int dispatched_ = 0;
    HWND window_;
};

// The window of an earlier test's runner may outlive its process for a moment.
bool NoRunnerLeft() {
    return WaitUntil([] { return FindRunnerWindow() == nullptr; });
}

} // namespace

TEST(NotifyRunner, CreatesTheFlagBeforeTheRunnerHearsOfIt) {
    Sandbox box;
    InProcessRunner runner(box.Dir());
    // The only runner of the session: the window of an earlier test's runner
    // may outlive its process for a moment, and would take the messages.
    ASSERT_TRUE(WaitUntil([&] { return FindRunnerWindow() == runner.Window(); }));
    // The runner wakes at once on the message: a flag made after the post
    // loses the race often enough to show within a few rounds.
    for (int round = 1; round <= 100; ++round) {
        NotifyRunner(box.Dir(), false, "Flag order");
        ASSERT_TRUE(WaitUntil([&] { return runner.WithFlag() + runner.WithoutFlag() == round; }));
    }
    EXPECT_EQ(runner.WithoutFlag(), 0);
}

TEST(NotifyRunner, ReachesTheRunnerStandInAndTheListWindow) {
    Sandbox box;
    Program tickrun(box.CopyPeer("Tickrun.exe"), {});
    ASSERT_TRUE(WaitForWindow("", RunnerWindowClass, tickrun.Pid()));
    WriteFile(box.Path(UpdateFlagFile), "left over");
    const std::string title = "Notify " + std::to_string(GetCurrentProcessId());

    {
        ListWindow list(title);
        NotifyRunner(box.Dir(), false, title);
        EXPECT_EQ(list.Taken(), std::vector<UINT>{UM_RELOADSELECTED});
        NotifyRunner(box.Dir(), true, title); // a window started for a new event
        EXPECT_EQ(list.Taken(), std::vector<UINT>{UM_RELOADLIST});
    }
    NotifyRunner(box.Dir(), false, title); // no list window: the runner still hears of it

    EXPECT_TRUE(WaitForFileText(box.Path("Tickrun.messages.txt"), "4025\r\n4025\r\n4025\r\n"));
    EXPECT_TRUE(FileExists(box.Path(UpdateFlagFile)));
    EXPECT_EQ(ReadFile(box.Path(UpdateFlagFile)), "");
}

TEST(NotifyRunner, WithoutRunnerStillLeavesTheFlag) {
    Sandbox box;
    ASSERT_TRUE(NoRunnerLeft());
    NotifyRunner(box.Dir(), false, "No runner");
    EXPECT_TRUE(FlagFileExists(box.Dir(), UpdateFlagFile));
}

TEST(PostRunnerMessage, AnswersWhetherARunnerGotIt) {
    Sandbox box;
    ASSERT_TRUE(NoRunnerLeft());
    EXPECT_FALSE(PostRunnerMessage(UM_TRAYCHANGED));

    Program tickrun(box.CopyPeer("Tickrun.exe"), {});
    ASSERT_TRUE(WaitForWindow("", RunnerWindowClass, tickrun.Pid()));
    EXPECT_TRUE(PostRunnerMessage(UM_TRAYCHANGED));
    EXPECT_TRUE(WaitForFileText(box.Path("Tickrun.messages.txt"), "1026\r\n"));
}

TEST(ShellExecuteAndWait, AQuitMessageEndsTheWaitAndStaysQueued) {
    Sandbox box;
    std::string exe = box.CopyPeer("Tickrun.exe"); // stays running until closed
    DWORD self = GetCurrentThreadId();
    MSG m;
    PeekMessageA(&m, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue exists before the post
    std::thread quitter([self] {
        Sleep(300);
        PostThreadMessageA(self, WM_QUIT, 7, 0);
    });

    // The runner never ends by itself: a return at all is the quit's doing.
    HANDLE process = nullptr;
    EXPECT_EQ(ShellExecuteAndWait(exe, "", box.Dir(), SW_HIDE, true, &process), 33);
    quitter.join();

    ASSERT_NE(process, nullptr);
    EXPECT_EQ(WaitForSingleObject(process, 0), static_cast<DWORD>(WAIT_TIMEOUT)); // still running
    TerminateProcess(process, 0);
    WaitForSingleObject(process, 5000);
    CloseHandle(process);

    ASSERT_TRUE(PeekMessageA(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 7u);
}

TEST(NotifyRunNow, ReloadsTheListAgainAfterASecond) {
    Sandbox box;
    ASSERT_TRUE(NoRunnerLeft());
    const std::string title = "Run now " + std::to_string(GetCurrentProcessId());

    {
        // No list window: nothing to wait for, so nothing of the thread's is dispatched.
        ListWindow bystander("Bystander " + std::to_string(GetCurrentProcessId()));
        PostMessageA(bystander.Handle(), UM_RELOADSELECTED, 0, 0);
        NotifyRunNow(box.Dir(), title);
        EXPECT_EQ(bystander.Dispatched(), 0);
        EXPECT_EQ(bystander.Taken(), std::vector<UINT>{UM_RELOADSELECTED});
    }
    EXPECT_TRUE(FlagFileExists(box.Dir(), UpdateFlagFile));

    ListWindow list(title);
    Stopwatch watch;
    NotifyRunNow(box.Dir(), title);
    EXPECT_GE(watch.Elapsed(), 1s - TimerResolution);
    // The first 2026 was taken during the wait; the second one waits for the list.
    EXPECT_EQ(list.Taken(), std::vector<UINT>{UM_RELOADSELECTED});
    EXPECT_EQ(list.Dispatched(), 1);
}
