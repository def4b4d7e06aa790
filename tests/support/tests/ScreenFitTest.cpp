// Every program's windows as the operator meets them on a screen of large fonts
// (120 pixels per inch) and on a small screen (1024 x 768), through the class
// library stand-in's seams in the programs' environment: no text cut or
// covered, no window beyond the screen.
#include "Harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <memory>
#include <set>
#include <sstream>

using namespace harness;

namespace {

struct ProgramCase {
    const char* name;
    const char* exe;
    std::vector<std::string> args;
    const char* windowClass;
    bool pages; // every tab of every page control is shown in turn
};

const ProgramCase kPrograms[] = {
    {"stationsetup", "stationsetup.exe", {}, "TForm1", false},
    {"obsplanner", "obsplanner.exe", {}, "TForm1", false},
    {"bandlister", "bandlister.exe", {}, "TForm1", false},
    {"scopeview", "scopeview.exe", {}, "TImageForm", false},
    {"dailycurves", "dailycurves.exe", {}, "TForm1", false},
    {"fluxview", "fluxview.exe", {}, "TForm1", false},
    {"scheduler_list", "scheduler.exe", {}, "TfmReminder", false},
    {"scheduler_editor", "scheduler.exe", {"N"}, "TfmReminder", true},
    {"scheduler_preferences", "scheduler.exe", {"P"}, "TfmReminder", true},
};

constexpr int kDpi = 120;
constexpr int kScreenWidth = 1024, kScreenHeight = 768;

struct Screen {
    const char* name;
    int dpi;
    bool small;
};
const Screen kLargeFonts{"LargeFonts", kDpi, false}, kSmallScreen{"SmallScreen", 96, true};

int Scaled(int value) {
    return MulDiv(value, kDpi, 96);
}

std::string Describe(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    std::ostringstream out;
    out << ClassOf(wnd) << " \"" << WindowText(wnd) << "\" (" << r.left << "," << r.top << " "
        << r.right - r.left << "x" << r.bottom - r.top << ")";
    return out.str();
}

// The extent of a control's text in its own font, as the program measures it.
SIZE TextExtent(HWND control) {
    static const UINT query = RegisterWindowMessageA("StationLayer.TextExtent");
    const auto answer = static_cast<DWORD>(Send(control, query));
    return SIZE{LOWORD(answer), HIWORD(answer)};
}

bool Intersect(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

// Windows that hold other controls or lie behind them: not neighbours a text can cover.
bool IsContainer(HWND wnd) {
    static const std::set<std::string> containers = {
        "TGroupBox", "TPanel",          "TBevel",          "TTabSheet",         "TSplitter",
        "TImage",    "SysTabControl32", "ToolbarWindow32", "msctls_statusbar32"};
    if (containers.count(ClassOf(wnd))) return true;
    const LONG style = GetWindowLongA(wnd, GWL_STYLE);
    if (ClassOf(wnd) == "Button" && (style & BS_TYPEMASK) == BS_GROUPBOX) return true;
    if (ClassOf(wnd) == "Static" && WindowText(wnd).empty()) return true;
    return GetWindow(wnd, GW_CHILD) != nullptr;
}

class Checker {
  public:
    explicit Checker(HWND top) : top_(top) {
        GetClientRect(top, &client_);
        MapWindowPoints(top, nullptr, reinterpret_cast<POINT*>(&client_), 2);
    }

    // The texts of the window's visible controls; each problem once.
    void CheckTexts() {
        for (HWND control : Controls(top_)) {
            if (!IsWindowVisible(control)) continue;
            RECT r{};
            GetWindowRect(control, &r);
            if (!Intersect(r, client_)) continue; // laid out beyond the client area on purpose
            const std::string kind = ClassOf(control), text = WindowText(control);
            if (text.empty()) continue;
            const LONG style = GetWindowLongA(control, GWL_STYLE);
            if (kind == "Static")
                CheckLabel(control, r, style, text);
            else if (kind == "Button" || kind == "TGroupBox")
                CheckButton(control, r, style, kind);
        }
    }

    std::set<std::string> problems;

  private:
    void CheckLabel(HWND label, const RECT& r, LONG style, const std::string& text) {
        const LONG type = style & SS_TYPEMASK;
        // Wrapping labels and pictures do not hold one line of text.
        if ((type != SS_LEFTNOWORDWRAP && type != SS_CENTER && type != SS_RIGHT) ||
            text.find('\n') != std::string::npos)
            return;
        const SIZE extent = TextExtent(label);
        const int width = r.right - r.left;
        if (extent.cx > width || extent.cy > r.bottom - r.top + 1) {
            problems.insert("cut: " + Describe(label) + " needs " + std::to_string(extent.cx) + "x" +
                            std::to_string(extent.cy));
        }
        RECT textRect = r;
        if (type == SS_RIGHT)
            textRect.left = r.right - extent.cx;
        else if (type == SS_CENTER)
            textRect.left = r.left + (width - extent.cx) / 2;
        // The cell's last column and row are the glyphs' spacing, drawn blank.
        textRect.right = textRect.left + extent.cx - 1;
        textRect.bottom = textRect.top + extent.cy - 1;
        HWND parent = GetParent(label);
        for (HWND other = GetWindow(parent, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
            if (other == label || !IsWindowVisible(other) || IsContainer(other)) continue;
            RECT o{};
            GetWindowRect(other, &o);
            if (Intersect(textRect, o))
                problems.insert("covered: " + Describe(label) + " over " + Describe(other));
        }
    }

    void CheckButton(HWND button, const RECT& r, LONG style, const std::string& kind) {
        const LONG type = style & BS_TYPEMASK;
        const SIZE extent = TextExtent(button);
        int room = r.right - r.left - Scaled(4); // the frame of a push button
        if (kind == "TGroupBox" || type == BS_GROUPBOX)
            room = r.right - r.left - 10; // the caption starts 8 pixels in
        else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                 type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE)
            room = r.right - r.left - Scaled(13) - Scaled(4); // the box and the gap after it
        if (extent.cx > room || extent.cy > r.bottom - r.top)
            problems.insert("cut: " + Describe(button) + " needs " + std::to_string(extent.cx) + "x" +
                            std::to_string(extent.cy));
    }

    HWND top_;
    RECT client_{};
};

// The title bar at 120 pixels per inch: the caption in the system's caption
// font at that resolution, beside the icon and the buttons, within the window.
void CheckCaption(HWND wnd, std::set<std::string>& problems) {
    const std::string caption = WindowText(wnd);
    if (caption.empty()) return;
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    LOGFONTA font = metrics.lfCaptionFont;
    font.lfHeight = MulDiv(font.lfHeight, kDpi, GetDeviceCaps(GetDC(nullptr), LOGPIXELSY));
    HFONT handle = CreateFontIndirectA(&font);
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, handle);
    SIZE extent{};
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    DeleteObject(handle);
    const LONG style = GetWindowLongA(wnd, GWL_STYLE);
    int buttons = (style & WS_SYSMENU) ? 2 : 0; // the icon and the close button
    if (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)) buttons += 2;
    RECT r{};
    GetWindowRect(wnd, &r);
    const int room = r.right - r.left - buttons * Scaled(metrics.iCaptionWidth) - Scaled(8);
    if (extent.cx > room)
        problems.insert("caption cut: " + Describe(wnd) + " needs " + std::to_string(extent.cx) + " of " +
                        std::to_string(room));
}

