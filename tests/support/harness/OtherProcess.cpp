#include "OtherProcess.h"

#include "Harness.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

namespace harness {

namespace {

DWORD ProcessOf(HWND wnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(wnd, &pid);
    return pid;
}

std::string WithoutAmpersands(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}

// A NUL-terminated text read back from the remote buffer.
std::string RemoteText(const RemoteMemory& memory, size_t offset, size_t capacity) {
    std::string text(capacity, '\0');
    if (!memory.Read(text.data(), capacity, offset)) return "";
    text.resize(std::min(text.find('\0'), capacity));
    return text;
}

} // namespace

// ---- Remote memory ----

RemoteMemory::RemoteMemory(HWND wnd, size_t size) {
    process_ = OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, ProcessOf(wnd));
    if (process_)
        address_ = VirtualAllocEx(process_, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
}

RemoteMemory::~RemoteMemory() {
    if (address_) VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    if (process_) CloseHandle(process_);
}

bool RemoteMemory::Write(const void* data, size_t size, size_t offset) {
    SIZE_T done = 0;
    return address_ && WriteProcessMemory(process_, Address(offset), data, size, &done) && done == size;
}

bool RemoteMemory::Read(void* data, size_t size, size_t offset) const {
    SIZE_T done = 0;
    return address_ && ReadProcessMemory(process_, Address(offset), data, size, &done) && done == size;
}

// ---- List and tree views ----

std::vector<ListRow> ListViewRows(HWND listView) {
    constexpr size_t kText = 1024, kTextAt = sizeof(LVITEMA);
    std::vector<ListRow> rows;
    RemoteMemory memory(listView, kTextAt + kText);
    if (!memory.Valid()) return rows;
    HWND header = reinterpret_cast<HWND>(Send(listView, LVM_GETHEADER));
    int columns = header ? static_cast<int>(Send(header, HDM_GETITEMCOUNT)) : 0;
    columns = std::max(columns, 1);
    int count = static_cast<int>(Send(listView, LVM_GETITEMCOUNT));
    for (int row = 0; row < count; ++row) {
        ListRow line;
        for (int column = 0; column < columns; ++column) {
            LVITEMA item{};
            item.iSubItem = column;
            item.pszText = static_cast<char*>(memory.Address(kTextAt));
            item.cchTextMax = kText;
            char empty = '\0';
            memory.Write(&empty, 1, kTextAt);
            memory.Write(&item, sizeof item);
            Send(listView, LVM_GETITEMTEXTA, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(memory.Address()));
            line.Cells.push_back(RemoteText(memory, kTextAt, kText));
        }
        auto state = static_cast<UINT>(
            Send(listView, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED | LVIS_STATEIMAGEMASK));
        line.Selected = (state & LVIS_SELECTED) != 0;
        line.Checked = ((state & LVIS_STATEIMAGEMASK) >> 12) == 2;
        rows.push_back(std::move(line));
    }
    return rows;
}

namespace {

// The items of a tree view in another process: their texts and their links.
class RemoteTreeItems {
  public:
    explicit RemoteTreeItems(HWND tree) : tree_(tree), memory_(tree, kTextAt + kText) {}
    bool Valid() const { return memory_.Valid(); }
    std::string Text(HTREEITEM node) {
        TVITEMA item{};
        item.mask = TVIF_TEXT | TVIF_HANDLE;
        item.hItem = node;
        item.pszText = static_cast<char*>(memory_.Address(kTextAt));
        item.cchTextMax = kText;
        char empty = '\0';
        memory_.Write(&empty, 1, kTextAt);
        memory_.Write(&item, sizeof item);
        Send(tree_, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(memory_.Address()));
        return RemoteText(memory_, kTextAt, kText);
    }
    HTREEITEM Next(HTREEITEM node, UINT relation) const {
        return reinterpret_cast<HTREEITEM>(
            Send(tree_, TVM_GETNEXTITEM, relation, reinterpret_cast<LPARAM>(node)));
    }

