/*
 * Checks NextRunFromKeys and its helpers, which turn an event's stored keys, a start moment and
 * the day types into next-run text. Keys builds a key map from a compact string, NextRun reads it
 * through a lookup lambda, and RunCases compares each result with its expected text. A result is a
 * dd/MM/yy HH:mm:ss moment, an empty string when no run can be formed, or a marker: <Past, >Run
 * Now, >Date Range, >1 Year or a # trigger name.
 */
#include "core/NextRun.h"

#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"
#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

using namespace scheduler;

namespace {

// "dd/MM/yyyy HH:mm[:ss]"
vcl::TDateTime Moment(const std::string& text) {
    vcl::TDateTime value;
    // Throws rather than returning, so a mistyped moment fails the test instead of standing for
    // another date.
    if (!TryStoredTextToDateTime(text, value)) throw vcl::EConvertError("bad moment in test: " + text);
    return value;
}

// "Key=Value;Key=Value". A value "@dd/MM/yyyy" or "@HH:mm" is written as its
// serial, as event files store the range keys; "-Key" leaves out a key the
// helper would add. CronType is 1 unless given.
std::map<std::string, std::string> Keys(const std::string& text) {
    // CronType is added because a missing or unknown CronType gives no result, as ReadingTheKeys
    // shows.
    std::map<std::string, std::string> keys{{"CronType", "1"}};
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(';', pos);
        if (end == std::string::npos) end = text.size();
        std::string pair = text.substr(pos, end - pos);
        pos = end + 1;
        if (pair[0] == '-') {
            keys.erase(pair.substr(1));
            continue;
        }
        // A pair without = makes eq npos, so both key and value become the whole pair.
        size_t eq = pair.find('=');
        std::string key = pair.substr(0, eq), value = pair.substr(eq + 1);
        // A text with / is a date; otherwise hours and minutes are read at positions 0 and 3, so
        // @09:00 becomes EncodeTime(9, 0, 0, 0).
        if (!value.empty() && value[0] == '@') {
            std::string when = value.substr(1);
            value =
                FloatToStoredText(when.find('/') != std::string::npos
                                      ? Moment(when)
                                      : vcl::EncodeTime(std::stoi(when), std::stoi(when.substr(3)), 0, 0));
        }
        keys[key] = value;
    }
    return keys;
}

// holidays is a comma list of dd/MM/yyyy dates; workDays is the mask passed to TDayTypes as it is.
TDayTypes Days(int workDays, const std::string& holidays) {
    TDayTypes days;
    days.WorkDays = static_cast<uint16_t>(workDays);
    size_t pos = 0;
    while (pos < holidays.size()) {
        size_t end = holidays.find(',', pos);
        if (end == std::string::npos) end = holidays.size();
        days.AddHoliday(Moment(holidays.substr(pos, end - pos)));
        pos = end + 1;
    }
    return days;
}

std::string NextRun(const std::string& start, const std::string& keyText, int workDays = 31,
                    const std::string& holidays = "") {
    const auto keys = Keys(keyText);
    // Keys not in the map read as the default NextRunFromKeys passes, so each case names only the
    // keys it needs.
    auto read = [&](const std::string& key, const std::string& def) {
        auto it = keys.find(key);
        return it == keys.end() ? def : it->second;
    };
    return NextRunFromKeys(read, Moment(start), Days(workDays, holidays));
}

struct Case {
    const char* start;
    std::string keys;
    const char* expected;
    int workDays = 31;
    const char* holidays = "";
};

void RunCases(const std::vector<Case>& cases) {
    // The start and keys go with each mismatch so a failing row can be found in the table.
    for (const Case& c : cases)
        EXPECT_EQ(NextRun(c.start, c.keys, c.workDays, c.holidays), c.expected)
            << "start " << c.start << ", keys " << c.keys;
}

std::string AllNumbers(int count) {
    // Items are two digits, as the selection lists are stored: AllNumbers(3) gives 00,01,02.
    std::string list;
    for (int i = 0; i < count; ++i)
        list += (i ? "," : "") + std::string(i < 10 ? "0" : "") + std::to_string(i);
    return list;
}

} // namespace

