// scheduler.exe from the outside: started in a fresh folder beside the runner's
// stand-in with the command lines of its roles, and checked through its windows,
// files, registry values, services and the messages the runner stand-in heard.
#include "Harness.h"

#include "core/Preferences.h"
#include "core/StoredForms.h"
#include "rtl/DateFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <sstream>

using namespace harness;

namespace {

constexpr char ListCaption[] = "Vantick - List";
constexpr char FormClass[] = "TfmReminder";
constexpr char FormStateKey[] = "SOFTWARE\\Quillmoor\\Deskvant\\FormState\\Vantick - List";
constexpr char RunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

void DeleteRunValues() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, RunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, "Tickrun");
            RegCloseKey(key);
        }
    }
}

std::string RunValue(HKEY root) {
    char buffer[1024] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueA(root, RunKey, "Tickrun", RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return "";
    return buffer;
}

void WriteRunValue(HKEY root, const std::string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyExA(root, RunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    RegSetValueExA(key, "Tickrun", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>(value.size() + 1));
    RegCloseKey(key);
}

std::string FormStateValue(const std::string& name) {
    char buffer[64] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueA(HKEY_CURRENT_USER, FormStateKey, name.c_str(), RRF_RT_REG_SZ, nullptr, buffer, &size) !=
        ERROR_SUCCESS)
        return "";
    return buffer;
}

// A service's state, 0 when it is not installed.
DWORD ServiceState(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_CONNECT);
    if (!manager) return 0;
    DWORD state = 0;
    if (SC_HANDLE service = OpenServiceA(manager, name, SERVICE_QUERY_STATUS)) {
        SERVICE_STATUS status{};
        if (QueryServiceStatus(service, &status)) state = status.dwCurrentState;
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
    return state;
}

void RemoveService(const char* name) {
    SC_HANDLE manager = OpenSCManagerA(nullptr, nullptr, SC_MANAGER_ALL_ACCESS);
    if (!manager) return;
    if (SC_HANDLE service = OpenServiceA(manager, name, SERVICE_ALL_ACCESS)) {
        SERVICE_STATUS status{};
        ControlService(service, SERVICE_CONTROL_STOP, &status);
        WaitUntil(
            [&] { return QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_STOPPED; },
            10s);
        DeleteService(service);
        CloseServiceHandle(service);
    }
    CloseServiceHandle(manager);
}

// The key names of a section, as the profile functions list them.
std::set<std::string> SectionKeys(const std::string& file, const std::string& section) {
    std::vector<char> buffer(65536);
    DWORD got = GetPrivateProfileSectionA(section.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()),
                                          file.c_str());
    std::set<std::string> keys;
    for (const char* p = buffer.data(); p < buffer.data() + got && *p; p += strlen(p) + 1) {
        std::string entry = p;
        keys.insert(entry.substr(0, entry.find('=')));
    }
    return keys;
}

RECT RectOf(HWND wnd) {
    RECT rect{};
    GetWindowRect(wnd, &rect);
    return rect;
}

// A scheduler installation: the program and the runner's stand-in in a fresh
// folder; the registry values its windows write are removed afterwards.
class SchedulerStart : public ::testing::Test {
  protected:
    SchedulerStart() {
        box.Copy(BinDir() + "\\scheduler.exe");
        box.CopyPeer("Tickrun.exe");
        DeleteRunValues();
        RegDeleteTreeA(HKEY_CURRENT_USER, FormStateKey);
    }
    ~SchedulerStart() override {
        DeleteRunValues();
        RegDeleteTreeA(HKEY_CURRENT_USER, FormStateKey);
    }

    std::unique_ptr<Program> Start(const std::vector<std::string>& args) {
        return std::make_unique<Program>(box.Path("scheduler.exe"), args, box.Dir());
    }

