// Menus with their shortcuts, and the scripted open, save and folder dialogs.
#include "rtl/Strings.h"
#include "win/Dialogs.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/ListViews.h"
#include "win/Menus.h"
#include "win/MessageBox.h"
#include "win/StdCtrls.h"
#include "win/TreeViews.h"

#include "FormTesting.h"

#include <commctrl.h>

#include <gtest/gtest.h>

using namespace vcl;
using namespace formtest;

namespace {

// Main menu of File, View and a hidden third menu, plus a pop-up on Edit1; each item's handler
// appends a tag to log, so tests compare log to see which items ran and in which order.
class TfmMenus : public TForm {
  public:
    explicit TfmMenus(TComponent* owner) : TForm(owner, "TfmMenus") {
        Edit1 = new TEdit(this);
        MainMenu1 = new TMainMenu(this);
        TMenuItem* file = MainMenu1->Items()->Add("&File");
        New1 = file->Add("&New Event...", ShortCut('N', ssCtrl), Log("new"));
        file->Add("-");
        file->Add("E&xit", scNone, Log("exit"));
        TMenuItem* view = View1 = MainMenu1->Items()->Add("&View");
        Toggle1 = view->Add("Toggle Event", ShortCut(VK_F4, 0), Log("toggle"));
        Toggle1->SetVisible(false);
        view->Add("Enable Event", ShortCut(VK_F4, 0), Log("enable"));
        Delete1 = view->Add("&Delete", ShortCut('D', ssCtrl), Log("delete"));
        Delete1->SetEnabled(false);
        TMenuItem* hidden = MainMenu1->Items()->Add("Hidden Menu");
        hidden->Add("Toggle Auto Logon Tab", ShortCut('A', ssCtrl | ssAlt), Log("hidden"));
        hidden->SetVisible(false);
        SetMenu(MainMenu1);
        PopupMenu1 = new TPopupMenu(this);
        PopupMenu1->Items()->Add("&Run Now", ShortCut('R', ssCtrl), Log("run"));
        Edit1->SetPopupMenu(PopupMenu1);
    }
    // The handler keeps its own copy of the tag and ignores its sender.
    TNotifyEvent Log(const std::string& what) {
        return [this, what](TObject*) { log.push_back(what); };
    }
    TEdit* Edit1;
    TMainMenu* MainMenu1;
    TPopupMenu* PopupMenu1;
    TMenuItem *New1, *View1, *Toggle1, *Delete1;
    std::vector<std::string> log;
};

// Reads the caption that the menu handle itself holds, shortcut text included; the zeroed buffer
// gives an empty string if no item is at that position.
std::string MenuText(HMENU menu, int position) {
    char text[256] = {};
    GetMenuStringA(menu, static_cast<UINT>(position), text, sizeof text, MF_BYPOSITION);
    return text;
}

using Log = std::vector<std::string>;

} // namespace

TEST(Menus, TheMenuBarShowsVisibleItemsWithTheirShortcutsAndRunsTheChosenOne) {
    auto form = MakeForm<TfmMenus>(nullptr);
    form->Show();
    HMENU bar = GetMenu(form->Handle());
    ASSERT_EQ(bar, form->MainMenu1->Handle());
    EXPECT_EQ(GetMenuItemCount(bar), 2);
    HMENU file = GetSubMenu(bar, 0);
    EXPECT_EQ(MenuText(file, 0), "&New Event...\tCtrl+N");
    // The separator counts, so New, separator and Exit make three; View shows two of its three
    // items while Toggle1 is hidden.
    EXPECT_EQ(GetMenuItemCount(file), 3);
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 2);
    // A WM_COMMAND carrying an item's command ID is how Windows reports a menu choice; position 2
    // of File is Exit, so only its handler may run.
    SendMessageA(form->Handle(), WM_COMMAND, MAKEWPARAM(GetMenuItemID(file, 2), 0), 0);
    EXPECT_EQ(form->log, (Log{"exit"}));
    form->Toggle1->SetVisible(true);
    // Showing an item inserts it into the live submenu.
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(bar, 1)), 3);
    form->New1->SetCaption("&New");
    EXPECT_EQ(MenuText(file, 0), "&New\tCtrl+N");
    file = GetSubMenu(bar, 0);
    // Index 1 of File is the separator, so New and Exit remain.
    form->MainMenu1->Items()->Items(0)->Delete(1);
    EXPECT_EQ(GetMenuItemCount(file), 2);
}