  private:
    static constexpr size_t kText = 1024, kTextAt = sizeof(TVITEMA);
    HWND tree_;
    RemoteMemory memory_;
};

} // namespace

std::vector<TreeNodeText> TreeNodes(HWND treeView) {
    std::vector<TreeNodeText> nodes;
    RemoteTreeItems items(treeView);
    if (!items.Valid()) return nodes;
    auto textOf = [&](HTREEITEM node) { return items.Text(node); };
    auto next = [&](HTREEITEM node, UINT relation) { return items.Next(node, relation); };
    // Depth first without recursion: a stack of the next sibling to visit per level.
    std::vector<HTREEITEM> stack{next(nullptr, TVGN_ROOT)};
    while (!stack.empty()) {
        HTREEITEM node = stack.back();
        if (!node) {
            stack.pop_back();
            if (!stack.empty()) stack.back() = next(stack.back(), TVGN_NEXT);
            continue;
        }
        nodes.push_back({textOf(node), static_cast<int>(stack.size()) - 1});
        stack.push_back(next(node, TVGN_CHILD));
    }
    return nodes;
}

// ---- Tab controls ----

std::vector<std::string> TabTexts(HWND tabControl) {
    std::vector<std::string> texts;
    const int count = static_cast<int>(SendMessageA(tabControl, TCM_GETITEMCOUNT, 0, 0));
    RemoteMemory memory(tabControl, sizeof(TCITEMA) + 256);
    for (int i = 0; i < count; ++i) {
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = static_cast<char*>(memory.Address(sizeof(TCITEMA)));
        item.cchTextMax = 255;
        memory.Write(&item, sizeof item);
        char text[256] = {};
        if (SendMessageA(tabControl, TCM_GETITEMA, i, reinterpret_cast<LPARAM>(memory.Address())))
            memory.Read(text, 255, sizeof(TCITEMA));
        texts.push_back(text);
    }
    return texts;
}

// As a click on the tab: WM_NOTIFY cannot cross processes under Wine, so the tab
// control itself tells its owner.
bool SelectTab(HWND tabControl, int index) {
    if (index < 0 || index >= static_cast<int>(Send(tabControl, TCM_GETITEMCOUNT))) return false;
    RemoteMemory memory(tabControl, sizeof(RECT));
    if (!memory.Valid() || !Send(tabControl, TCM_GETITEMRECT, static_cast<WPARAM>(index),
                                 reinterpret_cast<LPARAM>(memory.Address())))
        return false;
    RECT r{};
    memory.Read(&r, sizeof r);
    LPARAM at = MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Send(tabControl, WM_LBUTTONDOWN, MK_LBUTTON, at);
    Send(tabControl, WM_LBUTTONUP, 0, at);
    return SelectedTab(tabControl) == index;
}

int SelectedTab(HWND tabControl) {
    return static_cast<int>(Send(tabControl, TCM_GETCURSEL));
}

// ---- Menus ----

// The forms of the class-library stand-in answer this message with the item of
// a caption path held in a global atom: command in the low word, then enabled,
// checked and visible bits (the system's menus cannot be read across processes
// under Wine).
MenuItemState MenuItem(HWND window, const std::string& path) {
    static const UINT query = RegisterWindowMessageA("StationLayer.MenuItemByPath");
    MenuItemState state;
    ATOM atom = GlobalAddAtomA(path.c_str());
    if (!atom) return state;
    auto answer = static_cast<DWORD>(Send(window, query, 0, atom));
    GlobalDeleteAtom(atom);
    state.Command = LOWORD(answer);
    state.Found = state.Command != 0;
    state.Enabled = (answer & 0x10000) != 0;
    state.Checked = (answer & 0x20000) != 0;
    state.Visible = (answer & 0x40000) != 0;
    return state;
}

bool RunMenuCommand(HWND window, const std::string& path) {
    MenuItemState state = MenuItem(window, path);
    if (!state.Found || !state.Enabled || !state.Visible) return false;
    return Post(window, WM_COMMAND, MAKEWPARAM(state.Command, 0), 0);
}

// ---- Keys ----

// Posted key messages go straight to the control; the modifiers are set in the
// keyboard state that the program reads, shared with it while the input queues
// are attached.
bool PressKeys(HWND control, const std::vector<WORD>& keys) {
    return PressKeys(control, keys, 0, {});
}

bool PressKeys(HWND control, const std::vector<WORD>& keys, unsigned modifiers, const std::function<bool()>& taken,
               std::chrono::milliseconds timeout) {
    DWORD target = GetWindowThreadProcessId(control, nullptr);
    DWORD self = GetCurrentThreadId();
    if (!target || !AttachThreadInput(self, target, TRUE)) return false;
    BYTE saved[256], state[256];
    GetKeyboardState(saved);
    memcpy(state, saved, sizeof state);
    const std::pair<unsigned, WORD> held[] = {{kShift, VK_SHIFT}, {kCtrl, VK_CONTROL}, {kAlt, VK_MENU}};
    for (auto [flag, vk] : held)
        if (modifiers & flag) state[vk] = 0x80;
    SetKeyboardState(state);
    bool alt = (modifiers & kAlt) != 0;
    UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN, up = alt ? WM_SYSKEYUP : WM_KEYUP;
    LPARAM context = alt ? (1 << 29) : 0;
    bool posted = true;
    for (WORD vk : keys) {
        LPARAM scan = static_cast<LPARAM>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC)) << 16;
        posted = Post(control, down, vk, 1 | scan | context) && posted;
        posted = Post(control, up, vk, static_cast<LPARAM>(0xC0000001u) | scan | context) && posted;
    }
    // Round trips that let an idle program take them (key down, key up, the
    // character made of them): a sent message is handled first, a posted one
    // after it. A busy program may still hold them queued when these end.
    for (size_t i = 0; i < 4 * keys.size() + 4; ++i)
        Send(control, WM_NULL);
    if (taken) posted = WaitUntil(taken, timeout) && posted;
    SetKeyboardState(saved);
    AttachThreadInput(self, target, FALSE);
    return posted;
}

