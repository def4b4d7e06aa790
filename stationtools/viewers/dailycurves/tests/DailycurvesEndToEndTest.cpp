// dailycurves run as the station runs it: in its folder with wwwpar.cfg, the
// instrument's sorvanta.cfg and the day's light-curve file, writing the web image.
#include "Harness.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

using namespace harness;

namespace {

const std::string kFixture = WinePath(DAILYCURVES_TESTDATA_DIR "/LCfixture_SFU.txt");

std::string TodaysFileName(const char* kind) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    char name[64];
    std::snprintf(name, sizeof name, "LC%04u%02u%02u_%s_VESK.txt", t.wYear, t.wMonth, t.wDay, kind);
    return name;
}

// A PNG that decodes to the end, of the configured size.
bool IsWholePng(const std::string& bytes, int width, int height) {
    if (bytes.empty()) return false;
    gdImagePtr im = gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()));
    if (!im) return false;
    const bool ok = gdImageSX(im) == width && gdImageSY(im) == height;
    gdImageDestroy(im);
    return ok;
}

std::vector<std::string> Texts(HWND wnd, const std::string& className) {
    std::vector<std::string> texts;
    for (HWND control : Controls(wnd, className))
        if (IsWindowVisible(control)) texts.push_back(WindowText(control));
    return texts;
}

class Dailycurves : public ::testing::Test {
  protected:
    void SetUp() override {
        exe = box.Copy(BinDir() + "\\dailycurves.exe");
        CreateDirectoryA(box.Path("Images").c_str(), nullptr);
        CreateDirectoryA(box.Path("LightCurves").c_str(), nullptr);
        input = box.Path("LightCurves\\" + TodaysFileName("SFU"));
        CopyFileA(kFixture.c_str(), input.c_str(), FALSE);
        image = box.Path("Images\\LightcurvesVESK.png");
        WriteFile(box.Path("sorvanta.cfg"), "/* Sorvanta configuration */\r\n"
                                            "[titlecomment]=VESK   // title of the application\r\n"
                                            "[lcpath]=" +
                                                box.Path("LightCurves\\") + "   // light curves\r\n");
        WriteFile(box.Path("wwwpar.cfg"), "[configfile]=" + box.Path("sorvanta.cfg") +
                                              "\r\n"
                                              "[imagedir]=" +
                                              box.Path("Images\\") +
                                              "\r\n"
                                              "[timer]=0         // seconds for a re-plot of the image\r\n"
                                              "[dayoffset]=0\r\n"
                                              "[yscale]=-5,75,8\r\n"
                                              "[width]=640\r\n"
                                              "[height]=400\r\n"
                                              "[adcdivider]=4\r\n");
    }

    // Deletes the image and waits for the next one.
    bool NextRender(Millis timeout) {
        DeleteFileA(image.c_str());
        return WaitForFile(image, timeout) &&
               WaitUntil([&] { return IsWholePng(ReadFile(image), 640, 400); });
    }

    Sandbox box;
    std::string exe, input, image;
};

TEST_F(Dailycurves, RendersTheDayOnItsTimerAndFasterWhileFastIsTicked) {
    Program program(exe, {}, box.Dir());
    HWND wnd = WaitForWindow("PNG plotter Sorvanta VESK", "TForm1", program.Pid());
    ASSERT_NE(wnd, nullptr);
    // Found as soon as it exists; sized before it is shown.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(wnd) != FALSE; }));
    RECT r;
    GetWindowRect(wnd, &r);
    EXPECT_EQ(r.right - r.left, 366);
    EXPECT_EQ(r.bottom - r.top, 144);

    // The first tick renders: the window names what it read and wrote.
    ASSERT_TRUE(WaitForFile(image, ProgramWait));
    EXPECT_TRUE(WaitUntil([&] { return IsWholePng(ReadFile(image), 640, 400); }));
    EXPECT_TRUE(
        WaitUntil([&] { return FindControl(wnd, "Static", input) && FindControl(wnd, "Static", image); }));
    const std::vector<std::string> labels = Texts(wnd, "Static");
    EXPECT_NE(std::find(labels.begin(), labels.end(), "dailycurves.exe V1.21"), labels.end());
    EXPECT_TRUE(std::find(labels.begin(), labels.end(), "Generate lightcurves Sorvanta") != labels.end() ||
                std::find(labels.begin(), labels.end(), "Wait....") != labels.end());
    EXPECT_EQ(Texts(wnd, "Button"), (std::vector<std::string>{"Fast", "Close"}));

    // "Fast" ticks every 500 ms, so a render a second, against one every two
    // seconds at the configured interval. A timer never ticks early, so a gap
    // shorter than two seconds is "Fast" at work; a busy machine only makes gaps
    // longer, so renders are watched until one gap is short (two dozen at most).
    HWND fast = FindControl(wnd, "Button", "Fast");
    ASSERT_NE(fast, nullptr);
    Send(fast, BM_CLICK);
    ASSERT_EQ(Send(fast, BM_GETCHECK), BST_CHECKED);
    ASSERT_TRUE(NextRender(ReplyWait));
    const Millis fastGap = 2s - TimerResolution - 100ms;
    Millis shortest = 1h;
    for (int i = 0; i < 25 && shortest >= fastGap; ++i) {
        Stopwatch gap;
        ASSERT_TRUE(NextRender(ReplyWait)) << i;
        shortest = std::min(shortest, gap.Elapsed());
    }
    EXPECT_LT(shortest, fastGap);

    // Unticked with [timer]=0 it goes back to a tick a second, and renders on.
    Send(fast, BM_CLICK);
    ASSERT_EQ(Send(fast, BM_GETCHECK), BST_UNCHECKED);
    EXPECT_TRUE(NextRender(ReplyWait));
    EXPECT_TRUE(NextRender(ReplyWait));

    HWND close = FindControl(wnd, "Button", "Close");
    ASSERT_NE(close, nullptr);
    Post(close, BM_CLICK);
    EXPECT_TRUE(program.WaitExit());
}