// 12/03/2025 is a Wednesday; 01/03/2025 a Saturday; April 2027 begins on a Thursday.
TEST(NextRun, EdgeCasesOfTheSchedules) {
    // Traced: from 31/12/2024 23:59:20, RepeatType=1, which runs each minute, moves to 01/01/25
    // 00:00; MultiDays=0 gives empty, MultiMonths=0 gives <Past, and February alone (mask 2) has
    // no 30th, so empty too; a disabled event gives empty unless RunNowFlag is 1 or its type is 9;
    // with 12/03 a holiday and holidays excluded the run moves to 13/03; a date range ended before
    // the start gives >Date Range; with workDays 0 and non-work days and holidays excluded no day
    // passes, so >1 Year.
    RunCases({
        // A once-only event due in the current minute counts as past.
        {"12/03/2025 10:30", "RepeatType=0;Date=12/03/2025;TimeHH=10;TimeMM=30", "<Past"},
        {"12/03/2025 10:30", "RepeatType=0;Date=12/03/2025;TimeHH=10;TimeMM=31", "12/03/25 10:31:00"},
        {"31/12/2024 23:59:20", "RepeatType=1", "01/01/25 00:00:00"},
        {"12/03/2025 23:50", "RepeatType=2;HoursRepeatType=0;MinsRepeatType=1;SelectedMins=15,45",
         "13/03/25 00:15:00"},
        {"12/03/2025 09:00", "RepeatType=3;MultiDays=0;TimeHH=8", ""},
        {"15/03/2025 09:00", "RepeatType=3;MultiDays=32;TimeHH=8", "22/03/25 08:00:00"},
        {"12/03/2025 23:58",
         "RepeatType=2;HoursRepeatType=1;MinsRepeatType=1;SelectedHours=" + AllNumbers(24) +
             ";SelectedMins=" + AllNumbers(60),
         "12/03/25 23:59:00"},
        {"12/03/2025 09:00", "RepeatType=5;MultiMonths=0;SelectedDays=1", "<Past"},
        {"12/03/2025 09:00", "RepeatType=5;MultiMonths=2;SelectedDays=30", ""},
        {"01/04/2027 00:00",
         "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=4;SpecialMonth2=4;TimeHH=9",
         "30/04/27 09:00:00"},
        {"01/03/2025 00:00",
         "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=1;SpecialMonth2=8;TimeHH=9",
         "04/03/25 09:00:00"},
        {"12/03/2025 09:00", "RepeatType=6;Date=29/02/2024;TimeHH=8", ""},
        // Run days 06/03, 13/03 and 20/03.
        {"12/03/2025 12:00", "RepeatType=7;EveryXDays=7;StartDate=20/02/2025;TimeHH=10", "13/03/25 10:00:00"},
        {"12/03/2025 12:00", "RepeatType=1;Enabled=0", ""},
        {"12/03/2025 12:00", "RepeatType=9;Enabled=0", ">Run Now"},
        {"12/03/2025 12:00", "RepeatType=16;Enabled=0;RunNowFlag=1", ">Run Now"},
        {"12/03/2025 12:00", "RepeatType=8;RunNowFlag=1", ">Run Now"},
        {"12/03/2025 07:00", "RepeatType=3;MultiDays=127;TimeHH=8;IncludeHolidays=0", "13/03/25 08:00:00", 31,
         "12/03/2025"},
        {"12/03/2025 07:00",
         "RepeatType=1;BetweenDate=1;BetweenStartDate=@01/01/2025;BetweenEndDate=@08/02/2025", ">Date Range"},
        {"12/03/2025 07:00", "RepeatType=1;IncludeWorkDays=0;IncludeNonWorkDays=0;IncludeHolidays=0",
         ">1 Year"},
        {"12/03/2025 17:30",
         "RepeatType=2;MinsRepeatType=1;SelectedMins=00;BetweenTime=1;BetweenStartTime=@09:00;BetweenEndTime="
         "@17:00",
         "13/03/25 09:00:00"},
        {"12/03/2025 07:00", "RepeatType=1;IncludeNonWorkDays=0;IncludeHolidays=0", ">1 Year", 0},
    });
}

