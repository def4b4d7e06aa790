// Canvas, bitmaps saved as .bmp files, the paint box and custom controls, read
// back pixel by pixel.
#include "win/CustomControls.h"
#include "win/Forms.h"

#include "FormTesting.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace vcl;
using namespace formtest;

namespace {

// Pixels as 0x00BBGGRR, row by row from the top.
struct Image {
    // Pixels are stored row-major with no range check, so callers keep x in [0, width) and y in
    // [0, height); in a 40-wide image, At(3, 2) is pixels[83].
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    Image(int w, int h, COLORREF fill) : width(w), height(h), pixels(static_cast<size_t>(w * h), fill) {}
    COLORREF& At(int x, int y) { return pixels[static_cast<size_t>(y * width + x)]; }
    COLORREF At(int x, int y) const { return pixels[static_cast<size_t>(y * width + x)]; }
};

// A 24-bit bottom-up .bmp file, read without the system's help.
Image ReadBmp(const std::string& bytes) {
    // Reads a little-endian 16-bit field; each byte goes through unsigned char first so bytes
    // above 0x7F do not sign-extend, e.g. bytes 0x36, 0x00 give 54.
    auto u16 = [&](size_t at) {
        return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                     static_cast<unsigned char>(bytes[at + 1]) << 8);
    };
    // Two 16-bit halves, low half first, as the file stores them.
    auto u32 = [&](size_t at) { return u16(at) | u16(at + 2) << 16; };
    // Header checks use EXPECT, so a bad field is reported and reading still goes on: the
    // signature, the size field at offset 2 against the real length, and 24 bits per pixel at
    // offset 28.
    EXPECT_EQ(bytes.substr(0, 2), "BM");
    EXPECT_EQ(u32(2), bytes.size());
    EXPECT_EQ(u16(28), 24u);
    // A positive height means rows are stored bottom-up, which the index at the inner loop
    // assumes.
    int width = static_cast<int>(u32(18)), height = static_cast<int>(u32(22));
    // Each row is padded to a multiple of 4 bytes: width 40 gives 120 bytes, width 42 gives 126 +
    // 3 = 129, masked down to 128. The offset field at 10 is where pixel data starts.
    size_t offset = u32(10), stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    // The size must be exactly the header plus the padded rows, so trailing or missing bytes fail
    // the test.
    EXPECT_EQ(bytes.size(), offset + stride * static_cast<size_t>(height));
    Image image(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Row y from the top is file row height-1-y; with height 30, y = 0 reads the last
            // stored row, 29.
            size_t at = offset + stride * static_cast<size_t>(height - 1 - y) + static_cast<size_t>(x) * 3;
            const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
            // The file holds blue, green, red in that order; RGB puts them back into COLORREF
            // order.
            image.At(x, y) = RGB(p[2], p[1], p[0]);
        }
    return image;
}

