// bandlister run as the station runs it: params.cfg and overview spectra in
// its folders, driven through window messages from the outside.
#include "ChannelSelection.h"
#include "FrequencyProgram.h"
#include "Overview.h"

#include "BandsTestSupport.h"
#include "Harness.h"
#include "TestRoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace harness;

namespace {

const std::string kTitle = "Generate Frequency Program (Sorvanta)";

bool Visible(HWND wnd) {
    return wnd && IsWindowVisible(wnd);
}

// The texts of a message box of the program, answered with its button.
std::string AnswerBox(DWORD pid, int button = IDOK) {
    HWND box = WaitForWindow(kTitle, "#32770", pid);
    // Found as soon as it exists; shown once its texts are made.
    if (!box || !WaitUntil([&] { return Visible(box); })) return "<no box>";
    std::string text;
    for (HWND label : Controls(box, "Static"))
        if (!WindowText(label).empty()) text = WindowText(label);
    Post(GetDlgItem(box, button), BM_CLICK);
    WaitWindowGone(box);
    return text;
}

// A user's click into a control: it takes the focus, and the one that had it
// is left.
void ClickInto(HWND control) {
    Post(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
    Post(control, WM_LBUTTONUP, 0, MAKELPARAM(3, 3));
}

// The control with the focus in the window's thread.
HWND FocusOf(HWND wnd) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &info) ? info.hwndFocus : nullptr;
}

void Type(HWND edit, const std::string& text) {
    Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// Controls of a class in the order they stand on the form, top to bottom.
std::vector<HWND> FromTop(HWND form, const std::string& className) {
    std::vector<HWND> all = Controls(form, className);
    auto top = [](HWND w) {
        RECT r;
        GetWindowRect(w, &r);
        return std::make_pair(r.top, r.left);
    };
    std::sort(all.begin(), all.end(), [&](HWND a, HWND b) { return top(a) < top(b); });
    return all;
}

class Bandlister : public ::testing::Test {
  protected:
    void SetUp() override {
        // The plot window reads out the frequency under the mouse: keep the
        // pointer, which an earlier test may have left anywhere, off it.
        SetCursorPos(0, 0);
        ovs = box.Path("ovs");
        CreateDirectoryA(ovs.c_str(), nullptr);
        spectrum = ovs + "\\OVS_fixture.prn";
        for (const auto& [name, level] : bands_test::OvsFolderSpectra())
            WriteFile(ovs + "\\" + name, bands_test::SpectrumText(level));
        WriteFile(box.Path("params.cfg"), "/* bandlister settings */\r\n"
                                          "[ovspath]=" +
                                              ovs +
                                              "\r\n"
                                              "[nonlinchans]=8\r\n"
                                              "[outputpath]=" +
                                              box.Dir() +
                                              "\\\r\n"
                                              "[sweeplength]=200\r\n"
                                              "[startfreq]=45.0\r\n"
                                              "[stopfreq]=870.0\r\n"
                                              "[localosc]=0.0\r\n"
                                              "[filenumber]=7\r\n");
        if (!screen.empty()) SetEnvironmentVariableA("STATIONLAYER_SCREEN", screen.c_str());
        if (!pixelsPerInch.empty())
            SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", pixelsPerInch.c_str());
        program =
            std::make_unique<Program>(BinDir() + "\\bandlister.exe", std::vector<std::string>{}, box.Dir());
        SetEnvironmentVariableA("STATIONLAYER_SCREEN", nullptr);
        SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", nullptr);
        form = WaitForWindow("", "TForm1", program->Pid());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return Visible(form); }));
        // A program still busy starting answers no message (the harness's
        // sends give up on a busy window): wait until it answers.
        ASSERT_TRUE(WaitUntil([&] { return !WindowText(form).empty(); }, ProgramWait));
        for (HWND list : Controls(form, "ListBox"))
            if (Send(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>("OVS_fixture.prn")) != LB_ERR)
                files = list;
        ASSERT_NE(files, nullptr);
        plot = FindTopWindow("", "TForm4", program->Pid());
        ASSERT_NE(plot, nullptr);
    }
    void TearDown() override {
        if (form) Post(form, WM_CLOSE);
        if (program) {
            EXPECT_TRUE(program->WaitExit());
        }
    }

    // Chooses one row as a user's click does, with the notification the form gets.
    void ClickRow(const std::string& name, WORD notification = LBN_SELCHANGE) {
        LRESULT row =
            Send(files, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
        ASSERT_NE(row, LB_ERR) << name;
        Send(files, LB_SETSEL, FALSE, -1);
        Send(files, LB_SETSEL, TRUE, row);
        Send(files, LB_SETCARETINDEX, static_cast<WPARAM>(row));
        Post(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(files), notification),
             reinterpret_cast<LPARAM>(files));
    }
    HWND Label(const std::string& text) { return FindControl(form, "Static", text); }

    std::string screen;        // the screen the program is given ("" its session's)
    std::string pixelsPerInch; // and its resolution
    Sandbox box;
    std::string ovs, spectrum;
    std::unique_ptr<Program> program;
    HWND form = nullptr, files = nullptr, plot = nullptr;
};

} // namespace

