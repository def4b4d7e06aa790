// The list window's section browser and file commands, on TfmReminder created
// in the test process over a sandbox: the tree and its sections, the caption
// dialog, a drop of list rows, the filter, stale references; export, backup and
// restore with scripted dialogs.
#include "unRename.h"
#include "unmain.h"

#include "Harness.h"

#include "../../core/tests/StoreRoom.h"

#include "win/Dialogs.h"
#include "win/MessageBox.h"

#include <commctrl.h>
#include <gtest/gtest.h>

using namespace vcl;

namespace {

using MenuCommand = void (TfmReminder::*)(TObject*);

// Each test gets a sandbox with an empty Events folder and a Preferences.ini whose sort order lets
// the tests pick rows by index as Alpha, Beta, Delta, Gamma.
class ListPage : public ::testing::Test {
  protected:
    ListPage() {
        CreateDirectoryA(box.Path("Events").c_str(), nullptr);
        harness::WriteFile(box.Path("Preferences.ini"), "[Preferences]\r\nIndexColumn=1\r\nIndexDirection=0\r\n");
    }
    // Clearing the modal hook keeps a caption answer set in one test from answering a dialog in
    // the next.
    ~ListPage() override { SetModalHook({}); }

    void WriteEvent(const std::string& name, const std::string& title, const std::string& keys) {
        // CronID is the first two characters of the file name followed by "/12/26", so every event
        // written here gets "20/12/26". That is an identity, unlike the files the no-identity test
        // writes by hand.
        harness::WriteFile(box.Path("Events\\" + name),
                           "[EventInfo]\r\nCronID=" + name.substr(0, 2) + "/12/26\r\nTaskName=" + title + "\r\n" + keys);
    }
    // Four events: two of section 1001, one of a section that is gone, one of none.
    void WriteFourEvents() {
        WriteEvent("20261201.INI", "Alpha", "CronType=0\r\nRepeatType=8\r\nSectionRef=1001\r\nLastSuccess=1\r\n");
        WriteEvent("20261202.INI", "Beta", "CronType=1\r\nRepeatType=0\r\nSectionRef=1001\r\nLastSuccess=0\r\n");
        WriteEvent("20261203.INI", "Gamma", "CronType=1\r\nRepeatType=8\r\nSectionRef=1007\r\nLastSuccess=1\r\n");
        WriteEvent("20261204.INI", "Delta", "CronType=2\r\nRepeatType=16\r\nLastSuccess=1\r\n");
        // Sections.ini lists 1002 before 1001 and holds a [1005] with no caption. NextSectionRef
        // 1003 is the reference the next new section takes.
        harness::WriteFile(box.Path("Sections.ini"),
                           "[SectionInfo]\r\nNextSectionRef=1003\r\n[1002]\r\nCaption=Work\r\n[1001]\r\nCaption="
                           "Archive\r\n[1005]\r\n");
    }

    FormPtr<TfmReminder> MakeList() {
        TStartRequest request = ReadStartRequest({}, true);
        // The program file is placed in the sandbox, beside the Events folder and the settings
        // files.
        request.ProgramFile = box.Path("scheduler.exe");
        auto form = MakeForm<TfmReminder>(nullptr, request);
        // The rows exist after this refresh; the section tree is built separately, by
        // RebuildSectionTree.
        form->RefreshEventList(true, true);
        return form;
    }

    static std::vector<std::string> Titles(TfmReminder& form) {
        std::vector<std::string> titles;
        // Sub-item 0 is the title; the tests read sub-item 10 as the row's section reference.
        for (int i = 0; i < form.ListView1->Items().Count(); ++i)
            titles.push_back(form.ListView1->Items()[i]->SubItems()[0]);
        return titles;
    }
    static TTreeNode* Node(TfmReminder& form, const std::string& text) {
        for (int i = 0; i < form.TreeView1->Items().Count(); ++i)
            if (form.TreeView1->Items().Item(i)->Text() == text) return form.TreeView1->Items().Item(i);
        // The helper returns nullptr when no node has the text, which the tests use to show that a
        // node is gone.
        return nullptr;
    }
    std::string SectionsIni(const std::string& section, const std::string& key) {
        char value[256] = {};
        GetPrivateProfileStringA(section.c_str(), key.c_str(), "<none>", value, sizeof value,
                                 box.Path("Sections.ini").c_str());
        return value;
    }
    std::string SectionRefOf(const std::string& file) {
        char value[64] = {};
        GetPrivateProfileStringA("EventInfo", "SectionRef", "<none>", value, sizeof value,
                                 box.Path("Events\\" + file).c_str());
        return value;
    }
    // The caption dialog answers with the text and the button.
    static void AnswerCaption(const std::string& text, TModalResult button) {
        // The hook stands in for the modal loop: it fills the edit and sets the modal result, so
        // the dialog closes without being shown. An ASSERT inside it only leaves the lambda.
        SetModalHook([text, button](TForm& form) {
            auto* dialog = dynamic_cast<TfmRename*>(&form);
            ASSERT_TRUE(dialog);
            EXPECT_EQ(dialog->Caption(), "Rename");
            dialog->Edit1->SetText(text);
            dialog->SetModalResult(button);
        });
    }

