// Every window an operator can open, as met on a screen of large fonts (120
// pixels per inch) and on a small screen (1024 x 768 with a task bar along its
// bottom), through the class library stand-in's seams in the programs'
// environment: each window within the work area, no text cut or covered (tab
// captions and list-view columns too). One program start per case and screen
// (about a second under Wine); each case opens its program's further windows
// in turn and checks every window the program shows after each step.
#include "Harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <sstream>
#include <utility>

using namespace harness;

namespace {

constexpr int kDpi = 120;

struct Screen {
    const char* name;
    int dpi;
    const char* seam; // STATIONLAYER_SCREEN, or nullptr for the session's own screen
    int width, height, taskBar;
};
const Screen kLargeFonts{"LargeFonts", kDpi, nullptr, 0, 0, 0};
const Screen kSmallScreen{"SmallScreen", 96, "1024x768,40", 1024, 768, 40};

int Scaled(int value, int dpi) {
    return MulDiv(value, dpi, 96);
}

std::string Describe(HWND wnd) {
    RECT r{};
    GetWindowRect(wnd, &r);
    std::ostringstream out;
    out << ClassOf(wnd) << " \"" << WindowText(wnd) << "\" (" << r.left << "," << r.top << " "
        << r.right - r.left << "x" << r.bottom - r.top << ")";
    return out.str();
}

// Which columns of a button's face, as the screen shows it, hold text: darker
// than halfway between the face and the text's darkest pixel, first to last.
struct Caption {
    std::string columns;
    int darkest = 0; // the sum of the darkest pixel's red, green and blue
};

Caption DrawnCaption(HWND button) {
    RECT r{};
    GetWindowRect(button, &r);
    const int width = r.right - r.left, height = r.bottom - r.top;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, r.left, r.top, SRCCOPY);
    auto light = [&](int x, int y) {
        const COLORREF c = GetPixel(memory, x, y);
        return GetRValue(c) + GetGValue(c) + GetBValue(c);
    };
    const int face = light(4, 4);
    Caption caption;
    caption.darkest = face;
    std::vector<int> darkest(static_cast<size_t>(std::max(width, 0)), face);
    for (int x = 4; x < width - 4; ++x)
        for (int y = 4; y < height - 4; ++y) {
            darkest[x] = std::min(darkest[x], light(x, y));
            caption.darkest = std::min(caption.darkest, darkest[x]);
        }
    for (int x = 4; x < width - 4; ++x)
        caption.columns += darkest[x] < (face + caption.darkest) / 2 ? '#' : '.';
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    const size_t first = caption.columns.find('#'), last = caption.columns.rfind('#');
    caption.columns = first == std::string::npos ? "" : caption.columns.substr(first, last - first + 1);
    return caption;
}

// The extent of a control's text (or of a given text) in the control's own font,
// as the program measures it.
SIZE TextExtent(HWND control, const std::string& text = "") {
    static const UINT query = RegisterWindowMessageA("StationLayer.TextExtent");
    ATOM atom = text.empty() ? 0 : GlobalAddAtomA(text.substr(0, 255).c_str());
    const auto answer = static_cast<DWORD>(Send(control, query, 0, atom));
    if (atom) GlobalDeleteAtom(atom);
    return SIZE{LOWORD(answer), HIWORD(answer)};
}

bool Intersect(const RECT& a, const RECT& b) {
    RECT both{};
    return IntersectRect(&both, &a, &b) != FALSE;
}