TEST_F(Bandlister, AFileClickPlotsAndTheEditsAndScrollBarsKeepTheirRules) {
    EXPECT_EQ(WindowText(form).rfind("Generate SORVANTA frequency program out of a spectral overview ", 0),
              0u);
    EXPECT_EQ(WindowText(form).substr(WindowText(form).size() - 4), "V2.4");
    RECT client;
    GetClientRect(form, &client);
    EXPECT_EQ(client.right, 737);
    EXPECT_EQ(client.bottom, 368);
    EXPECT_FALSE(Visible(plot));

    ClickRow("OVS_fixture.prn");
    ASSERT_TRUE(WaitUntil([&] {
        return Visible(plot) && Label("Overview=13200 entries") && Label("Max:         2000") &&
               WindowText(plot).rfind("Intensity of ", 0) == 0;
    }));
    EXPECT_NE(Label("Max:         2000"), nullptr);
    const std::string caption = WindowText(plot);
    EXPECT_EQ(caption.rfind("Intensity of ", 0), 0u) << caption;
    EXPECT_EQ(caption.substr(caption.size() - 16), "\\OVS_fixture.prn") << caption;
    // The mouse over the surface reads out in the window's coordinates: the
    // surface's (0, 0) is the client's (8, 8), left of the plot's 45 MHz.
    HWND surface = FindControl(plot, "TPaintBox");
    ASSERT_NE(surface, nullptr);
    Send(surface, WM_MOUSEMOVE, 0, MAKELPARAM(50, 25));
    EXPECT_EQ(WindowText(plot), "Overview Spectrum Plot [frequency =   45.0 MHz/mV = 2500]");
    Send(surface, WM_MOUSEMOVE, 0, MAKELPARAM(49, 25));
    EXPECT_EQ(WindowText(plot), "Overview Spectrum Plot [mV = 2500]");

    // Autoscale: the file's extremes to the nearest hundred, one hundred beyond.
    Post(FindControl(form, "Button", "Autoscale"), BM_CLICK);
    EXPECT_TRUE(
        WaitUntil([&] { return FindControl(form, "Edit", "2100") && FindControl(form, "Edit", "800"); }));

    // Leaving an edit checks its range with the integer part of its text.
    HWND sweep = FindControl(form, "Edit", "200"), start = FindControl(form, "Edit", "45");
    ASSERT_TRUE(sweep && start);
    struct Check {
        HWND edit;
        const char* typed;
        const char* message; // empty: passes
        const char* reset;
    } checks[] = {
        {sweep, "500", "Sweeplength = 500 not allowed.\n Enter value from 10 to 400", "400"},
        {sweep, "5", "Sweeplength = 5 not allowed.\n Enter value from 10 to 400", "10"},
        {start, "44.9", "rf-startfrequency 44 MHz not allowed.\n Enter value from 45.0 MHz to 870.0 MHz",
         "45.0"},
        {start, "45.9", "", "45.9"},
    };
    HWND other = FindControl(form, "Edit", "7");
    ASSERT_NE(other, nullptr);
    for (const Check& c : checks) {
        ClickInto(c.edit);
        ASSERT_TRUE(WaitUntil([&] { return FocusOf(form) == c.edit; })) << c.typed;
        Type(c.edit, c.typed);
        ClickInto(other);
        if (*c.message) {
            EXPECT_EQ(AnswerBox(program->Pid()), c.message) << c.typed;
        }
        EXPECT_TRUE(WaitUntil([&] { return WindowText(c.edit) == c.reset; }))
            << c.typed << ": " << WindowText(c.edit);
    }
    EXPECT_EQ(FindTopWindow(kTitle, "#32770", program->Pid()), nullptr);

    // The edges of the excluded range move together.
    std::vector<HWND> bars = FromTop(form, "ScrollBar");
    ASSERT_EQ(bars.size(), 2u);
    auto page = [&](HWND bar) {
        Send(GetParent(bar), WM_HSCROLL, SB_PAGEDOWN, reinterpret_cast<LPARAM>(bar));
    };
    auto pos = [&](HWND bar) { return static_cast<int>(Send(bar, SBM_GETPOS)); };
    page(bars[1]); // an upper edge alone starts the range at 45 MHz
    EXPECT_EQ(pos(bars[0]), 450000);
    EXPECT_EQ(pos(bars[1]), 474375); // snapped down to a step of 0.0625 MHz
    EXPECT_NE(Label(" 45.0000 MHz"), nullptr);
    EXPECT_NE(Label(" 47.4375 MHz"), nullptr);
    page(bars[0]);
    page(bars[0]); // past the upper edge: it is dragged along
    EXPECT_EQ(pos(bars[0]), 500000);
    EXPECT_EQ(pos(bars[1]), 500000);
    EXPECT_NE(Label(" 50.0000 MHz"), nullptr);
}

