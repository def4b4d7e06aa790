// The list window of scheduler.exe from the outside: its export through the
// system's save dialog and its restore through the shell's folder browser, on a
// full disk and with room, and the section browser: stale references reset after
// the first load, a new section made through the tree's menu and the caption
// dialog, the filter it sets; a rename on a full disk, said and not made.
// (More of backup and restore runs against the scripted folder dialog in
// SectionBrowserTest.cpp.)
#include "Harness.h"
#include "OtherProcess.h"

#include "../../core/tests/StoreRoom.h"

#include <commctrl.h>
#include <cstdio>
#include <gtest/gtest.h>

using namespace harness;

namespace {

constexpr char ListCaption[] = "Vantick - List";

class ListWindowFiles : public ::testing::Test {
  protected:
    ListWindowFiles() {
        box.Copy(BinDir() + "\\scheduler.exe");
        box.CopyPeer("Tickrun.exe");
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        WriteFile(box.Path("Preferences.ini"), "[Preferences]\r\nIndexColumn=1\r\nIndexDirection=0\r\n");
        WriteEvent("20261201.INI", "Copy, then zip", "CronType=1\r\nRepeatType=8\r\nSectionRef=1001\r\n");
        WriteEvent("20261202.INI", "Beta", "CronType=0\r\nRepeatType=8\r\nSectionRef=1007\r\n");
        WriteEvent("20261203.INI", "Gamma", "CronType=1\r\nRepeatType=0\r\n");
        WriteFile(box.Path("Sections.ini"),
                  "[SectionInfo]\r\nNextSectionRef=1002\r\n[1001]\r\nCaption=Archive\r\n");
    }

    void WriteEvent(const std::string& name, const std::string& title, const std::string& keys) {
        WriteFile(box.Path("Events\\" + name), "[EventInfo]\r\nCronID=" + name.substr(6, 2) +
                                                   "/12/26\r\nTaskName=" + title + "\r\n" + keys);
    }

    // The list window once it shows the three events.
    void Start() {
        program = std::make_unique<Program>(box.Path("scheduler.exe"), std::vector<std::string>{}, box.Dir());
        ASSERT_TRUE(WaitUntil(
            [&] {
                form = FindTopWindow(ListCaption, "TfmReminder", program->Pid());
                list = form && IsWindowVisible(form) ? FindControl(form, "SysListView32") : nullptr;
                return list && ListViewRows(list).size() == 3;
            },
            ProgramWait));
        tree = FindControl(form, "SysTreeView32");
        ASSERT_TRUE(tree);
    }

    // Presses the button of the next message box of that text.
    void Answer(const std::string& text, const std::string& button) {
        HWND box = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            box = FindTopWindow("Information", "#32770", program->Pid());
            return box && IsWindowVisible(box) && DialogText(box).find(text) != std::string::npos;
        })) << (box ? DialogText(box) : "no box");
        ASSERT_TRUE(PressButton(box, button));
        ASSERT_TRUE(WaitWindowGone(box));
    }

    // Exports to the file through the notice and the save dialog, saying yes when
    // the dialog asks to replace it.
    void ExportTo(const std::string& file, bool replace) {
        ASSERT_TRUE(RunMenuCommand(form, "Action|Export List to File"));
        ASSERT_NO_FATAL_FAILURE(
            Answer("Please note, the Export command does NOT create a backup copy", "OK"));
        HWND save = WaitForDialog(program->Pid(), "Export Event List");
        ASSERT_TRUE(save);
        ASSERT_TRUE(AnswerFileDialog(save, file));
        if (!replace) return;
        HWND prompt = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            for (HWND wnd : TopLevelWindows(program->Pid()))
                if (wnd != save && ClassOf(wnd) == "#32770" && IsWindowVisible(wnd))
                    for (HWND button : Controls(wnd, "Button"))
                        if (WindowText(button) == "&Yes" || WindowText(button) == "Yes") prompt = wnd;
            return prompt != nullptr;
        }));
        ASSERT_TRUE(PressButton(prompt, "Yes"));
    }

    // Runs Restore Events from the folder, chosen in the shell's folder browser.
    void RestoreFrom(const std::string& folder) {
        ASSERT_TRUE(RunMenuCommand(form, "Action|Restore Events"));
        ASSERT_NO_FATAL_FAILURE(Answer("This Restore command will copy all the Event .INI", "OK"));
        HWND browser = nullptr;
        ASSERT_TRUE(WaitUntil([&] {
            for (HWND wnd : TopLevelWindows(program->Pid()))
                if (ClassOf(wnd) == "#32770" && IsWindowVisible(wnd) &&
                    DialogText(wnd).find("Choose RESTORE from folder, or click Cancel") != std::string::npos)
                    browser = wnd;
            return browser != nullptr;
        }));
        ASSERT_TRUE(AnswerFolderDialog(browser, folder));
    }

    std::vector<std::string> Titles() {
        std::vector<std::string> titles;
        for (const ListRow& row : ListViewRows(list))
            titles.push_back(row.Cells[1]);
        return titles;
    }

    Sandbox box;
    std::unique_ptr<Program> program;
    HWND form = nullptr, list = nullptr, tree = nullptr;
};

