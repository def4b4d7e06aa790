// What an operator sees of scheduler.exe's windows, read from the outside: the
// list's clock, the reminder box's lines and picture, an editor's fixed frame,
// what this version of Windows cannot do, the schedule's extra group, and the
// page of the type that a window with all pages shows.
#include "Harness.h"
#include "OtherProcess.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace harness;

namespace {

class OperatorViews : public ::testing::Test {
  protected:
    OperatorViews() {
        box.Copy(BinDir() + "\\scheduler.exe");
        box.CopyPeer("Tickrun.exe");
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
    }

    void WriteEvent(const std::string& name, const std::string& keys) {
        WriteFile(box.Path("Events\\" + name), "[EventInfo]\r\n" + keys);
    }

    // The window of that class once it shows and holds a control of that text.
    HWND Shown(const Program& program, const std::string& className, const std::string& controlText) {
        HWND wnd = nullptr;
        WaitUntil(
            [&] {
                wnd = FindTopWindow("", className, program.Pid());
                return wnd && IsWindowVisible(wnd) && FindControl(wnd, "", controlText) != nullptr;
            },
            ProgramWait);
        return wnd && IsWindowVisible(wnd) ? wnd : nullptr;
    }

    // True when a click at the middle of the control reaches it (or a control
    // on it): nothing else of its window lies over it.
    static bool OnTop(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        const POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        HWND hit = WindowFromPoint(middle);
        return hit == control || IsChild(control, hit);
    }

    // The control lies inside its top-level window's client area.
    static bool InsideClient(HWND control) {
        HWND top = GetAncestor(control, GA_ROOT);
        RECT client{}, r{};
        GetClientRect(top, &client);
        MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&client), 2);
        GetWindowRect(control, &r);
        return r.left >= client.left && r.top >= client.top && r.right <= client.right &&
               r.bottom <= client.bottom;
    }

    Sandbox box;
};

bool IsClockText(const std::string& text) {
    if (text.size() != 8 || text[2] != ':' || text[5] != ':') return false;
    for (size_t i : {0, 1, 3, 4, 6, 7})
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

TEST_F(OperatorViews, TheListWindowShowsTheTimeOnItsTabRow) {
    Program program(box.Path("scheduler.exe"), {}, box.Dir());
    HWND form = Shown(program, "TfmReminder", "All Events");
    ASSERT_TRUE(form);
    HWND clock = nullptr;
    WaitUntil(
        [&] {
            for (HWND panel : Controls(form, "TPanel"))
                if (IsClockText(WindowText(panel))) clock = panel;
            return clock != nullptr;
        },
        ProgramWait);
    ASSERT_TRUE(clock);
    EXPECT_TRUE(IsWindowVisible(clock));
    EXPECT_TRUE(InsideClient(clock));
    EXPECT_TRUE(OnTop(clock));
}

TEST_F(OperatorViews, TheReminderBoxShowsEveryLineAndItsPicture) {
    WriteEvent("202539800.INI",
               "CronID=09/03/25 08:00:00\r\nCronType=0\r\nRepeatType=0\r\nTaskName=Antenna\r\n"
               "Text=Check the antenna cable at the mast and the preamplifier housing~~"
               "and the receiver~~\r\nAutoDelete=0\r\nEnabled=1\r\n");
    Program program(box.Path("scheduler.exe"), {"R", "202539800.INI"}, box.Dir());
    HWND reminder = Shown(program, "TfmReminderBox", "&Ok");
    ASSERT_TRUE(reminder);
    HWND memo = nullptr;
    for (HWND edit : Controls(reminder, "Edit"))
        if (WindowText(edit).find("and the receiver") != std::string::npos) memo = edit;
    ASSERT_TRUE(memo);
    // Each message line is one line of the memo (the first does not wrap), and
    // both lie in its window.
    const std::string text = WindowText(memo);
    EXPECT_EQ(Send(memo, EM_LINEINDEX, 1), static_cast<LRESULT>(text.find("and the receiver"))) << text;
    const LRESULT first = Send(memo, EM_POSFROMCHAR, 0);
    const LRESULT second = Send(memo, EM_POSFROMCHAR, Send(memo, EM_LINEINDEX, 1));
    const int lineHeight = HIWORD(second) - HIWORD(first);
    RECT client{};
    GetClientRect(memo, &client);
    EXPECT_GT(lineHeight, 0);
    EXPECT_LE(static_cast<int>(HIWORD(second)) + lineHeight, client.bottom);

    HWND picture = FindControl(reminder, "TImage");
    ASSERT_TRUE(picture);
    EXPECT_TRUE(InsideClient(picture));
    EXPECT_TRUE(OnTop(picture));
    Post(FindControl(reminder, "Button", "&Ok"), BM_CLICK);
    EXPECT_TRUE(program.WaitExit(ProgramWait));
}

TEST_F(OperatorViews, AnEditorKeepsItsSizeAndShowsWhatThisWindowsAndItsScheduleOffer) {
    WriteEvent("2025310800.INI", "CronID=10/03/25 08:00:00\r\nCronType=6\r\nLock=0\r\nRepeatType=13\r\n"
                                 "TaskName=Unlock at shutdown\r\nEnabled=1\r\n");
    Program program(box.Path("scheduler.exe"), {"6", "2025310800.INI"}, box.Dir());
    HWND form = Shown(program, "TfmReminder", "Unlock at shutdown");
    ASSERT_TRUE(form);

    // Started with arguments: no sizing frame, no maximize box.
    const LONG_PTR style = GetWindowLongPtrA(form, GWL_STYLE);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_FALSE(IsZoomed(form));

    // Wine answers as a Windows from Vista on: no typing into a logon box.
    HWND unlock = FindControl(form, "Button", "Unlock Computer (Not available on this version of Windows)");
    ASSERT_TRUE(unlock);
    EXPECT_FALSE(IsWindowEnabled(unlock));
    EXPECT_TRUE(FindControl(form, "Button", "Logon Computer (Not available on this version of Windows)"));
    HWND balloon = FindControl(form, "Button", "Display message in Balloon style");
    ASSERT_TRUE(balloon);
    EXPECT_FALSE(IsWindowVisible(balloon));
    char user[256] = {};
    DWORD size = sizeof user;
    ASSERT_TRUE(GetUserNameA(user, &size));
    EXPECT_TRUE(FindControl(form, "Edit", user)) << user; // the run-as user

    // The Schedule page shows the shutdown settings over everything else.
    HWND tabs = nullptr;
    for (HWND tab : Controls(form, WC_TABCONTROLA))
        if (GetParent(tab) == form) tabs = tab;
    ASSERT_TRUE(tabs);
    ASSERT_TRUE(SelectTab(tabs, 1));
    HWND group = FindControl(form, "TGroupBox", "On Shutdown Settings");
    ASSERT_TRUE(group);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(group) != FALSE; }, 30s));
    EXPECT_TRUE(OnTop(group));
}

