// The list window's commands from the outside: scheduler.exe over a small
// Events folder with the runner's stand-in, driven by keys, clicks and menu
// commands, checked through its rows and the files it leaves.
#include "Harness.h"
#include "OtherProcess.h"

#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>

using namespace harness;

namespace {

constexpr char ListCaption[] = "Vantick - List";

std::string Key(const std::string& path, const std::string& key, const std::string& section = "EventInfo") {
    char value[512] = {};
    GetPrivateProfileStringA(section.c_str(), key.c_str(), "<none>", value, sizeof value, path.c_str());
    return value;
}

// Moves a file's last write ahead, so that its stamp (two-second steps) differs
// from the one the list read.
void TouchAhead(const std::string& path, int seconds) {
    HANDLE file = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart += static_cast<ULONGLONG>(seconds) * 10000000ULL;
    FILETIME ahead{time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &ahead);
    CloseHandle(file);
}

// An event file that cannot be changed: held open without sharing by another
// process (the test's), marked read-only (which the program honours itself:
// the tests run as root, for whom Wine lets a read-only file or folder be
// written), or refused by its folder, where a folder stands in the place of
// every copy of it the program would make. Let go at the end.
class Unchangeable {
  public:
    enum Way { Held, ReadOnly, Refused };
    Unchangeable(const std::string& path, Way way, DWORD pid) : path_(path), way_(way) {
        if (way == Held) {
            file_ = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            return;
        }
        if (way == ReadOnly) {
            readOnly_ = SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY) != FALSE;
            return;
        }
        for (int n = 0; n < 64; ++n) {
            copies_.push_back(path + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp");
            CreateDirectoryA(copies_.back().c_str(), nullptr);
        }
    }
    ~Unchangeable() { Release(); }
    bool Made() const { return way_ == Refused || readOnly_ || file_ != INVALID_HANDLE_VALUE; }
    void Release() {
        if (file_ != INVALID_HANDLE_VALUE) CloseHandle(file_);
        file_ = INVALID_HANDLE_VALUE;
        if (readOnly_) SetFileAttributesA(path_.c_str(), FILE_ATTRIBUTE_NORMAL);
        readOnly_ = false;
        for (const std::string& copy : copies_) RemoveDirectoryA(copy.c_str());
        copies_.clear();
    }
    // What the operator is told.
    const char* Reason() const {
        return way_ == Held       ? "another program holds the event file open"
               : way_ == ReadOnly ? "the event file is marked read-only"
                                  : "check that the Events folder can be written to";
    }
    static const char* Name(Way way) {
        return way == Held ? "held" : way == ReadOnly ? "read-only" : "refused";
    }

  private:
    std::string path_;
    Way way_;
    HANDLE file_ = INVALID_HANDLE_VALUE;
    bool readOnly_ = false;
    std::vector<std::string> copies_;
};

class EventListCommands : public ::testing::Test {
  protected:
    EventListCommands() {
        box.Copy(BinDir() + "\\scheduler.exe");
        box.CopyPeer("Tickrun.exe");
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        // Sorted by title, so that rows lie in a known order.
        WriteFile(box.Path("Preferences.ini"), "[Preferences]\r\nIndexColumn=1\r\nIndexDirection=0\r\n");
    }

    // The event of n December 2026, 08:00, named after its CronID.
    std::string WriteEvent(int n, const std::string& title, const std::string& more = "") {
        const std::string name = "202612" + std::to_string(n) + "800.INI";
        WriteFile(box.Path("Events\\" + name), "[EventInfo]\r\nCronID=0" + std::to_string(n) +
                                                   "/12/26 08:00:00\r\nCronType=1\r\nTaskName=" + title +
                                                   "\r\nRepeatType=8\r\n" + more);
        return name;
    }

    void Start() {
        program = std::make_unique<Program>(box.Path("scheduler.exe"), std::vector<std::string>{}, box.Dir());
        ASSERT_TRUE(WaitUntil(
            [&] {
                form = FindTopWindow(ListCaption, "TfmReminder", program->Pid());
                list = form && IsWindowVisible(form) ? FindControl(form, "SysListView32") : nullptr;
                return list != nullptr;
            },
            ProgramWait));
    }

