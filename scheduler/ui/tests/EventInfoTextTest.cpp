/*
 * Checks the text the event list shows for an event. EventScheduleSentence turns a name, a
 * repeat-type code held as a string, an enabled flag and a TScheduleRec into one sentence,
 * EventStatusLine reports the last run, and DayOrdinalText names a day of the month. Each case
 * builds its record with At and sets only the fields that repeat type reads. The tests write the
 * global DateOrder, so each one that does sets it first.
 */
#include "EventInfoText.h"

#include "core/AppGlobal.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {
// Gives a record with only the run time set; every other field keeps its default.
TScheduleRec At(int hh, int mm) {
    TScheduleRec s;
    s.TimeHH = static_cast<uint8_t>(hh);
    s.TimeMM = static_cast<uint8_t>(mm);
    return s;
}
} // namespace

TEST(EventScheduleSentence, NamesTheEventItsStateAndSchedule) {
    TScheduleRec daily = At(9, 5);
    daily.MultiDays = 1 | 16; // Monday, Friday
    EXPECT_EQ(EventScheduleSentence({"Backup", "3", true}, daily),
              "\"Backup\" is ENABLED. Trigger/Schedule is set to run Every Day / Week. On Mon Fri at 09:05.");
    EXPECT_EQ(EventScheduleSentence({"Backup", "8", true}, daily),
              "\"Backup\" is ENABLED. Trigger/Schedule is set to Not Scheduled.");
    // A code that is no number reads as not scheduled, but still says "run".
    EXPECT_EQ(EventScheduleSentence({"", "x", false}, daily),
              "<No Name> is DISABLED. Trigger/Schedule is set to run Not Scheduled.");

    // With MonthRepeatType 1 the sentence is built from SpecialMonth1 and SpecialMonth2; with 0 it
    // is built from SelectedDays.
    TScheduleRec monthly = At(10, 0);
    monthly.MultiMonths = 4095;
    monthly.MonthRepeatType = 1;
    monthly.SpecialMonth1 = 0;
    monthly.SpecialMonth2 = 0;
    EXPECT_EQ(EventScheduleSentence({"Backup", "5", true}, monthly),
              "\"Backup\" is ENABLED. Trigger/Schedule is set to run Every Month. For all Months on the First "
              "Monday of the month. At 10:00.");
    // A single bit set: bit 7 reads as Aug, where 4095 (all twelve bits) read as all Months.
    monthly.MultiMonths = 1u << 7;
    monthly.SpecialMonth1 = 22;
    monthly.SpecialMonth2 = 42; // outside the list: empty
    EXPECT_EQ(EventScheduleSentence({"B", "5", true}, monthly),
              "\"B\" is ENABLED. Trigger/Schedule is set to run Every Month. For Aug on the 22nd  of the month. "
              "At 10:00.");
    monthly.MonthRepeatType = 0;
    monthly.SelectedDays = "01,15";
    // TimeType 1 replaces the "At hh:mm" tail with the chosen hours and a minute interval;
    // MinutesDropDown 6 reads as every 15 minutes.
    monthly.TimeType = 1;
    monthly.HoursDropDown = 0;
    monthly.SelectedHours = "3,4";
    monthly.MinutesDropDown = 6;
    EXPECT_EQ(EventScheduleSentence({"B", "5", true}, monthly),
              "\"B\" is ENABLED. Trigger/Schedule is set to run Every Month. For Aug on the 01,15 day(s) of the "
              "month. At user chosen hours-->>3,4 and Every 15 Minutes.");
}

TEST(EventScheduleSentence, EveryDayAndDatesInTheUsersOrder) {
    DateOrder = 'D';
    TScheduleRec s = At(7, 30);
    s.MultiDays = 127;
    EXPECT_EQ(EventScheduleSentence({"T", "3", true}, s),
              "\"T\" is ENABLED. Trigger/Schedule is set to run Every Day / Week. On each Day at 07:30.");
    // Under DateOrder 'D', 5 January 2024 prints day first as 05/01/2024; under 'M' the same date
    // reads 01/05/2024.
    s.Date = vcl::EncodeDate(2024, 1, 5);
    EXPECT_EQ(EventScheduleSentence({"T", "0", true}, s),
              "\"T\" is ENABLED. Trigger/Schedule is set to run Once on 05/01/2024 at 07:30.");
    s.StartDate = s.Date;
    s.EveryXDays = 3;
    EXPECT_EQ(EventScheduleSentence({"T", "7", true}, s),
              "\"T\" is ENABLED. Trigger/Schedule is set to run Every x Days. Starting 05/01/2024 and running "
              "every 3 days at 07:30.");
    // An HoursDropDown out of range leaves the hour text empty, hence the double space in "At
    // and".
    s.HoursDropDown = 99;
    s.MinutesDropDown = 1;
    EXPECT_EQ(EventScheduleSentence({"T", "2", true}, s),
              "\"T\" is ENABLED. Trigger/Schedule is set to run Every Hour / Selected Minutes. At  and On The Hour.");
    DateOrder = 'M';
    EXPECT_EQ(EventScheduleSentence({"T", "6", true}, s),
              "\"T\" is ENABLED. Trigger/Schedule is set to run Every Year starting 01/05/2024 at 07:30.");
    // Put back, because DateOrder is shared by every test in the process.
    DateOrder = 'D';
}

TEST(EventStatusLine, ReportsTheRunnersLastStatus) {
    DateOrder = 'D';
    EXPECT_EQ(EventStatusLine("", ""), "Last Recorded Status:(none).");
    // An empty status with a stamp reads as OK, and the two-digit year is widened to four.
    EXPECT_EQ(EventStatusLine("", "05/01/24 10:00:00"), "Last Recorded Status:OK. On:05/01/2024 10:00:00.");
    EXPECT_EQ(EventStatusLine("File not found", ""), "Last Recorded Status:File not found..");
}

TEST(DayOrdinalText, NamesTheFifthToTheThirtiethDay) {
    // Day 4 reads as Last and day 31 as empty.
    EXPECT_EQ(DayOrdinalText(4), "Last");
    EXPECT_EQ(DayOrdinalText(5), "5th");
    EXPECT_EQ(DayOrdinalText(21), "21st");
    EXPECT_EQ(DayOrdinalText(23), "23rd");
    EXPECT_EQ(DayOrdinalText(30), "30th");
    EXPECT_EQ(DayOrdinalText(31), "");
}