TEST(Menus, ShortcutsWorkAlsoForHiddenItemsAndADisabledItemTakesItsKey) {
    auto form = MakeForm<TfmMenus>(nullptr);
    form->Show();
    form->Edit1->SetFocus();
    {
        HeldKeys ctrl{VK_CONTROL};
        PressKey('N');
        PressKey('D'); // disabled
        PressKey('R'); // the pop-up menu's item
    }
    PressKey(VK_F4); // two items: the first (hidden) one wins
    {
        HeldKeys ctrlAlt{VK_CONTROL, VK_MENU};
        PressKey('A', true);
    }
    // Ctrl+N runs New, Ctrl+D on the disabled item runs nothing, Ctrl+R runs the pop-up's item, F4
    // runs the hidden Toggle1 rather than the visible Enable item, and Ctrl+Alt+A runs an item
    // whose whole submenu is hidden.
    EXPECT_EQ(form->log, (Log{"new", "run", "toggle", "hidden"}));
    EXPECT_EQ(form->Edit1->Text(), "");
    // A change of the menu reaches the table.
    form->Delete1->SetEnabled(true);
    {
        HeldKeys ctrl{VK_CONTROL};
        PressKey('D');
    }
    EXPECT_EQ(form->log.back(), "delete");
}

namespace {

// The list's pop-up binds F4 like the main menu, the tree's pop-up binds Del, a
// panel's pop-up Ctrl+P.
class TfmShortcuts : public TfmMenus {
  public:
    // Edit2 is created on Panel1, so Panel1's pop-up is a parent's pop-up for it; Edit1 has no
    // panel above it.
    explicit TfmShortcuts(TComponent* owner) : TfmMenus(owner) {
        ListView1 = new TListView(this);
        ListView1->SetBounds(0, 30, 100, 60);
        ListPopup = new TPopupMenu(this);
        ListPopup->Items()->Add("Enable Event", ShortCut(VK_F4, 0), Log("list F4"));
        ListView1->SetPopupMenu(ListPopup);
        TreeView1 = new TTreeView(this);
        TreeView1->SetBounds(110, 30, 100, 60);
        TreePopup = new TPopupMenu(this);
        TreePopup->Items()->Add("Delete Section", ShortCut(VK_DELETE, 0), Log("tree Del"));
        TreeView1->SetPopupMenu(TreePopup);
        Panel1 = new TPanel(this);
        Panel1->SetBounds(0, 100, 200, 40);
        PanelPopup = new TPopupMenu(this);
        PanelPopup->Items()->Add("Panel item", ShortCut('P', ssCtrl), Log("panel"));
        Panel1->SetPopupMenu(PanelPopup);
        Edit2 = new TEdit(Panel1);
        Edit2->SetBounds(4, 4, 100, 21);
    }
    TListView* ListView1;
    TTreeView* TreeView1;
    TPanel* Panel1;
    TEdit* Edit2;
    TPopupMenu *ListPopup, *TreePopup, *PanelPopup;
};

} // namespace

