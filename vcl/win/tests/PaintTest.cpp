// A sample form with every control, photographed from the screen: the controls
// paint, and labels and buttons show their text. The picture is kept as
// sample_form.bmp beside the test program.
#include "win/Buttons.h"
#include "win/ComCtrls.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/ImgList.h"
#include "win/Menus.h"
#include "win/StdCtrls.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <vector>

using namespace vcl;
using namespace formtest;

namespace {

// A fixed 640 by 420 client area holds one of each control at set bounds; the members kept are the
// controls whose text the test measures, and Empty is a caption-less label given a 150 by 14 area
// that should hold no text.
class TfmSample : public TForm {
  public:
    explicit TfmSample(TComponent* owner) : TForm(owner, "TfmSample") {
        SetCaption("Every control");
        SetBorderStyle(bsSingle);
        SetClientWidth(640);
        SetClientHeight(420);
        SetPosition(poScreenCenter);
        auto* menu = new TMainMenu(this);
        menu->Items()->Add("&File")->Add("E&xit");
        SetMenu(menu);

        ToolBar1 = new TToolBar(this);
        ToolBar1->SetShowCaptions(true);
        ToolBar1->SetButtonSize(60, 22);
        (new TToolButton(ToolBar1))->SetCaption("Edit");
        (new TToolButton(ToolBar1))->SetCaption("Delete");
        StatusBar1 = new TStatusBar(this);
        StatusBar1->AddPanel()->SetWidth(200);
        StatusBar1->Panels(0)->SetText("Schedule:Once");
        StatusBar1->AddPanel()->SetText("Owner:");

        Label1 = Place(new TLabel(this), 8, 40, 0, 0);
        Label1->SetCaption("Serial port COM1...COM24");
        Empty = Place(new TLabel(this), 8, 60, 0, 0);
        // AutoSize is turned off first, so the bounds set next stay as given.
        Empty->SetAutoSize(false);
        Empty->SetBounds(8, 60, 150, 14);
        Place(new TEdit(this), 8, 80, 150, 21)->SetText("COM11");
        auto* password = Place(new TEdit(this), 8, 106, 150, 21);
        password->SetPasswordChar('*');
        password->SetText("qqqqqqq");
        auto* memo = Place(new TMemo(this), 8, 132, 150, 60);
        memo->Lines().Add("Sorvanta-xx Installation script:");
        memo->SetScrollBars(ssVertical);
        Button1 = Place(new TButton(this), 8, 200, 90, 25);
        Button1->SetCaption("Save now");
        BitBtn1 = Place(new TBitBtn(this), 104, 200, 75, 25);
        BitBtn1->SetKind(bkClose);
        Place(new TSpeedButton(this), 184, 200, 23, 22)->SetCaption("p");
        CheckBox1 = Place(new TCheckBox(this), 8, 232, 120, 17);
        CheckBox1->SetCaption("Fast");
        CheckBox1->SetChecked(true);

        auto* group = Place(new TGroupBox(this), 170, 40, 180, 80);
        group->SetCaption("Computer");
        auto* local = Place(new TRadioButton(group), 10, 20, 150, 17);
        local->SetCaption("Local Computer");
        local->SetChecked(true);
        Place(new TRadioButton(group), 10, 45, 150, 17)->SetCaption("Remote");
        Group = group;

        auto* combo = Place(new TComboBox(this), 170, 130, 180, 21);
        combo->SetStyle(csDropDownList);
        combo->Items().Add("Restart");
        combo->SetItemIndex(0);
        auto* list = Place(new TListBox(this), 170, 160, 180, 60);
        list->Items().Add("OVS_a.prn");
        list->Items().Add("OVS_b.prn");
        auto* scroll = Place(new TScrollBar(this), 170, 226, 180, 17);
        scroll->SetParams(500, 0, 1000);
        auto* progress = Place(new TProgressBar(this), 170, 250, 180, 16);
        progress->SetPosition(40);
        Place(new TDateTimePicker(this), 8, 260, 150, 21);

        Panel1 = Place(new TPanel(this), 360, 40, 270, 40);
        Panel1->SetCaption("Graph:");
        auto* bevel = Place(new TBevel(this), 360, 90, 270, 60);
        bevel->SetShape(bsFrame);
        Label2 = Place(new TLabel(this), 370, 100, 0, 0);
        Label2->SetCaption("Sunrise=06:12:00");
        auto* image = Place(new TImage(this), 590, 100, 32, 32);
        image->SetIcon(CopyIcon(LoadIconA(nullptr, IDI_INFORMATION)));

        auto* pages = Place(new TPageControl(this), 360, 160, 270, 120);
        auto* first = new TTabSheet(pages);
        first->SetCaption("Event");
        (new TTabSheet(pages))->SetCaption("Schedule");
        auto* onPage = Place(new TLabel(first), 10, 10, 0, 0);
        onPage->SetCaption("Run Application");
        PageLabel = onPage;

        auto* area = Place(new TPanel(this), 8, 290, 622, 100);
        area->SetBevelOuter(bvLowered);
        // The left panel takes the left 100 pixels, the splitter follows it and the memo fills
        // what is left of the area.
        auto* left = new TPanel(area);
        left->SetWidth(100);
        left->SetAlign(alLeft);
        left->SetCaption("Tree");
        new TSplitter(area);
        auto* right = new TMemo(area);
        right->SetAlign(alClient);
        right->Lines().Add("List");
    }