// The plot takes the screen's top-left corner at the main window's size; the
// main window stands below it, whole on the screen, and comes back there after
// every redraw without covering the plot's frequency axis.
TEST_F(Bandlister, TheMainWindowStandsBelowThePlotOnTheScreen) {
    ClickRow("OVS_fixture.prn");
    ASSERT_TRUE(WaitUntil([&] { return Visible(plot) && Label("Overview=13200 entries"); }));
    RECT m, p;
    const int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // The windows are placed one after the other: another process may look in between.
    WaitUntil([&] {
        GetWindowRect(form, &m);
        GetWindowRect(plot, &p);
        return m.left >= 0 && m.top >= 0 && m.right <= w && m.bottom <= h && p.left == 0 && p.top == 0 &&
               p.bottom <= m.top;
    });
    EXPECT_TRUE(m.left >= 0 && m.top >= 0 && m.right <= w && m.bottom <= h)
        << m.left << "," << m.top << "-" << m.right << "," << m.bottom << " on " << w << "x" << h;
    EXPECT_NEAR((m.left + m.right) / 2, w / 2, 1);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 0);
    EXPECT_LE(p.bottom, m.top);
}

// A small screen with a task bar along its bottom: the main window gives way
// upwards into the work area, and the buttons and the drive list at its foot
// stay above the task bar; the plot keeps the top-left corner.
class BandlisterAboveATaskBar : public Bandlister {
  protected:
    BandlisterAboveATaskBar() { screen = "1024x768,40"; }
};