TEST_F(Dailycurves, ReportsEachMissingPathAndRunsOn) {
    DeleteFileA(box.Path("wwwpar.cfg").c_str());
    Program program(exe, {}, box.Dir());
    for (const char* caption :
         {"Sorvanta configfile path error", "Image directory path error", "Light curve path error"}) {
        HWND dialog = WaitForWindow(caption, "#32770", program.Pid());
        ASSERT_NE(dialog, nullptr) << caption;
        // Found as soon as it exists; its text may come a moment after it shows.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dialog) != FALSE; })) << caption;
        EXPECT_TRUE(WaitUntil([&] {
            return FindControl(dialog, "Static", "Path does not exist") != nullptr;
        })) << caption;
        HWND ok = FindControl(dialog, "Button", "OK");
        ASSERT_NE(ok, nullptr);
        Post(ok, BM_CLICK);
        ASSERT_TRUE(WaitWindowGone(dialog)) << caption;
    }
    HWND wnd = WaitForWindow("PNG plotter Sorvanta ", "TForm1", program.Pid());
    ASSERT_NE(wnd, nullptr);
    // No size, no image; the window says so and the program runs on.
    EXPECT_TRUE(WaitUntil([&] {
        for (const std::string& text : Texts(wnd, "Static"))
            if (text.rfind("Lightcurves.png - not written: ", 0) == 0) return true;
        return false;
    }));
    EXPECT_TRUE(program.Running());
    Post(wnd, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

// The text as a Windows editor saves it as "Unicode": UTF-16 with its mark.
std::string Utf16(const std::string& text) {
    std::string wide = "\xFF\xFE";
    for (char c : text)
        wide += {c, '\0'};
    return wide;
}

// Either settings file saved as UTF-16: one box names it and says why, in
// place of the path errors its unread values would cause; then the window.
TEST_F(Dailycurves, ASettingsFileInUtf16IsReportedByNameInPlaceOfPathErrors) {
    const std::string wwwpar = ReadFile(box.Path("wwwpar.cfg")),
                      sorvanta = ReadFile(box.Path("sorvanta.cfg"));
    auto check = [&](const std::string& name, const std::string& shownName) {
        WriteFile(box.Path("wwwpar.cfg"), wwwpar);
        WriteFile(box.Path("sorvanta.cfg"), sorvanta);
        WriteFile(box.Path(name), Utf16(ReadFile(box.Path(name))));
        Program program(exe, {}, box.Dir());
        HWND dialog = WaitForWindow("", "#32770", program.Pid());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dialog) != FALSE; }));
        ASSERT_EQ(WindowText(dialog), "Configuration file error");
        const std::string text = shownName + ": UTF-16 text; the station tools read ANSI or UTF-8 text only";
        EXPECT_TRUE(WaitUntil([&] { return FindControl(dialog, "Static", text) != nullptr; }));
        HWND ok = FindControl(dialog, "Button", "OK");
        ASSERT_NE(ok, nullptr);
        Post(ok, BM_CLICK);
        ASSERT_TRUE(WaitWindowGone(dialog));

        // The boxes come before the window shows: no further box, then the
        // window, without a title.
        HWND wnd = WaitForWindow("", "TForm1", program.Pid());
        ASSERT_NE(wnd, nullptr);
        WaitUntil([&] { return IsWindowVisible(wnd) || FindTopWindow("", "#32770", program.Pid()); });
        HWND more = FindTopWindow("", "#32770", program.Pid());
        ASSERT_EQ(more, nullptr) << WindowText(more);
        EXPECT_EQ(WindowText(wnd), "PNG plotter Sorvanta ");
        Post(wnd, WM_CLOSE);
        EXPECT_TRUE(program.WaitExit());
    };
    {
        SCOPED_TRACE("wwwpar.cfg");
        check("wwwpar.cfg", "wwwpar.cfg");
    }
    {
        SCOPED_TRACE("sorvanta.cfg");
        check("sorvanta.cfg", box.Path("sorvanta.cfg")); // by the path wwwpar.cfg gives
    }
}

} // namespace
