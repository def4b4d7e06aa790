// The event editor in the test process: TfmReminder in an editor role over a
// sandbox's Events folder. Each schedule type is filled in and saved with F3;
// events of several types are loaded and saved unchanged, byte for byte; the
// Schedule page's handlers, the calendar buttons, delete, and saves that fail.
#include "unmain.h"

#include "Harness.h"
#include "ScheduleRules.h"
#include "unCalendar.h"
#include "CalendarPopupTesting.h"

#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"

#include "rtl/DateUtils.h"
#include "win/IniFiles.h"
#include "win/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace vcl;
using scheduler::TEventKeys;
using scheduler::TScheduleRec;

namespace {

// Each test gets its own Editor and so its own Sandbox, so events, Preferences.ini and the Events
// folder from one test never reach another.
class Editor : public ::testing::Test {
  protected:
    // Parses the command-line words as the program would, then points ProgramFile into the sandbox
    // before the form is built, so the form works on the sandbox's files; "N" gives an empty
    // editor and "T" with a file's base name loads that event.
    FormPtr<TfmReminder> Make(const std::vector<std::string>& args) {
        TStartRequest request = ReadStartRequest(args, true);
        request.ProgramFile = box.Path("scheduler.exe");
        return MakeForm<TfmReminder>(nullptr, request);
    }

    // The data layer's store over a folder (the sandbox's Events by default).
    scheduler::TEventStore Store(const std::string& eventsDir = "") const {
        // An empty eventsDir selects the sandbox's Events folder; a second sandbox's folder is
        // passed in where the same record must be written a second time without overwriting the
        // first.
        scheduler::TEventStore store;
        store.EventsDir = eventsDir.empty() ? box.Path("Events") : eventsDir;
        return store;
    }

    // Writes the event through the data layer; returns the file's path.
    std::string WriteEvent(TScheduleRec schedule, const TEventKeys& keys) {
        // The folder may already exist; the call's result is ignored, so a second WriteEvent in
        // one test is harmless.
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        // EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a
        // value; a failed save is reported and the path is still returned.
        EXPECT_TRUE(Store().SaveEvent(schedule.CronID, schedule, keys, false));
        return Store().EventFilePath(schedule.CronID);
    }

    static void PressF3(TfmReminder& form) {
        // IsShortCut routes F3 through the main menu as a key press would, and is true only when a
        // menu item took it, so a lost shortcut fails here rather than as a missing file later.
        ASSERT_TRUE(form.MainMenu1->IsShortCut(ShortCut(VK_F3, 0)));
    }