    harness::Sandbox box;
};

TEST_F(ListPage, TheTreeHoldsTheFixedNodesAndTheSectionsByCaptionAndResetsStaleReferences) {
    WriteFourEvents();
    auto form = MakeList();
    ASSERT_EQ(Titles(*form).size(), 4u);
    form->RebuildSectionTree();

    TTreeNodes& nodes = form->TreeView1->Items();
    // The sum is 37. The same count is checked after the browser is switched off and on, to show
    // the tree is not built twice.
    ASSERT_EQ(nodes.Count(), 4 + 13 + 16 + 2 + 2);
    std::vector<std::string> top;
    for (TTreeNode* node = nodes.GetFirstNode(); node; node = node->GetNextSibling())
        top.push_back(node->Text() + "=" + node->Data());
    // No node is made for [1005], which has no caption, or for 1007, which has no entry.
    EXPECT_EQ(top, (std::vector<std::string>{"Event Type=1", "Schedule=2", "Success Status=3",
                                             "Section Unassigned=999", "Archive=1001", "Work=1002"}));
    EXPECT_EQ(Node(*form, "Not Scheduled")->Data(), "201");
    EXPECT_EQ(Node(*form, "Not Scheduled")->Parent()->Text(), "Schedule");
    // After a rebuild the first node is selected and no filter is active, so all four rows stay
    // listed.
    EXPECT_EQ(form->TreeView1->Selected(), nodes.GetFirstNode());
    EXPECT_FALSE(form->FFilterActive);

    // Gamma's section 1007 is gone: its file and its row say "0" now; the others keep theirs.
    EXPECT_EQ(SectionRefOf("20261203.INI"), "0");
    EXPECT_EQ(SectionRefOf("20261201.INI"), "1001");
    // Delta had no SectionRef key and still has none: only a reference to a missing section is
    // rewritten.
    EXPECT_EQ(SectionRefOf("20261204.INI"), "<none>");
    std::vector<std::string> rowRefs;
    for (int i = 0; i < form->ListView1->Items().Count(); ++i)
        rowRefs.push_back(form->ListView1->Items()[i]->SubItems()[0] + "=" +
                          form->ListView1->Items()[i]->SubItems()[10]);
    // Delta's row shows 0 even though its file holds no key.
    EXPECT_EQ(rowRefs, (std::vector<std::string>{"Alpha=1001", "Beta=1001", "Delta=0", "Gamma=0"}));
    // FSectionList counts only the sections that have a caption, Archive and Work.
    EXPECT_EQ(form->FSectionList.Count(), 2);

    // Switching the browser off and on keeps the one tree.
    form->EventCategoriesList1Click(form.get());
    EXPECT_FALSE(form->TreeView1->Visible());
    // While the browser is hidden, no section is selected.
    EXPECT_EQ(form->SelectedSectionRef(), "");
    form->EventCategoriesList1Click(form.get());
    EXPECT_TRUE(form->TreeView1->Visible());
    EXPECT_EQ(nodes.Count(), 37);
    EXPECT_EQ(form->FSectionList.Count(), 2);
}

TEST_F(ListPage, SelectingANodeFiltersTheListAndTheGroupsShowEveryRow) {
    WriteFourEvents();
    auto form = MakeList();
    form->RebuildSectionTree();
    struct Case {
        const char* Node;
        std::vector<std::string> Titles;
        const char* PageCaption;
    };
    // Worked filters: Not Scheduled matches RepeatType 8 (Alpha, Gamma); Run Application matches
    // CronType 1 (Beta, Gamma); On Logon matches RepeatType 16 (Delta); Error matches LastSuccess
    // 0 (Beta); Section Unassigned matches a missing or reset reference (Delta, Gamma). A group
    // node shows every row. Fixed nodes caption the page "/group/node" and sections caption it
    // "//caption".
    const Case cases[] = {
        {"Not Scheduled", {"Alpha", "Gamma"}, "/Schedule/Not Scheduled"},
        {"Run Application", {"Beta", "Gamma"}, "/Event Type/Run Application"},
        {"On Logon", {"Delta"}, "/Schedule/On Logon"},
        {"Error", {"Beta"}, "/Success Status/Error"},
        {"Archive", {"Alpha", "Beta"}, "//Archive"},
        {"Work", {}, "//Work"},
        {"Section Unassigned", {"Delta", "Gamma"}, "//Section Unassigned"},
        {"Schedule", {"Alpha", "Beta", "Delta", "Gamma"}, "All Events"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Node);
        // Selecting a node is enough to filter the list; no click handler is called.
        form->TreeView1->SetSelected(Node(*form, c.Node));
        EXPECT_EQ(Titles(*form), c.Titles);
        EXPECT_EQ(form->TabSheet4->Text(), c.PageCaption);
    }
    form->TreeView1->SetSelected(Node(*form, "Archive"));
    EXPECT_TRUE(form->FFilterActive);
    // With Archive selected, SelectedSectionRef gives its reference as text.
    EXPECT_EQ(form->SelectedSectionRef(), "1001");
}

TEST_F(ListPage, ANewSectionTakesItsCaptionFromTheDialogAndTheNextReference) {
    WriteFourEvents();
    auto form = MakeList();
    form->RebuildSectionTree();

    AnswerCaption("Night jobs", mrOk);
    // The new section takes NextSectionRef 1003, writes its caption under [1003], raises
    // NextSectionRef to 1004 and appends "Night jobs~~1003" to FSectionList.
    form->NewSection1Click(form.get());
    TTreeNode* node = form->TreeView1->Selected();
    ASSERT_TRUE(node);
    EXPECT_EQ(node->Text(), "Night jobs");
    EXPECT_EQ(node->Data(), "1003");
    EXPECT_EQ(node->Parent(), nullptr);
    EXPECT_EQ(SectionsIni("1003", "Caption"), "Night jobs");
    EXPECT_EQ(SectionsIni("SectionInfo", "NextSectionRef"), "1004");
    EXPECT_EQ(form->FSectionList[form->FSectionList.Count() - 1], "Night jobs~~1003");
    // The new, empty section is selected: the list shows none of the events.
    EXPECT_TRUE(Titles(*form).empty());
    EXPECT_EQ(form->TabSheet4->Text(), "//Night jobs");

    // Cancel, or a text beginning with a blank, keeps the caption "New Section".
    AnswerCaption("Ignored", mrCancel);
    // A cancelled dialog still makes the section, under 1004, with the default caption.
    form->NewSection1Click(form.get());
    EXPECT_EQ(form->TreeView1->Selected()->Text(), "New Section");
    EXPECT_EQ(SectionsIni("1004", "Caption"), "New Section");
    // A rename to a caption that begins with a blank leaves the name as it was.
    AnswerCaption(" Work", mrOk);
    form->Rename1Click(form.get());
    EXPECT_EQ(form->TreeView1->Selected()->Text(), "New Section");

    AnswerCaption("Renamed", mrOk);
    form->Rename1Click(form.get());
    EXPECT_EQ(SectionsIni("1004", "Caption"), "Renamed");

    // A fixed node is neither renamed nor deleted, and the menu says so.
    form->TreeView1->SetSelected(Node(*form, "Once"));
    // PopupMenu3Popup sets the menu items from the selected node; calling it stands in for opening
    // the menu.
    form->PopupMenu3Popup(form->PopupMenu3);
    EXPECT_FALSE(form->Rename1->Enabled());
    EXPECT_FALSE(form->Delete3->Enabled());
    // One IDYES is scripted. A fixed node is refused before any box appears, so the answer waits
    // for the Archive delete below.
    ScriptedMessageBoxes boxes({IDYES});
    form->Delete3Click(form.get());
    EXPECT_TRUE(boxes.Calls().empty());

    // Deleting a section keeps its events and their references.
    form->TreeView1->SetSelected(Node(*form, "Archive"));
    form->PopupMenu3Popup(form->PopupMenu3);
    EXPECT_TRUE(form->Delete3->Enabled());
    form->Delete3Click(form.get());
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Text,
              "Delete selected Section? Note: This will NOT delete any Events listed in the Section.");
    EXPECT_EQ(boxes.Calls()[0].Caption, "Confirm");
    EXPECT_EQ(Node(*form, "Archive"), nullptr);
    // The [1001] caption entry is gone from Sections.ini.
    EXPECT_EQ(SectionsIni("1001", "Caption"), "<none>");
    EXPECT_EQ(SectionRefOf("20261201.INI"), "1001");
    // No entry of FSectionList ends in the deleted reference.
    for (const std::string& entry : form->FSectionList) EXPECT_EQ(entry.find("~~1001"), std::string::npos);
}

