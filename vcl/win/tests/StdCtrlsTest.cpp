// Standard controls: the change and click rules, driven through window messages.
#include "win/Forms.h"
#include "win/ExtCtrls.h"
#include "win/StdCtrls.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace vcl;
using namespace formtest;

namespace {

class StdControls : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fresh form for each test, shown so that its controls have real window handles and can
        // paint.
        form = MakeForm<TForm>(nullptr, "TfmStdControls");
        form->SetClientWidth(500);
        form->SetClientHeight(400);
        form->Show();
    }
    // The notification a control sends its parent, as the system sends it.
    static void Notify(TControl* control, WORD code) {
        // The control's id and the notification code go in wParam and the control's window in
        // lParam, so the parent can route the message to the control.
        SendMessageA(GetParent(control->Handle()), WM_COMMAND,
                     MAKEWPARAM(GetDlgCtrlID(control->Handle()), code),
                     reinterpret_cast<LPARAM>(control->Handle()));
    }
    FormPtr<TForm> form;
};

} // namespace

TEST_F(StdControls, LabelSizesToItsTextAndWrapsWhenAsked) {
    auto* label = new TLabel(form.get());
    label->SetLeft(10);
    label->SetCaption("Sunrise");
    int narrow = label->Width();
    label->SetCaption("Sunrise=06:12:00 -> scheduler.start 06:15:00");
    EXPECT_GT(label->Width(), narrow);
    int oneLine = label->Height();
    label->SetWordWrap(true);
    label->SetWidth(80);
    // With word wrap on and a fixed width, AdjustSize keeps the width and grows the height to fit
    // the wrapped lines.
    label->AdjustSize();
    EXPECT_EQ(label->Width(), 80);
    EXPECT_GT(label->Height(), oneLine);
    label->Font().SetStyle(fsBold);
    label->Font().SetColor(clRed);
    // Changing the label's own font turns ParentFont off.
    EXPECT_FALSE(label->ParentFont());
    HDC dc = GetDC(label->Handle());
    // The form answers WM_CTLCOLORSTATIC for the label by setting the DC's text colour from the
    // label's font colour.
    SendMessageA(form->Handle(), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                 reinterpret_cast<LPARAM>(label->Handle()));
    EXPECT_EQ(GetTextColor(dc), RGB(255, 0, 0));
    ReleaseDC(label->Handle(), dc);
}

TEST_F(StdControls, AFormsFontReachesTheControlsThatUseTheirParentsFont) {
    auto* panel = new TPanel(form.get());
    auto* plain = new TLabel(panel);
    auto* bold = new TLabel(panel);
    // The bold label changes its own font first, so it stops following its parent and keeps the
    // default face.
    bold->Font().SetStyle(fsBold);
    form->Font().SetName("Courier New");
    form->Font().SetSize(10);
    // A font change on the form passes through the panel to the labels that still use their
    // parent's font.
    EXPECT_EQ(plain->Font().Name(), "Courier New");
    EXPECT_EQ(plain->Font().Size(), 10);
    EXPECT_EQ(bold->Font().Name(), "MS Sans Serif");
    EXPECT_EQ(bold->Font().Style(), fsBold);
    // The window's WM_GETFONT answer is the same HFONT that the control's TFont holds.
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(plain->Handle(), WM_GETFONT, 0, 0)),
              plain->Font().Handle());
    // Turning ParentFont back on drops the label's own style and takes the parent's font again.
    bold->SetParentFont(true);
    EXPECT_EQ(bold->Font().Name(), "Courier New");
    EXPECT_EQ(bold->Font().Style(), 0u);
}

