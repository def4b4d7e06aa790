/*
 * Wraps Win32 windows in TControl objects and routes their messages to virtual handlers and
 * events. A process-wide map, guarded by a mutex, ties each HWND to its control. ControlProc finds
 * the control for each message and calls WndProc, which passes child notifications back to the
 * child's Notify or CtlColor, turns keys and mouse input into events, and realigns children on
 * WM_SIZE. Each control keeps its children in a list whose order gives tab order and creation
 * z-order, and shares its form pointer down the tree. A window is attached when it is created, or
 * on WM_NCCREATE for own classes, and detached on WM_NCDESTROY or before DestroyWindow.
 */
#include "win/Controls.h"

#include "rtl/Strings.h"
#include "win/Forms.h"
#include "win/Internal.h"
#include "win/Menus.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <mutex>
#include <set>
#include <unordered_map>

namespace vcl {

namespace {

// The control of each window of the process. A window property would do, but
// under Wine every property read is a call to the server, and the lookup runs
// for every message.
std::unordered_map<HWND, TControl*>& ControlOfWindow() {
    // Allocated with new and never freed, so controls destroyed during static teardown can still
    // look up and erase their entries.
    static auto* map = new std::unordered_map<HWND, TControl*>(); // outlives every control
    return *map;
}

// Leaked on purpose for the same reason as the map: Detach may lock it after other statics are
// gone.
std::mutex& ControlMapLock() {
    static auto* lock = new std::mutex();
    return *lock;
}

// The last message the message loop already ran through PreprocessKey (set by MarkPreprocessed),
// so WndProc does not preprocess the same key twice.
MSG& Preprocessed() {
    static MSG message{};
    return message;
}

// Child ids run from 101 up to 0xEFFF, then wrap: after 0xEFFF the next id is 101 again. The first
// id given is 101.
int NextChildId() {
    static int id = 100;
    if (++id > 0xEFFF) id = 101;
    return id;
}

// The static lambda makes InitCommonControlsEx run once per process, on the first control
// constructed; its result is not checked.
void InitCommonControlsOnce() {
    static bool done = [] {
        INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                                 ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS |
                                                 ICC_STANDARD_CLASSES};
        return InitCommonControlsEx(&icc) != FALSE;
    }();
    (void)done;
}

} // namespace

// A null message clears the record, so a later real key message does not match it.
void MarkPreprocessed(const MSG* message) {
    Preprocessed() = message ? *message : MSG{};
}

// Matches on window, message and both parameters; time and cursor point are ignored.
bool IsPreprocessed(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const MSG& m = Preprocessed();
    return m.hwnd == wnd && m.message == message && m.wParam == wParam && m.lParam == lParam;
}

// Each class name is registered once per process. Every own class gets ControlProc, the module's
// "MAINICON" icon if it exists (else the stock application icon) and the arrow cursor.
void RegisterOwnClass(const TCreateParams& params) {
    static std::set<std::string> registered;
    if (!registered.insert(params.WinClassName).second) return;
    WNDCLASSEXA wc{};
    wc.cbSize = sizeof wc;
    wc.style = params.WindowClassStyle;
    wc.lpfnWndProc = ControlProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.hIcon = LoadIconA(wc.hInstance, "MAINICON");
    if (!wc.hIcon) wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = params.WinClassName.c_str();
    RegisterClassExA(&wc);
}

// GetKeyState returns a negative value when the key is down (high bit set).
TShiftState KeyboardShift() {
    TShiftState shift = 0;
    if (GetKeyState(VK_SHIFT) < 0) shift |= ssShift;
    if (GetKeyState(VK_CONTROL) < 0) shift |= ssCtrl;
    if (GetKeyState(VK_MENU) < 0) shift |= ssAlt;
    return shift;
}

// Own-class windows pass their control as lpCreateParams and are attached on WM_NCCREATE without
// subclassing; system-class windows are found in the map after CreateHandle subclasses them.
// Messages that come before attachment go to DefWindowProcA.
LRESULT CALLBACK ControlProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TControl* control = TControl::FromHandle(wnd);
    if (!control && message == WM_NCCREATE) {
        control = static_cast<TControl*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        if (control) control->Attach(wnd, false);
    }
    if (!control) return DefWindowProcA(wnd, message, wParam, lParam);
    if (control->form_ && control->form_->Destroying()) {
        // No events while the form goes, but the control still forgets its window.
        LRESULT result = control->DefaultHandler(message, wParam, lParam);
        if (message == WM_NCDESTROY) control->Detach();
        return result;
    }
    // Mouse messages are copied to the form's tooltips before the control handles them, so a
    // handler that eats the message still lets the tips see it.
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK)
        control->RelayToHints(message, wParam, lParam);
    // An exception must not unwind through the system's window code, so it is reported here and
    // the message answers 0.
    try {
        return control->WndProc(message, wParam, lParam);
    } catch (...) {
        HandleException();
        return 0;
    }
}

