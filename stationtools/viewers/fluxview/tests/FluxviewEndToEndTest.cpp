// fluxview run as a station runs it: in its folder with fluxview.cfg, a
// light-curve folder and an image folder; driven through its windows.
#include "Harness.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <algorithm>

using namespace harness;

namespace {

const char kFixtureName[] = "LC20261214_ADU_VESK.txt";
const std::string kFixture = WinePath(FLUXVIEW_TESTDATA_DIR "/LC20261214_ADU_VESK.txt");
const char kMainCaption[] = "Lightcurve Plotter             DUNO/VESK/V1.2";

std::string Bars(std::string path) {
    std::replace(path.begin(), path.end(), ' ', '|');
    return path;
}

struct Picture {
    int width = 0, height = 0, white = 0, black = 0, red = 0, green = 0, blue = 0, colouredOutside = 0;
};

// Counts the page's colours; coloured pixels must lie inside the axis box
// (page units 350..2550 across, 200..1800 down).
Picture Decode(const std::string& bytes) {
    Picture p;
    if (bytes.empty()) return p;
    gdImagePtr im = gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()));
    if (!im) return p;
    p.width = gdImageSX(im);
    p.height = gdImageSY(im);
    const double sx = p.width / 2970.0, sy = p.height / 2100.0;
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int c = gdImageGetTrueColorPixel(im, x, y);
            const int r = gdTrueColorGetRed(c), g = gdTrueColorGetGreen(c), b = gdTrueColorGetBlue(c);
            p.white += r > 240 && g > 240 && b > 240;
            p.black += r < 40 && g < 40 && b < 40;
            const bool red = r > 180 && g < 90 && b<90, green = g> 180 && r < 90 && b<90, blue = b> 180 &&
                             r < 90 && g < 90;
            p.red += red, p.green += green, p.blue += blue;
            if ((red || green || blue) &&
                (x < 350 * sx - 1 || x > 2550 * sx + 1 || y < 200 * sy - 1 || y > 1800 * sy + 1))
                ++p.colouredOutside;
        }
    gdImageDestroy(im);
    return p;
}

// A file that is there and stays the same for a moment: written whole.
std::string WaitForWholeFile(const std::string& path) {
    std::string bytes;
    WaitUntil(
        [&] {
            const std::string now = ReadFile(path);
            const bool stable = !now.empty() && now == bytes;
            bytes = now;
            return stable;
        },
        ReplyWait, 100ms);
    return bytes;
}

// The form's window is there before its controls: wait for the control.
HWND WaitForControl(HWND form, const std::string& className, const std::string& text) {
    HWND control = nullptr;
    WaitUntil([&] { return (control = FindControl(form, className, text)) != nullptr; });
    return control;
}

HWND ListWithItem(HWND form, const std::string& item) {
    for (HWND list : Controls(form, "ListBox"))
        if (IsWindowVisible(list) &&
            Send(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(item.c_str())) >= 0)
            return list;
    return nullptr;
}

// Picks a row as a click does: the selection, then the list's notification.
void ChooseRow(HWND list, const std::string& item) {
    const LRESULT index = Send(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(item.c_str()));
    Send(list, LB_SETCURSEL, index);
    Post(GetParent(list), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
         reinterpret_cast<LPARAM>(list));
}

class Fluxview : public ::testing::Test {
  protected:
    void SetUp() override {
        exe = box.Copy(BinDir() + "\\fluxview.exe");
        CreateDirectoryA(box.Path("LightCurves").c_str(), nullptr);
        CreateDirectoryA(box.Path("Images").c_str(), nullptr);
        CopyFileA(kFixture.c_str(), box.Path(std::string("LightCurves\\") + kFixtureName).c_str(), FALSE);
        WriteFile(box.Path("fluxview.cfg"),
                  "[path]=" + Bars(box.Path("LightCurves\\")) + "  // Default Path for Lightcurve Data \r\n" +
                      "[output]=" + Bars(box.Path("Images\\")) +
                      "  // Default Path for Plot Output (png,eps,pdf) \r\n" +
                      "[size]=1         // Default Plot Size (0=XS, 1=S, 2=M, 3=L, 4=XL) \r\n"
                      "[update]=0     / Default Plot Update Interval (in seconds [1 to 600]) \r\n");
        desktopWidth = GetSystemMetrics(SM_CXSCREEN);
        desktopHeight = GetSystemMetrics(SM_CYSCREEN);
        // "Small": a third of the desktop's width, and that over 1.414.
        plotWidth = static_cast<int>(desktopWidth / 3.0f);
        plotHeight = static_cast<int>(desktopWidth / 4.242f);
    }