// ---- Dialogs ----

HWND WaitForDialog(DWORD pid, const std::string& title, std::chrono::milliseconds timeout) {
    HWND dialog = nullptr;
    WaitUntil(
        [&] {
            dialog = FindTopWindow(title, "#32770", pid);
            return dialog && IsWindowVisible(dialog);
        },
        timeout, std::chrono::milliseconds(50));
    return dialog && IsWindowVisible(dialog) ? dialog : nullptr;
}

std::string DialogText(HWND dialog) {
    std::string text;
    for (HWND label : Controls(dialog, "Static")) {
        std::string line = WindowText(label);
        if (line.empty()) continue;
        if (!text.empty()) text += "\n";
        text += line;
    }
    return text;
}

bool PressButton(HWND dialog, const std::string& caption) {
    for (HWND button : Controls(dialog, "Button"))
        if (WithoutAmpersands(WindowText(button)) == WithoutAmpersands(caption)) {
            Post(button, BM_CLICK);
            return true;
        }
    return false;
}

bool AnswerFileDialog(HWND dialog, const std::string& fileName) {
    // The file name box: an edit inside the combo box of id cmb13, or the edit edt1.
    constexpr int kFileNameCombo = 0x47C, kFileNameEdit = 0x480;
    HWND box = GetDlgItem(dialog, kFileNameCombo);
    HWND edit = box ? FindWindowExA(box, nullptr, "Edit", nullptr) : nullptr;
    if (!edit) edit = box ? box : GetDlgItem(dialog, kFileNameEdit);
    if (!edit) return false;
    Send(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(fileName.c_str()));
    return Post(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

bool AnswerFolderDialog(HWND dialog, const std::string& folder) {
    HWND tree = FindControl(dialog, "SysTreeView32");
    if (!tree) return false;
    RemoteTreeItems items(tree);
    if (!items.Valid()) return false;
    auto textOf = [&](HTREEITEM node) { return items.Text(node); };
    auto next = [&](HTREEITEM node, UINT relation) { return items.Next(node, relation); };
    auto upper = [](std::string text) {
        for (char& c : text)
            c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
        return text;
    };
    // The child of the node (the top level for none) that the name stands for: a
    // drive shows as "C:" or "Local Disk (C:)".
    auto childNamed = [&](HTREEITEM parent, const std::string& name, bool drive) -> HTREEITEM {
        if (parent) Send(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(parent));
        for (HTREEITEM child = next(parent, parent ? TVGN_CHILD : TVGN_ROOT); child;
             child = next(child, TVGN_NEXT)) {
            const std::string text = upper(textOf(child));
            if (drive ? text.find(upper(name)) != std::string::npos : text == upper(name)) return child;
        }
        return nullptr;
    };
    std::vector<std::string> parts;
    for (size_t at = 0; at <= folder.size();) {
        size_t end = std::min(folder.find('\\', at), folder.size());
        if (end > at) parts.push_back(folder.substr(at, end - at));
        at = end + 1;
    }
    if (parts.empty()) return false;
    // The browser's root is the computer itself, or its drives at the top.
    HTREEITEM node = childNamed(nullptr, parts[0], true);
    if (!node) node = childNamed(next(nullptr, TVGN_ROOT), parts[0], true);
    for (size_t i = 1; node && i < parts.size(); ++i)
        node = childNamed(node, parts[i], false);
    if (!node) return false;
    Send(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(node));
    return Post(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
}

} // namespace harness