    // The sandbox the editor's program file, Events folder and Preferences.ini live in.
    harness::Sandbox box;
};

// Starts from InitSchedule's defaults, then fixes the dates and a 09:05 time so every stored event
// is the same apart from what a test changes; FileName is derived from the CronID exactly as the
// editor derives FEventFileName.
TScheduleRec NewSchedule(TDateTime cronID, uint8_t cronType, uint8_t repeatType, const std::string& title) {
    TScheduleRec s;
    scheduler::InitSchedule(s);
    s.CronID = cronID;
    s.FileName = scheduler::CronIDToFileName(cronID) + ".INI";
    s.CronType = cronType;
    s.RepeatType = repeatType;
    s.TaskName = title;
    s.Date = EncodeDate(2026, 12, 20);
    s.StartDate = EncodeDate(2026, 12, 1);
    s.TimeHH = 9;
    s.TimeMM = 5;
    return s;
}

// The groups of the Schedule page by name, for the layout checks.
std::vector<std::pair<std::string, TControl*>> ScheduleGroups(TfmReminder& f) {
    // The order of this list is the order ShownGroups reports, so each case's Shown list must name
    // its groups in this order.
    return {{"date/days switch", f.Panel11}, {"time switch", f.Panel12}, {"Daily", f.GroupBox4},
            {"Months", f.GroupBox7},         {"Date", f.GroupBox10},     {"Time", f.GroupBox11},
            {"day list", f.GroupBox6},       {"hour list", f.GroupBox8}, {"minute list", f.GroupBox9},
            {"Days and Start Date", f.GroupBox34}, {"help", f.GroupBox32}, {"idle", f.GroupBox31},
            {"launch delay", f.GroupBox49}};
}

// Collects the names of the visible groups; an empty result means no group of the Schedule page is
// shown.
std::vector<std::string> ShownGroups(TfmReminder& f) {
    std::vector<std::string> shown;
    for (auto& [name, group] : ScheduleGroups(f))
        if (group->Visible()) shown.push_back(name);
    return shown;
}

void Choose(TComboBox* combo, const std::string& item) {
    // Setting ItemIndex from code does not fire OnChange, so the handler is called by hand; an
    // item the combo lacks gives IndexOf -1, and the ASSERT then stops only this helper, not the
    // calling test.
    combo->SetItemIndex(combo->Items().IndexOf(item));
    ASSERT_GE(combo->ItemIndex(), 0) << item;
    combo->OnChange(combo);
}

// One schedule type: the combo item, the groups it must show, optional edits to make, and the
// fields the save must change.
struct TypeCase {
    const char* Item;
    std::vector<std::string> Shown; // the page once the type is chosen
    std::function<void(TfmReminder&)> Fill;
    std::function<void(TScheduleRec&)> Want; // what the save must make of the record
};

// A date away from the NewSchedule dates and today, so a picker value that did not reach the
// record is noticed.
const TDateTime OnDate = EncodeDate(2027, 3, 5);

TEST_F(Editor, EachScheduleTypeLaysOutItsPageAndSavesItsFieldsWithF3) {
    // Preset 1's hour list, the one HoursDropDown = 1 names, which the "Every Hour / Selected
    // Minutes" case expects when no hour is chosen.
    const std::string allHours = scheduler::HourPresets()[1].List;
    const TypeCase cases[] = {
        {"Once", {"Date", "Time"},
         [](TfmReminder& f) {
             f.SpinEdit18->SetText("7");
             f.SpinEdit19->SetText("45");
             f.DateTimePicker1->SetDate(OnDate);
         },
         [](TScheduleRec& s) {
             s.RepeatType = 0;
             s.TimeHH = 7;
             s.TimeMM = 45;
             s.Date = OnDate;
         }},
        {"Every Minute", {"help"}, nullptr, [](TScheduleRec& s) { s.RepeatType = 1; }},
        {"Every Hour / Selected Minutes", {"hour list", "minute list"},
         [](TfmReminder& f) { Choose(f.ComboBox20, "Every 15 Minutes"); },
         [&](TScheduleRec& s) {
             s.RepeatType = 2;
             s.TimeType = 1;
             s.SelectedHours = allHours;
             s.HoursDropDown = 1;
             s.HoursRepeatType = 0;
             s.SelectedMins = "00,15,30,45";
             s.MinutesDropDown = 6;
             s.MinsRepeatType = 1;
         }},
        {"Every Day / Week", {"time switch", "Daily", "Time"},
         [](TfmReminder& f) {
             // Bit i of MultiDays follows DayChecks[i], so clearing 5 and 6 from all seven (127)
             // leaves 1+2+4+8+16 = 31, as the Want below expects.
             f.DayChecks[5]->SetChecked(false); // all seven were checked; Sat and Sun off
             f.DayChecks[6]->SetChecked(false);
             f.SpinEdit18->SetText("5");
             f.SpinEdit19->SetText("30");
         },
         [](TScheduleRec& s) {
             s.RepeatType = 3;
             s.MultiDays = 31;
             s.TimeHH = 5;
             s.TimeMM = 30;
         }},
        {"Every x Days", {"time switch", "Time", "Days and Start Date"},
         [](TfmReminder& f) {
             f.SpinEdit5->SetText("3");
             f.DateTimePicker2->SetDate(OnDate);
         },
         [](TScheduleRec& s) {
             s.RepeatType = 7;
             s.EveryXDays = 3;
             s.StartDate = OnDate;
         }},
        {"Every Month", {"time switch", "Months", "Time", "day list"},
         [](TfmReminder& f) {
             f.RadioButton7->SetChecked(true);
             // Chosen before the ordinal, since the kind decides how many ordinals the second
             // combo offers.
             Choose(f.ComboBox11, "Working Day"); // the ordinals reach the 30th
             Choose(f.ComboBox10, "5th");
             // MultiMonths starts at 4095 with all twelve months; clearing MonthChecks[11] removes
             // bit 11 and leaves 2047.
             f.MonthChecks[11]->SetChecked(false);
         },
         [](TScheduleRec& s) {
             s.RepeatType = 5;
             s.DateType = 1;
             s.MonthRepeatType = 1;
             s.SpecialMonth1 = 5;
             s.SpecialMonth2 = 8;
             s.MultiMonths = 2047;
         }},
        // "Dates" with an empty list means the first of the month.
        {"Every Month", {"time switch", "Months", "Time", "day list"}, nullptr,
         [](TScheduleRec& s) {
             s.RepeatType = 5;
             s.DateType = 1;
             s.SelectedDays = "01";
         }},
        {"Every Year", {"Date", "Time"}, [](TfmReminder& f) { f.DateTimePicker1->SetDate(OnDate); },
         [](TScheduleRec& s) {
             s.RepeatType = 6;
             s.Date = OnDate;
         }},
        {"On Logon", {"help", "launch delay"}, [](TfmReminder& f) { f.SpinEdit7->SetText("120"); },
         [](TScheduleRec& s) {
             s.RepeatType = 16;
             s.LaunchDelay = "120";
         }},
        {"On Wakeup", {"help", "launch delay"}, nullptr, [](TScheduleRec& s) { s.RepeatType = 17; }},
        {"On Shutdown / Logoff", {"help"}, nullptr, [](TScheduleRec& s) { s.RepeatType = 13; }},
        {"On Idle", {"help", "idle"}, [](TfmReminder& f) { f.SpinEdit26->SetText("15"); },
         [](TScheduleRec& s) {
             s.RepeatType = 14;
             s.IdleMins = "15";
         }},
        {"On Cease Idle", {"help", "idle"}, nullptr, [](TScheduleRec& s) { s.RepeatType = 15; }},
        {"On Service Start", {"help"}, nullptr, [](TScheduleRec& s) { s.RepeatType = 10; }},
        {"On Scheduler Start", {"help"}, nullptr, [](TScheduleRec& s) { s.RepeatType = 11; }},
        {"On Scheduler Exit", {"help"}, nullptr, [](TScheduleRec& s) { s.RepeatType = 12; }},
        {"(do not schedule)", {}, nullptr, [](TScheduleRec& s) { s.RepeatType = 8; }},
    };
    // A fresh "N" editor per case, so no choice from an earlier case is carried over.
    for (const TypeCase& c : cases) {
        SCOPED_TRACE(c.Item);
        auto form = Make({"N"});
        TfmReminder& f = *form;
        f.Edit1->SetText("Station job");
        // The title is set first, since the change flag is not set by a type change while the
        // title is empty.
        Choose(f.ComboBox9, c.Item);
        EXPECT_EQ(ShownGroups(f), c.Shown);
        // The help label has text exactly when the "help" group is among the shown ones.
        EXPECT_EQ(f.Label64->Caption().empty(), std::find(c.Shown.begin(), c.Shown.end(), "help") == c.Shown.end());
        if (c.Fill) c.Fill(f);
        PressF3(f);
        // A successful save clears the change flag and gives the new event a nonzero CronID.
        EXPECT_FALSE(f.FRecordChanged);
        ASSERT_NE(f.FSchedule.CronID, 0);

        // The expectation is the saved record with only the case's fields overwritten, so the
        // comparison checks those fields, the title and the CronType; every other field is
        // compared with itself.
        TScheduleRec want = f.FSchedule;
        c.Want(want);
        want.TaskName = "Station job";
        want.CronType = scheduler::ctRunApplication;
        EXPECT_EQ(f.FSchedule, want);
        // ExTime is checked apart from the Want functions: every save must leave NeverRunTime
        // there.
        EXPECT_EQ(f.FSchedule.ExTime, scheduler::NeverRunTime);
        EXPECT_EQ(f.FEventFileName, scheduler::CronIDToFileName(f.FSchedule.CronID) + ".INI");

        // The file is what the data layer writes for that record.
        const std::string written = harness::ReadFile(Store().EventFilePath(f.FSchedule.CronID));
        harness::Sandbox other;
        const std::string otherEvents = other.Path("Events");
        CreateDirectoryA(otherEvents.c_str(), nullptr);
        TScheduleRec copy = want;
        ASSERT_TRUE(Store(otherEvents).SaveEvent(copy.CronID, copy, f.FEventKeys, false));
        EXPECT_EQ(written, harness::ReadFile(Store(otherEvents).EventFilePath(copy.CronID)));
    }
}

// A named event to store and reload: Make edits a NewSchedule record and its keys.
struct Fixture {
    const char* Name;
    std::function<void(TScheduleRec&, TEventKeys&)> Make;
};

TEST_F(Editor, EventsOfSeveralTypesAreSavedUnchangedByteForByte) {
    // Each fixture gets the next minute after 08:00, so every event has its own CronID and file in
    // the one Events folder.
    int minute = 0;
    const Fixture fixtures[] = {
        {"run a program every weekday at 05:30",
         [](TScheduleRec& s, TEventKeys& k) {
             s.CronType = scheduler::ctRunApplication;
             s.RepeatType = scheduler::rtEveryDay;
             s.MultiDays = 31;
             s.TimeHH = 5;
             s.TimeMM = 30;
             s.HoursDropDown = 1; // the editor's own "Every Hour" / "Every Minute" presets
             s.MinutesDropDown = 2;
             k.ProgramName = "C:\\SORVANTA-07\\Application\\obsplanner.exe";
             k.WorkingDir = "C:\\SORVANTA-07\\Application";
             k.Action2 = 1;
         }},
        {"a reminder once, with a message of two lines",
         [](TScheduleRec& s, TEventKeys& k) {
             s.CronType = scheduler::ctPopupReminder;
             s.RepeatType = scheduler::rtOnce;
             s.Enabled = 0;
             k.Text = {"Check the antenna feed", "and the LNA"};
             k.AutoDelete = true;
         }},
        {"every hour at selected minutes",
         [](TScheduleRec& s, TEventKeys&) {
             s.RepeatType = scheduler::rtEveryHour;
             s.TimeType = 1;
             s.SelectedHours = "00,06,12,18";
             s.HoursDropDown = 4;
             s.HoursRepeatType = 1;
             s.SelectedMins = "01,16,31,46";
             s.MinutesDropDown = 0;
             s.MinsRepeatType = 1;
         }},
        {"the last Friday of some months",
         [](TScheduleRec& s, TEventKeys&) {
             s.RepeatType = scheduler::rtEveryMonth;
             s.DateType = 1;
             s.MonthRepeatType = 1;
             s.SpecialMonth1 = 4;
             s.SpecialMonth2 = 4;
             s.MultiMonths = 0x0F0;
             s.HoursDropDown = 1;
             s.MinutesDropDown = 2;
         }},
        {"the 21st working day",
         [](TScheduleRec& s, TEventKeys&) {
             s.RepeatType = scheduler::rtEveryMonth;
             s.DateType = 1;
             s.MonthRepeatType = 1;
             s.SpecialMonth1 = 21;
             s.SpecialMonth2 = 8;
             s.HoursDropDown = 1;
             s.MinutesDropDown = 2;
         }},
        {"every three days, watching a file",
         [](TScheduleRec& s, TEventKeys& k) {
             s.CronType = scheduler::ctFileWatcher;
             s.RepeatType = scheduler::rtEveryXDays;
             s.EveryXDays = 3;
             s.HoursDropDown = 1;
             s.MinutesDropDown = 2;
             k.WatchFilename = "C:\\SORVANTA-07\\FIT\\*.fit";
             k.Criteria = 2;
         }},
        {"on idle for twenty minutes",
         [](TScheduleRec& s, TEventKeys&) {
             s.RepeatType = scheduler::rtOnIdle;
             s.IdleMins = "20";
         }},
        {"every week, a type the combo does not offer",
         [](TScheduleRec& s, TEventKeys&) {
             s.RepeatType = scheduler::rtEveryWeek;
             s.MultiDays = 5;
             s.TimeHH = 23;
             s.HoursDropDown = 1;
             s.MinutesDropDown = 2;
         }},
        {"a one-shot reminder",
         [](TScheduleRec& s, TEventKeys&) {
             s.CronType = scheduler::ctPopupReminder;
             s.RepeatType = scheduler::rtOneShotReminder;
         }},
        {"with date and time restrictions",
         [](TScheduleRec& s, TEventKeys&) {
             s.RepeatType = scheduler::rtOnce;
             s.IncludeHolidays = 0;
             s.BetweenDate = 1;
             s.BetweenStartDate = EncodeDate(2026, 1, 1);
             s.BetweenEndDate = EncodeDate(2026, 6, 30);
         }},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.Name);
        const TDateTime id = EncodeDate(2025, 1, 6) + EncodeTime(8, ++minute, 0, 0);
        TScheduleRec s = NewSchedule(id, scheduler::ctRunApplication, scheduler::rtOnce, fixture.Name);
        TEventKeys k;
        fixture.Make(s, k);
        // The event is written by the data layer, not by the editor, so the bytes before F3 are
        // the store's own form.
        const std::string path = WriteEvent(s, k);
        const std::string stored = harness::ReadFile(path);

        // Loading by base name must find this event: the CronID and title come from the file.
        auto form = Make({"T", scheduler::CronIDToFileName(id)});
        ASSERT_EQ(form->FSchedule.CronID, id);
        EXPECT_EQ(form->Edit1->Text(), fixture.Name);
        EXPECT_FALSE(form->FRecordChanged);
        PressF3(*form);
        // A save with nothing edited must rewrite the file byte for byte, including keys the
        // editor shows no control for.
        EXPECT_EQ(harness::ReadFile(path), stored);
        // Covers the weekly fixture too, whose type the combo cannot show.
        EXPECT_EQ(form->FSchedule.RepeatType, s.RepeatType);
    }
}

