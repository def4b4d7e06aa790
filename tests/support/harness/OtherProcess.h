// Reading and driving the controls of another process: list and tree views, tab
// controls, menus, keys, message boxes and file dialogs. Messages whose arguments
// point to memory get it in the target process (views and tab controls answer
// into the caller's address space only).
#pragma once

#include <windows.h>

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace harness {

// Memory allocated in the process of a window, freed when this goes.
class RemoteMemory {
  public:
    RemoteMemory(HWND wnd, size_t size);
    ~RemoteMemory();
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    bool Valid() const { return address_ != nullptr; }
    void* Address(size_t offset = 0) const { return static_cast<char*>(address_) + offset; }
    bool Write(const void* data, size_t size, size_t offset = 0);
    bool Read(void* data, size_t size, size_t offset = 0) const;

  private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
};

// One row of a list view: the caption and the sub-items, one text per column.
struct ListRow {
    std::vector<std::string> Cells;
    bool Checked = false, Selected = false;
};
std::vector<ListRow> ListViewRows(HWND listView);

// The nodes of a tree view in display order (each node, then its children),
// collapsed ones included; Level 0 is the top.
struct TreeNodeText {
    std::string Text;
    int Level = 0;
};
std::vector<TreeNodeText> TreeNodes(HWND treeView);

// Switches a tab control to a tab as a click on it does: the owner hears
// TCN_SELCHANGING (and may refuse: false), then TCN_SELCHANGE.
bool SelectTab(HWND tabControl, int index);
int SelectedTab(HWND tabControl);
// The captions of a tab control's tabs, in order.
std::vector<std::string> TabTexts(HWND tabControl);

// A menu item of a window of the class-library stand-in, by its caption path
// ("Action|Run Now"; '&' and the shortcut text do not count).
struct MenuItemState {
    bool Found = false, Enabled = false, Checked = false, Visible = false;
    UINT Command = 0;
};
MenuItemState MenuItem(HWND window, const std::string& path);
// Runs the item as a click would (posted WM_COMMAND); false when it is missing,
// hidden or disabled (itself or a menu above it).
bool RunMenuCommand(HWND window, const std::string& path);

// Keys (down and up) posted to a control, which need not have the focus. A
// few round trips let the program take them, but a busy program may take them
// later: check what they did with a wait.
bool PressKeys(HWND control, const std::vector<WORD>& keys);
// The same with Shift, Ctrl and Alt held in the program's keyboard state until
// the program shows what the keys did (taken), at most the timeout; false when
// it never did. Released before the program took the keys (a busy program, or
// one waiting on another window's answer), Ctrl+R would reach it as R, and
// Ctrl+Alt+A as Alt+A (a menu's mnemonic).
constexpr unsigned kShift = 1, kCtrl = 2, kAlt = 4;
bool PressKeys(HWND control, const std::vector<WORD>& keys, unsigned modifiers, const std::function<bool()>& taken,
               std::chrono::milliseconds timeout = std::chrono::seconds(30));

// A dialog (message box, file dialog: class "#32770") of a process, by title ("" any),
// once it is shown: then its controls and texts are made.
HWND WaitForDialog(DWORD pid, const std::string& title = "",
                   std::chrono::milliseconds timeout = std::chrono::seconds(90));
// The texts of the dialog's static controls, in order, one per line.
std::string DialogText(HWND dialog);
// Clicks the button of that caption ('&' does not count); false when none.
bool PressButton(HWND dialog, const std::string& caption);
// Types the file name into an open or save dialog and presses its Open/Save button.
bool AnswerFileDialog(HWND dialog, const std::string& fileName);
// Opens the folder's way in the shell's folder browser ("C:\\a\\b": the drive,
// then each folder by its name), selects it and presses OK; false when a step
// of the way is not in the tree.
bool AnswerFolderDialog(HWND dialog, const std::string& folder);

} // namespace harness