// The control is appended to its parent's children, so its place in tab order and creation z-order
// is after every existing sibling. It takes the parent's form and a copy of the parent's font.
TControl::TControl(TComponent* owner, TControl* parent) : TComponent(owner), parent_(parent) {
    InitCommonControlsOnce();
    if (parent_) {
        parent_->children_.push_back(this);
        form_ = parent_->form_;
        font_ = parent_->font_;
    }
    // A font change from user code clears parentFont_; one made by InheritFont (inheritingFont_
    // set) keeps it. Either way the change goes on to children that follow this font.
    font_.OnChange = [this] {
        if (!inheritingFont_) parentFont_ = false;
        ApplyFont();
        FontChanged();
        for (TControl* child : children_)
            if (child->parentFont_) child->InheritFont(font_);
    };
}

// Children are not deleted here; they lose their parent and form. The window is detached before
// DestroyWindow so the destruction messages no longer reach this half-destroyed object through the
// map.
TControl::~TControl() {
    if (form_ && form_ != this) form_->ControlRemoved(this);
    for (TControl* child : children_) {
        child->parent_ = nullptr;
        child->SetForm(nullptr);
    }
    if (parent_) {
        auto& list = parent_->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    if (hwnd_) {
        HWND wnd = hwnd_;
        Detach();
        DestroyWindow(wnd);
    }
}

// The form is asked to set up tooltips only when a non-empty hint is given; clearing a hint asks
// nothing.
void TControl::SetHint(const std::string& hint) {
    hint_ = hint;
    if (form_ && !hint.empty()) form_->HintsNeeded();
}

// While parentShowHint_ is set the answer comes from the nearest ancestor that has its own value,
// walking up recursively.
bool TControl::ShowHint() const {
    if (parentShowHint_ && parent_) return parent_->ShowHint();
    return showHint_;
}

// An explicit value stops following the parent.
void TControl::SetShowHint(bool value) {
    showHint_ = value;
    parentShowHint_ = false;
    if (form_ && value) form_->HintsNeeded();
}

void TControl::SetParentShowHint(bool value) {
    parentShowHint_ = value;
}

// Recursive, so the whole subtree points at the same form.
void TControl::SetForm(TForm* form) {
    form_ = form;
    for (TControl* child : children_)
        child->SetForm(form);
}

HINSTANCE TControl::Instance() {
    return GetModuleHandleA(nullptr);
}

// Creates a deferred window on demand. A control that was never asked to make a window (not
// deferred) still returns null.
HWND TControl::Handle() {
    if (!hwnd_) HandleNeeded();
    return hwnd_;
}

// Without a form, for the form itself, or on a form already visible the window is made now;
// otherwise it waits until Handle, Perform or CreateDeferredHandles asks for it.
void TControl::DeferHandle() {
    // On a form already on the screen the window is made at once.
    if (!form_ || form_ == this || (form_->HandleAllocated() && IsWindowVisible(form_->hwnd_))) {
        CreateHandle();
        return;
    }
    deferred_ = true;
}

// deferred_ is cleared before CreateHandle so a reentrant call does not create a second window.
void TControl::HandleNeeded() {
    if (!deferred_ || hwnd_) return;
    deferred_ = false;
    CreateHandle();
    // In the place among its siblings that it was made in.
    if (parent_) {
        // Finds the last earlier sibling that already has a window. With children A, this and C,
        // where only A has a window, the new window goes just after A, so z-order follows the
        // children list.
        HWND after = nullptr;
        for (TControl* sibling : parent_->children_) {
            if (sibling == this) break;
            if (sibling->hwnd_) after = sibling->hwnd_;
        }
        SetWindowPos(hwnd_, after ? after : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        KeepBehindOnesBehind();
    }
    // Hook for subclasses that need to set up their new window.
    AfterDeferredCreate();
}

// Depth-first, parent before children; CreateHandle also forces the parent's window through
// parent_->Handle().
void TControl::CreateDeferredHandles() {
    if (deferred_) HandleNeeded();
    for (TControl* child : children_)
        child->CreateDeferredHandles();
}

// Called for every message, so the lookup is a hash find under a short lock.
TControl* TControl::FromHandle(HWND wnd) {
    if (!wnd) return nullptr;
    std::lock_guard<std::mutex> hold(ControlMapLock());
    auto& map = ControlOfWindow();
    auto found = map.find(wnd);
    return found == map.end() ? nullptr : found->second;
}

// Walks up the window ancestors and returns the first one that has a control, so an inner window
// of a system control (a combo box's edit) maps to its control.
TControl* TControl::FindControl(HWND wnd) {
    for (; wnd; wnd = GetAncestor(wnd, GA_PARENT))
        if (TControl* control = FromHandle(wnd)) return control;
    return nullptr;
}

// For system classes subclass is true and the previous window procedure is kept in original_,
// which DefaultHandler calls.
void TControl::Attach(HWND wnd, bool subclass) {
    hwnd_ = wnd;
    {
        std::lock_guard<std::mutex> hold(ControlMapLock());
        ControlOfWindow()[wnd] = this;
    }
    if (subclass)
        original_ = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlProc)));
}

void TControl::Detach() {
    if (!hwnd_) return;
    {
        std::lock_guard<std::mutex> hold(ControlMapLock());
        auto& map = ControlOfWindow();
        auto found = map.find(hwnd_);
        // The entry is erased only if it still points at this control, so a handle value already
        // taken over by another control keeps its mapping.
        if (found != map.end() && found->second == this) map.erase(found);
    }
    // The old procedure is put back only if ControlProc is still installed; if another procedure
    // has been set over it since, it is left alone.
    if (original_ && GetWindowLongPtrA(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ControlProc))
        SetWindowLongPtrA(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original_));
    original_ = nullptr;
    hwnd_ = nullptr;
}