TEST_F(BandlisterAboveATaskBar, TheFootOfTheMainWindowStaysInTheWorkArea) {
    ClickRow("OVS_fixture.prn");
    ASSERT_TRUE(WaitUntil([&] { return Visible(plot) && Label("Overview=13200 entries"); }));
    const RECT work{0, 0, 1024, 768 - 40};
    auto inside = [&](HWND wnd) {
        RECT r;
        GetWindowRect(wnd, &r);
        return r.left >= work.left && r.top >= work.top && r.right <= work.right && r.bottom <= work.bottom;
    };
    HWND preview = FindControl(form, "Button", "Preview FrqPrg"),
         refresh = FindControl(form, "Button", "Refresh List"), drives = FindControl(form, "ComboBox");
    ASSERT_TRUE(preview && refresh && drives);
    // The windows are placed one after the other: another process may look in between.
    WaitUntil([&] { return inside(form) && inside(plot); });
    for (HWND wnd : {form, preview, refresh, drives, plot}) {
        RECT r;
        GetWindowRect(wnd, &r);
        EXPECT_TRUE(inside(wnd)) << WindowText(wnd) << ": " << r.left << "," << r.top << "-" << r.right << ","
                                 << r.bottom;
    }
    RECT p;
    GetWindowRect(plot, &p);
    EXPECT_EQ(p.left, 0);
    EXPECT_EQ(p.top, 0);
}

// Large fonts (120 pixels per inch): no label reaches over a control, beside
// it or in a panel above it, and every edit shows its value, as the screen
// shows it.
class BandlisterInLargeFonts : public Bandlister {
  protected:
    BandlisterInLargeFonts() { pixelsPerInch = "120"; }
};

// Pixels of text ink inside the window's client area, as the screen shows
// it: those far from the background, which the client's right end shows.
int InkOf(HWND wnd) {
    RECT r;
    GetClientRect(wnd, &r);
    POINT origin{0, 0};
    ClientToScreen(wnd, &origin);
    HDC screen = GetDC(nullptr);
    const COLORREF background = GetPixel(screen, origin.x + r.right - 3, origin.y + r.bottom / 2);
    int count = 0;
    for (int y = 1; y < r.bottom - 1; ++y)
        for (int x = 1; x < r.right - 1; ++x) {
            const COLORREF c = GetPixel(screen, origin.x + x, origin.y + y);
            count += std::abs(GetRValue(c) - GetRValue(background)) +
                         std::abs(GetGValue(c) - GetGValue(background)) +
                         std::abs(GetBValue(c) - GetBValue(background)) >
                     120;
        }
    ReleaseDC(nullptr, screen);
    return count;
}

TEST_F(BandlisterInLargeFonts, NoLabelReachesOverAControlAndTheEditsShowTheirValues) {
    SetForegroundWindow(form);
    for (HWND label : Controls(form, "Static")) {
        if (!Visible(label) || WindowText(label).empty()) continue;
        RECT l;
        GetWindowRect(label, &l);
        for (HWND other : Controls(form)) {
            if (other == label || !Visible(other) || GetWindow(other, GW_CHILD))
                continue; // panels hold controls of their own
            RECT o, both;
            GetWindowRect(other, &o);
            EXPECT_FALSE(IntersectRect(&both, &l, &o))
                << "\"" << WindowText(label) << "\" (" << l.left << "-" << l.right << ") reaches over "
                << ClassOf(other) << " \"" << WindowText(other) << "\" (" << o.left << "-" << o.right << ")";
        }
    }
    // Among them the file number, "7" from params.cfg.
    ASSERT_NE(FindControl(form, "Edit", "7"), nullptr);
    RECT client;
    GetClientRect(form, &client);
    MapWindowPoints(form, nullptr, reinterpret_cast<POINT*>(&client), 2);
    for (HWND edit : Controls(form, "Edit")) {
        RECT r, both;
        GetWindowRect(edit, &r);
        // Those laid out below the client area the operator never sees.
        if (!Visible(edit) || WindowText(edit).empty() || !IntersectRect(&both, &r, &client)) continue;
        EXPECT_TRUE(WaitUntil([&] { return InkOf(edit) > 0; }, 5s))
            << "\"" << WindowText(edit) << "\" not shown";
    }
}

