// The help router over recorded help systems, without any, and over the
// system's own HTML Help with a file it cannot read.
#include "helprouter/HelpRouter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace vcl;

namespace {

// A Call is one recorded help call. text holds the string WinHelp's data pointed at, and is empty
// for HTML Help or a zero data argument.
struct Call {
    std::string file;
    UINT command;
    std::string text;
};

class HelpRouting : public ::testing::Test {
  protected:
    void SetUp() override {
        char base[MAX_PATH];
        GetTempPathA(MAX_PATH, base);
        // The directory name includes the process id, so concurrent test processes use separate
        // files.
        dir = std::string(base) + "helprouter_" + std::to_string(GetCurrentProcessId());
        std::filesystem::create_directories(dir);
        // The files only need to exist for FileExists; the recorded systems never read them.
        std::ofstream(dir + "\\Tickrun.CHM") << "chm";
        std::ofstream(dir + "\\Tickrun.HLP") << "hlp";
        HelpSystem recorded;
        // This records each call and answers with htmlAnswer, so a test makes HTML Help fail by
        // setting htmlAnswer to nullptr.
        recorded.HtmlHelp = [this](HWND, const std::string& file, UINT command, DWORD_PTR) {
            html.push_back({file, command, ""});
            return htmlAnswer;
        };
        recorded.WinHelp = [this](HWND, const std::string& file, UINT command, ULONG_PTR data) {
            // The macro text is copied while the router's string is still alive.
            win.push_back({file, command, data ? reinterpret_cast<const char*>(data) : ""});
            return true;
        };
        // The pair is replaced for every test and put back in TearDown, since the help systems are
        // process-wide.
        previous = SetHelpSystem(recorded);
    }
    void TearDown() override {
        SetHelpSystem(previous);
        std::error_code ec;
        // Removal errors go into ec, so cleanup never throws.
        std::filesystem::remove_all(dir, ec);
    }
    std::string dir;
    std::vector<Call> html, win;
    // Any non-null window counts as shown, and the desktop handle always exists.
    HWND htmlAnswer = GetDesktopWindow();
    HelpSystem previous;
};

} // namespace

TEST_F(HelpRouting, TopicsGoToHtmlHelpAsPagesAndToWinHelpAsJumps) {
    THelpRouter router(nullptr);
    EXPECT_TRUE(THelpRouter::HtmlHelpAvailable());
    router.SetHelpFile(dir + "\\Tickrun.CHM");
    EXPECT_TRUE(router.ShowTopic("Reminder"));
    ASSERT_EQ(html.size(), 1u);
    EXPECT_EQ(html[0].file, dir + "\\Tickrun.CHM::/Reminder.htm");
    EXPECT_EQ(html[0].command, 0u); // HH_DISPLAY_TOPIC

    htmlAnswer = nullptr; // HTML Help could not show it
    // The call still reaches HTML Help, but the null answer makes ShowTopic return false.
    EXPECT_FALSE(router.ShowTopic("Nt2000Service"));

    router.SetHelpType(htWinHelp);
    router.SetHelpFile(dir + "\\Tickrun.HLP");
    EXPECT_TRUE(router.ShowTopic("Sequence_of_Events"));
    ASSERT_EQ(win.size(), 1u);
    EXPECT_EQ(win[0].file, dir + "\\Tickrun.HLP");
    EXPECT_EQ(win[0].command, static_cast<UINT>(HELP_COMMAND));
    EXPECT_EQ(win[0].text, "JI(`',`Sequence_of_Events')");

    // A missing help file reaches neither system.
    router.SetHelpFile(dir + "\\missing.HLP");
    EXPECT_FALSE(router.ShowTopic("All"));
    // There is still one WinHelp record: FileExists stopped the call before it was routed.
    EXPECT_EQ(win.size(), 1u);

    // Contents: the table of contents, the finder.
    router.SetHelpFile(dir + "\\Tickrun.HLP");
    EXPECT_TRUE(router.ShowContents());
    EXPECT_EQ(win.back().file, dir + "\\Tickrun.HLP");
    EXPECT_EQ(win.back().command, static_cast<UINT>(HELP_FINDER));
    router.SetHelpType(htHtmlHelp);
    router.SetHelpFile(dir + "\\Tickrun.CHM");
    htmlAnswer = GetDesktopWindow();
    EXPECT_TRUE(router.ShowContents());
    EXPECT_EQ(html.back().file, dir + "\\Tickrun.CHM");
    EXPECT_EQ(html.back().command, 1u); // HH_DISPLAY_TOC
    router.SetHelpFile(dir + "\\missing.CHM");
    size_t calls = html.size();
    EXPECT_FALSE(router.ShowContents());
    // No HTML Help call was recorded for the missing file.
    EXPECT_EQ(html.size(), calls);
    // With an existing WinHelp file in place, CloseHelp sends HELP_QUIT for it as well as
    // HH_CLOSE_ALL, since both systems had shown a window.
    router.SetHelpFile(dir + "\\Tickrun.HLP");
    router.SetHelpType(htWinHelp);

    router.CloseHelp();
    EXPECT_EQ(html.back().command, 0x12u); // HH_CLOSE_ALL
    EXPECT_EQ(win.back().command, static_cast<UINT>(HELP_QUIT));
}

TEST_F(HelpRouting, WithoutAnyHelpSystemNothingIsShownAndNothingBreaks) {
    // With both systems missing, each show call returns false at its system check. CloseHelp then
    // calls nothing, as nothing was recorded as shown.
    SetHelpSystem(HelpSystem{});
    EXPECT_FALSE(THelpRouter::HtmlHelpAvailable());
    THelpRouter router(nullptr);
    router.SetHelpFile(dir + "\\Tickrun.CHM");
    EXPECT_FALSE(router.ShowTopic("Reminder"));
    router.SetHelpType(htWinHelp);
    router.SetHelpFile(dir + "\\Tickrun.HLP");
    EXPECT_FALSE(router.ShowTopic("Reminder"));
    router.CloseHelp();
}

TEST_F(HelpRouting, TheSystemsHtmlHelpRefusesAFileThatIsNoCompiledHelp) {
    // This uses the real HTML Help. A file of three plain bytes is no compiled help, so no window
    // is expected.
    SetHelpSystem(SystemHelp());
    // The test is skipped rather than failed where hhctrl.ocx or HtmlHelpA cannot be loaded.
    if (!THelpRouter::HtmlHelpAvailable()) GTEST_SKIP() << "no HTML Help on this system";
    THelpRouter router(nullptr);
    router.SetHelpFile(dir + "\\Tickrun.CHM");
    EXPECT_FALSE(router.ShowTopic("Reminder"));
}
