// Page control, tool bar, status bar, progress bar, date-time picker, image list.
#include "rtl/DateUtils.h"
#include "win/ComCtrls.h"
#include "win/Forms.h"
#include "win/ImgList.h"
#include "win/StdCtrls.h"

#include "FormTesting.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <cmath>

using namespace vcl;
using namespace formtest;

namespace {

// Each test gets a fresh, shown form with a 500 x 400 client area.
class CommonControls : public ::testing::Test {
  protected:
    void SetUp() override {
        form = MakeForm<TForm>(nullptr, "TfmCommon");
        form->SetClientWidth(500);
        form->SetClientHeight(400);
        form->Show();
    }
    FormPtr<TForm> form;
};

// Sent directly and synchronously, in client coordinates, without moving the cursor.
void ClickAt(HWND wnd, POINT at) {
    SendMessageA(wnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    SendMessageA(wnd, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
}

// Integer midpoint: {10, 0, 50, 20} gives {30, 10}.
POINT Centre(const RECT& r) {
    return POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

} // namespace

// Sheets take tab indices in creation order, 0 to 2; the first sheet starts out active and only it
// is visible.
TEST_F(CommonControls, PageControlShowsOnePageAndATabClickChangesIt) {
    auto* pages = new TPageControl(form.get());
    pages->SetBounds(0, 0, 400, 300);
    auto* event = new TTabSheet(pages);
    event->SetCaption("Event");
    auto* schedule = new TTabSheet(pages);
    schedule->SetCaption("&Schedule");
    auto* advanced = new TTabSheet(pages);
    advanced->SetCaption("Advanced");
    // The edit on the second sheet is used later to show that a page with a hidden tab still takes
    // focus.
    auto* edit = new TEdit(schedule);
    EXPECT_EQ(pages->ActivePage(), event);
    EXPECT_TRUE(IsWindowVisible(event->Handle()));
    EXPECT_FALSE(IsWindowVisible(schedule->Handle()));
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 3);

    int changes = 0;
    bool allow = true;
    pages->OnChange = [&](TObject*) { ++changes; };
    pages->OnChanging = [&](TObject*, bool& allowChange) { allowChange = allow; };
    // Changing the page from code shows the new page but does not fire OnChange.
    pages->SetActivePage(advanced);
    EXPECT_EQ(changes, 0);
    EXPECT_TRUE(IsWindowVisible(advanced->Handle()));

    // A click on the second tab.
    RECT tab{};
    // The rect of tab 1, "&Schedule", in the tab control's client coordinates.
    SendMessageA(pages->Handle(), TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&tab));
    // OnChanging refuses the change, so the click leaves the advanced page active.
    allow = false;
    ClickAt(pages->Handle(), Centre(tab));
    EXPECT_EQ(pages->ActivePage(), advanced);
    allow = true;
    ClickAt(pages->Handle(), Centre(tab));
    EXPECT_EQ(pages->ActivePage(), schedule);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(IsWindowVisible(advanced->Handle()));

    // The tab goes, the page stays shown and usable.
    schedule->SetTabVisible(false);
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 2);
    EXPECT_EQ(pages->ActivePage(), schedule);
    EXPECT_TRUE(IsWindowVisible(schedule->Handle()));
    edit->SetFocus();
    EXPECT_EQ(GetFocus(), edit->Handle());
    EXPECT_EQ(advanced->TabIndex(), 1);
    EXPECT_EQ(schedule->TabIndex(), -1);

