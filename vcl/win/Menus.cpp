/*
 * Keeps a tree of menu items and mirrors it into Windows menu handles. Each item takes a unique
 * command number, kept in a shared map, so a command or submenu handle from Windows leads back to
 * its item. Setters store the value and call Changed, which clears and refills the affected menus
 * from their visible children. A TMenu's hidden root item wraps the menu's own handle and reports
 * each refill through Rebuilt. Shortcuts are found by a depth-first search and run with the
 * parents' clicks first.
 */
#include "win/Menus.h"

#include "win/Forms.h"
#include "win/Internal.h"

#include <algorithm>
#include <map>

namespace vcl {

namespace {

// Maps each command number to its live item; constructors add entries and the destructor erases
// them.
std::map<UINT, TMenuItem*>& Commands() {
    static std::map<UINT, TMenuItem*> commands;
    return commands;
}

// The first number given is 1001. Past 0xF000 it wraps to 1001, and numbers still held are
// skipped, so no two live items share one.
UINT NewCommand(TMenuItem* item) {
    static UINT next = 1000;
    auto& commands = Commands();
    do {
        if (++next >= 0xF000) next = 1001;
    } while (commands.count(next));
    commands[next] = item;
    return next;
}

// F keys get their number, and digits and letters stand as themselves. A fixed set of short names
// follows, then the layout's name for the key's scan code (passed in bits 16 and up), else the
// empty text.
std::string KeyName(WORD key) {
    if (key >= VK_F1 && key <= VK_F24) return "F" + std::to_string(key - VK_F1 + 1);
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z'))
        return std::string(1, static_cast<char>(key));
    switch (key) {
    case VK_BACK:
        return "BkSp";
    case VK_TAB:
        return "Tab";
    case VK_RETURN:
        return "Enter";
    case VK_ESCAPE:
        return "Esc";
    case VK_SPACE:
        return "Space";
    case VK_PRIOR:
        return "PgUp";
    case VK_NEXT:
        return "PgDn";
    case VK_END:
        return "End";
    case VK_HOME:
        return "Home";
    case VK_LEFT:
        return "Left";
    case VK_UP:
        return "Up";
    case VK_RIGHT:
        return "Right";
    case VK_DOWN:
        return "Down";
    case VK_INSERT:
        return "Ins";
    case VK_DELETE:
        return "Del";
    default:
        break;
    }
    char name[64] = {};
    UINT scan = MapVirtualKeyA(key, MAPVK_VK_TO_VSC);
    if (scan && GetKeyNameTextA(static_cast<LONG>(scan << 16), name, sizeof name) > 0) return name;
    return "";
}

} // namespace

// Only the key's low byte is kept: ShortCut('N', 4) gives 0x4E | scCtrl = 0x404E, which
// ShortCutToText shows as "Ctrl+N".
TShortCut ShortCut(WORD key, unsigned shift) {
    TShortCut result = key & 0xFF;
    if (shift & 1) result |= scShift; // ssShift
    if (shift & 4) result |= scCtrl;  // ssCtrl
    if (shift & 2) result |= scAlt;   // ssAlt
    return result;
}

std::string ShortCutToText(TShortCut shortCut) {
    std::string key = KeyName(shortCut & 0xFF);
    // A key with no name gives the empty text even when modifiers are set.
    if (key.empty()) return "";
    std::string text;
    if (shortCut & scShift) text += "Shift+";
    if (shortCut & scCtrl) text += "Ctrl+";
    if (shortCut & scAlt) text += "Alt+";
    return text + key;
}

// The parent is rebuilt at once so the entry shows; Add sets caption and shortcut afterwards and
// so rebuilds again.
TMenuItem::TMenuItem(TMenuItem* parent) : TComponent(parent), parent_(parent) {
    command_ = NewCommand(this);
    if (parent_) {
        parent_->items_.push_back(this);
        parent_->Changed();
    }
}

// The hidden root of a TMenu has no parent and holds the menu's own handle, which TMenu's
// destructor destroys.
TMenuItem::TMenuItem(TMenu* menu, HMENU handle) : TComponent(menu), menu_(menu), handle_(handle) {
    command_ = NewCommand(this);
}

// Children are detached first so that their later destruction does not reach back into this item.
TMenuItem::~TMenuItem() {
    for (TMenuItem* item : items_)
        item->parent_ = nullptr;
    Commands().erase(command_);
    if (parent_) {
        auto& list = parent_->items_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
        parent_->Changed();
    }
    if (handle_) {
        // Entries are removed, not destroyed, since submenu handles belong to the child items.
        while (GetMenuItemCount(handle_) > 0)
            RemoveMenu(handle_, 0, MF_BYPOSITION);
        if (!menu_) DestroyMenu(handle_);
    }
}

TMenuItem* TMenuItem::FromCommand(UINT command) {
    auto it = Commands().find(command);
    return it == Commands().end() ? nullptr : it->second;
}

TMenuItem* TMenuItem::FromSubMenu(HMENU menu) {
    if (!menu) return nullptr;
    for (const auto& [command, item] : Commands())
        if (item->handle_ == menu) return item;
    return nullptr;
}

void TMenuItem::SetCaption(const std::string& caption) {
    caption_ = caption;
    Changed();
}

void TMenuItem::SetShortCut(TShortCut shortCut) {
    shortCut_ = shortCut;
    Changed();
}

void TMenuItem::SetChecked(bool checked) {
    checked_ = checked;
    Changed();
}

void TMenuItem::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Changed();
}