TEST(NextRun, WhereTheRulesMeet) {
    // Appends a 09:00 to 17:00 time filter; the @ values become stored time serials.
    const std::string range = ";BetweenTime=1;BetweenStartTime=@09:00;BetweenEndTime=@17:00";
    // Traced: 16:59 gives 17:00 because the end minute is inside the range, and 22:00 to 02:00
    // starts after it ends, so no moment passes within the year-long walk. With only holidays
    // accepted, the single 25/12 holiday is the first day that passes. MultiMonths=2 selects
    // February alone, so day 29 from 10/11/2026 lands in leap 2028. A yearly 29/02 seen after it
    // in 2024 gives empty, and EveryXDays of 0 or below gives empty.
    RunCases({
        // Year end.
        {"31/12/2025 09:00", "RepeatType=3;MultiDays=127;TimeHH=8", "01/01/26 08:00:00"},
        {"31/12/2025 23:59:30", "RepeatType=2", "01/01/26 00:00:00"},
        {"31/12/2025 23:30", "RepeatType=1" + range, "01/01/26 09:00:00"},
        // Time range: its start and end minutes are inside it; a range that runs
        // over midnight accepts no moment at all.
        {"12/03/2025 06:00", "RepeatType=1" + range, "12/03/25 09:00:00"},
        {"12/03/2025 16:59", "RepeatType=1" + range, "12/03/25 17:00:00"},
        {"12/03/2025 23:30", "RepeatType=1;BetweenTime=1;BetweenStartTime=@22:00;BetweenEndTime=@02:00",
         ">1 Year"},
        // Date range: the search walks up to its first day, but no further than a year.
        {"12/03/2025 07:00",
         "RepeatType=3;MultiDays=127;TimeHH=8;BetweenDate=1;BetweenStartDate=@20/03/2025;BetweenEndDate=@31/"
         "12/2025",
         "20/03/25 08:00:00"},
        {"12/03/2025 07:00",
         "RepeatType=3;MultiDays=127;TimeHH=8;BetweenDate=1;BetweenStartDate=@01/06/2026;BetweenEndDate=@31/"
         "12/2026",
         ">1 Year"},
        {"12/03/2025 07:00",
         "RepeatType=3;MultiDays=127;TimeHH=8;BetweenDate=1;BetweenStartDate=@01/03/2025;BetweenEndDate=@12/"
         "03/2025",
         "12/03/25 08:00:00"},
        // Holidays on the candidate day.
        {"12/03/2025 07:00", "RepeatType=3;MultiDays=127;TimeHH=8;IncludeWorkDays=0;IncludeNonWorkDays=0",
         "25/12/25 08:00:00", 31, "25/12/2025"},
        {"01/03/2025 00:00", "RepeatType=5;MultiMonths=4095;SelectedDays=4;TimeHH=9;IncludeHolidays=0",
         "04/04/25 09:00:00", 31, "04/03/2025"},
        {"12/03/2025 07:00", "RepeatType=3;MultiDays=127;TimeHH=8;IncludeHolidays=0", "14/03/25 08:00:00", 31,
         "12/03/2025,13/03/2025"},
        // A holiday keeps its weekday type: included holidays are accepted on any weekday.
        {"14/03/2025 09:00", "RepeatType=3;MultiDays=127;TimeHH=8;IncludeNonWorkDays=0", "15/03/25 08:00:00",
         31, "15/03/2025"},
        {"14/03/2025 09:00", "RepeatType=3;MultiDays=127;TimeHH=8;IncludeWorkDays=0;IncludeHolidays=0",
         "16/03/25 08:00:00", 31, "15/03/2025"},
        {"01/03/2025 00:00",
         "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=4;SpecialMonth2=8;TimeHH=9",
         "28/03/25 09:00:00", 31, "31/03/2025"},
        {"01/04/2025 00:00",
         "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=0;SpecialMonth2=9;TimeHH=9",
         "03/04/25 09:00:00", 31, "03/04/2025"},
        // Month ends and leap years.
        {"15/04/2025 00:00", "RepeatType=5;MultiMonths=4095;SelectedDays=31;TimeHH=9", "31/05/25 09:00:00"},
        {"01/02/2028 00:00",
         "RepeatType=5;MultiMonths=2;MonthRepeatType=1;SpecialMonth1=4;SpecialMonth2=7;TimeHH=9",
         "29/02/28 09:00:00"},
        {"12/03/2025 00:00",
         "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=10;SpecialMonth2=7;TimeHH=9",
         "10/04/25 09:00:00"},
        {"12/03/2025 00:00",
         "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=5;SpecialMonth2=0;TimeHH=9", ""},
        // The second month search goes on in the year where the first one ended.
        {"10/11/2026 00:00", "RepeatType=5;MultiMonths=2;SelectedDays=29;TimeHH=9", "29/02/28 09:00:00"},
        {"10/01/2027 00:00", "RepeatType=5;MultiMonths=2;SelectedDays=29;TimeHH=9", ""},
        {"12/03/2025 10:00",
         "RepeatType=3;MultiDays=32;TimeType=1;HoursRepeatType=1;SelectedHours=8,20;MinsRepeatType=1;"
         "SelectedMins=5",
         "15/03/25 08:05:00"},
        // Yearly and once-only.
        {"12/03/2025 09:00", "RepeatType=6;Date=15/03/2020;TimeHH=8", "15/03/25 08:00:00"},
        {"15/03/2025 07:00", "RepeatType=6;Date=15/03/2020;TimeHH=8", "15/03/25 08:00:00"},
        {"15/03/2025 09:00", "RepeatType=6;Date=15/03/2020;TimeHH=8", "15/03/26 08:00:00"},
        {"12/03/2025 09:00", "RepeatType=6;Date=01/01/2030;TimeHH=8", "01/01/30 08:00:00"},
        {"29/02/2024 07:00", "RepeatType=6;Date=29/02/2024;TimeHH=8", "29/02/24 08:00:00"},
        {"29/02/2024 09:00", "RepeatType=6;Date=29/02/2024;TimeHH=8", ""},
        {"12/03/2025 09:00", "RepeatType=0;Date=01/04/2025;TimeHH=7;TimeMM=5", "01/04/25 07:05:00"},
        {"12/03/2025 09:00", "RepeatType=0;Date=11/03/2025;TimeHH=23", "<Past"},
        // Every x days.
        {"12/03/2025 12:00", "RepeatType=7;EveryXDays=14;StartDate=20/03/2025;TimeHH=10",
         "20/03/25 10:00:00"},
        {"12/03/2025 12:00", "RepeatType=7;EveryXDays=1;StartDate=01/01/2001;TimeHH=10", "13/03/25 10:00:00"},
        {"12/03/2025 12:00", "RepeatType=7;EveryXDays=0;StartDate=01/01/2001;TimeHH=10", ""},
        {"12/03/2025 12:00", "RepeatType=7;EveryXDays=-5;StartDate=01/01/2001;TimeHH=10", ""},
    });
}