// With no spectrum loaded, a click that reads none still runs the check.
TEST(BandlisterCheck, AClickBesideTheSpectraSaysThatNoneIsLoaded) {
    Sandbox box;
    const std::string empty = box.Path("empty");
    CreateDirectoryA(empty.c_str(), nullptr);
    WriteFile(box.Path("params.cfg"), "[ovspath]=" + empty + "\r\n[outputpath]=" + box.Dir() + "\\\r\n");
    Program program(BinDir() + "\\bandlister.exe", {}, box.Dir());
    HWND form = WaitForWindow("", "TForm1", program.Pid());
    ASSERT_NE(form, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Visible(form) && !WindowText(form).empty(); }, ProgramWait));
    // The file list is the list box farthest right.
    HWND files = nullptr;
    LONG right = -1;
    for (HWND list : Controls(form, "ListBox")) {
        RECT r;
        GetWindowRect(list, &r);
        if (r.left > right) right = r.left, files = list;
    }
    ASSERT_NE(files, nullptr);
    ASSERT_EQ(Send(files, LB_GETCOUNT), 0);
    Post(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(files), LBN_SELCHANGE), reinterpret_cast<LPARAM>(files));
    EXPECT_EQ(AnswerBox(program.Pid()),
              "The selected OVS-File is corrupted.\n13200 data points are missing!");
    EXPECT_FALSE(Visible(FindTopWindow("", "TForm4", program.Pid()))); // nothing to plot
    Post(form, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

// The manual ends with the network's web site, and every site it names is an
// example's.
TEST_F(Bandlister, HelpShowsTheManualEndingWithTheNetworksSite) {
    Post(FindControl(form, "Button", "Help"), BM_CLICK);
    HWND help = WaitForWindow("Help", "THelp", program->Pid());
    ASSERT_TRUE(help && WaitUntil([&] { return Visible(help); }));
    const std::string manual = WindowText(FindControl(help, "Edit"));
    EXPECT_EQ(manual.rfind("How to generate a frequency program", 0), 0u) << manual;
    const std::string lastLine = manual.substr(manual.rfind("\r\n", manual.size() - 3) + 2);
    EXPECT_EQ(lastLine.rfind("More about the instrument network: https://", 0), 0u) << lastLine;
    for (size_t at = manual.find("://"); at != std::string::npos; at = manual.find("://", at + 3)) {
        const std::string host = manual.substr(at + 3, manual.find_first_of(" /\r\n", at + 3) - at - 3);
        EXPECT_TRUE(host == "example.org" || host.ends_with(".example.org")) << host;
    }
}

TEST_F(Bandlister, ADoubleClickWritesTheProgramOfTheDataUnitsAndDeleteRemovesFiles) {
    ClickRow("OVS_fixture.prn");
    ASSERT_TRUE(WaitUntil([&] { return Visible(plot) && Label("Overview=13200 entries"); }));

    // Cancelled: nothing written, no report.
    ClickRow("OVS_fixture.prn", LBN_DBLCLK);
    HWND dialog = WaitForWindow("Save Sorvanta frequencyfile", "#32770", program->Pid());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Visible(GetDlgItem(dialog, IDCANCEL)); }));
    Post(GetDlgItem(dialog, IDCANCEL), BM_CLICK);
    ASSERT_TRUE(WaitWindowGone(dialog));
    EXPECT_FALSE(Visible(FindTopWindow("", "TForm3", program->Pid())));
    EXPECT_FALSE(FileExists(box.Path("frq00007.cfg")));

    ClickRow("OVS_fixture.prn", LBN_DBLCLK);
    dialog = WaitForWindow("Save Sorvanta frequencyfile", "#32770", program->Pid());
    ASSERT_NE(dialog, nullptr);
    const std::string target = box.Path("frq00007.cfg");
    HWND name = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND edit : Controls(dialog, "Edit"))
            if (IsWindowVisible(edit) && !WindowText(edit).empty()) name = edit;
        return name != nullptr;
    }));
    EXPECT_EQ(WindowText(name).rfind("frq00007", 0), 0u) << WindowText(name);
    Type(name, target);
    Post(GetDlgItem(dialog, IDOK), BM_CLICK);
    ASSERT_TRUE(WaitWindowGone(dialog));

    HWND report = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        report = FindTopWindow("", "TForm3", program->Pid());
        return Visible(report) && _stricmp(WindowText(report).c_str(), (target + " generated").c_str()) == 0;
    }));
    EXPECT_TRUE(_stricmp(WindowText(report).c_str(), (target + " generated").c_str()) == 0)
        << WindowText(report);
    Post(FindControl(report, "Button", "Skip Editing"), BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return !Visible(report); }));

    // The same program as the data units make of the file and the settings.
    const std::string written = ReadFile(target);
    const std::string dateMark = "Date: ", authorMark = "  Autor:";
    const std::size_t at = written.find(dateMark);
    ASSERT_NE(at, std::string::npos) << written;
    const std::size_t end = written.find(authorMark, at);
    const std::string time = written.substr(at + dateMark.size(), end - at - dateMark.size());
    bands::BandState s;
    ASSERT_TRUE(bands::ReadOverview(s, spectrum).complete);
    s.NonLinChans = 8;
    bands::ProgramSettings p;
    bands::ApplyExclusion(s, p.lowerEdge, p.upperEdge);
    ASSERT_TRUE(bands::SelectChannels(s, p).computed);
    EXPECT_EQ(written, bands::FrequencyProgramText(s, p, 7, time));

    // Delete: the selected file goes, the row before it is read.
    ClickRow("OVS_second.prn");
    Post(FindControl(form, "Button", "Delete"), BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return !FileExists(ovs + "\\OVS_second.prn"); }));
    EXPECT_TRUE(WaitUntil([&] { return Send(files, LB_GETCOUNT) == 1; }));
    EXPECT_TRUE(FileExists(spectrum));
    EXPECT_TRUE(WaitUntil([&] { return Send(files, LB_GETSEL, 0) == 1; }));
}