// The station's own reminder file: everything stays but the range values of a
// range that is off, which the store does not keep.
TEST_F(Editor, AStationEventFileIsSavedUnchanged) {
    // Copy into a sandbox folder that must exist first.
    CreateDirectoryA(box.Path("Events").c_str(), nullptr);
    // The file is copied, not opened in place, so the save cannot alter the test data.
    const std::string path = box.Copy(EDITOR_EVENTS_DATA "/202516810.INI", "Events\\202516810.INI");
    const std::string stored = harness::ReadFile(path);
    auto editor = Make({"T", "202516810"});
    editor->FUserName = "observer";
    EXPECT_EQ(editor->Edit1->Text(), "Check the antenna feed");
    EXPECT_EQ(editor->ComboBox9->Text(), "Once");
    EXPECT_EQ(editor->SpinEdit18->Text(), "9"); // as stored, not "09"
    PressF3(*editor);
    std::string want = stored;
    // The date range is off in this file, and the store writes a range that is off as 0 for both
    // values; only these two lines may differ after the save.
    const std::string unused = "BetweenStartDate=45663\r\nBetweenEndDate=45663\r\n";
    ASSERT_NE(want.find(unused), std::string::npos);
    want.replace(want.find(unused), unused.size(), "BetweenStartDate=0\r\nBetweenEndDate=0\r\n");
    EXPECT_EQ(harness::ReadFile(path), want);
}