    std::string Titles() {
        std::string titles;
        for (const ListRow& row : ListViewRows(list))
            titles += row.Cells[1] + (row.Selected ? "* " : " ");
        if (!titles.empty()) titles.pop_back();
        return titles;
    }

    // Waits until the titles (selected ones marked "*") read as expected.
    bool ShowsTitles(const std::string& expected) {
        return WaitUntil([&] { return Titles() == expected; }, 30s);
    }

    RECT ItemRect(int index, int code = LVIR_BOUNDS) {
        RemoteMemory memory(list, sizeof(RECT));
        RECT rect{code, 0, 0, 0};
        memory.Write(&rect, sizeof rect);
        Send(list, LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(memory.Address()));
        memory.Read(&rect, sizeof rect);
        return rect;
    }

    // A click on the row, as the user makes it (the window remembers the row).
    void ClickRow(int index) {
        RECT rect = ItemRect(index, LVIR_LABEL);
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Post(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
        Post(list, WM_LBUTTONUP, 0, at);
        Send(list, WM_NULL);
    }

    // Selects exactly these rows, as Ctrl+clicks would.
    void SelectRows(std::initializer_list<int> indexes) {
        RemoteMemory memory(list, sizeof(LVITEMA));
        auto set = [&](int index, UINT state) {
            LVITEMA item{};
            item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
            item.state = state;
            memory.Write(&item, sizeof item);
            Send(list, LVM_SETITEMSTATE, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(memory.Address()));
        };
        set(-1, 0);
        for (int index : indexes)
            set(index, LVIS_SELECTED | LVIS_FOCUSED);
    }

    int Icon(int index) {
        RemoteMemory memory(list, sizeof(LVITEMA));
        LVITEMA item{};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        memory.Write(&item, sizeof item);
        Send(list, LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(memory.Address()));
        memory.Read(&item, sizeof item);
        return item.iImage;
    }

    // A click on a column's header.
    void ClickColumn(int column) {
        HWND header = reinterpret_cast<HWND>(Send(list, LVM_GETHEADER));
        RemoteMemory memory(header, sizeof(RECT));
        Send(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
             reinterpret_cast<LPARAM>(memory.Address()));
        RECT rect{};
        memory.Read(&rect, sizeof rect);
        const LPARAM at = MAKELPARAM((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
        Post(header, WM_LBUTTONDOWN, MK_LBUTTON, at);
        Post(header, WM_LBUTTONUP, 0, at);
        Send(header, WM_NULL);
    }

    void Reload() { Post(form, 2126); }

    Sandbox box;
    std::unique_ptr<Program> program;
    HWND form = nullptr, list = nullptr;
};

TEST_F(EventListCommands, ARefreshKeepsTheSelectionOnAChangedRowAndMovesOffADeletedOne) {
    WriteEvent(1, "Alpha");
    const std::string beta = WriteEvent(2, "Beta");
    const std::string gamma = WriteEvent(3, "Gamma");
    Start();
    ASSERT_TRUE(ShowsTitles("Alpha* Beta Gamma")) << Titles();

    // The clicked row keeps the selection when its file changes.
    ClickRow(1);
    ASSERT_TRUE(ShowsTitles("Alpha Beta* Gamma")) << Titles();
    WriteEvent(2, "Beta changed");
    TouchAhead(box.Path("Events\\" + beta), 10);
    Reload();
    EXPECT_TRUE(ShowsTitles("Alpha Beta changed* Gamma")) << Titles();

    // A selected last row whose file goes: the row now last takes the selection.
    ClickRow(2);
    ASSERT_TRUE(ShowsTitles("Alpha Beta changed Gamma*")) << Titles();
    DeleteFileA(box.Path("Events\\" + gamma).c_str());
    Reload();
    EXPECT_TRUE(ShowsTitles("Alpha Beta changed*")) << Titles();

    // A file added since is listed and selected.
    WriteEvent(4, "Aardvark");
    Reload();
    EXPECT_TRUE(ShowsTitles("Aardvark* Alpha Beta changed")) << Titles();
}

TEST_F(EventListCommands, AColumnClickSortsAndASecondReversesAndBothAreSaved) {
    WriteEvent(1, "Beta", "ExTime=05/01/24 10:15:00\r\n");
    WriteEvent(2, "Alpha", "ExTime=07/01/24 10:15:00\r\n");
    WriteEvent(3, "Gamma", "ExTime=06/01/24 10:15:00\r\n");
    Start();
    ASSERT_TRUE(ShowsTitles("Alpha* Beta Gamma")) << Titles();
    ClickColumn(2); // Last Run: the most recent first
    EXPECT_TRUE(WaitUntil([&] { return Titles().rfind("Alpha* Gamma Beta", 0) == 0; })) << Titles();
    EXPECT_TRUE(WaitForFileText(box.Path("Preferences.ini"), "IndexColumn=2"));
    ClickColumn(2);
    EXPECT_TRUE(WaitUntil([&] { return Titles() == "Beta Gamma Alpha*"; })) << Titles();
    EXPECT_TRUE(
        WaitUntil([&] { return Key(box.Path("Preferences.ini"), "IndexDirection", "Preferences") == "1"; }));
}

TEST_F(EventListCommands, DeleteAsksThenRemovesTheSelectedFilesAndLogsAndTellsTheRunner) {
    std::vector<std::string> files;
    for (int n = 1; n <= 5; ++n) {
        files.push_back(WriteEvent(n, std::string(1, static_cast<char>('A' + n - 1))));
        WriteFile(box.Path("Events\\" + files.back() + "_LOG.txt"), "log\r\n");
    }
    Start();
    ASSERT_TRUE(ShowsTitles("A* B C D E")) << Titles();

    // Rows 1 and 3; No deletes nothing.
    SelectRows({0, 2});
    ASSERT_TRUE(ShowsTitles("A* B C* D E")) << Titles();
    PressKeys(list, {VK_DELETE});
    HWND confirm = WaitForDialog(program->Pid(), "Confirm");
    ASSERT_TRUE(confirm);
    EXPECT_NE(DialogText(confirm).find("Delete selected record(s)?"), std::string::npos)
        << DialogText(confirm);
    ASSERT_TRUE(PressButton(confirm, "No"));
    ASSERT_TRUE(WaitWindowGone(confirm));
    for (const std::string& file : files)
        EXPECT_TRUE(FileExists(box.Path("Events\\" + file))) << file;
    // The runner was told, and the list's own reload that follows selects the
    // remembered row alone: the rows are chosen again after it.
    EXPECT_TRUE(ShowsTitles("A* B C D E")) << Titles();
    SelectRows({0, 2});
    ASSERT_TRUE(ShowsTitles("A* B C* D E")) << Titles();

    EXPECT_TRUE(
        PressKeys(list, {'D'}, kCtrl, [&] { return (confirm = WaitForDialog(program->Pid(), "Confirm", 0ms)); }));
    ASSERT_TRUE(confirm);
    ASSERT_TRUE(PressButton(confirm, "Yes"));
    // The row now second (formerly the fourth) takes the selection.
    EXPECT_TRUE(ShowsTitles("B D* E")) << Titles();
    for (int i : {0, 2}) {
        EXPECT_FALSE(FileExists(box.Path("Events\\" + files[i])));
        EXPECT_FALSE(FileExists(box.Path("Events\\" + files[i] + "_LOG.txt")));
    }
    for (int i : {1, 3, 4})
        EXPECT_TRUE(FileExists(box.Path("Events\\" + files[i] + "_LOG.txt")));
    // 4025 for each answer, No included.
    EXPECT_TRUE(WaitUntil([&] {
        const std::string heard = ReadFile(box.Path("Tickrun.messages.txt"));
        size_t count = 0;
        for (size_t at = heard.find("4025"); at != std::string::npos; at = heard.find("4025", at + 1))
            ++count;
        return count >= 2;
    })) << ReadFile(box.Path("Tickrun.messages.txt"));
    // Written before the runner is told.
    EXPECT_TRUE(FileExists(box.Path("Events\\Update.flg")));
}

TEST_F(EventListCommands, EditStartsAnEditorOnceAndThenBringsItBack) {
    WriteEvent(1, "Alpha");
    Start();
    ASSERT_TRUE(ShowsTitles("Alpha*")) << Titles();
    const std::string editorCaption = "Vantick - Event 2026121800";
    ASSERT_TRUE(RunMenuCommand(form, "Action|Edit Event"));
    HWND editor = WaitForWindow(editorCaption, "TfmReminder", 0, ProgramWait);
    ASSERT_TRUE(editor);
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(editor) != FALSE; }, ProgramWait));

