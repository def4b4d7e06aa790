// The list window's next runs with the working days and holidays of
// Preferences.ini, read from its list view: at the first load, and again once
// the preferences window saved other working days. The expected moments come
// from a small calendar model of their own, not from the scheduler's code.
#include "Harness.h"
#include "OtherProcess.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <set>

using namespace harness;
using namespace std::chrono;

namespace {

constexpr char ListCaption[] = "Vantick - List";
constexpr char PrefsCaption[] = "Vantick - Preferences";
constexpr char RunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Counts days from 30 December 1899, so 31 December 1899 gives 1. Holidays= and the
// BetweenStartDate and BetweenEndDate keys are written in this count.
int Serial(sys_days day) {
    return static_cast<int>((day - sys_days{1899y / December / 30}).count());
}

// Uses GetLocalTime rather than system_clock, which runs in UTC, so near midnight the month still
// matches the machine's clock.
sys_days LocalToday() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return sys_days{year{now.wYear} / month{now.wMonth} / day{now.wDay}};
}

// The list shows day and month in the user's order.
std::string ListMoment(sys_days date) {
    // Only the first letter of the short-date picture is read, and d or D puts the day first: the
    // fifth of March becomes 05/03 or 03/05. The separator is always a slash, and the time is
    // always the 08:00 that WriteEvent gives every event.
    char picture[80] = {};
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, picture, sizeof picture);
    const year_month_day ymd{date};
    const unsigned d = unsigned(ymd.day()), m = unsigned(ymd.month());
    const bool dayFirst = (picture[0] == 'd' || picture[0] == 'D');
    char text[40];
    std::snprintf(text, sizeof text, "%02u/%02u/%04d 08:00:00", dayFirst ? d : m, dayFirst ? m : d,
                  int(ymd.year()));
    return text;
}

// Clicks the tab of that text in the window's tab controls; false when there is none.
bool ShowTab(HWND wnd, const std::string& text) {
    // The result comes from SelectTab, so a tab that matches but cannot be selected also gives
    // false.
    for (HWND tabs : Controls(wnd, WC_TABCONTROLA)) {
        const std::vector<std::string> texts = TabTexts(tabs);
        for (size_t i = 0; i < texts.size(); ++i)
            if (texts[i] == text) return SelectTab(tabs, static_cast<int>(i));
    }
    return false;
}

// Working days (bit 0 Monday .. bit 6 Sunday) and holidays.
struct Calendar {
    unsigned workDays;
    std::set<int> holidays;
    // iso_encoding runs from 1 for Monday to 7 for Sunday, so a Saturday tests bit 5, which is the
    // 32 of workDays.
    bool Working(sys_days day) const { return (workDays >> (weekday{day}.iso_encoding() - 1)) & 1; }
    bool Holiday(sys_days day) const { return holidays.count(Serial(day)) > 0; }
};

// The nth day of the month that passes the test.
template <class Test> sys_days NthDay(year_month month, int n, Test test) {
    // n counts down only on days that pass the test, so n = 1 means the first such day. If fewer
    // than n days pass, the result is the default sys_days, the clock's epoch.
    for (sys_days day = sys_days{month / 1}; day <= sys_days{month / last}; day += days{1})
        if (test(day) && --n == 0) return day;
    return sys_days{};
}