    // Zero width or height keeps the control's current size on that side, e.g. Place(label, 8, 40,
    // 0, 0) only moves the label to (8, 40).
    template <class T> T* Place(T* control, int left, int top, int width, int height) {
        control->SetBounds(left, top, width ? width : control->Width(), height ? height : control->Height());
        return control;
    }

    TToolBar* ToolBar1;
    TStatusBar* StatusBar1;
    TLabel *Label1, *Label2, *Empty, *PageLabel;
    TButton* Button1;
    TBitBtn* BitBtn1;
    TCheckBox* CheckBox1;
    TGroupBox* Group;
    TPanel* Panel1;
};

// The screen's pixels of a window.
class Shot {
  public:
    // The window's screen rectangle is copied into a 32-bit DIB whose negative height makes it
    // top-down, so the pixel at (x, y) of the window is pixels_[y * width_ + x].
    explicit Shot(HWND wnd) {
        GetWindowRect(wnd, &rect_);
        width_ = rect_.right - rect_.left;
        height_ = rect_.bottom - rect_.top;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ old = SelectObject(memory, bitmap);
        // The copy is taken from the screen, not from the window, so it holds what is actually
        // shown there.
        BitBlt(memory, 0, 0, width_, height_, screen, rect_.left, rect_.top, SRCCOPY);
        // The pixels are copied out before the DIB section that owns them is deleted.
        pixels_.assign(static_cast<const DWORD*>(bits), static_cast<const DWORD*>(bits) + width_ * height_);
        SelectObject(memory, old);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    // Pixels darker than the face colours (text, in black) in a window's area,
    // shrunk by a margin that leaves out frames.
    int DarkPixels(HWND wnd, int marginLeft = 0, int margin = 0, int bottom = -1) const {
        // marginLeft skips a part on the left such as the check box's 18-pixel box, margin shrinks
        // every side, and bottom keeps only that many rows from the top, e.g. 12 for the group
        // box's caption row.
        RECT r;
        GetWindowRect(wnd, &r);
        r.left += marginLeft;
        InflateRect(&r, -margin, -margin);
        if (bottom >= 0) r.bottom = std::min<LONG>(r.bottom, r.top + bottom);
        int dark = 0;
        for (LONG y = r.top; y < r.bottom; ++y)
            for (LONG x = r.left; x < r.right; ++x) {
                // Screen coordinates become an index by subtracting the shot's origin, so the
                // measured window must lie inside the photographed one.
                DWORD p = pixels_[static_cast<size_t>((y - rect_.top) * width_ + (x - rect_.left))];
                // Blue, green and red bytes are summed: below 200 counts as dark, so black text
                // (0) counts while a face of 240, 240, 240 (720) does not.
                int sum = static_cast<int>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
                if (sum < 200) ++dark;
            }
        return dark;
    }

    // Distinct values are counted by sorting and keeping unique ones; more than 8 shows the shot
    // is not blank or one flat colour.
    int Colours() const {
        std::vector<DWORD> sorted(pixels_);
        std::sort(sorted.begin(), sorted.end());
        return static_cast<int>(std::unique(sorted.begin(), sorted.end()) - sorted.begin());
    }

    void Save(const std::string& path) const {
        // The alpha byte is forced to 0xFF, so the file stores every pixel as opaque whatever the
        // screen copy left there.
        std::vector<DWORD> opaque(pixels_);
        for (DWORD& p : opaque)
            p |= 0xFF000000;
        // Same negative height as the capture, so rows are written top-down.
        BITMAPINFOHEADER info{sizeof info, width_, -height_, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        BITMAPFILEHEADER file{};
        // The standard bitmap file signature.
        file.bfType = 0x4D42;
        // Pixels follow the two headers directly, with no colour table for 32-bit pixels; a 10 by
        // 10 shot gives 14 + 40 + 400 = 454 bytes.
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = static_cast<DWORD>(file.bfOffBits + pixels_.size() * 4);
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        out.write(reinterpret_cast<const char*>(opaque.data()),
                  static_cast<std::streamsize>(opaque.size() * 4));
    }

  private:
    RECT rect_;
    int width_, height_;
    std::vector<DWORD> pixels_;
};

} // namespace

TEST(Paint, ASampleFormWithEveryControlPaintsAndShowsItsTexts) {
    auto form = MakeForm<TfmSample>(nullptr);
    form->Show();
    // Forces the form and all its children to be invalidated, erased and painted now.
    RedrawWindow(form->Handle(), nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    // What is drawn reaches the screen in the system's own time: shots are taken
    // until every control shows its text.
    std::optional<Shot> taken;
    // PumpUntil keeps pumping messages and calling this check; each try takes a fresh shot into
    // taken, so taken ends with the last one.
    PumpUntil([&] {
        const Shot& s = taken.emplace(form->Handle());
        // Each threshold needs some dark text pixels inside the control, with margins that leave
        // out frames or the check box's box; the group box counts only its top 12 rows.
        return s.DarkPixels(form->Label1->Handle()) > 30 && s.DarkPixels(form->Label2->Handle()) > 30 &&
               s.DarkPixels(form->PageLabel->Handle()) > 30 &&
               s.DarkPixels(form->Button1->Handle(), 0, 4) > 30 &&
               s.DarkPixels(form->BitBtn1->Handle(), 0, 4) > 20 &&
               s.DarkPixels(form->CheckBox1->Handle(), 18) > 10 &&
               s.DarkPixels(form->Group->Handle(), 4, 0, 12) > 20 &&
               s.DarkPixels(form->Panel1->Handle(), 0, 3) > 20 &&
               s.DarkPixels(form->ToolBar1->Handle(), 0, 3) > 30 &&
               s.DarkPixels(form->StatusBar1->Handle(), 0, 3) > 30 && s.Colours() > 8;
    });
    // The last shot is saved and checked again, so a control that never painted is named by its
    // own failed check.
    const Shot& shot = *taken;
    shot.Save("sample_form.bmp");

    EXPECT_EQ(shot.DarkPixels(form->Empty->Handle()), 0); // the measure sees no text where there is none
    EXPECT_GT(shot.DarkPixels(form->Label1->Handle()), 30);
    EXPECT_GT(shot.DarkPixels(form->Label2->Handle()), 30);
    EXPECT_GT(shot.DarkPixels(form->PageLabel->Handle()), 30);
    EXPECT_GT(shot.DarkPixels(form->Button1->Handle(), 0, 4), 30);
    EXPECT_GT(shot.DarkPixels(form->BitBtn1->Handle(), 0, 4), 20);
    EXPECT_GT(shot.DarkPixels(form->CheckBox1->Handle(), 18), 10);
    EXPECT_GT(shot.DarkPixels(form->Group->Handle(), 4, 0, 12), 20);
    EXPECT_GT(shot.DarkPixels(form->Panel1->Handle(), 0, 3), 20);
    EXPECT_GT(shot.DarkPixels(form->ToolBar1->Handle(), 0, 3), 30);
    EXPECT_GT(shot.DarkPixels(form->StatusBar1->Handle(), 0, 3), 30);
    EXPECT_GT(shot.Colours(), 8);
}