// New section, rename and delete with no room on the disk: each says in a box
// that it was not made and why, Sections.ini stays as it was and the tree shows
// what it holds; with room each is made.
TEST_F(ListPage, SectionCommandsOnAFullDiskAreSaidAndNotMade) {
    WriteFourEvents();
    // Preferences.ini is replaced with one that turns logging on, so the failure can also be found
    // in LogFile.TXT.
    harness::WriteFile(box.Path("Preferences.ini"),
                       "[Preferences]\r\nLogFile=true\r\nLogFileName=" + box.Path("LogFile.TXT") + "\r\n");
    auto form = MakeList();
    form->RebuildSectionTree();
    const std::string file = box.Path("Sections.ini");
    const std::string before = harness::ReadFile(file);
    // Each box text ends with two carriage returns, the file's path and the reason.
    const std::string reason = "\r\r" + file + ": there is not enough room on the disk";
    const int nodes = form->TreeView1->Items().Count();
    TStoreRoom room(box.Path("room.txt"));
    // With the room set to 0, writes fail as they would on a full disk, which the texts below
    // expect; Enough lifts this.
    room.Set(0);
    // The answers are used in order: OK for the create report, OK for the rename report, YES to
    // confirm the delete, and OK for the delete report.
    ScriptedMessageBoxes boxes({IDOK, IDOK, IDYES, IDOK});

    form->TreeView1->SetSelected(Node(*form, "Archive"));
    AnswerCaption("Night jobs", mrOk);
    form->NewSection1Click(form.get());
    // No node is added and the selection stays on Archive.
    EXPECT_EQ(form->TreeView1->Items().Count(), nodes); // no such section
    EXPECT_EQ(form->TreeView1->Selected(), Node(*form, "Archive"));
    AnswerCaption("Old papers", mrOk);
    form->Rename1Click(form.get());
    EXPECT_EQ(form->TreeView1->Selected()->Text(), "Archive");
    form->Delete3Click(form.get());
    EXPECT_NE(Node(*form, "Archive"), nullptr);
    // The failed delete leaves both captions in FSectionList.
    EXPECT_EQ(form->FSectionList.Count(), 2);

    std::vector<std::string> said;
    for (const MessageBoxCall& call : boxes.Calls())
        said.push_back(call.Caption + ": " + call.Text);
    EXPECT_EQ(said,
              (std::vector<std::string>{
                  "Information: The section \"Night jobs\" was not created." + reason,
                  "Information: The section \"Archive\" was not renamed." + reason,
                  "Confirm: Delete selected Section? Note: This will NOT delete any Events listed in the "
                  "Section.",
                  "Information: The section \"Archive\" was not deleted." + reason}));
    // Sections.ini is byte for byte what it was before the three commands.
    EXPECT_EQ(harness::ReadFile(file), before);
    EXPECT_FALSE(TemporaryLeft(box.Dir()));
    const std::string log = harness::ReadFile(box.Path("LogFile.TXT"));
    EXPECT_NE(log.find(",Error Saving Sections: " + file + ": there is not enough room on the disk\r\n"),
              std::string::npos)
        << log;

    // With room: made, and the next reference is past the ones handed out.
    room.Enough();
    // One more YES is scripted for the delete confirmation. With room, no command shows a report,
    // so five boxes are counted in all: four before and this confirmation.
    boxes.Answer(IDYES);
    AnswerCaption("Night jobs", mrOk);
    form->NewSection1Click(form.get());
    EXPECT_EQ(form->TreeView1->Selected()->Text(), "Night jobs");
    EXPECT_EQ(SectionsIni(form->TreeView1->Selected()->Data(), "Caption"), "Night jobs");
    form->TreeView1->SetSelected(Node(*form, "Archive"));
    AnswerCaption("Old papers", mrOk);
    form->Rename1Click(form.get());
    EXPECT_EQ(SectionsIni("1001", "Caption"), "Old papers");
    // The rename changed the node's text, so the node is now found under its new caption.
    form->TreeView1->SetSelected(Node(*form, "Old papers"));
    form->Delete3Click(form.get());
    EXPECT_EQ(Node(*form, "Old papers"), nullptr);
    EXPECT_EQ(SectionsIni("1001", "Caption"), "<none>");
    EXPECT_EQ(boxes.Calls().size(), 5u);
}