TEST_F(OperatorViews, AWindowWithAllPagesShowsThePageOfTheTypeItsComboShows) {
    Program program(box.Path("scheduler.exe"), {"A"}, box.Dir());
    HWND form = Shown(program, "TfmReminder", "Working Dir");
    ASSERT_TRUE(form);
    HWND workingDir = FindControl(form, "Static", "Working Dir");
    ASSERT_TRUE(workingDir);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(workingDir) != FALSE; }, 30s));
    EXPECT_TRUE(OnTop(workingDir));
}

// The window's own tab control (the pages' tabs), not one of a page.
HWND MainTabs(HWND form) {
    for (HWND tab : Controls(form, WC_TABCONTROLA))
        if (GetParent(tab) == form) return tab;
    return nullptr;
}

// The list's events appear once its tab is first shown; help that cannot be
// shown is said, with the files looked for.
TEST_F(OperatorViews, AWindowWithAllPagesListsItsEventsAndSaysWhenHelpIsMissing) {
    WriteEvent("2025310800.INI", "CronID=10/03/25 08:00:00\r\nCronType=1\r\nRepeatType=8\r\n"
                                 "TaskName=Calibrate the receiver\r\nEnabled=1\r\n");
    Program program(box.Path("scheduler.exe"), {"A"}, box.Dir());
    HWND form = Shown(program, "TfmReminder", "Working Dir");
    ASSERT_TRUE(form);
    HWND tabs = MainTabs(form);
    ASSERT_TRUE(tabs);
    const auto texts = TabTexts(tabs);
    const auto all = std::find(texts.begin(), texts.end(), "All Events");
    ASSERT_NE(all, texts.end());
    ASSERT_TRUE(SelectTab(tabs, static_cast<int>(all - texts.begin())));
    HWND list = nullptr;
    const auto listed = [&] {
        list = FindControl(form, WC_LISTVIEWA);
        if (!list || !IsWindowVisible(list)) return false;
        for (const auto& row : ListViewRows(list))
            for (const auto& cell : row.Cells)
                if (cell == "Calibrate the receiver") return true;
        return false;
    };
    EXPECT_TRUE(WaitUntil(listed, 30s));

    ASSERT_TRUE(PressKeys(list ? list : form, {VK_F1}));
    HWND message = WaitForDialog(program.Pid(), "Information", 30s);
    ASSERT_TRUE(message);
    const std::string said = DialogText(message);
    EXPECT_NE(said.find("Help could not be shown"), std::string::npos) << said;
    EXPECT_NE(said.find("\\Tickrun.HLP"), std::string::npos) << said;
    EXPECT_TRUE(PressButton(message, "OK"));
}