TEST(NextRun, ReadingTheKeys) {
    // Unreadable numbers, such as TimeHH=ab, an empty Enabled or Executed=x, give empty, while an
    // unreadable RunNowFlag reads as off and the event runs at 12:01. An unreadable Date or
    // StartDate reads as day zero, so the once-only event is past and the RepeatType=7 count
    // starts from 30/12/1899. BetweenDate=1 without its dates gives empty, an unreadable time
    // bound matters only while BetweenTime is 1, and without RepeatType nothing is given.
    RunCases({
        {"12/03/2025 12:00", "-CronType;RepeatType=1", ""},
        {"12/03/2025 12:00", "CronType=99;RepeatType=1", ""},
        {"12/03/2025 12:00", "RepeatType=1;TimeHH=ab", ""},
        {"12/03/2025 12:00", "RepeatType=1;Enabled=", ""},
        {"12/03/2025 12:00", "RepeatType=1;Executed=x", ""},
        {"12/03/2025 12:00", "RepeatType=1;RunNowFlag=x", "12/03/25 12:01:00"},
        {"12/03/2025 12:00", "RepeatType=0;Date=never;TimeHH=8", "<Past"},
        {"12/03/2025 12:00", "RepeatType=7;StartDate=never;TimeHH=13",
         "22/03/25 13:00:00"},                                         // from 30/12/1899
        {"12/03/2025 12:00", "RepeatType=5;SelectedDays=20", "<Past"}, // MultiMonths reads as none here
        {"12/03/2025 12:00", "RepeatType=1;BetweenDate=1", ""},
        {"12/03/2025 12:00", "RepeatType=1;BetweenTime=1;BetweenStartTime=@09:00;BetweenEndTime=five", ""},
        {"12/03/2025 12:00", "RepeatType=1;BetweenTime=0;BetweenStartTime=x;BetweenEndTime=y",
         "12/03/25 12:01:00"},
        {"12/03/2025 12:00", "-RepeatType", ""},
    });
}