TEST(Menus, AKeyAsksThePopupMenusOfTheFocusedControlAndItsParentsThenTheMainMenu) {
    auto form = MakeForm<TfmShortcuts>(nullptr);
    form->Show();
    form->ListView1->SetFocus();
    PressKey(VK_F4);
    // The list's pop-up is asked before the main menu, so only its F4 item runs and Toggle1 does
    // not.
    EXPECT_EQ(form->log, (Log{"list F4"}));
    form->Edit1->SetFocus();
    PressKey(VK_F4); // the main menu's hidden item, the first of the two
    EXPECT_EQ(form->log.back(), "toggle");

    // Del belongs to the tree's pop-up only: in the edit it deletes a character.
    form->Edit1->SetText("abc");
    // Putting the caret at the start makes Delete remove the first character, which shows the key
    // reached the edit.
    SendMessageA(form->Edit1->Handle(), EM_SETSEL, 0, 0);
    PressKey(VK_DELETE);
    EXPECT_EQ(form->Edit1->Text(), "bc");
    form->TreeView1->SetFocus();
    PressKey(VK_DELETE);
    EXPECT_EQ(form->log.back(), "tree Del");

    // A parent's pop-up menu answers for the controls on it, and only for them.
    form->log.clear();
    form->Edit1->SetFocus();
    {
        HeldKeys ctrl{VK_CONTROL};
        PressKey('P');
    }
    EXPECT_EQ(form->log, Log{});
    form->Edit2->SetFocus();
    {
        HeldKeys ctrl{VK_CONTROL};
        PressKey('P');
        PressKey('R'); // the edit's pop-up is not the panel's
    }
    // From Edit2, Ctrl+P reaches the panel's item through its parent, and Ctrl+R runs nothing.
    EXPECT_EQ(form->log, (Log{"panel"}));
}