// Reads straight from the canvas, pixel by pixel, so it checks a bitmap without going through a
// file.
Image ReadCanvas(TCanvas& canvas, int width, int height) {
    Image image(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.At(x, y) = static_cast<COLORREF>(canvas.Pixel(x, y));
    return image;
}

// Returns -1 for different sizes so that a size mismatch can never pass as 0 differences;
// otherwise the count of unequal pixels.
int Differences(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    int count = 0;
    for (size_t i = 0; i < a.pixels.size(); ++i)
        count += a.pixels[i] != b.pixels[i];
    return count;
}

// The COLORREF values a test expects after drawing with the matching cl colours.
const COLORREF kNavy = RGB(0, 0, 128), kYellow = RGB(255, 255, 0), kRed = RGB(255, 0, 0),
               kWhite = RGB(255, 255, 255), kLime = RGB(0, 255, 0);

// Lines stop before their end point; rectangles before their right and bottom edge.
void DrawScene(TCanvas& canvas, int width, int height) {
    // The navy fill covers every pixel first, so untouched pixels compare as kNavy.
    canvas.Brush().SetColor(clNavy);
    canvas.FillRect(RECT{0, 0, width, height});
    canvas.Pen().SetColor(clYellow);
    // Covers x 2..11 on row 5; the end point 12 is not drawn.
    canvas.MoveTo(2, 5);
    canvas.LineTo(12, 5);
    // Drawn upward from y 25, stopping before 10, so it covers rows 11..25 inclusive.
    canvas.MoveTo(20, 25);
    canvas.LineTo(20, 10);
    // SetPixel takes its own colour, independent of the pen.
    canvas.SetPixel(30, 3, clRed);
    canvas.Pen().SetColor(clRed);
    canvas.Brush().SetColor(clWhite);
    // The red pen draws the one-pixel outline and the white brush fills the inside of x 25..34, y
    // 15..24.
    canvas.Rectangle(25, 15, 35, 25);
    canvas.Brush().SetColor(clLime);
    // FrameRect draws only a border in the brush colour, lime here, over x 2..7, y 20..25; the
    // inside stays navy.
    canvas.FrameRect(RECT{2, 20, 8, 26});
    canvas.Pen().SetColor(clLime);
    // The first segment covers x 12..17 on row 28; the second runs from y 28 up to 23, the last
    // point excluded.
    canvas.Polyline({POINT{12, 28}, POINT{18, 28}, POINT{18, 22}});
}

// Rebuilds DrawScene's picture by hand, following the end-point rules in DrawScene's comment.
Image ExpectedScene(int width, int height) {
    Image image(width, height, kNavy);
    for (int x = 2; x < 12; ++x)
        image.At(x, 5) = kYellow;
    for (int y = 11; y <= 25; ++y)
        image.At(20, y) = kYellow;
    image.At(30, 3) = kRed;
    for (int y = 15; y < 25; ++y)
        for (int x = 25; x < 35; ++x)
            image.At(x, y) = (x == 25 || x == 34 || y == 15 || y == 24) ? kRed : kWhite;
    for (int y = 20; y < 26; ++y)
        for (int x = 2; x < 8; ++x)
            if (x == 2 || x == 7 || y == 20 || y == 25) image.At(x, y) = kLime;
    for (int x = 12; x < 18; ++x)
        image.At(x, 28) = kLime;
    for (int y = 23; y <= 28; ++y)
        image.At(18, y) = kLime;
    return image;
}

// Each test gets a fresh, shown 300 x 200 form and a temporary folder for the files it saves.
class Painting : public ::testing::Test {
  protected:
    void SetUp() override {
        form = MakeForm<TForm>(nullptr, "TfmPainting");
        form->SetClientWidth(300);
        form->SetClientHeight(200);
        form->Show();
    }
    FormPtr<TForm> form;
    TempFolder temp;
};

// A control of a program's own: arrows and the mouse reach its overrides.
class TDial : public TCustomControl {
  public:
    explicit TDial(TControl* parent) : TCustomControl(parent, "TDial") { SetTabStop(true); }
    std::string log;
    int paints = 0;

  protected:
    // Counts paints so tests can wait until the control has drawn itself once.
    void Paint() override {
        ++paints;
        Canvas().FillRect(RECT{0, 0, Width(), Height()});
    }
    // Logs every key that reaches the override; zeroing VK_LEFT only affects what happens after
    // this method.
    void KeyDown(WORD& key, TShiftState) override {
        log += "key" + std::to_string(key) + ";";
        if (key == VK_LEFT) key = 0;
    }
    // ssDouble marks the button-down that belongs to a double click; the log shows it with a
    // trailing d.
    void MouseDown(TMouseButton, TShiftState shift, int x, int y) override {
        log += "down" + std::to_string(x) + "," + std::to_string(y) + ((shift & ssDouble) ? "d;" : ";");
    }
    void DblClick() override { log += "dbl;"; }
};

} // namespace

