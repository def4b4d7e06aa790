// A reminder's editor of scheduler.exe saving onto a disk with little room:
// "Save and Exit" (F4) of a long note shows that the event was not saved, the
// editor stays open with the note, and the event file stays as it was; once
// there is room, the same editor saves the note whole and closes. Run Now of a
// note that cannot be saved runs nothing.
#include "Harness.h"
#include "OtherProcess.h"

#include "../../core/tests/StoreRoom.h"

#include "core/StoredForms.h"

#include "rtl/DateUtils.h"

#include <gtest/gtest.h>

using namespace harness;

namespace {

TEST(EditorFullDisk, SaveAndExitOfALongNoteIsWholeOrNotMade) {
    Sandbox box;
    box.Copy(BinDir() + "\\scheduler.exe");
    box.CopyPeer("Tickrun.exe");
    CreateDirectoryA(box.Path("Events").c_str(), nullptr);
    const std::string base =
        scheduler::CronIDToFileName(vcl::EncodeDate(2025, 3, 12) + vcl::EncodeTime(12, 0, 0, 0));
    const std::string event = box.Path("Events\\" + base + ".INI");
    const std::string before = "[EventInfo]\r\nCronID=12/03/25 12:00:00\r\nCronType=0\r\nTaskName=Tape\r\n"
                               "RepeatType=3\r\nTimeHH=6\r\nTimeMM=15\r\nMultiDays=127\r\n"
                               "ExTime=01/01/01 12:00:00\r\nText=Change the tape~~\r\nBalloonStyle=\r\n"
                               "OriginalEventFile=\r\nSnoozedEvent=0\r\n";
    WriteFile(event, before);
    TStoreRoom drive(box.Path("room.txt"));

    Program runner(box.Path("Tickrun.exe"), {}, box.Dir());
    ASSERT_TRUE(WaitUntil([] { return FindTopWindow("", "Tickrun") != nullptr; }, ProgramWait));
    Program editor(box.Path("scheduler.exe"), {"E", base}, box.Dir());
    HWND form = nullptr, title = nullptr, note = nullptr;
    WaitUntil(
        [&] {
            form = FindTopWindow("Vantick - Event " + base, "TfmReminder", editor.Pid());
            title = form && IsWindowVisible(form) ? FindControl(form, "Edit", "Tape") : nullptr;
            note = nullptr;
            if (title)
                for (HWND edit : Controls(form, "Edit"))
                    if (WindowText(edit).find("Change the tape") != std::string::npos) note = edit;
            return note != nullptr;
        },
        ProgramWait);
    ASSERT_TRUE(note);

    std::string longNote = "Change the tape";
    for (int word = 0; longNote.size() < 20000; ++word)
        longNote += " word" + std::to_string(word);
    Send(note, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(longNote.c_str()));

    for (size_t room : {size_t{0}, size_t{4096}, size_t{12288}}) {
        SCOPED_TRACE("room " + std::to_string(room));
        drive.Set(room);
        ASSERT_TRUE(PressKeys(title, {VK_F4}));
        HWND message = WaitForDialog(editor.Pid(), "Information");
        ASSERT_TRUE(message);
        EXPECT_NE(DialogText(message).find("The event was not saved."), std::string::npos)
            << DialogText(message);
        ASSERT_TRUE(PressButton(message, "OK"));
        ASSERT_TRUE(WaitWindowGone(message));
        EXPECT_TRUE(editor.Running());
        EXPECT_TRUE(IsWindowVisible(form));
        EXPECT_EQ(WindowText(note), longNote) << "the editor keeps the note";
        EXPECT_EQ(ReadFile(event), before);
        EXPECT_FALSE(TemporaryLeft(box.Path("Events")));
    }

    // Run Now of the changed note: room for a mark of the old file, not for the
    // note. The save fails and says so, and the old event is not marked to run.
    drive.Set(4096);
    Send(title, WM_SETTEXT, 0, reinterpret_cast<LPARAM>("Tape and note"));
    ASSERT_TRUE(RunMenuCommand(form, "Action|Run Event Now"));
    HWND message = WaitForDialog(editor.Pid(), "Information");
    ASSERT_TRUE(message);
    EXPECT_NE(DialogText(message).find("The event was not saved."), std::string::npos) << DialogText(message);
    ASSERT_TRUE(PressButton(message, "OK"));
    ASSERT_TRUE(WaitWindowGone(message));
    Send(form, WM_NULL); // answered once the command has ended
    EXPECT_EQ(ReadFile(event), before);

    // With room, a file marked read-only: the box says so, not to check the folder.
    drive.Enough();
    ASSERT_TRUE(SetFileAttributesA(event.c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(PressKeys(title, {VK_F4}));
    message = WaitForDialog(editor.Pid(), "Information");
    ASSERT_TRUE(message);
    EXPECT_NE(DialogText(message).find("The event file is marked read-only."), std::string::npos)
        << DialogText(message);
    EXPECT_EQ(DialogText(message).find("Events folder"), std::string::npos) << DialogText(message);
    ASSERT_TRUE(PressButton(message, "OK"));
    ASSERT_TRUE(WaitWindowGone(message));
    EXPECT_EQ(ReadFile(event), before);
    ASSERT_TRUE(SetFileAttributesA(event.c_str(), FILE_ATTRIBUTE_NORMAL));

    ASSERT_TRUE(PressKeys(title, {VK_F4}));
    ASSERT_TRUE(editor.WaitExit(ProgramWait)) << "saved, the editor closes";
    const std::string saved = ReadFile(event);
    EXPECT_NE(saved.find("\r\nText=" + longNote + "~~\r\n"), std::string::npos);
    for (const char* key : {"\r\nBalloonStyle=\r\n", "\r\nOriginalEventFile=\r\n", "\r\nSnoozedEvent=0\r\n"})
        EXPECT_NE(saved.find(key), std::string::npos) << key;
    EXPECT_EQ(saved.substr(saved.size() - 2), "\r\n");
}

} // namespace