TEST_F(StdControls, EditFiresOnChangeForTypingAndForTextSetFromCodeButNotForTheSameText) {
    auto* edit = new TEdit(form.get());
    std::vector<std::string> changes;
    edit->OnChange = [&](TObject*) { changes.push_back(edit->Text()); };
    edit->SetText("COM11");
    // Setting the same text a second time fires nothing.
    edit->SetText("COM11");
    // The caret goes after the fifth character, the end of COM11, so the typed 2 is appended.
    edit->SetSelStart(5);
    TypeText(edit->Handle(), "2");
    EXPECT_EQ(changes, (std::vector<std::string>{"COM11", "COM112"}));
    edit->Clear();
    EXPECT_EQ(changes.back(), "");

    edit->SetReadOnly(true);
    // A read-only edit ignores typing.
    TypeText(edit->Handle(), "x");
    EXPECT_EQ(edit->Text(), "");
    edit->SetReadOnly(false);

    edit->SetPasswordChar('*');
    EXPECT_EQ(SendMessageA(edit->Handle(), EM_GETPASSWORDCHAR, 0, 0), '*');
    edit->SetText("secret");
    EXPECT_EQ(edit->Text(), "secret");

    edit->SetColor(clYellow);
    HDC dc = GetDC(edit->Handle());
    // WM_CTLCOLOREDIT returns the brush for the edit's colour and sets the DC background to the
    // same colour.
    auto brush = SendMessageA(form->Handle(), WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc),
                              reinterpret_cast<LPARAM>(edit->Handle()));
    EXPECT_EQ(reinterpret_cast<HBRUSH>(brush), ColorBrush(clYellow));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 0));
    ReleaseDC(edit->Handle(), dc);
}

TEST_F(StdControls, MemoLinesChangeTheTextAndFireOnChangeOncePerChange) {
    auto* memo = new TMemo(form.get());
    int changes = 0;
    memo->OnChange = [&](TObject*) { ++changes; };
    TStrings& lines = memo->Lines();
    lines.Add("Sorvanta-xx Installation script:");
    lines.Add("second");
    // Inserting at 1 puts the new line between the two lines already added.
    lines.Insert(1, "between");
    EXPECT_EQ(lines.Count(), 3);
    // Text ends every line with CR LF, the last line included.
    EXPECT_EQ(memo->Text(), "Sorvanta-xx Installation script:\r\nbetween\r\nsecond\r\n");
    lines.Delete(0);
    lines.Put(0, "first");
    EXPECT_EQ(lines[0], "first");
    EXPECT_EQ(lines[1], "second");
    // Add, Add, Insert, Delete and Put each fire OnChange once, which makes five.
    EXPECT_EQ(changes, 5);
    lines.Clear();
    EXPECT_EQ(lines.Count(), 0);
    // Clear counts as a single change, not one per line.
    EXPECT_EQ(changes, 6);
    memo->SetText("a\r\nb");
    lines.Add("c");
    // Text set without a trailing line break stays that way after Add: the new line is joined with
    // a separator but gains no final CR LF.
    EXPECT_EQ(memo->Text(), "a\r\nb\r\nc");
    // SetText accepts bare LF line ends and stores them as CR LF.
    lines.SetText("x\ny\n");
    EXPECT_EQ(memo->Text(), "x\r\ny\r\n");
    EXPECT_EQ(lines.Count(), 2);
    // An index one past the end raises EStringListError.
    EXPECT_THROW(lines[2], EStringListError);
    // Typing counts as a change too.
    int before = changes;
    TypeText(memo->Handle(), "z");
    EXPECT_EQ(changes, before + 1);
}

