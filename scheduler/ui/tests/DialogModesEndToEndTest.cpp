// scheduler.exe started in the reminder, missed-events and about modes, as the
// tray runner starts it, in a sandbox with the runner stand-in beside it.
#include "core/StoredForms.h"

#include "Harness.h"
#include "OtherProcess.h"

#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace harness;
using namespace std::chrono_literals;

namespace {

int MinuteOfDay() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    return now.wHour * 60 + now.wMinute;
}

class DialogModes : public ::testing::Test {
  protected:
    Sandbox box;
    std::string exe;
    std::unique_ptr<Program> runner;

    void SetUp() override {
        exe = box.Copy(BinDir() + "\\scheduler.exe");
        box.CopyPeer("Tickrun.exe");
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        WriteFile(box.Path("Preferences.ini"), "[Preferences]\r\nLogFile=true\r\nLogFileName=" +
                                                   box.Path("Scheduler.log") + "\r\nSnooze=10\r\n");
        runner = std::make_unique<Program>(box.Path("Tickrun.exe"), std::vector<std::string>{}, box.Dir());
        ASSERT_NE(WaitForWindow("", "Tickrun", runner->Pid()), nullptr);
    }

    // An event file as the editor writes it; its name comes from its CronID.
    std::string Reminder(const std::string& cronID, int repeatType, int keepRunNow,
                         const std::string& title) {
        const std::string file = scheduler::CronTextToFileName(cronID) + ".INI";
        WriteFile(box.Path("Events\\" + file),
                  "[EventInfo]\r\nCronID=" + cronID +
                      "\r\nCronType=0\r\nRepeatType=" + std::to_string(repeatType) +
                      "\r\nKeepRunNow=" + std::to_string(keepRunNow) + "\r\nTaskName=" + title +
                      "\r\nText=Check the antenna~~and the receiver~~\r\n"
                      "AutoDelete=0\r\nDate=09/03/25\r\nTimeHH=8\r\nTimeMM=0\r\n"
                      "Enabled=1\r\nExTime=01/01/01 12:00:00\r\n");
        return file;
    }
    std::vector<std::string> EventFiles() {
        std::vector<std::string> names;
        WIN32_FIND_DATAA data;
        HANDLE find = FindFirstFileA(box.Path("Events\\*.INI").c_str(), &data);
        if (find == INVALID_HANDLE_VALUE) return names;
        do
            names.push_back(data.cFileName);
        while (FindNextFileA(find, &data));
        FindClose(find);
        return names;
    }
    // A dialog's window may exist before it is filled and shown: wait for it to show
    // and to answer (on a loaded machine a reading of its text can time out).
    HWND Shown(const std::string& caption, const std::string& className, DWORD pid) {
        HWND wnd = WaitForWindow(caption, className, pid, ProgramWait);
        const auto ready = [&] { return IsWindowVisible(wnd) != FALSE && !WindowText(wnd).empty(); };
        if (!wnd || !WaitUntil(ready, ProgramWait)) return nullptr;
        return wnd;
    }
    std::string Key(const std::string& file, const std::string& section, const std::string& key) {
        char value[256] = {};
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "(missing)", value, sizeof value,
                                 box.Path(file).c_str());
        return value;
    }
};

