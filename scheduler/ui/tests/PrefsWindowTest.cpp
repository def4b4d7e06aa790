// The preferences window of scheduler.exe ("P", "P S") from the outside, in a
// fresh folder beside the stand-ins of the runner, its services and its
// companions: what it saves, the services it controls, the start-up values it
// writes and the programs it starts.
#include "Harness.h"
#include "OtherProcess.h"
#include "ServiceCleanup.h"

#include "core/Preferences.h"
#include "core/RunnerServices.h"
#include "core/Scrambler.h"

#include "rtl/DateUtils.h"
#include "rtl/Numbers.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <sstream>
#include <thread>

using namespace harness;

namespace {

constexpr char PrefsCaption[] = "Vantick - Preferences";
constexpr char RunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
// Nothing is logged into the sandbox's parent, whatever the window does.
constexpr char Seed[] =
    "[Preferences]\r\nVersion=4.00\r\nLogFile=false\r\nLogFileName=C:\\NoSuchFolder\\LogFile.TXT\r\n";

// Reads the Tickrun string value and returns an empty string when the key or value is missing or
// is not REG_SZ, so "not registered" and "registered as empty" look the same to the tests. A value
// longer than the 1024-byte buffer makes the call fail and also reads as empty.
std::string RunValue(HKEY root) {
    char buffer[1024] = {};
    DWORD size = sizeof buffer;
    if (RegGetValueA(root, RunKey, "Tickrun", RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
        return "";
    return buffer;
}

// The runner's Run value, registered with its logon argument.
bool Registered(HKEY root) {
    const std::string value = RunValue(root);
    // Both parts must occur somewhere in the value, in any order; a path to Tickrun.exe without
    // /LOGON does not count as registered.
    return value.find("Tickrun.exe") != std::string::npos && value.find("/LOGON") != std::string::npos;
}

// Failures to open either key, such as a missing key or no write access to HKEY_LOCAL_MACHINE, are
// ignored, so this never stops a test from starting or ending.
void DeleteRunValues() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, RunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, "Tickrun");
            RegCloseKey(key);
        }
    }
}

// The file without the line of the moment of saving, credentials in clear (each
// save scrambles them with a key of its own).
std::string Comparable(const std::string& text) {
    std::istringstream in(text);
    std::string kept;
    for (std::string line; std::getline(in, line);) {
        // rfind with position 0 is a prefix test. The PDT line is dropped because each save writes
        // its own moment, so two saves of the same values would otherwise differ.
        if (line.rfind("PDT=", 0) == 0) continue;
        for (const char* key :
             {"AutoLogonUser=", "AutoLogonPassword=", "AutoLogonDomain=", "SMTPLogon=", "SMTPPassword="}) {
            const std::string name = key;
            if (line.rfind(name, 0) != 0) continue;
            std::string value = line.substr(name.size());
            // getline keeps the CR of a CRLF line. It is cut before unscrambling and put back
            // afterwards, so this line compares like every other line.
            if (!value.empty() && value.back() == '\r') value.pop_back();
            line = name + scheduler::UnscrambleText(value) + "\r";
        }
        // Each kept line ends in "\n", so a file without a final line break compares equal to one
        // that has it.
        kept += line + "\n";
    }
    return kept;
}

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Each test gets a sandbox of its own with scheduler.exe, Tickrun.exe, an empty Events folder and
// the seeded Preferences.ini. The Run values are cleared in both the constructor and the
// destructor, so a registration made by one test is not seen by the next.
class PrefsWindow : public ::testing::Test {
  protected:
    PrefsWindow() {
        box.Copy(BinDir() + "\\scheduler.exe");
        box.CopyPeer("Tickrun.exe");
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        WriteFile(box.Path("Preferences.ini"), Seed);
        DeleteRunValues();
    }
    ~PrefsWindow() override { DeleteRunValues(); }