TEST_F(Editor, EveryWeekKeepsItsTypeAndShowsNoGroups) {
    TScheduleRec s = NewSchedule(EncodeDate(2025, 3, 1) + EncodeTime(10, 0, 0, 0), scheduler::ctRunApplication,
                                 scheduler::rtEveryWeek, "Weekly");
    const std::string path = WriteEvent(s, {});
    auto form = Make({"T", scheduler::CronIDToFileName(s.CronID)});
    // rtEveryWeek has no combo item, so the combo shows none and no group is visible.
    EXPECT_EQ(form->ComboBox9->ItemIndex(), -1);
    EXPECT_TRUE(ShownGroups(*form).empty());
    form->Edit1->SetText("Weekly backup");
    PressF3(*form);
    TIniFile file(path);
    // With no type chosen the stored type 4 is written back while the new title is saved.
    EXPECT_EQ(file.ReadString("EventInfo", "RepeatType", ""), "4");
    EXPECT_EQ(file.ReadString("EventInfo", "TaskName", ""), "Weekly backup");
    // Once the user chooses a type, that one is saved.
    Choose(form->ComboBox9, "Every Day / Week");
    PressF3(*form);
    // The choice replaces the stored type; 3 is the type the day/week item saved in the first
    // test.
    EXPECT_EQ(TIniFile(path).ReadString("EventInfo", "RepeatType", ""), "3");
}