std::string Size(SIZE s) {
    return std::to_string(s.cx) + "x" + std::to_string(s.cy);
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

// The window's ancestors up to the desktop, itself first.
std::vector<HWND> Lineage(HWND wnd) {
    std::vector<HWND> chain;
    for (; wnd; wnd = GetParent(wnd)) {
        chain.push_back(wnd);
        if (!(GetWindowLongA(wnd, GWL_STYLE) & WS_CHILD)) break;
    }
    return chain;
}

// True when a is drawn over b: where their lines part, a's branch comes first in z order.
bool DrawnOver(HWND a, HWND b) {
    const std::vector<HWND> la = Lineage(a), lb = Lineage(b);
    for (HWND ca : la)
        for (size_t j = 0; j < lb.size(); ++j) {
            if (ca != lb[j] || j == 0) continue;
            HWND branchB = lb[j - 1], branchA = nullptr;
            for (size_t i = 0; i < la.size(); ++i)
                if (la[i] == ca && i > 0) branchA = la[i - 1];
            if (!branchA || branchA == branchB) return false; // one holds the other
            for (HWND w = GetWindow(ca, GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT)) {
                if (w == branchA) return true;
                if (w == branchB) return false;
            }
            return false;
        }
    return false;
}

RECT RemoteRect(HWND control, UINT message, WPARAM index, LONG left = 0) {
    RECT r{left, 0, 0, 0};
    RemoteMemory memory(control, sizeof(RECT));
    memory.Write(&r, sizeof r);
    if (!memory.Valid() || !Send(control, message, index, reinterpret_cast<LPARAM>(memory.Address())))
        return RECT{};
    memory.Read(&r, sizeof r);
    return r;
}

std::string ColumnCaption(HWND listView, int column) {
    RemoteMemory memory(listView, sizeof(LVCOLUMNA) + 256);
    LVCOLUMNA item{};
    item.mask = LVCF_TEXT;
    item.pszText = static_cast<char*>(memory.Address(sizeof(LVCOLUMNA)));
    item.cchTextMax = 255;
    memory.Write(&item, sizeof item);
    char text[256] = {};
    if (Send(listView, LVM_GETCOLUMNA, static_cast<WPARAM>(column),
             reinterpret_cast<LPARAM>(memory.Address())))
        memory.Read(text, 255, sizeof(LVCOLUMNA));
    return text;
}

// A value of a form the column is laid out for (a date, a time, a number),
// not a title of the operator's own, which is as long as it was typed.
bool FixedForm(const std::string& text) {
    const auto digits = std::count_if(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits > 0 &&
           2 * digits >= static_cast<long>(text.size() - std::count(text.begin(), text.end(), ' '));
}

class Checker {
  public:
    Checker(HWND top, int dpi) : top_(top), dpi_(dpi) {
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
            if (kind == WC_TABCONTROLA) CheckTabs(control);
            if (kind == WC_LISTVIEWA) CheckColumns(control);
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
    // A glyph's ink may reach a pixel beyond its advance; Wine's static control
    // clips it there, so a text needs that pixel inside its box.
    static constexpr int kInk = 1;

    void CheckLabel(HWND label, const RECT& r, LONG style, const std::string& text) {
        const LONG type = style & SS_TYPEMASK;
        // Wrapping labels and pictures do not hold one line of text.
        if ((type != SS_LEFTNOWORDWRAP && type != SS_CENTER && type != SS_RIGHT) ||
            text.find('\n') != std::string::npos)
            return;
        const SIZE extent = TextExtent(label);
        const int width = r.right - r.left;
        if (extent.cx + kInk > width || extent.cy > r.bottom - r.top + 1)
            problems.insert("cut: " + Describe(label) + " needs " + Size(extent));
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
            // A label paints its whole box: one drawn over a control hides what lies under it.
            else if (Intersect(r, o) && DrawnOver(label, other))
                problems.insert("hidden: " + Describe(other) + " under the box of " + Describe(label));
        }
    }

    void CheckButton(HWND button, const RECT& r, LONG style, const std::string& kind) {
        const LONG type = style & BS_TYPEMASK;
        const SIZE extent = TextExtent(button);
        // The frame of a push button, and the text a pixel further right and
        // down while the button is disabled.
        int room = r.right - r.left - Scaled(4, dpi_) - (IsWindowEnabled(button) ? 0 : 1);
        if (kind == "TGroupBox" || type == BS_GROUPBOX)
            room = r.right - r.left - 10; // the caption starts 8 pixels in
        else if (type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_RADIOBUTTON ||
                 type == BS_AUTORADIOBUTTON || type == BS_3STATE || type == BS_AUTO3STATE)
            room = r.right - r.left - Scaled(13, dpi_) - Scaled(4, dpi_); // the box and the gap after it
        if (extent.cx + kInk > room || extent.cy > r.bottom - r.top)
            problems.insert("cut: " + Describe(button) + " needs " + Size(extent));
    }

    // No control drawn over a tab's caption.
    void CheckTabs(HWND tabs) {
        const std::vector<std::string> captions = TabTexts(tabs);
        for (size_t i = 0; i < captions.size(); ++i) {
            RECT item = RemoteRect(tabs, TCM_GETITEMRECT, i);
            if (item.right <= item.left) continue;
            MapWindowPoints(tabs, nullptr, reinterpret_cast<POINT*>(&item), 2);
            for (HWND other : Controls(top_)) {
                if (!IsWindowVisible(other) || !DrawnOver(other, tabs)) continue;
                RECT o{};
                GetWindowRect(other, &o);
                if (Intersect(item, o))
                    problems.insert("tab covered: \"" + captions[i] + "\" of " + Describe(tabs) + " under " +
                                    Describe(other));
            }
        }
    }

    // Every column's caption and every shown cell whole within the column.
    void CheckColumns(HWND list) {
        if ((GetWindowLongA(list, GWL_STYLE) & LVS_TYPEMASK) != LVS_REPORT) return;
        HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER));
        const int columns = header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT)) : 0;
        const std::vector<ListRow> rows = ListViewRows(list);
        const int shown = static_cast<int>(Send(list, LVM_GETCOUNTPERPAGE)) + 1;
        for (int c = 0; c < columns; ++c) {
            const int width = static_cast<int>(Send(list, LVM_GETCOLUMNWIDTH, c));
            if (width <= 0) continue; // a column kept out of sight
            const std::string caption = ColumnCaption(list, c);
            // The header's text sits between margins of three edges each.
            const SIZE head = TextExtent(list, caption);
            if (!caption.empty() && head.cx + 12 > width)
                problems.insert("column caption cut: \"" + caption + "\" of " + Describe(list) + " needs " +
                                Size(head) + " in " + std::to_string(width));
            for (int row = 0; row < static_cast<int>(rows.size()) && row < shown; ++row) {
                if (c >= static_cast<int>(rows[row].Cells.size()) || !FixedForm(rows[row].Cells[c])) continue;
                const std::string& cell = rows[row].Cells[c];
                // The label's part of the cell: after an icon in the first column.
                const RECT label = RemoteRect(list, LVM_GETSUBITEMRECT, row, LVIR_LABEL);
                const int room = (c == 0 ? label.right - label.left : width) - 6;
                const SIZE extent = TextExtent(list, cell);
                if (extent.cx > room)
                    problems.insert("cell cut: \"" + cell + "\" in \"" + caption + "\" of " + Describe(list) +
                                    " needs " + Size(extent) + " in " + std::to_string(room));
            }
        }
    }

    HWND top_;
    int dpi_;
    RECT client_{};
};