    // Starts the window and waits until it is shown and its pages answer.
    HWND Open(const std::vector<std::string>& args) {
        // The sandbox is the working directory, so the files the program and its companions write
        // land beside the seeded preferences.
        program = std::make_unique<Program>(box.Path("scheduler.exe"), args, box.Dir());
        HWND wnd = nullptr;
        WaitUntil(
            [&] {
                // Waiting for a tab control that has items means the pages exist, not just the
                // frame. The result of WaitUntil is not checked, so on timeout this returns
                // whatever was last found, possibly null or still hidden; callers assert on it.
                wnd = FindTopWindow(PrefsCaption, "TfmReminder", program->Pid());
                return wnd && IsWindowVisible(wnd) && Tabs(wnd) != nullptr;
            },
            ProgramWait);
        return wnd;
    }

    // The preferences' tab control: the one with tabs (the main one has none here).
    static HWND Tabs(HWND wnd) {
        // Returns the first tab control, in Controls order, that reports at least one item.
        for (HWND tab : Controls(wnd, WC_TABCONTROLA))
            if (Send(tab, TCM_GETITEMCOUNT) > 0) return tab;
        return nullptr;
    }

    // Clicks the tab of that text; false when there is none.
    static bool ShowTab(HWND wnd, const std::string& text) {
        HWND tabs = Tabs(wnd);
        std::vector<std::string> texts = TabTexts(tabs);
        // The position in TabTexts is the index given to SelectTab. The first exact match wins,
        // and ShowTab returns whatever SelectTab returns.
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) return SelectTab(tabs, static_cast<int>(i));
        return false;
    }

    // A tab's rectangle on the screen.
    static RECT TabRect(HWND tabs, int index) {
        RECT r{};
        // TCM_GETITEMRECT writes through a pointer inside the window's process, so the RECT is
        // placed in memory there and read back. If that memory or the message fails, r stays all
        // zeros and the mapping still runs, giving the tab control's own origin.
        RemoteMemory memory(tabs, sizeof r);
        if (memory.Valid() && Send(tabs, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                   reinterpret_cast<LPARAM>(memory.Address())))
            memory.Read(&r, sizeof r);
        // Two POINTs are the rectangle's corners, converted from the tab control's client space to
        // the screen.
        MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

    // The visible control of that class and text.
    static HWND Visible(HWND wnd, const char* className, const std::string& text) {
        HWND found = nullptr;
        WaitUntil(
            [&] {
                // When several controls match, the last visible one in Controls order is kept. The
                // result is null if none shows up within 30 seconds.
                for (HWND control : Controls(wnd, className, text))
                    if (IsWindowVisible(control)) found = control;
                return found != nullptr;
            },
            30s);
        return found;
    }

    // The visible edit on the row of the label, right of it.
    static HWND EditBeside(HWND wnd, const std::string& label) {
        HWND caption = Visible(wnd, "Static", label);
        if (!caption) return nullptr;
        RECT at{};
        GetWindowRect(caption, &at);
        HWND best = nullptr;
        LONG bestLeft = LONG_MAX;
        for (HWND edit : Controls(wnd, "Edit")) {
            RECT r{};
            GetWindowRect(edit, &r);
            // Only edits that start at or right of the label's right edge, with a top within 10
            // pixels of the label's top, are considered. For example, with a label whose right
            // edge is 120 and top is 50, an edit at left 130, top 52 qualifies, while one at left
            // 100 or at top 65 does not.
            if (!IsWindowVisible(edit) || r.left < at.right || std::abs(r.top - at.top) > 10) continue;
            // Of the qualifying edits, the one with the smallest left edge is taken, i.e. the
            // field nearest the label.
            if (r.left < bestLeft) best = edit, bestLeft = r.left;
        }
        return best;
    }

    static void Type(HWND edit, const std::string& text) {
        ASSERT_TRUE(edit);
        // WM_SETTEXT replaces the text without keystrokes; the wait confirms the edit took it.
        Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        EXPECT_TRUE(WaitUntil([&] { return WindowText(edit) == text; }, 30s));
    }

    static void Click(HWND control) {
        ASSERT_TRUE(control);
        // The click is posted, not sent, so a click that opens a modal message box does not block
        // the test thread; Answer deals with the box afterwards.
        Post(control, BM_CLICK);
    }

    // An indeterminate box counts as not checked.
    static bool Checked(HWND box) { return Send(box, BM_GETCHECK) == BST_CHECKED; }

    // Answers the next message box of the window with that button; its text.
    std::string Answer(const std::string& button, const std::string& title = "") {
        HWND dialog = WaitForDialog(program->Pid(), title);
        // A missing dialog yields a fixed text rather than a null handle, so EXPECT_EQ comparisons
        // fail and show it.
        if (!dialog) return "(no dialog)";
        // The text is read before the button is pressed, because the dialog is gone afterwards.
        std::string text = DialogText(dialog);
        EXPECT_TRUE(PressButton(dialog, button)) << text;
        WaitWindowGone(dialog);
        return text;
    }

    void Close(HWND wnd) {
        Post(wnd, WM_CLOSE);
        // The program must have exited within ProgramWait; the tests read Preferences.ini only
        // after this returns.
        EXPECT_TRUE(program->WaitExit(ProgramWait));
    }

    Sandbox box;
    std::unique_ptr<Program> program;
};

