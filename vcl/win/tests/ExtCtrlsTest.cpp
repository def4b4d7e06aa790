// Layout (align, anchors, splitter), panels, bevels, images, bitmap and speed buttons.
#include "win/Buttons.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>

using namespace vcl;
using namespace formtest;

namespace {

// Each test gets a fresh, shown form with a 400 x 300 client area.
class Layout : public ::testing::Test {
  protected:
    void SetUp() override {
        form = MakeForm<TForm>(nullptr, "TfmLayout");
        form->SetClientWidth(400);
        form->SetClientHeight(300);
        form->Show();
    }
    FormPtr<TForm> form;
};

using Box = std::array<int, 4>; // left, top, right, bottom

// Right and bottom are one past the last pixel, so a box's width is right - left.
Box BoundsOf(TControl* c) {
    return Box{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
}

} // namespace

// Controls take space in this order: top (0..30), bottom (280..300), left (the height left over,
// 30..280), then the client control takes the rest.
TEST_F(Layout, AlignedControlsShareTheClientAreaAndFollowItsSize) {
    auto* top = new TPanel(form.get());
    top->SetHeight(30);
    top->SetAlign(alTop);
    auto* bottom = new TPanel(form.get());
    bottom->SetHeight(20);
    bottom->SetAlign(alBottom);
    auto* left = new TPanel(form.get());
    left->SetWidth(100);
    left->SetAlign(alLeft);
    auto* client = new TMemo(form.get());
    client->SetAlign(alClient);
    EXPECT_EQ(BoundsOf(top), (Box{0, 0, 400, 30}));
    EXPECT_EQ(BoundsOf(bottom), (Box{0, 280, 400, 300}));
    EXPECT_EQ(BoundsOf(left), (Box{0, 30, 100, 280}));
    EXPECT_EQ(BoundsOf(client), (Box{100, 30, 400, 280}));
    // Resizing re-runs the layout: the client control reaches x 500 and y 350 - 20 = 330; hiding
    // the bottom panel gives its 20 rows to the client control.
    form->SetClientWidth(500);
    form->SetClientHeight(350);
    EXPECT_EQ(BoundsOf(client), (Box{100, 30, 500, 330}));
    bottom->Hide();
    EXPECT_EQ(BoundsOf(client), (Box{100, 30, 500, 350}));
    // A panel's bevel is outside the area its aligned children share.
    auto* inner = new TPanel(top);
    inner->SetAlign(alClient);
    EXPECT_EQ(BoundsOf(inner), (Box{1, 1, 499, 29}));
}

// Right and bottom anchors keep the 15-pixel margins (400 - 385, 300 - 285); at 500 x 400, left =
// 500 - 15 - 75 = 410 and top = 400 - 15 - 25 = 360; the edit keeps its 10-pixel right margin and
// stretches to 490.
TEST_F(Layout, AnchoredEdgesKeepTheirDistanceToTheParentsEdges) {
    auto* button = new TButton(form.get());
    button->SetBounds(310, 260, 75, 25);
    button->SetAnchors(akRight | akBottom);
    auto* edit = new TEdit(form.get());
    edit->SetBounds(10, 10, 380, 21);
    edit->SetAnchors(akLeft | akTop | akRight);
    form->SetClientWidth(500);
    form->SetClientHeight(400);
    EXPECT_EQ(BoundsOf(button), (Box{410, 360, 485, 385}));
    EXPECT_EQ(BoundsOf(edit), (Box{10, 10, 490, 31}));
}

// A splitter with no alignment set lands right after the left-aligned panel, at x 120; the list
// starts 3 pixels after it.
TEST_F(Layout, DraggingASplitterResizesTheControlBeforeIt) {
    auto* tree = new TPanel(form.get());
    tree->SetWidth(120);
    tree->SetAlign(alLeft);
    auto* splitter = new TSplitter(form.get());
    auto* list = new TMemo(form.get());
    list->SetAlign(alClient);
    EXPECT_EQ(splitter->Left(), 120);
    int moved = 0;
    splitter->OnMoved = [&](TObject*) { ++moved; };
    POINT start = splitter->ClientToScreen(POINT{1, 50});
    // Offsets are taken in screen coordinates from the grab point and converted back, because the
    // splitter's own client origin moves as it is dragged.
    auto at = [&](int dx) {
        POINT p = splitter->ScreenToClient(POINT{start.x + dx, start.y});
        return MAKELPARAM(p.x, p.y);
    };
    SendMessageA(splitter->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at(0));
    SendMessageA(splitter->Handle(), WM_MOUSEMOVE, MK_LBUTTON, at(60));
    SendMessageA(splitter->Handle(), WM_MOUSEMOVE, MK_LBUTTON, at(80));
    SendMessageA(splitter->Handle(), WM_LBUTTONUP, 0, at(80));
    // Width 120 plus the last offset of 80 gives 200; OnMoved fires once for the whole drag.
    EXPECT_EQ(tree->Width(), 200);
    EXPECT_EQ(splitter->Left(), 200);
    EXPECT_EQ(list->Left(), 203);
    EXPECT_EQ(moved, 1);
    // Never below the minimum size.
    start = splitter->ClientToScreen(POINT{1, 50});
    SendMessageA(splitter->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, at(0));
    SendMessageA(splitter->Handle(), WM_MOUSEMOVE, MK_LBUTTON, at(-300));
    SendMessageA(splitter->Handle(), WM_LBUTTONUP, 0, at(-300));
    EXPECT_EQ(tree->Width(), 30);
}

TEST_F(Layout, ABevelLiesBehindTheControlsPlacedOverIt) {
    auto* bevel = new TBevel(form.get());
    bevel->SetBounds(4, 4, 300, 70);
    bevel->SetShape(bsFrame);
    auto* label = new TLabel(form.get());
    label->SetBounds(10, 10, 100, 13);
    label->SetCaption("Sunrise");
    // The bevel is last in the sibling order, so the label placed over it is the one a point hits.
    HWND last = GetWindow(label->Handle(), GW_HWNDLAST);
    EXPECT_EQ(last, bevel->Handle());
    POINT inside{20, 12};
    EXPECT_EQ(ChildWindowFromPoint(form->Handle(), inside), label->Handle());

    // A bevel made after the controls it frames, or moved onto a panel, lies behind them too.
    auto* panel = new TPanel(form.get());
    panel->SetBounds(4, 100, 300, 80);
    auto* check = new TCheckBox(panel);
    check->SetBounds(10, 10, 100, 17);
    // Made after the check box, the bevel is still put behind it.
    auto* late = new TBevel(panel);
    late->SetBounds(4, 4, 200, 40);
    EXPECT_EQ(GetWindow(check->Handle(), GW_HWNDLAST), late->Handle());
    EXPECT_EQ(ChildWindowFromPoint(panel->Handle(), POINT{20, 15}), check->Handle());
    // Moved onto the panel, the bevel goes to the very back, and the earlier bevel stays right
    // after the check box.
    bevel->SetParent(panel);
    EXPECT_EQ(GetWindow(check->Handle(), GW_HWNDNEXT), late->Handle());
    EXPECT_EQ(GetWindow(check->Handle(), GW_HWNDLAST), bevel->Handle());
    EXPECT_EQ(ChildWindowFromPoint(panel->Handle(), POINT{20, 15}), check->Handle());
}

TEST_F(Layout, PanelClicksAndImagesTakeTheirPictures) {
    auto* panel = new TPanel(form.get());
    int clicks = 0;
    panel->OnClick = [&](TObject*) { ++clicks; };
    // A plain down and up on the panel counts as one click.
    SendMessageA(panel->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageA(panel->Handle(), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(clicks, 1);

    auto* image = new TImage(form.get());
    HICON icon = CopyIcon(LoadIconA(nullptr, IDI_INFORMATION));
    image->SetIcon(icon);
    EXPECT_EQ(image->Icon(), icon);
    // A failed load returns false and leaves the current icon in place.
    EXPECT_FALSE(image->LoadFromFile("C:\\no such folder\\missing.bmp"));
    EXPECT_EQ(image->Icon(), icon);

    // A 2 x 2 bitmap file.
    char dir[MAX_PATH];
    GetTempPathA(sizeof dir, dir);
    std::string path = std::string(dir) + "vcl_image_test.bmp";
    {
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = 2;
        info.biHeight = 2;
        info.biPlanes = 1;
        info.biBitCount = 24;
        // Each 2-pixel row is 6 bytes padded to 8, so two rows take 16 bytes, all black.
        const char pixels[16] = {};
        // The value is the "BM" signature read as a little-endian 16-bit number.
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + sizeof pixels;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        out.write(pixels, sizeof pixels);
    }
    // Loading a bitmap replaces the icon, which becomes nullptr.
    EXPECT_TRUE(image->LoadFromFile(path));
    EXPECT_NE(image->Bitmap(), nullptr);
    EXPECT_EQ(image->Icon(), nullptr);
    DeleteFileA(path.c_str());
}

TEST_F(Layout, BitmapButtonKindsAndTheCloseKind) {
    auto* ok = new TBitBtn(form.get());
    // The OK kind sets the caption, the modal result and the default flag together.
    ok->SetKind(bkOK);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_EQ(ok->ModalResult(), mrOk);
    EXPECT_TRUE(ok->Default());
    auto* close = new TBitBtn(form.get());
    close->SetKind(bkClose);
    EXPECT_EQ(close->Caption(), "&Close");
    std::vector<std::string> events;
    close->OnClick = [&](TObject*) { events.push_back("click"); };
    form->OnClose = [&](TObject*, TCloseAction&) { events.push_back("close"); };
    // The Close kind's click fires OnClick first, then closes the form through OnClose and hides
    // it.
    SendMessageA(close->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"click", "close"}));
    EXPECT_FALSE(form->Visible());
}

namespace {

// What the screen shows of a control.
struct Shot {
    // Repaints first so the screen pixels are current; the size comes from the client rect.
    explicit Shot(TControl* control) : wnd(control->Handle()) {
        control->Repaint();
        RECT r;
        GetClientRect(wnd, &r);
        width = r.right;
        height = r.bottom;
    }
    COLORREF At(int x, int y) const {
        HDC dc = GetDC(wnd);
        COLORREF color = GetPixel(dc, x, y);
        ReleaseDC(wnd, dc);
        return color;
    }
    // Takes one DC for the whole scan instead of one per pixel, as At does.
    int Count(COLORREF color) const {
        HDC dc = GetDC(wnd);
        int n = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                n += GetPixel(dc, x, y) == color;
        ReleaseDC(wnd, dc);
        return n;
    }
    HWND wnd;
    int width, height;
};

} // namespace

TEST_F(Layout, BitmapButtonsDrawTheirGlyphAndCaptionInTheFontsColourAndGreyWhenDisabled) {
    auto* run = new TBitBtn(form.get());
    run->SetBounds(10, 10, 120, 30);
    run->SetCaption("Run");
    run->Font().SetColor(clBlue);
    // A missing resource name makes the load fail.
    EXPECT_FALSE(run->Glyph().LoadFromResourceName("NO_SUCH_GLYPH"));
    ASSERT_TRUE(run->Glyph().LoadFromResourceName("REDSQUARE"));
    EXPECT_EQ(run->Glyph().Width(), 16);
    Shot shot(run);
    EXPECT_EQ(shot.Count(RGB(255, 0, 0)), 64); // the glyph's 8 x 8 square
    EXPECT_EQ(shot.Count(RGB(255, 0, 255)), 0); // its background is transparent
    EXPECT_GT(shot.Count(RGB(0, 0, 255)), 5);   // the caption in blue
    // Disabled, neither the glyph's red nor the blue caption is drawn; the caption appears in the
    // system's grey-text colour.
    run->SetEnabled(false);
    Shot greyed(run);
    EXPECT_EQ(greyed.Count(RGB(255, 0, 0)), 0);
    EXPECT_EQ(greyed.Count(RGB(0, 0, 255)), 0);
    EXPECT_GT(greyed.Count(GetSysColor(COLOR_GRAYTEXT)), 5);
    run->SetEnabled(true);
    // Clicks and keys still work on the drawn button.
    int clicks = 0;
    run->OnClick = [&](TObject*) { ++clicks; };
    SendMessageA(run->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);

    // A kind brings a glyph drawn in code.
    auto* close = new TBitBtn(form.get());
    close->SetBounds(150, 10, 75, 25);
    // The Close kind supplies a glyph drawn in code, with more than 20 black pixels.
    close->SetKind(bkClose);
    EXPECT_FALSE(close->Glyph().Empty());
    EXPECT_GT(Shot(close).Count(RGB(0, 0, 0)), 20);

    auto* find = new TSpeedButton(form.get());
    find->SetBounds(10, 60, 25, 25);
    find->Glyph().LoadFromResourceName("REDSQUARE");
    EXPECT_EQ(Shot(find).Count(RGB(255, 0, 0)), 64);
    HICON icon = LoadIconA(nullptr, IDI_INFORMATION);
    // Assigning an icon replaces the red-square glyph, so no red pixel remains.
    find->Glyph().Assign(icon);
    EXPECT_FALSE(find->Glyph().Empty());
    EXPECT_EQ(Shot(find).Count(RGB(255, 0, 0)), 0);
}

TEST_F(Layout, SpeedButtonsClickWithoutTakingTheFocusAndGroupsStayDown) {
    auto* edit = new TEdit(form.get());
    edit->SetFocus();
    auto* up = new TSpeedButton(form.get());
    up->SetCaption("p");
    auto* down = new TSpeedButton(form.get());
    // Moved to x 30 so the two buttons do not overlap.
    down->SetLeft(30);
    int clicks = 0;
    up->OnClick = [&](TObject*) { ++clicks; };
    // A click fires OnClick without taking focus from the edit.
    SendMessageA(up->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(GetFocus(), edit->Handle());
    // In the same group, pressing one button raises the other; with AllowAllUp, clicking the down
    // button raises it too, leaving none down.
    up->SetGroupIndex(1);
    down->SetGroupIndex(1);
    SendMessageA(up->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(up->Down());
    SendMessageA(down->Handle(), BM_CLICK, 0, 0);
    EXPECT_TRUE(down->Down());
    EXPECT_FALSE(up->Down());
    down->SetAllowAllUp(true);
    SendMessageA(down->Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(down->Down());
}