// A new bitmap starts all white, and the saved file must reproduce every painted pixel exactly.
TEST_F(Painting, BitmapSavedAsBmpHoldsExactlyThePaintedPixels) {
    TBitmap bitmap(40, 30);
    EXPECT_EQ(Differences(ReadCanvas(bitmap.Canvas(), 40, 30), Image(40, 30, kWhite)), 0);
    DrawScene(bitmap.Canvas(), 40, 30);
    bitmap.SaveToFile(temp.Path("scene.bmp"));
    Image saved = ReadBmp(temp.Read("scene.bmp"));
    EXPECT_EQ(Differences(saved, ExpectedScene(40, 30)), 0);

    // Growing keeps the picture and whitens the new part.
    bitmap.SetSize(42, 31);
    // Growing from 40 x 30 to 42 x 31 keeps the red pixel at (30, 3); the new column x = 40..41
    // and the new row y = 30 are white.
    Image grown = ReadCanvas(bitmap.Canvas(), 42, 31);
    EXPECT_EQ(grown.At(30, 3), kRed);
    EXPECT_EQ(grown.At(41, 30), kWhite);
    EXPECT_EQ(grown.At(40, 0), kWhite);

    // The subfolder does not exist, so the file cannot be created.
    EXPECT_THROW(bitmap.SaveToFile(temp.Path("missing\\scene.bmp")), EFCreateError);
    // A device that takes no byte, as a full disk: the C runtime's fclose alone says 0.
    EXPECT_THROW(bitmap.SaveToFile("Z:\\dev\\full"), EFCreateError);
}

TEST_F(Painting, TextIsMeasuredAndWrittenWithOrWithoutItsBackground) {
    TBitmap bitmap(120, 40);
    TCanvas& canvas = bitmap.Canvas();
    canvas.Brush().SetColor(clNavy);
    canvas.FillRect(RECT{0, 0, 120, 40});
    canvas.Font().SetName("Arial");
    canvas.Font().SetSize(10);
    canvas.Font().SetColor(clYellow);
    SIZE size = canvas.TextExtent("Vantick");
    EXPECT_GT(size.cx, 20);
    EXPECT_GT(size.cy, 8);
    // The test expects widths to add up: "Vantick " plus "Vantick" measures the same as the whole
    // string.
    EXPECT_EQ(canvas.TextWidth("Vantick Vantick"), canvas.TextWidth("Vantick ") + size.cx);

    // A clear brush writes the glyphs only, leaving the navy background between them.
    canvas.Brush().SetStyle(bsClear);
    canvas.TextOut(2, 2, "Vantick");
    // Only text pixels change, and only inside the text's box.
    Image image = ReadCanvas(canvas, 120, 40);
    int changed = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x)
            if (image.At(x, y) != kNavy) {
                ++changed;
                // Every changed pixel must fall inside [2, 2 + cx) x [2, 2 + cy), the box
                // TextExtent reported.
                EXPECT_TRUE(x >= 2 && x < 2 + size.cx && y >= 2 && y < 2 + size.cy) << x << "," << y;
            }
    EXPECT_GT(changed, 10);

    canvas.Brush().SetColor(clWhite); // solid again: the text's cell is filled
    canvas.TextOut(2, 20, "Vantick");
    // The first and last pixels of the text's cell are filled white; a pixel just past its right
    // edge stays navy.
    EXPECT_EQ(static_cast<COLORREF>(canvas.Pixel(2, 20)), kWhite);
    EXPECT_EQ(static_cast<COLORREF>(canvas.Pixel(2 + size.cx - 1, 20 + size.cy - 1)), kWhite);
    EXPECT_EQ(static_cast<COLORREF>(canvas.Pixel(2 + size.cx + 1, 20)), kNavy);

    canvas.Brush().SetColor(clRed);
    // With no outline, shape pixels are only brush red or background navy.
    canvas.Pen().SetStyle(psClear);
    canvas.Ellipse(60, 5, 100, 35);
    // (80, 20) is the ellipse's centre; (61, 6) is near the bounding box's corner and lies outside
    // the curve.
    EXPECT_EQ(static_cast<COLORREF>(canvas.Pixel(80, 20)), kRed);
    EXPECT_EQ(static_cast<COLORREF>(canvas.Pixel(61, 6)), kNavy);
    // The hypotenuse runs from (105, 5) to (118, 18), where x - y = 100: (116, 7) has x - y = 109
    // and lies inside; (106, 16) has 90 and lies outside.
    canvas.Polygon({POINT{105, 5}, POINT{118, 5}, POINT{118, 18}});
    EXPECT_EQ(static_cast<COLORREF>(canvas.Pixel(116, 7)), kRed);
    EXPECT_EQ(static_cast<COLORREF>(canvas.Pixel(106, 16)), kNavy);
}

