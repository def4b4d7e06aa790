// The missed-events dialog over an Overdue.flg fixture, in the test process.
#include "unOverdue.h"

#include "core/EventRows.h"
#include "win/Files.h"
#include "win/IniFiles.h"
#include "win/MessageBox.h"

#include "FormTesting.h"
#include "Harness.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace scheduler;
using namespace vcl;

namespace {

// Each test starts from five event files and an Overdue.flg with three sections, all in one
// sandbox directory that the dialog reads as its events directory.
class OverdueDialog : public ::testing::Test {
  protected:
    harness::Sandbox box;
    // Counts calls of the dialog's Terminate callback.
    int terminated = 0;

    // Writes one event's due-time key, title and ExTime under [EventInfo]; B's ExTime falls after
    // its flagged time, and the expectations drop that row.
    void Event(const std::string& file, const std::string& title, const std::string& exTime) {
        TIniFile ini(box.Path(file));
        ini.WriteString("EventInfo", "CronID", "09/03/25 21:00:00");
        ini.WriteString("EventInfo", "TaskName", title);
        ini.WriteString("EventInfo", "ExTime", exTime);
    }
    void SetUp() override {
        Event("A.INI", "Backup", "01/01/01 12:00:00");
        Event("B.INI", "Ran later", "09/03/25 22:30:00");
        Event("C.INI", "Empty due", "01/01/01 12:00:00");
        Event("D.INI", "Future last run", "01/01/99 12:00:00");
        Event("E.INI", "Never due", "01/01/01 12:00:00");
        // Of PromptAfterLogon's entries, only A and D are listed. B ran later, C has no value,
        // Gone.INI has no file, E's date has a four-digit year, and one line is no key at all.
        // OnStartup and AfterLogon are there to prove they are left untouched.
        harness::WriteFile(box.Path("Overdue.flg"),
                           "[OnStartup]\r\nA.INI=09/03/25 22:00:00\r\n"
                           "[PromptAfterLogon]\r\n"
                           "A.INI=09/03/25 22:00:00\r\n"
                           "B.INI=09/03/25 22:00:00\r\n"
                           "this line is no entry\r\n"
                           "C.INI=\r\n"
                           "Gone.INI=09/03/25 22:00:00\r\n"
                           "E.INI=01/01/2001 12:00:00\r\n"
                           "D.INI=10/03/25 06:00:00\r\n"
                           "[AfterLogon]\r\nD.INI=10/03/25 06:00:00\r\n");
    }
    // Sets Terminate to a counter, so the dialog's request to end is only recorded.
    FormPtr<TfmOverdue> Dialog() {
        auto dialog = MakeForm<TfmOverdue>(nullptr);
        dialog->EventsDir = box.Dir();
        dialog->Terminate = [this] { ++terminated; };
        return dialog;
    }
    std::vector<std::string> Titles(TfmOverdue& d) {
        std::vector<std::string> titles;
        for (int i = 0; i < d.ListView1->Items().Count(); ++i) titles.push_back(d.ListView1->Items()[i]->Caption());
        return titles;
    }
    // "(missing)" as the default tells an absent key apart from an empty value.
    std::string Key(const std::string& file, const std::string& section, const std::string& key) {
        return TIniFile(box.Path(file)).ReadString(section, key, "(missing)");
    }
};

TEST_F(OverdueDialog, ListsOnlyValidEntriesAndEmptiesTheSection) {
    auto dialog = Dialog();
    std::vector<std::string> titles;
    std::string due, file;
    // The hook runs while the dialog is modal, after its rows have been loaded.
    SetModalHook([&](TForm&) {
        titles = Titles(*dialog);
        // Column 0 holds the flagged due time formatted for display, and column 2 holds the
        // event's file name.
        due = dialog->ListView1->Items()[0]->SubItems()[0];
        file = dialog->ListView1->Items()[1]->SubItems()[2];
        EXPECT_EQ(dialog->ListView1->Selected(), dialog->ListView1->Items()[0]);
        // Dismissing all empties PromptAfterLogon, ends the dialog once and marks no event to run.
        dialog->Button3Click(dialog.get()); // Dismiss All
    });
    dialog->ShowModal();
    SetModalHook(nullptr);
    EXPECT_EQ(titles, (std::vector<std::string>{"Backup", "Future last run"}));
    EXPECT_EQ(due, FormatStoredDate("09/03/25 22:00:00", true));
    EXPECT_EQ(file, "D.INI");
    TStringList keys;
    TIniFile(box.Path("Overdue.flg")).ReadSection("PromptAfterLogon", keys);
    EXPECT_EQ(keys.Count(), 0);
    // The runner's other sections are not the dialog's.
    EXPECT_EQ(Key("Overdue.flg", "OnStartup", "A.INI"), "09/03/25 22:00:00");
    EXPECT_EQ(Key("Overdue.flg", "AfterLogon", "D.INI"), "10/03/25 06:00:00");
    EXPECT_EQ(terminated, 1);
    EXPECT_EQ(Key("A.INI", "EventInfo", "RunNowFlag"), "(missing)");
}

TEST_F(OverdueDialog, RunMarksTheSelectedRowsAndKeepsTheOthers) {
    auto dialog = Dialog();
    std::vector<std::string> left;
    SetModalHook([&](TForm&) {
        // Runs only the selected row. A is marked and leaves the list while the dialog stays; the
        // second click runs the row that is left, D, and that ends the dialog once.
        dialog->Button2Click(dialog.get()); // the first row is selected
        left = Titles(*dialog);
        EXPECT_EQ(terminated, 0);
        dialog->Button2Click(dialog.get());
    });
    dialog->ShowModal();
    SetModalHook(nullptr);
    EXPECT_EQ(left, (std::vector<std::string>{"Future last run"}));
    EXPECT_EQ(Key("A.INI", "EventInfo", "RunNowFlag"), "1");
    EXPECT_EQ(Key("A.INI", "EventInfo", "RunNowDelete"), "0");
    EXPECT_EQ(Key("D.INI", "EventInfo", "RunNowFlag"), "1");
    EXPECT_EQ(Key("B.INI", "EventInfo", "RunNowFlag"), "(missing)");
    // A run also creates Update.flg and names the marked file in UpdateFiles.flg.
    EXPECT_TRUE(FileExists(box.Path("Update.flg")));
    EXPECT_NE(harness::ReadFile(box.Path("UpdateFiles.flg")).find("A.INI"), std::string::npos);
    EXPECT_EQ(terminated, 1);
}

// A missed event whose file cannot be marked will not run: the operator hears
// which and why, once, and the others are marked.
TEST_F(OverdueDialog, RunAllNamesTheEventsWhoseFilesCouldNotBeMarked) {
    const std::string a = box.Path("A.INI");
    const std::string before = harness::ReadFile(a);
    auto dialog = Dialog();
    ScriptedMessageBoxes boxes({IDOK});
    HANDLE held = INVALID_HANDLE_VALUE;
    SetModalHook([&](TForm&) {
        // Held once the dialog has read its titles.
        held = CreateFileA(a.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        // Runs every listed row.
        dialog->Button4Click(dialog.get());
    });
    dialog->ShowModal();
    SetModalHook(nullptr);
    CloseHandle(held);
    // All failures are reported together in one message box.
    ASSERT_EQ(boxes.Calls().size(), 1u);
    const std::string& text = boxes.Calls()[0].Text;
    EXPECT_NE(text.find("These events could not be marked to run now:"), std::string::npos) << text;
    EXPECT_NE(text.find("Backup (A.INI): another program holds the event file open"), std::string::npos) << text;
    // D was marked without trouble, so the message does not name it.
    EXPECT_EQ(text.find("D.INI"), std::string::npos) << text;
    EXPECT_EQ(harness::ReadFile(a), before);
    EXPECT_EQ(Key("D.INI", "EventInfo", "RunNowFlag"), "1");
    EXPECT_EQ(terminated, 1);
}

// The runner's file is changed in place, as the runner writes it; an entry that
// cannot be removed would be offered again at the next logon: the system log
// says why, once, and the entries are listed as ever.
TEST_F(OverdueDialog, AFlagFileThatTakesNoChangeIsLogged) {
    const std::string flags = box.Path("Overdue.flg");
    const std::string before = harness::ReadFile(flags);
    TLogs logs;
    logs.LogFile = box.Path("System.log");
    // Another program reads it and lets nobody write meanwhile.
    HANDLE held = CreateFileA(flags.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    auto dialog = Dialog();
    dialog->Logs = &logs;
    std::vector<std::string> titles;
    SetModalHook([&](TForm&) {
        titles = Titles(*dialog);
        dialog->Button3Click(dialog.get());
    });
    dialog->ShowModal();
    SetModalHook(nullptr);
    CloseHandle(held);
    EXPECT_EQ(titles, (std::vector<std::string>{"Backup", "Future last run"}));
    EXPECT_EQ(harness::ReadFile(flags), before);
    const std::string log = harness::ReadFile(logs.LogFile);
    // Only the end of the log line is compared; whatever comes before the comma is not checked.
    const std::string line =
        ",Error Saving Missed Events: " + flags + ": another program holds the file open\r\n";
    ASSERT_GE(log.size(), line.size()) << log;
    EXPECT_EQ(log.substr(log.size() - line.size()), line) << log;
    // Exactly one newline means the failure is logged once.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
}

TEST_F(OverdueDialog, NothingValidClosesAtOnce) {
    // Neither entry is valid: B ran after its flagged time, and C has no value.
    harness::WriteFile(box.Path("Overdue.flg"), "[PromptAfterLogon]\r\nB.INI=09/03/25 22:00:00\r\nC.INI=\r\n");
    auto dialog = Dialog();
    bool shownWithRows = false;
    SetModalHook([&](TForm&) { shownWithRows = dialog->ListView1->Items().Count() > 0; });
    dialog->ShowModal();
    SetModalHook(nullptr);
    EXPECT_FALSE(shownWithRows);
    // At least once: an empty dialog may ask to end more than once.
    EXPECT_GE(terminated, 1);
    TStringList keys;
    TIniFile(box.Path("Overdue.flg")).ReadSection("PromptAfterLogon", keys);
    // The invalid entries are still removed from the section.
    EXPECT_EQ(keys.Count(), 0);
}

} // namespace