// An editor whose event could not be read whole (another program kept it open
// for writing throughout the load) saves nothing: neither the window's
// defaults over the event nor a new event of them; F3 says why.
TEST_F(Editor, AnEventNotReadWholeIsNeverSaved) {
    TScheduleRec s = NewSchedule(EncodeDate(2025, 3, 1) + EncodeTime(10, 0, 0, 0),
                                 scheduler::ctRunApplication, scheduler::rtEveryWeek, "Weekly");
    const std::string path = WriteEvent(s, {});
    const std::string before = harness::ReadFile(path);
    // Shared read and write access: the editor can still open the file, but it stays open for
    // writing through the whole load, which the load must notice.
    HANDLE writer = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // The writer is closed only after the form is built, so the save below fails for the load's
    // sake and not because the file is still held.
    auto form = Make({"T", scheduler::CronIDToFileName(s.CronID)});
    CloseHandle(writer);
    // The scripted boxes answer in order and record every call, so the count proves F3 showed
    // exactly one message.
    ScriptedMessageBoxes boxes({IDOK});
    form->Edit1->SetText("Weekly backup");
    PressF3(*form);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text, "The event was not saved.\r\rVantick could not read the event file " +
                                         path + ".\rAnother program kept the event file open for writing.");
    EXPECT_EQ(harness::ReadFile(path), before);
    WIN32_FIND_DATAA found;
    // The Events folder must still hold only the one event; a second match would be a new event
    // made from the window's defaults.
    HANDLE find = FindFirstFileA(box.Path("Events\\*.INI").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(FindNextFileA(find, &found)) << "a new event: " << found.cFileName;
    FindClose(find);
}