TEST_F(Painting, PaintBoxShowsItsPictureAndKeepsDrawingsMadeOutsideOnPaint) {
    // The form is the parent, so the box goes with the form.
    auto* box = new TPaintBox(form.get());
    box->SetBounds(8, 8, 40, 30);
    int paints = 0;
    box->OnPaint = [&](TObject*) {
        ++paints;
        DrawScene(box->Canvas(), 40, 30);
    };
    ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
    // One more pump lets pending paint messages finish before the count is recorded.
    Pump();
    int afterFirst = paints;

    // What the window shows, copied as a program copies it before saving.
    auto screen = [&] {
        // Copies the window's visible pixels into a bitmap, then reads them back through the .bmp
        // file.
        TControlCanvas window(*box);
        TBitmap copy(40, 30);
        copy.Canvas().CopyRect(RECT{0, 0, 40, 30}, window, RECT{0, 0, 40, 30});
        copy.SaveToFile(temp.Path("screen.bmp"));
        return ReadBmp(temp.Read("screen.bmp"));
    };
    EXPECT_EQ(Differences(screen(), ExpectedScene(40, 30)), 0);

    // A drawing outside OnPaint shows without a new OnPaint.
    box->Canvas().SetPixel(1, 1, clRed);
    // The paint count must stay the same, so the red pixel shows without OnPaint running again.
    Pump();
    Image drawn = screen();
    EXPECT_EQ(drawn.At(1, 1), kRed);
    EXPECT_EQ(paints, afterFirst);

    // Invalidating draws the whole box anew.
    box->Invalidate();
    ASSERT_TRUE(PumpUntil([&] { return paints > afterFirst; }));
    Pump();
    EXPECT_EQ(Differences(screen(), ExpectedScene(40, 30)), 0);
}

TEST_F(Painting, CustomControlOwnsItsKeysAndMouse) {
    auto* dial = new TDial(form.get());
    dial->SetBounds(60, 10, 50, 50);
    std::string events;
    // Zeroing VK_UP here keeps it from KeyDown (38 is missing from the log), so OnKeyDown runs
    // before the override.
    dial->OnKeyDown = [&](TObject*, WORD& key, TShiftState) {
        events += "onkey" + std::to_string(key) + ";";
        if (key == VK_UP) key = 0;
    };
    dial->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { events += "onmouse;"; };
    dial->OnDblClick = [&](TObject*) { events += "ondbl;"; };
    ASSERT_TRUE(PumpUntil([&] { return dial->paints > 0; }));
    dial->SetFocus();
    ASSERT_TRUE(dial->Focused());

    PressKey(VK_LEFT);
    PressKey(VK_UP);
    PressKey(VK_NEXT);
    EXPECT_EQ(events, "onkey37;onkey38;onkey34;");
    EXPECT_EQ(dial->log, "key37;key34;");

    events.clear();
    dial->log.clear();
    // Messages are sent synchronously, so the logs are complete when SendMessageA returns.
    SendMessageA(dial->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 7));
    SendMessageA(dial->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 7));
    SendMessageA(dial->Handle(), WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(6, 8));
    SendMessageA(dial->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(6, 8));
    // The double-click message calls DblClick before MouseDown, and that MouseDown carries
    // ssDouble; OnMouseDown fires for both downs, OnDblClick once.
    EXPECT_EQ(dial->log, "down5,7;dbl;down6,8d;");
    EXPECT_EQ(events, "onmouse;ondbl;onmouse;");
}