// The same edits are made twice: once through the window and once through TPreferencesFile from
// the same seed. The two saved files must then match, apart from the save moment and the
// scrambling of credentials.
TEST_F(PrefsWindow, EditsAreSavedAsTheDataLayerWritesThem) {
    HWND wnd = Open({"P"});
    ASSERT_TRUE(wnd);

    ASSERT_TRUE(ShowTab(wnd, "Events"));
    Click(Visible(wnd, "Button", "Stay On Top"));
    Click(Visible(wnd, "Button", "Display Fade Effects"));
    HWND thisSound = Visible(wnd, "Button", "Play this sound");
    Click(thisSound);
    // Posted clicks take effect later, so the state is polled.
    EXPECT_TRUE(WaitUntil([&] { return Checked(thisSound); }, 30s));
    // Choosing "Play this sound" must leave "Play default sound, or" unchecked.
    EXPECT_FALSE(Checked(Visible(wnd, "Button", "Play default sound, or")));

    ASSERT_TRUE(ShowTab(wnd, "Email Setup"));
    Type(EditBeside(wnd, "SMTP Server"), "mail.station.example");
    Type(EditBeside(wnd, "To Email"), "ops@station.example");
    Click(Visible(wnd, "Button", "My SMTP Server Requires Authentication"));
    HWND login = EditBeside(wnd, "Login");
    // The Login edit is waited on until it is enabled, which happens after the authentication box
    // is clicked; only then is the login typed.
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(login); }, 30s));
    Type(login, "observer");

    ASSERT_TRUE(ShowTab(wnd, "Work Days"));
    Click(Visible(wnd, "Button", "Sat"));

    ASSERT_TRUE(ShowTab(wnd, "Startup/Logging"));
    HWND advanced = Visible(wnd, "Button", "Do not log advanced info");
    Click(advanced);
    // The box starts checked in this sandbox; unchecking it corresponds to LogEventsOnly = false
    // below.
    EXPECT_TRUE(WaitUntil([&] { return !Checked(advanced); }, 30s));

    Close(wnd);

    // The same values through the data layer, from the same file.
    Sandbox reference;
    WriteFile(reference.Path("Preferences.ini"), Seed);
    scheduler::TPreferencesFile file;
    file.SettingsDir = file.ProgramDir = file.ExeDir = file.LongDir = reference.Dir();
    file.RunProgram = nullptr;
    scheduler::TPreferences p;
    ASSERT_TRUE(file.LoadPreferences(p));
    p.StayOnTop = true;
    p.ShowFade = false;
    p.ThisSound = true;
    p.DefaultSound = false;
    p.SMTPServer = "mail.station.example";
    p.SMTPRecipients = "ops@station.example";
    p.SMTPAuthentication = true;
    p.SMTPLogon = "observer";
    // This is the value the data layer is expected to hold after the window's single click on Sat.
    p.WorkDays = 63;
    p.LogEventsOnly = false;
    ASSERT_TRUE(file.SavePreferences(p));

    const std::string written = ReadFile(box.Path("Preferences.ini"));
    // The window's file must still carry the save moment, even though Comparable drops that line.
    EXPECT_TRUE(Contains(written, "PDT="));
    EXPECT_EQ(Comparable(written), Comparable(ReadFile(reference.Path("Preferences.ini"))));
    // This guards against both sides matching while the login is missing: after unscrambling, the
    // login must be present in clear.
    EXPECT_TRUE(Contains(Comparable(written), "SMTPLogon=observer\r"));
}