// The export of the three events the list shows, in its order.
constexpr char ListedCsv[] = "Reminder,Beta,,,20261202.INI\r\n"
                             "Application,\"Copy, then zip\",,,20261201.INI\r\n"
                             "Application,Gamma,,<Past,20261203.INI\r\n";

TEST_F(ListWindowFiles, ExportWritesTheListAsCsvThroughTheSaveDialog) {
    ASSERT_NO_FATAL_FAILURE(Start());
    const std::string csv = box.Path("events.csv");
    ASSERT_NO_FATAL_FAILURE(ExportTo(csv, false));
    ASSERT_NO_FATAL_FAILURE(Answer("Export Complete", "OK"));
    EXPECT_EQ(ReadFile(csv), ListedCsv);
}

// A full disk: the export says so, and the older file of that name stays whole.
TEST_F(ListWindowFiles, ExportOnAFullDiskSaysSoAndKeepsTheOlderFile) {
    TStoreRoom room(box.Path("room"));
    ASSERT_NO_FATAL_FAILURE(Start());
    // The stale reference of Beta is reset first, with room: on a full disk that
    // reset says so in a box of its own, which would meet the export's boxes.
    ASSERT_TRUE(WaitForFileText(box.Path("Events\\20261202.INI"), "SectionRef=0"));
    room.Set(0);
    const std::string csv = box.Path("events.csv");
    WriteFile(csv, "older export\r\n");
    ASSERT_NO_FATAL_FAILURE(ExportTo(csv, true));
    ASSERT_NO_FATAL_FAILURE(Answer("Export Error", "OK"));
    EXPECT_EQ(ReadFile(csv), "older export\r\n");
    EXPECT_FALSE(TemporaryLeft(box.Dir()));

    // With room the same file is replaced whole; no "Export Complete" came
    // after the error, or the notice would not be the next box.
    room.Enough();
    ASSERT_NO_FATAL_FAILURE(ExportTo(csv, true));
    ASSERT_NO_FATAL_FAILURE(Answer("Export Complete", "OK"));
    EXPECT_EQ(ReadFile(csv), ListedCsv);
}