    // Every tab hidden: one page shown without tabs.
    event->SetTabVisible(false);
    advanced->SetTabVisible(false);
    EXPECT_EQ(SendMessageA(pages->Handle(), TCM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_TRUE(IsWindowVisible(schedule->Handle()));
}

TEST_F(CommonControls, PageMnemonicChoosesThePage) {
    auto* pages = new TPageControl(form.get());
    auto* first = new TTabSheet(pages);
    first->SetCaption("&Event");
    auto* second = new TTabSheet(pages);
    second->SetCaption("&Schedule");
    int changes = 0;
    pages->OnChange = [&](TObject*) { ++changes; };
    // Focus goes to the page control before the key is pressed, so the mnemonic of the second
    // caption reaches it.
    form->SetFocus();
    pages->SetFocus();
    PressKey('S', true);
    EXPECT_EQ(pages->ActivePage(), second);
    EXPECT_EQ(changes, 1);
}

TEST_F(CommonControls, ToolButtonsClickShowHintsAndStayDownWhenChecked) {
    auto* bar = new TToolBar(form.get());
    bar->SetShowCaptions(true);
    auto* edit = new TToolButton(bar);
    edit->SetCaption("Edit Event");
    edit->SetHint("Edit Event  Ctrl+E");
    auto* sep = new TToolButton(bar);
    sep->SetStyle(tbsSeparator);
    auto* check = new TToolButton(bar);
    check->SetCaption("Info");
    check->SetStyle(tbsCheck);
    std::vector<std::string> clicks;
    edit->OnClick = [&](TObject*) { clicks.push_back("edit"); };
    check->OnClick = [&](TObject*) { clicks.push_back(check->Down() ? "down" : "up"); };
    // A new tool bar sits at the top of the form and spans its full client width.
    EXPECT_EQ(bar->Top(), 0);
    EXPECT_EQ(bar->Width(), form->ClientWidth());
    // The separator between the buttons takes no click. A check button toggles Down before OnClick
    // runs (first "down", then "up"), and the click on the disabled button adds nothing.
    ClickAt(bar->Handle(), Centre(bar->ButtonRect(edit)));
    ClickAt(bar->Handle(), Centre(bar->ButtonRect(check)));
    ClickAt(bar->Handle(), Centre(bar->ButtonRect(check)));
    edit->SetEnabled(false);
    ClickAt(bar->Handle(), Centre(bar->ButtonRect(edit)));
    EXPECT_EQ(clicks, (std::vector<std::string>{"edit", "down", "up"}));
    edit->SetVisible(false);
    // A hidden button has an empty rect.
    RECT gone = bar->ButtonRect(edit);
    EXPECT_TRUE(IsRectEmpty(&gone));

    // The tip the tool bar's tooltip asks for.
    NMTTDISPINFOA info{};
    info.hdr.hwndFrom = reinterpret_cast<HWND>(1);
    info.hdr.idFrom = static_cast<UINT_PTR>(edit->Command());
    info.hdr.code = TTN_GETDISPINFOA;
    SendMessageA(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&info));
    ASSERT_NE(info.lpszText, nullptr);
    EXPECT_STREQ(info.lpszText, "Edit Event  Ctrl+E");
}

TEST_F(CommonControls, StatusBarPanelsSitAtTheBottomAndTheLastReachesTheEdge) {
    auto* bar = new TStatusBar(form.get());
    // Each panel's width adds to the edge before it: 220, 220 + 200 = 420, 420 + 120 = 540; the
    // last part gets -1, which runs to the bar's right edge.
    for (int width : {220, 200, 120, 100})
        bar->AddPanel()->SetWidth(width);
    bar->Panels(3)->SetBevel(pbNone);
    bar->Panels(3)->SetText("Reading Events...");
    bar->Panels(0)->SetText("Schedule:Once");
    // The bar is aligned to the bottom of the form's client area.
    EXPECT_EQ(bar->Top() + bar->Height(), form->ClientHeight());
    int edges[4] = {};
    EXPECT_EQ(SendMessageA(bar->Handle(), SB_GETPARTS, 4, reinterpret_cast<LPARAM>(edges)), 4);
    EXPECT_EQ(edges[0], 220);
    EXPECT_EQ(edges[1], 420);
    EXPECT_EQ(edges[2], 540);
    EXPECT_EQ(edges[3], -1);
    char text[64] = {};
    SendMessageA(bar->Handle(), SB_GETTEXTA, 3, reinterpret_cast<LPARAM>(text));
    EXPECT_STREQ(text, "Reading Events...");
    EXPECT_EQ(bar->Panels(0)->Text(), "Schedule:Once");
    int doubles = 0;
    bar->OnDblClick = [&](TObject*) { ++doubles; };
    // An NM_DBLCLK from the bar's own handle, sent to the form, reaches the bar's OnDblClick.
    NMMOUSE mouse{};
    mouse.hdr.hwndFrom = bar->Handle();
    mouse.hdr.code = NM_DBLCLK;
    SendMessageA(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&mouse));
    EXPECT_EQ(doubles, 1);
    bar->SetSizeGrip(true);
    EXPECT_TRUE(GetWindowLongPtrA(bar->Handle(), GWL_STYLE) & SBARS_SIZEGRIP);
    // Simple mode shows one text across the bar instead of the panels.
    bar->SetSimplePanel(true);
    bar->SetSimpleText("one text");
    EXPECT_EQ(SendMessageA(bar->Handle(), SB_ISSIMPLE, 0, 0), TRUE);
}

