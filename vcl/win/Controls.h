// The control: a typed handle of one window, with the properties and events the
// programs use. A control is created with its parent, which owns it; Windows
// destroys child windows with their parent and the control forgets its handle
// at WM_NCDESTROY. Forms (Forms.h) are controls without a parent.
#pragma once

#include "win/Classes.h"
#include "win/Graphics.h"

#include <windows.h>

#include <string>
#include <vector>

namespace vcl {

class TForm;
class TPopupMenu;

enum TAlign { alNone, alTop, alBottom, alLeft, alRight, alClient };
using TAnchors = unsigned;
constexpr TAnchors akLeft = 1, akTop = 2, akRight = 4, akBottom = 8;
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

using TShiftState = unsigned;
constexpr TShiftState ssShift = 1, ssAlt = 2, ssCtrl = 4, ssLeft = 8, ssRight = 16, ssMiddle = 32,
                      ssDouble = 64;
enum TMouseButton { mbLeft, mbRight, mbMiddle };

// A key handler that sets the key (or character) to 0 consumes it.
using TKeyEvent = std::function<void(TObject* sender, WORD& key, TShiftState shift)>;
using TKeyPressEvent = std::function<void(TObject* sender, char& key)>;
using TMouseEvent =
    std::function<void(TObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;

// Shift, Ctrl and Alt as the thread's keyboard state has them.
TShiftState KeyboardShift();

// Shows an exception that escaped a handler (Application->HandleException) and
// lets the program go on; every entry from the system into this layer calls it.
void HandleException();

struct TCreateParams {
    std::string WinClassName;
    std::string Caption;
    DWORD Style = 0;
    DWORD ExStyle = 0;
    int X = 0, Y = 0, Width = 0, Height = 0;
    HWND WndParent = nullptr;
    UINT WindowClassStyle = CS_DBLCLKS; // own classes only
    bool SystemClass = false;           // a class of the system, subclassed after creation
};

class TControl : public TComponent {
  public:
    ~TControl() override;

    // The window. A form creates its window on first need; a control has one from
    // its construction until the window is destroyed.
    HWND Handle();
    bool HandleAllocated() const { return hwnd_ != nullptr; }
    // The control of exactly this window, or of it or its nearest ancestor (the
    // edit inside a combo box belongs to the combo box).
    static TControl* FromHandle(HWND wnd);
    static TControl* FindControl(HWND wnd);

    TControl* Parent() const { return parent_; }
    // Moves the control (and its ownership) to another parent.
    void SetParent(TControl* parent);
    // The form the control sits on; a form answers itself.
    TForm* ParentForm() const { return form_; }
    // Children in tab order.
    int ControlCount() const { return static_cast<int>(children_.size()); }
    TControl* Controls(int index) const { return children_.at(static_cast<size_t>(index)); }

    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
    void SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
    void SetWidth(int width) { SetBounds(Left(), Top(), width, Height()); }
    void SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }
    virtual void SetBounds(int left, int top, int width, int height);
    int ClientWidth() const;
    int ClientHeight() const;
    virtual void SetClientWidth(int width);
    virtual void SetClientHeight(int height);
    RECT ClientRect() const;
    POINT ClientToScreen(POINT point) const;
    POINT ScreenToClient(POINT point) const;

    bool Visible() const { return visible_; }
    virtual void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    virtual void SetEnabled(bool enabled);

    // Caption and Text are the window text under two names, as the programs use them.
    virtual std::string Text() const;
    virtual void SetText(const std::string& text);
    std::string Caption() const { return Text(); }
    void SetCaption(const std::string& caption) { SetText(caption); }

    // Changes of the font apply at once, also to children that use the parent's font.
    TFont& Font() { return font_; }
    bool ParentFont() const { return parentFont_; }
    void SetParentFont(bool parentFont);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool parentColor);

