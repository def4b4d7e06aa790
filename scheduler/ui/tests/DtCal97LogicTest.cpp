#include "DtCal97Logic.h"
#include "DtFunc97.h"

#include <gtest/gtest.h>

using namespace scheduler;
using vcl::EncodeDate;

namespace {

struct MoveCase {
    TCalendarMove move;
    int y, m, d;
    int toY, toM, toD;
};

TEST(CalendarMoves, KeysLandOnTheSameDayOrTheTargetMonthsLastDay) {
    const MoveCase cases[] = {
        {cmPrevMonth, 2024, 3, 31, 2024, 2, 29}, {cmPrevMonth, 2023, 3, 31, 2023, 2, 28},
        {cmPrevMonth, 2023, 3, 30, 2023, 2, 28}, {cmPrevMonth, 2024, 1, 15, 2023, 12, 15},
        {cmPrevMonth, 2024, 5, 31, 2024, 4, 30}, {cmNextMonth, 2023, 1, 31, 2023, 2, 28},
        {cmNextMonth, 2024, 1, 31, 2024, 2, 29}, {cmNextMonth, 2024, 12, 31, 2025, 1, 31},
        {cmNextMonth, 2024, 3, 31, 2024, 4, 30}, {cmPrevYear, 2025, 2, 15, 2024, 2, 15},
        {cmPrevYear, 2024, 12, 31, 2023, 12, 31}, {cmNextYear, 2023, 3, 1, 2024, 3, 1},
        {cmNextYear, 2024, 1, 31, 2025, 1, 31},
        // 29 February has no twin in the other year: the end of February.
        {cmPrevYear, 2024, 2, 29, 2023, 2, 28}, {cmNextYear, 2024, 2, 29, 2025, 2, 28},
        {cmPrevWeek, 2024, 3, 3, 2024, 2, 25}, {cmNextDay, 2024, 12, 31, 2025, 1, 1},
    };
    for (const auto& c : cases) {
        const auto from = EncodeDate(c.y, c.m, c.d);
        // A month or year move from a day that the target month lacks lands on that month's last
        // day: 31 March back one month is 29 February in 2024 and 28 February in 2023.
        EXPECT_EQ(from + MoveDelta(c.move, from, from), EncodeDate(c.toY, c.toM, c.toD))
            << c.move << " from " << c.y << "-" << c.m << "-" << c.d;
    }
    // cmToday counts whole days from the first date to the second and drops the time of day: 11
    // March 18:00 minus 1 March gives 10.
    EXPECT_EQ(MoveDelta(cmToday, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 11) + 0.75), 10);
    EXPECT_EQ(MoveDelta(cmNone, EncodeDate(2024, 3, 1), EncodeDate(2024, 3, 11)), 0);
    // DateInMonth keeps the year and the day but clamps to the month's length, so 31 May moved
    // into February 2023 becomes the 28th.
    EXPECT_EQ(DateInMonth(EncodeDate(2023, 5, 31), 2), EncodeDate(2023, 2, 28));
    EXPECT_EQ(DateInMonth(EncodeDate(2023, 5, 12), 11), EncodeDate(2023, 11, 12));
}

TEST(CalendarLayoutTest, MetricsFromTheFont) {
    auto l = CalendarLayout(5, 13, false, 22);
    EXPECT_EQ(l.ColumnUnit, 8);
    EXPECT_EQ(l.RowHeight, 17);
    EXPECT_EQ(l.ButtonSize, 16);
    EXPECT_EQ(l.Margin, 3);
    EXPECT_EQ(l.Width, 180);
    EXPECT_EQ(l.Height, 142);
    l = CalendarLayout(7, 16, false, 22);
    EXPECT_EQ(l.ColumnUnit, 11);
    EXPECT_EQ(l.RowHeight, 21);
    EXPECT_EQ(l.Width, 243);
    EXPECT_EQ(l.Height, 174);
    EXPECT_EQ(CalendarLayout(7, 16, true, 22).Width, 243 + 33);
    // Halves go to the even neighbour: 2.5 -> 2, 3.5 -> 4 (5 + 3 = 8 ...).
    EXPECT_EQ(RoundHalfEven(2.5), 2);
    EXPECT_EQ(RoundHalfEven(3.5), 4);
    EXPECT_EQ(CalendarLayout(15, 12, false, 22).ColumnUnit, 24);  // 15 * 1.6 = 24
    EXPECT_EQ(CalendarLayout(5, 9, false, 22).RowHeight, 12);    // 9 + 3
}