    // The main form once it is built and shown.
    static HWND MainWindow(const Program& program) {
        HWND main = WaitForWindow(kMainCaption, "TForm1", program.Pid());
        return main && WaitUntil([&] { return IsWindowVisible(main) != FALSE; }) ? main : nullptr;
    }

    std::string PlotFile(const char* type) {
        return box.Path(std::string("Images\\Plot_") + kFixtureName + "." + type);
    }

    void Click(HWND form, const char* caption, const char* className = "Button") {
        HWND control = WaitForControl(form, className, caption);
        ASSERT_NE(control, nullptr) << caption;
        Post(control, BM_CLICK);
    }

    Sandbox box;
    std::string exe;
    int desktopWidth = 0, desktopHeight = 0, plotWidth = 0, plotHeight = 0;
};

TEST_F(Fluxview, ChoosesAFileAndPlotsItToEachOutput) {
    DeleteFileA("fluxview-e2e.pdf");
    Program program(exe, {}, box.Dir());
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    HWND replot = WaitForControl(main, "Button", "RePlot");
    ASSERT_NE(replot, nullptr);
    EXPECT_FALSE(IsWindowEnabled(replot));
    EXPECT_NE(WaitForControl(main, "Static", "w=" + std::to_string(plotWidth) + " px"), nullptr);

    // Open the selection, pick the ADU file listed there: it is drawn at once.
    Click(main, "PNG");
    Click(main, "Open...");
    HWND select = WaitForWindow("Select Sorvanta Lightcurve File", "TForm2", program.Pid());
    ASSERT_NE(select, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(select) && IsWindowEnabled(replot); }));
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowEnabled(WaitForControl(main, "Button", "Open...")); }));
    HWND files = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (files = ListWithItem(select, kFixtureName)) != nullptr; }));
    ChooseRow(files, kFixtureName);

    const Picture png = Decode(WaitForWholeFile(PlotFile("PNG")));
    EXPECT_EQ(png.width, plotWidth);
    EXPECT_EQ(png.height, plotHeight);
    EXPECT_GT(png.white, plotWidth * plotHeight / 2);
    EXPECT_GT(png.black, 0);
    EXPECT_GT(png.red, 0);
    EXPECT_GT(png.green, 0);
    EXPECT_GT(png.blue, 0);
    EXPECT_EQ(png.colouredOutside, 0);

    Click(main, "PDF");
    Click(main, "RePlot");
    const std::string pdf = WaitForWholeFile(PlotFile("PDF"));
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    // Left beside the test for the host's pdftotext (fluxview_pdf_text), which
    // reads title and axis names back from it.
    CopyFileA(PlotFile("PDF").c_str(), "fluxview-e2e.pdf", FALSE);

    Click(main, "EPS");
    Click(main, "RePlot");
    const std::string eps = WaitForWholeFile(PlotFile("EPS"));
    EXPECT_EQ(eps.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(eps.find("%%BoundingBox: 0 0 842 596"), std::string::npos);

    // Replaced on every plot, never left half-written or beside a temporary file.
    DeleteFileA(PlotFile("PNG").c_str());
    Click(main, "PNG");
    Click(main, "RePlot");
    EXPECT_EQ(Decode(WaitForWholeFile(PlotFile("PNG"))).width, plotWidth);
    EXPECT_FALSE(FileExists(PlotFile("PNG") + ".tmp"));

    Post(main, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

TEST_F(Fluxview, TheScreenPlotAppearsInTheCornerAndMovesWithTheArrows) {
    Program program(exe, {}, box.Dir());
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    Click(main, "Open...");
    HWND select = WaitForWindow("Select Sorvanta Lightcurve File", "TForm2", program.Pid());
    ASSERT_NE(select, nullptr);
    HWND files = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (files = ListWithItem(select, kFixtureName)) != nullptr; }));
    ChooseRow(files, kFixtureName);

    HWND plot = WaitForWindow("", "PlotkitWindow", program.Pid());
    ASSERT_NE(plot, nullptr);
    auto place = [&] {
        RECT r;
        GetWindowRect(plot, &r);
        return std::pair<int, int>(r.left, r.top);
    };
    // The whole window, frame and all, in the desktop's lower right corner:
    // the plot's x-axis title stays on the screen.
    auto corner = [&] {
        RECT r;
        GetWindowRect(plot, &r);
        return std::pair<int, int>(r.right, r.bottom);
    };
    ASSERT_TRUE(WaitUntil([&] {
        return IsWindowVisible(plot) && corner() == std::pair(desktopWidth, desktopHeight);
    })) << corner().first
        << "," << corner().second;
    const auto [x0, y0] = place();
    EXPECT_GT(x0, 0);
    EXPECT_GT(y0, 0);
    EXPECT_NE(GetForegroundWindow(), plot); // shown without taking the activation
    RECT client;
    GetClientRect(plot, &client);
    EXPECT_EQ(client.right, plotWidth);
    EXPECT_EQ(client.bottom, plotHeight);

    // Up (Marlett "5") and left ("3") by a two-hundredth of the desktop's width;
    // right back stops at the corner.
    const int step = desktopWidth / 200;
    Click(main, "5");
    EXPECT_TRUE(WaitUntil([&] { return place() == std::pair(x0, y0 - step); }));
    Click(main, "3");
    EXPECT_TRUE(WaitUntil([&] { return place() == std::pair(x0 - step, y0 - step); }));
    Click(main, "Coarse");
    Click(main, "4");
    EXPECT_TRUE(WaitUntil([&] { return place() == std::pair(x0, y0 - step); }));
    EXPECT_EQ(FindTopWindow("", "PlotkitWindow", program.Pid()), plot); // one window, reused

    // Statistics of the fixture.
    Click(main, "Statistics");
    HWND stats = WaitForWindow("Statistics", "TForm3", program.Pid());
    ASSERT_NE(stats, nullptr);
    auto edits = [&] {
        std::vector<std::string> texts;
        for (HWND edit : Controls(stats, "Edit"))
            texts.push_back(WindowText(edit));
        return texts;
    };
    const std::vector<std::string> expected{"LC20261214_ADU_VESK.txt",
                                            "  7.00 UT",
                                            " 13.00 UT",
                                            "121",
                                            " 14.63 ADU",
                                            " 10.00 ADU",
                                            " 30.00 ADU",
                                            " 17.00 ADU",
                                            "  5.00 ADU",
                                            " 17.00 ADU",
                                            " -1.00 ADU",
                                            " -2.00 ADU",
                                            "  4.00 ADU"};
    EXPECT_TRUE(WaitUntil([&] { return edits() == expected; }));
    EXPECT_EQ(edits(), expected);
    for (const char* caption : {"Data Points", "Time", " 45.00 MHz", "237.50 MHz", "410.25 MHz"})
        EXPECT_NE(WaitForControl(stats, "TGroupBox", caption), nullptr) << caption;

    Post(main, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

TEST_F(Fluxview, AMissingFileIsShownInThePlotNotACrash) {
    Program program(exe, {}, box.Dir());
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    Click(main, "PNG");
    Click(main, "Open...");
    HWND select = WaitForWindow("Select Sorvanta Lightcurve File", "TForm2", program.Pid());
    ASSERT_NE(select, nullptr);
    HWND files = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (files = ListWithItem(select, kFixtureName)) != nullptr; }));
    // The file goes away between listing and drawing.
    DeleteFileA(box.Path(std::string("LightCurves\\") + kFixtureName).c_str());
    ChooseRow(files, kFixtureName);
    const Picture png = Decode(WaitForWholeFile(PlotFile("PNG")));
    EXPECT_EQ(png.width, plotWidth);
    EXPECT_EQ(png.red + png.green + png.blue, 0);
    EXPECT_TRUE(program.Running());
    Post(main, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

} // namespace