TEST_F(PrefsWindow, TheServicesPageInstallsStartsStopsAndRemoves) {
    // Both services this page manages are handed to the guard for the length of the test.
    ServiceGuard guard{scheduler::MainServiceName, scheduler::LogonServiceName};
    // The services page works on executables copied beside scheduler.exe.
    box.CopyPeer("Ticksvc.exe");
    box.CopyPeer("TickLogon.exe");
    HWND wnd = Open({"P", "S"});
    ASSERT_TRUE(wnd);

    // Finds the two status labels by prefix and joins their texts. Until both labels exist it
    // returns "(no lines)", which keeps the waits below polling.
    auto lines = [&] {
        HWND main = nullptr, logon = nullptr;
        for (HWND label : Controls(wnd, "Static")) {
            const std::string text = WindowText(label);
            if (text.rfind(scheduler::MainServicePrefix, 0) == 0) main = label;
            if (text.rfind(scheduler::LogonServicePrefix, 0) == 0) logon = label;
        }
        return main && logon ? WindowText(main) + " | " + WindowText(logon) : std::string("(no lines)");
    };
    auto expectLines = [&](const std::string& state) {
        // For example, "Running (LocalSystem)" gives "Vantick Service: Running (LocalSystem) |
        // Vantick LOGON Service: Running (LocalSystem)". A service state change can be slow, hence
        // the 90-second wait.
        const std::string expected =
            state == "Not Installed" ? "Vantick Service: Not Installed | Vantick LOGON Service: Not Installed"
                                     : "Vantick Service: " + state + " | Vantick LOGON Service: " + state;
        EXPECT_TRUE(WaitUntil([&] { return lines() == expected; }, 90s)) << lines();
    };
    auto button = [&](const char* caption) { return Visible(wnd, "Button", caption); };

    expectLines("Not Installed");
    Click(button("Install Service"));
    expectLines("Stopped (LocalSystem)");
    // Repeating an action in a state where it has nothing to do must answer with an information
    // box.
    Click(button("Install Service"));
    EXPECT_EQ(Answer("OK", "Information"), "Services Already Installed.");

    Click(button("Start Service"));
    expectLines("Running (LocalSystem)");

    Click(button("Stop Service"));
    expectLines("Stopped (LocalSystem)");
    Click(button("Stop Service"));
    EXPECT_EQ(Answer("OK", "Information"), "Services Already Stopped.");

    Click(button("Remove Service"));
    expectLines("Not Installed");
    // Besides the labels, the service control manager itself must no longer know either service
    // name.
    EXPECT_TRUE(WaitUntil([] { return ServiceGone("Deskvant") && ServiceGone("DeskvantLogon"); }, 30s));
    Click(button("Remove Service"));
    EXPECT_EQ(Answer("OK", "Information"), "Services Not Installed.");
    Close(wnd);
}

