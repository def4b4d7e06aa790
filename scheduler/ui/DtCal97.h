// TCalendar97: the month calendar of the scheduler's date picker. One month as a
// 7 x 6 grid of days under its title, arrow buttons for months and years, day
// names, optional week numbers, a today button and an optional close box;
// driven by mouse and keys, reporting through its events.
#pragma once

#include "DtCal97Logic.h"
#include "DtMisc97.h"

#include "win/CustomControls.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/Menus.h"

#include <array>
#include <vector>

namespace scheduler {

using TNewMonthEvent = std::function<void(vcl::TObject* sender, vcl::TDateTime firstDay, vcl::TDateTime lastDay)>;

// Per-day look used by DrawCellText. FontColor counts only when it differs from the calendar's
// date and weekend colours, BackColor fills the cell, and Bold forces bold text.
struct TDayAttribute {
    vcl::TColor FontColor = vcl::clBlack;
    vcl::TColor BackColor = vcl::clWhite;
    bool Bold = false;
};

// Text must match what DateToStr produces, because IsValidDate compares it and ValidDateStep
// parses it back with TryStrToDate.
struct TValidDate {
    std::string Text; // the short date text
    tDateObject Object;
};

class TCalendar97 : public vcl::TCustomControl {
  public:
    explicit TCalendar97(vcl::TControl* parent);
    ~TCalendar97() override;

    TCalendarColors& Colors() { return colors_; }
    TDayName& DayNames() { return dayNames_; }
    TMonthName& MonthNames() { return monthNames_; }

    vcl::TDateTime Date() const { return date_; }
    void SetDate(vcl::TDateTime value);
    unsigned short KeyRepeat() const { return keyRepeat_; }
    void SetKeyRepeat(unsigned short value);
    bool OnlyMonth() const { return onlyMonth_; }
    void SetOnlyMonth(bool value);
    bool OnlyValidDates() const { return onlyValidDates_; }
    void SetOnlyValidDates(bool value);
    bool ShowNumWeek() const { return showNumWeek_; }
    void SetShowNumWeek(bool value);
    bool ShowToday() const { return showToday_; }
    void SetShowToday(bool value);
    int StartOfWeek() const { return startOfWeek_; }
    void SetStartOfWeek(int value);
    int StartOfWeekEnd() const { return startOfWeekEnd_; }
    void SetStartOfWeekEnd(int value);
    int WeekEndDays() const { return weekEndDays_; }
    void SetWeekEndDays(int value);
    vcl::TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(vcl::TPanelBevel value);
    vcl::TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(vcl::TPanelBevel value);
    vcl::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(vcl::TBorderStyle value);
    bool ShowCloseBox() const { return showCloseBox_; }
    void SetCloseBox(bool value);
    void SetEnabled(bool enabled) override;

    // Indexed by day of month; element 0 serves the blank cells.
    std::array<TDayAttribute, 43> DayAttributes;
    void ResetDayAttributes();
    // Left and Right in onlyValidDates_ mode step through this list in its own order. Being a
    // plain field, changing it repaints nothing until the next paint.
    std::vector<TValidDate> ValidDates;

    static int DaysOfMonth(int year, int month);
    static bool IsLeapYear(int year);
    vcl::TColor DayColor(vcl::TDateTime date) const;
    bool IsValidDate(vcl::TDateTime date) const;
    int WeekNumber(vcl::TDateTime date) const;

    const TCalendarLayout& Layout() const { return layout_; }
    int CurrentCell() const { return currentCell_; }
    int FirstCell() const { return firstCell_; }
    // A month chosen in the title's menu (1..12).
    void MonthMenuClick(int month);
    vcl::TPopupMenu* MonthMenu() const { return monthMenu_; }

    // These fire only when FillMonth sees a different year or month, passing the new month's first
    // and last dates. BeforeNewMonth runs while the cells still hold the old month.
    TNewMonthEvent BeforeNewMonth, AfterNewMonth;
    // OnDateChange comes only from MoveDate, not from SetDate. OnKeyCancel also fires from the
    // close box, and OnKillFocus fires after the focus-loss redraw.
    vcl::TNotifyEvent OnDateChange, OnDateClick, OnDateDblClick, OnKeyCancel, OnKeyEnter, OnKillFocus;

  protected:
    void Paint() override;
    void KeyDown(WORD& key, vcl::TShiftState shift) override;
    void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void MouseMove(vcl::TShiftState shift, int x, int y) override;
    void MouseUp(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
    void DblClick() override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool WantsKey(WORD key) const override;
    void FontChanged() override;

  private:
    void UpdateLayout();
    void DecodeCurrent();
    void FillMonth();
    void MoveDate(int delta);
    int ValidDateStep(int direction) const;
    bool IsDayCell(int cell) const;
    bool IsChoosable(int cell) const;
    vcl::TDateTime CellDate(int cell) const;
    bool IsTodayCell(int cell) const;
    vcl::TColor CellFontColor(int cell) const;
    void Redraw(); // everything, at the next paint

    void DrawFrame();
    void DrawTitle();
    void DrawDayNames();
    void DrawDays();
    void DrawWeekNumbers();
    void DrawButtons();
    void DrawArrow(const TCalRect& r, int kind);
    void DrawButtonFrame(const TCalRect& r);
    void DrawCellText(int cell, bool bold);
    void DrawPlainCell(int cell);
    void DrawSelectedCell(int cell, bool hover);
    void ClearHover();
    void MakeTodayPicture();

    TCalendarColors colors_;
    TDayName dayNames_;
    TMonthName monthNames_;
    // 0 means no date; otherwise a whole day, with year_, month_ and day_ as its decoded parts.
    vcl::TDateTime date_ = 0;
    int year_ = 0, month_ = 0, day_ = 0;
    // The month before the last change, which FillMonth compares against to decide whether to fire
    // the new-month events.
    int oldYear_ = 0, oldMonth_ = 0, oldDay_ = 0;
    // firstCell_ is the cell holding day 1, always 1..7 once a month is filled.
    int firstCell_ = 1, daysInMonth_ = 0;
    // Indexed by cell number 1..42; each text is two characters.
    std::array<std::string, 43> cells_;
    // Cell numbers 1..42, with -1 meaning none.
    int currentCell_ = -1, previousCell_ = -1, hoverCell_ = -1;
    // True from a press on a choosable day until the button is released.
    bool selecting_ = false;
    POINT lastMouse_{-1, -1};
    unsigned short keyRepeat_ = 100;
    bool onlyMonth_ = false, onlyValidDates_ = false, showNumWeek_ = false, showToday_ = true;
    int startOfWeek_ = 1, startOfWeekEnd_ = 6, weekEndDays_ = 2;
    vcl::TPanelBevel bevelInner_ = vcl::bvNone, bevelOuter_ = vcl::bvRaised;
    vcl::TBorderStyle borderStyle_ = vcl::bsNone;
    bool showCloseBox_ = false;
    TCalendarLayout layout_;
    vcl::TBitmap today_;
    vcl::TPopupMenu* monthMenu_ = nullptr;
    vcl::TTimer* repeatTimer_ = nullptr;
};

} // namespace scheduler