TEST_F(Editor, TimeFieldsAmPmAndTheListsFollowTheirRules) {
    auto form = Make({"N"});
    TfmReminder& f = *form;
    // An hour past 12 switches the AM/PM field to PM.
    f.SpinEdit18->SetText("15");
    EXPECT_EQ(f.SpinEdit4->Text(), "PM");
    f.SpinEdit4->SetText("AM");
    // Switching to AM moves 15 back by twelve, to 3; switching to PM adds the twelve again.
    EXPECT_EQ(f.SpinEdit18->Text(), "3");
    f.SpinEdit4->SetText("PM");
    EXPECT_EQ(f.SpinEdit18->Text(), "15");
    f.SpinEdit18->SetText("");
    f.SpinEdit4->SetText("AM"); // no hour: nothing to move
    EXPECT_EQ(f.SpinEdit18->Text(), "");
    // Leaving an empty hour fills in 0, while leaving an empty minute fills in 1.
    f.SpinEdit18Exit(&f);
    EXPECT_EQ(f.SpinEdit18->Text(), "0");
    f.SpinEdit19->SetText("");
    f.SpinEdit19Exit(&f);
    EXPECT_EQ(f.SpinEdit19->Text(), "1");

    // A preset writes the list without becoming "user chosen".
    Choose(f.ComboBox9, "Every Hour / Selected Minutes");
    Choose(f.ComboBox20, "Every 15 Minutes");
    EXPECT_EQ(f.Edit18->Text(), "00,15,30,45");
    // The preset keeps its index, 6, the MinutesDropDown the first test expects for "Every 15
    // Minutes".
    EXPECT_EQ(f.ComboBox20->ItemIndex(), 6);
    EXPECT_TRUE(f.RadioButton5->Checked());
    Choose(f.ComboBox19, "Every 6 Hours");
    EXPECT_EQ(f.Edit17->Text(), "00,06,12,18");
    EXPECT_TRUE(f.RadioButton3->Checked());
    f.Edit18->SetText("5,3,5,12");
    // Leaving the minute list sorts it, drops the repeated 5 and pads to two digits: "5,3,5,12"
    // becomes "03,05,12".
    f.Edit18Exit(&f);
    EXPECT_EQ(f.Edit18->Text(), "03,05,12");
    f.Edit16->SetText(",7,61,a,2");
    // The day list drops the empty entry, the letter and 61, and sorts and pads the rest:
    // ",7,61,a,2" becomes "02,07".
    f.Edit16Exit(&f);
    EXPECT_EQ(f.Edit16->Text(), "02,07");

    // "Now" shows two digits.
    f.Button8Click(&f);
    EXPECT_EQ(f.SpinEdit18->Text().size(), 2u);
    EXPECT_EQ(f.SpinEdit19->Text().size(), 2u);

    // A weekday kind trims the ordinals back to "Last" and starts at "First".
    Choose(f.ComboBox11, "Day");
    // "Day" offers 31 ordinals; a weekday offers five, so a chosen "30th" cannot stay and the
    // combo resets to its first item.
    EXPECT_EQ(f.ComboBox10->Items().Count(), 31);
    Choose(f.ComboBox10, "30th");
    Choose(f.ComboBox11, "Monday");
    EXPECT_EQ(f.ComboBox10->Items().Count(), 5);
    EXPECT_EQ(f.ComboBox10->Text(), "First");
}

TEST_F(Editor, LoadingShowsTheStoredHourAsTypedAndClearsTheChangeFlag) {
    TScheduleRec s = NewSchedule(EncodeDate(2025, 3, 2) + EncodeTime(10, 0, 0, 0), scheduler::ctRunApplication,
                                 scheduler::rtEveryMonth, "Monthly");
    s.SelectedDays = "01,15";
    // 4095 with bit 0 cleared is 4094: every month but the first, which MonthChecks[0] must show
    // unchecked.
    s.MultiMonths = 4095 & ~1;
    WriteEvent(s, {});
    auto form = Make({"T", scheduler::CronIDToFileName(s.CronID)});
    // The hour and minute appear without a leading zero, as the record holds 9 and 5.
    EXPECT_EQ(form->SpinEdit18->Text(), "9");
    EXPECT_EQ(form->SpinEdit19->Text(), "5");
    EXPECT_EQ(form->Edit16->Text(), "01,15");
    EXPECT_FALSE(form->MonthChecks[0]->Checked());
    EXPECT_TRUE(form->MonthChecks[1]->Checked());
    EXPECT_EQ(form->GetMonthBits(), 4094);
    EXPECT_FALSE(form->FRecordChanged);
    // The month boxes' own transfer keeps the flag as it was.
    form->SetMonthChecks(4095);
    EXPECT_FALSE(form->FRecordChanged);
    // 65 is bits 0 and 6, so the first and seventh day boxes are checked and reading back gives
    // 65.
    form->SetDayChecks(65);
    EXPECT_EQ(form->GetDayBits(), 65);
    EXPECT_TRUE(form->DayChecks[0]->Checked() && form->DayChecks[6]->Checked());
}