TEST_F(StdControls, MemoScrollBarsAndWordWrapSwitchAtRunTimeKeepingTheText) {
    auto* memo = new TMemo(form.get());
    memo->SetBounds(10, 10, 200, 100);
    // The memo is read-only, so the later typing must leave the text as it was.
    memo->SetReadOnly(true);
    for (int i = 0; i < 12; ++i)
        memo->Lines().Add("line " + std::to_string(i));
    std::string text = memo->Text();
    EXPECT_FALSE(GetWindowLongPtrA(memo->Handle(), GWL_STYLE) & WS_VSCROLL);
    // The style bit is checked on the live window handle; the text and the bounds must both come
    // through the switch unchanged.
    memo->SetScrollBars(ssVertical);
    EXPECT_TRUE(GetWindowLongPtrA(memo->Handle(), GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(memo->Text(), text);
    EXPECT_EQ(memo->Left(), 10);
    EXPECT_EQ(memo->Width(), 200);
    TypeText(memo->Handle(), "x");
    EXPECT_EQ(memo->Text(), text);
    // Without word wrap, the memo scrolls sideways instead of breaking lines, and the twelve lines
    // stay twelve.
    memo->SetWordWrap(false);
    EXPECT_TRUE(GetWindowLongPtrA(memo->Handle(), GWL_STYLE) & ES_AUTOHSCROLL);
    EXPECT_EQ(memo->Lines().Count(), 12);
}

// Which columns of the button's face hold text: darker than halfway between the
// face and the darkest pixel, from the first such column to the last.
static std::string CaptionColumns(HWND button) {
    RECT r{};
    GetClientRect(button, &r);
    HDC window = GetDC(button);
    HDC memory = CreateCompatibleDC(window);
    HBITMAP bitmap = CreateCompatibleBitmap(window, r.right, r.bottom);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // Copies the button's painted pixels into a memory bitmap so that they can be read with
    // GetPixel.
    BitBlt(memory, 0, 0, r.right, r.bottom, window, 0, 0, SRCCOPY);
    // Brightness is the sum of R, G and B, from 0 to 765.
    auto light = [&](int x, int y) {
        const COLORREF c = GetPixel(memory, x, y);
        return GetRValue(c) + GetGValue(c) + GetBValue(c);
    };
    // The pixel at (4, 4), inside the edge, is taken as the face colour.
    const int face = light(4, 4);
    std::vector<int> darkest(static_cast<size_t>(r.right), face);
    int ink = face;
    // darkest[x] ends as the darkest brightness in column x, and ink as the darkest over the whole
    // inner area; a 4-pixel margin keeps the edges out.
    for (int x = 4; x < r.right - 4; ++x)
        for (int y = 4; y < r.bottom - 4; ++y) {
            darkest[x] = std::min(darkest[x], light(x, y));
            ink = std::min(ink, darkest[x]);
        }
    std::string columns;
    for (int x = 4; x < r.right - 4; ++x)
        columns += darkest[x] < (face + ink) / 2 ? '#' : '.';
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(button, window);
    const size_t first = columns.find('#'), last = columns.rfind('#');
    // The result is trimmed to the span from the first text column to the last, and is empty when
    // no column is dark enough.
    return first == std::string::npos ? "" : columns.substr(first, last - first + 1);
}

// Wine draws a disabled caption through a one-bit bitmap, its glyphs hinted wider
// than the text it measured: a bold caption lost its last letter.
TEST_F(StdControls, ADisabledButtonShowsItsWholeCaptionAsWhenEnabled) {
    auto* button = new TButton(form.get());
    button->SetCaption("Install Sorvanta software and configuration files");
    button->Font().SetStyle(fsBold);
    button->SetBounds(8, 8, 385, 33);
    // Pump lets the button paint before its pixels are read.
    Pump();
    const std::string enabled = CaptionColumns(button->Handle());
    // This guards against comparing two captures that are empty or hold almost no text.
    ASSERT_GT(enabled.size(), 200u);
    button->SetEnabled(false);
    Pump();
    EXPECT_EQ(CaptionColumns(button->Handle()), enabled);
    // Drawn again as the system repaints it, with a new caption too.
    button->SetCaption("Uninstall");
    // Invalidating the whole button forces the system to repaint it completely.
    InvalidateRect(button->Handle(), nullptr, TRUE);
    Pump();
    const std::string disabled = CaptionColumns(button->Handle());
    button->SetEnabled(true);
    Pump();
    EXPECT_EQ(disabled, CaptionColumns(button->Handle()));
}

TEST_F(StdControls, ButtonClickSetsTheFormsModalResultAndFiresOnClick) {
    auto* button = new TButton(form.get());
    button->SetModalResult(5);
    int clicks = 0;
    button->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, button);
        ++clicks;
    };
    // BM_CLICK goes through the button's own click handling, so both OnClick and the modal result
    // come from it.
    SendMessageA(button->Handle(), BM_CLICK, 0, 0);
    EXPECT_EQ(clicks, 1);
    // The button's ModalResult is passed on to its form.
    EXPECT_EQ(form->ModalResult(), 5);
}