namespace {

// Chooses an entry of a drop-down list as a user does.
void ChooseEntry(HWND combo, int index) {
    Send(combo, CB_SETCURSEL, index);
    Post(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
         reinterpret_cast<LPARAM>(combo));
}

HWND ComboWith(HWND form, const char* entry) {
    for (HWND combo : Controls(form, "ComboBox"))
        if (Send(combo, CB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>(entry)) >= 0) return combo;
    return nullptr;
}

} // namespace

// The selection window's kind of file and its output-folder mode, the
// auto-plot timer, and "Open..." once the selection window closes.
TEST_F(Fluxview, KindOutputFolderAutoPlotAndOpenAgain) {
    const std::string sfuName = "LC20261214_SFU_VESK.txt";
    CopyFileA(kFixture.c_str(), box.Path("LightCurves\\" + sfuName).c_str(), FALSE);
    CreateDirectoryA(box.Path("Images\\Plots").c_str(), nullptr);
    Program program(exe, {}, box.Dir());
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    Click(main, "PNG");
    Click(main, "Open...");
    HWND select = WaitForWindow("Select Sorvanta Lightcurve File", "TForm2", program.Pid());
    ASSERT_NE(select, nullptr);
    HWND files = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (files = ListWithItem(select, kFixtureName)) != nullptr; }));
    EXPECT_EQ(Send(files, LB_GETCOUNT), 1); // ADU files only, at first

    // "SFU": only SFU files, read in that unit.
    HWND kind = ComboWith(select, "SFU"), mode = ComboWith(select, "Output Folder");
    ASSERT_TRUE(kind && mode);
    ChooseEntry(kind, 0);
    ASSERT_TRUE(WaitUntil([&] { return ListWithItem(select, sfuName) && Send(files, LB_GETCOUNT) == 1; }));
    ChooseRow(files, sfuName);
    Click(main, "Statistics");
    HWND stats = WaitForWindow("Statistics", "TForm3", program.Pid());
    ASSERT_NE(stats, nullptr);
    EXPECT_NE(WaitForControl(stats, "Edit", " 30.00 SFU"), nullptr);
    EXPECT_FALSE(WaitForWholeFile(box.Path("Images\\Plot_" + sfuName + ".PNG")).empty());

    // "Output Folder": the folder lists take the file list's place; the folder
    // chosen shows after "Out:" and takes the next plot.
    ChooseEntry(mode, 1);
    ASSERT_TRUE(WaitUntil([&] { return !IsWindowVisible(files); }));
    // Shown and hidden one by one: another process may look in between.
    EXPECT_TRUE(WaitUntil([&] {
        return IsWindowVisible(WaitForControl(select, "Static", "Select Directory for Output")) != FALSE;
    }));
    HWND folders = nullptr;
    ASSERT_TRUE(WaitUntil([&] {
        for (HWND list : Controls(select, "ListBox"))
            if (IsWindowVisible(list) &&
                Send(list, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("Plots")) >= 0)
                folders = list;
        return folders != nullptr;
    }));
    Send(folders, LB_SETCURSEL, Send(folders, LB_FINDSTRINGEXACT, -1, reinterpret_cast<LPARAM>("Plots")));
    Post(select, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(folders), LBN_DBLCLK),
         reinterpret_cast<LPARAM>(folders));
    EXPECT_NE(WaitForControl(select, "Static", box.Path("Images\\Plots")), nullptr);
    EXPECT_NE(WaitForControl(select, "Static", "Out:"), nullptr);
    ChooseEntry(mode, 0);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(files) != FALSE; }));
    ChooseRow(files, sfuName);
    const std::string moved = box.Path("Images\\Plots\\Plot_" + sfuName + ".PNG");
    EXPECT_EQ(Decode(WaitForWholeFile(moved)).width, plotWidth);

    // AutoPlot: every second while it runs.
    HWND interval = nullptr;
    for (HWND edit : Controls(main, "Edit"))
        if (IsWindowVisible(edit) && WindowText(edit) == "1") interval = edit; // no [update]: the least, 1 s
    ASSERT_NE(interval, nullptr);
    Click(main, "Run");
    ASSERT_NE(WaitForControl(main, "Button", "Stop"), nullptr);
    DeleteFileA(moved.c_str());
    EXPECT_TRUE(WaitForFile(moved)); // drawn again by the timer
    Click(main, "Stop");
    EXPECT_NE(WaitForControl(main, "Button", "Run"), nullptr);

    // "Open..." is disabled while the selection shows and enabled once it closes.
    HWND open = WaitForControl(main, "Button", "Open...");
    EXPECT_FALSE(IsWindowEnabled(open));
    Post(select, WM_CLOSE);
    EXPECT_TRUE(WaitUntil([&] { return IsWindowEnabled(open) && !IsWindowVisible(select); }));

    Post(main, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

namespace {

// The parts of a plot picture that show whether it fits its window: how far
// the red curve spreads over the axis box's height from 7 to 7.7 h (the odd
// sample is at 8 h; the x axis runs from 7 to 10 h), and the ink of the y
// labels and axis name near the picture's left edge.
struct Fit {
    int redTop = 1 << 30, redBottom = -1; // rows
    int inkAtTheEdge = 0;                 // within 20 page units of the left edge
    int nameInk = 0;                      // where the y axis name stands
    double boxHeight = 0;                 // rows
};

Fit Measure(const std::string& bytes) {
    Fit f;
    gdImagePtr im = gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()));
    if (!im) return f;
    const int w = gdImageSX(im), h = gdImageSY(im);
    const double sx = w / 2970.0, sy = h / 2100.0;
    f.boxHeight = 1600 * sy;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int c = gdImageGetTrueColorPixel(im, x, y);
            const int r = gdTrueColorGetRed(c), g = gdTrueColorGetGreen(c), b = gdTrueColorGetBlue(c);
            const bool early = x > 350 * sx && x < (350 + 2200 * 0.7 / 3) * sx;
            if (early && r > 180 && g < 90 && b < 90)
                f.redTop = std::min(f.redTop, y), f.redBottom = std::max(f.redBottom, y);
            const bool dark = r + g + b < 400;
            // Column 0 and 1 hold the page's border.
            if (dark && x >= 2 && x < 20 * sx && y >= 3 && y < h - 3) ++f.inkAtTheEdge;
            if (dark && x >= 30 * sx && x < 130 * sx && y >= 900 * sy && y < 1100 * sy) ++f.nameInk;
        }
    gdImageDestroy(im);
    return f;
}