TEST_F(ListPage, RowsDroppedOnASectionCarryItsReference) {
    WriteFourEvents();
    auto form = MakeList();
    form->RebuildSectionTree();
    TTreeNode* work = Node(*form, "Work");
    ASSERT_TRUE(work);

    // Three rows selected (the list is sorted by title: Alpha, Beta, Delta, Gamma).
    TListItems& items = form->ListView1->Items();
    form->ListView1->ClearSelection();
    // Rows 0, 2 and 3 are Alpha, Delta and Gamma.
    for (int i : {0, 2, 3}) items[i]->SetSelected(true);
    RECT place{};
    ASSERT_TRUE(TreeView_GetItemRect(form->TreeView1->Handle(), work->ItemId(), &place, TRUE));
    // The point is the centre of Work's label rectangle; GetNodeAt confirms that it lands on Work.
    const int x = (place.left + place.right) / 2, y = (place.top + place.bottom) / 2;
    ASSERT_EQ(form->TreeView1->GetNodeAt(x, y), work);

    bool accept = true;
    // A drag from the list is accepted; a drag from the tree itself is refused.
    form->TreeView1DragOver(form->TreeView1, form->ListView1, x, y, dsDragMove, accept);
    EXPECT_TRUE(accept);
    form->TreeView1DragOver(form->TreeView1, form->TreeView1, x, y, dsDragMove, accept);
    EXPECT_FALSE(accept);

    form->TreeView1DragDrop(form->TreeView1, form->ListView1, x, y);
    // Each dropped file now holds 1002, Delta's included although it had no key; Beta was not
    // selected and keeps 1001.
    for (const char* file : {"20261201.INI", "20261204.INI", "20261203.INI"}) EXPECT_EQ(SectionRefOf(file), "1002");
    EXPECT_EQ(SectionRefOf("20261202.INI"), "1001");
    // After the drop only Gamma, the last dropped row, stays selected, and its row shows the new
    // reference.
    EXPECT_EQ(form->ListView1->SelCount(), 1);
    EXPECT_EQ(form->ListView1->Selected()->SubItems()[0], "Gamma");
    EXPECT_EQ(form->ListView1->Selected()->SubItems()[10], "1002");
    // The tree still shows "Event Type": the list stays whole.
    EXPECT_EQ(Titles(*form).size(), 4u);

    form->TreeView1->SetSelected(work);
    // Selecting Work now filters the list to the three dropped rows.
    EXPECT_EQ(Titles(*form), (std::vector<std::string>{"Alpha", "Delta", "Gamma"}));
}

