// scopeview run as the station runs it, in a folder of spectrum files, driven
// through window messages; its plot is checked through the bitmaps it saves.
#include "Harness.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>

using namespace harness;

namespace {

bool Visible(HWND wnd) {
    return wnd && IsWindowVisible(wnd);
}

void Type(HWND edit, const std::string& text) {
    Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

// 50 rows, levels 10 and 1000 in turn (10 and 30 dB), at the frequencies given.
std::string SpectrumText(const std::function<double(int)>& frequency) {
    std::string text = "Frequency;Level\r\n";
    char line[64];
    for (int i = 0; i < 50; ++i) {
        std::snprintf(line, sizeof line, "%.1f;%.1f\r\n", frequency(i), i % 2 ? 1000.0 : 10.0);
        text += line;
    }
    return text;
}

// Width and height of a Windows bitmap file; 0, 0 when it is none.
std::pair<int, int> BitmapSize(const std::string& bytes) {
    if (bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0) return {0, 0};
    auto i32 = [&](std::size_t at) {
        return static_cast<int>(static_cast<unsigned char>(bytes[at]) |
                                static_cast<unsigned char>(bytes[at + 1]) << 8 |
                                static_cast<unsigned char>(bytes[at + 2]) << 16 |
                                static_cast<unsigned char>(bytes[at + 3]) << 24);
    };
    return {i32(18), std::abs(i32(22))};
}

// A bitmap file written to the end: as long as its header says.
bool WholeBitmap(const std::string& bytes) {
    if (bytes.size() < 26 || bytes.compare(0, 2, "BM") != 0) return false;
    const std::size_t size = static_cast<unsigned char>(bytes[2]) |
                             static_cast<unsigned char>(bytes[3]) << 8 |
                             static_cast<unsigned char>(bytes[4]) << 16 |
                             static_cast<std::size_t>(static_cast<unsigned char>(bytes[5])) << 24;
    return bytes.size() >= size;
}

// One run of the viewer in a folder of its own.
class Scopeview {
  public:
    explicit Scopeview(const std::string& folder)
        : program_(BinDir() + "\\scopeview.exe", std::vector<std::string>{}, folder) {
        files = WaitForWindow("XY-Plotter for *.txt, *.csv and *.prn files", "TImageForm", program_.Pid());
        plot = WaitForWindow("", "TForm2", program_.Pid());
        WaitUntil([&] { return Visible(files) && Visible(plot); }, ProgramWait);
        list = FindControl(files, "ListBox", "");
        for (HWND box : Controls(files, "ListBox"))
            if (Send(box, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                     reinterpret_cast<LPARAM>("spectrum.txt")) != LB_ERR)
                list = box;
    }
    ~Scopeview() {
        if (files) Post(FindControl(files, "Button", "&Exit"), BM_CLICK);
        program_.WaitExit();
    }
    DWORD Pid() const { return program_.Pid(); }
    HWND Label(const std::string& text) const { return FindControl(files, "Static", text); }

    // The converter: LO text and the rule's radio button.
    void Convert(const std::string& lo, const std::string& rule) {
        if (!loEdit_) loEdit_ = FindControl(files, "Edit", "0.0");
        Type(loEdit_, lo);
        Send(FindControl(files, "Button", rule), BM_CLICK);
    }
    void ClickFile(const std::string& name) {
        LRESULT row =
            Send(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name.c_str()));
        Send(list, LB_SETSEL, FALSE, -1);
        Send(list, LB_SETSEL, TRUE, row);
        Send(list, LB_SETCARETINDEX, static_cast<WPARAM>(row));
        Post(files, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(list), LBN_SELCHANGE),
             reinterpret_cast<LPARAM>(list));
    }
    // "Save BMP" with the save dialog answered.
    ::testing::AssertionResult SaveBitmap(const std::string& path) {
        HWND button = FindControl(files, "Button", "Save BMP");
        if (!WaitUntil([&] { return IsWindowEnabled(button); }))
            return ::testing::AssertionFailure() << "disabled";
        Post(button, BM_CLICK);
        HWND dialog = WaitForWindow("Save Paintbox as bmp-file", "#32770", Pid());
        if (!dialog) {
            HWND other = FindTopWindow("", "#32770", Pid());
            std::string texts;
            for (HWND c : Controls(other))
                texts += WindowText(c) + "|";
            return ::testing::AssertionFailure() << "no dialog; " << WindowText(other) << ": " << texts;
        }
        HWND name = nullptr;
        WaitUntil([&] {
            for (HWND edit : Controls(dialog, "Edit"))
                if (IsWindowVisible(edit) && !WindowText(edit).empty()) name = edit;
            return name != nullptr;
        });
        if (!name) return ::testing::AssertionFailure() << "no name field";
        Type(name, path);
        Post(GetDlgItem(dialog, IDOK), BM_CLICK);
        if (!WaitWindowGone(dialog)) return ::testing::AssertionFailure() << "dialog stays";
        if (!WaitUntil([&] { return WholeBitmap(ReadFile(path)); })) {
            HWND other = FindTopWindow("", "#32770", Pid());
            std::string texts;
            for (HWND c : Controls(other))
                texts += WindowText(c) + "|";
            return ::testing::AssertionFailure() << "no file; " << WindowText(other) << ": " << texts;
        }
        return ::testing::AssertionSuccess();
    }