TEST_F(Editor, TheCalendarButtonsSetTheirPickersDate) {
    // The editor's calendar buttons use the global fmCalendar; it is pointed at this form here and
    // cleared at the end so no later test sees a freed form.
    auto calendar = MakeForm<scheduler::TfmCalendar>(nullptr);
    KeepOpenWhenActivationMoves(*calendar);
    scheduler::fmCalendar = calendar.get();
    auto form = Make({"N"});
    TfmReminder& f = *form;
    const TDateTime today = Date();
    f.DateTimePicker1->SetDate(EncodeDate(2020, 1, 1));
    // Cleared after the direct date change, so the check below shows that the calendar's choice
    // set the flag.
    f.FRecordChanged = false;
    // The calendar opens at today; one month on, Enter chooses.
    PostMessageA(calendar->Calendar971->Handle(), WM_KEYDOWN, VK_NEXT, 1);
    PostMessageA(calendar->Calendar971->Handle(), WM_KEYDOWN, VK_RETURN, 1);
    f.SpeedButton7Click(&f);
    // floor drops the time part before comparing with a whole date.
    EXPECT_EQ(std::floor(f.DateTimePicker1->DateTime()), IncMonth(today, 1));
    EXPECT_TRUE(f.FRecordChanged);
    EXPECT_FALSE(calendar->Visible());

    // Escape changes nothing.
    f.DateTimePicker2->SetDate(EncodeDate(2020, 1, 1));
    PostMessageA(calendar->Calendar971->Handle(), WM_KEYDOWN, VK_ESCAPE, 1);
    f.SpeedButton4Click(&f);
    // Escape leaves the picker at its old date.
    EXPECT_EQ(std::floor(f.DateTimePicker2->DateTime()), EncodeDate(2020, 1, 1));
    PostMessageA(calendar->Calendar971->Handle(), WM_KEYDOWN, VK_RIGHT, 1);
    PostMessageA(calendar->Calendar971->Handle(), WM_KEYDOWN, VK_RETURN, 1);
    f.SpeedButton4Click(&f);
    // Right moves the calendar's day on by one from today before Enter chooses it.
    EXPECT_EQ(std::floor(f.DateTimePicker2->DateTime()), today + 1);
    scheduler::fmCalendar = nullptr;
}

TEST_F(Editor, ASaveThatCannotBeMadeSaysSoAndKeepsTheChanges) {
    auto form = Make({"N"});
    TfmReminder& f = *form;
    f.Edit1->SetText("Report");
    Choose(f.ComboBox9, "Once");
    // A non-numeric hour makes the save fail.
    f.SpinEdit18->SetText("x");
    // Three answers: OK for the failed F3, then Yes to the close question's offer to save and OK
    // for that save's failure.
    ScriptedMessageBoxes boxes({IDOK, IDYES, IDOK});
    PressF3(f);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].Text.find("The event was not saved."), std::string::npos);
    EXPECT_NE(boxes.Calls()[0].Text.find("hour"), std::string::npos);
    EXPECT_TRUE(f.FRecordChanged);
    // No CronID is given until a save succeeds.
    EXPECT_EQ(f.FSchedule.CronID, 0);

    // Asked to save while closing, a failed save keeps the window open.
    bool canClose = true;
    // FormCloseQuery asks, saves, fails again and must leave canClose false; the two further boxes
    // bring the count to three.
    f.FormCloseQuery(&f, canClose);
    EXPECT_FALSE(canClose);
    EXPECT_EQ(boxes.Calls().size(), 3u);
}

TEST_F(Editor, AnEventsFolderThatCannotBeWrittenFailsTheSaveVisibly) {
    // A file named Events stands where the folder should be, so the event cannot be written.
    harness::WriteFile(box.Path("Events"), "not a folder");
    auto form = Make({"N"});
    form->Edit1->SetText("Report");
    ScriptedMessageBoxes boxes({IDOK});
    PressF3(*form);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_NE(boxes.Calls()[0].Text.find("could not write the event file"), std::string::npos);
    EXPECT_TRUE(form->FRecordChanged);
}

// The On Shutdown Settings go to Preferences.ini with an event that runs on
// shutdown: when that file does not take them, the event is saved and the
// settings' failure is said, with the file and the reason.
TEST_F(Editor, OnShutdownSettingsThePreferencesDoNotTakeAreSaid) {
    auto form = Make({"N"});
    form->Edit1->SetText("Park the antenna");
    Choose(form->ComboBox9, "On Shutdown / Logoff");
    const std::string prefs = box.Path("Preferences.ini");
    const std::string before = harness::ReadFile(prefs);
    // Read-only Preferences.ini makes the On Shutdown settings fail while the event itself can
    // still be saved.
    ASSERT_TRUE(SetFileAttributesA(prefs.c_str(), FILE_ATTRIBUTE_READONLY));
    ScriptedMessageBoxes boxes({IDOK});
    PressF3(*form);
    // Restored before any ASSERT, so a failed check does not leave a read-only file in the
    // sandbox.
    SetFileAttributesA(prefs.c_str(), FILE_ATTRIBUTE_NORMAL);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text,
              "The event was saved, but its On Shutdown Settings were not.\r\r" + prefs +
                  ": the file is marked read-only");
    // The event save counts as a success: the flag is cleared though the settings were not
    // written.
    EXPECT_FALSE(form->FRecordChanged);
    EXPECT_NE(
        harness::ReadFile(Store().EventFilePath(form->FSchedule.CronID)).find("TaskName=Park the antenna"),
        std::string::npos);
    // Preferences.ini keeps its old bytes.
    EXPECT_EQ(harness::ReadFile(prefs), before);
}