// Files the list shows without an identity (written by hand or by another
// tool: no CronID, or "0") are whole, and nobody writes them: the reset of a
// stale reference and a drop on a section change them at once, with no box.
TEST_F(ListPage, ListedFilesWithoutAnIdentityTakeTheResetAndADropAtOnce) {
    const std::vector<std::string> files = {"20261201.INI", "20261202.INI"};
    // Alpha has no CronID line and Beta has CronID=0. Both point at 1007, which Sections.ini does
    // not hold.
    harness::WriteFile(box.Path("Events\\" + files[0]),
                       "[EventInfo]\r\nTaskName=Alpha\r\nCronType=1\r\nRepeatType=8\r\nSectionRef=1007\r\n");
    harness::WriteFile(box.Path("Events\\" + files[1]),
                       "[EventInfo]\r\nCronID=0\r\nTaskName=Beta\r\nCronType=1\r\nRepeatType=8\r\n"
                       "SectionRef=1007\r\n");
    harness::WriteFile(box.Path("Sections.ini"),
                       "[SectionInfo]\r\nNextSectionRef=1003\r\n[1002]\r\nCaption=Work\r\n");
    // No answers are scripted; the loop at the end fails the test for any box that was shown.
    ScriptedMessageBoxes boxes;
    auto form = MakeList();
    ASSERT_EQ(Titles(*form), (std::vector<std::string>{"Alpha", "Beta"}));
    form->RebuildSectionTree();
    // The rebuild rewrites both stale references to 0.
    for (const std::string& file : files)
        EXPECT_EQ(SectionRefOf(file), "0") << file;

    TTreeNode* work = Node(*form, "Work");
    ASSERT_TRUE(work);
    form->ListView1->ClearSelection();
    // Both rows are selected and then dropped on the centre of Work.
    for (int i : {0, 1})
        form->ListView1->Items()[i]->SetSelected(true);
    RECT place{};
    ASSERT_TRUE(TreeView_GetItemRect(form->TreeView1->Handle(), work->ItemId(), &place, TRUE));
    form->TreeView1DragDrop(form->TreeView1, form->ListView1, (place.left + place.right) / 2,
                            (place.top + place.bottom) / 2);
    for (const std::string& file : files)
        EXPECT_EQ(SectionRefOf(file), "1002") << file;
    for (const MessageBoxCall& call : boxes.Calls())
        ADD_FAILURE() << call.Text;
}