    HWND files = nullptr, plot = nullptr, list = nullptr;

  private:
    Program program_;
    HWND loEdit_ = nullptr;
};

} // namespace

TEST(ScopeviewWindow, ReadsAFileShowsItsFiguresAndSavesThePlot) {
    Sandbox box;
    const std::string a = box.Path("a"), b = box.Path("b");
    CreateDirectoryA(a.c_str(), nullptr);
    CreateDirectoryA(b.c_str(), nullptr);
    // The same spectrum, at intermediate frequencies behind an LO of 500 MHz
    // ("RF=LO-IF") and at the radio frequencies themselves.
    WriteFile(a + "\\spectrum.txt", SpectrumText([](int i) { return 123.0 + 2 * i; }));
    WriteFile(b + "\\spectrum.txt", SpectrumText([](int i) { return 377.0 - 2 * i; }));
    WriteFile(a + "\\other.csv", "x\r\n1,2\r\n");

    std::string converted, direct, reference;
    {
        Scopeview view(a);
        ASSERT_NE(view.files, nullptr);
        ASSERT_NE(view.list, nullptr);
        EXPECT_TRUE(WaitUntil([&] { return WindowText(view.plot) == "Scope S=g(f)"; }))
            << WindowText(view.plot);
        view.Convert("500", "RF=LO-IF");
        view.ClickFile("spectrum.txt");
        ASSERT_TRUE(WaitUntil([&] { return view.Label("Rows:       50") != nullptr; }));
        EXPECT_NE(view.Label("Min:  10.0 dB"), nullptr);
        EXPECT_NE(view.Label("Max:  30.0 dB"), nullptr);
        EXPECT_NE(FindControl(view.files, "Edit", "  22.0"), nullptr); // trunc(20 * 1.1 + 0.5)
        EXPECT_TRUE(WaitUntil([&] {
            return WindowText(view.plot) == "Intensity of " + a + "\\spectrum.txt";
        })) << WindowText(view.plot);

        ASSERT_TRUE(view.SaveBitmap(a + "\\converted.bmp"));
        converted = ReadFile(a + "\\converted.bmp");
        RECT surface;
        GetClientRect(FindControl(view.plot, "TPaintBox"), &surface);
        EXPECT_EQ(BitmapSize(converted), std::make_pair(int(surface.right), int(surface.bottom)));

        view.Convert("500", "RF=LO+IF");
        view.ClickFile("spectrum.txt");
        ASSERT_TRUE(view.SaveBitmap(a + "\\direct.bmp"));
        direct = ReadFile(a + "\\direct.bmp");

        // Delete: the file goes from the folder and the list.
        view.ClickFile("other.csv");
        Post(FindControl(view.files, "Button", "Delete File(s)"), BM_CLICK);
        EXPECT_TRUE(WaitUntil([&] { return !FileExists(a + "\\other.csv"); }));
        EXPECT_TRUE(WaitUntil([&] { return Send(view.list, LB_GETCOUNT) == 1; }));
    }
    {
        Scopeview view(b);
        ASSERT_NE(view.files, nullptr);
        view.ClickFile("spectrum.txt");
        ASSERT_TRUE(WaitUntil([&] { return view.Label("Rows:       50") != nullptr; }));
        ASSERT_TRUE(view.SaveBitmap(b + "\\reference.bmp"));
        reference = ReadFile(b + "\\reference.bmp");
    }
    // RF = LO - IF puts 123 MHz at 377 MHz: the plots match pixel for pixel,
    // while the same file read as LO + IF does not.
    EXPECT_EQ(converted.size(), reference.size());
    EXPECT_TRUE(converted == reference);
    EXPECT_FALSE(direct == reference);
}

// The plot range: a positive value redraws at once; 0 or a negative one is
// kept without a redraw, and the next redraw draws with 1.
TEST(ScopeviewWindow, APlotRangeOfZeroOrLessWaitsForTheNextRedrawAndDrawsWithOne) {
    Sandbox box;
    WriteFile(box.Path("spectrum.txt"), SpectrumText([](int i) { return 100.0 + i; }));
    Scopeview view(box.Dir());
    ASSERT_NE(view.files, nullptr);
    view.ClickFile("spectrum.txt");
    HWND range = nullptr;
    ASSERT_TRUE(WaitUntil([&] { return (range = FindControl(view.files, "Edit", "  22.0")) != nullptr; }));
    auto plotWith = [&](const std::string& text, const std::string& name) {
        Type(range, text);
        EXPECT_TRUE(view.SaveBitmap(box.Path(name))) << text;
        return ReadFile(box.Path(name));
    };
    const std::string one = plotWith("1", "one.bmp");
    const std::string twenty = plotWith("20", "twenty.bmp");
    EXPECT_NE(one, twenty);
    EXPECT_EQ(plotWith("0", "zero.bmp"), twenty);
    EXPECT_EQ(plotWith("-3", "negative.bmp"), twenty);
    // A click on the plot redraws it, with the range raised to 1.
    HWND surface = FindControl(view.plot, "TPaintBox");
    ASSERT_NE(surface, nullptr);
    Post(surface, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    Post(surface, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_TRUE(view.SaveBitmap(box.Path("again.bmp")));
    EXPECT_EQ(ReadFile(box.Path("again.bmp")), one);
}
