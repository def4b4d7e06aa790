/*
 * Draws and drives the month calendar control. A layout computed from the font's text metrics
 * places the title, arrow buttons, day-name row, optional week column, 7 x 6 day grid, close box
 * and today button. The chosen day lives in date_ and is decoded into year_, month_ and day_.
 * Whenever the month changes, FillMonth rebuilds the cell texts and fires the new-month events,
 * and currentCell_ is recomputed as firstCell_ + day_ - 1. Keys, arrow buttons and grid clicks
 * become a day delta for MoveDate, after which only the old and new cells are repainted; property
 * setters and Paint redraw the whole control.
 */
#include "DtCal97.h"

#include "BmBmp.h"
#include "DtFunc97.h"

#include "rtl/DateFormat.h"

#include <cmath>

namespace scheduler {

namespace {

RECT ToRect(const TCalRect& r) {
    return RECT{r.Left, r.Top, r.Right, r.Bottom};
}

// Drops the time of day by truncating the fractional part of the day count.
vcl::TDateTime WholeDay(vcl::TDateTime value) {
    return std::trunc(value);
}

// Only picks which triangles DrawArrow draws.
enum { arPrevYear, arPrevMonth, arNextMonth, arNextYear };

} // namespace

TCalendar97::TCalendar97(vcl::TControl* parent) : TCustomControl(parent, "TCalendar97") {
    SetColor(vcl::clWindow);
    // Any change to colours, day names or month names schedules a full repaint.
    colors_.OnChange = [this] { Redraw(); };
    dayNames_.OnChange = [this] { Redraw(); };
    monthNames_.OnChange = [this] { Redraw(); };
    MakeTodayPicture();
    monthMenu_ = new vcl::TPopupMenu(this);
    monthMenu_->SetAutoPopup(false);
    // Each item passes its own month number, 1..12, to MonthMenuClick.
    for (int m = 1; m <= 12; ++m)
        monthMenu_->Items()->Add(monthNames_.Name(m), vcl::scNone, [this, m](vcl::TObject*) { MonthMenuClick(m); });
    // Captions are refreshed from monthNames_ on every popup, so renamed months show without
    // rebuilding the menu.
    monthMenu_->OnPopup = [this](vcl::TObject*) {
        for (int m = 1; m <= 12; ++m) monthMenu_->Items()->Items(m - 1)->SetCaption(monthNames_.Name(m));
    };
    repeatTimer_ = new vcl::TTimer(this);
    repeatTimer_->SetEnabled(false);
    repeatTimer_->SetInterval(keyRepeat_);
    ResetDayAttributes();
    // The window exists from construction: the date becomes today now.
    UpdateLayout();
    // date_, year_ and month_ all start at 0, so today differs from them: SetDate decodes it and
    // FillMonth builds the first month, firing the new-month events.
    SetDate(vcl::Date());
}

TCalendar97::~TCalendar97() = default;

// The "TODAY" picture: a red ring drawn by hand on a white ground, the ground
// (the top-left pixel's colour) drawn transparently.
void TCalendar97::MakeTodayPicture() {
    // The bitmap's width of 22 is passed to CalendarLayout as todayPictureWidth, so it sets the
    // today button's width.
    today_.SetSize(22, 12);
    auto& c = today_.Canvas();
    c.Brush().SetColor(vcl::clWhite);
    c.FillRect(RECT{0, 0, 22, 12});
    c.Pen().SetColor(vcl::clRed);
    c.Pen().SetWidth(1);
    c.Brush().SetStyle(vcl::bsClear);
    c.Ellipse(1, 1, 21, 11);
    // A second ellipse, shifted by one pixel, thickens the ring.
    c.Ellipse(2, 1, 21, 12);
    // Restores the solid brush for later drawing on this canvas.
    c.Brush().SetStyle(vcl::bsSolid);
}

int TCalendar97::DaysOfMonth(int year, int month) {
    return vcl::DaysInAMonth(year, month);
}

bool TCalendar97::IsLeapYear(int year) {
    return vcl::IsLeapYear(year);
}

void TCalendar97::ResetDayAttributes() {
    // Every slot goes back to black text on white, not bold; slot 0 is the one the blank cells
    // use.
    for (auto& a : DayAttributes) a = TDayAttribute{};
}

// The order of the tests decides the colour. In month-only mode every day gets the plain date
// colour; otherwise a listed valid date beats the weekend colour, so a valid Saturday shows
// ColorValid.
vcl::TColor TCalendar97::DayColor(vcl::TDateTime date) const {
    if (onlyMonth_) return colors_.ColorDates();
    if (IsValidDate(date)) return colors_.ColorValid();
    if (IsWeekEndDay(vcl::DayOfTheWeek(date), startOfWeekEnd_, weekEndDays_)) return colors_.ColorWeekEnd();
    return colors_.ColorDates();
}

// This is a linear search comparing DateToStr of the date with each entry's Text, so entries must
// hold that same short date format.
bool TCalendar97::IsValidDate(vcl::TDateTime date) const {
    if (ValidDates.empty()) return false;
    const std::string text = vcl::DateToStr(date);
    for (const auto& v : ValidDates)
        if (v.Text == text) return true;
    return false;
}

int TCalendar97::WeekNumber(vcl::TDateTime date) const {
    return scheduler::WeekNumber(date, startOfWeek_);
}

void TCalendar97::Redraw() {
    Invalidate();
}

// ---- properties

void TCalendar97::SetDate(vcl::TDateTime value) {
    const vcl::TDateTime day = WholeDay(value);
    // Only whole days are compared, so a value that differs from the current one only in its time
    // changes nothing.
    if (day == date_) return;
    // Zero clears the date, but the decoded fields and the cells of the previous month stay.
    // MoveDate and MonthMenuClick do nothing while date_ is 0.
    if (day == 0) {
        date_ = 0;
        Redraw();
        return;
    }
    // The old fields let FillMonth tell a real month change, which fires the events, from a redraw
    // of the same month.
    oldYear_ = year_;
    oldMonth_ = month_;
    oldDay_ = day_;
    date_ = day;
    DecodeCurrent();
    // Resetting these keeps DrawSelectedCell and ClearHover from repainting cells that belong to
    // the former month.
    previousCell_ = -1;
    hoverCell_ = -1;
    if (year_ != oldYear_ || month_ != oldMonth_) FillMonth();
    // Cells are numbered from 1: with firstCell_ 3, day 10 sits in cell 12.
    currentCell_ = firstCell_ + day_ - 1;
    Redraw();
}

void TCalendar97::DecodeCurrent() {
    vcl::DecodeDate(date_, year_, month_, day_);
}

void TCalendar97::SetKeyRepeat(unsigned short value) {
    keyRepeat_ = value;
    // The same value also serves as the repeat timer's interval.
    repeatTimer_->SetInterval(value);
}

void TCalendar97::SetOnlyMonth(bool value) {
    if (onlyMonth_ == value) return;
    onlyMonth_ = value;
    // Turning the mode on makes UpdateLayout switch off week numbers and the today button. Turning
    // it off later does not switch them back on.
    UpdateLayout();
    Redraw();
}

void TCalendar97::SetOnlyValidDates(bool value) {
    if (onlyValidDates_ == value) return;
    onlyValidDates_ = value;
    Redraw();
}

void TCalendar97::SetShowNumWeek(bool value) {
    if (showNumWeek_ == value) return;
    showNumWeek_ = value;
    UpdateLayout();
    Redraw();
}

void TCalendar97::SetShowToday(bool value) {
    if (showToday_ == value) return;
    showToday_ = value;
    Redraw();
}

void TCalendar97::SetStartOfWeek(int value) {
    // Out-of-range or unchanged values are ignored.
    if (value < 1 || value > 7 || startOfWeek_ == value) return;
    startOfWeek_ = value;
    // Setting the old month to the current one makes FillMonth rebuild the cells for the new first
    // column without firing the new-month events.
    oldYear_ = year_;
    oldMonth_ = month_;
    FillMonth();
    currentCell_ = firstCell_ + day_ - 1;
    Redraw();
}

void TCalendar97::SetStartOfWeekEnd(int value) {
    if (value < 1 || value > 7 || startOfWeekEnd_ == value) return;
    startOfWeekEnd_ = value;
    Redraw();
}

void TCalendar97::SetWeekEndDays(int value) {
    if (weekEndDays_ == value) return;
    weekEndDays_ = value;
    Redraw();
}

void TCalendar97::SetBevelInner(vcl::TPanelBevel value) {
    bevelInner_ = value;
    Redraw();
}

void TCalendar97::SetBevelOuter(vcl::TPanelBevel value) {
    bevelOuter_ = value;
    Redraw();
}

void TCalendar97::SetBorderStyle(vcl::TBorderStyle value) {
    borderStyle_ = value;
    Redraw();
}

void TCalendar97::SetCloseBox(bool value) {
    if (showCloseBox_ == value) return;
    showCloseBox_ = value;
    Redraw();
}

void TCalendar97::SetEnabled(bool enabled) {
    TCustomControl::SetEnabled(enabled);
    // Disabled day cells are drawn embossed, so the whole control is repainted.
    Redraw();
}

void TCalendar97::FontChanged() {
    // A new font changes the text metrics, so cell sizes and the control's size are recomputed.
    UpdateLayout();
    Redraw();
}

// ---- layout and month

void TCalendar97::UpdateLayout() {
    // Month-only mode clears these two flags directly, bypassing their setters and their redraws.
    if (onlyMonth_) {
        showNumWeek_ = false;
        showToday_ = false;
    }
    auto& canvas = Canvas();
    canvas.Font().Assign(Font());
    TEXTMETRICA metrics{};
    GetTextMetricsA(canvas.Handle(), &metrics);
    // Cell sizes come from the control font's average character width and height, as selected into
    // the canvas, scaled by CalendarLayout.
    layout_ = CalendarLayout(metrics.tmAveCharWidth, metrics.tmHeight, showNumWeek_, today_.Width());
    // Paint calls this on every paint, so the bounds are set only when the size actually differs.
    if (Width() != layout_.Width || Height() != layout_.Height) SetBounds(Left(), Top(), layout_.Width, layout_.Height);
}

// Builds the 42 two-character cell texts of year_/month_. For example, with firstCell_ 3 and 30
// days, cells 1-2 and 33-42 hold two spaces, cell 3 holds " 1" and cell 32 holds "30".
// BeforeNewMonth runs before the texts change and AfterNewMonth after the redraw is scheduled.
// Both get the month's first and last dates, and they run only when the year or month differs from
// the old fields.
void TCalendar97::FillMonth() {
    firstCell_ = FirstCellOfMonth(year_, month_, startOfWeek_);
    daysInMonth_ = vcl::DaysInAMonth(year_, month_);
    const bool newMonth = year_ != oldYear_ || month_ != oldMonth_;
    const vcl::TDateTime first = vcl::EncodeDate(year_, month_, 1);
    const vcl::TDateTime last = first + daysInMonth_ - 1;
    if (newMonth && BeforeNewMonth) BeforeNewMonth(this, first, last);
    for (int cell = 1; cell <= 42; ++cell) {
        const int day = cell - firstCell_ + 1;
        if (day < 1 || day > daysInMonth_) cells_[static_cast<size_t>(cell)] = "  ";
        else cells_[static_cast<size_t>(cell)] = day < 10 ? " " + std::to_string(day) : std::to_string(day);
    }
    Redraw();
    if (newMonth && AfterNewMonth) AfterNewMonth(this, first, last);
}

bool TCalendar97::IsDayCell(int cell) const {
    // Day cells form the range [firstCell_, firstCell_ + daysInMonth_): with firstCell_ 3 and 31
    // days, that is cells 3..33.
    return cell >= firstCell_ && cell < firstCell_ + daysInMonth_;
}

vcl::TDateTime TCalendar97::CellDate(int cell) const {
    // This inverts the cell formula: with firstCell_ 3, cell 12 is day 10.
    return vcl::EncodeDate(year_, month_, cell - firstCell_ + 1);
}

bool TCalendar97::IsChoosable(int cell) const {
    return IsDayCell(cell) && (!onlyValidDates_ || IsValidDate(CellDate(cell)));
}

bool TCalendar97::IsTodayCell(int cell) const {
    return IsDayCell(cell) && CellDate(cell) == vcl::Date();
}

// Shifts the date by delta days; moves by months or years arrive as day counts already computed by
// MoveDelta. The old cell is kept as previousCell_, so the next DrawSelectedCell erases the old
// selection. Only OnDateChange fires here, and no cell is repainted unless the month changes
// (FillMonth schedules a full redraw), so callers draw the old and new cells themselves.
void TCalendar97::MoveDate(int delta) {
    if (delta == 0 || date_ == 0) return;
    previousCell_ = currentCell_;
    hoverCell_ = currentCell_;
    oldYear_ = year_;
    oldMonth_ = month_;
    oldDay_ = day_;
    date_ += delta;
    // In month-only mode the result is snapped through FirstDayOfMonth.
    if (onlyMonth_) date_ = FirstDayOfMonth(date_);
    DecodeCurrent();
    if (year_ != oldYear_ || month_ != oldMonth_) FillMonth();
    currentCell_ = firstCell_ + day_ - 1;
    if (OnDateChange) OnDateChange(this);
}

void TCalendar97::MonthMenuClick(int month) {
    if (date_ == 0 || month < 1 || month > 12) return;
    // DateInMonth keeps the day of the month, clamped to the target month's length.
    SetDate(DateInMonth(date_, month));
}

// Finds the current date's text in ValidDates and returns the day distance to the neighbouring
// entry in list order, not in date order. For example, with entries 5th, 12th and 9th and the date
// on the 12th, Right gives -3. It returns 0 when the date is not listed, is at either end, or the
// neighbour's text does not parse.
int TCalendar97::ValidDateStep(int direction) const {
    const std::string text = vcl::DateToStr(date_);
    for (size_t i = 0; i < ValidDates.size(); ++i) {
        if (ValidDates[i].Text != text) continue;
        const size_t next = i + static_cast<size_t>(direction);
        if (direction < 0 && i == 0) return 0;
        if (next >= ValidDates.size()) return 0;
        vcl::TDateTime target;
        if (!vcl::TryStrToDate(ValidDates[next].Text, target)) return 0;
        return static_cast<int>(WholeDay(target) - date_);
    }
    return 0;
}

// ---- keys and mouse

bool TCalendar97::WantsKey(WORD key) const {
    // The keys reported as wanted are Enter, Escape and the four arrows; KeyDown also handles
    // Space, Page Up/Down, Home and End when they reach it.
    switch (key) {
    case VK_RETURN:
    case VK_ESCAPE:
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN: return true;
    default: return false;
    }
}

// Enter and Escape only fire their events; delta stays 0, so MoveDate does nothing, but the cells
// are still redrawn. In onlyValidDates_ mode, Left and Right step between listed dates, while Up
// and Down always move a whole week, even onto unlisted days. Page keys move a month and Home/End
// a year, clamping the day: Jan 31 with Page Down gives Feb 28 or 29.
void TCalendar97::KeyDown(WORD& key, vcl::TShiftState) {
    int delta = 0;
    const vcl::TDateTime now = vcl::Now();
    switch (key) {
    case VK_RETURN:
        if (OnKeyEnter) OnKeyEnter(this);
        break;
    case VK_ESCAPE:
        if (OnKeyCancel) OnKeyCancel(this);
        break;
    case VK_SPACE: delta = MoveDelta(cmToday, date_, now); break;
    case VK_LEFT: delta = onlyValidDates_ ? ValidDateStep(-1) : -1; break;
    case VK_RIGHT: delta = onlyValidDates_ ? ValidDateStep(1) : 1; break;
    case VK_UP: delta = -7; break;
    case VK_DOWN: delta = 7; break;
    case VK_PRIOR: delta = MoveDelta(cmPrevMonth, date_, now); break;
    case VK_NEXT: delta = MoveDelta(cmNextMonth, date_, now); break;
    case VK_HOME: delta = MoveDelta(cmPrevYear, date_, now); break;
    case VK_END: delta = MoveDelta(cmNextYear, date_, now); break;
    default: return;
    }
    // A handled key is zeroed so it is not processed further; unhandled keys have already returned
    // above.
    key = 0;
    const int old = currentCell_;
    MoveDate(delta);
    // The keyboard moved the selection, so any mouse hover is forgotten.
    hoverCell_ = -1;
    DrawPlainCell(old);
    DrawSelectedCell(currentCell_, false);
}

// Hit tests run in a fixed order: the four arrows, the close box, the today button when shown, the
// title, and then the grid. The close box acts like Escape through OnKeyCancel. The title opens
// the month menu at the click's screen position. A press on a choosable day selects it at once and
// sets selecting_, so a drag and release can pick another day.
void TCalendar97::MouseDown(vcl::TMouseButton, vcl::TShiftState, int x, int y) {
    repeatTimer_->SetEnabled(false);
    lastMouse_ = POINT{x, y};
    const vcl::TDateTime now = vcl::Now();
    struct {
        const TCalRect& area;
        TCalendarMove move;
    } arrows[] = {{layout_.PrevYear, cmPrevYear},
                  {layout_.NextYear, cmNextYear},
                  {layout_.PrevMonth, cmPrevMonth},
                  {layout_.NextMonth, cmNextMonth}};
    for (const auto& a : arrows) {
        if (!a.area.Contains(x, y)) continue;
        const int old = currentCell_;
        MoveDate(MoveDelta(a.move, date_, now));
        DrawPlainCell(old);
        DrawSelectedCell(currentCell_, false);
        return;
    }
    if (showCloseBox_ && layout_.CloseBox.Contains(x, y)) {
        if (OnKeyCancel) OnKeyCancel(this);
        return;
    }
    if (showToday_ && !onlyMonth_ && layout_.TodayButton.Contains(x, y)) {
        const int old = currentCell_;
        MoveDate(MoveDelta(cmToday, date_, now));
        DrawPlainCell(old);
        DrawSelectedCell(currentCell_, false);
        return;
    }
    if (layout_.Title.Contains(x, y)) {
        const POINT at = ClientToScreen(POINT{x, y});
        monthMenu_->Popup(at.x, at.y);
        return;
    }
    if (onlyMonth_ || !layout_.Grid.Contains(x, y)) return;
    selecting_ = true;
    const int cell = layout_.CellAt(x, y);
    if (IsChoosable(cell)) {
        const int old = currentCell_;
        MoveDate(cell - currentCell_);
        DrawPlainCell(old);
        DrawSelectedCell(currentCell_, false);
    } else {
        selecting_ = false;
    }
}

// Highlights a choosable cell other than the current one. Without a press, the hover frame is
// drawn once per cell, and repeated moves within that cell return early. During a press, the cell
// is drawn as a selection on every move. Moving onto a blank, invalid or current cell clears the
// hover.
void TCalendar97::MouseMove(vcl::TShiftState, int x, int y) {
    lastMouse_ = POINT{x, y};
    const int cell = layout_.CellAt(x, y);
    if (cell > 0 && cell != currentCell_ && IsChoosable(cell) && !onlyMonth_) {
        if (cell == hoverCell_ && !selecting_) return;
        if (hoverCell_ > 0 && hoverCell_ != cell) DrawPlainCell(hoverCell_);
        hoverCell_ = cell;
        DrawSelectedCell(cell, !selecting_);
    } else {
        ClearHover();
    }
}

void TCalendar97::MouseUp(vcl::TMouseButton, vcl::TShiftState, int x, int y) {
    repeatTimer_->SetEnabled(false);
    lastMouse_ = POINT{x, y};
    const bool wasSelecting = selecting_;
    selecting_ = false;
    const int cell = layout_.CellAt(x, y);
    if (onlyMonth_ || !IsChoosable(cell)) return;
    // A press dragged to another day chooses the day it is released on.
    if (wasSelecting && cell != currentCell_) {
        const int old = currentCell_;
        MoveDate(cell - currentCell_);
        hoverCell_ = -1;
        DrawPlainCell(old);
        DrawSelectedCell(currentCell_, false);
    }
    // Fires for every release on a choosable day outside month-only mode, whether or not the date
    // changed.
    if (OnDateClick) OnDateClick(this);
}

void TCalendar97::DblClick() {
    selecting_ = false;
    if (Visible() && !Focused()) SetFocus();
    POINT at;
    // Takes the position of the message that produced the double click. The words are cast to
    // short so that negative screen coordinates keep their sign before being converted to client
    // coordinates.
    const DWORD pos = GetMessagePos();
    at.x = static_cast<short>(LOWORD(pos));
    at.y = static_cast<short>(HIWORD(pos));
    at = ScreenToClient(at);
    const int cell = layout_.CellAt(at.x, at.y);
    if (!onlyMonth_ && IsChoosable(cell) && OnDateDblClick) OnDateDblClick(this);
}

LRESULT TCalendar97::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_SETFOCUS: {
        // The base handles the focus change first, so Focused() already reports the new state when
        // the current cell is redrawn with or without its focus rectangle.
        const LRESULT result = TCustomControl::WndProc(message, wParam, lParam);
        DrawSelectedCell(currentCell_, false);
        return result;
    }
    case WM_KILLFOCUS: {
        const LRESULT result = TCustomControl::WndProc(message, wParam, lParam);
        DrawSelectedCell(currentCell_, false);
        if (OnKillFocus) OnKillFocus(this);
        return result;
    }
    case WM_MOUSELEAVE:
        ClearHover();
        break;
    default: break;
    }
    return TCustomControl::WndProc(message, wParam, lParam);
}