// A row whose file cannot be changed keeps the section its file holds and is
// named with the reason, once for the drop; the other row moves.
TEST_F(ListPage, ARowDroppedWhoseFileCannotBeChangedKeepsItsSectionAndIsNamed) {
    WriteFourEvents();
    auto form = MakeList();
    form->RebuildSectionTree();
    TTreeNode* work = Node(*form, "Work");
    ASSERT_TRUE(work);
    const std::string alpha = box.Path("Events\\20261201.INI");
    const std::string before = harness::ReadFile(alpha);
    // The folder refuses every copy the change would be made on (root writes a read-only file).
    std::vector<std::string> copies;
    // Directories named after the file, the process id and a number from 0 to 255 take each name
    // the test's comment says a copy would use, so Alpha's change fails while Delta's goes
    // through.
    for (int n = 0; n < 256; ++n) {
        copies.push_back(alpha + "." + std::to_string(GetCurrentProcessId()) + "." + std::to_string(n) + ".tmp");
        CreateDirectoryA(copies.back().c_str(), nullptr);
    }

    // Alpha and Delta (sorted by title: Alpha, Beta, Delta, Gamma).
    TListItems& items = form->ListView1->Items();
    form->ListView1->ClearSelection();
    for (int i : {0, 2}) items[i]->SetSelected(true);
    RECT place{};
    ASSERT_TRUE(TreeView_GetItemRect(form->TreeView1->Handle(), work->ItemId(), &place, TRUE));
    // One OK is scripted for the single box the drop shows.
    ScriptedMessageBoxes boxes({IDOK});
    form->TreeView1DragDrop(form->TreeView1, form->ListView1, (place.left + place.right) / 2,
                            (place.top + place.bottom) / 2);
    // The directories are removed right after the drop, before any ASSERT below can end the test
    // and leave them behind.
    for (const std::string& copy : copies) RemoveDirectoryA(copy.c_str());

    ASSERT_EQ(boxes.Calls().size(), 1u);
    const std::string& text = boxes.Calls()[0].Text;
    EXPECT_NE(text.find("These events could not be put in the section \"Work\":"), std::string::npos) << text;
    EXPECT_NE(text.find("Alpha (20261201.INI): "), std::string::npos) << text;
    EXPECT_NE(text.find("check that the Events folder can be written to"), std::string::npos) << text;
    // Delta moved, so the box does not name it.
    EXPECT_EQ(text.find("Delta"), std::string::npos) << text;
    EXPECT_EQ(harness::ReadFile(alpha), before);
    // Alpha's row keeps 1001, matching its unchanged file; Delta's file and row hold 1002.
    EXPECT_EQ(items[0]->SubItems()[10], "1001");
    EXPECT_EQ(SectionRefOf("20261204.INI"), "1002");
    EXPECT_EQ(items[2]->SubItems()[10], "1002");
}

TEST_F(ListPage, ExportWritesTheRowsAsCsvAndSaysSo) {
    WriteEvent("20261201.INI", "Copy, then zip", "CronType=1\r\nRepeatType=8\r\n");
    // The first title holds a comma and the second holds quotes, which tests the CSV quoting.
    // ExTime gives the second row a last-run text.
    WriteEvent("20261202.INI", "Say \"hi\"", "CronType=0\r\nRepeatType=8\r\nExTime=05/01/24 10:15:00\r\n");
    auto form = MakeList();
    const std::string csv = box.Path("list.csv");
    ScriptedMessageBoxes boxes({IDOK, IDOK});
    ScriptedFileDialogs dialogs({{true, {csv}}});
    // The click shows the notice box, then the save dialog, then the completion box after writing.
    form->ExportEventList1->Click();

    ASSERT_EQ(dialogs.Calls().size(), 1u);
    EXPECT_EQ(dialogs.Calls()[0].Kind, FileDialogKind::Save);
    EXPECT_EQ(dialogs.Calls()[0].Title, "Export Event List");
    EXPECT_EQ(dialogs.Calls()[0].DefaultExt, "csv");
    // Row 1 is the "Say" event in title order. Its last-run column is read back rather than
    // spelled out, so the expectation follows whatever format the row uses.
    const std::string lastRun = form->ListView1->Items()[1]->SubItems()[1];
    // Each line holds the type (Application for CronType 1, Reminder for CronType 0), then the
    // title, quoted when it holds a comma or a quote and with quotes doubled, then the last run,
    // an empty field and the file name.
    EXPECT_EQ(harness::ReadFile(csv), "Application,\"Copy, then zip\",,,20261201.INI\r\n"
                                      "Reminder,\"Say \"\"hi\"\"\"," + lastRun + ",,20261202.INI\r\n");
    ASSERT_EQ(boxes.Calls().size(), 2u);
    // An rfind at position 0 is a starts-with check.
    EXPECT_EQ(boxes.Calls()[0].Text.rfind("Please note, the Export command does NOT create a backup", 0), 0u);
    EXPECT_NE(boxes.Calls()[0].Text.find("\\Events\r\rOr you can use the Action - Backup Events option."),
              std::string::npos);
    EXPECT_EQ(boxes.Calls()[1].Text, "Export Complete");

    // A file that cannot be written is an error, never a completed export.
    ScriptedMessageBoxes again({IDOK, IDOK});
    // A path inside a folder that does not exist makes the write fail.
    ScriptedFileDialogs missing({{true, {box.Path("no such folder\\list.csv")}}});
    // ToolButton6 runs the same export as the menu item: the notice, the dialog, then the result
    // box.
    form->ToolButton6->Click();
    ASSERT_EQ(again.Calls().size(), 2u);
    EXPECT_EQ(again.Calls()[1].Text, "Export Error");

    // Cancel at the notice asks for no file.
    ScriptedMessageBoxes cancel({IDCANCEL});
    // Cancel at the notice ends the command before any file dialog is shown.
    ScriptedFileDialogs none;
    form->ExportEventList1->Click();
    EXPECT_TRUE(none.Calls().empty());
}