void TMenuItem::SetVisible(bool visible) {
    visible_ = visible;
    Changed();
}

void TMenuItem::SetDefault(bool value) {
    default_ = value;
    Changed();
}

void TMenuItem::SetRadioItem(bool value) {
    radioItem_ = value;
    Changed();
}

TMenuItem* TMenuItem::Add(const std::string& caption, TShortCut shortCut, TNotifyEvent onClick) {
    auto* item = new TMenuItem(this);
    item->caption_ = caption;
    item->shortCut_ = shortCut;
    item->OnClick = std::move(onClick);
    Rebuild();
    return item;
}

void TMenuItem::Delete(int index) {
    // A bad index throws std::out_of_range from at; the freed child's destructor takes it out of
    // items_.
    items_.at(static_cast<size_t>(index))->Free();
}

void TMenuItem::Clear() {
    while (!items_.empty())
        items_.back()->Free();
}

int TMenuItem::IndexOf(const TMenuItem* item) const {
    auto it = std::find(items_.begin(), items_.end(), item);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

TMenuItem* TMenuItem::Find(const std::string& caption) const {
    for (TMenuItem* item : items_)
        if (item->caption_ == caption) return item;
    return nullptr;
}

void TMenuItem::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

// The handle is created on first need, from the parent's Rebuild once this item has children, and
// filled at once.
HMENU TMenuItem::SubMenu() {
    if (!handle_) {
        handle_ = CreatePopupMenu();
        Rebuild();
    }
    return handle_;
}

// The parent draws this item's entry, so its menu is refilled too.
void TMenuItem::Changed() {
    Rebuild();
    if (parent_) parent_->Rebuild();
}

void TMenuItem::Rebuild() {
    if (!handle_) return;
    while (GetMenuItemCount(handle_) > 0)
        RemoveMenu(handle_, 0, MF_BYPOSITION);
    // Hidden children are skipped, so positions count visible entries only.
    UINT position = 0;
    for (TMenuItem* item : items_) {
        if (!item->visible_) continue;
        std::string text = item->caption_;
        // The tab puts the shortcut text in the menu's right-hand column.
        if (item->shortCut_) text += "\t" + ShortCutToText(item->shortCut_);
        MENUITEMINFOA info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_FTYPE | MIIM_STATE;
        info.wID = item->command_;
        if (item->caption_ == "-") {
            info.fType = MFT_SEPARATOR;
        } else {
            info.fMask |= MIIM_STRING | MIIM_SUBMENU;
            info.fType = MFT_STRING | (item->radioItem_ ? MFT_RADIOCHECK : 0);
            info.dwTypeData = text.data();
            // SubMenu fills the child's popup, whose own Rebuild recurses to deeper levels; a
            // child without items gets no submenu.
            info.hSubMenu = item->items_.empty() ? nullptr : item->SubMenu();
        }
        info.fState = (item->checked_ ? MFS_CHECKED : 0) | (item->enabled_ ? 0 : MFS_DISABLED) |
                      (item->default_ ? MFS_DEFAULT : 0);
        InsertMenuItemA(handle_, position++, TRUE, &info);
    }
    if (menu_) menu_->Rebuilt();
}

// An item is tested before its own children, and they before its later siblings; hidden and
// disabled items are tested too.
TMenuItem* TMenuItem::FindShortCut(TShortCut shortCut) {
    for (TMenuItem* item : items_) {
        if (item->shortCut_ == shortCut) return item;
        if (TMenuItem* found = item->FindShortCut(shortCut)) return found;
    }
    return nullptr;
}

// Parents first, as opening them would; a disabled parent stops the chain.
bool TMenuItem::ClickForShortCut() {
    if (parent_ && !parent_->ClickForShortCut()) return false;
    if (!enabled_) return false;
    Click();
    return true;
}

TMenu::TMenu(TComponent* owner, HMENU handle) : TComponent(owner), handle_(handle) {
    items_ = new TMenuItem(this, handle);
}

TMenu::~TMenu() {
    DestroyComponents();
    DestroyMenu(handle_);
}

bool TMenu::IsShortCut(TShortCut shortCut) {
    // Every item without a shortcut holds scNone, so it would match the first such item.
    if (shortCut == scNone) return false;
    TMenuItem* item = items_->FindShortCut(shortCut);
    if (!item) return false;
    // The result is ignored: a found but disabled item still takes the key.
    item->ClickForShortCut();
    return true;
}

TMainMenu::TMainMenu(TComponent* owner) : TMenu(owner, CreateMenu()) {}

void TMainMenu::Rebuilt() {
    // Only a form with an allocated window has a bar to redraw.
    if (form_ && form_->HandleAllocated()) DrawMenuBar(form_->Handle());
}

TPopupMenu::TPopupMenu(TComponent* owner) : TMenu(owner, CreatePopupMenu()) {}

void TPopupMenu::Popup(int x, int y) {
    if (OnPopup) OnPopup(this);
    HWND owner = nullptr;
    if (popupComponent_ && popupComponent_->ParentForm()) owner = popupComponent_->ParentForm()->Handle();
    if (!owner) owner = Application->Handle();
    // With TPM_RETURNCMD the chosen command is returned instead of posted, with 0 when the menu is
    // dismissed. OnPopup ran before this, so it could still change items.
    UINT command = TrackPopupMenuEx(Handle(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_LEFTALIGN | TPM_TOPALIGN,
                                    x, y, owner, nullptr);
    if (TMenuItem* item = command ? TMenuItem::FromCommand(command) : nullptr) item->Click();
}

} // namespace vcl