// A day of 21 samples from 7 to 9 h UT; channel 1 from first to last, with
// the value odd at 8 h; channels 2 and 3 flat.
std::string Day(double first, double last, const std::string& odd) {
    std::string text = "Time_UT,45.000MHz,237.500MHz,410.250MHz\r\nSorvanta VESK light curves ADU\r\n";
    for (int i = 0; i <= 20; ++i) {
        char line[128];
        std::snprintf(line, sizeof line, "%.3f,%s,10.00,20.00\r\n", 7 + i * 0.1,
                      i == 10 ? odd.c_str() : std::to_string(first + (last - first) * i / 20).c_str());
        text += line;
    }
    return text;
}

HWND VisibleStaticWith(HWND form, const std::string& part) {
    for (HWND label : Controls(form, "Static"))
        if (IsWindowVisible(label) && WindowText(label).find(part) != std::string::npos) return label;
    return nullptr;
}

} // namespace

// The README's station: folders given relative to the station folder, while
// the file window moves the working folder into the light curves.
TEST_F(Fluxview, RelativeFoldersAreTheStartFoldersAndAPlotNotWrittenSaysWhere) {
    WriteFile(box.Path("fluxview.cfg"),
              "[path]=LightCurves\\  // Default Path for Lightcurve Data \r\n"
              "[output]=Images\\  // Default Path for Plot Output (png,eps,pdf) \r\n"
              "[size]=1         // Default Plot Size (0=XS, 1=S, 2=M, 3=L, 4=XL) \r\n");
    Program program(exe, {}, box.Dir());
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    Click(main, "PNG");
    Click(main, "Open...");
    HWND select = WaitForWindow("Select Sorvanta Lightcurve File", "TForm2", program.Pid());
    ASSERT_NE(select, nullptr);
    HWND files = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (files = ListWithItem(select, kFixtureName)) != nullptr; }));
    ChooseRow(files, kFixtureName);
    EXPECT_EQ(Decode(WaitForWholeFile(PlotFile("PNG"))).width, plotWidth);

    // The folder goes away: the next plot says it was not written, and where.
    DeleteFileA(PlotFile("PNG").c_str());
    ASSERT_TRUE(RemoveDirectoryA(box.Path("Images").c_str()));
    Click(main, "RePlot");
    HWND message = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (message = VisibleStaticWith(main, PlotFile("PNG"))) != nullptr; }));
    EXPECT_EQ(WindowText(message).rfind("Cannot write " + PlotFile("PNG") + ": ", 0), 0u)
        << WindowText(message);
    // Whole within the window, which grew to hold it.
    RECT text{}, client{};
    GetWindowRect(message, &text);
    GetClientRect(main, &client);
    MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_TRUE(text.left >= client.left && text.right <= client.right && text.bottom <= client.bottom);
    EXPECT_GT(client.bottom - client.top, 171);

    // Back again: written, and the message gone.
    CreateDirectoryA(box.Path("Images").c_str(), nullptr);
    Click(main, "RePlot");
    EXPECT_FALSE(WaitForWholeFile(PlotFile("PNG")).empty());
    EXPECT_TRUE(WaitUntil([&] { return !IsWindowVisible(message); }));

    Post(main, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

TEST_F(Fluxview, SamplesBeyondTheAxisAreSkippedAndTheYLabelsStayOnThePicture) {
    struct Case {
        const char* file;
        std::string data;
    } cases[] = {
        // Good samples 1 to 30 and one of 1e10: the axis fits the good ones.
        {"LC20261215_ADU_VESK.txt", Day(1, 30, "1e10")},
        // Nine-digit values, all on the axis: labels of eleven characters.
        {"LC20261216_ADU_VESK.txt", Day(0, 123456789, "5000")},
    };
    for (const Case& c : cases)
        WriteFile(box.Path(std::string("LightCurves\\") + c.file), c.data);
    // "Large": pixels enough to see a label's edge.
    WriteFile(box.Path("fluxview.cfg"), "[path]=LightCurves\\\r\n[output]=Images\\\r\n[size]=3\r\n");
    Program program(exe, {}, box.Dir());
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    Click(main, "PNG");
    Click(main, "Open...");
    HWND select = WaitForWindow("Select Sorvanta Lightcurve File", "TForm2", program.Pid());
    ASSERT_NE(select, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        HWND files = nullptr;
        ASSERT_TRUE(WaitUntil([&] { return (files = ListWithItem(select, c.file)) != nullptr; }));
        ChooseRow(files, c.file);
        const std::string png = box.Path(std::string("Images\\Plot_") + c.file + ".PNG");
        const Fit fit = Measure(WaitForWholeFile(png));
        EXPECT_GT(fit.redBottom - fit.redTop, fit.boxHeight / 5) << fit.redTop << ".." << fit.redBottom;
        EXPECT_EQ(fit.inkAtTheEdge, 0);
        EXPECT_GT(fit.nameInk, 10);
    }

    // The title counts what was skipped: left for the host's pdftotext
    // (fluxview_pdf_skipped_text).
    DeleteFileA("fluxview-e2e-skipped.pdf");
    Click(main, "PDF");
    HWND files = ListWithItem(select, cases[0].file);
    ASSERT_NE(files, nullptr);
    ChooseRow(files, cases[0].file);
    const std::string pdf = box.Path(std::string("Images\\Plot_") + cases[0].file + ".PDF");
    EXPECT_FALSE(WaitForWholeFile(pdf).empty());
    CopyFileA(pdf.c_str(), "fluxview-e2e-skipped.pdf", FALSE);

    Post(main, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

// A 1024 x 768 screen with a task bar of 40 pixels along its bottom.
TEST_F(Fluxview, OnASmallScreenWithATaskBarEveryWindowKeepsToTheWorkArea) {
    SetEnvironmentVariableA("STATIONLAYER_SCREEN", "1024x768,40");
    Program program(exe, {}, box.Dir());
    SetEnvironmentVariableA("STATIONLAYER_SCREEN", nullptr);
    const RECT area{0, 0, 1024, 728};
    auto within = [&](HWND wnd) {
        RECT r{};
        GetWindowRect(wnd, &r);
        return r.left >= area.left && r.top >= area.top && r.right <= area.right && r.bottom <= area.bottom;
    };
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    Click(main, "Open...");
    HWND select = WaitForWindow("Select Sorvanta Lightcurve File", "TForm2", program.Pid());
    ASSERT_NE(select, nullptr);
    HWND files = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (files = ListWithItem(select, kFixtureName)) != nullptr; }));
    ChooseRow(files, kFixtureName);

    // The plot in the work area's corner; a move down stays there.
    HWND plot = WaitForWindow("", "PlotkitWindow", program.Pid());
    ASSERT_NE(plot, nullptr);
    auto corner = [&] {
        RECT r{};
        GetWindowRect(plot, &r);
        return std::pair<int, int>(r.right, r.bottom);
    };
    EXPECT_TRUE(WaitUntil([&] { return IsWindowVisible(plot) && corner() == std::pair(1024, 728); }))
        << corner().first << "," << corner().second;
    Click(main, "6"); // down
    Click(main, "5"); // up, so that the down has been handled once this shows
    EXPECT_TRUE(WaitUntil([&] { return corner() == std::pair(1024, 728 - 1024 / 200); }))
        << corner().first << "," << corner().second;

    Click(main, "Statistics");
    HWND stats = WaitForWindow("Statistics", "TForm3", program.Pid());
    ASSERT_NE(stats, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(stats) != FALSE; }));
    for (HWND wnd : {main, select, stats, plot})
        EXPECT_TRUE(within(wnd)) << WindowText(wnd);
    // Its last channel, clock and close box are on the screen: the whole window is.
    RECT r{};
    GetWindowRect(stats, &r);
    EXPECT_EQ(r.right - r.left, 399);

    Post(main, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}