namespace {

// Pixels of a colour in the window's client area, as the screen shows it.
int PixelsOf(HWND wnd, COLORREF colour) {
    RECT r;
    GetClientRect(wnd, &r);
    POINT origin{0, 0};
    ClientToScreen(wnd, &origin);
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, r.right, r.bottom);
    HGDIOBJ old = SelectObject(dc, bitmap);
    BitBlt(dc, 0, 0, r.right, r.bottom, screen, origin.x, origin.y, SRCCOPY);
    int count = 0;
    for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
            count += GetPixel(dc, x, y) == colour;
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return count;
}

const COLORREF kLime = RGB(0, 255, 0);

} // namespace

// Preview marks the channels on the plot without writing; the button and the
// key p of the file list do it, Redraw draws the plot without them.
TEST_F(Bandlister, PreviewMarksTheChannelsOnThePlot) {
    ClickRow("OVS_fixture.prn");
    ASSERT_TRUE(WaitUntil([&] { return Visible(plot) && Label("Overview=13200 entries"); }));
    EXPECT_EQ(PixelsOf(plot, kLime), 0);
    Post(FindControl(form, "Button", "Preview FrqPrg"), BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return Label("DeltaF= 4.297/ 0.537 MHz") && Label("Overview=0 entries"); }));
    EXPECT_TRUE(WaitUntil([&] { return PixelsOf(plot, kLime) > 50; }, ReplyWait, 200ms));
    EXPECT_FALSE(FileExists(box.Path("frq00007.cfg")));

    Post(FindControl(form, "Button", "Redraw"), BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return PixelsOf(plot, kLime) == 0; }, ReplyWait, 200ms));
    Post(files, WM_CHAR, 'p', 1);
    EXPECT_TRUE(WaitUntil([&] { return PixelsOf(plot, kLime) > 50; }, ReplyWait, 200ms));
}

