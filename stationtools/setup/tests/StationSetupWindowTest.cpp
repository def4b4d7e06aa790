// stationsetup from the outside: the built program run on a faked kit, its
// fields filled and its buttons pressed through window messages, a station
// installed onto a mapped drive letter and removed again.
#include "SetupFixtures.h"

#include <commctrl.h>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace harness;
using namespace setup_fixtures;

namespace {

const char* const kDashes = "--------------------------------------------------------------";

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void Type(HWND edit, const std::string& text) {
    Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Answers the message box that the program shows with the button given.
std::string AnswerBox(DWORD pid, int button) {
    HWND box = WaitForWindow("Warning", "#32770", pid);
    // Found as soon as it exists; shown once its texts are made.
    if (!box || !WaitUntil([&] { return IsWindowVisible(box) != FALSE; })) return "";
    std::string text;
    for (HWND label : Controls(box, "Static"))
        if (!WindowText(label).empty()) text = WindowText(label);
    Post(GetDlgItem(box, button), BM_CLICK);
    WaitWindowGone(box);
    return text;
}

} // namespace

// The caption's ink inside a button, as the screen shows it: its first column,
// the room right of its last, and whether it is drawn in black (enabled) or
// in grey (disabled).
struct Ink {
    int left = -1, right = -1;
    bool black = false;
};

Ink InkOf(HWND button) {
    RECT r;
    GetWindowRect(button, &r);
    const int w = r.right - r.left, h = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, w, h);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, w, h, screen, r.left, r.top, SRCCOPY);
    const COLORREF face = GetPixel(dc, 4, h / 2);
    Ink ink;
    int last = -1;
    for (int x = 3; x < w - 3; ++x)
        for (int y = 3; y < h - 3; ++y) {
            const COLORREF c = GetPixel(dc, x, y);
            if (c == face) continue;
            if (ink.left < 0) ink.left = x;
            last = x;
            ink.black = ink.black || c == RGB(0, 0, 0);
        }
    if (last >= 0) ink.right = w - 1 - last;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return ink;
}

// While installing, the button is disabled: its grey caption is drawn whole,
// with as much room on its right as on its left, with normal and large fonts.
TEST(StationSetupWindow, TheInstallButtonShowsItsWholeCaptionAlsoWhenDisabled) {
    for (const char* dpi : {"96", "120"}) {
        SCOPED_TRACE(std::string(dpi) + " pixels per inch");
        Sandbox box;
        SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", dpi);
        Program setup(BinDir() + "\\stationsetup.exe", {}, box.Dir());
        SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", nullptr);
        HWND form = WaitForWindow("", "TForm1", setup.Pid());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form) != FALSE; }, ProgramWait));
        HWND install = FindControl(form, "Button", "Install Sorvanta software and configuration files");
        ASSERT_NE(install, nullptr);
        SetForegroundWindow(form);
        for (BOOL enabled : {TRUE, FALSE}) {
            SCOPED_TRACE(enabled ? "enabled" : "disabled");
            EnableWindow(install, enabled);
            RedrawWindow(install, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            Ink ink;
            // The screen shows the button drawn anew in Wine's own time: wait for all of it.
            EXPECT_TRUE(WaitUntil([&] {
                ink = InkOf(install);
                return ink.black == (enabled != FALSE) && ink.left > 3 && std::abs(ink.left - ink.right) <= 2;
            }));
            EXPECT_GT(ink.left, 3);
            EXPECT_NEAR(ink.left, ink.right, 2) << ink.left << " left, " << ink.right << " right";
        }
        RECT b, m;
        GetWindowRect(install, &b);
        GetWindowRect(EditWithStyle(form, ES_MULTILINE), &m);
        EXPECT_LT(b.right, m.left); // the log beside it is not covered
        Post(FindControl(form, "Button", "C&lose"), BM_CLICK);
        EXPECT_TRUE(setup.WaitExit());
    }
}