    TAlign Align() const { return align_; }
    void SetAlign(TAlign align);
    TAnchors Anchors() const { return anchors_; }
    // Anchored edges keep their distance to the parent's edges from now on.
    void SetAnchors(TAnchors anchors);

    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool tabStop);
    int TabOrder() const;
    void SetTabOrder(int order);
    // The hint shows as a tooltip while the mouse rests on the control, when
    // ShowHint is set (by default the parent's ShowHint; a form's is off); the
    // text up to a '|' shows.
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& hint);
    bool ShowHint() const;
    void SetShowHint(bool value);
    bool ParentShowHint() const { return parentShowHint_; }
    void SetParentShowHint(bool value);
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor) { cursor_ = cursor; }
    TPopupMenu* PopupMenu() const { return popupMenu_; }
    void SetPopupMenu(TPopupMenu* menu) { popupMenu_ = menu; }

    bool Focused() const;
    // Visible and enabled, with every parent, on a visible form.
    virtual bool CanFocus() const;
    // Does nothing for a control that cannot take the focus.
    virtual void SetFocus();

    void Invalidate();
    void Update();
    void Repaint();
    void BringToFront();
    void SendToBack();
    LRESULT Perform(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
    // Fires OnClick (buttons first set their form's ModalResult).
    virtual void Click();

    TNotifyEvent OnClick, OnDblClick, OnEnter, OnExit, OnResize;
    TKeyEvent OnKeyDown, OnKeyUp;
    TKeyPressEvent OnKeyPress;
    TMouseEvent OnMouseDown, OnMouseUp;
    TMouseMoveEvent OnMouseMove;

  protected:
    TControl(TComponent* owner, TControl* parent);

    // What the window is made of; a concrete control calls CreateHandle in its
    // constructor, and RecreateWnd when a style that the system reads only at
    // creation changes.
    virtual void CreateParams(TCreateParams& params);
    void CreateHandle();
    void RecreateWnd();
    virtual void BeforeRecreate() {}
    virtual void AfterRecreate() {}
    virtual void HandleNeeded();
    // A control whose window a later setting would make again (a combo box's
    // style) waits for its window until it is first needed or its form shows.
    void DeferHandle();
    virtual void AfterDeferredCreate() {}
    bool deferred_ = false;
    // Makes the windows still waiting, of this control and every descendant.
    void CreateDeferredHandles();

    virtual LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam);
    // A notification that the parent received for this control (WM_COMMAND,
    // WM_NOTIFY, scroll messages); true when handled.
    virtual bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result);
    // WM_CTLCOLOR*: colours of text and background.
    virtual HBRUSH CtlColor(HDC dc);
    // Own classes paint here; the background is already filled with the colour.
    virtual void Paint(HDC dc);
    // The part of the client area that aligned children share.
    virtual RECT AlignRect();
    void AlignControls();
    void RequestParentAlign();

    // Keys: whether the control keeps Tab, Enter or Esc for itself, wants typed
    // characters (else a plain letter can be a mnemonic), and answers a mnemonic.
    virtual bool WantsKey(WORD key) const;
    virtual bool WantsChars() const { return false; }
    virtual bool DialogChar(char key);
    // Enter or Esc reaching the form: a default or cancel button clicks.
    virtual bool DialogKey(WORD key, bool focused);
    // An arrow key that the focused control's handlers left: true when taken.
    virtual bool DialogArrow(WORD) { return false; }
    virtual void DoEnter();
    virtual void DoExit();
    virtual void FontChanged() {}
    // Lies behind all its siblings, whichever was created or moved there first
    // (a bevel around other controls).
    virtual bool StaysBehind() const { return false; }
    // Whether a mouse press and release on the control is a click (else the
    // control reports clicks through its own notifications).
    bool mouseClicks_ = false;

    // Sets the window text without the system's change notification firing OnChange.
    void SetWindowTextQuiet(const std::string& text);
    bool quiet_ = false;
    std::string WindowText() const;
    TColor EffectiveColor() const;
    void ApplyFont();
    static bool IsAccel(char key, const std::string& caption);
    // The focus reached a window that belongs to this control (the edit of a combo box).
    void NotifyFocused();
    // Descendants that take the focus with Tab, in tab order.
    void CollectTabStops(std::vector<TControl*>& list);
    static HINSTANCE Instance();

    HWND hwnd_ = nullptr;
    std::string text_;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool tabStop_ = false;
    TColor color_ = clBtnFace;
    bool parentColor_ = true;
    bool ownClass_ = false;

  private:
    friend class TForm;
    friend LRESULT CALLBACK ControlProc(HWND, UINT, WPARAM, LPARAM);

    void Attach(HWND wnd, bool subclass);
    void Detach();
    void InheritFont(const TFont& font);
    void KeepBehindOnesBehind();
    void RememberAnchors();
    bool DoMouse(UINT message, WPARAM wParam, LPARAM lParam);
    void RelayToHints(UINT message, WPARAM wParam, LPARAM lParam);
    bool DoKeyUp(WORD& key);
    bool DoKeyPress(UINT message, char& key);
    void CollectControls(std::vector<TControl*>& list);
    void SetForm(TForm* form);
    LRESULT AnswerTextExtent(ATOM text);

    TControl* parent_;
    TForm* form_ = nullptr;
    std::vector<TControl*> children_;
    WNDPROC original_ = nullptr;
    TFont font_;
    bool parentFont_ = true;
    bool inheritingFont_ = false;
    TAlign align_ = alNone;
    TAnchors anchors_ = akLeft | akTop;
    int anchorRight_ = 0, anchorBottom_ = 0;
    bool aligning_ = false;
    bool mousePressed_ = false;
    std::string hint_;
    bool showHint_ = false, parentShowHint_ = true;
    TCursor cursor_ = crDefault;
    TPopupMenu* popupMenu_ = nullptr;
};

using TWinControl = TControl;

} // namespace vcl