// The tool bar is flat unless the preferences say not; "System Logfile" opens
// the log file named on the preferences page.
TEST_F(OperatorViews, TheToolBarFollowsFlatButtonsAndTheMenuOpensTheSystemLogfile) {
    // A stand-in that records its start takes the place of the log file's viewer.
    box.Copy(PeersDir() + "\\TickMail.exe", "Logviewer.exe");
    for (const bool flat : {true, false}) {
        WriteFile(box.Path("Preferences.ini"), std::string("[Preferences]\r\nLogFile=false\r\nLogFileName=") +
                                                   box.Path("Logviewer.exe") + "\r\n" +
                                                   (flat ? "" : "FlatButtons=false\r\n"));
        Program program(box.Path("scheduler.exe"), {}, box.Dir());
        HWND form = Shown(program, "TfmReminder", "All Events");
        ASSERT_TRUE(form);
        HWND bar = nullptr;
        for (HWND candidate : Controls(form, TOOLBARCLASSNAMEA))
            if (!bar || Send(candidate, TB_BUTTONCOUNT) > Send(bar, TB_BUTTONCOUNT)) bar = candidate;
        ASSERT_TRUE(bar);
        EXPECT_EQ((Send(bar, TB_GETSTYLE) & TBSTYLE_FLAT) != 0, flat);
        EXPECT_EQ((GetWindowLongA(bar, GWL_STYLE) & TBSTYLE_FLAT) != 0, flat);
        if (!flat) {
            ASSERT_TRUE(RunMenuCommand(form, "View|System Logfile"));
            EXPECT_TRUE(WaitForFile(box.Path("Logviewer.cmdline.txt"), 30s));
        }
        Post(form, WM_CLOSE);
        EXPECT_TRUE(program.WaitExit(ProgramWait));
    }
}

// When nothing opens the system log, "System Logfile" says so, naming the file.
TEST_F(OperatorViews, TheSystemLogfileThatNothingOpensIsSaid) {
    WriteFile(box.Path("Station.log9"), "05/03/25 09:07:03,Started\r\n");
    const struct {
        const char* file;
        const char* reason;
    } cases[] = {
        {"Missing.TXT", "The file does not exist."},
        {"Station.log9", "No program is set to open this type of file."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteFile(box.Path("Preferences.ini"),
                  "[Preferences]\r\nLogFile=false\r\nLogFileName=" + box.Path(c.file) + "\r\n");
        Program program(box.Path("scheduler.exe"), {}, box.Dir());
        HWND form = Shown(program, "TfmReminder", "All Events");
        ASSERT_TRUE(form);
        ASSERT_TRUE(RunMenuCommand(form, "View|System Logfile"));
        HWND message = WaitForDialog(program.Pid(), "Information", 30s);
        ASSERT_TRUE(message);
        const std::string said = DialogText(message);
        EXPECT_NE(said.find("The file could not be opened:"), std::string::npos) << said;
        EXPECT_NE(said.find(box.Path(c.file)), std::string::npos) << said;
        EXPECT_NE(said.find(c.reason), std::string::npos) << said;
        EXPECT_TRUE(PressButton(message, "OK"));
        Post(form, WM_CLOSE);
        EXPECT_TRUE(program.WaitExit(ProgramWait));
    }
}

LRESULT CALLBACK PlainWindowProc(HWND wnd, UINT message, WPARAM w, LPARAM l) {
    return DefWindowProcA(wnd, message, w, l);
}

// On a 1024 x 768 screen with a 40-pixel task bar along its bottom: an editor
// opens inside the part the task bar leaves, also when it cascades from
// another window of the program whose place would push it under the bar.
TEST_F(OperatorViews, EditorsOpenInsideTheWorkArea) {
    const RECT area{0, 0, 1024, 728};
    SetEnvironmentVariableA("STATIONLAYER_SCREEN", "1024x768,40");
    struct Reset {
        ~Reset() { SetEnvironmentVariableA("STATIONLAYER_SCREEN", nullptr); }
    } reset;
    const auto open = [&](RECT& placed) {
        Program program(box.Path("scheduler.exe"), {"N"}, box.Dir());
        HWND form = Shown(program, "TfmReminder", "Working Dir");
        ASSERT_TRUE(form);
        GetWindowRect(form, &placed);
        Post(form, WM_CLOSE);
        EXPECT_TRUE(program.WaitExit(ProgramWait));
    };
    const auto inside = [&](const RECT& r) {
        return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
    };
    RECT centred{};
    open(centred);
    EXPECT_TRUE(inside(centred)) << centred.left << "," << centred.top << " " << centred.right << ","
                                 << centred.bottom;

    // Another window of the program, placed so that the cascade (10 right, 30
    // down) ends 20 pixels into the task bar.
    WNDCLASSA wc{};
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "TfmReminder";
    RegisterClassA(&wc);
    const int height = centred.bottom - centred.top;
    HWND other =
        CreateWindowA(wc.lpszClassName, "Another editor", WS_OVERLAPPED, 100, area.bottom - height - 30 + 20,
                      300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    ASSERT_TRUE(other);
    RECT cascaded{};
    open(cascaded);
    DestroyWindow(other);
    UnregisterClassA(wc.lpszClassName, wc.hInstance);
    EXPECT_TRUE(inside(cascaded)) << cascaded.left << "," << cascaded.top << " " << cascaded.right << ","
                                  << cascaded.bottom;
}

} // namespace