TEST(NextRun, TriggerTypesShowTheirMarkers) {
    // markers[type - 10] holds the expected name for each of types 10 to 17.
    const char* markers[] = {"#Service Start", "#Scheduler Start",     "#Scheduler Exit", "#Shutdown/Logoff",
                             "#Computer Idle", "#Computer Cease Idle", "#Logon",          "#Wakeup"};
    for (int type = 10; type <= 17; ++type)
        EXPECT_EQ(NextRun("12/03/2025 12:00", "RepeatType=" + std::to_string(type)), markers[type - 10]);
    // Types 4 and 8, and each of 18, 98 and 200, give no text.
    for (int type : {4, 8, 18, 98, 200})
        EXPECT_EQ(NextRun("12/03/2025 12:00", "RepeatType=" + std::to_string(type)), "") << type;
}

TEST(NextRun, CandidateIsNotFiltered) {
    TScheduleRec r;
    r.RepeatType = rtEveryDay;
    r.MultiDays = 127;
    r.TimeHH = 8;
    r.IncludeHolidays = 0;
    TDayTypes days;
    days.AddHoliday(Moment("12/03/2025"));
    // NextRunCandidate gives the raw next moment, 12/03 08:00, though 12/03 is an excluded
    // holiday; SearchNextRun applies the day filters and moves to 13/03; the true argument turns
    // the candidate into >Run Now.
    EXPECT_EQ(NextRunCandidate(r, Moment("12/03/2025 07:00"), days), "12/03/25 08:00:00");
    EXPECT_EQ(SearchNextRun(r, Moment("12/03/2025 07:00"), days), "13/03/25 08:00:00");
    EXPECT_EQ(NextRunCandidate(r, Moment("12/03/2025 07:00"), days, true), ">Run Now");
}

TEST(NextRun, NothingEscapesForMomentsThatCannotBeFormed) {
    TScheduleRec r;
    TDayTypes days;
    r.RepeatType = rtEveryYear;
    r.Date = Moment("29/02/2024");
    EXPECT_EQ(NextRunCandidate(r, Moment("01/03/2024 00:00"), days), "");
    r.RepeatType = rtEveryMinute;
    // A minute after 31/12/9999 23:59 cannot be formed, nor can a moment from NaN or from 1e300;
    // each gives empty instead of raising.
    EXPECT_EQ(NextRunCandidate(r, Moment("31/12/9999 23:59"), days), "");
    EXPECT_EQ(NextRunCandidate(r, NAN, days), "");
    EXPECT_EQ(SearchNextRun(r, 1e300, days), "");
    r.RepeatType = rtOnce;
    r.Date = Moment("13/03/2025");
    // Hour 24 forms no time, so the once-only moment fails to encode.
    r.TimeHH = 24;
    EXPECT_EQ(NextRunCandidate(r, Moment("12/03/2025 07:00"), days), "");
    r.RepeatType = rtEveryXDays;
    // Stepping 2147483647 days passes any date that can be formed.
    r.EveryXDays = 2147483647;
    r.TimeHH = 10;
    EXPECT_EQ(NextRunCandidate(r, Moment("12/03/2025 12:00"), days), "");
    r.BetweenTime = 1;
    r.BetweenEndTime = 1e300; // the filter's error retries day by day until the bound
    r.RepeatType = rtEveryMinute;
    // With every day's filter check failing, the walk reaches its one-year bound and gives >1
    // Year, not empty.
    EXPECT_EQ(SearchNextRun(r, Moment("12/03/2025 12:00"), days), ">1 Year");

    // Past the year 9999 there is nothing to show, whatever the filter would say.
    r.BetweenTime = 0;
    r.BetweenDate = 1;
    r.BetweenStartDate = Moment("01/01/2025");
    r.BetweenEndDate = Moment("31/12/9999");
    EXPECT_EQ(SearchNextRun(r, Moment("31/12/9999 23:59"), days), "");
    r.BetweenDate = 0;
    r.IncludeWorkDays = r.IncludeNonWorkDays = r.IncludeHolidays = 0;
    // Here even a filter that accepts no day gives empty rather than >1 Year.
    EXPECT_EQ(SearchNextRun(r, Moment("31/12/9999 23:59"), days), "");
}

