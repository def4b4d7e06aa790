// The popup reminder box and the reminder flow on an event of a sandbox, in the
// test process.
#include "unReminderBox.h"

#include "core/EventStore.h"
#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"
#include "win/Canvas.h"
#include "win/Files.h"
#include "win/IniFiles.h"
#include "win/MessageBox.h"

#include "FormTesting.h"
#include "Harness.h"

#include <gtest/gtest.h>

using namespace scheduler;
using namespace vcl;

namespace {

TEST(ReminderBox, SizesTheMessageAndStartsItsKeyGuard) {
    auto box = MakeForm<TfmReminderBox>(nullptr);
    for (int i = 0; i < 9; ++i) box->colormemo1->Lines().Add("line " + std::to_string(i));
    // A 1 × 1 bitmap carrying the box's font gives the line height h on which all the expected
    // sizes below are built.
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(box->Font());
    const int h = measure.Canvas().TextHeight("M");
    box->Show();
    // Nine lines give a memo ten line heights tall with no scroll bar, and the Ok button sits 20
    // pixels below it.
    EXPECT_EQ(box->colormemo1->Height(), 10 * h);
    EXPECT_EQ(box->colormemo1->ScrollBars(), ssNone);
    EXPECT_EQ(box->Button1->Top(), box->colormemo1->Top() + box->colormemo1->Height() + 20);
    EXPECT_TRUE(box->Timer1->Enabled());
    // Focus starts on Memo1, not on the Ok button.
    EXPECT_TRUE(formtest::PumpUntil([&] { return GetFocus() == box->Memo1->Handle(); }));
    // Keys that reach the Ok button are dropped.
    WORD key = VK_RETURN;
    box->Button1KeyDown(box->Button1, key, 0);
    // Setting the key to 0 swallows it.
    EXPECT_EQ(key, 0);
    // After four timer ticks the guard ends: the timer is stopped and focus moves to Ok.
    for (int tick = 0; tick < 4; ++tick) box->Timer1Timer(box->Timer1);
    EXPECT_FALSE(box->Timer1->Enabled());
    EXPECT_EQ(GetFocus(), box->Button1->Handle());
    box->Hide();

    auto longer = MakeForm<TfmReminderBox>(nullptr);
    for (int i = 0; i < 11; ++i) longer->colormemo1->Lines().Add("x");
    longer->colormemo1->Lines().Add(std::string(300, 'W')); // the 12th line is not measured
    longer->Show();
    // Twelve lines cap the memo at eleven line heights and add a vertical scroll bar; the long
    // twelfth line does not widen the box past 100 pixels.
    EXPECT_EQ(longer->colormemo1->Height(), 11 * h);
    EXPECT_EQ(longer->colormemo1->ScrollBars(), ssVertical);
    EXPECT_LT(longer->colormemo1->Width(), 100);
    longer->Hide();
}

class ReminderFlow : public ::testing::Test {
  protected:
    harness::Sandbox box;
    TLogs logs;
    TEventStore store;
    int notified = 0;