TEST_F(PrefsWindow, StartAtLogonIsRemovedAndRegisteredAgain) {
    HWND wnd = Open({"P"});
    ASSERT_TRUE(wnd);
    ASSERT_TRUE(ShowTab(wnd, "Startup/Logging"));
    // The window's showing registers the runner for all users.
    EXPECT_TRUE(WaitUntil([] { return Registered(HKEY_LOCAL_MACHINE); }, 30s));

    HWND doNot = Visible(wnd, "Button", "Do NOT start Vantick automatically on logon");
    HWND hide = Visible(wnd, "Button", "Hide Tray-Icon (Vantick will still be running)");
    Click(doNot);
    // Checking "Do NOT start" asks for confirmation first; Yes must clear the HKEY_LOCAL_MACHINE
    // value and disable the hide-icon box.
    EXPECT_TRUE(Contains(Answer("Yes", "Information"), "Are you sure?"));
    EXPECT_TRUE(
        WaitUntil([&] { return RunValue(HKEY_LOCAL_MACHINE).empty() && !IsWindowEnabled(hide); }, 30s));
    // No per-user value is left either.
    EXPECT_EQ(RunValue(HKEY_CURRENT_USER), "");

    Click(doNot); // unchecked: registered again
    EXPECT_TRUE(WaitUntil([] { return Registered(HKEY_LOCAL_MACHINE); }, 30s));
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(hide) != FALSE; }));

    // No keeps the start, and the box unchecked.
    DeleteRunValues();
    Click(doNot);
    Answer("No", "Information");
    EXPECT_TRUE(WaitUntil([] { return Registered(HKEY_LOCAL_MACHINE); }, 30s));
    EXPECT_TRUE(WaitUntil([&] { return !Checked(doNot); }));

    // The current user only: one Run value, under the user's key.
    Click(Visible(wnd, "Button", "Vantick runs for current user only"));
    EXPECT_TRUE(
        WaitUntil([] { return Registered(HKEY_CURRENT_USER) && RunValue(HKEY_LOCAL_MACHINE).empty(); }));
    EXPECT_EQ(RunValue(HKEY_LOCAL_MACHINE), "");
    Close(wnd);
    // The choice reaches the file as StartupAllUsers=0 once the window has closed.
    EXPECT_TRUE(Contains(ReadFile(box.Path("Preferences.ini")), "StartupAllUsers=0"));
}