// Refresh re-reads the folder, from the button, the keys r and u and F5,
// and keeps the list's current row.
TEST_F(Bandlister, RefreshListsNewFilesAndKeepsTheRow) {
    ClickRow("OVS_second.prn");
    ASSERT_TRUE(WaitUntil([&] { return Label("Overview=13200 entries"); }));
    const LRESULT row = Send(files, LB_GETCARETINDEX);
    struct Step {
        const char* file;
        std::function<void()> refresh;
    } steps[] = {
        {"OVS_a.prn", [&] { Post(FindControl(form, "Button", "Refresh List"), BM_CLICK); }},
        {"OVS_b.prn", [&] { Post(files, WM_CHAR, 'r', 1); }},
        {"OVS_c.prn", [&] { Post(files, WM_CHAR, 'u', 1); }},
        {"OVS_d.prn", [&] { Post(files, WM_KEYDOWN, VK_F5, 1); }},
    };
    LRESULT count = Send(files, LB_GETCOUNT);
    for (const Step& s : steps) {
        WriteFile(ovs + "\\" + s.file, "Frequency[MHz];Amplitude RX1[mV]\r\n");
        s.refresh();
        ++count;
        EXPECT_TRUE(WaitUntil([&] { return Send(files, LB_GETCOUNT) == count; })) << s.file;
        EXPECT_EQ(Send(files, LB_GETCARETINDEX), row) << s.file;
    }
}

// The converter: the LO edit opens for a converter and closes with "0.0" for
// the direct receiver; the rf-stop check only holds for the direct receiver.
TEST_F(Bandlister, ConvertersOpenTheLoAndTheRfStopIsCheckedOnLeaving) {
    HWND lo = FindControl(form, "Edit", "0"),
         stop = FindControl(form, "Edit", "870"); // as params.cfg gives them
    HWND other = FindControl(form, "Edit", "7");
    ASSERT_TRUE(lo && stop && other);
    auto readOnly = [&] { return (GetWindowLongA(lo, GWL_STYLE) & ES_READONLY) != 0; };
    EXPECT_TRUE(readOnly());

    // The direct receiver: 871 is refused with its integer part.
    ClickInto(stop);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(form) == stop; }));
    Type(stop, "871.9");
    ClickInto(other);
    EXPECT_EQ(AnswerBox(program->Pid()),
              "rf-stopfrequency 871 MHz not allowed.\n Enter value from 45.0 MHz to 870.0 MHz");
    EXPECT_TRUE(WaitUntil([&] { return WindowText(stop) == "870.0"; }));

    // A converter: the LO takes the focus and a value; any rf passes.
    Post(FindControl(form, "Button", "Downconverter if=rf-lo (USB)"), BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return !readOnly() && FocusOf(form) == lo; }));
    Type(lo, "100");
    ClickInto(stop);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(form) == stop; }));
    Type(stop, "950");
    ClickInto(other);
    ASSERT_TRUE(WaitUntil([&] { return FocusOf(form) == other; }));
    EXPECT_EQ(WindowText(stop), "950");
    EXPECT_EQ(FindTopWindow(kTitle, "#32770", program->Pid()), nullptr);

    Post(FindControl(form, "Button", "Direct RX if=rf"), BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return readOnly() && WindowText(lo) == "0.0"; }));
}

// Integrate averages the selected files into a new listed file; one file is
// refused. The plot limits redraw only as a valid pair.
class BandlisterOnASmallDisk : public Bandlister {
  protected:
    station_test::TestRoom room{box.Path("room")};

    void SelectBoth() {
        Send(files, LB_SETSEL, FALSE, -1);
        for (const char* name : {"OVS_fixture.prn", "OVS_second.prn"})
            Send(files, LB_SETSEL, TRUE,
                 Send(files, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name)));
    }
};

