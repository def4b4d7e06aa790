// An event's editor window of scheduler.exe from the outside: the title is
// changed, F3 saves, and the runner's stand-in hears that events changed.
#include "Harness.h"
#include "OtherProcess.h"

#include "core/StoredForms.h"

#include "rtl/DateUtils.h"

#include <gtest/gtest.h>

using namespace harness;

namespace {

TEST(EditorWindow, F3SavesTheEditedEventAndTellsTheRunner) {
    Sandbox box;
    box.Copy(BinDir() + "\\scheduler.exe");
    box.CopyPeer("Tickrun.exe");
    CreateDirectoryA(box.Path("Events").c_str(), nullptr);
    const std::string base =
        scheduler::CronIDToFileName(vcl::EncodeDate(2025, 3, 12) + vcl::EncodeTime(12, 0, 0, 0));
    const std::string event = box.Path("Events\\" + base + ".INI");
    WriteFile(event,
              "[EventInfo]\r\nCronID=12/03/25 12:00:00\r\nCronType=1\r\nTaskName=Backup\r\nRepeatType=3\r\n"
              "TimeHH=6\r\nTimeMM=15\r\nMultiDays=127\r\nExTime=01/01/01 12:00:00\r\n"
              "[EventExecution]\r\nLastRun=11/03/25 06:15:00\r\n");

    Program runner(box.Path("Tickrun.exe"), {}, box.Dir());
    ASSERT_TRUE(WaitUntil([] { return FindTopWindow("", "Tickrun") != nullptr; }, ProgramWait));
    Program editor(box.Path("scheduler.exe"), {"T", base}, box.Dir());
    HWND form = nullptr, title = nullptr;
    WaitUntil(
        [&] {
            form = FindTopWindow("Vantick - Event " + base, "TfmReminder", editor.Pid());
            title = form && IsWindowVisible(form) ? FindControl(form, "Edit", "Backup") : nullptr;
            return title != nullptr;
        },
        ProgramWait);
    ASSERT_TRUE(title);

    const std::string newTitle = "Backup nightly";
    Send(title, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(newTitle.c_str()));
    ASSERT_TRUE(PressKeys(title, {VK_F3}));
    ASSERT_TRUE(WaitForFileText(event, "TaskName=Backup nightly"));
    // Told once the file is saved whole.
    ASSERT_TRUE(WaitForFileText(box.Path("Tickrun.messages.txt"), "4025"));
    const std::string saved = ReadFile(event);
    EXPECT_NE(saved.find("RepeatType=3\r\n"), std::string::npos);
    EXPECT_NE(saved.find("TimeHH=6\r\n"), std::string::npos);
    EXPECT_NE(saved.find("TimeMM=15\r\n"), std::string::npos);
    EXPECT_NE(saved.find("MultiDays=127\r\n"), std::string::npos);
    // A save hands the event back to the runner afresh.
    EXPECT_EQ(saved.find("[EventExecution]"), std::string::npos);

    // Saved: Esc closes without asking.
    Post(form, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
    EXPECT_TRUE(editor.WaitExit(ProgramWait));
}

// A save while another program holds the event file says so, not that the
// folder cannot be written; the file stays as it was and the window open, and
// once the file is let go the same save is made.
TEST(EditorWindow, ASaveOfAFileAnotherProgramHoldsSaysSoAndKeepsTheEditorOpen) {
    Sandbox box;
    box.Copy(BinDir() + "\\scheduler.exe");
    box.CopyPeer("Tickrun.exe");
    CreateDirectoryA(box.Path("Events").c_str(), nullptr);
    const std::string base =
        scheduler::CronIDToFileName(vcl::EncodeDate(2025, 3, 12) + vcl::EncodeTime(12, 0, 0, 0));
    const std::string event = box.Path("Events\\" + base + ".INI");
    WriteFile(event, "[EventInfo]\r\nCronID=12/03/25 12:00:00\r\nCronType=1\r\nTaskName=Backup\r\nRepeatType=8\r\n");
    const std::string before = ReadFile(event);

    Program editor(box.Path("scheduler.exe"), {"T", base}, box.Dir());
    HWND form = nullptr, title = nullptr;
    WaitUntil(
        [&] {
            form = FindTopWindow("Vantick - Event " + base, "TfmReminder", editor.Pid());
            title = form && IsWindowVisible(form) ? FindControl(form, "Edit", "Backup") : nullptr;
            return title != nullptr;
        },
        ProgramWait);
    ASSERT_TRUE(title);
    const std::string newTitle = "Backup nightly";
    Send(title, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(newTitle.c_str()));

    HANDLE held = CreateFileA(event.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    ASSERT_TRUE(PressKeys(title, {VK_F3}));
    HWND message = WaitForDialog(editor.Pid(), "Information");
    ASSERT_TRUE(message);
    const std::string text = DialogText(message);
    EXPECT_NE(text.find("The event was not saved."), std::string::npos) << text;
    EXPECT_NE(text.find("Another program holds the event file open."), std::string::npos) << text;
    EXPECT_EQ(text.find("Events folder"), std::string::npos) << text;
    ASSERT_TRUE(PressButton(message, "OK"));
    ASSERT_TRUE(WaitWindowGone(message));
    CloseHandle(held);
    EXPECT_EQ(ReadFile(event), before);
    EXPECT_TRUE(IsWindowVisible(form));

    ASSERT_TRUE(PressKeys(title, {VK_F3}));
    EXPECT_TRUE(WaitForFileText(event, "TaskName=Backup nightly"));
}

} // namespace
