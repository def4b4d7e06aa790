/*
 * Calendar arithmetic used by the control. It covers the pixel layout built from font metrics,
 * cell rectangles and hit testing for the 42-cell grid, the first cell of a month, the weekend and
 * week-number rules, and the day deltas behind navigation. Cells are numbered 1..42 row by row,
 * seven to a row, and weekdays run 1..7, with startOfWeek choosing the first column. Moves come
 * back as day counts, so the caller applies them with a single addition.
 */
#include "DtCal97Logic.h"

#include <algorithm>
#include <cmath>

namespace scheduler {

TCalRect TCalendarLayout::Cell(int cell) const {
    const int row = (cell - 1) / 7, column = (cell - 1) % 7;
    TCalRect r;
    r.Left = Grid.Left + column * 3 * ColumnUnit;
    r.Top = Grid.Top + row * RowHeight;
    r.Right = r.Left + 3 * ColumnUnit;
    r.Bottom = r.Top + RowHeight;
    return r;
}

TCalRect TCalendarLayout::WeekCell(int row) const {
    TCalRect r = WeekColumn;
    r.Top = Grid.Top + row * RowHeight;
    r.Bottom = r.Top + RowHeight;
    return r;
}

// With Grid.Left 6, Grid.Top 66, ColumnUnit 11 and RowHeight 21, the point (46, 91) gives column
// 40 / 33 = 1 and row 25 / 21 = 1, so cell 9. Points on the grid's border give -1.
int TCalendarLayout::CellAt(int x, int y) const {
    if (!Grid.StrictlyContains(x, y) || RowHeight <= 0 || ColumnUnit <= 0) return -1;
    const int row = (y - Grid.Top) / RowHeight;
    const int column = (x - Grid.Left) / (3 * ColumnUnit);
    if (row > 5 || column > 6) return -1;
    return column + 7 * row + 1;
}

int RoundHalfEven(double value) {
    // Ties go to the even neighbour: 10.5 gives 10, and 11.5 gives 12.
    return static_cast<int>(std::nearbyint(value)); // the default rounding mode is to nearest, ties to even
}

// Example with average width 7 and height 16: cw = round(11.2) = 11, ch = round(21.33) = 21, a =
// max(16, 16) = 16 and m = 3. Width is 21*11 + 12 = 243, plus 33 with week numbers, and height is
// 8*21 + 6 = 174.
TCalendarLayout CalendarLayout(int averageCharWidth, int textHeight, bool weekNumbers, int todayPictureWidth) {
    TCalendarLayout l;
    const int cw = RoundHalfEven(averageCharWidth + averageCharWidth * 6.0 / 10.0);
    const int ch = RoundHalfEven(textHeight + textHeight / 3.0);
    const int a = std::max(16, (3 * cw) / 2);
    const int m = a / 8 + 1;
    l.ColumnUnit = cw;
    l.RowHeight = ch;
    l.ButtonSize = a;
    l.Margin = m;
    l.WeekNumbers = weekNumbers;
    const int week = weekNumbers ? 3 * cw : 0;
    l.Width = 21 * cw + 4 * m + week;
    l.Height = 8 * ch + 2 * m;
    const int w = l.Width, h = l.Height;
    l.Title = {2 * m + 2 * a + 1, m, w - 2 * m - 2 * a - 1, ch};
    l.PrevYear = {2 * m, m, 2 * m + a, m + a};
    l.PrevMonth = {2 * m + a, m, 2 * m + 2 * a, m + a};
    l.NextMonth = {w - 2 * m - 2 * a, m, w - 2 * m - a, m + a};
    l.NextYear = {w - 2 * m - a, m, w - 2 * m, m + a};
    l.DayNames = {m, m + ch, w - m, m + 2 * ch};
    l.Grid = {2 * m + week, m + 2 * ch, w - 2 * m, h - m};
    l.WeekColumn = {m, m + 2 * ch, m + 3 * cw, h - m};
    l.CloseBox = {w - 2 * m - a, h - a - m - 1, w - 2 * m, h - m - 1};
    l.TodayButton = {w - 2 * m - a - todayPictureWidth - 4, h - a - m - 1, w - 2 * m - a, h - m - 1};
    return l;
}

int FirstCellOfMonth(int year, int month, int startOfWeek) {
    const int weekday = vcl::DayOfTheWeek(vcl::EncodeDate(year, month, 1));
    // A month starting on weekday 3 with startOfWeek 1 begins in cell 3; with startOfWeek 7 it
    // begins in cell 4.
    return ((weekday - startOfWeek + 7) % 7 + 7) % 7 + 1;
}

bool IsWeekEndDay(int isoWeekday, int startOfWeekEnd, int weekEndDays) {
    // With startOfWeekEnd 6 and 2 days, weekdays 6 and 7 give offsets 0 and 1, which count as
    // weekend, while weekday 1 gives offset 2, which does not.
    return ((isoWeekday - startOfWeekEnd) % 7 + 7) % 7 < weekEndDays;
}

int WeekNumber(vcl::TDateTime date, int startOfWeek) {
    try {
        auto wp = [startOfWeek](vcl::TDateTime x) {
            return ((vcl::DayOfTheWeek(x) - startOfWeek + 8) % 7 + 7) % 7 + 1;
        };
        int year, month, day;
        vcl::DecodeDate(date, year, month, day);
        const vcl::TDateTime d = vcl::EncodeDate(year, month, day);
        const vcl::TDateTime j = vcl::EncodeDate(year, 1, 1);
        const int f = wp(j);
        int n = static_cast<int>(d - j) + 7 - wp(d - 1);
        if (f >= 2 && f <= 5) n += 7;
        int w = n / 7;
        if (w == 0) {
            if (wp(vcl::EncodeDate(year - 1, 1, 1)) > 5) return 52;
            return wp(vcl::EncodeDate(year - 1, 12, 31)) >= 5 ? 53 : 52;
        }
        if (w == 53 && !(f <= 5 && wp(vcl::EncodeDate(year, 12, 31)) >= 5)) w = 1;
        return w;
    } catch (...) {
        return 0;
    }
}

namespace {

// The day is clamped to the target month's length: Jan 31 plus one month gives Feb 28, a delta of
// 28 days. It returns 0 when the target cannot be encoded.
int DayMove(vcl::TDateTime date, int monthStep) {
    int year, month, day;
    vcl::DecodeDate(date, year, month, day);
    int index = year * 12 + (month - 1) + monthStep;
    const int toYear = index / 12, toMonth = index % 12 + 1;
    vcl::TDateTime target;
    if (!vcl::TryEncodeDate(toYear, toMonth, std::min(day, vcl::DaysInAMonth(toYear, toMonth)), target)) return 0;
    return static_cast<int>(target - vcl::EncodeDate(year, month, day));
}

} // namespace

int MoveDelta(TCalendarMove move, vcl::TDateTime date, vcl::TDateTime now) {
    switch (move) {
    // The difference is taken between whole days, so the time of day on either value does not
    // matter.
    case cmToday: return static_cast<int>(std::floor(now)) - static_cast<int>(std::floor(date));
    case cmPrevDay: return -1;
    case cmNextDay: return 1;
    case cmPrevWeek: return -7;
    case cmNextWeek: return 7;
    case cmPrevMonth: return DayMove(date, -1);
    case cmNextMonth: return DayMove(date, 1);
    case cmPrevYear: return DayMove(date, -12);
    case cmNextYear: return DayMove(date, 12);
    case cmNone: break;
    }
    return 0;
}

// Same clamping as DayMove: March 31 with month 4 gives April 30.
vcl::TDateTime DateInMonth(vcl::TDateTime date, int month) {
    int year, m, day;
    vcl::DecodeDate(date, year, m, day);
    return vcl::EncodeDate(year, month, std::min(day, vcl::DaysInAMonth(year, month)));
}

} // namespace scheduler