namespace {

// Closes the thread's open menu, so the menu loop started by Alt+V returns instead of waiting for
// input.
void CALLBACK EndMenuLater(HWND, UINT, UINT_PTR, DWORD) {
    EndMenu();
}

// Callbacks get no context, so these globals carry state; the folder dialog test resets all three
// before each run.
bool sawEdit = false;
std::string folderShown; // the folder the dialog must have gone to before OK
// After 100 ticks of waiting for the tree to reach folderShown, OK is pressed anyway: about 30
// seconds at 300 ms a tick.
int okTicks = 0;

// TRUE moves past windows that are not a visible standard dialog (class #32770); FALSE stops the
// search once the dialog is found, whether it is closed now or left for the next tick.
BOOL CALLBACK PressOk(HWND wnd, LPARAM) {
    if (ClassOf(wnd) != "#32770" || !IsWindowVisible(wnd)) return TRUE;
    // The dialog opens its tree down to the given folder after it shows.
    char selected[MAX_PATH] = {};
    // The text of the tree's selected item is read; with no tree or no selection it stays empty
    // and so does not match.
    if (HWND tree = FindWindowExA(wnd, nullptr, WC_TREEVIEWA, nullptr)) {
        TVITEMA item{};
        item.mask = TVIF_TEXT;
        item.hItem = TreeView_GetSelection(tree);
        item.pszText = selected;
        item.cchTextMax = MAX_PATH;
        if (item.hItem) SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    if (lstrcmpiA(selected, folderShown.c_str()) != 0 && ++okTicks < 100) return FALSE;
    // Whether an edit box exists is noted before closing; OK is posted so the dialog's own loop
    // handles it after this callback returns.
    sawEdit = FindWindowExA(wnd, nullptr, "Edit", nullptr) != nullptr;
    PostMessageA(wnd, WM_COMMAND, IDOK, 0);
    return FALSE;
}

// Runs inside the folder dialog's own loop.
void CALLBACK PressOkOfTheFolderDialog(HWND, UINT, UINT_PTR, DWORD) {
    EnumThreadWindows(GetCurrentThreadId(), PressOk, 0);
}

} // namespace

TEST(Menus, ASubmenusOnClickRunsWhenItOpensAndBeforeAShortcutOfItsItems) {
    auto form = MakeForm<TfmMenus>(nullptr);
    // View1 is a submenu, so its OnClick runs as it opens; it makes Toggle1 visible so the open
    // menu shows it.
    form->View1->OnClick = [&form](TObject* sender) {
        EXPECT_EQ(sender, form->View1);
        form->log.push_back("view");
        form->Toggle1->SetVisible(true); // what the menu shows follows
    };
    form->Show();
    // Alt+V opens the View menu; the menu's own loop ends it again.
    UINT_PTR timer = SetTimer(nullptr, 0, 200, EndMenuLater);
    // SC_KEYMENU with a letter in lParam opens the menu bar item with that mnemonic, as Alt+V
    // would.
    PostMessageA(form->Handle(), WM_SYSCOMMAND, SC_KEYMENU, 'v');
    EXPECT_TRUE(PumpUntil([&] { return !form->log.empty(); }));
    KillTimer(nullptr, timer);
    EXPECT_EQ(form->log, (Log{"view"}));
    EXPECT_EQ(GetMenuItemCount(GetSubMenu(form->MainMenu1->Handle(), 1)), 3);

    form->log.clear();
    form->Edit1->SetFocus();
    PressKey(VK_F4);
    // F4's item is in View, so View's OnClick runs again, and first, before the shortcut runs
    // Toggle1.
    EXPECT_EQ(form->log, (Log{"view", "toggle"}));
}

TEST(Menus, ShortCutTexts) {
    EXPECT_EQ(ShortCutToText(ShortCut('E', ssCtrl)), "Ctrl+E");
    EXPECT_EQ(ShortCutToText(ShortCut(VK_F5, 0)), "F5");
    EXPECT_EQ(ShortCutToText(ShortCut(VK_DELETE, 0)), "Del");
    // Modifiers come first in the order Shift, Ctrl, Alt, then the key's name, whatever order the
    // flags were combined in.
    EXPECT_EQ(ShortCutToText(ShortCut('A', ssCtrl | ssAlt | ssShift)), "Shift+Ctrl+Alt+A");
    EXPECT_EQ(ShortCutToText(ShortCut('X', ssAlt)), "Alt+X");
}

TEST(Dialogs, ScriptedOpenSaveAndFolderDialogsAnswerAndRecordTheirCalls) {
    // Each answer serves one dialog call, in order: whether OK was chosen, the chosen paths, and,
    // for the first, a filter index of 2.
    ScriptedFileDialogs dialogs({{true, {"C:\\kit\\Tools\\notepad.exe"}, 2},
                                 {true, {"C:\\a.txt", "C:\\b.txt"}},
                                 {false, {}},
                                 {true, {"D:\\backup"}}});
    TOpenDialog open(nullptr);
    open.Filter = "All Files (*.*)|*.*|Program Files (*.exe,*.com,*.bat,*.cmd)|*.exe;*.com;*.bat;*.cmd";
    open.DefaultExt = "exe";
    open.InitialDir = "C:\\kit";
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "C:\\kit\\Tools\\notepad.exe");
    EXPECT_EQ(open.FilterIndex, 2);
    open.Options |= ofAllowMultiSelect;
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.Files.Count(), 2);
    EXPECT_EQ(open.FileName, "C:\\a.txt");
    TSaveDialog save(nullptr);
    save.FileName = "frq00000.cfg";
    save.Title = "Save Sorvanta frequencyfile";
    // The third answer is a cancel: Execute returns false and FileName keeps the name set before.
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, "frq00000.cfg");
    std::string folder = "C:\\";
    EXPECT_TRUE(SelectDirectory("Backup folder", "", folder));
    EXPECT_EQ(folder, "D:\\backup");
    // A call after the last answer counts as cancelled, is still recorded, and leaves folder as it
    // was.
    EXPECT_FALSE(SelectDirectory("Backup folder", "", folder)); // the script ran out: cancelled
    EXPECT_EQ(folder, "D:\\backup");

    // Calls records each call's settings as passed, the failed folder call included, so there are
    // five.
    ASSERT_EQ(dialogs.Calls().size(), 5u);
    EXPECT_EQ(dialogs.Calls()[0].Kind, FileDialogKind::Open);
    EXPECT_EQ(dialogs.Calls()[0].DefaultExt, "exe");
    EXPECT_EQ(dialogs.Calls()[0].InitialDir, "C:\\kit");
    EXPECT_TRUE(dialogs.Calls()[1].Options & ofAllowMultiSelect);
    EXPECT_EQ(dialogs.Calls()[2].Kind, FileDialogKind::Save);
    EXPECT_EQ(dialogs.Calls()[2].FileName, "frq00000.cfg");
    EXPECT_EQ(dialogs.Calls()[2].Title, "Save Sorvanta frequencyfile");
    EXPECT_EQ(dialogs.Calls()[3].Kind, FileDialogKind::Folder);
    EXPECT_EQ(dialogs.Calls()[3].Title, "Backup folder");
    EXPECT_EQ(dialogs.Calls()[3].FileName, "C:\\");
}