// Restore on a full disk: the reminder stays the old one, whole, listed and
// enabled; the box names it and does not call the restore complete. With room
// the copy is in place and listed.
TEST_F(ListWindowFiles, RestoreOnAFullDiskLeavesTheEventsAsTheyWere) {
    std::string note;
    while (note.size() < 6000)
        note += "Check the antenna cable before the noon run~~";
    const std::string beta = box.Path("Events\\20261202.INI");
    WriteEvent("20261202.INI", "Beta", "CronType=0\r\nRepeatType=8\r\nText=" + note + "\r\nEnabled=1\r\n");
    const std::string backup = box.Path("backup");
    CreateDirectoryA(backup.c_str(), nullptr);
    WriteFile(backup + "\\20261202.INI", "[EventInfo]\r\nCronID=02/12/26\r\nTaskName=Beta restored\r\n"
                                         "CronType=0\r\nRepeatType=8\r\nText=" +
                                             note + "Restored~~\r\nEnabled=1\r\n");
    const std::string before = ReadFile(beta);
    TStoreRoom room(box.Path("room"));
    room.Set(0);
    ASSERT_NO_FATAL_FAILURE(Start());

    ASSERT_NO_FATAL_FAILURE(RestoreFrom(backup));
    ASSERT_NO_FATAL_FAILURE(Answer(beta + ": there is not enough room on the disk", "OK"));
    EXPECT_EQ(ReadFile(beta), before);
    EXPECT_FALSE(TemporaryLeft(box.Path("Events")));
    // The list was loaded again and shows the event as it was.
    EXPECT_TRUE(WaitUntil([&] {
        return Titles() == std::vector<std::string>{"Beta", "Copy, then zip", "Gamma"};
    }));

    room.Enough();
    ASSERT_NO_FATAL_FAILURE(RestoreFrom(backup));
    ASSERT_NO_FATAL_FAILURE(Answer("Restore Complete", "OK"));
    EXPECT_EQ(ReadFile(beta), ReadFile(backup + "\\20261202.INI"));
    EXPECT_TRUE(WaitUntil([&] {
        return Titles() == std::vector<std::string>{"Beta restored", "Copy, then zip", "Gamma"};
    }));
}

TEST_F(ListWindowFiles, ANewSectionFromTheTreesMenuFiltersTheList) {
    ASSERT_NO_FATAL_FAILURE(Start());
    // The reference to a section that is gone is reset once the rows are listed.
    EXPECT_TRUE(WaitForFileText(box.Path("Events\\20261202.INI"), "SectionRef=0"));
    std::vector<TreeNodeText> nodes;
    WaitUntil([&] { return (nodes = TreeNodes(tree)).size() == 4u + 13 + 16 + 2 + 1; });
    ASSERT_EQ(nodes.size(), 4u + 13 + 16 + 2 + 1);
    EXPECT_EQ(nodes.back().Text, "Archive");

    // A right click below the nodes opens the menu; "New Section..." is its second item.
    RECT client{};
    GetClientRect(tree, &client);
    const LPARAM below = MAKELPARAM(10, client.bottom - 10);
    Post(tree, WM_RBUTTONDOWN, MK_RBUTTON, below);
    ASSERT_TRUE(WaitUntil([&] {
        HWND menu = FindTopWindow("", "#32768", program->Pid());
        return menu && IsWindowVisible(menu);
    }));
    ASSERT_TRUE(PressKeys(tree, {VK_DOWN, VK_DOWN, VK_RETURN}));

    HWND rename = WaitForWindow("Rename", "TfmRename", program->Pid());
    ASSERT_TRUE(rename);
    // Found as soon as it exists; shown once its controls are made and filled.
    ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(rename) != FALSE; }));
    HWND edit = FindControl(rename, "Edit");
    ASSERT_TRUE(edit);
    EXPECT_EQ(WindowText(edit), "New Section");
    const std::string caption = "Night jobs";
    Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(caption.c_str()));
    ASSERT_TRUE(PressButton(rename, "Ok"));
    ASSERT_TRUE(WaitWindowGone(rename));
    Post(tree, WM_RBUTTONUP, 0, below);

    EXPECT_TRUE(WaitUntil([&] { return TreeNodes(tree).back().Text == "Night jobs"; }));
    EXPECT_TRUE(WaitForFileText(box.Path("Sections.ini"), "Caption=Night jobs"));
    EXPECT_TRUE(WaitForFileText(box.Path("Sections.ini"), "NextSectionRef=1003"))
        << ReadFile(box.Path("Sections.ini"));
    // The new section is selected: none of the events is in it.
    EXPECT_TRUE(WaitUntil([&] { return ListViewRows(list).empty(); })) << Titles().size();

    // Back to the first node: every event again.
    ASSERT_TRUE(PressKeys(tree, {VK_HOME}));
    EXPECT_TRUE(WaitUntil([&] {
        return Titles() == std::vector<std::string>{"Beta", "Copy, then zip", "Gamma"};
    }));
}