// Never erases the current cell, which keeps its selection frame.
void TCalendar97::ClearHover() {
    if (hoverCell_ > 0 && hoverCell_ != currentCell_) DrawPlainCell(hoverCell_);
    hoverCell_ = -1;
}

// ---- drawing

void TCalendar97::Paint() {
    // The layout is recomputed on every paint, so font or mode changes show even when no setter
    // ran.
    UpdateLayout();
    auto& c = Canvas();
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(vcl::clWindow);
    c.FillRect(RECT{0, 0, Width(), Height()});
    // The frame gets its own try block, so an exception there still lets the title, days and
    // buttons be drawn.
    try {
        DrawFrame();
    } catch (...) {
    }
    try {
        DrawTitle();
        DrawDayNames();
        DrawDays();
        DrawButtons();
        DrawSelectedCell(currentCell_, false);
    } catch (...) {
        // A failed step leaves the rest of the picture as it is.
    }
}

// Draws up to two one-pixel bevels: the outer one at the edge and the inner one a pixel in. The
// light colour goes on the top and left and the dark on the right and bottom, swapped for
// bvLowered. bvNone paints both sides in the face colour, and bvSpace draws nothing. A single
// border style pulls the right and bottom edges in by 2 pixels.
void TCalendar97::DrawFrame() {
    auto& c = Canvas();
    const int w = Width(), h = Height();
    const int shorten = borderStyle_ == vcl::bsSingle ? 2 : 0;
    auto bevel = [&](vcl::TPanelBevel kind, int inset) {
        if (kind == vcl::bvSpace) return;
        vcl::TColor light = vcl::clBtnHighlight, dark = vcl::clBtnShadow;
        if (kind == vcl::bvLowered) std::swap(light, dark);
        if (kind == vcl::bvNone) light = dark = vcl::clBtnFace;
        const int right = w - 1 - inset - shorten, bottom = h - 1 - inset - shorten;
        c.Pen().SetColor(light);
        c.MoveTo(inset, bottom);
        c.LineTo(inset, inset);
        c.LineTo(right, inset);
        c.Pen().SetColor(dark);
        c.MoveTo(right, inset);
        c.LineTo(right, bottom);
        // The line ends at inset - 1 because LineTo leaves out its end point, so the corner pixel
        // at inset is still painted.
        c.LineTo(inset - 1, bottom);
    };
    bevel(bevelOuter_, 0);
    bevel(bevelInner_, 1);
}