    // The main window of that process once it is shown.
    HWND ShownWindow(const Program& program, const std::string& caption, Millis timeout = ProgramWait) {
        HWND wnd = nullptr;
        WaitUntil(
            [&] {
                wnd = FindTopWindow(caption, FormClass, program.Pid());
                return wnd && IsWindowVisible(wnd);
            },
            timeout);
        return wnd && IsWindowVisible(wnd) ? wnd : nullptr;
    }

    // An event file named after its CronID; returns the file name.
    std::string WriteEvent(const std::string& cronText, const std::string& title) {
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        std::string name = scheduler::CronIDToFileName(vcl::StrToDateTime(cronText)) + ".INI";
        WriteFile(box.Path("Events\\" + name), "[EventInfo]\r\nCronID=" + cronText + "\r\nTaskName=" + title +
                                                   "\r\nCronType=1\r\nRepeatType=8\r\n");
        return name;
    }

    void WritePreferences(const std::string& lines) {
        WriteFile(box.Path("Preferences.ini"), "[Preferences]\r\n" + lines);
    }

    Sandbox box;
};

// Brings a window of the test's own forward, taking the messages its coming
// forward sends meanwhile.
bool BringForward(HWND wnd) {
    return WaitUntil([&] {
        if (GetForegroundWindow() == wnd) return true;
        SetForegroundWindow(wnd);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
        return false;
    });
}

// A second plain start hands over and ends; the list window is then in front,
// whichever window was in front before, so that the keyboard reaches it.
TEST_F(SchedulerStart, APlainStartShowsTheListAndASecondOneHandsOver) {
    auto first = Start({});
    HWND list = ShownWindow(*first, ListCaption);
    ASSERT_TRUE(list);
    EXPECT_EQ(ClassOf(list), FormClass);
    // The list window is sizeable; windows started with arguments are not.
    EXPECT_TRUE(GetWindowLongA(list, GWL_STYLE) & WS_THICKFRAME);
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == list; })) << "the list never came forward";

    HWND other = CreateWindowA("STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    for (bool listInFront : {true, false}) {
        SCOPED_TRACE(listInFront ? "the list in front" : "another window in front");
        if (!listInFront) {
            ASSERT_TRUE(BringForward(other));
        }
        auto second = Start({});
        ASSERT_TRUE(second->WaitExit(ProgramWait));
        EXPECT_TRUE(first->Running());
        EXPECT_EQ(FindTopWindow(ListCaption, FormClass, first->Pid()), list);
        HWND front = nullptr;
        EXPECT_TRUE(WaitUntil([&] { return (front = GetForegroundWindow()) == list; }))
            << "in front: " << ClassOf(front) << " \"" << WindowText(front) << "\"";
    }
    DestroyWindow(other);
}

// The start brings its window to the front; a program in front must not hold
// it, neither one that stopped reading its messages nor one that answers every
// message until it is deactivated and then stalls.
TEST_F(SchedulerStart, AProgramHungInFrontDoesNotHoldTheStart) {
    for (bool onDeactivation : {false, true}) {
        SCOPED_TRACE(onDeactivation ? "stalls once deactivated" : "reads no messages");
        const std::string ready = box.Path(onDeactivation ? "stalls.ready" : "hung.ready");
        const std::string stalled = box.Path("stalls.stalled");
        std::vector<std::string> args{ready};
        if (onDeactivation) args.push_back(stalled);
        Program front(PeersDir() + "\\hung_front.exe", args);
        ASSERT_TRUE(WaitForFile(ready, ProgramWait));
        auto list = Start({});
        HWND wnd = ShownWindow(*list, ListCaption);
        ASSERT_TRUE(wnd);
        // Its showing ran to the end: the window answers, and it is in front.
        DWORD_PTR answer = 0;
        EXPECT_TRUE(WaitUntil(
            [&] { return SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) != 0; },
            20s));
        EXPECT_TRUE(WaitUntil([&] { return GetForegroundWindow() == wnd; }));
        if (onDeactivation) {
            EXPECT_TRUE(FileExists(stalled)) << "the program in front was never deactivated";
        }
        EXPECT_TRUE(front.Running()) << "the program in front stayed hung all along";
    }
}