TEST(StationSetupWindow, InstallsAndRemovesAStationFromTheWindow) {
    Sandbox box;
    std::string kit = NewFolder(box.Path("kit"));
    TempDrive drive{NewFolder(box.Path("drive"))};
    ASSERT_NE(drive.Letter(), 0) << "no drive letter could be mapped";
    Profile profile{box.Path("Profile")}; // inherited by the program and its commands
    MakeKit(kit);
    std::string root = std::string(1, drive.Letter()) + ":\\SORVANTA-57";

    Program setup(BinDir() + "\\stationsetup.exe", {}, kit);
    HWND form = WaitForWindow("", "TForm1", setup.Pid());
    ASSERT_NE(form, nullptr);
    // The window exists before its controls and caption do: wait until it is shown.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(form) != FALSE; }, ProgramWait));
    // Seen once: shown, then its caption and controls gone; say whether the program was still there.
    EXPECT_EQ(WindowText(form).rfind("Installer Sorvanta applications, tools and examples ", 0), 0u)
        << (IsWindow(form) ? "the window still exists" : "the window is gone")
        << (setup.Running() ? "" : ", stationsetup ended with " + std::to_string(setup.ExitCode()));
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 740);
    EXPECT_EQ(client.bottom, 515);
    HWND memo = EditWithStyle(form, ES_MULTILINE);
    HWND password = EditWithStyle(form, ES_PASSWORD);
    HWND install = FindControl(form, "Button", "Install Sorvanta software and configuration files");
    HWND uninstall = FindControl(form, "Button", "Uninstall Sorvanta");
    HWND progress = FindControl(form, PROGRESS_CLASSA);
    ASSERT_TRUE(memo && password && install && uninstall && progress);
    EXPECT_EQ(MemoText(memo), "Sorvanta-xx Installation script:\r\n");

    ASSERT_TRUE(ChooseDrive(form, drive.Letter()));
    Type(FindControl(form, "Edit", "01"), "57");
    Type(password, "se$cret!");

    // A FIT name the upload script cannot use is refused in the log, before anything is made.
    HWND fitName = FindControl(form, "Edit", "XCOUNTRY");
    Type(fitName, "NOR/VESK");
    Post(install, BM_CLICK);
    ASSERT_TRUE(WaitUntil([&] {
        return Contains(MemoText(memo), "Error: the filename for FIT-files \"NOR/VESK\" cannot be used: ");
    })) << MemoText(memo);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(install); }));
    EXPECT_FALSE(IsFolder(root));
    const std::size_t refused = MemoText(memo).size();
    Type(fitName, "NORVESK");

    Post(install, BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(install); }));
    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(install); }, 300s, 200ms));
    std::string log = MemoText(memo);
    EXPECT_TRUE(Contains(log, "End of installation and preliminary configuration.\r\n")) << log;
    EXPECT_TRUE(Contains(log, "Trial: 1\r\n"));
    EXPECT_FALSE(Contains(log.substr(refused), "Error"));
    EXPECT_FALSE(Contains(log, "se$cret"));
    EXPECT_EQ(log.substr(log.size() - 64), std::string(kDashes) + "\r\n");
    EXPECT_EQ(Send(progress, PBM_GETPOS), 72);
    std::string config = ReadFile(root + "\\Application\\sorvanta.cfg");
    EXPECT_TRUE(Contains(config, "[instrument]=NORVESK ")) << config;
    EXPECT_TRUE(Contains(config, "[focuscode]=57 "));
    EXPECT_TRUE(Contains(ReadFile(root + "\\PerlScripts\\ftpupload.pl"), "se\\$cret!"));
    EXPECT_TRUE(FileExists(root + "\\LightCurves\\LC20240305.txt"));
    EXPECT_TRUE(FileExists(profile.Desktop() + "\\SORVANTA-57.lnk"));

    Post(uninstall, BM_CLICK);
    EXPECT_EQ(AnswerBox(setup.Pid(), IDNO), "Do you really want to erase SORVANTA-57 folders?");
    Post(uninstall, BM_CLICK);
    AnswerBox(setup.Pid(), IDCANCEL);
    EXPECT_TRUE(IsFolder(root));
    EXPECT_EQ(MemoText(memo), log);

    Post(uninstall, BM_CLICK);
    AnswerBox(setup.Pid(), IDYES);
    ASSERT_TRUE(
        WaitUntil([&] { return Contains(MemoText(memo), "Desktop links erased...\r\n"); }, 60s, 100ms))
        << MemoText(memo);
    EXPECT_TRUE(Contains(MemoText(memo), "Erasing folder SORVANTA-57, applications and data done...\r\n"));
    EXPECT_FALSE(IsFolder(root));
    EXPECT_FALSE(FileExists(profile.Desktop() + "\\SORVANTA-57.lnk"));

    ASSERT_TRUE(WaitUntil([&] { return IsWindowEnabled(install); }));
    Post(FindControl(form, "Button", "C&lose"), BM_CLICK);
    EXPECT_TRUE(setup.WaitExit());
}
