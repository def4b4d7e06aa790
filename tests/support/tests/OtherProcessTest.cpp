// The harness reads and drives the controls of another process: its own small
// window on the class-library stand-in.
#include "Harness.h"

#include <gtest/gtest.h>

#include <commctrl.h>

using namespace harness;

namespace {

// Each test gets its own sandbox and its own copy of harnessviews.exe, which logs what it handled
// to "harnessviews.log" in the sandbox; the tests wait on that log.
class OtherProcess : public ::testing::Test {
protected:
    void SetUp() override {
        // The sandbox folder is passed as the program's third argument, and the log is read from
        // that same folder.
        program = std::make_unique<Program>(box.Copy(BinDir() + "\\harnessviews.exe"), std::vector<std::string>{},
                                            box.Dir());
        window = WaitForWindow("Harness views", "TStationViews", program->Pid());
        ASSERT_NE(window, nullptr);
        // Found as soon as it exists: wait until the form is built and shown.
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(window) != FALSE; }));
    }
    // The predicate is checked over and over inside waits; each check reads the whole log again.
    // Matching the text with the newline after it means it must end a line, so "page 1" does not
    // match a line such as "page 10".
    std::function<bool()> LogHas(const std::string& line) {
        return [this, line] { return ReadFile(box.Path("harnessviews.log")).find(line + "\n") != std::string::npos; };
    }
    // Waits with the default bound; false when the line never appears.
    bool Logged(const std::string& line) { return WaitUntil(LogHas(line)); }
    // Declared before program, so the program is destroyed first and ends before its sandbox goes.
    Sandbox box;
    std::unique_ptr<Program> program;
    HWND window = nullptr;
};

} // namespace

TEST_F(OtherProcess, ReadsListViewRowsWithSubItemsChecksAndSelection) {
    HWND list = FindControl(window, WC_LISTVIEWA);
    ASSERT_NE(list, nullptr);
    std::vector<ListRow> rows = ListViewRows(list);
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].Cells, (std::vector<std::string>{"G:", "\\\\server\\share"}));
    EXPECT_EQ(rows[1].Cells, (std::vector<std::string>{"H:", "\\\\server\\home"}));
    // A row with no sub-item text still gets one cell per column, here an empty string.
    EXPECT_EQ(rows[2].Cells, (std::vector<std::string>{"K:", ""}));
    EXPECT_TRUE(rows[0].Checked);
    EXPECT_FALSE(rows[1].Checked);
    EXPECT_FALSE(rows[0].Selected);
    EXPECT_TRUE(rows[1].Selected);
}

TEST_F(OtherProcess, ReadsTreeNodesInDisplayOrderWithTheirLevels) {
    HWND tree = FindControl(window, WC_TREEVIEWA);
    ASSERT_NE(tree, nullptr);
    std::vector<TreeNodeText> nodes = TreeNodes(tree);
    // Five nodes, collapsed ones included, each parent followed by its children; Archive comes
    // after Office's branch and is back at level 0.
    ASSERT_EQ(nodes.size(), 5u);
    const std::pair<const char*, int> expected[] = {
        {"All Sections", 0}, {"Station", 1}, {"Receiver", 2}, {"Office", 1}, {"Archive", 0}};
    for (size_t i = 0; i < nodes.size(); ++i) {
        EXPECT_EQ(nodes[i].Text, expected[i].first) << i;
        EXPECT_EQ(nodes[i].Level, expected[i].second) << i;
    }
}

TEST_F(OtherProcess, SwitchesATabSoThatItsOwnerHearsTheChangeAndMayRefuseIt) {
    HWND tabs = FindControl(window, WC_TABCONTROLA);
    ASSERT_NE(tabs, nullptr);
    EXPECT_TRUE(SelectTab(tabs, 1));
    EXPECT_TRUE(Logged("page 1"));
    EXPECT_EQ(SelectedTab(tabs), 1);
    EXPECT_TRUE(SelectTab(tabs, 2));
    EXPECT_TRUE(Logged("page 2"));
    // While "Locked" (tab 2) is shown, the owner refuses TCN_SELCHANGING, so the switch fails and
    // tab 2 stays selected.
    EXPECT_FALSE(SelectTab(tabs, 0)); // the owner keeps "Locked"
    EXPECT_EQ(SelectedTab(tabs), 2);
    // There is no tab 7, so this index is rejected.
    EXPECT_FALSE(SelectTab(tabs, 7));
}

TEST_F(OtherProcess, RunsMenuCommandsByCaptionPath) {
    MenuItemState run = MenuItem(window, "Action|Run Now");
    EXPECT_TRUE(run.Found && run.Enabled && run.Visible);
    // The '&' marks are ignored, so this names the same item as "Action|Run Now".
    EXPECT_TRUE(RunMenuCommand(window, "&Action|&Run Now"));
    EXPECT_TRUE(Logged("run now"));
    EXPECT_FALSE(RunMenuCommand(window, "Action|Disabled"));
    EXPECT_FALSE(MenuItem(window, "Action|Disabled").Enabled);
    EXPECT_FALSE(RunMenuCommand(window, "Action|Hidden"));
    EXPECT_FALSE(MenuItem(window, "Action|No Such Item").Found);
    // Paths start at the menu bar, so a submenu item's caption alone is not found.
    EXPECT_FALSE(MenuItem(window, "Run Now").Found);
}

TEST_F(OtherProcess, PostsKeysWithModifiersToAControl) {
    HWND edit = FindControl(window, "Edit");
    ASSERT_NE(edit, nullptr);
    // Ctrl and Shift stay held until the log shows virtual key 66 ('B') with both; on failure the
    // log is printed.
    EXPECT_TRUE(PressKeys(edit, {'B'}, kCtrl | kShift, LogHas("key 66 shift ctrl")))
        << ReadFile(box.Path("harnessviews.log"));
    // Without modifiers the keys are only posted, so the next line waits for VK_F4 (115) to be
    // logged.
    EXPECT_TRUE(PressKeys(edit, {VK_F4}));
    EXPECT_TRUE(Logged("key 115"));
    // A shortcut of the form's menu takes Ctrl+R before the edit sees it.
    EXPECT_TRUE(PressKeys(edit, {'R'}, kCtrl, LogHas("run now"))) << ReadFile(box.Path("harnessviews.log"));
}

TEST_F(OtherProcess, AnswersAMessageBoxAndAFileDialog) {
    ASSERT_TRUE(RunMenuCommand(window, "Ask|Question..."));
    HWND box1 = WaitForDialog(program->Pid(), "Confirm");
    ASSERT_NE(box1, nullptr);
    // The dialog's static texts are joined one per line; this box has one.
    EXPECT_EQ(DialogText(box1), "Delete selected record(s)?");
    EXPECT_TRUE(PressButton(box1, "&No"));
    EXPECT_TRUE(Logged("answer no"));
    EXPECT_TRUE(WaitWindowGone(box1));

    ASSERT_TRUE(RunMenuCommand(window, "Ask|Open..."));
    HWND open = WaitForDialog(program->Pid(), "Choose a file");
    ASSERT_NE(open, nullptr);
    std::string chosen = box.Path("chosen.txt");
    // The file is created before the dialog is answered; the log line must then show its full
    // sandbox path.
    WriteFile(chosen, "x");
    EXPECT_TRUE(AnswerFileDialog(open, chosen));
    EXPECT_TRUE(Logged("open " + chosen));
}