// Only 4 stands for the last named day; a stored 99 names none.
TEST(NextRun, TheLastDayIsFourOnly) {
    // MonthDayFor below takes 99 as its last-day ordinal, yet a stored SpecialMonth1 of 99 gives
    // empty: only the stored 4 asks for the last day, 30/04/2027 here.
    RunCases({
        {"01/04/2027 00:00", "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=4;SpecialMonth2=4",
         "30/04/27 00:00:00"},
        {"01/04/2027 00:00", "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=99;SpecialMonth2=4",
         ""},
        {"01/04/2027 00:00", "RepeatType=5;MultiMonths=4095;MonthRepeatType=1;SpecialMonth1=99;SpecialMonth2=7",
         ""},
    });
}

TEST(NextRunHelpers, CommaListItem) {
    struct {
        const char* list;
        int n;
        const char* item;
    } cases[] = {
        {"", 1, ""},      {"5,10", 1, "05"}, {"5,10", 2, "10"}, {",5,10", 2, "10"},
        {",,5", 1, ""},   {"1,,3", 2, ""},   {"1,,3", 3, ""},   {"12,", 2, ""},
        {"a,b", 2, "0b"}, {"1,2", 3, ""},    {"1,2", 0, ""},    {"007", 1, "007"},
    };
    // Items count from 1 and a one-character item is padded, so "5" gives "05" and "b" gives "0b",
    // while "007" passes through; index 0, an index past the end and empty items give empty, and
    // the table fixes how stray commas shift the count, as ",5,10" item 2 is "10".
    for (auto& c : cases)
        EXPECT_EQ(CommaListItem(c.list, c.n), c.item) << '"' << c.list << "\" " << c.n;
}

TEST(NextRunHelpers, EarliestListTime) {
    const vcl::TDateTime day = Moment("12/03/2025");
    // Gives the first listed hour and minute on the day strictly after the moment: at 10:30 that
    // is 10:31, at 10:31 it is 11:00.
    EXPECT_EQ(EarliestListTime("00,10,11", "00,31", Moment("12/03/2025 10:30"), day), "12/03/25 10:31:00");
    EXPECT_EQ(EarliestListTime("00,10,11", "00,31", Moment("12/03/2025 10:31"), day), "12/03/25 11:00:00");
    // Items out of range or not numbers, 24, x, 60 and -1, are skipped, leaving 09:05.
    EXPECT_EQ(EarliestListTime("24,x,9", "60,5,-1", Moment("12/03/2025 00:00"), day), "12/03/25 09:05:00");
    // No listed time after the moment, or an empty hour list, gives empty.
    EXPECT_EQ(EarliestListTime("9", "5", Moment("12/03/2025 09:05"), day), "");
    EXPECT_EQ(EarliestListTime("", "5", Moment("11/03/2025 09:05"), day), "");
    // The fraction of the day argument is ignored: day + 0.7 still gives 12/03 09:05.
    EXPECT_EQ(EarliestListTime("9", "5", Moment("11/03/2025 09:05"), day + 0.7), "12/03/25 09:05:00");
}