TEST(Dialogs, AFolderDialogRootedAtTheDrivesWithTheNewStyleAndAnEditBox) {
    {
        ScriptedFileDialogs dialogs({FileDialogAnswer{true, {"C:\\Deskvant\\Backup"}}});
        std::string folder = "C:\\Deskvant";
        // The scripted call records sfDrives as shell root 0x11 and asks for the new-style dialog
        // with an edit box, with the starting folder as FileName.
        EXPECT_TRUE(SelectDirectory("Choose the backup folder", sfDrives, folder));
        EXPECT_EQ(folder, "C:\\Deskvant\\Backup");
        ASSERT_EQ(dialogs.Calls().size(), 1u);
        EXPECT_EQ(dialogs.Calls()[0].ShellRoot, 0x11);
        EXPECT_EQ(dialogs.Calls()[0].FolderOptions, sdNewUI | sdShowEdit);
        EXPECT_EQ(dialogs.Calls()[0].FileName, "C:\\Deskvant");
    }
    // The system's dialog: it opens on the given folder, shows an edit box, and OK
    // gives that folder back. Wine's dialog finds the folder in its tree by item
    // data that holds each folder's times, so a folder others write into while it
    // opens (the temp folder, busy with the other tests) is sometimes not found:
    // the folder is one of this test's own, and read once so that its access time
    // settles before the dialog reads it.
    std::string base = "C:\\folder-dialog-" + std::to_string(GetCurrentProcessId());
    std::string start = base + "\\Backup";
    ASSERT_TRUE(CreateDirectoryA(base.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    ASSERT_TRUE(CreateDirectoryA(start.c_str(), nullptr) || GetLastError() == ERROR_ALREADY_EXISTS);
    for (const std::string& dir : {base, start}) {
        WIN32_FIND_DATAA found;
        HANDLE find = FindFirstFileA((dir + "\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) FindClose(find);
    }
    sawEdit = false;
    // The tree item shows only the folder's name, so only the last path component is kept, here
    // Backup.
    folderShown = start.substr(start.find_last_of('\\') + 1);
    okTicks = 0;
    UINT_PTR timer = SetTimer(nullptr, 0, 300, PressOkOfTheFolderDialog);
    std::string folder = start;
    bool chosen = SelectDirectory("Choose the backup folder", sfDrives, folder);
    KillTimer(nullptr, timer);
    RemoveDirectoryA(start.c_str());
    RemoveDirectoryA(base.c_str());
    EXPECT_TRUE(chosen);
    EXPECT_TRUE(sawEdit);
    EXPECT_EQ(CompareText(folder, start), 0) << folder << " / " << start;
}

TEST(Dialogs, ShowMessageUsesTheApplicationsTitle) {
    ScriptedMessageBoxes boxes;
    Application->SetTitle("Generate Frequency Program (Sorvanta)");
    ShowMessage("Sweeplength = 500 not allowed.\n Enter value from 10 to 400");
    ASSERT_EQ(boxes.Calls().size(), 1u);
    EXPECT_EQ(boxes.Calls()[0].Caption, "Generate Frequency Program (Sorvanta)");
    EXPECT_EQ(boxes.Calls()[0].Flags, UINT(MB_OK));
}