TEST_F(PrefsWindow, AChosenTrayIconIsSavedAndTheRunnerHearsIt) {
    // A 16 x 16 icon of one colour.
    std::string ico("\0\0\1\0\1\0\x10\x10\0\0\1\0\x20\0\0\0\0\0\x16\0\0\0", 22);
    // The height is 32 for a 16-pixel icon because an icon's header height counts the colour image
    // and its mask together.
    BITMAPINFOHEADER header{sizeof(BITMAPINFOHEADER), 16, 32, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    std::string image(reinterpret_cast<const char*>(&header), sizeof header);
    // The colour image is 16 × 16 pixels at 4 bytes each (1024 bytes). The mask is 16 rows of 4
    // bytes, since 16 one-bit pixels are padded to 32 bits (64 bytes).
    image += std::string(16 * 16 * 4, '\x7f') + std::string(16 * 4, '\0');
    const uint32_t size = static_cast<uint32_t>(image.size());
    // The directory entry's 4-byte size field, at offset 14 of the file, gets the image size: 40 +
    // 1024 + 64 = 1128 bytes.
    ico.replace(14, 4, reinterpret_cast<const char*>(&size), 4);
    WriteFile(box.Path("station.ico"), ico + image);

    HWND wnd = Open({"P"});
    ASSERT_TRUE(wnd);
    ASSERT_TRUE(ShowTab(wnd, "Startup/Logging"));
    // The runner the window started has heard nothing of the icon yet.
    ASSERT_TRUE(WaitForFile(box.Path("Tickrun.cmdline.txt"), ProgramWait));
    Click(Visible(wnd, "Button", "Icon..."));
    HWND dialog = WaitForDialog(program->Pid(), "");
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(AnswerFileDialog(dialog, box.Path("station.ico")));
    EXPECT_TRUE(WaitForFileText(box.Path("Tickrun.messages.txt"), "1026", 30s))
        << ReadFile(box.Path("Tickrun.messages.txt"));
    // The full sandbox path of the chosen file is what the file must hold.
    EXPECT_TRUE(WaitForFileText(box.Path("Preferences.ini"), "TrayIcon=" + box.Path("station.ico"), 30s));
    Close(wnd);
}

TEST_F(PrefsWindow, ATestEmailStartsTheMailCompanionWithTheQuotedRecipients) {
    box.CopyPeer("TickMail.exe");
    HWND wnd = Open({"P"});
    ASSERT_TRUE(wnd);
    ASSERT_TRUE(ShowTab(wnd, "Email Setup"));
    // Spaces and a second TESTEMAIL word in the field check the quoting: the whole field must
    // reach the companion as one quoted argument after TESTEMAIL1.
    Type(EditBeside(wnd, "To Email"), "ops@station.example TESTEMAIL2 x");
    Click(Visible(wnd, "Button", "Send Test Email"));
    // The box asks whether to view the email log; No leaves the window as it was.
    const std::string question = Answer("No", "Vantick");
    EXPECT_TRUE(Contains(question, "Message Processed") && Contains(question, "view the email log?"))
        << question;
    // The window asks after a fixed wait, not when the companion has started.
    EXPECT_TRUE(WaitForFileText(box.Path("TickMail.cmdline.txt"), "\r\n", ProgramWait));
    // The wait for a line break ensures the line is complete before the whole file is compared.
    EXPECT_EQ(ReadFile(box.Path("TickMail.cmdline.txt")),
              "TESTEMAIL1 \"ops@station.example TESTEMAIL2 x\"\r\n");
    // Saved before the mail went.
    EXPECT_TRUE(
        Contains(ReadFile(box.Path("Preferences.ini")), "SMTPRecipients=ops@station.example TESTEMAIL2 x"));
    Close(wnd);
}

TEST_F(PrefsWindow, HolidaysChosenInThePickerAndCalendarAreSaved) {
    HWND wnd = Open({"P"});
    ASSERT_TRUE(wnd);
    ASSERT_TRUE(ShowTab(wnd, "Work Days"));
    Click(Visible(wnd, "Button", "Holidays..."));
    HWND picker = nullptr;
    WaitUntil(
        [&] { return (picker = FindTopWindow("Vantick Holiday Manager", "", program->Pid())) != nullptr; },
        30s);
    ASSERT_TRUE(picker);
    // Enter takes the day the calendar shows: today.
    const std::string today = vcl::IntToStr(static_cast<int>(vcl::Date()));
    // Counts the holiday list's rows; each attempt runs only while the list is still empty.
    const auto rows = [&] { return ListViewRows(FindControl(picker, WC_LISTVIEWA)).size(); };
    // With no window manager, Wine may hand the activation back to the holiday
    // manager a moment after the calendar shows, which closes the calendar as a
    // click elsewhere would; then nothing was chosen and it is opened again.
    for (int attempt = 0; attempt < 3 && rows() == 0; ++attempt) {
        if (attempt > 0) std::printf("the calendar closed before Enter; opened again\n");
        // Sent from a thread of its own, the click returns when the Add handler
        // has ended: a calendar that closed before it was seen ends the wait too.
        HWND add = Visible(picker, "Button", "&Add...");
        ASSERT_TRUE(add);
        std::atomic<bool> handled{false};
        std::thread adder([&] {
            // A 60-second timeout on the sent click bounds how long the thread can block if the
            // Add handler never returns.
            Send(add, BM_CLICK, 0, 0, 60s);
            handled = true;
        });
        HWND calendar = nullptr;
        const auto shown = [&] {
            calendar = FindTopWindow("", "TfmCalendar", program->Pid());
            return calendar && IsWindowVisible(calendar);
        };
        // Stops as soon as the calendar is visible or the Add handler has already returned without
        // it.
        WaitUntil([&] { return shown() || handled; }, 30s);
        if (shown()) {
            HWND month = FindControl(calendar, "TCalendar97");
            EXPECT_TRUE(month);
            // Painted: the calendar has its final size, and the window is the
            // calendar with one pixel round it, no blank band.
            RedrawWindow(month, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
            // Sending WM_NULL returns only after the calendar's thread has handled what came
            // before it, including the repaint.
            Send(month, WM_NULL);
            const auto fitted = [&] {
                RECT outer{}, inner{};
                GetClientRect(calendar, &outer);
                GetClientRect(month, &inner);
                // The calendar window's client area must be exactly 2 pixels wider and taller than
                // the month control, e.g. a 200 × 150 month in a 202 × 152 window.
                return outer.right == inner.right + 2 && outer.bottom == inner.bottom + 2;
            };
            WaitUntil([&] { return fitted() || !IsWindowVisible(calendar); }, 10s);
            if (IsWindowVisible(calendar)) {
                EXPECT_TRUE(fitted());
                EXPECT_TRUE(PressKeys(month, {VK_RETURN}));
            }
        }
        // Each attempt's thread is joined before the rows are counted again, so clicks from two
        // attempts never overlap.
        adder.join();
    }
    EXPECT_TRUE(WaitUntil([&] { return rows() == 1; }, 30s));
    Click(Visible(picker, "Button", "&Ok"));
    EXPECT_TRUE(WaitForFileText(box.Path("Preferences.ini"), "Holidays=" + today, 30s))
        << ReadFile(box.Path("Preferences.ini"));
    Close(wnd);
}

TEST_F(PrefsWindow, CtrlAltAShowsTheAutoLogonTabWhoseSettingsTheCompanionApplies) {
    box.CopyPeer("tickcmd.exe");
    HWND wnd = Open({"P"});
    ASSERT_TRUE(wnd);
    HWND tabs = Tabs(wnd);
    const auto before = TabTexts(tabs);
    // The Auto Logon tab is absent when the window opens.
    EXPECT_EQ(std::count(before.begin(), before.end(), "Auto Logon Computer"), 0);

    std::vector<std::string> after;
    // PressKeys repeats its check until exactly one more tab exists after Ctrl+Alt+A.
    ASSERT_TRUE(PressKeys(tabs, {'A'}, kCtrl | kAlt, [&] {
        after = TabTexts(tabs);
        return after.size() == before.size() + 1;
    }));
    // Nothing lies over the longer tab row, the clock included.
    for (int i = 0; i < static_cast<int>(after.size()); ++i) {
        // Each tab's screen rectangle is tested against every visible control other than the tab
        // control, its children or its parents. Any overlap is reported with the control's class
        // and text and the tab's name.
        const RECT tab = TabRect(tabs, i);
        for (HWND control : Controls(wnd)) {
            RECT r{}, both{};
            GetWindowRect(control, &r);
            if (IsWindowVisible(control) && control != tabs && !IsChild(tabs, control) &&
                !IsChild(control, tabs) && IntersectRect(&both, &r, &tab))
                ADD_FAILURE() << ClassOf(control) << " \"" << WindowText(control) << "\" covers the tab "
                              << after[static_cast<size_t>(i)];
        }
    }
    ASSERT_TRUE(ShowTab(wnd, "Auto Logon Computer"));
    Click(Visible(wnd, "Button", "Enable MS Windows Automatic Logon using credentials below"));
    Type(EditBeside(wnd, "Username"), "observer");

    // The tab hides again; its values stay.
    ASSERT_TRUE(PressKeys(tabs, {'A'}, kCtrl | kAlt, [&] { return TabTexts(tabs).size() == before.size(); }));

    Close(wnd);
    const std::string saved = ReadFile(box.Path("Preferences.ini"));
    EXPECT_TRUE(Contains(saved, "AutoLogonEnabled=1")) << saved;
    // A line with an empty user would end right after the equals sign; the typed username must
    // have been saved.
    EXPECT_FALSE(Contains(saved, "AutoLogonUser=\r")) << saved;
    // After the window has closed, the autologon companion must have been started with AUTOLOGON
    // ENABLE.
    EXPECT_TRUE(WaitForFileText(box.Path("tickcmd.cmdline.txt"), "AUTOLOGON ENABLE", 30s));
}

TEST_F(PrefsWindow, TheRightsCompanionGetsTheUserAndDomain) {
    box.CopyPeer("TickGrant.exe");
    HWND wnd = Open({"P"});
    ASSERT_TRUE(wnd);
    ASSERT_TRUE(ShowTab(wnd, "Remote Desktop"));
    Click(Visible(wnd, "Button", "Enable privileges for this user"));
    // With the Username field empty, the enable button stops at this message.
    EXPECT_EQ(Answer("OK", "Information"), "Username is required.");

    Type(EditBeside(wnd, "Username"), "observer");
    Type(EditBeside(wnd, "Domain"), "SOLAR");
    Click(Visible(wnd, "Button", "Remove privileges for this user"));
    EXPECT_EQ(Answer("OK", "Information"), "Command Completed");
    EXPECT_TRUE(WaitForFileText(box.Path("TickGrant.cmdline.txt"), "DISABLE", 30s));
    // The arguments are the action followed by the user and the domain, each quoted.
    EXPECT_EQ(ReadFile(box.Path("TickGrant.cmdline.txt")), "DISABLE \"observer\" \"SOLAR\"\r\n");
    Close(wnd);
}

} // namespace