void TCalendar97::DrawTitle() {
    auto& c = Canvas();
    c.Font().Assign(Font());
    c.Font().SetStyle(vcl::fsBold);
    c.Font().SetColor(colors_.ColorTitle());
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(vcl::clWindow);
    const RECT r = ToRect(layout_.Title);
    c.FillRect(r);
    // With no month decoded yet (month_ 0), the title box stays blank.
    if (month_ < 1) return;
    const std::string text = monthNames_.Name(month_) + " " + std::to_string(year_);
    const SIZE size = c.TextExtent(text);
    c.TextRect(r, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2, text);
}

void TCalendar97::DrawDayNames() {
    auto& c = Canvas();
    // In the font the title left: bold, in the title's colour.
    c.Brush().SetColor(vcl::clWindow);
    // A day column is three column units wide, matching TCalendarLayout::Cell.
    const int cw3 = 3 * layout_.ColumnUnit;
    const int top = layout_.DayNames.Top, bottom = layout_.DayNames.Bottom;
    for (int column = 0; column < 7; ++column) {
        // Rotates the names so startOfWeek comes first: with startOfWeek 7, column 0 shows day 7
        // and column 1 shows day 1.
        const int weekday = (startOfWeek_ - 1 + column) % 7 + 1;
        const std::string& name = dayNames_.Name(weekday);
        const RECT r{layout_.Grid.Left + column * cw3, top, layout_.Grid.Left + (column + 1) * cw3, bottom};
        const SIZE size = c.TextExtent(name);
        c.TextRect(r, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2, name);
    }
    const int m = layout_.Margin;
    if (showNumWeek_) {
        const std::string head = "N\xB0";
        const RECT r = ToRect(layout_.WeekColumn);
        const RECT headRect{r.left, top, r.right, bottom};
        const SIZE size = c.TextExtent(head);
        c.TextRect(headRect, (headRect.left + headRect.right - size.cx) / 2, (top + bottom - size.cy) / 2, head);
    }
    // A shadow line with a white line one pixel below forms an etched separator under the day
    // names; with week numbers, a matching vertical pair sets off the week column.
    c.Pen().SetColor(vcl::clBtnShadow);
    c.MoveTo(m, bottom - 3);
    c.LineTo(layout_.Width - 2 * m, bottom - 3);
    c.Pen().SetColor(vcl::clWhite);
    c.MoveTo(m, bottom - 2);
    c.LineTo(layout_.Width - 2 * m, bottom - 2);
    if (showNumWeek_) {
        const int x = m + 3 * layout_.ColumnUnit;
        c.Pen().SetColor(vcl::clBtnShadow);
        c.MoveTo(x, top + 2);
        c.LineTo(x, layout_.Height - 4);
        c.Pen().SetColor(vcl::clWhite);
        c.MoveTo(x + 1, top + 2);
        c.LineTo(x + 1, layout_.Height - 4);
    }
}