// fluxview.cfg as a Windows editor saves it as "Unicode": UTF-16 with its mark.
// The window says so for the whole run, next to what a plot reports.
TEST_F(Fluxview, ASettingsFileInUtf16IsReportedInTheWindowAndTheDefaultsUsed) {
    std::string wide = "\xFF\xFE";
    for (char c : ReadFile(box.Path("fluxview.cfg")))
        wide += {c, '\0'};
    WriteFile(box.Path("fluxview.cfg"), wide);
    Program program(exe, {}, box.Dir());
    HWND main = MainWindow(program);
    ASSERT_NE(main, nullptr);
    const std::string text = "fluxview.cfg: UTF-16 text; the station tools read ANSI or UTF-8 text only: the "
                             "default settings are used.";
    auto shown = [&] {
        HWND message = VisibleStaticWith(main, "fluxview.cfg");
        if (!message || WindowText(message) != text) return false;
        RECT label{}, client{};
        GetWindowRect(message, &label);
        GetClientRect(main, &client);
        MapWindowPoints(main, nullptr, reinterpret_cast<POINT*>(&client), 2);
        return label.left >= client.left && label.right <= client.right && label.bottom <= client.bottom;
    };
    EXPECT_TRUE(WaitUntil(shown)) << WindowText(VisibleStaticWith(main, "fluxview.cfg"));
    // "Extra Small", not the file's "Small".
    EXPECT_NE(WaitForControl(main, "Static", "w=" + std::to_string(desktopWidth / 4) + " px"), nullptr);

    // A plot that is shown does not clear it.
    Click(main, "Open...");
    ASSERT_NE(WaitForWindow("Select Sorvanta Lightcurve File", "TForm2", program.Pid()), nullptr);
    Click(main, "RePlot");
    HWND plot = WaitForWindow("", "PlotkitWindow", program.Pid());
    ASSERT_NE(plot, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(plot) != FALSE; }));
    Send(main, WM_NULL); // answered once the plot's handler has ended
    EXPECT_TRUE(shown());

    Post(main, WM_CLOSE);
    EXPECT_TRUE(program.WaitExit());
}