void TControl::CreateParams(TCreateParams& params) {
    params.Caption = text_;
    params.X = left_;
    params.Y = top_;
    params.Width = width_;
    params.Height = height_;
    // Base style for child controls; subclasses add to it. WS_CLIPSIBLINGS keeps overlapping
    // siblings from drawing over each other.
    params.Style = WS_CHILD | WS_CLIPSIBLINGS | (visible_ ? WS_VISIBLE : 0) | (enabled_ ? 0 : WS_DISABLED) |
                   (tabStop_ ? WS_TABSTOP : 0);
}

// Builds the window from the fields, so callers such as RecreateWnd must store the live state in
// them first.
void TControl::CreateHandle() {
    TCreateParams params;
    CreateParams(params);
    // Asking for the parent's handle creates a deferred parent window first.
    HWND parentWnd = parent_ ? parent_->Handle() : params.WndParent;
    // Own classes pass this as lpCreateParams so ControlProc attaches on WM_NCCREATE; system
    // windows are attached only after CreateWindowExA returns, so messages sent during their
    // creation do not reach WndProc.
    ownClass_ = !params.SystemClass;
    if (ownClass_) RegisterOwnClass(params);
    // Only child windows get an id; for a top-level window the same argument would be a menu
    // handle.
    HMENU id =
        (params.Style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(NextChildId())) : nullptr;
    HWND wnd = CreateWindowExA(params.ExStyle, params.WinClassName.c_str(), params.Caption.c_str(),
                               params.Style, params.X, params.Y, params.Width, params.Height, parentWnd, id,
                               Instance(), ownClass_ ? this : nullptr);
    // Failure throws with the class name and GetLastError code; nothing has been attached at that
    // point.
    if (!wnd)
        throw Exception("Cannot create a window of the class " + params.WinClassName + " (system error " +
                        std::to_string(GetLastError()) + ")");
    if (!ownClass_) Attach(wnd, true);
    ApplyFont();
    RememberAnchors();
    if (form_ && form_ != this) form_->AddHintTool(this);
    KeepBehindOnesBehind();
}