TEST_F(ListPage, BackupCopiesEventsAndSettingsAndRestoreBringsThemBack) {
    WriteFourEvents();
    auto form = MakeList();
    form->RebuildSectionTree();
    const std::string backup = box.Path("backup");
    CreateDirectoryA(backup.c_str(), nullptr);
    // The backup folder already holds an old copy of one event and an unrelated file. The copy
    // gets overwritten and keep.txt is left alone.
    harness::WriteFile(backup + "\\20261201.INI", "old");
    harness::WriteFile(backup + "\\keep.txt", "other");

    {
        ScriptedMessageBoxes boxes({IDOK, IDOK});
        ScriptedFileDialogs dialogs({{true, {backup}}});
        // The backup shows a notice box and a folder dialog, copies the files, then shows Backup
        // Complete.
        form->BackupEvents1->Click();
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].Kind, FileDialogKind::Folder);
        EXPECT_EQ(dialogs.Calls()[0].Title, "Choose BACKUP folder, or click Cancel");
        EXPECT_EQ(dialogs.Calls()[0].ShellRoot, 0x0011);
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[0].Text.rfind("This Backup command will copy all the Event .INI files from this "
                                              "folder:\r\n\r\n",
                                              0),
                  0u);
        EXPECT_EQ(boxes.Calls()[1].Text, "Backup Complete");
    }
    for (const char* file : {"20261201.INI", "20261202.INI", "20261203.INI", "20261204.INI"})
        EXPECT_EQ(harness::ReadFile(backup + "\\" + file), harness::ReadFile(box.Path("Events\\") + file)) << file;
    // Sections.ini and Preferences.ini are copied beside the events.
    EXPECT_EQ(harness::ReadFile(backup + "\\Sections.ini"), harness::ReadFile(box.Path("Sections.ini")));
    EXPECT_EQ(harness::ReadFile(backup + "\\Preferences.ini"), harness::ReadFile(box.Path("Preferences.ini")));
    EXPECT_EQ(harness::ReadFile(backup + "\\keep.txt"), "other");

    // The Events folder itself, in any spelling, is no destination and no source.
    std::string events = box.Path("Events\\");
    // The Events path is lowercased, with its trailing backslash kept, so the refusal must ignore
    // case.
    for (char& c : events) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // Both commands are called through the member pointer; each shows the notice and then a box
    // beginning "Invalid ".
    for (MenuCommand command : {&TfmReminder::BackupEvents1Click, &TfmReminder::RestoreEvents1Click}) {
        ScriptedMessageBoxes boxes({IDOK, IDOK});
        ScriptedFileDialogs dialogs({{true, {events}}});
        (form.get()->*command)(form.get());
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[1].Text.rfind("Invalid ", 0), 0u) << boxes.Calls()[1].Text;
    }
    // The refused commands copied nothing into Events.
    EXPECT_FALSE(harness::FileExists(box.Path("Events\\Sections.ini")));

    // Restore: the events come back, the list and the tree follow the copies.
    DeleteFileA(box.Path("Events\\20261202.INI").c_str());
    // One event file was deleted, and the backup's Sections.ini now holds only "Restored" under
    // 1009, so the restore's effects can be seen.
    harness::WriteFile(backup + "\\Sections.ini", "[SectionInfo]\r\nNextSectionRef=1010\r\n[1009]\r\nCaption=Restored\r\n");
    {
        ScriptedMessageBoxes boxes({IDOK, IDOK});
        ScriptedFileDialogs dialogs({{true, {backup}}});
        form->RestoreEvents1->Click();
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].Title, "Choose RESTORE from folder, or click Cancel");
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[1].Text, "Restore Complete");
    }
    EXPECT_TRUE(harness::FileExists(box.Path("Events\\20261202.INI")));
    // The list is refreshed: the deleted event is back and all four rows show.
    EXPECT_EQ(Titles(*form).size(), 4u);
    EXPECT_NE(Node(*form, "Restored"), nullptr);
    // The tree is rebuilt from the restored Sections.ini: Work is gone and FSectionList holds one
    // entry.
    EXPECT_EQ(Node(*form, "Work"), nullptr);
    EXPECT_EQ(form->FSectionList.Count(), 1);
    // The restore also leaves Update.flg in the Events folder.
    EXPECT_TRUE(harness::FileExists(box.Path("Events\\Update.flg")));
}

