// The harness itself: windows, controls, files and the end of what it starts.
#include "Harness.h"

#include <gtest/gtest.h>

using namespace harness;

// Starts the window demo from the sandbox, finds it by title, class and process, then expects one
// Close click to remove the window and end the process with code 0.
TEST(Harness, FindsWindowsAndReadsControlTexts) {
    Sandbox box;
    Program demo(box.Copy(BinDir() + "\\harnesswindow.exe"), {});
    HWND wnd = WaitForWindow("Solar station - test harness", "TStationHarness", demo.Pid());
    ASSERT_NE(wnd, nullptr);
    // Shown once its controls are made.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(wnd) != FALSE; }));
    EXPECT_EQ(WindowText(wnd), "Solar station - test harness");
    HWND button = FindControl(wnd, "Button", "Close");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(Controls(wnd, "Static").size(), 1u);
    Send(button, BM_CLICK);
    EXPECT_TRUE(WaitWindowGone(wnd));
    EXPECT_TRUE(demo.WaitExit());
    EXPECT_EQ(demo.ExitCode(), 0u);
}

// The runner gets "/ignoreclose", so WM_CLOSE alone does not end it; the window must still be gone
// after the Program leaves its scope.
TEST(Harness, EndsWhatItStarted) {
    Sandbox box;
    std::string exe = box.CopyPeer("Tickrun.exe");
    HWND wnd;
    {
        Program runner(exe, {"/ignoreclose"});
        wnd = WaitForWindow("", "Tickrun", runner.Pid());
        ASSERT_NE(wnd, nullptr);
    }
    EXPECT_TRUE(WaitWindowGone(wnd));
}

TEST(Harness, WaitsAreBounded) {
    Sandbox box;
    Stopwatch watch;
    // Two waits of 300 ms each that both fail, so the total is at least 600 ms less the timer's
    // resolution.
    EXPECT_FALSE(WaitForFile(box.Path("never.txt"), 300ms));
    EXPECT_EQ(WaitForWindow("no such window", "NoSuchClass", 0, 300ms), nullptr);
    EXPECT_GE(watch.Elapsed(), 600ms - TimerResolution);
    EXPECT_LT(watch.Elapsed(), ReplyWait); // the bounds given, not the default ones
    // A Unix path maps to drive Z: with backslashes, and the space is kept as written.
    EXPECT_EQ(WinePath("/tmp/a b/c.exe"), "Z:\\tmp\\a b\\c.exe");
}
