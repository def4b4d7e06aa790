// The month calendar control and the pop-up date picker, in the test process,
// driven by window messages.
#include "DtCal97.h"
#include "unCalendar.h"
#include "CalendarPopupTesting.h"

#include "FormTesting.h"

#include <gtest/gtest.h>

using namespace scheduler;
using namespace vcl;

namespace {

// Drives a TCalendar97 on a shown form, and the TfmCalendar pop-up picker, by sending or posting
// window messages, and counts the calendar's events through lambdas in the fixture. Clicks land on
// cell centres or rectangle corners taken from the calendar's own Layout, so they follow its
// font-based geometry. Picker tests post keys or clicks before calling Popup, which handles them
// inside its own wait. Popup returns mrOk with the new date, or mrCancel with the date left as it
// was.
LPARAM At(int x, int y) {
    return MAKELPARAM(x, y);
}

// The integer midpoint of the cell's rectangle, taken from the current layout.
POINT CellCentre(TCalendar97& c, int cell) {
    const TCalRect r = c.Layout().Cell(cell);
    return POINT{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
}

// Sent rather than posted, so the click handlers have run when this returns.
void Click(TCalendar97& c, POINT p) {
    SendMessageA(c.Handle(), WM_MOUSEMOVE, 0, At(p.x, p.y));
    SendMessageA(c.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y));
    SendMessageA(c.Handle(), WM_LBUTTONUP, 0, At(p.x, p.y));
}

class CalendarForm : public ::testing::Test {
  protected:
    FormPtr<TForm> form = MakeForm<TForm>(nullptr);
    TCalendar97* cal = nullptr;
    // Each counter is raised by the matching calendar event set up below.
    int changes = 0, clicks = 0, before = 0, after = 0, enters = 0, cancels = 0;
    void SetUp() override {
        form->SetClientWidth(300);
        form->SetClientHeight(220);
        cal = new TCalendar97(form.get());
        cal->SetTabStop(true);
        cal->OnDateChange = [this](TObject*) { ++changes; };
        cal->OnDateClick = [this](TObject*) { ++clicks; };
        cal->OnKeyEnter = [this](TObject*) { ++enters; };
        cal->OnKeyCancel = [this](TObject*) { ++cancels; };
        cal->BeforeNewMonth = [this](TObject*, TDateTime, TDateTime) { ++before; };
        cal->AfterNewMonth = [this](TObject*, TDateTime, TDateTime) { ++after; };
        form->Show();
        cal->SetFocus();
        // Lets the shown form settle before a test sends input.
        formtest::Pump(30);
    }
    void Key(WORD key) {
        SendMessageA(cal->Handle(), WM_KEYDOWN, key, 1);
    }
};

// With week numbers on, the width must be four margins plus 24 column units.
TEST_F(CalendarForm, StartsAtTodayAndSizesItselfToItsFont) {
    EXPECT_EQ(cal->Date(), Date());
    EXPECT_EQ(cal->Width(), cal->Layout().Width);
    EXPECT_EQ(cal->Height(), cal->Layout().Height);
    EXPECT_GT(cal->Layout().ColumnUnit, 0);
    cal->SetShowNumWeek(true);
    EXPECT_EQ(cal->Width(), cal->Layout().Width);
    EXPECT_EQ(cal->Layout().Width, cal->Layout().Margin * 4 + 24 * cal->Layout().ColumnUnit);
}

// Setting the same day with another time fires nothing. Picking month 2 from the 31st clamps to
// the 29th of a leap February and fires the month pair, but not OnDateChange.
TEST_F(CalendarForm, SettingTheSameDateFiresNothingAndTheMonthMenuOnlyNewMonth) {
    cal->SetDate(EncodeDate(2024, 3, 31) + 0.5);
    before = after = changes = 0;
    cal->SetDate(EncodeDate(2024, 3, 31));
    EXPECT_EQ(before + after + changes, 0);
    cal->MonthMenuClick(2);
    EXPECT_EQ(cal->Date(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(cal->MonthMenu()->Items()->Count(), 12);
}

// Page Up and Page Down step a month, keeping the day where it exists: the 31st becomes the 29th
// and stays the 29th. End steps a year, Left a day and Up a week, so 29 - 1 - 7 = 21. Space
// returns to today, and Enter and Escape only fire their own events.
TEST_F(CalendarForm, KeysMoveTheDate) {
    cal->SetDate(EncodeDate(2024, 3, 31));
    Key(VK_PRIOR);
    EXPECT_EQ(cal->Date(), EncodeDate(2024, 2, 29));
    EXPECT_EQ(changes, 1);
    Key(VK_NEXT);
    EXPECT_EQ(cal->Date(), EncodeDate(2024, 3, 29));
    Key(VK_END);
    EXPECT_EQ(cal->Date(), EncodeDate(2025, 3, 29));
    Key(VK_LEFT);
    Key(VK_UP);
    EXPECT_EQ(cal->Date(), EncodeDate(2025, 3, 21));
    Key(VK_SPACE);
    EXPECT_EQ(cal->Date(), Date());
    const int before = changes;
    Key(VK_RETURN);
    Key(VK_ESCAPE);
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(changes, before);
    int y, m, d;
    DecodeDate(Date(), y, m, d);
    // Today's cell is the first day's cell plus the day minus one.
    EXPECT_EQ(cal->CurrentCell(), cal->FirstCell() + d - 1);
}

TEST_F(CalendarForm, ClicksOnDaysArrowsAndTheCloseBox) {
    cal->SetDate(EncodeDate(2024, 9, 10)); // 1 September 2024 is a Sunday: cell 7
    EXPECT_EQ(cal->FirstCell(), 7);
    // Cell 7 is the 1st, so cell 7 + 19 is the 20th.
    Click(*cal, CellCentre(*cal, 7 + 19));
    EXPECT_EQ(cal->Date(), EncodeDate(2024, 9, 20));
    EXPECT_EQ(clicks, 1);
    Click(*cal, CellCentre(*cal, 2)); // a blank cell before the 1st
    EXPECT_EQ(cal->Date(), EncodeDate(2024, 9, 20));
    EXPECT_EQ(clicks, 1);
    const TCalRect next = cal->Layout().NextMonth;
    Click(*cal, POINT{next.Left + 2, next.Top + 2});
    EXPECT_EQ(cal->Date(), EncodeDate(2024, 10, 20)); // one step, the timer never repeats it
    const TCalRect prevYear = cal->Layout().PrevYear;
    Click(*cal, POINT{prevYear.Left + 2, prevYear.Top + 2});
    EXPECT_EQ(cal->Date(), EncodeDate(2023, 10, 20));
    const TCalRect close = cal->Layout().CloseBox;
    Click(*cal, POINT{close.Left + 2, close.Top + 2});
    EXPECT_EQ(cancels, 0); // hidden
    cal->SetCloseBox(true);
    Click(*cal, POINT{close.Left + 2, close.Top + 2});
    EXPECT_EQ(cancels, 1);
}

// Pressing on the 5th and releasing on the 7th chooses the 7th, with a single click event.
TEST_F(CalendarForm, ADayDraggedToAnotherIsChosenWhereReleased) {
    cal->SetDate(EncodeDate(2024, 9, 10));
    const POINT from = CellCentre(*cal, 7 + 4), to = CellCentre(*cal, 7 + 6);
    SendMessageA(cal->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(from.x, from.y));
    SendMessageA(cal->Handle(), WM_MOUSEMOVE, MK_LBUTTON, At(to.x, to.y));
    SendMessageA(cal->Handle(), WM_LBUTTONUP, 0, At(to.x, to.y));
    EXPECT_EQ(cal->Date(), EncodeDate(2024, 9, 7));
    EXPECT_EQ(clicks, 1);
}

TEST_F(CalendarForm, WeekendDaysTakeTheirColour) {
    EXPECT_EQ(cal->DayColor(EncodeDate(2024, 9, 7)), cal->Colors().ColorWeekEnd()); // Saturday
    EXPECT_EQ(cal->DayColor(EncodeDate(2024, 9, 9)), cal->Colors().ColorDates());
    // In month-only mode, a weekend day takes the ordinary date colour.
    cal->SetOnlyMonth(true);
    EXPECT_EQ(cal->DayColor(EncodeDate(2024, 9, 7)), cal->Colors().ColorDates());
}

// Both the loss and then an Enter are queued before Popup. Whichever is handled first, the picker
// must answer mrCancel, leave the date unchanged and hide.
TEST(DatePicker, LosingTheActivationOrTheFocusCancels) {
    auto picker = MakeForm<TfmCalendar>(nullptr);
    TCalendar97* cal = picker->Calendar971;
    // Enter behind each would answer OK if the loss were not heard.
    for (auto [target, message] : {std::pair{picker->Handle(), WM_ACTIVATE}, {cal->Handle(), WM_KILLFOCUS}}) {
        PostMessageA(target, message, message == WM_ACTIVATE ? WA_INACTIVE : 0, 0);
        PostMessageA(cal->Handle(), WM_KEYDOWN, VK_RETURN, 1);
        TDateTime date = EncodeDate(2024, 9, 10);
        EXPECT_EQ(picker->Popup(100, 100, date), mrCancel) << message;
        EXPECT_EQ(date, EncodeDate(2024, 9, 10));
        EXPECT_FALSE(picker->Visible());
        MSG leftover{}; // the Enter, when the loss closed the picker first
        // Drains any Enter left over, so it cannot answer the next case's Popup.
        while (PeekMessageA(&leftover, cal->Handle(), 0, 0, PM_REMOVE)) {}
    }
}

TEST(DatePicker, AClickedDateAnswersOkAndEscapeCancels) {
    auto picker = MakeForm<TfmCalendar>(nullptr);
    KeepOpenWhenActivationMoves(*picker);
    TCalendar97* cal = picker->Calendar971;
    TDateTime date = EncodeDate(2024, 9, 10);
    // Answered from inside the picker's own wait.
    PostMessageA(cal->Handle(), WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageA(cal->Handle(), WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(picker->Popup(100, 100, date), mrOk);
    // Right then Enter moves one day forward from the 10th and confirms it.
    EXPECT_EQ(date, EncodeDate(2024, 9, 11));
    EXPECT_FALSE(picker->Visible());
    // The window is the calendar and its one-pixel margin, no blank band.
    RECT client{};
    GetClientRect(picker->Handle(), &client);
    EXPECT_EQ(client.right, cal->Width() + 2);
    EXPECT_EQ(client.bottom, cal->Height() + 2);
    EXPECT_EQ(cal->Left(), 1);
    EXPECT_TRUE(cal->ShowCloseBox());
    // Saturdays and Sundays in blue.
    EXPECT_EQ(cal->DayAttributes[14].FontColor, RGB(0, 0, 255));
    EXPECT_EQ(cal->DayAttributes[16].FontColor, clBlack);

    PostMessageA(cal->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    TDateTime other = EncodeDate(2024, 9, 10);
    EXPECT_EQ(picker->Popup(100, 100, other), mrCancel);
    EXPECT_EQ(other, EncodeDate(2024, 9, 10));

    // First cell plus 24 is the 25th of the shown month.
    const POINT p = CellCentre(*cal, cal->FirstCell() + 24);
    PostMessageA(cal->Handle(), WM_LBUTTONDOWN, MK_LBUTTON, At(p.x, p.y));
    PostMessageA(cal->Handle(), WM_LBUTTONUP, 0, At(p.x, p.y));
    EXPECT_EQ(picker->Popup(100, 100, other), mrOk);
    EXPECT_EQ(other, EncodeDate(2024, 9, 25));
}

TEST(DatePicker, TheWholeWindowDragsLikeATitleBar) {
    auto picker = MakeForm<TfmCalendar>(nullptr);
    picker->SetBounds(50, 60, picker->Width(), picker->Height());
    picker->Show();
    formtest::Pump(30);
    const POINT inside = picker->ClientToScreen(POINT{0, 0});
    // HTCAPTION for a point in the client area makes the system move the window as it would by its
    // title bar.
    EXPECT_EQ(SendMessageA(picker->Handle(), WM_NCHITTEST, 0, MAKELPARAM(inside.x, inside.y)), HTCAPTION);
    picker->Hide();
}

} // namespace