TEST_F(StdControls, CheckBoxFiresOnClickForClicksAndForCheckedSetFromCode) {
    auto* box = new TCheckBox(form.get());
    std::vector<bool> clicks;
    box->OnClick = [&](TObject*) { clicks.push_back(box->Checked()); };
    // The click checks the unchecked box and fires. Setting false then fires, the repeated false
    // doesn't, and setting true fires again, which gives three calls.
    SendMessageA(box->Handle(), BM_CLICK, 0, 0);
    box->SetChecked(false);
    box->SetChecked(false);
    box->SetChecked(true);
    EXPECT_EQ(clicks, (std::vector<bool>{true, false, true}));
    box->SetAllowGrayed(true);
    // Allowing the grayed state doesn't change the current checked state.
    EXPECT_TRUE(box->Checked());
    box->SetState(cbGrayed);
    EXPECT_EQ(box->State(), cbGrayed);
}

TEST_F(StdControls, CheckingARadioButtonUnchecksItsSiblingsAndOnlyTurningOnFires) {
    auto* group = new TGroupBox(form.get());
    group->SetCaption("Computer");
    auto* local = new TRadioButton(group);
    auto* remote = new TRadioButton(group);
    remote->SetTop(20);
    // A radio button placed on the form itself is in a different group from those inside the group
    // box.
    auto* elsewhere = new TRadioButton(form.get());
    elsewhere->SetTop(200);
    elsewhere->SetChecked(true);
    std::vector<std::string> clicks;
    local->OnClick = [&](TObject*) { clicks.push_back("local"); };
    remote->OnClick = [&](TObject*) { clicks.push_back("remote"); };
    local->SetChecked(true);
    // Clicking remote also unchecks local in the window itself, as BM_GETCHECK shows.
    SendMessageA(remote->Handle(), BM_CLICK, 0, 0);
    EXPECT_FALSE(local->Checked());
    EXPECT_TRUE(remote->Checked());
    EXPECT_EQ(SendMessageA(local->Handle(), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    // Clicking a button that is already checked, and unchecking from code, fire nothing, so only
    // the two turn-ons are recorded.
    SendMessageA(remote->Handle(), BM_CLICK, 0, 0);
    remote->SetChecked(false);
    EXPECT_EQ(clicks, (std::vector<std::string>{"local", "remote"}));
    EXPECT_TRUE(elsewhere->Checked());
    // Only the checked button of a group takes the focus with Tab.
    local->SetChecked(true);
    EXPECT_TRUE(local->TabStop());
    EXPECT_FALSE(remote->TabStop());
}

TEST_F(StdControls, ArrowKeysMoveBetweenTheRadioButtonsOfOneParentAndCheckThem) {
    auto* group = new TGroupBox(form.get());
    group->SetBounds(10, 10, 200, 120);
    std::vector<TRadioButton*> buttons;
    std::vector<std::string> clicks;
    for (const char* caption : {"No Action", "Run on Startup", "Run after Logon", "Prompt after Logon"}) {
        auto* button = new TRadioButton(group);
        button->SetBounds(8, 16 + 20 * static_cast<int>(buttons.size()), 180, 17);
        button->SetCaption(caption);
        // Each handler captures its own caption by value and the shared list by reference.
        button->OnClick = [&clicks, caption](TObject*) { clicks.push_back(caption); };
        buttons.push_back(button);
    }
    auto* other = new TRadioButton(form.get());
    other->SetBounds(10, 150, 100, 17);
    other->SetChecked(true);
    buttons[1]->SetEnabled(false);
    buttons[0]->SetChecked(true);
    buttons[0]->SetFocus();
    // Clears the click fired by checking the first button, so only the arrow moves are counted.
    clicks.clear();
    PressKey(VK_DOWN); // the disabled one is passed over
    EXPECT_TRUE(buttons[2]->Checked());
    EXPECT_TRUE(buttons[2]->Focused());
    EXPECT_FALSE(buttons[0]->Checked());
    // The first Right moves from the third button to the last one; the next Right wraps round to
    // the first.
    PressKey(VK_RIGHT);
    PressKey(VK_RIGHT); // round the group
    EXPECT_TRUE(buttons[0]->Checked());
    // Up from the first button wraps back to the last.
    PressKey(VK_UP);
    EXPECT_TRUE(buttons[3]->Checked());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Run after Logon", "Prompt after Logon", "No Action",
                                                "Prompt after Logon"}));
    EXPECT_TRUE(other->Checked()); // another parent's group stays as it was
}

