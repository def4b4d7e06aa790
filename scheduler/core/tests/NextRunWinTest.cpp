/*
 * Tests CalcNextRun, which reads an event's INI file and turns it into the next run time as text,
 * and the holiday helpers, ReadHolidays and SaveHolidays, which keep the holiday list in
 * Preferences.ini. Each test works in its own TempFolder. A TDayTypes is passed in for the
 * holidays that a run date must avoid, or for SaveHolidays to rebuild from the text it wrote.
 */
#include "core/DayTypesWin.h"
#include "core/NextRunWin.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// A fixed start at 07:00, so an 08:00 event still falls on the same day.
const vcl::TDateTime Start = vcl::EncodeDate(2025, 3, 12) + vcl::EncodeTime(7, 0, 0, 0); // a Wednesday

} // namespace

TEST(NextRunWin, ReadsTheEventFileAsTheProfileFunctionsSeeIt) {
    TempFolder temp;
    const std::string file = temp.Path("2025312143015.INI");
    // The key spacing, quoted number, lower-case key name and second section mirror what the
    // profile functions accept: keys are matched case-insensitively within [EventInfo] only, and
    // TimeHH=23 under [EventExecution] has no effect on the 08:00 result.
    TempFolder::Write(file, "[EventInfo]\r\n"
                            "CronType=1\r\n"
                            "RepeatType = 3 \r\n"
                            "MultiDays=\"127\"\r\n"
                            "timehh=8\r\n"
                            "IncludeHolidays=0\r\n"
                            "[EventExecution]\r\n"
                            "TimeHH=23\r\n");
    TDayTypes days;
    EXPECT_EQ(CalcNextRun(file, Start, days), "12/03/25 08:00:00");
    // With IncludeHolidays=0, marking the 12th as a holiday moves the run to the next day at the
    // same time.
    days.AddHoliday(vcl::EncodeDate(2025, 3, 12));
    EXPECT_EQ(CalcNextRun(file, Start, days), "13/03/25 08:00:00");
}

TEST(NextRunWin, MissingFileOrEventGivesNothing) {
    TempFolder temp;
    TDayTypes days;
    EXPECT_EQ(CalcNextRun(temp.Path("missing.INI"), Start, days), "");
    // A folder path reads like a missing file and gives an empty text.
    EXPECT_EQ(CalcNextRun(temp.Dir(), Start, days), "");
    TempFolder::Write(temp.Path("empty.INI"), "[EventInfo]\r\nRepeatType=1\r\n");
    // Without a CronType key no run is calculated.
    EXPECT_EQ(CalcNextRun(temp.Path("empty.INI"), Start, days), "");
    TempFolder::Write(temp.Path("bad.INI"), "[EventInfo]\r\nCronType=1\r\nRepeatType=1\r\nTimeMM=\r\n");
    // An empty TimeMM value also gives an empty text instead of a time.
    EXPECT_EQ(CalcNextRun(temp.Path("bad.INI"), Start, days), "");
}

TEST(HolidaysWin, SaveRebuildsTheListAndReadGivesTheRawText) {
    TempFolder temp;
    TDayTypes days;
    EXPECT_EQ(ReadHolidays(temp.Dir()), "");
    // Besides the raw text, the save rebuilds days.Holidays from it; 45002.5 keeps its fraction.
    ASSERT_TRUE(SaveHolidays(temp.Dir(), "45000,45002.5", days));
    EXPECT_EQ(ReadHolidays(temp.Dir()), "45000,45002.5");
    EXPECT_EQ(days.Holidays, (std::vector<vcl::TDateTime>{45000, 45002.5}));
    EXPECT_NE(TempFolder::Read(temp.Path("Preferences.ini")).find("[Preferences]"), std::string::npos);

    // A folder given with a trailing backslash reaches the same file, and an empty text empties
    // the list.
    ASSERT_TRUE(SaveHolidays(temp.Dir() + "\\", "", days));
    EXPECT_EQ(ReadHolidays(temp.Dir()), "");
    EXPECT_TRUE(days.Holidays.empty());
}

TEST(HolidaysWin, FailedWriteKeepsTheList) {
    TempFolder temp;
    TDayTypes days;
    days.AddHoliday(45000);
    // The write fails because the folder does not exist, and the list keeps the one holiday it had
    // before.
    EXPECT_FALSE(SaveHolidays(temp.Path("no such folder"), "45001", days));
    EXPECT_EQ(days.Holidays, std::vector<vcl::TDateTime>{45000});
}