TEST_F(DialogModes, ReminderSnoozesIntoANewEvent) {
    const std::string file = Reminder("09/03/25 08:00:00", 0, 99, "Antenna");
    Program program(exe, {"R", file}, box.Dir());
    HWND reminder = Shown("", "TfmReminderBox", program.Pid());
    ASSERT_NE(reminder, nullptr);
    EXPECT_EQ(WindowText(reminder).rfind("Scheduler - Reminder (", 0), 0u);
    EXPECT_EQ(WindowText(reminder).back(), ')');
    HWND snooze = FindControl(reminder, "Button", "&Snooze");
    ASSERT_NE(snooze, nullptr);
    EXPECT_TRUE(IsWindowEnabled(snooze));
    const int clickedFrom = MinuteOfDay();
    Post(snooze, BM_CLICK);
    ASSERT_TRUE(program.WaitExit(ProgramWait));
    const int clickedBy = MinuteOfDay();

    const auto files = EventFiles();
    ASSERT_EQ(files.size(), 2u); // a Once reminder without the delete option stays
    std::string copy;
    for (const auto& f : files)
        if (f != file) copy = "Events\\" + f;
    EXPECT_EQ(Key(copy, "EventInfo", "TaskName"), "Antenna(Snoozed)");
    EXPECT_EQ(Key(copy, "EventInfo", "RepeatType"), "0");
    // Due the Snooze minutes of the preferences after the click, whenever between
    // the two readings of the clock it was taken.
    const int dueMinutes =
        std::stoi(Key(copy, "EventInfo", "TimeHH")) * 60 + std::stoi(Key(copy, "EventInfo", "TimeMM"));
    const int ahead = ((dueMinutes - clickedFrom) % 1440 + 1440) % 1440;
    const int clickSpan = ((clickedBy - clickedFrom) % 1440 + 1440) % 1440;
    EXPECT_GE(ahead, 10);
    EXPECT_LE(ahead, 10 + clickSpan);
    EXPECT_NE(ReadFile(box.Path("Scheduler.log")).find(",Reminder Clicked,Antenna"), std::string::npos);
    EXPECT_TRUE(WaitForFileText(box.Path("Tickrun.messages.txt"), "4025\r\n"));
}

TEST_F(DialogModes, RunNowReminderCannotSnoozeAndIsDeletedAfterOk) {
    const std::string file = Reminder("09/03/25 09:00:00", 98, 99, "Antenna");
    Program program(exe, {"R", file}, box.Dir());
    HWND reminder = Shown("", "TfmReminderBox", program.Pid());
    ASSERT_NE(reminder, nullptr);
    HWND snooze = FindControl(reminder, "Button", "&Snooze");
    ASSERT_NE(snooze, nullptr);
    EXPECT_FALSE(IsWindowEnabled(snooze));
    Post(FindControl(reminder, "Button", "&Ok"), BM_CLICK);
    ASSERT_TRUE(program.WaitExit(ProgramWait));
    EXPECT_TRUE(EventFiles().empty());
}

TEST_F(DialogModes, MissedEventsRunAll) {
    const std::string a = Reminder("09/03/25 10:00:00", 3, 99, "Backup");
    const std::string b = Reminder("09/03/25 11:00:00", 3, 99, "Ran later");
    WritePrivateProfileStringA("EventInfo", "ExTime", "10/03/25 06:00:00", box.Path("Events\\" + b).c_str());
    WriteFile(box.Path("Events\\Overdue.flg"),
              "[PromptAfterLogon]\r\n" + a + "=09/03/25 22:00:00\r\n" + b +
                  "=09/03/25 22:00:00\r\nbroken line\r\nGone.INI=09/03/25 22:00:00\r\n");
    Program program(exe, {"O"}, box.Dir());
    HWND dialog = Shown("Missed Events", "TfmOverdue", program.Pid());
    ASSERT_NE(dialog, nullptr);
    HWND list = FindControl(dialog, WC_LISTVIEWA);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(WaitUntil([&] { return Send(list, LVM_GETITEMCOUNT) == 1; }));
    // The section is emptied as soon as the dialog has read it.
    EXPECT_TRUE(WaitUntil([&] { return Key("Events\\Overdue.flg", "PromptAfterLogon", a) == "(missing)"; }));
    Post(FindControl(dialog, "Button", "Run &All"), BM_CLICK);
    ASSERT_TRUE(program.WaitExit(ProgramWait));
    EXPECT_EQ(Key("Events\\" + a, "EventInfo", "RunNowFlag"), "1");
    EXPECT_EQ(Key("Events\\" + b, "EventInfo", "RunNowFlag"), "(missing)");
    EXPECT_NE(ReadFile(box.Path("Events\\UpdateFiles.flg")).find(a), std::string::npos);
    EXPECT_TRUE(FileExists(box.Path("Events\\Update.flg")));
    EXPECT_TRUE(WaitForFileText(box.Path("Tickrun.messages.txt"), "4025\r\n"));
}