TEST_F(StdControls, ComboBoxItemIndexFiresNothingAndMinusOneReadsAsNoText) {
    auto* combo = new TComboBox(form.get());
    // A drop-down list shows only its items, so Text is the string of the selected item.
    combo->SetStyle(csDropDownList);
    for (const char* item : {"Restart", "Shutdown", "Stand by", "Hibernate"})
        combo->Items().Add(item);
    int changes = 0, clicks = 0;
    combo->OnChange = [&](TObject*) { ++changes; };
    combo->OnClick = [&](TObject*) { ++clicks; };
    // Setting the index from code fires neither OnChange nor OnClick.
    combo->SetItemIndex(2);
    EXPECT_EQ(combo->Text(), "Stand by");
    combo->SetItemIndex(-1);
    EXPECT_EQ(combo->Text(), "");
    EXPECT_EQ(changes, 0);
    // A choice of the user.
    SendMessageA(combo->Handle(), CB_SETCURSEL, 1, 0);
    Notify(combo, CBN_SELCHANGE);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(clicks, 1);
    // Text set from code selects that item and fires OnChange.
    combo->SetText("hibernate");
    EXPECT_EQ(combo->ItemIndex(), 3);
    EXPECT_EQ(changes, 2);
    // When nothing matches, the selection becomes -1, and this still counts as a change.
    combo->SetText("Missing");
    EXPECT_EQ(combo->ItemIndex(), -1);
    EXPECT_EQ(changes, 3);
    // Items deleted from the end, as the remote shutdown does.
    combo->SetItemIndex(0);
    // Deleting the items after the selected one keeps index 0 selected and fires no change.
    while (combo->Items().Count() > 2)
        combo->Items().Delete(combo->Items().Count() - 1);
    EXPECT_EQ(combo->Items().Count(), 2);
    EXPECT_EQ(combo->Text(), "Restart");
    combo->SetDropDownCount(combo->Items().Count());
    EXPECT_EQ(combo->DropDownCount(), 2);
    EXPECT_EQ(changes, 3);
}

TEST_F(StdControls, DropDownComboTakesTypedTextAndSurvivesAStyleChange) {
    auto* combo = new TComboBox(form.get());
    combo->Items().Add("Normal");
    combo->Items().Add("Hidden");
    std::vector<std::string> changes;
    combo->OnChange = [&](TObject*) { changes.push_back(combo->Text()); };
    // In the default drop-down style, text that isn't in the list is kept as typed.
    combo->SetText("typed");
    EXPECT_EQ(combo->Text(), "typed");
    // Setting the index from code fires nothing, so the list of changes holds only the typed text.
    combo->SetItemIndex(1);
    EXPECT_EQ(combo->Text(), "Hidden");
    // The style switch keeps both items and the selection.
    combo->SetStyle(csDropDownList);
    EXPECT_EQ(combo->Items().Count(), 2);
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(changes, (std::vector<std::string>{"typed"}));
}