// A full disk: each event stays the old one, the box names them and never says
// the restore is complete; the list still shows them. With room: whole.
TEST_F(ListPage, RestoreOnAFullDiskSaysWhichFilesWereLeftAsTheyWere) {
    WriteFourEvents();
    std::string note;
    // The note is repeated until it reaches at least 6000 characters, which makes Alpha's file and
    // its backup several thousand bytes long.
    while (note.size() < 6000)
        note += "Check the antenna cable before the noon run~~";
    const std::string alpha = box.Path("Events\\20261201.INI");
    harness::WriteFile(alpha, harness::ReadFile(alpha) + "Text=" + note + "\r\nEnabled=1\r\n");
    const std::string backup = box.Path("backup");
    CreateDirectoryA(backup.c_str(), nullptr);
    harness::WriteFile(
        backup + "\\20261201.INI",
        "[EventInfo]\r\nCronID=01/12/26\r\nTaskName=Alpha restored\r\nCronType=0\r\nRepeatType=8\r\n"
        "Text=" +
            note + "\r\nEnabled=0\r\n");
    // The backup's Sections.ini differs from the sandbox's, so a restore has to write it too.
    harness::WriteFile(backup + "\\Sections.ini", "[SectionInfo]\r\nNextSectionRef=1010\r\n");
    // The sandbox copies are kept to show that the failed restore changes neither file.
    const std::string before = harness::ReadFile(alpha),
                      sections = harness::ReadFile(box.Path("Sections.ini"));
    // The form is made before the room is set, so its list loads from the unchanged files.
    auto form = MakeList();

    TStoreRoom room(box.Path("room"));
    room.Set(0);
    {
        ScriptedMessageBoxes boxes({IDOK, IDOK});
        ScriptedFileDialogs dialogs({{true, {backup}}});
        form->RestoreEvents1->Click();
        ASSERT_EQ(boxes.Calls().size(), 2u);
        const std::string& text = boxes.Calls()[1].Text;
        // The report names each file that was left, with the disk's reason: Alpha's path, and the
        // settings file spelled Sections.INI.
        EXPECT_EQ(text.rfind("Restore Failed, these files were left as they were:\r", 0), 0u) << text;
        EXPECT_NE(text.find(alpha + ": there is not enough room on the disk"), std::string::npos) << text;
        EXPECT_NE(text.find(box.Path("Sections.INI") + ": there is not enough room on the disk"),
                  std::string::npos)
            << text;
    }
    EXPECT_EQ(harness::ReadFile(alpha), before);
    EXPECT_EQ(harness::ReadFile(box.Path("Sections.ini")), sections);
    // The list still shows the four old titles.
    EXPECT_EQ(Titles(*form), (std::vector<std::string>{"Alpha", "Beta", "Delta", "Gamma"}));

    room.Enough();
    {
        ScriptedMessageBoxes boxes({IDOK, IDOK});
        ScriptedFileDialogs dialogs({{true, {backup}}});
        form->RestoreEvents1->Click();
        ASSERT_EQ(boxes.Calls().size(), 2u);
        EXPECT_EQ(boxes.Calls()[1].Text, "Restore Complete");
    }
    // With room, the restore copies the backup over Alpha and the list shows the new title.
    EXPECT_EQ(harness::ReadFile(alpha), harness::ReadFile(backup + "\\20261201.INI"));
    EXPECT_EQ(Titles(*form), (std::vector<std::string>{"Alpha restored", "Beta", "Delta", "Gamma"}));
}

} // namespace