TEST_F(Editor, TypedTextReachesTheFileOnlyAsOneValue) {
    auto form = Make({"N"});
    // Line breaks in the title must not open a new section or key in the saved file.
    form->Edit1->SetText("Job\r\n[Evil]\r\nCronType=99");
    Choose(form->ComboBox9, "Every Hour / Selected Minutes");
    form->Edit18->SetText("00\r\n[Other]");
    PressF3(*form);
    const std::string text = harness::ReadFile(Store().EventFilePath(form->FSchedule.CronID));
    EXPECT_EQ(text.find("\n[Evil]"), std::string::npos);
    EXPECT_EQ(text.find("\n[Other]"), std::string::npos);
    // The stored CronType stays 1, not the 99 typed into the title.
    EXPECT_NE(text.find("CronType=1\r\n"), std::string::npos);
}

TEST_F(Editor, DeleteAsksThenRemovesTheEventAndCloses) {
    TScheduleRec s = NewSchedule(EncodeDate(2025, 4, 1) + EncodeTime(6, 0, 0, 0), scheduler::ctRunApplication,
                                 scheduler::rtOnce, "Old job");
    const std::string path = WriteEvent(s, {});
    auto form = Make({"T", scheduler::CronIDToFileName(s.CronID)});
    // The first delete is answered No and leaves the file; the second is answered Yes and removes
    // it.
    ScriptedMessageBoxes boxes({IDNO, IDYES});
    form->ToolButton4Click(form.get());
    EXPECT_TRUE(harness::FileExists(path));
    form->ToolButton4Click(form.get());
    ASSERT_EQ(boxes.Calls().size(), 2u);
    EXPECT_EQ(boxes.Calls()[1].Text, "Delete current record? Old job");
    EXPECT_EQ(boxes.Calls()[1].Caption, "Confirm");
    EXPECT_FALSE(harness::FileExists(path));
    EXPECT_FALSE(form->FRecordChanged);

    // In the list the command is the list's Delete: no question here.
    auto list = Make({"0"});
    list->ToolButton4Click(list.get());
    EXPECT_EQ(boxes.Calls().size(), 2u);
}

TEST_F(Editor, TheEventTypeShowsItsPanelAloneAndALogonKeepsTheRunnerBeforeLogon) {
    auto form = Make({"N"});
    TfmReminder& f = *form;
    // The panels are made by the type pages; stand-ins show the switching.
    TPanel* made[] = {f.Panel9, f.Panel3};
    if (!made[0]) f.Panel9 = new TPanel(f.TabSheet1);
    if (!made[1]) f.Panel3 = new TPanel(f.TabSheet1);
    Choose(f.ComboBox8, "Popup Reminder");
    EXPECT_TRUE(f.Panel3->Visible());
    EXPECT_FALSE(f.Panel9->Visible());
    EXPECT_TRUE(f.Panel2->Visible());
    // The type change made no change while the title is empty.
    EXPECT_FALSE(f.FRecordChanged); // no title yet
    f.Edit1->SetText("Reminder");
    f.FRecordChanged = false;
    Choose(f.ComboBox8, "Run Application");
    EXPECT_TRUE(f.Panel9->Visible());
    EXPECT_FALSE(f.Panel3->Visible());
    EXPECT_TRUE(f.FRecordChanged);
    f.Panel9 = made[0];
    f.Panel3 = made[1];
    // The logon part runs only where CheckBox74 exists.
    if (f.CheckBox74) {
        f.CheckBox74->SetChecked(false);
        f.FPrefsChanged = false;
        Choose(f.ComboBox8, "Logoff/Logon Computer");
        EXPECT_TRUE(f.CheckBox74->Checked());
        EXPECT_TRUE(f.FPrefsChanged);
    }
}

} // namespace

namespace {

TEST_F(Editor, SaveAndExitClosesOnlyOnceTheEventIsSaved) {
    auto form = Make({"N"});
    TfmReminder& f = *form;
    bool closed = false;
    // The form's own OnClose is kept and called from the wrapper, so closing works as before while
    // the test records that it happened.
    auto onClose = f.OnClose;
    f.OnClose = [&](TObject* sender, TCloseAction& action) {
        closed = true;
        onClose(sender, action);
    };
    f.Edit1->SetText("Upload");
    // A minute of 99 makes the save fail, so Save and Exit shows one box and the window stays
    // open.
    f.SpinEdit19->SetText("99");
    ScriptedMessageBoxes boxes({IDOK});
    f.ToolButton3Click(&f);
    EXPECT_EQ(boxes.Calls().size(), 1u);
    EXPECT_FALSE(closed);
    f.SpinEdit19->SetText("30");
    // With a valid minute the same command saves, closes and shows no further box.
    f.ToolButton3Click(&f);
    EXPECT_TRUE(closed);
    ASSERT_NE(f.FSchedule.CronID, 0);
    EXPECT_TRUE(harness::FileExists(Store().EventFilePath(f.FSchedule.CronID)));
    EXPECT_EQ(boxes.Calls().size(), 1u);
}

} // namespace