    // The sandbox serves as the events folder and also holds the log. Each notification to the
    // runner only increments the counter.
    void SetUp() override {
        logs.LogFile = box.Path("Scheduler.log");
        store.EventsDir = box.Dir();
        store.Logs = &logs;
        store.NotifyRunner = [this] { ++notified; };
    }
    // Writes a popup reminder titled as given, dated 9 March 2025 at 08:00, with two lines of
    // text, and returns the CronID that SaveNewEvent assigned. The checks in Answer expect the
    // title "Antenna".
    TDateTime Save(uint8_t repeatType, uint8_t keepRunNow, bool autoDelete, const std::string& title) {
        TScheduleRec schedule;
        schedule.CronType = ctPopupReminder;
        schedule.RepeatType = repeatType;
        schedule.KeepRunNow = keepRunNow;
        schedule.TaskName = title;
        TEventKeys keys;
        keys.AutoDelete = autoDelete;
        keys.Text = {"Check the antenna", "and the receiver"};
        EXPECT_TRUE(store.SaveNewEvent(EncodeDateTime(2025, 3, 9, 8, 0, 0, 0), schedule, keys, false));
        return schedule.CronID;
    }
    int Answer(TDateTime cronID, int button, bool* snoozeEnabled = nullptr, int snooze = 5) {
        TReminderFlow flow;
        flow.Store = &store;
        flow.Logs = &logs;
        flow.CronID = cronID;
        flow.SnoozeMinutes = snooze;
        // BeforeShow checks the box's content, records whether Snooze is enabled, and installs a
        // modal hook that ends the box with the chosen result instead of waiting for input. The
        // hook is removed once the flow returns.
        flow.BeforeShow = [&](TfmReminderBox& b) {
            EXPECT_EQ(b.Label1->Caption(), "Antenna");
            EXPECT_EQ(b.colormemo1->Lines().Count(), 2);
            EXPECT_EQ(b.Caption().rfind("Scheduler - Reminder (", 0), 0u);
            if (snoozeEnabled) *snoozeEnabled = b.Button3->Enabled();
            SetModalHook([button](TForm& shown) { shown.SetModalResult(button); });
        };
        const int result = RunReminderFlow(flow);
        SetModalHook(nullptr);
        return result;
    }
    std::vector<std::string> EventFiles() {
        // Holds bare file names, not paths, and is empty when no event file exists.
        std::vector<std::string> names;
        TSearchRec rec;
        if (FindFirst(box.Path("*.INI"), faAnyFile, rec) == 0) {
            do names.push_back(rec.Name);
            while (FindNext(rec) == 0);
            FindClose(rec);
        }
        return names;
    }
};

TEST_F(ReminderFlow, RunNowReminderHasNoSnoozeAndGoesAfterOk) {
    const TDateTime id = Save(rtRunnerMarker, KeepRunNowNone, false, "Antenna");
    bool snooze = true;
    EXPECT_EQ(Answer(id, mrReminderOk, &snooze), mrReminderOk);
    EXPECT_FALSE(snooze);
    // Ok on a run-now reminder with no kept type removes its file and logs the click.
    EXPECT_TRUE(EventFiles().empty());
    EXPECT_NE(harness::ReadFile(logs.LogFile).find(",Reminder Clicked,Antenna"), std::string::npos);
}

TEST_F(ReminderFlow, RunNowOfAKeptTypeRestoresIt) {
    const TDateTime id = Save(rtRunnerMarker, rtEveryDay, false, "Antenna");
    bool snooze = true;
    Answer(id, mrReminderOk, &snooze);
    EXPECT_FALSE(snooze);
    const std::string file = store.EventFilePath(id);
    // The kept type goes back into RepeatType, and KeepRunNow holds the value read back here.
    EXPECT_EQ(TIniFile(file).ReadString("EventInfo", "RepeatType", ""), "3");
    EXPECT_EQ(TIniFile(file).ReadString("EventInfo", "KeepRunNow", ""), "99");
}

// The kept type that cannot be written back is said once the reminder was
// seen, with the event and why; the file keeps the runner's mark.
TEST_F(ReminderFlow, RunNowOfAKeptTypeThatCannotBeRestoredSaysSo) {
    const TDateTime id = Save(rtRunnerMarker, rtEveryDay, false, "Antenna");
    const std::string file = store.EventFilePath(id);
    // The folder refuses every copy a change of the file would be made on.
    std::vector<std::string> copies;
    // Creates 256 directories named after the file, the process id and a counter, so every
    // temporary file name of that pattern is already taken.
    for (int n = 0; n < 256; ++n) {
        copies.push_back(file + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(n) + ".tmp");
        CreateDirectoryA(copies.back().c_str(), nullptr);
    }
    // One scripted OK answers the single report box, whose text is checked below.
    ScriptedMessageBoxes boxes({IDOK});
    Answer(id, mrReminderOk);
    for (const std::string& copy : copies) RemoveDirectoryA(copy.c_str());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const std::string& text = boxes.Calls()[0].Text;
    const std::string name = file.substr(file.find_last_of('\\') + 1);
    EXPECT_NE(text.find("These events could not be set back to their schedule:"), std::string::npos) << text;
    EXPECT_NE(text.find("Antenna (" + name + "): "), std::string::npos) << text;
    EXPECT_EQ(TIniFile(file).ReadString("EventInfo", "RepeatType", ""), "98");
    EXPECT_NE(harness::ReadFile(logs.LogFile).find("Error Restoring Schedule Of Event File: " + name),
              std::string::npos);
}

TEST_F(ReminderFlow, OnceReminderStaysWithoutTheDeleteOption) {
    const TDateTime id = Save(rtOnce, KeepRunNowNone, false, "Antenna");
    // A result of 2 is reported as mrReminderOk, and a one-time event without AutoDelete keeps its
    // file.
    EXPECT_EQ(Answer(id, 2 /* closed from the title bar */), mrReminderOk);
    EXPECT_TRUE(FileExists(store.EventFilePath(id)));
    const TDateTime gone = Save(rtOnce, KeepRunNowNone, true, "Antenna");
    Answer(gone, mrReminderOk);
    EXPECT_FALSE(FileExists(store.EventFilePath(gone)));
}

TEST_F(ReminderFlow, SnoozeSavesADueCopy) {
    const TDateTime id = Save(rtEveryDay, KeepRunNowNone, false, "Antenna");
    const TDateTime before = Now();
    EXPECT_EQ(Answer(id, mrReminderSnooze, nullptr, 70), mrReminderSnooze);
    const auto files = EventFiles();
    ASSERT_EQ(files.size(), 2u);
    std::string copy;
    for (const auto& f : files)
        if (box.Path(f) != store.EventFilePath(id)) copy = box.Path(f);
    TIniFile ini(copy);
    EXPECT_EQ(ini.ReadString("EventInfo", "TaskName", ""), "Antenna(Snoozed)");
    EXPECT_EQ(ini.ReadString("EventInfo", "RepeatType", ""), "0");
    EXPECT_EQ(ini.ReadString("EventInfo", "AutoDelete", ""), "1");
    TDateTime day = 0;
    ASSERT_TRUE(TryStoredTextToDateTime(ini.ReadString("EventInfo", "Date", ""), day));
    // The due moment is the stored date plus (TimeHH × 60 + TimeMM) minutes as a fraction of a
    // day, e.g. 09:30 adds 570/1440.
    const TDateTime due = day + (std::stoi(ini.ReadString("EventInfo", "TimeHH", "0")) * 60 +
                                 std::stoi(ini.ReadString("EventInfo", "TimeMM", "0"))) / MinsPerDay;
    // Stored times have whole minutes, so the lower bound allows one minute less than the 70
    // snoozed.
    EXPECT_GT(due, before + 69 / MinsPerDay);
    EXPECT_LE(due, Now() + 70 / MinsPerDay);
    // The new copy must have been announced to the runner at least once.
    EXPECT_GE(notified, 1);
}

TEST_F(ReminderFlow, EditKeepsTheEventUnlessItIsOneShot) {
    const TDateTime id = Save(rtEveryDay, KeepRunNowNone, true, "Antenna");
    EXPECT_EQ(Answer(id, mrReminderEdit), mrReminderEdit);
    EXPECT_TRUE(FileExists(store.EventFilePath(id)));
    const TDateTime once = Save(rtOneShotReminder, KeepRunNowNone, false, "Antenna");
    EXPECT_EQ(Answer(once, mrReminderEdit), mrReminderEdit);
    // A one-shot reminder's file goes after Edit even with AutoDelete off.
    EXPECT_FALSE(FileExists(store.EventFilePath(once)));
}

// A reminder whose file another program keeps open for writing is not read
// whole: nothing of it is shown, deleted or copied, and that is said.
TEST_F(ReminderFlow, AReminderThatCannotBeReadWholeIsSaidAndLeftAlone) {
    const TDateTime id = Save(rtOneShotReminder, KeepRunNowNone, false, "Antenna");
    const std::string file = store.EventFilePath(id);
    const std::string before = harness::ReadFile(file);
    // The handle shares reading and writing, so the file can still be opened while it stays held
    // for writing.
    HANDLE writer = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // A 200-millisecond wait keeps the failed read short.
    store.ReadWaitMs = 200;
    ScriptedMessageBoxes boxes({IDOK});
    TReminderFlow flow;
    flow.Store = &store;
    flow.Logs = &logs;
    flow.CronID = id;
    flow.BeforeShow = [](TfmReminderBox&) { ADD_FAILURE() << "a reminder was shown"; };
    EXPECT_EQ(RunReminderFlow(flow), mrReminderOk);
    CloseHandle(writer);
    ASSERT_EQ(boxes.Calls().size(), 1u);
    // The lines of the message are separated by single CR characters.
    EXPECT_EQ(boxes.Calls()[0].Text, "The reminder was not shown.\r\rVantick could not read the event file " +
                                         file + ".\rAnother program kept the event file open for writing.");
    // The held file must be unchanged, and no copy may have been made beside it.
    EXPECT_EQ(harness::ReadFile(file), before);
    EXPECT_EQ(EventFiles().size(), 1u);
    EXPECT_NE(harness::ReadFile(logs.LogFile).find("Error Loading Event File: " + file), std::string::npos);
}

} // namespace