// A new window goes under its siblings and a moved one over them: the controls
// that stay behind (bevels) go back to the bottom each time.
void TControl::KeepBehindOnesBehind() {
    // Without a parent there are no siblings to reorder.
    if (!parent_) return;
    for (TControl* sibling : parent_->children_)
        if (sibling->hwnd_ && sibling->StaysBehind())
            SetWindowPos(sibling->hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Does nothing without a window. Live text and bounds are copied into the fields because
// CreateHandle reads only the fields.
void TControl::RecreateWnd() {
    if (!hwnd_) return;
    text_ = WindowText();
    left_ = Left();
    top_ = Top();
    width_ = Width();
    height_ = Height();
    bool hadFocus = GetFocus() == hwnd_;
    // GW_HWNDPREV is the window just above this one; inserting the new window after it puts it
    // back in the same z-order slot, or on top if there was none.
    HWND previous = GetWindow(hwnd_, GW_HWNDPREV);
    // BeforeRecreate and AfterRecreate let subclasses carry state that exists only in the old
    // window, such as a picker's value or a progress position.
    BeforeRecreate();
    HWND old = hwnd_;
    Detach();
    DestroyWindow(old);
    CreateHandle();
    SetWindowPos(hwnd_, previous ? previous : HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    KeepBehindOnesBehind();
    AfterRecreate();
    // Focus is given back only if the old window had it itself, not one of its children.
    if (hadFocus) ::SetFocus(hwnd_);
}

// Subclassed system windows fall back to their original procedure, own classes to DefWindowProcA;
// with no window the answer is 0.
LRESULT TControl::DefaultHandler(UINT message, WPARAM wParam, LPARAM lParam) {
    if (!hwnd_) return 0;
    return original_ ? CallWindowProcA(original_, hwnd_, message, wParam, lParam)
                     : DefWindowProcA(hwnd_, message, wParam, lParam);
}

bool TControl::Notify(UINT, WPARAM, LPARAM, LRESULT&) {
    return false;
}

// Used for WM_CTLCOLOR* reflected from the parent: text in the font color, background and brush in
// the effective (possibly inherited) color.
HBRUSH TControl::CtlColor(HDC dc) {
    SetTextColor(dc, ColorToRGB(font_.Color()));
    SetBkColor(dc, ColorToRGB(EffectiveColor()));
    return ColorBrush(EffectiveColor());
}

void TControl::Paint(HDC) {}

// Tests in another process cannot use this process's fonts: a control answers
// the extent of its text, '&' marks left out, in its own font (width in the
// low word, height in the high word). Given a global atom, it measures the
// atom's text as it stands instead (a list view's cells, a tab's caption).
LRESULT TControl::AnswerTextExtent(ATOM given) {
    // Static controls with SS_NOPREFIX draw '&' literally, so their marks are kept.
    std::string text = Text(), shown;
    char className[16] = "";
    GetClassNameA(hwnd_, className, sizeof className);
    bool prefixes =
        !(lstrcmpiA(className, "Static") == 0 && (GetWindowLongPtrA(hwnd_, GWL_STYLE) & SS_NOPREFIX));
    // A nonzero atom replaces the control's text; GlobalGetAtomNameA returns the length copied (0
    // on failure, giving empty text), and that text is measured with no '&' handling.
    if (given) {
        char name[256] = "";
        text.assign(name, GlobalGetAtomNameA(given, name, sizeof name));
        prefixes = false;
    }
    // An '&' followed by a character is dropped and the character kept: "&File" gives "File",
    // "A&&B" gives "A&B". A trailing '&' stays.
    for (size_t i = 0; i < text.size(); ++i) {
        if (prefixes && text[i] == '&' && i + 1 < text.size()) ++i;
        shown += text[i];
    }
    // The font the window draws with: a control that takes its parent's font
    // is given that one.
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(hwnd_, WM_GETFONT, 0, 0));
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = SelectObject(dc, font ? font : Font().Handle());
    SIZE size{0, 0};
    GetTextExtentPoint32A(dc, shown.c_str(), static_cast<int>(shown.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
    // Width and height are each packed into 16 bits.
    return MAKELRESULT(size.cx, size.cy);
}

LRESULT TControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // RegisterWindowMessageA gives every process the same id for the same name, so a tester in
    // another process can send it. Registered once through the static.
    static const UINT extentQuery = RegisterWindowMessageA("StationLayer.TextExtent");
    if (message == extentQuery) return AnswerTextExtent(static_cast<ATOM>(lParam));
    switch (message) {
    case WM_COMMAND:
    case WM_HSCROLL:
    case WM_VSCROLL:
        // Controls report WM_COMMAND and scroll messages to their parent with their own HWND in
        // lParam; menus and accelerators send lParam 0 and are not reflected.
        if (TControl* child = lParam ? FromHandle(reinterpret_cast<HWND>(lParam)) : nullptr) {
            LRESULT result = 0;
            if (child->Notify(message, wParam, lParam, result)) return result;
        }
        break;
    // If the sender has a control, only it is asked; otherwise every direct child is tried until
    // one claims the message.
    case WM_NOTIFY: {
        auto* header = reinterpret_cast<NMHDR*>(lParam);
        LRESULT result = 0;
        if (TControl* child = FromHandle(header->hwndFrom)) {
            if (child->Notify(message, wParam, lParam, result)) return result;
        } else {
            // From a window of a child (a tool bar's tips): the child that knows the id answers.
            for (TControl* child : children_)
                if (child->Notify(message, wParam, lParam, result)) return result;
        }
        break;
    }
    // Owner-draw requests for menus are skipped; for controls the reflected result starts as TRUE.
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
        if (item->CtlType != ODT_MENU)
            if (TControl* child = FromHandle(item->hwndItem)) {
                LRESULT result = TRUE;
                if (child->Notify(message, wParam, lParam, result)) return result;
            }
        break;
    }
    // The child's brush becomes the answer; the DC colors are set by CtlColor.
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORSCROLLBAR:
        if (TControl* child = FromHandle(reinterpret_cast<HWND>(lParam)))
            return reinterpret_cast<LRESULT>(child->CtlColor(reinterpret_cast<HDC>(wParam)));
        break;
    // Default handling first, so the window already has focus when the form is told.
    case WM_SETFOCUS: {
        LRESULT result = DefaultHandler(message, wParam, lParam);
        if (form_ && form_ != this) form_->FocusChanged(this);
        return result;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // Keys the message loop already preprocessed are not run again; PreprocessKey may swallow
        // the key or change it, and the changed key goes on to default handling.
        if (!IsPreprocessed(hwnd_, message, wParam, lParam)) {
            MSG m{hwnd_, message, wParam, lParam, 0, {}};
            if (PreprocessKey(m)) return 0;
            wParam = m.wParam;
        }
        break;
    // A handler that sets the key to 0 swallows it; a changed key is passed on in wParam.
    case WM_KEYUP:
    case WM_SYSKEYUP: {
        WORD key = static_cast<WORD>(wParam);
        if (DoKeyUp(key)) return 0;
        wParam = key;
        break;
    }
    // Same scheme for characters; the char is cast back through BYTE so characters above 127 do
    // not sign-extend.
    case WM_CHAR:
    case WM_SYSCHAR: {
        char key = static_cast<char>(wParam);
        if (DoKeyPress(message, key)) return 0;
        wParam = static_cast<BYTE>(key);
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        // DoMouse returns false in every case, so the window's default handling still runs after
        // the events.
        if (DoMouse(message, wParam, lParam)) return 0;
        break;
    // Keyboard-invoked context menus send -1,-1; the menu then opens at the control's client
    // top-left.
    case WM_CONTEXTMENU:
        if (popupMenu_ && popupMenu_->AutoPopup()) {
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (at.x == -1 && at.y == -1) at = ClientToScreen(POINT{0, 0});
            popupMenu_->SetPopupComponent(this);
            popupMenu_->Popup(at.x, at.y);
            return 0;
        }
        break;
    case WM_SETCURSOR:
        // wParam equal to this window means the cursor is over this control and not one of its
        // child windows.
        if (reinterpret_cast<HWND>(wParam) == hwnd_) {
            TCursor cursor = Screen->Cursor();
            // A screen-wide cursor wins everywhere; the control's own cursor applies only over its
            // client area.
            if (cursor == crDefault && LOWORD(lParam) == HTCLIENT) cursor = cursor_;
            if (cursor != crDefault) {
                ::SetCursor(CursorHandle(cursor));
                return TRUE;
            }
        }
        break;
    // Default handling first, so children are aligned to the new client size before OnResize runs.
    case WM_SIZE: {
        LRESULT result = DefaultHandler(message, wParam, lParam);
        AlignControls();
        if (OnResize) OnResize(this);
        return result;
    }
    // Only own classes paint their background, with the effective color; system controls erase
    // themselves.
    case WM_ERASEBKGND:
        if (ownClass_) {
            RECT r;
            GetClientRect(hwnd_, &r);
            FillRect(reinterpret_cast<HDC>(wParam), &r, ColorBrush(EffectiveColor()));
            return 1;
        }
        break;
    case WM_PAINT:
        if (ownClass_) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd_, &ps);
            Paint(dc);
            EndPaint(hwnd_, &ps);
            return 0;
        }
        break;
    // Last message a window gets: default handling runs first, then the control forgets the
    // handle.
    case WM_NCDESTROY: {
        LRESULT result = DefaultHandler(message, wParam, lParam);
        Detach();
        return result;
    }
    default:
        break;
    }
    return DefaultHandler(message, wParam, lParam);
}

// The form's tooltips see the mouse over every control (their tools do not
// subclass the controls).
void TControl::RelayToHints(UINT message, WPARAM wParam, LPARAM lParam) {
    // Needs the form and its tooltip window; otherwise nothing is relayed.
    if (!form_ || !form_->tips_) return;
    MSG relayed{hwnd_, message, wParam, lParam, static_cast<DWORD>(GetMessageTime()), {}};
    SendMessageA(form_->tips_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
}

// Keyboard shift keys plus the button flags in wParam form the shift state. Non-button messages
// (mouse move) keep button mbLeft.
bool TControl::DoMouse(UINT message, WPARAM wParam, LPARAM lParam) {
    int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
    TShiftState shift = KeyboardShift();
    if (wParam & MK_LBUTTON) shift |= ssLeft;
    if (wParam & MK_RBUTTON) shift |= ssRight;
    if (wParam & MK_MBUTTON) shift |= ssMiddle;
    TMouseButton button = mbLeft;
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        button = mbRight;
        break;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        button = mbMiddle;
        break;
    default:
        break;
    }
    switch (message) {
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        shift |= ssDouble;
        // Only a left double-click raises OnDblClick, and only when mouseClicks_ is set;
        // OnMouseDown still fires with ssDouble.
        if (message == WM_LBUTTONDBLCLK && mouseClicks_ && OnDblClick) OnDblClick(this);
        if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
        // mousePressed_ is set only on a plain left press. Sequence down, up, double-click, up
        // gives Click, OnDblClick, and no second Click because the double-click left mousePressed_
        // false.
        if (message == WM_LBUTTONDOWN && mouseClicks_) {
            mousePressed_ = true;
            // Capture is taken only for own classes; system controls capture on their own.
            if (ownClass_) SetCapture(hwnd_);
        }
        if (OnMouseDown) OnMouseDown(this, button, shift, x, y);
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        if (message == WM_LBUTTONUP && mousePressed_) {
            mousePressed_ = false;
            if (ownClass_ && GetCapture() == hwnd_) ReleaseCapture();
            RECT r = ClientRect();
            // The click counts only when the button is released inside the client rectangle.
            if (PtInRect(&r, POINT{x, y})) Click();
        }
        if (OnMouseUp) OnMouseUp(this, button, shift, x, y);
        break;
    case WM_MOUSEMOVE:
        if (OnMouseMove) OnMouseMove(this, shift, x, y);
        break;
    default:
        break;
    }
    return false;
}

// With KeyPreview the form's OnKeyUp runs first; any handler that sets key to 0 stops the chain.
bool TControl::DoKeyUp(WORD& key) {
    TShiftState shift = KeyboardShift();
    if (form_ && form_ != this && form_->KeyPreview() && form_->OnKeyUp) {
        form_->OnKeyUp(form_, key, shift);
        if (!key) return true;
    }
    if (OnKeyUp) {
        OnKeyUp(this, key, shift);
        if (!key) return true;
    }
    return false;
}

// WM_CHAR goes form preview, then control; WM_SYSCHAR (Alt+letter) goes straight to the form's
// mnemonic search.
bool TControl::DoKeyPress(UINT message, char& key) {
    if (message == WM_CHAR) {
        if (form_ && form_ != this && form_->KeyPreview() && form_->OnKeyPress) {
            form_->OnKeyPress(form_, key);
            if (!key) return true;
        }
        if (OnKeyPress) {
            OnKeyPress(this, key);
            if (!key) return true;
        }
        // A plain letter on a control that takes no typing can be a mnemonic.
        if (form_ && !WantsChars() && static_cast<unsigned char>(key) > ' ' && form_->Mnemonic(key))
            return true;
        return false;
    }
    return form_ && form_->Mnemonic(key);
}

bool TControl::WantsKey(WORD) const {
    return false;
}

bool TControl::DialogChar(char) {
    return false;
}

bool TControl::DialogKey(WORD, bool) {
    return false;
}

void TControl::NotifyFocused() {
    if (form_ && form_ != this) form_->FocusChanged(this);
}

void TControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}

void TControl::DoExit() {
    if (OnExit) OnExit(this);
}

// A null parent or the current one is ignored. The control goes to the end of the new parent's
// children and is also owned by it.
void TControl::SetParent(TControl* parent) {
    if (parent == parent_ || !parent) return;
    TControl* old = parent_;
    if (old) {
        auto& list = old->children_;
        list.erase(std::remove(list.begin(), list.end(), this), list.end());
    }
    // The old form is told only when the form actually changes.
    if (form_ && form_ != parent->form_) form_->ControlRemoved(this);
    parent_ = parent;
    parent->children_.push_back(this);
    SetOwner(parent);
    SetForm(parent->form_);
    if (hwnd_) {
        ::SetParent(hwnd_, parent->Handle());
        KeepBehindOnesBehind();
    }
    // The old parent realigns without the control, then the anchor distances are taken again in
    // the new parent.
    if (parentFont_) InheritFont(parent->font_);
    if (old) old->AlignControls();
    RememberAnchors();
    RequestParentAlign();
}

// The window rectangle is in screen coordinates; for a child it is mapped into the parent's client
// coordinates, for a top-level window it stays on screen coordinates.
int TControl::Left() const {
    if (!hwnd_) return left_;
    RECT r;
    GetWindowRect(hwnd_, &r);
    if (parent_) MapWindowPoints(nullptr, GetAncestor(hwnd_, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
    return r.left;
}

int TControl::Top() const {
    if (!hwnd_) return top_;
    RECT r;
    GetWindowRect(hwnd_, &r);
    if (parent_) MapWindowPoints(nullptr, GetAncestor(hwnd_, GA_PARENT), reinterpret_cast<POINT*>(&r), 2);
    return r.top;
}

int TControl::Width() const {
    if (!hwnd_) return width_;
    RECT r;
    GetWindowRect(hwnd_, &r);
    return r.right - r.left;
}

int TControl::Height() const {
    if (!hwnd_) return height_;
    RECT r;
    GetWindowRect(hwnd_, &r);
    return r.bottom - r.top;
}

// moved is computed before the fields are overwritten, comparing the request with the live window.
void TControl::SetBounds(int left, int top, int width, int height) {
    // A window already in place is not moved again: every move is a call to the
    // server under Wine, and layouts set the same bounds often.
    const bool moved = !hwnd_ || left != Left() || top != Top() || width != Width() || height != Height();
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    if (hwnd_ && moved) SetWindowPos(hwnd_, nullptr, left, top, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    // Anchor distances are retaken after every SetBounds, so later anchoring keeps the latest
    // gaps.
    RememberAnchors();
    if (align_ != alNone) RequestParentAlign();
}

// Without a window the client area is taken as the stored size from the origin.
RECT TControl::ClientRect() const {
    RECT r{0, 0, width_, height_};
    if (hwnd_) GetClientRect(hwnd_, &r);
    return r;
}

int TControl::ClientWidth() const {
    RECT r = ClientRect();
    return r.right - r.left;
}

int TControl::ClientHeight() const {
    RECT r = ClientRect();
    return r.bottom - r.top;
}

// The border is kept: with Width 200 and ClientWidth 184, asking for 100 sets Width to 116.
void TControl::SetClientWidth(int width) {
    SetWidth(width + Width() - ClientWidth());
}

void TControl::SetClientHeight(int height) {
    SetHeight(height + Height() - ClientHeight());
}

POINT TControl::ClientToScreen(POINT point) const {
    if (hwnd_) ::ClientToScreen(hwnd_, &point);
    return point;
}

POINT TControl::ScreenToClient(POINT point) const {
    if (hwnd_) ::ScreenToClient(hwnd_, &point);
    return point;
}

void TControl::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Focus is measured before hiding, since hiding can move it; if this control or one of its
    // children had it, the form's window takes it.
    bool hadFocus = !visible && form_ && GetFocus() && (GetFocus() == hwnd_ || IsChild(hwnd_, GetFocus()));
    visible_ = visible;
    if (hwnd_) ShowWindow(hwnd_, visible ? SW_SHOWNA : SW_HIDE);
    if (hadFocus && form_->HandleAllocated()) ::SetFocus(form_->hwnd_);
    if (align_ != alNone) RequestParentAlign();
}

void TControl::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    bool hadFocus = !enabled && form_ && GetFocus() && (GetFocus() == hwnd_ || IsChild(hwnd_, GetFocus()));
    enabled_ = enabled;
    if (hwnd_) EnableWindow(hwnd_, enabled);
    if (hadFocus && form_->HandleAllocated()) ::SetFocus(form_->hwnd_);
}

std::string TControl::WindowText() const {
    if (!hwnd_) return text_;
    // One extra character holds the terminator; the string is then cut to the count actually
    // copied, never below 0.
    int length = GetWindowTextLengthA(hwnd_);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    length = GetWindowTextA(hwnd_, text.data(), length + 1);
    text.resize(static_cast<size_t>(std::max(length, 0)));
    return text;
}

std::string TControl::Text() const {
    return WindowText();
}

// Nothing happens when the text is unchanged; without a window the text waits in text_ for
// CreateHandle.
void TControl::SetText(const std::string& text) {
    if (Text() == text) return;
    if (hwnd_)
        SetWindowTextA(hwnd_, text.c_str());
    else
        text_ = text;
}

// quiet_ is set for the duration of the change, so handlers reacting to it can tell that code set
// the text.
void TControl::SetWindowTextQuiet(const std::string& text) {
    quiet_ = true;
    if (hwnd_)
        SetWindowTextA(hwnd_, text.c_str());
    else
        text_ = text;
    quiet_ = false;
}

// The flag keeps the font's OnChange from clearing parentFont_ for an inherited change.
void TControl::InheritFont(const TFont& font) {
    inheritingFont_ = true;
    font_.Assign(font);
    inheritingFont_ = false;
}

void TControl::SetParentFont(bool parentFont) {
    parentFont_ = parentFont;
    if (parentFont && parent_) InheritFont(parent_->font_);
}

// The redraw flag of WM_SETFONT is set only for a visible window.
void TControl::ApplyFont() {
    // A window not on the screen has nothing to redraw (and asking costs a
    // server call under Wine).
    if (hwnd_)
        SendMessageA(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Handle()),
                     IsWindowVisible(hwnd_) ? TRUE : FALSE);
}

// Recurses up while parentColor_ is set; a control without a parent uses its own color.
TColor TControl::EffectiveColor() const {
    return parentColor_ && parent_ ? parent_->EffectiveColor() : color_;
}

void TControl::SetColor(TColor color) {
    color_ = color;
    parentColor_ = false;
    if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TControl::SetParentColor(bool parentColor) {
    parentColor_ = parentColor;
    if (hwnd_) RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

void TControl::SetAlign(TAlign align) {
    if (align == align_) return;
    align_ = align;
    RequestParentAlign();
}

void TControl::SetAnchors(TAnchors anchors) {
    anchors_ = anchors;
    RememberAnchors();
}

// Needs both windows. With the parent's client right at 400, Left 300 and Width 80, anchorRight_
// is 20.
void TControl::RememberAnchors() {
    if (!parent_ || !hwnd_ || !parent_->hwnd_) return;
    RECT client = parent_->ClientRect();
    anchorRight_ = client.right - (Left() + Width());
    anchorBottom_ = client.bottom - (Top() + Height());
}

RECT TControl::AlignRect() {
    return ClientRect();
}

void TControl::RequestParentAlign() {
    if (parent_) parent_->AlignControls();
}

void TControl::AlignControls() {
    // aligning_ stops reentry: SetBounds on an aligned child calls RequestParentAlign, which comes
    // back here.
    if (aligning_ || !hwnd_) return;
    aligning_ = true;
    RECT r = AlignRect();
    auto place = [&](TAlign which) {
        std::vector<TControl*> list;
        for (TControl* child : children_)
            if (child->align_ == which && child->visible_ && child->hwnd_) list.push_back(child);
        // Controls of one alignment are kept in their screen order: alTop by top, alBottom lowest
        // first, alLeft by left, alRight rightmost first.
        std::stable_sort(list.begin(), list.end(), [which](TControl* a, TControl* b) {
            switch (which) {
            case alTop:
                return a->Top() < b->Top();
            case alBottom:
                return a->Top() + a->Height() > b->Top() + b->Height();
            case alLeft:
                return a->Left() < b->Left();
            case alRight:
                return a->Left() + a->Width() > b->Left() + b->Width();
            default:
                return false;
            }
        });
        // Each control takes a strip off r and the rest shrinks. With client 0,0,400,300, a top
        // bar of height 30 and a bottom bar of 20, an alClient control gets 0,30 with size
        // 400x250.
        for (TControl* c : list) {
            // Sizes are clamped at 0 when the remaining area is used up; every alClient control
            // gets the same remaining rectangle.
            int w = std::max(0, static_cast<int>(r.right - r.left)),
                h = std::max(0, static_cast<int>(r.bottom - r.top));
            switch (which) {
            case alTop:
                c->SetBounds(r.left, r.top, w, c->Height());
                r.top += c->Height();
                break;
            case alBottom:
                c->SetBounds(r.left, r.bottom - c->Height(), w, c->Height());
                r.bottom -= c->Height();
                break;
            case alLeft:
                c->SetBounds(r.left, r.top, c->Width(), h);
                r.left += c->Width();
                break;
            case alRight:
                c->SetBounds(r.right - c->Width(), r.top, c->Width(), h);
                r.right -= c->Width();
                break;
            case alClient:
                c->SetBounds(r.left, r.top, w, h);
                break;
            default:
                break;
            }
        }
    };
    // Edges are placed in this order, so top and bottom strips take the full width and side strips
    // only the height between them.
    place(alTop);
    place(alBottom);
    place(alLeft);
    place(alRight);
    place(alClient);
    RECT client = ClientRect();
    for (TControl* c : children_) {
        // Only controls anchored right or bottom move; plain left-top controls keep their place.
        if (c->align_ != alNone || !c->hwnd_ || !(c->anchors_ & (akRight | akBottom))) continue;
        int l = c->Left(), t = c->Top(), w = c->Width(), h = c->Height();
        // Anchored on both sides the control stretches; on the right only it moves. With
        // anchorRight_ 20, width 80 and the client right now 500, the left becomes 400.
        if (c->anchors_ & akRight) {
            if (c->anchors_ & akLeft)
                w = std::max(0, static_cast<int>(client.right) - c->anchorRight_ - l);
            else
                l = client.right - c->anchorRight_ - w;
        }
        if (c->anchors_ & akBottom) {
            if (c->anchors_ & akTop)
                h = std::max(0, static_cast<int>(client.bottom) - c->anchorBottom_ - t);
            else
                t = client.bottom - c->anchorBottom_ - h;
        }
        // Fields and window are set directly, bypassing SetBounds, so the anchor distances are not
        // retaken and no new alignment is requested.
        c->left_ = l, c->top_ = t, c->width_ = w, c->height_ = h;
        SetWindowPos(c->hwnd_, nullptr, l, t, w, h, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    aligning_ = false;
}

void TControl::SetTabStop(bool tabStop) {
    tabStop_ = tabStop;
    if (!hwnd_) return;
    // On a live window the style bit is changed in place.
    LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
    SetWindowLongPtrA(hwnd_, GWL_STYLE, tabStop ? (style | WS_TABSTOP) : (style & ~WS_TABSTOP));
}

// The index in the parent's children list; -1 without a parent.
int TControl::TabOrder() const {
    if (!parent_) return -1;
    auto& list = parent_->children_;
    return static_cast<int>(std::find(list.begin(), list.end(), this) - list.begin());
}

void TControl::SetTabOrder(int order) {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    // Out-of-range orders clamp: with three siblings, order 10 becomes 2 (last). Only the list
    // changes, not the windows' z-order.
    order = std::clamp(order, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + order, this);
}

bool TControl::Focused() const {
    HWND focus = GetFocus();
    // Focus in an inner window of this control (a combo box's edit) also counts, through
    // FindControl.
    return focus && hwnd_ && (focus == hwnd_ || FindControl(focus) == this);
}

bool TControl::CanFocus() const {
    if (!hwnd_ || !IsWindowVisible(hwnd_)) return false;
    // Walks up to the first non-child window; any disabled window on the way blocks focus.
    for (HWND wnd = hwnd_; wnd; wnd = GetAncestor(wnd, GA_PARENT)) {
        if (!IsWindowEnabled(wnd)) return false;
        if (!(GetWindowLongPtrA(wnd, GWL_STYLE) & WS_CHILD)) break;
    }
    return true;
}

void TControl::SetFocus() {
    if (!CanFocus()) {
        // Asked while its form is being shown (OnShow), before the window is on the
        // screen: the control takes the focus when the form comes up, as it would
        // have had the form been showing.
        if (form_ && form_ != this && form_->Visible() && hwnd_ && !IsWindowVisible(form_->hwnd_)) {
            // Every control from this one up to the form must be visible and enabled; reaching
            // null means the chain never reached the form.
            for (const TControl* c = this; c != form_; c = c->parent_)
                if (!c || !c->visible_ || !c->enabled_) return;
            form_->SetActiveControl(this);
        }
        return;
    }
    // On an inactive form the control becomes the form's active control instead of taking focus
    // from the active window.
    if (form_ && form_ != this && !form_->Active()) {
        form_->SetActiveControl(this);
        return;
    }
    ::SetFocus(hwnd_);
}

void TControl::Invalidate() {
    if (hwnd_) InvalidateRect(hwnd_, nullptr, TRUE);
}

void TControl::Update() {
    if (hwnd_) UpdateWindow(hwnd_);
}

void TControl::Repaint() {
    Invalidate();
    Update();
}

void TControl::BringToFront() {
    if (hwnd_) SetWindowPos(hwnd_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TControl::SendToBack() {
    if (hwnd_) SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

LRESULT TControl::Perform(UINT message, WPARAM wParam, LPARAM lParam) {
    // Handle() creates a deferred window first, so Perform sends to a real window once one can be
    // made.
    return SendMessageA(Handle(), message, wParam, lParam);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

// The first single '&' decides; "&&" is a literal ampersand and is skipped. "Save && &Exit"
// matches 'e'; the comparison ignores case through AnsiUpperCase.
bool TControl::IsAccel(char key, const std::string& caption) {
    for (size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            ++i;
            continue;
        }
        return AnsiUpperCase(std::string(1, caption[i + 1])) == AnsiUpperCase(std::string(1, key));
    }
    return false;
}

// Depth-first in children order; a hidden or disabled child is skipped with its whole subtree,
// while a container that is not a tab stop is still searched.
void TControl::CollectTabStops(std::vector<TControl*>& list) {
    for (TControl* child : children_) {
        if (!child->hwnd_ || !IsWindowVisible(child->hwnd_) || !IsWindowEnabled(child->hwnd_)) continue;
        if (child->tabStop_) list.push_back(child);
        child->CollectTabStops(list);
    }
}

// Same walk as CollectTabStops, but every visible enabled control with a window is listed.
void TControl::CollectControls(std::vector<TControl*>& list) {
    for (TControl* child : children_) {
        if (!child->hwnd_ || !IsWindowVisible(child->hwnd_) || !IsWindowEnabled(child->hwnd_)) continue;
        list.push_back(child);
        child->CollectControls(list);
    }
}

} // namespace vcl
