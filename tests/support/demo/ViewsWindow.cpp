// A small window of the test harness built on the class-library stand-in: a list
// view, a tree, a page control, a menu, an edit, a message box and a file
// dialog, so that the harness's reading and driving of another process's
// controls is proved against the controls the programs use. Everything it hears
// goes as a line to "harnessviews.log" in its working folder.
#include "win/ComCtrls.h"
#include "win/Dialogs.h"
#include "win/Forms.h"
#include "win/ListViews.h"
#include "win/Menus.h"
#include "win/MessageBox.h"
#include "win/StdCtrls.h"
#include "win/TreeViews.h"

#include <fstream>

using namespace vcl;

namespace {

// Opens the file anew for each line in append mode, so each line is on disk when the call returns
// and lines from different handlers stay in the order they ran; binary mode writes "\n" as one
// byte.
void Log(const std::string& line) {
    std::ofstream("harnessviews.log", std::ios::app | std::ios::binary) << line << "\n";
}

class TStationViews : public TForm {
  public:
    // Every control is made here with the form as its owner, so the pointers in the fields below
    // stay valid for the form's life.
    explicit TStationViews(TComponent* owner) : TForm(owner, "TStationViews") {
        SetCaption("Harness views");
        SetClientWidth(520);
        SetClientHeight(300);
        MainMenu1 = new TMainMenu(this);
        TMenuItem* action = MainMenu1->Items()->Add("&Action");
        // Ctrl+R is bound as the shortcut, so a test can run the item both by path and by key.
        action->Add("&Run Now", ShortCut('R', ssCtrl), [](TObject*) { Log("run now"); });
        // Disabled and hidden items log their own lines when run, so the log shows whether a
        // driver ran an item it should have refused.
        action->Add("&Disabled", scNone, [](TObject*) { Log("disabled ran"); })->SetEnabled(false);
        action->Add("Hidden", scNone, [](TObject*) { Log("hidden ran"); })->SetVisible(false);
        TMenuItem* ask = MainMenu1->Items()->Add("&Ask");
        ask->Add("&Question...", scNone, [](TObject*) {
            // Only IDYES counts as yes; any other answer, including the box being closed, logs
            // "answer no".
            int answer = ShowMessageBox("Delete selected record(s)?", "Confirm", MB_YESNO | MB_ICONQUESTION);
            Log(answer == IDYES ? "answer yes" : "answer no");
        });
        ask->Add("&Open...", scNone, [this](TObject*) {
            TOpenDialog open(this);
            open.Title = "Choose a file";
            open.Filter = "All Files (*.*)|*.*";
            // Execute's result picks the line: on success the chosen FileName is appended, as in
            // "open Z:\tmp\a.txt".
            Log(open.Execute() ? "open " + open.FileName : "open cancelled");
        });
        SetMenu(MainMenu1);

        ListView1 = new TListView(this);
        ListView1->SetBounds(8, 8, 250, 120);
        // Report style with checkboxes and multiselect gives each row cells per column, a check
        // state and a selection state to read back.
        ListView1->SetViewStyle(vsReport);
        ListView1->SetCheckboxes(true);
        ListView1->SetMultiSelect(true);
        for (const char* caption : {"Letter", "Network Share"})
            ListView1->Columns().Add()->SetCaption(caption);
        // The third row's share is empty, so one cell reads back as "".
        const char* rows[][2] = {{"G:", "\\\\server\\share"}, {"H:", "\\\\server\\home"}, {"K:", ""}};
        for (auto& row : rows) {
            TListItem* item = ListView1->Items().Add();
            item->SetCaption(row[0]);
            item->SubItems().Add(row[1]);
        }
        // The checked row and the selected row differ, so check state and selection can't be
        // confused.
        ListView1->Items()[0]->SetChecked(true);
        ListView1->Items()[1]->SetSelected(true);

        TreeView1 = new TTreeView(this);
        TreeView1->SetBounds(266, 8, 246, 120);
        // Two roots; "All Sections" holds "Station" (with "Receiver" at depth 2) and "Office",
        // then "Archive" at depth 0.
        TTreeNode* all = TreeView1->Items().Add(nullptr, "All Sections");
        TTreeNode* station = TreeView1->Items().AddChild(all, "Station");
        TreeView1->Items().AddChild(station, "Receiver");
        TreeView1->Items().AddChild(all, "Office");
        TreeView1->Items().Add(nullptr, "Archive");

        PageControl1 = new TPageControl(this);
        PageControl1->SetBounds(8, 136, 504, 100);
        for (const char* caption : {"Event", "Schedule", "Locked"})
            (new TTabSheet(PageControl1))->SetCaption(caption);
        // OnChanging runs before the switch, so ActivePageIndex is still the page being left:
        // moving onto index 2 is allowed, moving off it is refused.
        PageControl1->OnChanging = [this](TObject*, bool& allow) {
            allow = PageControl1->ActivePageIndex() != 2; // "Locked" keeps the user
        };
        PageControl1->OnChange = [this](TObject*) {
            Log("page " + std::to_string(PageControl1->ActivePageIndex()));
        };

        Edit1 = new TEdit(this);
        Edit1->SetBounds(8, 244, 200, 21);
        // Logs the virtual key and the held modifiers, e.g. Ctrl+Shift+A gives "key 65 shift
        // ctrl".
        Edit1->OnKeyDown = [](TObject*, WORD& key, TShiftState shift) {
            Log("key " + std::to_string(key) + ((shift & ssShift) ? " shift" : "") +
                ((shift & ssCtrl) ? " ctrl" : "") + ((shift & ssAlt) ? " alt" : ""));
        };
    }
    TMainMenu* MainMenu1;
    TListView* ListView1;
    TTreeView* TreeView1;
    TPageControl* PageControl1;
    TEdit* Edit1;
};

} // namespace

// Run returns only when the main form closes, and the exit code is always 0.
int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    Application->Initialize();
    Application->SetTitle("Harness views");
    Application->CreateForm<TStationViews>();
    Application->Run();
    return 0;
}