TEST_F(CommonControls, ProgressBarKeepsItsPositionWithinTheRange) {
    auto* bar = new TProgressBar(form.get());
    // Positions above the maximum are clamped: 79 becomes 72.
    bar->SetMax(72);
    bar->SetPosition(55);
    EXPECT_EQ(bar->Position(), 55);
    bar->SetPosition(79);
    EXPECT_EQ(bar->Position(), 72);
    bar->SetPosition(10);
    bar->SetStep(5);
    // StepIt adds the step: 10 + 5 = 15.
    bar->StepIt();
    EXPECT_EQ(bar->Position(), 15);
    // Switching to smooth changes the window style, and the position survives.
    bar->SetSmooth(true);
    EXPECT_TRUE(GetWindowLongPtrA(bar->Handle(), GWL_STYLE) & PBS_SMOOTH);
    EXPECT_EQ(bar->Position(), 15);
}

TEST_F(CommonControls, DateTimePickerKeepsItsValueAcrossKindsAndFiresOnlyForTheUser) {
    auto* picker = new TDateTimePicker(form.get());
    int changes = 0;
    picker->OnChange = [&](TObject*) { ++changes; };
    TDateTime moment = EncodeDateTime(2025, 3, 31, 23, 58, 7, 0);
    picker->SetDateTime(moment);
    // The tolerance is one second in days, because TDateTime counts days as a fraction.
    EXPECT_NEAR(picker->DateTime(), moment, 1.0 / SecsPerDay);
    // A change of kind keeps the whole value, date included.
    picker->SetKind(dtkTime);
    EXPECT_TRUE(GetWindowLongPtrA(picker->Handle(), GWL_STYLE) & DTS_TIMEFORMAT);
    EXPECT_NEAR(picker->DateTime(), moment, 1.0 / SecsPerDay);
    // SetDate replaces only the date part, keeping 23:58:07; SetTime then replaces only the time
    // part, keeping 29 February 2024.
    picker->SetDate(EncodeDate(2024, 2, 29));
    EXPECT_NEAR(picker->DateTime(), EncodeDateTime(2024, 2, 29, 23, 58, 7, 0), 1.0 / SecsPerDay);
    picker->SetTime(EncodeTime(0, 3, 0, 0));
    EXPECT_NEAR(picker->DateTime(), EncodeDateTime(2024, 2, 29, 0, 3, 0, 0), 1.0 / SecsPerDay);
    EXPECT_NEAR(picker->Date(), EncodeDate(2024, 2, 29), 1e-9);
    // None of the setters fired OnChange; only the notification sent next does.
    EXPECT_EQ(changes, 0);
    picker->SetDateMode(dmUpDown);
    picker->SetKind(dtkDate);
    EXPECT_TRUE(GetWindowLongPtrA(picker->Handle(), GWL_STYLE) & DTS_UPDOWN);
    NMDATETIMECHANGE change{};
    change.nmhdr.hwndFrom = picker->Handle();
    change.nmhdr.code = DTN_DATETIMECHANGE;
    SendMessageA(form->Handle(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&change));
    EXPECT_EQ(changes, 1);
}

// Both 12 x 12 pictures get indices in the order added: the bitmap 0, the icon 1.
TEST(ImageList, HoldsPicturesOfOneSize) {
    TImageList images(nullptr, 12, 12);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 12, 12);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(images.AddMasked(bitmap, clWhite), 0);
    EXPECT_EQ(images.AddIcon(LoadIconA(nullptr, IDI_WARNING)), 1);
    EXPECT_EQ(images.Count(), 2);
    // The returned icon belongs to the caller, who destroys it; an index past the end gives
    // nullptr.
    HICON icon = images.GetIcon(1);
    EXPECT_NE(icon, nullptr);
    DestroyIcon(icon);
    EXPECT_EQ(images.GetIcon(5), nullptr);
    images.Delete(0);
    EXPECT_EQ(images.Count(), 1);
    images.Clear();
    EXPECT_EQ(images.Count(), 0);
    // The list was given the bitmap but not its ownership, so the test deletes it.
    DeleteObject(bitmap);
}