vcl::TColor TCalendar97::CellFontColor(int cell) const {
    const TDayAttribute& a = DayAttributes[static_cast<size_t>(cell - firstCell_ + 1)];
    // An attribute colour equal to the date or weekend colour counts as unset, and DayColor
    // decides instead; any other colour is used as it is.
    if (a.FontColor != colors_.ColorDates() && a.FontColor != colors_.ColorWeekEnd()) return a.FontColor;
    return DayColor(CellDate(cell));
}

void TCalendar97::DrawCellText(int cell, bool bold) {
    auto& c = Canvas();
    const RECT r = ToRect(layout_.Cell(cell));
    const bool isDay = IsDayCell(cell);
    // Blank cells use attribute slot 0; day cells use the slot of their day of the month.
    const TDayAttribute& a = DayAttributes[static_cast<size_t>(isDay ? cell - firstCell_ + 1 : 0)];
    c.Font().Assign(Font());
    c.Font().SetStyle(bold || a.Bold ? vcl::fsBold : 0);
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(a.BackColor);
    const std::string& text = cells_[static_cast<size_t>(cell)];
    // Days are embossed instead of coloured when the control is disabled or, in onlyValidDates_
    // mode, when the date is not listed.
    if (isDay && (!Enabled() || (onlyValidDates_ && !IsValidDate(CellDate(cell))))) {
        c.FillRect(r);
        DrawEmbossedText(c, text, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        return;
    }
    c.Font().SetColor(isDay ? CellFontColor(cell) : colors_.ColorDates());
    const SIZE size = c.TextExtent(text);
    c.TextRect(r, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2, text);
}

// Paints all 42 cells and frames today's cell in red; nothing is drawn before a month has been
// decoded.
void TCalendar97::DrawDays() {
    if (month_ < 1) return;
    auto& c = Canvas();
    for (int cell = 1; cell <= 42; ++cell) {
        DrawCellText(cell, false);
        if (IsTodayCell(cell)) {
            c.Brush().SetColor(vcl::clRed);
            c.FrameRect(ToRect(layout_.Cell(cell)));
        }
    }
    if (showNumWeek_) DrawWeekNumbers();
}

// Each row shows the week number of its first day cell, so a row starting in cell 3 is numbered by
// that day. Rows with no day of the month are filled blank.
void TCalendar97::DrawWeekNumbers() {
    auto& c = Canvas();
    c.Font().Assign(Font());
    c.Font().SetColor(colors_.ColorTitle());
    c.Brush().SetColor(vcl::clWindow);
    for (int row = 0; row < 6; ++row) {
        const RECT r = ToRect(layout_.WeekCell(row));
        int firstDay = -1;
        for (int cell = row * 7 + 1; cell <= row * 7 + 7; ++cell)
            if (IsDayCell(cell)) {
                firstDay = cell;
                break;
            }
        if (firstDay < 0) {
            c.FillRect(r);
            continue;
        }
        const std::string text = std::to_string(WeekNumber(CellDate(firstDay)));
        const SIZE size = c.TextExtent(text);
        c.TextRect(r, (r.left + r.right - size.cx) / 2, (r.top + r.bottom - size.cy) / 2, text);
    }
}

// Draws a raised one-pixel frame on a cleared button area, using the same end-pixel step as
// DrawFrame.
void TCalendar97::DrawButtonFrame(const TCalRect& area) {
    auto& c = Canvas();
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(vcl::clWindow);
    c.FillRect(ToRect(area));
    const int l = area.Left, t = area.Top, r = area.Right - 1, b = area.Bottom - 1;
    c.Pen().SetWidth(1);
    c.Pen().SetColor(vcl::clBtnHighlight);
    c.MoveTo(l, b);
    c.LineTo(l, t);
    c.LineTo(r, t);
    c.Pen().SetColor(vcl::clBtnShadow);
    c.LineTo(r, b);
    c.LineTo(l - 1, b);
}

// Triangles are placed using quarters of ButtonSize. With a = 16 and q = 4, the previous-month
// triangle's base runs from T + 4 to B - 4, with its tip at T + 8. Month arrows draw one triangle
// and year arrows draw two side by side.
void TCalendar97::DrawArrow(const TCalRect& area, int kind) {
    DrawButtonFrame(area);
    auto& c = Canvas();
    const int a = layout_.ButtonSize, q = a / 4;
    const int L = area.Left, T = area.Top, R = area.Right, B = area.Bottom;
    c.Pen().SetColor(colors_.ColorArrow());
    c.Brush().SetColor(colors_.ColorArrow());
    auto triangle = [&](POINT p1, POINT p2, POINT p3) { c.Polygon({p1, p2, p3}); };
    switch (kind) {
    case arPrevMonth: triangle({R - q - 3, T + q}, {R - q - 3, B - q}, {L + a / 2 - 3, T + a / 2}); break;
    case arNextMonth: triangle({L + a / 2 - 1, T + q}, {L + a / 2 - 1, B - q}, {R - q - 1, T + a / 2}); break;
    case arPrevYear:
        triangle({R - q, T + q}, {R - q, B - q}, {L + a / 2, T + a / 2});
        triangle({L + a / 2 - 1, T + q}, {L + a / 2 - 1, B - q}, {L + q - 1, T + a / 2});
        break;
    case arNextYear:
        triangle({L + a / 2, T + q}, {L + a / 2, B - q}, {R - q, T + a / 2});
        triangle({L + q - 1, T + q}, {L + q - 1, B - q}, {L + a / 2 - 1, T + a / 2});
        break;
    }
    // Puts the window brush back for later fills.
    c.Brush().SetColor(vcl::clWindow);
}

void TCalendar97::DrawButtons() {
    DrawArrow(layout_.PrevYear, arPrevYear);
    DrawArrow(layout_.PrevMonth, arPrevMonth);
    DrawArrow(layout_.NextMonth, arNextMonth);
    DrawArrow(layout_.NextYear, arNextYear);
    auto& c = Canvas();
    if (showCloseBox_) {
        DrawButtonFrame(layout_.CloseBox);
        const int L = layout_.CloseBox.Left, T = layout_.CloseBox.Top, R = layout_.CloseBox.Right,
                  B = layout_.CloseBox.Bottom;
        c.Pen().SetColor(vcl::clMaroon);
        c.Pen().SetWidth(2);
        c.MoveTo(L + 5, B - 4);
        c.LineTo(R - 5, T + 4);
        c.MoveTo(L + 5, T + 4);
        c.LineTo(R - 5, B - 4);
        c.Pen().SetWidth(1);
    } else {
        // A hidden close box is painted over in the window colour, so switching it off erases its
        // old drawing.
        c.Brush().SetColor(vcl::clWindow);
        c.FillRect(ToRect(layout_.CloseBox));
    }
    if (showToday_ && !onlyMonth_) {
        DrawButtonFrame(layout_.TodayButton);
        const RECT inside{layout_.TodayButton.Left + 2, layout_.TodayButton.Top + 2, layout_.TodayButton.Right - 2,
                          layout_.TodayButton.Bottom - 2};
        DrawTransparentBitmap(c, today_, inside, false, today_.Canvas().Pixel(0, 0));
    } else {
        // A hidden today button is likewise painted over in the window colour.
        c.Brush().SetColor(vcl::clWindow);
        c.FillRect(ToRect(layout_.TodayButton));
    }
}

// Erases one cell and redraws it unselected, keeping today's red frame. Cells outside 1..42 and an
// undecoded month are ignored.
void TCalendar97::DrawPlainCell(int cell) {
    if (cell < 1 || cell > 42 || month_ < 1) return;
    auto& c = Canvas();
    const RECT r = ToRect(layout_.Cell(cell));
    c.Brush().SetStyle(vcl::bsSolid);
    c.Brush().SetColor(vcl::clWindow);
    c.FillRect(r);
    DrawCellText(cell, false);
    if (IsTodayCell(cell)) {
        c.Brush().SetColor(vcl::clRed);
        c.FrameRect(r);
    }
}

// A non-hover draw first erases previousCell_ when it differs, which is how the old selection
// disappears after MoveDate. The frame is red on today; otherwise it is black for a selection and
// button shadow for a hover. The focus rectangle, inset 2 pixels, is drawn only when the control
// is focused and TabStop is set.
void TCalendar97::DrawSelectedCell(int cell, bool hover) {
    if (onlyMonth_ || cell < 1 || cell > 42 || !IsDayCell(cell) || !Enabled() || month_ < 1) return;
    if (!hover && previousCell_ > 0 && previousCell_ != cell) DrawPlainCell(previousCell_);
    auto& c = Canvas();
    const RECT r = ToRect(layout_.Cell(cell));
    DrawCellText(cell, true);
    const bool today = IsTodayCell(cell);
    c.Brush().SetColor(hover ? (today ? vcl::clRed : vcl::clBtnShadow) : (today ? vcl::clRed : vcl::clBlack));
    c.FrameRect(r);
    if (!hover && Focused() && TabStop()) c.DrawFocusRect(RECT{r.left + 2, r.top + 2, r.right - 2, r.bottom - 2});
}

} // namespace scheduler