TEST(NextRunHelpers, MonthDayFor) {
    TDayTypes days; // Monday to Friday, no holidays
    struct {
        int year, month, kind, ordinal, day;
    } cases[] = {
        {2027, 4, 4, 0, 2},   {2027, 4, 4, 3, 23},  {2027, 4, 4, 99, 30}, // Fridays; first on the 2nd
        {2027, 4, 0, 99, 26}, {2027, 4, 0, 0, 5},   {2027, 4, 3, 0, 1},   // Mondays, Thursdays
        {2027, 4, 0, 4, 33},                                              // past the month's end
        {2027, 4, 7, 0, 1},   {2027, 4, 7, 3, 4},   {2027, 4, 7, 99, 30}, {2027, 4, 7, 15, 15},
        {2028, 2, 7, 99, 29}, {2027, 2, 7, 99, 28}, {2025, 3, 8, 0, 3},   {2025, 3, 8, 1, 4},
        {2025, 3, 8, 99, 31}, {2025, 3, 8, 30, 31},                       // Working Day
        {2025, 3, 9, 0, 1},   {2025, 3, 9, 3, 9},   {2025, 3, 9, 99, 30}, // Non-Working Day
        {2025, 3, 10, 0, 0},  {2025, 13, 7, 0, 0},
    };
    // Kinds 0 to 6 are weekdays from Monday and ordinals count from 0, so with April 2027 starting
    // on a Thursday, kind 4 ordinal 0 is Friday the 2nd and ordinal 3 is 2 + 21 = 23; ordinal 99
    // takes the last such day. The fifth Monday, 5 + 4 × 7 = 33, is not clipped to the month. Kind
    // 8 counts work days and 9 non-work days; kind 10 and month 13 give 0.
    for (auto& c : cases)
        EXPECT_EQ(MonthDayFor(c.year, c.month, c.kind, c.ordinal, days), c.day)
            << c.year << "-" << c.month << " kind " << c.kind << " ordinal " << c.ordinal;

    TDayTypes none;
    none.WorkDays = 0;
    // Without work days the work-day kind finds none, first or last.
    EXPECT_EQ(MonthDayFor(2025, 3, 8, 0, none), 0);
    EXPECT_EQ(MonthDayFor(2025, 3, 8, 99, none), 0);
}

TEST(NextRunHelpers, Calendar) {
    EXPECT_EQ(DaysInMonth(2024, 2), 29);
    // 1900 is no leap year and 2000 is, by the century rules.
    EXPECT_EQ(DaysInMonth(1900, 2), 28);
    EXPECT_EQ(DaysInMonth(2000, 2), 29);
    EXPECT_EQ(DaysInMonth(2025, 4), 30);
    EXPECT_EQ(DaysInMonth(2025, 12), 31);
    // Month m is bit m - 1 of the mask, so 2048 selects December alone; months 0 and 13 fail even
    // with every bit set.
    EXPECT_TRUE(IsMonthSelected(12, 2048));
    EXPECT_FALSE(IsMonthSelected(11, 2048));
    EXPECT_FALSE(IsMonthSelected(0, 0xFFFF));
    EXPECT_FALSE(IsMonthSelected(13, 0xFFFF));
    // Moments count to the millisecond, as decoding does.
    EXPECT_EQ(DatePart(45728.75), 45728);
    // Within a millisecond of midnight the value rounds to the next day, and -1.25 gives -1.
    EXPECT_EQ(DatePart(45728.99999999999), 45729);
    EXPECT_EQ(DatePart(-1.25), -1);
    // Seconds are dropped: 59 seconds past noon still gives 0.5, and 17:45:30 gives 17:45.
    EXPECT_EQ(HourMinuteOf(45728.5 + 59.0 / 86400), 0.5);
    EXPECT_EQ(HourMinuteOf(Moment("12/03/2025 17:45:30")), vcl::EncodeTime(17, 45, 0, 0));
}