TEST_F(StdControls, ListBoxSelectionRulesForSingleAndMultipleSelection) {
    auto* list = new TListBox(form.get());
    for (const char* name : {"OVS_a.prn", "OVS_b.prn", "OVS_c.prn"})
        list->Items().Add(name);
    int clicks = 0, doubles = 0;
    list->OnClick = [&](TObject*) { ++clicks; };
    list->OnDblClick = [&](TObject*) { ++doubles; };
    // A selection made from code fires no OnClick; only the notifications below do.
    list->SetItemIndex(1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_TRUE(list->Selected(1));
    EXPECT_EQ(list->SelCount(), 1);
    EXPECT_EQ(clicks, 0);
    Notify(list, LBN_SELCHANGE);
    Notify(list, LBN_DBLCLK);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(doubles, 1);
    // Switching to multi-select keeps the items, but not the earlier selection at index 1, as
    // Selected(1) shows below.
    list->SetMultiSelect(true);
    EXPECT_EQ(list->Items().Count(), 3);
    list->SetSelected(0, true);
    list->SetSelected(2, true);
    EXPECT_EQ(list->SelCount(), 2);
    EXPECT_TRUE(list->Selected(2));
    EXPECT_FALSE(list->Selected(1));
    // Deleting item 0 moves the remaining items up by one.
    list->Items().Delete(0);
    EXPECT_EQ(list->Items()[0], "OVS_b.prn");
    // Once the list is sorted, an added item goes to its sorted place, which here is the front.
    list->SetSorted(true);
    list->Items().Add("OVS_a.prn");
    EXPECT_EQ(list->Items()[0], "OVS_a.prn");
}

TEST_F(StdControls, ScrollBarKeepsThirtyTwoBitPositionsAndFiresOnChange) {
    auto* bar = new TScrollBar(form.get());
    // The arguments are position, min and max, all of them beyond the 16-bit range.
    bar->SetParams(449999, 449999, 8700000);
    bar->SetSmallChange(625);
    bar->SetLargeChange(25000);
    std::vector<int> positions;
    bar->OnChange = [&](TObject*) { positions.push_back(bar->Position()); };
    bar->SetPosition(1000000);
    SendMessageA(form->Handle(), WM_HSCROLL, SB_LINERIGHT, reinterpret_cast<LPARAM>(bar->Handle()));
    SendMessageA(form->Handle(), WM_HSCROLL, SB_PAGELEFT, reinterpret_cast<LPARAM>(bar->Handle()));
    SendMessageA(form->Handle(), WM_HSCROLL, SB_BOTTOM, reinterpret_cast<LPARAM>(bar->Handle()));
    bar->SetPosition(9000000);
    bar->SetPosition(0);
    // 1000000 comes from code. Line right adds SmallChange to give 1000625, and page left
    // subtracts LargeChange to give 975625. Bottom goes to max, 8700000. 9000000 clamps to max,
    // which is unchanged, so it fires nothing, and 0 clamps to min, 449999.
    EXPECT_EQ(positions, (std::vector<int>{1000000, 1000625, 975625, 8700000, 449999}));
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_POS | SIF_RANGE;
    GetScrollInfo(bar->Handle(), SB_CTL, &info);
    // The control's own 32-bit scroll info agrees with the clamped position and the range.
    EXPECT_EQ(info.nPos, 449999);
    EXPECT_EQ(info.nMax, 8700000);
    // A handler that moves the bar runs again for that move.
    bar->OnChange = [&](TObject*) {
        positions.push_back(bar->Position());
        bar->SetPosition(bar->Position() - bar->Position() % 625);
    };
    positions.clear();
    // 1000001 fires. The handler rounds it down to a multiple of 625, 1000000, which fires again;
    // on that run the position is already a multiple, so there is no third event.
    bar->SetPosition(1000001);
    EXPECT_EQ(positions, (std::vector<int>{1000001, 1000000}));
    // A minimum above the maximum is refused.
    EXPECT_THROW(bar->SetParams(0, 10, 5), EInvalidOperation);
}

namespace {

struct TipSearch {
    // The form whose tooltip is wanted, and the tooltip window once it is found.
    HWND owner, found;
};

BOOL CALLBACK FindTip(HWND wnd, LPARAM param) {
    auto* search = reinterpret_cast<TipSearch*>(param);
    // A window matches by its tooltip class and by being owned by the form; returning FALSE stops
    // the enumeration at the first match.
    if (ClassOf(wnd) == TOOLTIPS_CLASSA && GetWindow(wnd, GW_OWNER) == search->owner) search->found = wnd;
    return search->found ? FALSE : TRUE;
}

HWND TooltipOf(HWND form) {
    TipSearch search{form, nullptr};
    // EnumThreadWindows visits only the thread's top-level windows, and tooltip windows are among
    // them.
    EnumThreadWindows(GetCurrentThreadId(), FindTip, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The text the tooltip gets for a control, asked the way it asks before showing.
std::string TipFor(HWND tips, HWND form, TControl* control) {
    char text[256] = {};
    TOOLINFOA tool{};
    // A tool is looked up by the form's window as hwnd and the control's handle as uId; passing
    // sizeof text as wParam bounds the copy into the buffer.
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    tool.hwnd = form;
    tool.uId = reinterpret_cast<UINT_PTR>(control->Handle());
    tool.lpszText = text;
    SendMessageA(tips, TTM_GETTEXTA, sizeof text, reinterpret_cast<LPARAM>(&tool));
    return text;
}

} // namespace

TEST_F(StdControls, HintsShowAsTooltipsWhereShowHintIsSetOnTheControlOrItsParents) {
    auto* panel = new TPanel(form.get());
    panel->SetBounds(10, 10, 300, 100);
    auto* browse = new TButton(panel);
    browse->SetBounds(10, 10, 80, 25);
    // Only the part before '|' reaches the tooltip, as checked below.
    browse->SetHint("Find File|Choose the program to run");
    auto* quiet = new TEdit(panel);
    quiet->SetBounds(100, 10, 80, 21);
    quiet->SetHint("not shown");
    // Turning ShowHint off on the edit hides its hint even once the form's ShowHint is on.
    quiet->SetShowHint(false);
    auto* plain = new TButton(form.get());
    plain->SetBounds(10, 150, 80, 25);
    // This button's parent is the form, so whether its hint shows depends only on the form's
    // ShowHint.
    plain->SetHint("Click for more info...");
    HWND tips = TooltipOf(form->Handle());
    ASSERT_NE(tips, nullptr);
    // The form's ShowHint is off: nothing shows yet.
    EXPECT_EQ(TipFor(tips, form->Handle(), browse), "");
    // Turning on the form's ShowHint also reaches the controls in the panel, since none of them
    // sets its own.
    form->SetShowHint(true);
    EXPECT_EQ(TipFor(tips, form->Handle(), browse), "Find File");
    EXPECT_EQ(TipFor(tips, form->Handle(), quiet), "");
    EXPECT_EQ(TipFor(tips, form->Handle(), plain), "Click for more info...");
    // A control made after the first hint is a tool too.
    auto* late = new TCheckBox(form.get());
    late->SetBounds(10, 200, 80, 17);
    late->SetHint("Fast");
    EXPECT_EQ(TipFor(tips, form->Handle(), late), "Fast");

    // The mouse resting on the button shows the tooltip.
    POINT centre = browse->ClientToScreen(POINT{40, 12});
    // The real cursor is placed at the same point that the posted move reports, so the two agree.
    SetCursorPos(centre.x, centre.y);
    POINT client{40, 12};
    PostMessageA(browse->Handle(), WM_MOUSEMOVE, 0, MAKELPARAM(client.x, client.y));
    // Pumps messages while waiting for the tooltip to become visible after its show delay.
    EXPECT_TRUE(PumpUntil([&] { return IsWindowVisible(tips) != FALSE; }));
    // The visible tip shows the short part of the hint.
    EXPECT_EQ(TextOf(tips), "Find File");
}