class DayTypesInTheList : public ::testing::Test {
  protected:
    DayTypesInTheList() {
        box.Copy(BinDir() + "\\scheduler.exe");
        box.CopyPeer("Tickrun.exe");
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        // A month wholly ahead, whose first Saturday and second Tuesday are holidays.
        const year_month_day today{LocalToday()};
        // Two months past today's month, so every day of it, its holidays included, comes after
        // today.
        month = year_month{today.year(), today.month()} + months{2};
        const sys_days first{month / 1};
        // Subtracting weekdays wraps into 0 to 6 days. In a month that starts on a Wednesday,
        // Saturday minus Wednesday is 3 days, giving the 4th, and Tuesday minus Wednesday is 6
        // days, giving the 14th once the week is added. holiday1 therefore always comes before
        // holiday2.
        holiday1 = first + (Saturday - weekday{first});
        holiday2 = first + (Tuesday - weekday{first}) + weeks{1};
        // Expected reads only this model, so it must match the WorkDays and Holidays written
        // below.
        calendar = {32, {Serial(holiday1), Serial(holiday2)}}; // Saturday is the one working day
        WriteFile(box.Path("Preferences.ini"),
                  "[Preferences]\r\nIndexColumn=1\r\nIndexDirection=0\r\nWorkDays=32\r\nHolidays=" +
                      std::to_string(Serial(holiday1)) + "," + std::to_string(Serial(holiday2)) + "\r\n");
    }
    // Deletes any Tickrun value under the Run key in both hives, skipping a hive whose key cannot
    // be opened for writing.
    ~DayTypesInTheList() override {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            HKEY key = nullptr;
            if (RegOpenKeyExA(root, RunKey, 0, KEY_SET_VALUE, &key) == ERROR_SUCCESS) {
                RegDeleteValueA(key, "Tickrun");
                RegCloseKey(key);
            }
        }
    }

    // The file name and the CronID depend only on n, padded to two digits (3 becomes 03), so every
    // event gets its own file whatever the month under test.
    void WriteEvent(int n, const std::string& title, const std::string& keys) {
        const std::string day = (n < 10 ? "0" : "") + std::to_string(n);
        WriteFile(box.Path("Events\\202612" + day + ".INI"),
                  "[EventInfo]\r\nCronID=" + day + "/12/26\r\nCronType=1\r\nTaskName=" + title +
                      "\r\nTimeType=0\r\nTimeHH=8\r\nTimeMM=0\r\n" + keys);
    }

    // Title -> Next Run as a person reads it, for the calendar.
    std::map<std::string, std::string> Expected(const Calendar& c) const {
        // free leaves holidays out while nonWorking takes them in, so a holiday counts as a
        // non-working day only for the second-non-working-day event.
        auto working = [&](sys_days d) { return c.Working(d) && !c.Holiday(d); };
        auto free = [&](sys_days d) { return !c.Working(d) && !c.Holiday(d); };
        auto nonWorking = [&](sys_days d) { return !c.Working(d) || c.Holiday(d); };
        // holiday1 always comes first. The once event is dated holiday2 and excludes holidays, so
        // the expected text is <Past.
        return {
            {"Holidays only", ListMoment(holiday1)},
            {"Working days of the month", ListMoment(NthDay(month, 1, working))},
            {"Non-working days of the month", ListMoment(NthDay(month, 1, free))},
            {"First working day", ListMoment(NthDay(month, 1, working))},
            {"Second non-working day", ListMoment(NthDay(month, 2, nonWorking))},
            {"Once, not on holidays", "<Past"},
        };
    }

    // Reads list, which the test must set first. Rows are keyed by the title column, so the titles
    // must differ.
    std::map<std::string, std::string> Shown() const {
        std::map<std::string, std::string> shown;
        for (const ListRow& row : ListViewRows(list))
            shown[row.Cells[1]] = row.Cells[3];
        return shown;
    }

    static std::string Describe(const std::map<std::string, std::string>& rows) {
        std::string text;
        for (const auto& [title, next] : rows)
            text += title + ": " + next + "\n";
        return text;
    }

    Sandbox box;
    year_month month;
    sys_days holiday1, holiday2;
    Calendar calendar;
    HWND list = nullptr;
};

