// An event's editor window of scheduler.exe from the outside: the title is
// changed, F3 saves, and the runner's stand-in hears that events changed.
#include "Harness.h"
#include "OtherProcess.h"

#include "core/StoredForms.h"

#include "rtl/DateUtils.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <vector>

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
    WriteFile(event,
              "[EventInfo]\r\nCronID=12/03/25 12:00:00\r\nCronType=1\r\nTaskName=Backup\r\nRepeatType=8\r\n");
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

    HANDLE held =
        CreateFileA(event.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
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

// An event laid out as a real one: its schedule, its program, its section, the
// network drives and the runner's section after [EventInfo].
const std::string RealEvent = "[EventInfo]\r\nCronID=12/03/25 12:00:00\r\nCronType=1\r\nRepeatType=3\r\n"
                              "KeepRunNow=99\r\nDate=12/03/25\r\nTimeHH=6\r\nTimeMM=15\r\nMultiDays=62\r\n"
                              "TaskName=Backup\r\nExecuted=0\r\nEnabled=1\r\nExTime=01/01/01 12:00:00\r\n"
                              "SectionRef=1002\r\nPosition=004\r\nMapDrives=1\r\nAction2=1\r\n"
                              "ProgramName=\"C:\\Station\\backup.exe\"\r\nParams=\"/all\"\r\n"
                              "WorkingDir=\"C:\\Station\"\r\n[Network]\r\nDrives=S:|\\\\archive\\spectra\r\n"
                              "[EventExecution]\r\nLastRun=0\r\n";

std::string RealEventBase() {
    return scheduler::CronIDToFileName(vcl::EncodeDate(2025, 3, 12) + vcl::EncodeTime(12, 0, 0, 0));
}

// The program and the real event in the sandbox; the event file's path.
std::string SetUpRealEvent(Sandbox& box) {
    box.Copy(BinDir() + "\\scheduler.exe");
    CreateDirectoryA(box.Path("Events").c_str(), nullptr);
    const std::string event = box.Path("Events\\" + RealEventBase() + ".INI");
    WriteFile(event, RealEvent);
    return event;
}

// The names of the keys of a section, in the file's order.
std::vector<std::string> KeyNames(const std::string& path, const std::string& section) {
    std::vector<char> names(32768);
    const DWORD length = GetPrivateProfileStringA(section.c_str(), nullptr, "", names.data(),
                                                  static_cast<DWORD>(names.size()), path.c_str());
    std::vector<std::string> keys;
    for (const char* name = names.data(); name < names.data() + length && *name; name += strlen(name) + 1)
        keys.emplace_back(name);
    return keys;
}

int CountEventFiles(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\*.INI").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return 0;
    int files = 0;
    do {
        ++files;
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return files;
}

std::string ProfileValue(const std::string& path, const std::string& section, const std::string& key) {
    char value[2048] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "<none>", value, sizeof value, path.c_str());
    return value;
}

// An editor opened while the runner rewrites the event in place (its stand-in
// writing throughout the load) loads the whole event every time, and its save
// changes only what the operator changed: every other key keeps its value.
TEST(EditorWindow, BesideTheRunnersInPlaceWritesAnEditorLoadsTheWholeEventAndSavesOnlyItsChange) {
    Sandbox box;
    const std::string base = RealEventBase();
    const std::string event = SetUpRealEvent(box);

    RunnerInPlace runner(event, false);
    std::map<std::string, std::string> kept; // every [EventInfo] key but the title, as the editor writes it
    constexpr int Rounds = 6;
    for (int r = 0; r <= Rounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        const std::string title = r == 0 ? "Backup" : "Backup " + std::to_string(r);
        // The first save, with the runner quiet, is the editor's own form of the event.
        if (r > 0) runner.Write();
        Program editor(box.Path("scheduler.exe"), {"T", base}, box.Dir());
        HWND form = nullptr, edit = nullptr;
        WaitUntil(
            [&] {
                form = FindTopWindow("Vantick - Event " + base, "TfmReminder", editor.Pid());
                edit = form && IsWindowVisible(form) ? FindControl(form, "Edit", title) : nullptr;
                return edit != nullptr || WaitForDialog(editor.Pid(), "Information", 0ms) != nullptr;
            },
            ProgramWait);
        ASSERT_TRUE(edit) << "the title was not loaded";
        // The save itself is made with the runner quiet: a write of the runner's
        // that spans it may put it back (its read and its write are two steps).
        ASSERT_TRUE(runner.Quiet());
        const std::string changed = "Backup " + std::to_string(r + 1);
        Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(changed.c_str()));
        ASSERT_TRUE(PressKeys(edit, {VK_F3}));
        HWND said = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            said = WaitForDialog(editor.Pid(), "", 0ms);
            return said || ProfileValue(event, "EventInfo", "TaskName") == changed;
        })) << ReadFile(event);
        ASSERT_FALSE(said) << DialogText(said);
        Post(form, WM_KEYDOWN, VK_ESCAPE, 0x00010001);
        EXPECT_TRUE(editor.WaitExit(ProgramWait));
        EXPECT_EQ(CountEventFiles(box.Path("Events")), 1) << "no new event";
        std::map<std::string, std::string> now = {
            {"[Network] Drives", ProfileValue(event, "Network", "Drives")}};
        for (const std::string& key : KeyNames(event, "EventInfo"))
            if (key != "TaskName") now[key] = ProfileValue(event, "EventInfo", key);
        if (r == 0) {
            kept = now;
            EXPECT_EQ(kept["SectionRef"], "1002");
            EXPECT_EQ(kept["ProgramName"], "C:\\Station\\backup.exe");
            EXPECT_NE(kept["[Network] Drives"].find("S:|\\\\archive\\spectra"), std::string::npos);
            continue;
        }
        EXPECT_EQ(now, kept) << ReadFile(event);
    }
    EXPECT_GT(runner.Writes(), Rounds) << "the runner wrote throughout";
}

// An event file that another program keeps open for writing through the whole
// wait is not loaded: the editor says so and closes, and neither writes the
// window's defaults over the event nor makes a new event of them.
TEST(EditorWindow, AnEventThatCannotBeReadWholeIsSaidAndNothingIsSaved) {
    Sandbox box;
    const std::string base = RealEventBase();
    const std::string event = SetUpRealEvent(box);
    // Open as the profile functions open a file they write in place.
    HANDLE writer = CreateFileA(event.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);

    Program editor(box.Path("scheduler.exe"), {"T", base}, box.Dir());
    HWND message = WaitForDialog(editor.Pid(), "Information", ProgramWait);
    ASSERT_TRUE(message);
    const std::string text = DialogText(message);
    EXPECT_NE(text.find("The event was not loaded."), std::string::npos) << text;
    EXPECT_NE(text.find("Vantick could not read the event file " + event + "."), std::string::npos) << text;
    EXPECT_NE(text.find("Another program kept the event file open for writing."), std::string::npos) << text;
    CloseHandle(writer);
    ASSERT_TRUE(PressButton(message, "OK"));
    EXPECT_TRUE(editor.WaitExit(ProgramWait));
    EXPECT_EQ(ReadFile(event), RealEvent);
    EXPECT_EQ(CountEventFiles(box.Path("Events")), 1) << "no new event";
}

} // namespace