// The title bar at 120 pixels per inch: the caption in the system's caption
// font at that resolution, beside the icon and the buttons, within the window.
void CheckCaption(HWND wnd, int dpi, std::set<std::string>& problems) {
    const std::string caption = WindowText(wnd);
    if (caption.empty() || (GetWindowLongA(wnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return;
    // A plot that names its file in its title is as wide as the path is long.
    if (caption.find(":\\") != std::string::npos) return;
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    HDC dc = GetDC(nullptr);
    LOGFONTA font = metrics.lfCaptionFont;
    font.lfHeight = MulDiv(font.lfHeight, dpi, GetDeviceCaps(dc, LOGPIXELSY));
    HFONT handle = CreateFontIndirectA(&font);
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
    const int room = r.right - r.left - buttons * Scaled(metrics.iCaptionWidth, dpi) - Scaled(8, dpi);
    if (extent.cx > room)
        problems.insert("caption cut: " + Describe(wnd) + " needs " + std::to_string(extent.cx) + " of " +
                        std::to_string(room));
}

// The shown top-level windows of a process that it draws itself: not the
// system's message boxes and menus, tool tips or drop-down lists.
std::vector<HWND> WindowsOf(DWORD pid) {
    static const std::set<std::string> system = {"#32770",       "#32768", "tooltips_class32", "ComboLBox",
                                                 "TApplication", "IME",    "MSCTFIME UI"};
    std::vector<HWND> found;
    for (HWND wnd : TopLevelWindows(pid)) {
        RECT r{};
        GetWindowRect(wnd, &r);
        if (IsWindowVisible(wnd) && r.right > r.left && r.bottom > r.top && !system.count(ClassOf(wnd)))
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

// ---- Driving the programs ----

// A running program under test and the sandbox it runs in.
struct Session {
    Sandbox& box;
    Program& program;
    HWND main;
    std::set<std::string>* problems; // what a step itself finds
    DWORD Pid() const { return program.Pid(); }
};

// A window of the process once it is shown and answers.
HWND Shown(const Session& run, const std::string& caption, const std::string& className) {
    HWND wnd = nullptr;
    const bool shown = WaitUntil(
        [&] {
            wnd = FindTopWindow(caption, className, run.Pid());
            return wnd && IsWindowVisible(wnd);
        },
        ProgramWait);
    if (!shown) return nullptr;
    DWORD_PTR answer = 0;
    WaitUntil([&] { return SendMessageTimeoutA(wnd, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer) != 0; });
    return wnd;
}

HWND VisibleControl(HWND top, const std::string& className, const std::string& text) {
    HWND found = nullptr;
    WaitUntil([&] {
        for (HWND c : Controls(top, className, text))
            if (IsWindowVisible(c)) return (found = c) != nullptr;
        return false;
    });
    return found;
}

bool Click(HWND top, const std::string& caption) {
    HWND button = VisibleControl(top, "Button", caption);
    return button && Post(button, BM_CLICK);
}

// Chooses an item of the combo box that holds it, as the user's choice does.
bool Choose(HWND top, const std::string& item) {
    for (HWND combo : Controls(top, "ComboBox")) {
        if (!IsWindowVisible(combo)) continue;
        const auto index =
            Send(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
        if (index == CB_ERR) continue;
        Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index));
        Send(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
             reinterpret_cast<LPARAM>(combo));
        return true;
    }
    return false;
}

bool ShowTab(HWND top, const std::string& caption) {
    for (HWND tabs : Controls(top, WC_TABCONTROLA)) {
        const auto texts = TabTexts(tabs);
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == caption) return SelectTab(tabs, static_cast<int>(i));
    }
    return false;
}

// The one-button tool bar shown beside an edit: a click on its button.
bool ClickBrowseBar(HWND top) {
    for (HWND bar : Controls(top, TOOLBARCLASSNAMEA)) {
        RECT r{};
        GetWindowRect(bar, &r);
        if (!IsWindowVisible(bar) || Send(bar, TB_BUTTONCOUNT) != 1 || r.right - r.left > 60) continue;
        const RECT button = RemoteRect(bar, TB_GETITEMRECT, 0);
        const LPARAM at = MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        Post(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
        return Post(bar, WM_LBUTTONUP, 0, at);
    }
    return false;
}

// Ends a modal window of the program the way Esc or its Cancel would.
bool CloseShown(const Session& run, const std::string& className) {
    HWND wnd = FindTopWindow("", className, run.Pid());
    if (!wnd) return true;
    Post(wnd, WM_CLOSE);
    return WaitWindowGone(wnd, ProgramWait);
}

// Picks a file in the shown file list that holds it, as a click on it does.
bool PickFile(HWND top, const std::string& name) {
    for (HWND list : Controls(top, "ListBox")) {
        const auto index =
            Send(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
        if (index < 0 || !IsWindowVisible(list)) continue;
        if (GetWindowLongA(list, GWL_STYLE) & (LBS_EXTENDEDSEL | LBS_MULTIPLESEL)) {
            Send(list, LB_SETSEL, TRUE, index);
            Send(list, LB_SETCARETINDEX, static_cast<WPARAM>(index));
        } else {
            Send(list, LB_SETCURSEL, static_cast<WPARAM>(index));
        }
        return Post(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(list));
    }
    return false;
}

// One thing the operator does; then every shown window is checked. Its
// answer is false when the window it should open never came.
struct Step {
    std::string name;
    std::function<bool(Session&)> act;
};

// The station's light curve, overview spectrum and event files the windows show.
void WriteOverview(const Sandbox& box, const std::string& name) {
    std::string text = "Frequency[MHz];Amplitude[mV]\r\n";
    char line[48];
    for (int i = 0; i < 13201; ++i) {
        std::snprintf(line, sizeof line, "%8.4f;%8.4f\r\n", 45.0 + i * 0.0625, 600.0 + (i % 97) * 3.0);
        text += line;
    }
    WriteFile(box.Path(name), text);
}

void WriteEvent(const Sandbox& box, const std::string& file, const std::string& keys) {
    WriteFile(box.Path("Events\\" + file), "[EventInfo]\r\n" + keys);
}

// The six sample events: every kind of row the list shows, dated cells among them.
void CopySampleEvents(const Sandbox& box) {
    for (const char* file : {"202516800.INI", "202516810.INI", "202516820.INI", "202516830.INI",
                             "202516840.INI", "202516850.INI"})
        CopyFileA((std::string(STATION_SAMPLE_EVENTS) + "\\" + file).c_str(),
                  box.Path(std::string("Events\\") + file).c_str(), FALSE);
}

constexpr char kFormStateKey[] = "SOFTWARE\\Quillmoor\\Deskvant\\FormState";

bool EventsListed(Session& run) {
    HWND list = VisibleControl(run.main, WC_LISTVIEWA, "");
    return list && WaitUntil([&] { return Send(list, LVM_GETITEMCOUNT) == 6; });
}

const char kReminderKeys[] = "CronID=09/03/25 10:00:00\r\nCronType=0\r\nRepeatType=3\r\nKeepRunNow=99\r\n"
                             "TaskName=Antenna check\r\nText=Check the antenna~~and the receiver~~\r\n"
                             "AutoDelete=0\r\nDate=09/03/25\r\nTimeHH=8\r\nTimeMM=0\r\nEnabled=1\r\n"
                             "ExTime=01/01/01 12:00:00\r\n";

struct WindowsCase {
    const char* name;
    const char* exe;
    std::vector<std::string> args;
    const char* windowClass;
    bool pages; // every tab of every page control of the main window is shown in turn
    std::function<void(const Sandbox&)> prepare;
    std::vector<Step> steps;
};

// The editor's every event type, then every schedule type, then the pickers
// and the date picker of its pages.
std::vector<Step> EditorSteps() {
    std::vector<Step> steps;
    for (const char* type :
         {"Run Application", "Popup Reminder", "Window Watcher", "Process Watcher", "File Watcher",
          "Service Watcher", "Shutdown/Restart Computer", "Logoff/Logon Computer", "Lock/Unlock Computer",
          "Wakeup Computer", "Send Email", "Sequence of Events", "Enable/Disable Event"})
        steps.push_back({std::string("type ") + type, [type](Session& run) {
                             return ShowTab(run.main, "Event") && Choose(run.main, type);
                         }});
    for (const char* schedule :
         {"(do not schedule)", "Once", "Every Minute", "Every Hour / Selected Minutes", "Every Day / Week",
          "Every x Days", "Every Month", "Every Year", "On Logon", "On Wakeup", "On Shutdown / Logoff",
          "On Idle", "On Cease Idle", "On Service Start", "On Scheduler Start", "On Scheduler Exit"})
        steps.push_back({std::string("schedule ") + schedule, [schedule](Session& run) {
                             return ShowTab(run.main, "Schedule") && Choose(run.main, schedule);
                         }});
    const auto picker = [](const char* type) {
        return [type](Session& run) {
            return CloseShown(run, "TfmTaskList") && ShowTab(run.main, "Event") && Choose(run.main, type) &&
                   ClickBrowseBar(run.main) && Shown(run, "", "TfmTaskList");
        };
    };
    steps.push_back({"window picker", picker("Window Watcher")});
    steps.push_back({"service picker", picker("Service Watcher")});
    steps.push_back({"process picker", picker("Process Watcher")});
    steps.push_back({"command picker", [](Session& run) {
                         return CloseShown(run, "TfmTaskList") && ShowTab(run.main, "Event") &&
                                Choose(run.main, "Sequence of Events") &&
                                Click(run.main, "Add &Command...") && Shown(run, "", "TfmTaskList");
                     }});
    steps.push_back({"event picker", [](Session& run) {
                         return CloseShown(run, "TfmTaskList") && ShowTab(run.main, "Event") &&
                                Choose(run.main, "Service Watcher") && Choose(run.main, "Run other event") &&
                                Click(run.main, "Choose Event...") && Shown(run, "", "TfmTaskList");
                     }});
    // Last: the date picker holds the editor in its wait until it is answered.
    steps.push_back({"date picker", [](Session& run) {
                         return CloseShown(run, "TfmTaskList") && ShowTab(run.main, "Schedule") &&
                                Choose(run.main, "Once") && Click(run.main, "...") &&
                                Shown(run, "", "TfmCalendar");
                     }});
    return steps;
}

const WindowsCase kCases[] = {
    {"stationsetup",
     "stationsetup.exe",
     {},
     "TForm1",
     false,
     {},
     // As while it installs: its buttons disabled, their captions drawn whole.
     {{"installing",
       [](Session& run) {
           for (HWND button : Controls(run.main, "Button")) {
               const LONG type = GetWindowLongA(button, GWL_STYLE) & BS_TYPEMASK;
               if (type != BS_PUSHBUTTON && type != BS_DEFPUSHBUTTON) continue;
               const Caption enabled = DrawnCaption(button);
               if (enabled.columns.empty()) continue;
               EnableWindow(button, FALSE);
               // Drawn again in grey once the program has taken the change.
               Caption disabled;
               WaitUntil([&] { return (disabled = DrawnCaption(button)).darkest > enabled.darkest + 60; });
               if (disabled.columns != enabled.columns)
                   run.problems->insert("disabled caption drawn otherwise: " + Describe(button) + "\n    " +
                                        enabled.columns + "\n    " + disabled.columns);
           }
           return true;
       }}}},
    {"obsplanner", "obsplanner.exe", {}, "TForm1", false, {}, {}},
    {"bandlister",
     "bandlister.exe",
     {},
     "TForm1",
     false,
     [](const Sandbox& box) { WriteOverview(box, "OVS_fixture.prn"); },
     {{"plot",
       [](Session& run) {
           return PickFile(run.main, "OVS_fixture.prn") && Shown(run, "", "TForm4") != nullptr;
       }},
      {"help", [](Session& run) { return Click(run.main, "Help") && Shown(run, "Help", "") != nullptr; }},
      // A double click writes a program through the save dialog, then reports it.
      {"report",
       [](Session& run) {
           HWND files = nullptr;
           for (HWND list : Controls(run.main, "ListBox"))
               if (IsWindowVisible(list) && Send(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                 reinterpret_cast<LPARAM>("OVS_fixture.prn")) >= 0)
                   files = list;
           if (!files) return false;
           Post(GetParent(files), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(files), LBN_DBLCLK),
                reinterpret_cast<LPARAM>(files));
           HWND save = WaitForDialog(run.Pid());
           return save && AnswerFileDialog(save, run.box.Path("frq00001.cfg")) &&
                  Shown(run, "", "TForm3") != nullptr;
       }}}},
    {"scopeview",
     "scopeview.exe",
     {},
     "TImageForm",
     false,
     [](const Sandbox& box) { WriteOverview(box, "OVS_fixture.prn"); },
     {{"plot",
       [](Session& run) {
           return PickFile(run.main, "OVS_fixture.prn") && Shown(run, "", "TForm2") != nullptr;
       }}}},
    {"dailycurves", "dailycurves.exe", {}, "TForm1", false, {}, {}},
    {"fluxview",
     "fluxview.exe",
     {},
     "TForm1",
     false,
     [](const Sandbox& box) {
         CopyFileA(STATION_LIGHT_CURVE, box.Path("LightCurves\\LC20261214_ADU_VESK.txt").c_str(), FALSE);
         WriteFile(box.Path("fluxview.cfg"), "[path]=.\\LightCurves\\  // light curves\r\n"
                                             "[output]=.\\Images\\  // plots\r\n"
                                             "[size]=1  // plot size\r\n[update]=0  // seconds\r\n");
     },
     {{"file window", [](Session& run) { return Click(run.main, "Open...") && Shown(run, "", "TForm2"); }},
      {"plot",
       [](Session& run) {
           return PickFile(Shown(run, "", "TForm2"), "LC20261214_ADU_VESK.txt") &&
                  Shown(run, "", "PlotkitWindow") != nullptr;
       }},
      {"statistics",
       [](Session& run) { return Click(run.main, "Statistics") && Shown(run, "Statistics", "TForm3"); }},
      {"output folder", [](Session& run) { return Choose(Shown(run, "", "TForm2"), "Output Folder"); }}}},
    {"scheduler_list",
     "scheduler.exe",
     {},
     "TfmReminder",
     false,
     CopySampleEvents,
     {{"events listed", EventsListed},
      {"rename",
       [](Session& run) {
           HWND tree = VisibleControl(run.main, WC_TREEVIEWA, "");
           if (!tree) return false;
           RECT client{};
           GetClientRect(tree, &client);
           const LPARAM below = MAKELPARAM(10, client.bottom - 10);
           Post(tree, WM_RBUTTONDOWN, MK_RBUTTON, below);
           if (!WaitUntil([&] {
                   HWND menu = FindTopWindow("", "#32768", run.Pid());
                   return menu && IsWindowVisible(menu);
               }))
               return false;
           return PressKeys(tree, {VK_DOWN, VK_DOWN, VK_RETURN}) && Shown(run, "Rename", "TfmRename");
       }}}},
    // Its size saved on a smaller screen: the columns share the list's width.
    {"scheduler_list_sized_at_96",
     "scheduler.exe",
     {},
     "TfmReminder",
     false,
     [](const Sandbox& box) {
         CopySampleEvents(box);
         harness::SaveListWindowSizeAt96();
     },
     {{"events listed", EventsListed}}},
    {"scheduler_editor", "scheduler.exe", {"N"}, "TfmReminder", true, {}, EditorSteps()},
    {"scheduler_preferences",
     "scheduler.exe",
     {"P"},
     "TfmReminder",
     true,
     {},
     {{"auto logon tab",
       [](Session& run) {
           for (HWND tabs : Controls(run.main, WC_TABCONTROLA)) {
               const auto before = TabTexts(tabs);
               if (std::find(before.begin(), before.end(), "Remote Desktop") == before.end()) continue;
               return PressKeys(tabs, {'A'}, kCtrl | kAlt,
                                [&] { return TabTexts(tabs).size() > before.size(); });
           }
           return false;
       }},
      {"holidays",
       [](Session& run) {
           return ShowTab(run.main, "Work Days") && Click(run.main, "Holidays...") &&
                  Shown(run, "", "TfmTaskList");
       }}}},
    {"scheduler_missed",
     "scheduler.exe",
     {"O"},
     "TfmOverdue",
     false,
     [](const Sandbox& box) {
         WriteEvent(box, "2025391000.INI", kReminderKeys);
         WriteFile(box.Path("Events\\Overdue.flg"),
                   "[PromptAfterLogon]\r\n2025391000.INI=16/12/26 05:30:00\r\n");
     },
     {}},
    {"scheduler_about", "scheduler.exe", {"B", "Tickrun"}, "TfmAbout", false, {}, {}},
    {"scheduler_reminder",
     "scheduler.exe",
     {"R", "2025391000.INI"},
     "TfmReminderBox",
     false,
     [](const Sandbox& box) { WriteEvent(box, "2025391000.INI", kReminderKeys); },
     {}},
};

void SetSeams(const Screen& screen) {
    SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", std::to_string(screen.dpi).c_str());
    SetEnvironmentVariableA("STATIONLAYER_SCREEN", screen.seam);
}

// The work area the program was given: the seam's screen above its task bar, or the session's.
RECT WorkAreaOf(const Screen& screen) {
    if (screen.seam) return RECT{0, 0, screen.width, screen.height - screen.taskBar};
    RECT area{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0);
    return area;
}

constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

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

class ScreenFit : public ::testing::TestWithParam<std::tuple<WindowsCase, Screen>> {};

// Checks every window the process shows; the main window's pages once.
void CheckShownWindows(const Session& run, const WindowsCase& windows, const Screen& screen,
                       const std::string& when, std::set<HWND>& pagesDone, std::set<std::string>& problems) {
    const RECT area = WorkAreaOf(screen);
    for (HWND wnd : WindowsOf(run.Pid())) {
        RECT r{};
        GetWindowRect(wnd, &r);
        if (r.left < area.left || r.top < area.top || r.right > area.right || r.bottom > area.bottom)
            problems.insert("beyond the work area: " + Describe(wnd));
        if (screen.dpi > 96) CheckCaption(wnd, screen.dpi, problems);
        Checker checker(wnd, screen.dpi);
        if (windows.pages && wnd == run.main && !pagesDone.count(wnd)) {
            pagesDone.insert(wnd);
            std::set<HWND> visited;
            CheckEveryPage(wnd, checker, visited);
        } else {
            checker.CheckTexts();
        }
        for (const std::string& p : checker.problems)
            problems.insert(p + (when.empty() ? "" : " [" + when + "]"));
    }
}

// A window still being filled (a label given its new text before its new size)
// can be read in between: a problem counts when it is still there a moment later.
void CheckSettledWindows(const Session& run, const WindowsCase& windows, const Screen& screen,
                         const std::string& when, std::set<HWND>& pagesDone,
                         std::set<std::string>& problems) {
    const std::set<HWND> before = pagesDone;
    std::set<std::string> found;
    WaitUntil(
        [&] {
            found.clear();
            pagesDone = before;
            Send(run.main, WM_NULL);
            CheckShownWindows(run, windows, screen, when, pagesDone, found);
            return found.empty();
        },
        2s, 300ms);
    problems.insert(found.begin(), found.end());
}

TEST_P(ScreenFit, EveryWindowWithinTheWorkAreaWithItsTextsWhole) {
    const auto& [windows, screen] = GetParam();
    Sandbox box;
    for (const char* file : {"autosched.cfg", "params.cfg", "sorvanta.cfg", "wwwpar.cfg"})
        box.Copy(std::string(STATION_DEMO_STATION) + "\\" + file);
    for (const char* file : {"PLANETS.NDX", "PLANETS.DAT"})
        box.Copy(std::string(STATION_PLANNER_SERIES) + "\\" + file);
    for (const char* folder : {"Images", "LightCurves", "Events"})
        CreateDirectoryA(box.Path(folder).c_str(), nullptr);
    const bool scheduler = std::string(windows.exe) == "scheduler.exe";
    if (scheduler) ForgetSchedulerState();
    if (windows.prepare) windows.prepare(box);
    const std::string exe = box.Copy(BinDir() + "\\" + windows.exe);
    if (scheduler) box.CopyPeer("Tickrun.exe");

    SetSeams(screen);
    auto running = std::make_unique<Program>(exe, windows.args, box.Dir());
    SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", nullptr);
    SetEnvironmentVariableA("STATIONLAYER_SCREEN", nullptr);

    std::set<std::string> problems;
    Session run{box, *running, nullptr, &problems};
    run.main = Shown(run, "", windows.windowClass);
    ASSERT_NE(run.main, nullptr) << windows.name << " showed no window";
    // A window shown by its program's start is filled once the program answers.
    ASSERT_TRUE(WaitUntil(
        [&] {
            DWORD_PTR answer = 0;
            return SendMessageTimeoutA(run.main, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &answer) != 0;
        },
        ProgramWait))
        << windows.name << " does not answer" << [&] {
               std::string shown;
               for (HWND w : TopLevelWindows(run.Pid()))
                   shown += " " + Describe(w) + (IsWindowVisible(w) ? "" : " hidden") + ";";
               return shown + (IsWindow(run.main) ? "" : " (its window is gone)");
           }();

    std::set<HWND> pagesDone;
    CheckSettledWindows(run, windows, screen, "", pagesDone, problems);
    for (const Step& step : windows.steps) {
        ASSERT_TRUE(step.act(run)) << windows.name << ": " << step.name << " did not show its window";
        CheckSettledWindows(run, windows, screen, step.name, pagesDone, problems);
    }
    std::string all;
    for (const std::string& p : problems)
        all += "\n  " + p;
    EXPECT_TRUE(problems.empty()) << windows.name << " on " << screen.name << ":" << all;

    running.reset();
    if (scheduler) ForgetSchedulerState();
}

INSTANTIATE_TEST_SUITE_P(Windows, ScreenFit,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::Values(kLargeFonts, kSmallScreen)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" +
                                    std::get<1>(info.param).name;
                         });

} // namespace