TEST_F(DayTypesInTheList, NextRunsFollowTheWorkingDaysAndHolidaysOfThePreferences) {
    const std::string first = std::to_string(Serial(sys_days{month / 1}));
    const std::string last = std::to_string(Serial(sys_days{month / std::chrono::last}));
    const std::string range =
        "BetweenDate=1\r\nBetweenStartDate=" + first + "\r\nBetweenEndDate=" + last + "\r\n";
    // The month's bit is its number minus one, so July gives 1 << 6 = 64.
    const std::string monthly = "RepeatType=5\r\nMonthRepeatType=1\r\nMultiMonths=" +
                                std::to_string(1u << (unsigned(month.month()) - 1)) + "\r\n";
    const year_month_day h2{holiday2};
    // Day first whatever the locale, with the year cut to two digits.
    char date[16];
    std::snprintf(date, sizeof date, "%02u/%02u/%02d", unsigned(h2.day()), unsigned(h2.month()),
                  int(h2.year()) % 100);
    const std::string everyDay = "RepeatType=3\r\nMultiDays=127\r\n";
    WriteEvent(1, "Holidays only",
               everyDay + "IncludeWorkDays=0\r\nIncludeNonWorkDays=0\r\nIncludeHolidays=1\r\n");
    WriteEvent(2, "Working days of the month",
               everyDay + range + "IncludeWorkDays=1\r\nIncludeNonWorkDays=0\r\nIncludeHolidays=0\r\n");
    WriteEvent(3, "Non-working days of the month",
               everyDay + range + "IncludeWorkDays=0\r\nIncludeNonWorkDays=1\r\nIncludeHolidays=0\r\n");
    WriteEvent(4, "First working day", monthly + "SpecialMonth1=0\r\nSpecialMonth2=8\r\n");
    WriteEvent(5, "Second non-working day", monthly + "SpecialMonth1=1\r\nSpecialMonth2=9\r\n");
    WriteEvent(6, "Once, not on holidays",
               "RepeatType=0\r\nDate=" + std::string(date) + "\r\nIncludeHolidays=0\r\n");

    Program program(box.Path("scheduler.exe"), {}, box.Dir());
    // Sets list inside the lambda for Shown to use, and accepts only a visible window of this
    // process.
    ASSERT_TRUE(WaitUntil(
        [&] {
            HWND form = FindTopWindow(ListCaption, "TfmReminder", program.Pid());
            list = form && IsWindowVisible(form) ? FindControl(form, "SysListView32") : nullptr;
            return list != nullptr;
        },
        ProgramWait));
    std::map<std::string, std::string> expected = Expected(calendar);
    // Polls because the rows may fill in after the window shows.
    EXPECT_TRUE(WaitUntil([&] { return Shown() == expected; }, ProgramWait))
        << "shown:\n"
        << Describe(Shown()) << "expected:\n"
        << Describe(expected);

    // Sunday becomes a working day in the preferences window; the list recomputes.
    Program prefs(box.Path("scheduler.exe"), {"P"}, box.Dir());
    HWND wnd = nullptr, sunday = nullptr;
    ASSERT_TRUE(WaitUntil(
        [&] {
            wnd = FindTopWindow(PrefsCaption, "TfmReminder", prefs.Pid());
            return wnd && IsWindowVisible(wnd);
        },
        ProgramWait));
    // The pages answer a little after the window shows.
    ASSERT_TRUE(WaitUntil([&] { return ShowTab(wnd, "Work Days"); }, 30s));
    // Takes only a visible Sun button, and the last one if there are several.
    ASSERT_TRUE(WaitUntil(
        [&] {
            for (HWND check : Controls(wnd, "Button", "Sun"))
                if (IsWindowVisible(check)) sunday = check;
            return sunday != nullptr;
        },
        30s));
    // Post returns before the click is handled, which is why the next line waits for the check
    // mark before closing.
    Post(sunday, BM_CLICK);
    ASSERT_TRUE(WaitUntil([&] { return Send(sunday, BM_GETCHECK) == BST_CHECKED; }, 30s));
    Post(wnd, WM_CLOSE);
    ASSERT_TRUE(prefs.WaitExit(ProgramWait));
    // WorkDays must now hold Saturday and Sunday (32 + 64) before the model is changed to match.
    ASSERT_NE(ReadFile(box.Path("Preferences.ini")).find("WorkDays=96"), std::string::npos);

    calendar.workDays = 32 | 64;
    expected = Expected(calendar);
    EXPECT_TRUE(WaitUntil([&] { return Shown() == expected; }, ProgramWait))
        << "shown:\n"
        << Describe(Shown()) << "expected:\n"
        << Describe(expected);
}

} // namespace