// The visible captioned top-level windows of a process.
std::vector<HWND> WindowsOf(DWORD pid) {
    std::vector<HWND> found;
    for (HWND wnd : TopLevelWindows(pid)) {
        RECT r{};
        GetWindowRect(wnd, &r);
        if (IsWindowVisible(wnd) && (GetWindowLongA(wnd, GWL_STYLE) & WS_CAPTION) == WS_CAPTION && r.right > r.left)
            found.push_back(wnd);
    }
    return found;
}

// Shows each tab of each page control in turn (nested ones too) and checks the texts each time.
void CheckEveryPage(HWND top, Checker& checker, std::set<HWND>& visited) {
    checker.CheckTexts();
    for (HWND tabs : Controls(top, WC_TABCONTROLA)) {
        if (!IsWindowVisible(tabs) || visited.count(tabs)) continue;
        visited.insert(tabs);
        const int count = static_cast<int>(Send(tabs, TCM_GETITEMCOUNT));
        for (int i = 0; i < count; ++i) {
            SelectTab(tabs, i);
            Send(top, WM_NULL); // the page is shown once the program has handled the change
            CheckEveryPage(top, checker, visited);
        }
    }
}

void SetSeams(const Screen& screen) {
    SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", std::to_string(screen.dpi).c_str());
    SetEnvironmentVariableA("STATIONLAYER_SCREEN", screen.small ? "1024x768" : nullptr);
}

constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kFormStateKey[] = "SOFTWARE\\Quillmoor\\Deskvant\\FormState";

// What the scheduler's windows leave in the registry.
void ForgetSchedulerState() {
    for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
        HKEY key = nullptr;
        if (RegOpenKeyExA(root, kRunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
            RegDeleteValueA(key, "Tickrun");
            RegCloseKey(key);
        }
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, kFormStateKey);
}

class ScreenFit : public ::testing::TestWithParam<std::tuple<ProgramCase, Screen>> {};

TEST_P(ScreenFit, TextsAreWholeAndWindowsOnTheScreen) {
    const auto& [program, screen] = GetParam();
    Sandbox box;
    for (const char* file : {"autosched.cfg", "params.cfg", "sorvanta.cfg", "wwwpar.cfg"})
        box.Copy(std::string(STATION_DEMO_STATION) + "\\" + file);
    for (const char* file : {"PLANETS.NDX", "PLANETS.DAT"})
        box.Copy(std::string(STATION_PLANNER_SERIES) + "\\" + file);
    for (const char* folder : {"Images", "LightCurves"})
        CreateDirectoryA(box.Path(folder).c_str(), nullptr);
    const std::string exe = box.Copy(BinDir() + "\\" + program.exe);
    const bool scheduler = std::string(program.exe) == "scheduler.exe";
    if (scheduler) {
        box.CopyPeer("Tickrun.exe");
        ForgetSchedulerState();
    }

    SetSeams(screen);
    auto running = std::make_unique<Program>(exe, program.args, box.Dir());
    SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", nullptr);
    SetEnvironmentVariableA("STATIONLAYER_SCREEN", nullptr);

    HWND main = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            main = FindTopWindow("", program.windowClass, running->Pid());
            return main && IsWindowVisible(main);
        },
        ProgramWait))
        << program.name << " showed no window";
    // Its start is done once it answers. (A program busy for seconds counts as hung,
    // and the harness's sends give up on it at once.)
    ASSERT_TRUE(WaitUntil(
        [&] {
            DWORD_PTR answer = 0;
            return SendMessageTimeoutA(main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer) != 0;
        },
        ProgramWait))
        << program.name << " does not answer";

    std::set<std::string> problems;
    for (HWND wnd : WindowsOf(running->Pid())) {
        if (screen.small) {
            RECT r{};
            GetWindowRect(wnd, &r);
            if (r.left < 0 || r.top < 0 || r.right > kScreenWidth || r.bottom > kScreenHeight)
                problems.insert("beyond the screen: " + Describe(wnd));
            continue;
        }
        CheckCaption(wnd, problems);
        Checker checker(wnd);
        std::set<HWND> visited;
        if (program.pages && wnd == main)
            CheckEveryPage(wnd, checker, visited);
        else
            checker.CheckTexts();
        problems.insert(checker.problems.begin(), checker.problems.end());
    }
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << program.name << " on " << screen.name << ":" << all;

    running.reset();
    if (scheduler) ForgetSchedulerState();
}

INSTANTIATE_TEST_SUITE_P(Programs, ScreenFit,
                         ::testing::Combine(::testing::ValuesIn(kPrograms),
                                            ::testing::Values(kLargeFonts, kSmallScreen)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
