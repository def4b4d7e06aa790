// Main and pop-up menus. A key-down asks the pop-up menus of the focused control
// and of its parents first, then the form's main menu: the first item in menu
// order with that shortcut takes the key, also when it is hidden; it runs when it
// and its parent items are enabled (the parents' OnClick first, as when the
// menu opens).
#pragma once

#include "win/Classes.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vcl {

class TForm;
class TControl;
class TMenu;

// The key in the low byte, scShift, scCtrl and scAlt above it.
using TShortCut = WORD;
constexpr TShortCut scNone = 0, scShift = 0x2000, scCtrl = 0x4000, scAlt = 0x8000;
// shift: ssShift, ssCtrl, ssAlt of Controls.h.
TShortCut ShortCut(WORD key, unsigned shift);
// "Ctrl+N", "F4", "Shift+Ctrl+Alt+A", "Del".
std::string ShortCutToText(TShortCut shortCut);

class TMenuItem : public TComponent {
  public:
    // Appended to the parent's items.
    explicit TMenuItem(TMenuItem* parent);
    ~TMenuItem() override;

    // "-" makes a separator.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    TShortCut ShortCut() const { return shortCut_; }
    void SetShortCut(TShortCut shortCut);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool RadioItem() const { return radioItem_; }
    void SetRadioItem(bool value);
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint) { hint_ = hint; }

    TMenuItem* Parent() const { return parent_; }
    int Count() const { return static_cast<int>(items_.size()); }
    TMenuItem* Items(int index) const { return items_.at(static_cast<size_t>(index)); }
    TMenuItem* Add(const std::string& caption, TShortCut shortCut = scNone, TNotifyEvent onClick = {});
    void Delete(int index);
    void Clear();
    int IndexOf(const TMenuItem* item) const;
    // The item with this caption among the direct items; nullptr when none.
    TMenuItem* Find(const std::string& caption) const;

    // The command number that menus and shortcuts send.
    UINT Command() const { return command_; }
    static TMenuItem* FromCommand(UINT command);
    // The item whose submenu this is; nullptr when none.
    static TMenuItem* FromSubMenu(HMENU menu);
    // Fires OnClick when the item is enabled; an item with a submenu also fires
    // it when the submenu opens, so that it can set up its items.
    virtual void Click();

    TNotifyEvent OnClick;

  private:
    friend class TMenu;
    TMenuItem(TMenu* menu, HMENU handle);
    HMENU SubMenu();
    void Rebuild();
    void Changed();
    TMenuItem* FindShortCut(TShortCut shortCut);
    bool ClickForShortCut();

    TMenuItem* parent_ = nullptr;
    TMenu* menu_ = nullptr;
    std::vector<TMenuItem*> items_;
    HMENU handle_ = nullptr;
    std::string caption_;
    std::string hint_;
    TShortCut shortCut_ = scNone;
    bool checked_ = false, enabled_ = true, visible_ = true, default_ = false, radioItem_ = false;
    UINT command_ = 0;
};

class TMenu : public TComponent {
  public:
    ~TMenu() override;
    TMenuItem* Items() { return items_; }
    HMENU Handle() const { return handle_; }
    // Runs the first item (in menu order, hidden ones too) with this shortcut;
    // true when there is one, enabled or not, so that the key is taken.
    bool IsShortCut(TShortCut shortCut);

  protected:
    TMenu(TComponent* owner, HMENU handle);
    virtual void Rebuilt() {}

  private:
    friend class TMenuItem;
    HMENU handle_;
    TMenuItem* items_;
};

class TMainMenu : public TMenu {
  public:
    explicit TMainMenu(TComponent* owner);

  protected:
    void Rebuilt() override;

  private:
    friend class TForm;
    TForm* form_ = nullptr;
};

class TPopupMenu : public TMenu {
  public:
    explicit TPopupMenu(TComponent* owner);

    // Shows the menu at a screen point and runs the chosen item.
    void Popup(int x, int y);
    // Controls with this menu show it on a right click when set (the default).
    bool AutoPopup() const { return autoPopup_; }
    void SetAutoPopup(bool value) { autoPopup_ = value; }
    TControl* PopupComponent() const { return popupComponent_; }
    void SetPopupComponent(TControl* control) { popupComponent_ = control; }

    TNotifyEvent OnPopup;

  private:
    bool autoPopup_ = true;
    TControl* popupComponent_ = nullptr;
};

} // namespace vcl