    // Enter in the list: the same editor, no second one.
    PressKeys(list, {VK_RETURN});
    EXPECT_FALSE(WaitUntil(
        [&] {
            int editors = 0;
            for (HWND w = FindWindowExA(nullptr, nullptr, "TfmReminder", nullptr); w;
                 w = FindWindowExA(nullptr, w, "TfmReminder", nullptr))
                if (WindowText(w) == editorCaption) ++editors;
            return editors > 1;
        },
        3s));
    EXPECT_TRUE(IsWindow(editor));
}

TEST_F(EventListCommands, RunNowMarksEverySelectedFileAndKeepsTheLastSelected) {
    std::vector<std::string> files;
    for (int n = 1; n <= 4; ++n)
        files.push_back(WriteEvent(n, std::string(1, static_cast<char>('A' + n - 1))));
    Start();
    ASSERT_TRUE(ShowsTitles("A* B C D")) << Titles();
    SelectRows({0, 1, 3});
    EXPECT_TRUE(PressKeys(list, {'R'}, kCtrl, [&] { return Titles() == "A B C D*"; })) << Titles();
    const std::string changed = box.Path("Events\\UpdateFiles.flg");
    // Each file is listed as changed before it is marked: wait for the last mark.
    ASSERT_TRUE(WaitUntil([&] {
        return Key(changed, files[3], "ChangedEventFiles") == "1" &&
               Key(box.Path("Events\\" + files[3]), "RunNowDelete") == "0";
    })) << ReadFile(changed);
    for (int i : {0, 1, 3}) {
        const std::string path = box.Path("Events\\" + files[i]);
        EXPECT_EQ(Key(path, "RunNowFlag"), "1") << files[i];
        EXPECT_EQ(Key(path, "RunNowDelete"), "0");
        EXPECT_EQ(Key(path, "Executed"), "0");
        EXPECT_EQ(Key(changed, files[i], "ChangedEventFiles"), "1");
    }
    EXPECT_EQ(Key(box.Path("Events\\" + files[2]), "RunNowFlag"), "<none>");
    EXPECT_EQ(Key(changed, files[2], "ChangedEventFiles"), "<none>");
    EXPECT_TRUE(FileExists(box.Path("Events\\Update.flg")));
}

TEST_F(EventListCommands, DuplicateSavesACopyUnderANewIdentity) {
    const std::string original = WriteEvent(1, "Alpha");
    Start();
    ASSERT_TRUE(ShowsTitles("Alpha*")) << Titles();
    ASSERT_TRUE(PressKeys(list, {'U'}, kCtrl, [&] { return ListViewRows(list).size() == 2; })) << Titles();
    WIN32_FIND_DATAA found;
    std::vector<std::string> names;
    HANDLE search = FindFirstFileA(box.Path("Events\\*.INI").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do
        names.push_back(found.cFileName);
    while (FindNextFileA(search, &found));
    FindClose(search);
    ASSERT_EQ(names.size(), 2u);
    const std::string copy = names[0] == original ? names[1] : names[0];
    const std::string path = box.Path("Events\\" + copy);
    EXPECT_EQ(Key(path, "TaskName"), "Alpha");
    EXPECT_EQ(Key(path, "CronType"), "1");
    // The name is the digits of the new CronID.
    std::string digits;
    for (char c : Key(path, "CronID"))
        if (isdigit(static_cast<unsigned char>(c))) digits += c;
    EXPECT_NE(Key(path, "CronID"), Key(box.Path("Events\\" + original), "CronID"));
    EXPECT_FALSE(digits.empty());
    for (const ListRow& row : ListViewRows(list))
        EXPECT_EQ(row.Cells[1], "Alpha");
}

TEST_F(EventListCommands, F4DisablesAnEnabledRowAndEnablesItAgain) {
    const std::string file = WriteEvent(1, "Alpha");
    WriteEvent(2, "Beta", "Enabled=0\r\n");
    Start();
    ASSERT_TRUE(ShowsTitles("Alpha* Beta")) << Titles();
    EXPECT_EQ(Icon(0), 1);
    EXPECT_EQ(Icon(1), 0);
    const std::string path = box.Path("Events\\" + file);

    PressKeys(list, {VK_F4});
    EXPECT_TRUE(WaitUntil([&] { return Key(path, "Enabled") == "0"; }));
    EXPECT_TRUE(WaitUntil([&] { return Icon(0) == 0; })) << Icon(0);
    PressKeys(list, {VK_F4});
    EXPECT_TRUE(WaitUntil([&] { return Key(path, "Enabled") == "1"; }));
    EXPECT_TRUE(WaitUntil([&] { return Icon(0) == 1; })) << Icon(0);
    EXPECT_EQ(Icon(1), 0);
    EXPECT_EQ(Key(path, "NextRun"), "");
}

// A switch that cannot change a file names the event and why in one box, the
// other rows switch, and the row shows what its file still holds.
TEST_F(EventListCommands, ASwitchThatCannotChangeAFileSaysWhichEventAndWhyAndTheRowShowsTheFile) {
    for (Unchangeable::Way way : {Unchangeable::Held, Unchangeable::ReadOnly, Unchangeable::Refused}) {
        SCOPED_TRACE(Unchangeable::Name(way));
        const std::string alpha = WriteEvent(1, "Alpha"), beta = WriteEvent(2, "Beta");
        const std::string alphaPath = box.Path("Events\\" + alpha), betaPath = box.Path("Events\\" + beta);
        const std::string before = ReadFile(alphaPath);
        WritePrivateProfileStringA("Preferences", "LogFileName", box.Path("LogFile.TXT").c_str(),
                                   box.Path("Preferences.ini").c_str());
        Start();
        ASSERT_TRUE(ShowsTitles("Alpha* Beta")) << Titles();
        SelectRows({0, 1});
        ASSERT_TRUE(ShowsTitles("Alpha* Beta*")) << Titles();

        Unchangeable unchangeable(alphaPath, way, program->Pid());
        ASSERT_TRUE(unchangeable.Made());
        PressKeys(list, {VK_F4});
        HWND box1 = WaitForDialog(program->Pid(), "Information");
        ASSERT_TRUE(box1);
        const std::string text = DialogText(box1);
        EXPECT_NE(text.find("These events could not be disabled:"), std::string::npos) << text;
        EXPECT_NE(text.find("Alpha (" + alpha + "): "), std::string::npos) << text;
        EXPECT_NE(text.find(unchangeable.Reason()), std::string::npos) << text;
        EXPECT_EQ(text.find("Beta"), std::string::npos) << text;
        ASSERT_TRUE(PressButton(box1, "OK"));
        ASSERT_TRUE(WaitWindowGone(box1));

        EXPECT_TRUE(WaitUntil([&] { return Icon(1) == 0; })) << Icon(1);
        EXPECT_EQ(Icon(0), 1);
        EXPECT_EQ(Key(betaPath, "Enabled"), "0");
        EXPECT_NE(ReadFile(box.Path("LogFile.TXT")).find("Error Disabling Event File: " + alpha + ": "),
                  std::string::npos)
            << ReadFile(box.Path("LogFile.TXT"));
        unchangeable.Release();
        EXPECT_EQ(ReadFile(alphaPath), before);

        // Read again (the new file shows the refresh ran), the rows still show their files.
        const std::string gamma = WriteEvent(3, "Gamma");
        PressKeys(list, {VK_F5});
        EXPECT_TRUE(WaitUntil([&] { return ListViewRows(list).size() == 3; })) << Titles();
        EXPECT_EQ(Icon(0), 1);
        EXPECT_EQ(Icon(1), 0);

        program.reset();
        for (const std::string& name : {alpha, beta, gamma}) DeleteFileA(box.Path("Events\\" + name).c_str());
        DeleteFileA(box.Path("LogFile.TXT").c_str());
    }
}

// Run Now on a file that cannot be marked: named with its reason, the other row
// marked, the file as it was.
TEST_F(EventListCommands, RunNowThatCannotMarkAFileSaysWhichEventAndWhy) {
    for (Unchangeable::Way way : {Unchangeable::Held, Unchangeable::Refused}) {
        SCOPED_TRACE(Unchangeable::Name(way));
        const std::string alpha = WriteEvent(1, "Alpha"), beta = WriteEvent(2, "Beta");
        const std::string alphaPath = box.Path("Events\\" + alpha), betaPath = box.Path("Events\\" + beta);
        const std::string before = ReadFile(alphaPath);
        WritePrivateProfileStringA("Preferences", "LogFileName", box.Path("LogFile.TXT").c_str(),
                                   box.Path("Preferences.ini").c_str());
        Start();
        ASSERT_TRUE(ShowsTitles("Alpha* Beta")) << Titles();
        SelectRows({0, 1});
        ASSERT_TRUE(ShowsTitles("Alpha* Beta*")) << Titles();

        Unchangeable unchangeable(alphaPath, way, program->Pid());
        ASSERT_TRUE(unchangeable.Made());
        HWND box1 = nullptr;
        EXPECT_TRUE(PressKeys(list, {'R'}, kCtrl,
                              [&] { return (box1 = WaitForDialog(program->Pid(), "Information", 0ms)); }));
        ASSERT_TRUE(box1);
        const std::string text = DialogText(box1);
        EXPECT_NE(text.find("These events could not be marked to run now:"), std::string::npos) << text;
        EXPECT_NE(text.find("Alpha (" + alpha + "): "), std::string::npos) << text;
        EXPECT_NE(text.find(unchangeable.Reason()), std::string::npos) << text;
        EXPECT_EQ(text.find("Beta"), std::string::npos) << text;
        ASSERT_TRUE(PressButton(box1, "OK"));
        ASSERT_TRUE(WaitWindowGone(box1));

        EXPECT_EQ(Key(betaPath, "RunNowFlag"), "1");
        EXPECT_NE(ReadFile(box.Path("LogFile.TXT")).find("Error Marking Event File To Run Now: " + alpha + ": "),
                  std::string::npos)
            << ReadFile(box.Path("LogFile.TXT"));
        unchangeable.Release();
        EXPECT_EQ(ReadFile(alphaPath), before);
        // The reload that follows shows Beta to run now, Alpha as its file says.
        EXPECT_TRUE(WaitUntil([&] {
            const std::vector<ListRow> rows = ListViewRows(list);
            return rows.size() == 2 && rows[1].Cells[3] == ">Run Now";
        })) << ListViewRows(list).size();
        EXPECT_NE(ListViewRows(list)[0].Cells[3], ">Run Now");

        program.reset();
        DeleteFileA(alphaPath.c_str());
        DeleteFileA(betaPath.c_str());
        DeleteFileA(box.Path("LogFile.TXT").c_str());
    }
}

// Refresh List reads every file again and shows what it holds, also a row
// whose file changed without a new stamp.
TEST_F(EventListCommands, RefreshListShowsWhatEachFileHoldsEvenUnderAnUnchangedStamp) {
    const std::string file = WriteEvent(1, "Alpha");
    const std::string path = box.Path("Events\\" + file);
    Start();
    ASSERT_TRUE(ShowsTitles("Alpha*")) << Titles();
    EXPECT_EQ(Icon(0), 1);

    FILETIME written{};
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    GetFileTime(handle, nullptr, nullptr, &written);
    CloseHandle(handle);
    WritePrivateProfileStringA("EventInfo", "Enabled", "0", path.c_str());
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
    handle = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                         OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(handle, INVALID_HANDLE_VALUE);
    SetFileTime(handle, nullptr, nullptr, &written);
    CloseHandle(handle);

    PressKeys(list, {VK_F5});
    EXPECT_TRUE(WaitUntil([&] { return Icon(0) == 0; })) << Icon(0);
}

// The tray runner writes its keys in place with the profile functions, which
// empty the file and write it again, in the same milliseconds as the list's
// switches and Run Now marks (a thread of the test stands in for it, writing
// throughout each command): the event, laid out as a real one with [Network]
// and the runner's section after [EventInfo], stays whole in its file and in
// the list, and every switch is made or said.
constexpr char CommitEmptyText[] = "the event file is empty";

TEST_F(EventListCommands, TheRunnersInPlaceWritesNeverCostTheEventAndEverySwitchIsMadeOrSaid) {
    const std::string file =
        WriteEvent(1, "Alpha",
                   "Enabled=1\r\nPosition=004\r\nProgramName=\"C:\\Station\\run.exe\"\r\n"
                   "[Network]\r\nDrives=S:|\\\\archive\\spectra\r\n"
                   "[EventExecution]\r\nLastResult=0\r\nLastRun=0\r\n");
    const std::string path = box.Path("Events\\" + file);
    const std::map<std::string, std::string> kept = {{"CronID", "01/12/26 08:00:00"},
                                                     {"CronType", "1"},
                                                     {"TaskName", "Alpha"},
                                                     {"RepeatType", "8"},
                                                     {"Position", "004"},
                                                     {"ProgramName", "C:\\Station\\run.exe"}};
    Start();
    ASSERT_TRUE(ShowsTitles("Alpha*")) << Titles();
    RunnerInPlace runner(path, false);

    constexpr int Rounds = 18;
    int said = 0, undone = 0;
    for (int r = 0; r < Rounds; ++r) {
        SCOPED_TRACE("round " + std::to_string(r));
        const bool runNow = r % 6 == 5;
        const std::string key = runNow ? "RunNowFlag" : "Enabled";
        // The runner cleared the mark of its last run, as it does after one.
        if (runNow) WritePrivateProfileStringA("EventInfo", "RunNowFlag", "0", path.c_str());
        const std::string wanted = runNow ? "1" : Key(path, "Enabled") == "0" ? "1" : "0";
        HWND message = nullptr;
        runner.Write();
        if (runNow)
            PressKeys(list, {'R'}, kCtrl, [&] { return Key(path, key) == wanted; });
        else
            PressKeys(list, {VK_F4});
        WaitUntil(
            [&] {
                return Key(path, key) == wanted ||
                       (message = WaitForDialog(program->Pid(), "Information", 0ms));
            },
            3s);
        ASSERT_TRUE(runner.Quiet());
        if (!message) message = WaitForDialog(program->Pid(), "Information", 0ms);
        for (const auto& [name, value] : kept)
            ASSERT_EQ(Key(path, name), value) << name << ": " << ReadFile(path);
        ASSERT_EQ(Key(path, "Drives", "Network"), "S:|\\\\archive\\spectra") << ReadFile(path);
        ASSERT_EQ(Key(path, "LastResult", "EventExecution"), "0") << ReadFile(path);
        if (message) {
            ++said;
            EXPECT_NE(DialogText(message).find("Alpha (" + file + "): "), std::string::npos)
                << DialogText(message);
            // The file is never empty: a read that found it so met the runner's write half-way.
            EXPECT_EQ(DialogText(message).find(CommitEmptyText), std::string::npos) << DialogText(message);
            ASSERT_TRUE(PressButton(message, "OK"));
            ASSERT_TRUE(WaitWindowGone(message));
        } else if (Key(path, key) != wanted) {
            // Put back by a write of the runner's that began before the change.
            ++undone;
        }
        // Read again with the runner quiet: the row is there and shows its file.
        PressKeys(list, {VK_F5});
        const int icon = Key(path, "Enabled") == "0" ? 0 : 1;
        ASSERT_TRUE(WaitUntil([&] { return ListViewRows(list).size() == 1 && Icon(0) == icon; })) << Titles();
        ClickRow(0);
        ASSERT_TRUE(ShowsTitles("Alpha*")) << Titles();
    }
    EXPECT_GT(runner.Writes(), Rounds) << "the runner wrote throughout";
    // Most switches are made: the runner's stand-in writes far more often than a runner.
    EXPECT_LT(said + undone, Rounds / 2) << said << " said, " << undone << " undone";
}

} // namespace