// A second start brings the running list window forward past a program in
// front that stalls once deactivated, and ends; the list window goes on.
TEST_F(SchedulerStart, ASecondStartHandsOverPastAProgramThatStallsInFront) {
    auto first = Start({});
    HWND list = ShownWindow(*first, ListCaption);
    ASSERT_TRUE(list);
    Program front(PeersDir() + "\\hung_front.exe", {box.Path("stalls.ready"), box.Path("stalls.stalled")});
    ASSERT_TRUE(WaitForFile(box.Path("stalls.ready"), ProgramWait));

    auto second = Start({});
    EXPECT_TRUE(second->WaitExit(ProgramWait));
    DWORD_PTR answer = 0;
    EXPECT_TRUE(WaitUntil(
        [&] { return SendMessageTimeoutA(list, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer) != 0; }, 20s));
    EXPECT_TRUE(FileExists(box.Path("stalls.stalled"))) << "the program in front was never deactivated";
    EXPECT_TRUE(front.Running());
    HWND inFront = nullptr;
    EXPECT_TRUE(WaitUntil([&] { return (inFront = GetForegroundWindow()) == list; }))
        << "in front: " << ClassOf(inFront) << " \"" << WindowText(inFront) << "\"";
}

// A save ended half-way leaves its temporary beside the event file; the next
// start removes it, but not one of a process that still runs.
TEST_F(SchedulerStart, AStartRemovesTheTemporariesOfEndedSaves) {
    // Held by the test, an ended process keeps its id, which no other one takes.
    Program ended(PeersDir() + "\\hung_front.exe", {});
    ASSERT_TRUE(ended.WaitExit(ProgramWait));
    CreateDirectoryA(box.Path("Events").c_str(), nullptr);
    const std::string stale = box.Path("Events\\20253511530.INI." + std::to_string(ended.Pid()) + ".0.tmp");
    const std::string running =
        box.Path("Events\\20253511530.INI." + std::to_string(GetCurrentProcessId()) + ".0.tmp");
    WriteFile(stale, "[EventInfo]\r\nCronID=05/03/25 11:05:30\r\n");
    WriteFile(running, "[EventInfo]\r\nCronID=05/03/25 11:05:30\r\n");
    auto list = Start({});
    ASSERT_TRUE(ShownWindow(*list, ListCaption));
    EXPECT_EQ(GetFileAttributesA(stale.c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_NE(GetFileAttributesA(running.c_str()), INVALID_FILE_ATTRIBUTES);
}

TEST_F(SchedulerStart, AnEditorIsCaptionedWithTheEventFilesName) {
    std::string file = WriteEvent("12/03/25 12:00:00", "Backup");
    std::string base = file.substr(0, file.size() - 4);
    auto editor = Start({"T", base});
    HWND wnd = ShownWindow(*editor, "Vantick - Event " + base);
    ASSERT_TRUE(wnd);
    EXPECT_FALSE(GetWindowLongA(wnd, GWL_STYLE) & WS_THICKFRAME);
}

TEST_F(SchedulerStart, EscClosesAnEditorButNotTheList) {
    std::string file = WriteEvent("01/02/24 08:30:00", "Report");
    auto editor = Start({"T", file});
    HWND wnd = ShownWindow(*editor, "Vantick - Event " + file.substr(0, file.size() - 4));
    ASSERT_TRUE(wnd);
    Post(wnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    EXPECT_TRUE(editor->WaitExit(ProgramWait));

    auto list = Start({"0"});
    HWND listWnd = ShownWindow(*list, ListCaption);
    ASSERT_TRUE(listWnd);
    // Esc closes only the active window; posted messages are taken in order:
    // once the window is maximised, the Esc before it has been dealt with.
    ASSERT_TRUE(WaitUntil([&] { return GetForegroundWindow() == listWnd; }));
    Post(listWnd, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    Post(listWnd, WM_SYSCOMMAND, SC_MAXIMIZE);
    // A close that asks first leaves the window disabled behind its question.
    ASSERT_TRUE(WaitUntil([&] { return IsZoomed(listWnd) != FALSE; })) << "Esc closed the list";
    EXPECT_TRUE(list->Running());
    EXPECT_TRUE(IsWindowEnabled(listWnd)) << "Esc began to close the list";
    EXPECT_EQ(WindowText(listWnd), ListCaption);
}

TEST_F(SchedulerStart, PreferencesWithSOpenOnTheServicesPage) {
    auto prefs = Start({"P", "S"});
    HWND wnd = ShownWindow(*prefs, "Vantick - Preferences");
    ASSERT_TRUE(wnd);
    // The window may still be busy with its showing: its texts answer then.
    HWND startService = nullptr;
    WaitUntil([&] { return (startService = FindControl(wnd, "Button", "Start Service")) != nullptr; });
    ASSERT_TRUE(startService);
    EXPECT_TRUE(IsWindowVisible(startService));

    auto events = Start({"P"});
    HWND other = ShownWindow(*events, "Vantick - Preferences");
    ASSERT_TRUE(other);
    HWND hidden = nullptr;
    WaitUntil([&] { return (hidden = FindControl(other, "Button", "Start Service")) != nullptr; });
    ASSERT_TRUE(hidden);
    EXPECT_FALSE(IsWindowVisible(hidden));
}

TEST_F(SchedulerStart, ASecondWindowIsPlacedTenRightAndThirtyBelowTheFirst) {
    auto list = Start({"0"});
    HWND first = ShownWindow(*list, ListCaption);
    ASSERT_TRUE(first);
    auto prefs = Start({"P"});
    HWND second = ShownWindow(*prefs, "Vantick - Preferences");
    ASSERT_TRUE(second);
    RECT a = RectOf(first), b = RectOf(second);
    EXPECT_EQ(b.left, a.left + 10);
    EXPECT_EQ(b.top, a.top + 30);
}

TEST_F(SchedulerStart, TheRunnerIsStartedOnceWhenItIsMissing) {
    auto prefs = Start({"P"});
    ASSERT_TRUE(ShownWindow(*prefs, "Vantick - Preferences"));
    EXPECT_TRUE(WaitForFile(box.Path("Tickrun.cmdline.txt"), ProgramWait));
    ASSERT_TRUE(WaitUntil([] { return FindTopWindow("", "Tickrun") != nullptr; }, ProgramWait));

    auto second = Start({"P"});
    ASSERT_TRUE(ShownWindow(*second, "Vantick - Preferences"));
    // One line a start (the runner gets no arguments).
    std::string starts = ReadFile(box.Path("Tickrun.cmdline.txt"));
    EXPECT_EQ(std::count(starts.begin(), starts.end(), '\n'), 1);
    // Start at logon is on: the Run value names the runner with "/LOGON".
    EXPECT_TRUE(Contains(RunValue(HKEY_LOCAL_MACHINE), "TICKRUN.EXE /LOGON") ||
                Contains(RunValue(HKEY_LOCAL_MACHINE), "Tickrun.exe /LOGON"))
        << RunValue(HKEY_LOCAL_MACHINE);
}

TEST_F(SchedulerStart, TheListWindowKeepsItsPlaceInTheRegistry) {
    auto list = Start({"0"});
    HWND wnd = ShownWindow(*list, ListCaption);
    ASSERT_TRUE(wnd);
    SetWindowPos(wnd, nullptr, 40, 50, 720, 500, SWP_NOZORDER | SWP_NOACTIVATE);
    ASSERT_TRUE(WaitUntil([&] { return RectOf(wnd).left == 40 && RectOf(wnd).top == 50; }));
    Post(wnd, WM_CLOSE);
    ASSERT_TRUE(list->WaitExit(ProgramWait));
    EXPECT_EQ(FormStateValue("Left"), "40");
    EXPECT_EQ(FormStateValue("Top"), "50");
    EXPECT_EQ(FormStateValue("Width"), "720");
    EXPECT_EQ(FormStateValue("Height"), "500");
    EXPECT_EQ(FormStateValue("State"), "0");

    auto again = Start({"0"});
    HWND wnd2 = ShownWindow(*again, ListCaption);
    ASSERT_TRUE(wnd2);
    RECT rect = RectOf(wnd2);
    EXPECT_EQ(rect.left, 40);
    EXPECT_EQ(rect.top, 50);
    EXPECT_EQ(rect.right - rect.left, 720);
}

TEST_F(SchedulerStart, AFirstStartMakesTheEventsFolderAndAFullPreferencesFile) {
    auto list = Start({"0"});
    ASSERT_TRUE(ShownWindow(*list, ListCaption));
    EXPECT_TRUE(GetFileAttributesA(box.Path("Events").c_str()) & FILE_ATTRIBUTE_DIRECTORY);

    // Every key the data layer writes for a new set of preferences.
    Sandbox reference;
    scheduler::TPreferencesFile file;
    file.SettingsDir = reference.Dir();
    file.ProgramDir = reference.Dir();
    file.ExeDir = reference.Dir();
    file.LongDir = reference.Dir();
    scheduler::TPreferences prefs;
    ASSERT_TRUE(file.LoadPreferences(prefs));
    ASSERT_TRUE(file.SavePreferences(prefs));
    std::set<std::string> expected = SectionKeys(reference.Path("Preferences.ini"), "Preferences");
    ASSERT_GT(expected.size(), 50u);
    // The file is written key by key: wait until the program is through.
    std::set<std::string> written;
    WaitUntil([&] {
        written = SectionKeys(box.Path("Preferences.ini"), "Preferences");
        return std::includes(written.begin(), written.end(), expected.begin(), expected.end());
    });
    for (const std::string& key : expected)
        EXPECT_TRUE(written.count(key)) << key;
}

TEST_F(SchedulerStart, InstallCreatesAndStartsBothServices) {
    box.CopyPeer("Ticksvc.exe");
    box.CopyPeer("TickLogon.exe");
    WriteFile(box.Path("INSTALL.TXT"), "");
    WritePreferences("LogFile=true\r\nLogFileName=" + box.Path("LogFile.TXT") + "\r\n");
    RemoveService("Deskvant");
    RemoveService("DeskvantLogon");

    auto install = Start({"INSTALL"});
    EXPECT_TRUE(install->WaitExit(90s));
    // A started service reports itself running in its own time.
    EXPECT_TRUE(WaitUntil([] { return ServiceState("Deskvant") == SERVICE_RUNNING; }, 30s));
    EXPECT_TRUE(WaitUntil([] { return ServiceState("DeskvantLogon") == SERVICE_RUNNING; }, 30s));
    EXPECT_FALSE(FileExists(box.Path("INSTALL.TXT")));
    EXPECT_TRUE(Contains(ReadFile(box.Path("LogFile.TXT")), ",Services Installed"));
    // The install process shows no window.
    EXPECT_FALSE(FindTopWindow(ListCaption, FormClass, install->Pid()));

    RemoveService("Deskvant");
    RemoveService("DeskvantLogon");
}

TEST_F(SchedulerStart, UninstallClosesTheRunnerAndRemovesServicesAndStartupValues) {
    box.CopyPeer("Ticksvc.exe");
    box.CopyPeer("TickLogon.exe");
    WritePreferences("LogFile=true\r\nLogFileName=" + box.Path("LogFile.TXT") + "\r\n");
    RemoveService("Deskvant");
    RemoveService("DeskvantLogon");
    {
        auto install = Start({"INSTALL"});
        ASSERT_TRUE(install->WaitExit(90s));
    }
    ASSERT_TRUE(WaitUntil([] { return ServiceState("Deskvant") == SERVICE_RUNNING; }, 30s));
    WriteRunValue(HKEY_CURRENT_USER, box.Path("Tickrun.exe") + " /LOGON");
    WriteRunValue(HKEY_LOCAL_MACHINE, box.Path("Tickrun.exe") + " /LOGON");
    Program runner(box.Path("Tickrun.exe"), {"/ignoreclose"}, box.Dir());
    ASSERT_TRUE(WaitUntil([] { return FindTopWindow("", "Tickrun") != nullptr; }, ProgramWait));

    // Unattended: a runner that keeps its window is logged, and nothing waits for an answer.
    auto uninstall = Start({"/UNINSTALL"});
    EXPECT_TRUE(uninstall->WaitExit(ProgramWait));
    EXPECT_TRUE(
        Contains(ReadFile(box.Path("LogFile.TXT")), ",Uninstall: The Vantick Tray-Icon did not close"))
        << ReadFile(box.Path("LogFile.TXT"));

    // The requests were posted: the runner logs them as it gets to them.
    auto closeRequests = [&] {
        std::vector<std::string> messages = Lines(ReadFile(box.Path("Tickrun.messages.txt")));
        return std::count(messages.begin(), messages.end(), std::to_string(WM_CLOSE));
    };
    WaitUntil([&] { return closeRequests() >= 10; });
    EXPECT_EQ(closeRequests(), 10);
    // A deleted service goes once its last handle is closed.
    EXPECT_TRUE(WaitUntil([] { return ServiceState("Deskvant") == 0; }, 30s));
    EXPECT_TRUE(WaitUntil([] { return ServiceState("DeskvantLogon") == 0; }, 30s));
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), "");
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), "");

    RemoveService("Deskvant");
    RemoveService("DeskvantLogon");
}