// The width a list view gives a text in its own font.
int StringWidth(HWND list, const std::string& text) {
    RemoteMemory memory(list, text.size() + 1);
    if (!memory.Valid() || !memory.Write(text.c_str(), text.size() + 1)) return -1;
    return static_cast<int>(Send(list, LVM_GETSTRINGWIDTHA, 0, reinterpret_cast<LPARAM>(memory.Address())));
}

HWND FocusOf(HWND wnd) {
    GUITHREADINFO info{};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(wnd, nullptr), &info) ? info.hwndFocus : nullptr;
}

// Large fonts: the columns still hold their texts. Enter runs the first event
// (Run is the default button and the list has the focus) and keeps the other.
TEST_F(DialogModes, MissedEventsEnterRunsTheFirst) {
    const std::string a = Reminder("09/03/25 10:00:00", 3, 99, "Backup of the spectra");
    const std::string b = Reminder("09/03/25 11:00:00", 3, 99, "Calibration");
    WriteFile(box.Path("Events\\Overdue.flg"),
              "[PromptAfterLogon]\r\n" + a + "=12/09/25 17:30:00\r\n" + b + "=12/09/25 17:45:00\r\n");
    SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", "120");
    Program program(exe, {"O"}, box.Dir());
    SetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", nullptr);
    HWND dialog = Shown("Missed Events", "TfmOverdue", program.Pid());
    ASSERT_NE(dialog, nullptr);
    HWND list = FindControl(dialog, WC_LISTVIEWA);
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(WaitUntil([&] { return Send(list, LVM_GETITEMCOUNT) == 2; }));
    EXPECT_TRUE(WaitUntil([&] { return FocusOf(dialog) == list; })) << ClassOf(FocusOf(dialog));
    const auto rows = ListViewRows(list);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0].Selected);
    for (const auto& row : rows)
        for (int column = 0; column < 2; ++column) {
            // The list view keeps a margin on each side of a cell's text.
            const int width = static_cast<int>(Send(list, LVM_GETCOLUMNWIDTH, static_cast<WPARAM>(column)));
            EXPECT_GE(width, StringWidth(list, row.Cells[column]) + 12) << row.Cells[column];
        }

    // Enter where the user's key goes: the control with the focus.
    ASSERT_TRUE(PressKeys(FocusOf(dialog), {VK_RETURN}));
    EXPECT_TRUE(WaitUntil([&] { return Key("Events\\" + a, "EventInfo", "RunNowFlag") == "1"; }));
    EXPECT_TRUE(WaitUntil([&] { return Send(list, LVM_GETITEMCOUNT) == 1; }));
    EXPECT_EQ(Key("Events\\" + b, "EventInfo", "RunNowFlag"), "(missing)");
    Post(FindControl(dialog, "Button", "Dismis&s All"), BM_CLICK);
    ASSERT_TRUE(program.WaitExit(ProgramWait));
    EXPECT_EQ(Key("Events\\" + b, "EventInfo", "RunNowFlag"), "(missing)");
}

TEST_F(DialogModes, AboutShowsTheVersionAndEnds) {
    Program program(exe, {"B", "Tickrun"}, box.Dir());
    HWND about = Shown("About", "TfmAbout", program.Pid());
    ASSERT_NE(about, nullptr);
    // The labels are filled as the box is shown, just after its window exists.
    EXPECT_TRUE(WaitUntil([&] { return FindControl(about, "", "Version 4.40") != nullptr; }));
    // The hidden main window carries the caption no other process looks for.
    EXPECT_NE(FindTopWindow("Deskvant - Other", "TfmReminder", program.Pid()), nullptr);
    Post(FindControl(about, "Button", "OK"), BM_CLICK);
    EXPECT_TRUE(program.WaitExit(ProgramWait));
}

} // namespace
