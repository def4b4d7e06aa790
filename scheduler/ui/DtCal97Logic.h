// The month calendar's arithmetic, apart from its window: layout from the font's
// metrics, hit tests, the cells of a month, week numbers, weekend days and the
// date moves of the keys.
#pragma once

#include "rtl/DateUtils.h"

namespace scheduler {

// Edges inclusive: a point on an edge lies in the area.
struct TCalRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    bool Contains(int x, int y) const { return x >= Left && x <= Right && y >= Top && y <= Bottom; }
    bool StrictlyContains(int x, int y) const { return x > Left && x < Right && y > Top && y < Bottom; }
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
};

struct TCalendarLayout {
    int ColumnUnit = 0; // cw: a day column is three of them
    int RowHeight = 0;  // ch
    int ButtonSize = 0; // A
    int Margin = 0;     // m
    int Width = 0, Height = 0;
    bool WeekNumbers = false;
    TCalRect Title, PrevYear, PrevMonth, NextMonth, NextYear, DayNames, Grid, WeekColumn, CloseBox, TodayButton;

    TCalRect Cell(int cell) const; // 1..42
    TCalRect WeekCell(int row) const; // 0..5
    // The cell (1..42) strictly inside the grid under the point, else -1.
    int CellAt(int x, int y) const;
};

// Rounds halves to the even neighbour, as the layout's metrics do.
int RoundHalfEven(double value);

// From the font's average character width and text height; the today picture's
// width places the today button.
TCalendarLayout CalendarLayout(int averageCharWidth, int textHeight, bool weekNumbers, int todayPictureWidth);

// The cell of the month's 1st (1..7) with startOfWeek (Monday 1 .. Sunday 7) in
// the first column.
int FirstCellOfMonth(int year, int month, int startOfWeek);

// Whether the ISO weekday (Monday 1 .. Sunday 7) is one of the weekendDays days
// counted from startOfWeekEnd, wrapping from 7 to 1.
bool IsWeekEndDay(int isoWeekday, int startOfWeekEnd, int weekEndDays);

// The week number with startOfWeek as the first day of a week; with Monday (1)
// the ISO 8601 number. 0 for a date that cannot be handled.
int WeekNumber(vcl::TDateTime date, int startOfWeek);

enum TCalendarMove { cmNone, cmToday, cmPrevDay, cmNextDay, cmPrevWeek, cmNextWeek, cmPrevMonth, cmNextMonth,
                     cmPrevYear, cmNextYear };

// Whole days from the date to the target of the move. Month and year moves keep
// the day of the month, or land on the target month's last day when it is
// shorter (31 March, previous month: the end of February).
int MoveDelta(TCalendarMove move, vcl::TDateTime date, vcl::TDateTime now);

// The date of the same year and day in another month, the day clipped to that
// month's length (the month menu).
vcl::TDateTime DateInMonth(vcl::TDateTime date, int month);

} // namespace scheduler