TEST_F(SchedulerStart, UninstallWithASecondArgumentRunsTheListWindow) {
    auto uninstall = Start({"/UNINSTALL", "x"});
    ASSERT_TRUE(ShownWindow(*uninstall, ListCaption));
}

// A window of another program in front while an editor starts, as the list
// started beside it is: the editor comes forward at the end of its showing with
// the focus in its title, and F4 from the keyboard saves the event and closes it.
TEST_F(SchedulerStart, F4SavesAnEditorThatCameForwardPastAnotherWindow) {
    std::string file = WriteEvent("12/03/25 12:00:00", "Backup");
    std::string base = file.substr(0, file.size() - 4);
    HWND other = CreateWindowA("STATIC", "Another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300, 200,
                               nullptr, nullptr, nullptr, nullptr);
    auto editor = Start({"T", base});
    HWND form = nullptr;
    // In front until the editor has its role, then left for the editor to take
    // the foreground from, which it does before it is shown.
    ASSERT_TRUE(WaitUntil(
        [&] {
            form = FindTopWindow("Vantick - Event " + base, FormClass, editor->Pid());
            if (form && GetForegroundWindow() == form) return true;
            if (!form && GetForegroundWindow() != other) SetForegroundWindow(other);
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessageA(&msg);
            return false;
        },
        ProgramWait, 10ms));
    ASSERT_TRUE(ShownWindow(*editor, "Vantick - Event " + base));
    HWND title = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (title = FindControl(form, "Edit", "Backup")) != nullptr; }));
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    EXPECT_TRUE(WaitUntil([&] {
        return GetGUIThreadInfo(GetWindowThreadProcessId(form, nullptr), &thread) &&
               thread.hwndFocus == title;
    })) << "the focus is on "
        << ClassOf(thread.hwndFocus) << " \"" << WindowText(thread.hwndFocus) << "\"";
    ASSERT_EQ(GetForegroundWindow(), form);

    INPUT keys[2]{};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = VK_F4;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, keys, sizeof(INPUT)), 2u);
    EXPECT_TRUE(editor->WaitExit(ProgramWait)) << "F4 did not save and close the editor";
    EXPECT_TRUE(Contains(ReadFile(box.Path("Events\\" + file)), "\r\nEnabled=")) << "not saved";
    DestroyWindow(other);
}

} // namespace
