// bandlister run as the station runs it: params.cfg and overview spectra in
// its folders, driven through window messages from the outside.
#include "ChannelSelection.h"
#include "FrequencyProgram.h"
#include "Overview.h"

#include "BandsTestSupport.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <algorithm>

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
        program =
            std::make_unique<Program>(BinDir() + "\\bandlister.exe", std::vector<std::string>{}, box.Dir());
        form = WaitForWindow("", "TForm1", program->Pid());
        ASSERT_NE(form, nullptr);
        ASSERT_TRUE(WaitUntil([&] { return Visible(form); }));
        // A program still busy starting answers no message (the harness's
        // sends give up on a busy window): wait until it answers.
        ASSERT_TRUE(WaitUntil([&] { return !WindowText(form).empty(); }, 30s));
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