// The acquisition program may read an averaged spectrum at any moment: one the
// disk takes only part of leaves the older file of the name as it was, and the
// box says so; with room the new one is written whole.
TEST_F(BandlisterOnASmallDisk, AnAverageCutShortKeepsTheOlderFile) {
    const std::string averaged = ovs + "\\OVS_Integrated(  2_files).prn";
    const std::string older = "Frequency[MHz];Amplitude RX1[mV]\r\n 45.0000;1234.5000\r\n";
    WriteFile(averaged, older);
    room.Set(5000);
    SelectBoth();
    Post(FindControl(form, "Button", "Integrate"), BM_CLICK);
    EXPECT_EQ(AnswerBox(program->Pid()), "Can't create file \"OVS_Integrated(  2_files).prn\"!");
    EXPECT_EQ(ReadFile(averaged), older);
    EXPECT_FALSE(FileExists(averaged + ".tmp"));

    room.Enough();
    SelectBoth();
    Post(FindControl(form, "Button", "Integrate"), BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] {
        const std::string text = ReadFile(averaged);
        return std::count(text.begin(), text.end(), '\n') == 13202;
    }));
}

TEST_F(Bandlister, IntegrateAndThePlotLimits) {
    Send(files, LB_SETSEL, TRUE, -1); // both spectra
    Post(FindControl(form, "Button", "Integrate"), BM_CLICK);
    const std::string averaged = "OVS_Integrated(  2_files).prn";
    EXPECT_TRUE(WaitUntil([&] {
        return Send(files, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                    reinterpret_cast<LPARAM>(averaged.c_str())) != LB_ERR;
    }));
    EXPECT_TRUE(FileExists(ovs + "\\" + averaged));
    ClickRow("OVS_fixture.prn");
    ASSERT_TRUE(WaitUntil([&] { return Visible(plot) && Label("Overview=13200 entries"); }));
    Post(FindControl(form, "Button", "Integrate"), BM_CLICK);
    EXPECT_EQ(AnswerBox(program->Pid()), "Please select at least two files from list for Integration!");

    // The plot's caption tells a redraw ("Intensity of ...") from the mouse's readout.
    HWND surface = FindControl(plot, "TPaintBox");
    HWND max = FindControl(form, "Edit", "2500"), min = FindControl(form, "Edit", "500");
    ASSERT_TRUE(surface && max && min);
    auto readout = [&] {
        Send(surface, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
        return WindowText(plot).rfind("Overview Spectrum Plot [", 0) == 0;
    };
    auto redrawn = [&] { return WindowText(plot).rfind("Intensity of ", 0) == 0; };
    // Everything the program had queued before this is done once a message
    // posted now has been handled: a redraw that comes late has come.
    auto settled = [&] {
        Post(min, EM_SETSEL, 1, 2);
        return WaitUntil([&] { return Send(min, EM_GETSEL) == MAKELRESULT(1, 2); });
    };
    ASSERT_TRUE(readout());
    Type(max, "3000");
    EXPECT_TRUE(WaitUntil(redrawn));
    ASSERT_TRUE(readout());
    Type(min, "4000"); // above the maximum: kept, not drawn
    ASSERT_TRUE(settled());
    EXPECT_FALSE(redrawn()) << WindowText(plot);
    // It was kept: no level lies between a minimum of 4000 and a maximum of 3000.
    Send(surface, WM_MOUSEMOVE, 0, MAKELPARAM(100, 100));
    EXPECT_EQ(WindowText(plot).find("mV ="), std::string::npos) << WindowText(plot);
    Type(min, "600");
    EXPECT_TRUE(WaitUntil(redrawn));

    // Redraw shows the plot again once it was closed.
    Post(plot, WM_CLOSE);
    ASSERT_TRUE(WaitUntil([&] { return !Visible(plot); }));
    Post(FindControl(form, "Button", "Redraw"), BM_CLICK);
    EXPECT_TRUE(WaitUntil([&] { return Visible(plot) && redrawn(); }));
}