TEST(CalendarLayoutTest, AreasAndHitTests) {
    const auto l = CalendarLayout(5, 13, false, 22); // cw 8, ch 17, A 16, m 3, 180 x 142
    // The grid is seven columns of 24 and six rows of 17, so 6 + 7 * 24 = 174 and 37 + 6 * 17 =
    // 139 hold its 42 cells.
    EXPECT_EQ(l.Grid.Left, 6);
    EXPECT_EQ(l.Grid.Top, 37);
    EXPECT_EQ(l.Grid.Right, 174);
    EXPECT_EQ(l.Grid.Bottom, 139);
    EXPECT_EQ(l.PrevYear.Left, 6);
    EXPECT_EQ(l.PrevMonth.Left, 22);
    EXPECT_EQ(l.NextMonth.Left, 142);
    EXPECT_EQ(l.NextYear.Left, 158);
    EXPECT_EQ(l.CloseBox.Top, 142 - 16 - 3 - 1);
    EXPECT_EQ(l.TodayButton.Left, 180 - 6 - 16 - 22 - 4);
    // Button rectangles count their left edge as inside, while CellAt treats the grid's left edge
    // as outside.
    EXPECT_TRUE(l.PrevYear.Contains(6, 3));  // on the edge
    EXPECT_FALSE(l.PrevYear.Contains(5, 3));
    // Cells are numbered 1 to 42 row by row, and points off the grid give -1.
    EXPECT_EQ(l.CellAt(7, 38), 1);
    EXPECT_EQ(l.CellAt(6, 38), -1); // on the grid's edge: outside
    EXPECT_EQ(l.CellAt(6 + 24, 38), 2);
    EXPECT_EQ(l.CellAt(173, 138), 42);
    EXPECT_EQ(l.CellAt(100, 20), -1);
    // Cell 9 is the second cell of the second row, one column width right of the grid's left edge
    // and one row below its top.
    const auto cell9 = l.Cell(9);
    EXPECT_EQ(cell9.Left, 6 + 24);
    EXPECT_EQ(cell9.Top, 37 + 17);
    EXPECT_EQ(l.CellAt(cell9.Left + 1, cell9.Top + 1), 9);
}

TEST(CalendarCells, FirstCellFollowsTheStartOfTheWeek) {
    // The third argument is the first day of the week, 1 for Monday to 7 for Sunday, and the cell
    // is the day's distance from that weekday plus one: a Sunday under a Monday start is cell 7.
    EXPECT_EQ(FirstCellOfMonth(2024, 1, 1), 1);  // 1 January 2024 is a Monday
    EXPECT_EQ(FirstCellOfMonth(2024, 9, 1), 7);  // a Sunday
    EXPECT_EQ(FirstCellOfMonth(2024, 9, 7), 1);
    EXPECT_EQ(FirstCellOfMonth(2024, 1, 7), 2);
    EXPECT_EQ(FirstCellOfMonth(2024, 2, 1), 4);  // a Thursday
}

TEST(CalendarCells, WeekendDaysWrap) {
    // Read as weekday, first weekend day and count, wrapping past Sunday: two days from Sunday
    // take in Monday, and a count of 0 gives no weekend.
    EXPECT_TRUE(IsWeekEndDay(6, 6, 2));
    EXPECT_TRUE(IsWeekEndDay(7, 6, 2));
    EXPECT_FALSE(IsWeekEndDay(1, 6, 2));
    EXPECT_FALSE(IsWeekEndDay(5, 6, 2));
    EXPECT_TRUE(IsWeekEndDay(1, 7, 2)); // Sunday and Monday
    EXPECT_FALSE(IsWeekEndDay(2, 7, 2));
    EXPECT_FALSE(IsWeekEndDay(6, 6, 0));
}

TEST(CalendarWeeks, IsoNumbersWithMondayFirst) {
    EXPECT_EQ(WeekNumber(EncodeDate(2021, 1, 1), 1), 53);
    EXPECT_EQ(WeekNumber(EncodeDate(2020, 12, 31), 1), 53);
    EXPECT_EQ(WeekNumber(EncodeDate(2024, 1, 1), 1), 1);
    EXPECT_EQ(WeekNumber(EncodeDate(2024, 1, 8), 1), 2);
    EXPECT_EQ(WeekNumber(EncodeDate(2024, 12, 30), 1), 1);
    EXPECT_EQ(WeekNumber(EncodeDate(2023, 1, 1), 1), 52);
    EXPECT_EQ(WeekNumber(EncodeDate(2026, 12, 31), 1), 53);
    // A whole span agrees with the ISO rule: a week belongs to the year of its Thursday.
    for (auto d = EncodeDate(2015, 1, 1); d < EncodeDate(2031, 1, 1); d += 1) {
        // DayOfTheWeek runs from 1 for Monday to 7 for Sunday, so this steps back to the Thursday
        // of d's week. 1 January 2021 is a Friday, so its Thursday is 31 December 2020, offset
        // 365, and 365 / 7 + 1 gives week 53.
        const auto thursday = d - (vcl::DayOfTheWeek(d) - 4);
        int y, m, day;
        vcl::DecodeDate(thursday, y, m, day);
        const int iso = static_cast<int>(thursday - EncodeDate(y, 1, 1)) / 7 + 1;
        ASSERT_EQ(WeekNumber(d, 1), iso) << d;
    }
}

TEST(CalendarDates, MonthFunctions) {
    EXPECT_TRUE(IsLeapYearOf(EncodeDate(2000, 6, 1)));
    EXPECT_FALSE(IsLeapYearOf(EncodeDate(1900, 6, 1)));
    EXPECT_EQ(DaysOfMonthOf(EncodeDate(2024, 2, 10)), 29);
    EXPECT_EQ(DaysOfMonthOf(EncodeDate(2023, 2, 10)), 28);
    EXPECT_EQ(FirstDayOfMonth(EncodeDate(2023, 7, 19) + 0.5), EncodeDate(2023, 7, 1));
}

} // namespace