// A station of 140 sections, one renamed with no room on the disk.
// The box says the section was not renamed and why, Sections.ini stays byte for
// byte and the tree keeps the old caption; with room the rename is made whole.
TEST_F(ListWindowFiles, ARenameOnAFullDiskIsSaidAndLeavesSectionsIniWhole) {
    std::string sections = "[SectionInfo]\r\nNextSectionRef=1141\r\n";
    char caption[32];
    for (int i = 1; i <= 140; ++i) {
        std::snprintf(caption, sizeof caption, "Section %03d", i);
        sections += "[" + std::to_string(1000 + i) + "]\r\nCaption=" + caption + "\r\n";
    }
    WriteFile(box.Path("Sections.ini"), sections);
    TStoreRoom room(box.Path("room.txt"));
    ASSERT_NO_FATAL_FAILURE(Start());
    const size_t fixedNodes = 4u + 13 + 16 + 2;
    ASSERT_TRUE(WaitUntil([&] { return TreeNodes(tree).size() == fixedNodes + 140; }))
        << TreeNodes(tree).size();

    // "Rename" of the first section (below the four collapsed fixed nodes),
    // the fourth item of the tree's menu, with the caption typed in the dialog.
    const auto rename = [&](const std::string& text) {
        ASSERT_TRUE(PressKeys(tree, {VK_HOME}));
        const int height = static_cast<int>(Send(tree, TVM_GETITEMHEIGHT));
        ASSERT_GT(height, 0);
        const LPARAM at = MAKELPARAM(30, 4 * height + height / 2);
        Post(tree, WM_RBUTTONDOWN, MK_RBUTTON, at);
        ASSERT_TRUE(WaitUntil([&] {
            HWND menu = FindTopWindow("", "#32768", program->Pid());
            return menu && IsWindowVisible(menu);
        }));
        ASSERT_TRUE(PressKeys(tree, {VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN}));
        HWND dialog = WaitForWindow("Rename", "TfmRename", program->Pid());
        ASSERT_TRUE(dialog);
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(dialog) != FALSE; }));
        HWND edit = FindControl(dialog, "Edit");
        ASSERT_TRUE(edit);
        EXPECT_EQ(WindowText(edit), "Section 001");
        Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
        ASSERT_TRUE(PressButton(dialog, "Ok"));
        ASSERT_TRUE(WaitWindowGone(dialog));
        Post(tree, WM_RBUTTONUP, 0, at);
    };

    room.Set(0);
    ASSERT_NO_FATAL_FAILURE(rename("Night jobs"));
    HWND message = WaitForDialog(program->Pid(), "Information");
    ASSERT_TRUE(message);
    const std::string said = DialogText(message);
    EXPECT_NE(said.find("The section \"Section 001\" was not renamed."), std::string::npos) << said;
    EXPECT_NE(said.find(box.Path("Sections.ini") + ": there is not enough room on the disk"),
              std::string::npos)
        << said;
    ASSERT_TRUE(PressButton(message, "OK"));
    ASSERT_TRUE(WaitWindowGone(message));
    EXPECT_EQ(ReadFile(box.Path("Sections.ini")), sections);
    EXPECT_EQ(TreeNodes(tree)[fixedNodes].Text, "Section 001");
    EXPECT_FALSE(TemporaryLeft(box.Dir()));

    room.Enough();
    ASSERT_NO_FATAL_FAILURE(rename("Night jobs"));
    EXPECT_TRUE(WaitForFileText(box.Path("Sections.ini"), "Caption=Night jobs"));
    std::string renamed = sections;
    renamed.replace(renamed.find("Caption=Section 001"), 19, "Caption=Night jobs");
    EXPECT_EQ(ReadFile(box.Path("Sections.ini")), renamed);
    EXPECT_TRUE(WaitUntil([&] { return TreeNodes(tree)[fixedNodes].Text == "Night jobs"; }));
}

} // namespace
