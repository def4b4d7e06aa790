// The peer stand-ins do what the scheduler's tests will lean on.
#include "Harness.h"

#include <gtest/gtest.h>

using namespace harness;

// 4025 and 1026 are both at or above WM_USER (1024), so the runner logs both, in the order they
// were posted.
TEST(TrayRunnerStandIn, LogsPostedMessagesAndClosesOnRequest) {
    Sandbox box;
    std::string exe = box.CopyPeer("Tickrun.exe");
    Program runner(exe, {"/LOGON"});
    HWND wnd = WaitForWindow("", "Tickrun", runner.Pid());
    ASSERT_NE(wnd, nullptr);
    ASSERT_TRUE(Post(wnd, 4025));
    ASSERT_TRUE(Post(wnd, 1026));
    EXPECT_TRUE(WaitForFileText(box.Path("Tickrun.messages.txt"), "4025\r\n1026\r\n"));
    // The program's own name is dropped from the recorded command line, leaving only "/LOGON".
    EXPECT_EQ(ReadFile(box.Path("Tickrun.cmdline.txt")), "/LOGON\r\n");
    ASSERT_TRUE(Post(wnd, WM_CLOSE));
    EXPECT_TRUE(runner.WaitExit());
    // WM_CLOSE (16) is logged before the default handling destroys the window and WM_DESTROY ends
    // the message loop.
    EXPECT_NE(ReadFile(box.Path("Tickrun.messages.txt")).find("16\r\n"), std::string::npos);
}

TEST(TrayRunnerStandIn, CanIgnoreClose) {
    Sandbox box;
    std::string exe = box.CopyPeer("Tickrun.exe");
    // The empty marker file beside the copy has the same effect as "/ignoreclose".
    WriteFile(box.Path("Tickrun.ignoreclose"), "");
    Program runner(exe, {});
    HWND wnd = WaitForWindow("", "Tickrun", runner.Pid());
    ASSERT_NE(wnd, nullptr);
    for (int i = 0; i < 3; ++i) Post(wnd, WM_CLOSE);
    // All three closes are logged, yet the process and its window both stay.
    EXPECT_TRUE(WaitForFileText(box.Path("Tickrun.messages.txt"), "16\r\n16\r\n16\r\n"));
    EXPECT_TRUE(runner.Running());
    EXPECT_TRUE(IsWindow(wnd));
}

TEST(CompanionStandIns, RecordTheirCommandLines) {
    struct Case {
        const char* exe;
        std::vector<std::string> args;
        const char* recorded;
    } cases[] = {
        {"TickAdmin.exe", {"SCHEDULER", "SERVICES"}, "SCHEDULER SERVICES\r\n"},
        {"tickcmd.exe", {"AUTOLOGON", "ENABLE"}, "AUTOLOGON ENABLE\r\n"},
        {"TickGrant.exe", {"ENABLE", "station op", "HOME"}, "ENABLE \"station op\" HOME\r\n"},
        {"Tickfire.exe", {"C:\\Events\\2026121493000.INI"}, "C:\\Events\\2026121493000.INI\r\n"},
        {"TickMail.exe", {"TESTEMAIL1", "op@example.org"}, "TESTEMAIL1 op@example.org\r\n"},
    };
    Sandbox box;
    for (const auto& c : cases) {
        std::string exe = box.CopyPeer(c.exe);
        Program p(exe, c.args);
        ASSERT_TRUE(p.WaitExit()) << c.exe;
        EXPECT_EQ(p.ExitCode(), 0u) << c.exe;
        std::string base = std::string(c.exe).substr(0, std::string(c.exe).find('.'));
        EXPECT_EQ(ReadFile(box.Path(base + ".cmdline.txt")), c.recorded) << c.exe;
    }
    EXPECT_TRUE(FileExists(box.Path("TickMail_log.txt")));
}
