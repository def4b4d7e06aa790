/*
 * Implements forms as top-level windows, the process-wide application object with its own window
 * and message loop, and the screen's size and work area. Every form enters a global list when made
 * and leaves it when destroyed; the application walks that list to activate, minimise and restore
 * forms, and the screen counts it. Each key-down message goes through PreprocessKey before
 * dispatch: menu shortcuts, the form's key preview, the control's handler, then dialog keys.
 * ShowModal disables the thread's other visible windows and pumps messages until a modal result is
 * set and CloseModal accepts it. The screen size and work area can come from a test seam or an
 * environment variable instead of the system.
 */
#include "win/Forms.h"

#include "rtl/Paths.h"
#include "win/Internal.h"
#include "win/Menus.h"
#include "win/MessageBox.h"
#include "win/StdCtrls.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace vcl {

namespace {

// Process-wide tables live as long as the process, so that forms freed at exit
// can still reach them.
std::vector<TForm*>& AllForms() {
    static auto* forms = new std::vector<TForm*>;
    return *forms;
}

ModalHook& TheModalHook() {
    static auto* hook = new ModalHook;
    return *hook;
}

TApplication& TheApplication() {
    static auto* application = new TApplication;
    return *application;
}

TScreen& TheScreen() {
    static auto* screen = new TScreen;
    return *screen;
}

// keep is the modal form's window, left enabled; disabled collects the windows turned off so they
// can be turned on again.
struct DisableContext {
    HWND keep;
    std::vector<HWND>* disabled;
};

BOOL CALLBACK DisableWindow(HWND wnd, LPARAM param) {
    auto* context = reinterpret_cast<DisableContext*>(param);
    // Only visible, enabled windows are touched, so a window already disabled stays disabled after
    // the modal loop.
    if (wnd != context->keep && IsWindowVisible(wnd) && IsWindowEnabled(wnd)) {
        EnableWindow(wnd, FALSE);
        context->disabled->push_back(wnd);
    }
    return TRUE;
}

struct FakeScreenSize {
    SIZE size{0, 0};
    int taskBar = 0; // the height of a task bar along the bottom
};

FakeScreenSize& FakeScreen() {
    static FakeScreenSize fake;
    return fake;
}

// The screen's size and bottom task bar: the test seam's, or the ones
// STATIONLAYER_SCREEN ("1024x768", or "1024x768,40" with a 40-pixel task bar
// along the bottom) gives a program started with it in its environment.
FakeScreenSize GivenScreen() {
    const FakeScreenSize fake = FakeScreen();
    // The test seam wins over the environment and is read on every call, so a test can change it;
    // the environment is read once.
    if (fake.size.cx > 0 && fake.size.cy > 0) return fake;
    static const FakeScreenSize given = [] {
        char text[32] = "";
        FakeScreenSize screen;
        if (GetEnvironmentVariableA("STATIONLAYER_SCREEN", text, sizeof text) > 0)
            std::sscanf(text, "%ldx%ld,%d", &screen.size.cx, &screen.size.cy, &screen.taskBar);
        // "800x600,700" keeps no task bar, since 700 is not below 600.
        if (screen.taskBar < 0 || screen.taskBar >= screen.size.cy) screen.taskBar = 0;
        return screen;
    }();
    return given;
}

SIZE ScreenSize() {
    const FakeScreenSize given = GivenScreen();
    // Without a given size, the system's metrics for the primary screen.
    if (given.size.cx > 0 && given.size.cy > 0) return given.size;
    return SIZE{GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

RECT ScreenRect() {
    const SIZE size = ScreenSize();
    return RECT{0, 0, size.cx, size.cy};
}

} // namespace

// Made at static initialisation; TheApplication creates the object on this first call.
TApplication* const Application = &TheApplication();
TScreen* const Screen = &TheScreen();

void HandleException() {
    Application->HandleException(std::current_exception());
}

ModalHook SetModalHook(ModalHook hook) {
    // Returns the hook in place so a caller can put it back.
    ModalHook previous = std::move(TheModalHook());
    TheModalHook() = std::move(hook);
    return previous;
}

// ---- TForm ----

TForm::TForm(TComponent* owner, std::string windowClassName)
    : TControl(owner, nullptr), className_(std::move(windowClassName)) {
    // A form's form_ is the form itself, so the "form_ == this" checks below also accept the form.
    form_ = this;
    visible_ = false;
    parentColor_ = false;
    parentFont_ = false;
    color_ = clBtnFace;
    width_ = 320;
    height_ = 240;
    mouseClicks_ = true;
    // Registered here so the application and Screen can find it.
    AllForms().push_back(this);
}

TForm::~TForm() {
    // Blocks HandleNeeded, FocusChanged and BeforeDestruction while the form is torn down.
    destroying_ = true;
    auto& forms = AllForms();
    forms.erase(std::remove(forms.begin(), forms.end(), this), forms.end());
    if (Application->mainForm_ == this) Application->mainForm_ = nullptr;
    if (Application->activeForm_ == this) Application->activeForm_ = nullptr;
    if (menu_) menu_->form_ = nullptr;
    // Takes the menu off the window so the window no longer shows the menu's handle.
    if (hwnd_) ::SetMenu(hwnd_, nullptr);
    active_ = activeRequest_ = pendingFocus_ = nullptr;
}

void TForm::DoCreate() {
    // OnCreate runs at most once.
    if (created_) return;
    created_ = true;
    if (OnCreate) OnCreate(this);
}

void TForm::BeforeDestruction() {
    // Runs OnDestroy at most once, and never once the destructor has started.
    if (destroying_) return;
    try {
        if (OnDestroy) OnDestroy(this);
    } catch (...) {
        // An exception from OnDestroy is reported, not passed on, so teardown goes on.
        HandleException();
    }
    destroying_ = true;
    if (Application->mainForm_ == this) Application->mainForm_ = nullptr;
    if (hwnd_) {
        // The handle is kept in a local so the window can still be destroyed after Detach.
        HWND wnd = hwnd_;
        ::SetMenu(wnd, nullptr);
        Detach();
        DestroyWindow(wnd);
    }
}

void TForm::CreateParams(TCreateParams& params) {
    params.WinClassName = className_;
    params.Caption = text_;
    params.X = left_;
    params.Y = top_;
    params.Width = width_;
    params.Height = height_;
    params.Style = WS_CLIPCHILDREN;
    params.ExStyle = 0;
    bool tool = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
    switch (borderStyle_) {
    case bsNone:
        params.Style |= WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow:
        params.Style |= WS_CAPTION | WS_BORDER;
        break;
    case bsSizeable:
    case bsSizeToolWin:
        params.Style |= WS_CAPTION | WS_THICKFRAME;
        break;
    case bsDialog:
        params.Style |= WS_POPUP | WS_CAPTION;
        params.ExStyle |= WS_EX_DLGMODALFRAME | WS_EX_WINDOWEDGE;
        break;
    }
    if (tool) params.ExStyle |= WS_EX_TOOLWINDOW;
    // bsNone gets no icons at all; dialogs and tool windows keep only the system menu and help, so
    // they never get minimise or maximise boxes.
    TBorderIcons icons = borderIcons_;
    if (borderStyle_ == bsNone)
        icons = 0;
    else if (borderStyle_ == bsDialog || tool)
        icons &= biSystemMenu | biHelp;
    if (icons & biSystemMenu) {
        params.Style |= WS_SYSMENU;
        if (icons & biMinimize) params.Style |= WS_MINIMIZEBOX;
        if (icons & biMaximize) params.Style |= WS_MAXIMIZEBOX;
        // The help button is asked for only when neither minimise nor maximise is.
        if ((icons & biHelp) && !(icons & (biMinimize | biMaximize))) params.ExStyle |= WS_EX_CONTEXTHELP;
    }
    if (formStyle_ == fsStayOnTop) params.ExStyle |= WS_EX_TOPMOST;
    auto* ownerForm = dynamic_cast<TForm*>(Owner());
    // Owned by its owner form's window when that exists, else by the application's window.
    params.WndParent = ownerForm && ownerForm->HandleAllocated() ? ownerForm->hwnd_ : Application->Handle();
    // A client size of -1 means none was asked for; a requested one is turned into the outer size
    // with the frame, caption and menu bar, so a client width of 300 becomes 300 plus both frame
    // widths.
    if (clientWidth_ >= 0 || clientHeight_ >= 0) {
        RECT r{0, 0, std::max(clientWidth_, 0), std::max(clientHeight_, 0)};
        AdjustWindowRectEx(&r, params.Style, menu_ != nullptr, params.ExStyle);
        if (clientWidth_ >= 0) params.Width = r.right - r.left;
        if (clientHeight_ >= 0) params.Height = r.bottom - r.top;
    }
}

void TForm::HandleNeeded() {
    // No window is made again while the form is being destroyed.
    if (hwnd_ || destroying_) return;
    CreateHandle();
    // The menu bar can only be attached once the window exists.
    if (menu_) ::SetMenu(hwnd_, menu_->Handle());
}

void TForm::UpdateStyle() {
    if (!hwnd_) return;
    TCreateParams params;
    CreateParams(params);
    // Keeps the state bits that CreateParams does not decide: visible, minimised, maximised,
    // disabled.
    LONG_PTR keep =
        GetWindowLongPtrA(hwnd_, GWL_STYLE) & (WS_VISIBLE | WS_MINIMIZE | WS_MAXIMIZE | WS_DISABLED);
    SetWindowLongPtrA(hwnd_, GWL_STYLE, keep | params.Style);
    SetWindowLongPtrA(hwnd_, GWL_EXSTYLE, params.ExStyle);
    // SWP_FRAMECHANGED makes the system recompute the frame for the new styles.
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Only before the first showing: afterwards a requested client size has been used up and the
    // outer size stands.
    if (!shownOnce_ && (clientWidth_ >= 0 || clientHeight_ >= 0)) UpdateClientSize();
}

void TForm::SetBorderStyle(TBorderStyle style) {
    borderStyle_ = style;
    UpdateStyle();
}

void TForm::SetBorderIcons(TBorderIcons icons) {
    borderIcons_ = icons;
    UpdateStyle();
}

void TForm::SetFormStyle(TFormStyle style) {
    formStyle_ = style;
    if (!hwnd_) return;
    const UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    SetWindowPos(hwnd_, style == fsStayOnTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, flags);
    // Wine places an owned window "not topmost" right after itself when it lies
    // just above its owner, so that it stays topmost: without the owner it moves.
    if (style == fsNormal && (GetWindowLongPtrA(hwnd_, GWL_EXSTYLE) & WS_EX_TOPMOST)) {
        LONG_PTR owner = GetWindowLongPtrA(hwnd_, GWLP_HWNDPARENT);
        SetWindowLongPtrA(hwnd_, GWLP_HWNDPARENT, 0);
        SetWindowPos(hwnd_, HWND_NOTOPMOST, 0, 0, 0, 0, flags);
        SetWindowLongPtrA(hwnd_, GWLP_HWNDPARENT, owner);
    }
}

TWindowState TForm::WindowState() const {
    // Before the window exists, the stored state; afterwards the window's own, so a user's
    // minimise or maximise shows.
    if (!hwnd_) return windowState_;
    if (IsIconic(hwnd_)) return wsMinimized;
    if (IsZoomed(hwnd_)) return wsMaximized;
    return wsNormal;
}

void TForm::SetWindowState(TWindowState state) {
    windowState_ = state;
    // For a hidden form the state is only stored and applied by SetVisible.
    if (hwnd_ && visible_)
        ShowWindow(hwnd_, state == wsMinimized   ? SW_MINIMIZE
                          : state == wsMaximized ? SW_MAXIMIZE
                                                 : SW_RESTORE);
}

void TForm::SetMenu(TMainMenu* menu) {
    // A menu belongs to one form at a time: the old menu forgets this form.
    if (menu_) menu_->form_ = nullptr;
    menu_ = menu;
    if (menu_) menu_->form_ = this;
    if (hwnd_) {
        ::SetMenu(hwnd_, menu_ ? menu_->Handle() : nullptr);
        // The menu bar changes the frame, so the style and client size are worked out again.
        UpdateStyle();
    }
}

void TForm::SetClientWidth(int width) {
    clientWidth_ = width;
    if (hwnd_) UpdateClientSize();
}

void TForm::SetClientHeight(int height) {
    clientHeight_ = height;
    if (hwnd_) UpdateClientSize();
}

void TForm::UpdateClientSize() {
    // A dimension not asked for keeps the current client value.
    RECT r{0, 0, clientWidth_ >= 0 ? clientWidth_ : ClientWidth(),
           clientHeight_ >= 0 ? clientHeight_ : ClientHeight()};
    AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE)), GetMenu(hwnd_) != nullptr,
                       static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_EXSTYLE)));
    SetWindowPos(hwnd_, nullptr, 0, 0, r.right - r.left, r.bottom - r.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Once shown, the request is used up; before, it is kept for CreateParams and UpdateStyle.
    if (shownOnce_) clientWidth_ = clientHeight_ = -1;
}

void TForm::SetBounds(int left, int top, int width, int height) {
    // Any new outer size drops a pending client size so it does not override the new bounds.
    if (width != Width()) clientWidth_ = -1;
    if (height != Height()) clientHeight_ = -1;
    TControl::SetBounds(left, top, width, height);
}

bool TForm::Active() const {
    return hwnd_ && GetActiveWindow() == hwnd_;
}

bool TForm::CanFocus() const {
    return hwnd_ && IsWindowVisible(hwnd_) && IsWindowEnabled(hwnd_);
}

void TForm::SetFocus() {
    if (!CanFocus()) return;
    SetForegroundWindow(hwnd_);
    SetActiveWindow(hwnd_);
}

void TForm::BringToFront() {
    if (!hwnd_ || !IsWindowVisible(hwnd_)) return;
    // A stay-on-top form is raised within the topmost band.
    SetWindowPos(hwnd_, formStyle_ == fsStayOnTop ? HWND_TOPMOST : HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
}

namespace {

// The top-left corner that puts a window of this size within the work area,
// its top-left corner first.
POINT WithinWorkArea(int left, int top, int width, int height) {
    const RECT work = WorkArea();
    // The right or bottom edge is clamped first, then the left or top, so a window larger than the
    // work area keeps its top-left corner on screen: work area 0..1024, width 400, left 900 gives
    // min(900, 624) = 624.
    return POINT{std::max(std::min(left, static_cast<int>(work.right) - width), static_cast<int>(work.left)),
                 std::max(std::min(top, static_cast<int>(work.bottom) - height), static_cast<int>(work.top))};
}

} // namespace

void TForm::MakeFullyVisible() {
    const POINT corner = WithinWorkArea(Left(), Top(), Width(), Height());
    SetBounds(corner.x, corner.y, Width(), Height());
}

void TForm::ApplyPosition() {
    RECT area = WorkArea();
    TForm* around = nullptr;
    if (position_ == poMainFormCenter || position_ == poOwnerFormCenter) {
        if (position_ == poOwnerFormCenter) around = dynamic_cast<TForm*>(Owner());
        // Falls back to the main form when the owner is not a visible form with a window.
        if (!around || !around->hwnd_ || !IsWindowVisible(around->hwnd_)) around = Application->MainForm();
        // A form never centres on itself; a hidden main form leaves the work area as the area.
        if (around == this || (around && (!around->hwnd_ || !IsWindowVisible(around->hwnd_))))
            around = nullptr;
        if (around) GetWindowRect(around->hwnd_, &area);
    } else if (position_ != poScreenCenter && position_ != poDesktopCenter) {
        return;
    }
    // Centred on another window, it still keeps to the work area.
    const POINT corner =
        WithinWorkArea(area.left + (area.right - area.left - Width()) / 2,
                       area.top + (area.bottom - area.top - Height()) / 2, Width(), Height());
    // Centred in a 0..1024 area, a 400-pixel form starts at 312.
    SetWindowPos(hwnd_, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TForm::SetVisible(bool visible) {
    if (visible) {
        // Makes the window when the form has none yet.
        Handle();
        CreateDeferredHandles();
        // Already showing: only raised, and OnShow does not fire again.
        if (visible_ && IsWindowVisible(hwnd_)) {
            BringToFront();
            return;
        }
        visible_ = true;
        if (!shownOnce_) {
            shownOnce_ = true;
            // The position is applied at the first showing only, so later showings keep where the
            // user put it.
            ApplyPosition();
        }
        try {
            if (OnShow) OnShow(this);
        } catch (...) {
            HandleException();
        }
        // OnShow may have hidden the form again or left it without a window; then it is not shown.
        if (!visible_ || !hwnd_) return;
        ShowWindow(hwnd_, windowState_ == wsMaximized   ? SW_SHOWMAXIMIZED
                          : windowState_ == wsMinimized ? SW_SHOWMINIMIZED
                                                        : SW_SHOW);
        BringToFront();
        // Activated while hidden, it could give none of its controls the focus.
        TControl* focused = FindControl(GetFocus());
        // The focus is restored only when the form is active, not minimised, and no control of
        // this form holds it.
        if (Active() && !IsIconic(hwnd_) && (!focused || focused == this || focused->form_ != this))
            RestoreFocus();
    } else {
        if (!visible_) return;
        visible_ = false;
        if (hwnd_) ShowWindow(hwnd_, SW_HIDE);
        if (OnHide) OnHide(this);
    }
}

void TForm::ScaleBy(int multiplier, int divisor) {
    // Parents come before their children, so a child that takes its parent's
    // font gets it scaled already.
    std::vector<TControl*> all;
    // Pushed reversed so controls pop in their own order: each parent, then its children
    // depth-first.
    std::vector<TControl*> stack(children_.rbegin(), children_.rend());
    while (!stack.empty()) {
        TControl* control = stack.back();
        stack.pop_back();
        all.push_back(control);
        stack.insert(stack.end(), control->children_.rbegin(), control->children_.rend());
    }
    // MulDiv rounds: from 96 to 120 pixels per inch, 75 becomes 93.75, so 94.
    auto scale = [&](int value) { return MulDiv(value, multiplier, divisor); };
    for (TControl* c : all)
        c->SetBounds(scale(c->Left()), scale(c->Top()), scale(c->Width()), scale(c->Height()));
    // The client size is scaled by itself, since the frame does not grow with the contents.
    int width = scale(ClientWidth()), height = scale(ClientHeight());
    SetClientWidth(width);
    SetClientHeight(height);
    for (int* limit :
         {&constraints_.MinWidth, &constraints_.MinHeight, &constraints_.MaxWidth, &constraints_.MaxHeight})
        *limit = scale(*limit);
    // After the sizes: a label that sizes itself to its text does so in the new
    // font. Heights are cut, not rounded, so that text never grows more than the
    // boxes (8 points of 11 pixels become 13 at 120 pixels per inch, as 8 points are).
    auto scaleFont = [&](TFont& font) {
        if (!font.InPoints()) font.SetHeight(font.Height() * multiplier / divisor);
    };
    scaleFont(Font());
    for (TControl* c : all)
        if (!c->ParentFont()) scaleFont(c->Font());
    // A font given in points is the screen's already and does not change, so a
    // label sized to its text in it is sized again: its scaled box would reach
    // over its neighbours.
    for (TControl* c : all)
        if (auto* label = dynamic_cast<TLabel*>(c)) label->AdjustSize();
}

void TForm::ScaleToScreenResolution() {
    const int dpi = ScreenPixelsPerInch();
    // Only enlarges: at 96 pixels per inch or fewer nothing changes.
    if (dpi > 96) ScaleBy(dpi, 96);
}

void TForm::WidenToCaption() {
    if (ScreenPixelsPerInch() <= 96) return; // the designed size holds it
    NONCLIENTMETRICSA metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return;
    HDC dc = GetDC(nullptr);
    // The system's metrics are those of its own resolution; the screen's may be given otherwise.
    const int system = GetDeviceCaps(dc, LOGPIXELSY), screen = ScreenPixelsPerInch();
    LOGFONTA font = metrics.lfCaptionFont;
    // The caption font is rescaled from the system's resolution to the screen's.
    font.lfHeight = MulDiv(font.lfHeight, screen, system);
    HFONT handle = CreateFontIndirectA(&font);
    HGDIOBJ old = SelectObject(dc, handle);
    SIZE extent{};
    const std::string caption = Caption();
    GetTextExtentPoint32A(dc, caption.c_str(), static_cast<int>(caption.size()), &extent);
    SelectObject(dc, old);
    DeleteObject(handle);
    ReleaseDC(nullptr, dc);
    // The icon and the close, maximise and minimise buttons, and the frame.
    const int need = extent.cx + MulDiv(4 * metrics.iCaptionWidth + 8, screen, system) + 2;
    // Widens the client area by the missing amount, which widens the outer size by the same.
    if (need > Width()) SetClientWidth(ClientWidth() + need - Width());
}

int ScreenScaled(int designed) {
    const int dpi = ScreenPixelsPerInch();
    // 100 designed pixels become 150 at 144 pixels per inch; at 96 or fewer they stay 100.
    return dpi > 96 ? MulDiv(designed, dpi, 96) : designed;
}

TControl* TForm::ActiveControl() const {
    // A request not yet carried out is reported before the control that last had the focus.
    return activeRequest_ ? activeRequest_ : active_;
}

void TForm::SetActiveControl(TControl* control) {
    // A null control or one of another form drops any pending request.
    if (!control || control->form_ != this) {
        activeRequest_ = nullptr;
        return;
    }
    if (Active() && control->CanFocus()) {
        ::SetFocus(control->hwnd_);
        // The change is recorded only when the focus really reached a control of this form.
        if (TControl* focused = FindControl(GetFocus()); focused && focused->form_ == this)
            FocusChanged(focused);
    } else {
        // Kept until RestoreFocus can carry it out when the form is shown or activated.
        activeRequest_ = control;
    }
}

TControl* TForm::FirstTabStop() {
    std::vector<TControl*> list;
    CollectTabStops(list);
    return list.empty() ? nullptr : list.front();
}

void TForm::SelectFirst() {
    if (TControl* first = FirstTabStop()) first->SetFocus();
}

void TForm::SelectNext(TControl* current, bool forward) {
    std::vector<TControl*> list;
    CollectTabStops(list);
    if (list.empty()) return;
    auto it = std::find(list.begin(), list.end(), current);
    size_t n = list.size();
    TControl* next;
    // A control not in the tab order starts from the first stop going forward, from the last going
    // back.
    if (it == list.end()) {
        next = forward ? list.front() : list.back();
    } else {
        size_t index = static_cast<size_t>(it - list.begin());
        // Wraps around: going back from index 0 in three stops gives (0 + 3 - 1) % 3 = 2.
        next = list[forward ? (index + 1) % n : (index + n - 1) % n];
    }
    ::SetFocus(next->hwnd_);
}

void TForm::HintsNeeded() {
    // The tooltip window is made once, and only when the form has a window.
    if (tips_ || !hwnd_) return;
    tips_ = CreateWindowExA(WS_EX_TOPMOST, TOOLTIPS_CLASSA, nullptr, WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX,
                            CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr,
                            Instance(), nullptr);
    if (!tips_) return;
    SendMessageA(tips_, TTM_SETMAXTIPWIDTH, 0, 400); // lets a hint hold line breaks
    std::vector<TControl*> all;
    CollectControls(all);
    for (TControl* control : all)
        AddHintTool(control);
}

// Every control is a tool; the text is asked for each time, so hints and
// ShowHint can change at any time (an empty text shows nothing).
void TForm::AddHintTool(TControl* control) {
    if (!tips_ || !control->hwnd_) return;
    TOOLINFOA tool{};
    tool.cbSize = TTTOOLINFOA_V1_SIZE;
    // The controls relay their mouse messages (ControlProc): a subclassing
    // tool would put a window-property read (a server call under Wine) in front
    // of every message of every control.
    tool.uFlags = TTF_IDISHWND;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control->hwnd_);
    tool.lpszText = LPSTR_TEXTCALLBACKA;
    SendMessageA(tips_, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&tool));
}

bool TForm::AnswerHint(NMHDR* header) {
    // Answers only text requests from this form's own tooltip window, in either character set.
    if (!tips_ || header->hwndFrom != tips_ ||
        (header->code != TTN_GETDISPINFOA && header->code != TTN_GETDISPINFOW))
        return false;
    tipText_.clear();
    TControl* control = FromHandle(reinterpret_cast<HWND>(header->idFrom));
    if (control && control->form_ == this && control->ShowHint())
        tipText_ = control->hint_.substr(0, control->hint_.find('|'));
    if (header->code == TTN_GETDISPINFOA) {
        // tipText_ is a member so its buffer outlives this call, while the tooltip reads it.
        reinterpret_cast<NMTTDISPINFOA*>(header)->lpszText = tipText_.data();
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(header);
        // The wide request gets the text converted into its fixed buffer, cut to fit and always
        // terminated.
        MultiByteToWideChar(CP_ACP, 0, tipText_.c_str(), -1, info->szText,
                            static_cast<int>(std::size(info->szText)));
        info->szText[std::size(info->szText) - 1] = L'\0';
        info->lpszText = info->szText;
    }
    return true;
}

// Enter and exit fire only when the focus moves between controls of this form;
// a handler that moves the focus elsewhere redirects the move.
void TForm::FocusChanged(TControl* control) {
    if (destroying_) return;
    // Nested calls from an exit or enter handler only replace the target; the outer loop carries
    // it out.
    pendingFocus_ = control;
    if (inFocusChange_) return;
    inFocusChange_ = true;
    try {
        // Repeats until the latest target is the active control: an exit handler that moves the
        // focus to another control makes that one entered instead.
        while (pendingFocus_ && pendingFocus_ != active_) {
            TControl* target = pendingFocus_;
            TControl* old = active_;
            bool oldEntered = entered_;
            active_ = target;
            entered_ = false;
            activeRequest_ = nullptr;
            if (old && oldEntered) old->DoExit();
            // When the exit handler moved the focus elsewhere, this target is not entered.
            if (pendingFocus_ == target) {
                entered_ = true;
                target->DoEnter();
            }
        }
    } catch (...) {
        // Cleared before passing the exception on, so later focus changes are not ignored.
        inFocusChange_ = false;
        throw;
    }
    inFocusChange_ = false;
}

void TForm::ControlRemoved(TControl* control) {
    // True when the control is the removed one or lies anywhere inside it.
    auto within = [control](TControl* c) {
        for (; c; c = c->parent_)
            if (c == control) return true;
        return false;
    };
    if (within(active_)) {
        active_ = nullptr;
        entered_ = false;
    }
    if (within(activeRequest_)) activeRequest_ = nullptr;
    if (within(pendingFocus_)) pendingFocus_ = nullptr;
}

// A request that a hidden form cannot take yet is kept for its showing: a form
// is often made active before it is shown.
void TForm::RestoreFocus() {
    TControl* target = activeRequest_ ? activeRequest_ : active_;
    // Falls back to the first tab stop, then to the form's own window.
    if (!target || !target->CanFocus()) target = FirstTabStop();
    ::SetFocus(target ? target->hwnd_ : hwnd_);
    // The request is dropped only once the focus has landed on one of this form's controls.
    if (TControl* focused = FindControl(GetFocus()); focused && focused != this && focused->form_ == this) {
        activeRequest_ = nullptr;
        FocusChanged(focused);
    }
}

bool TForm::WantsKey(WORD) const {
    return false;
}

bool TForm::DialogKeys(TControl* target, WORD key, TShiftState shift) {
    // Any Alt combination is left to menus and the control.
    if (shift & ssAlt) return false;
    switch (key) {
    case VK_TAB: {
        if ((shift & ssCtrl) || target->WantsKey(VK_TAB)) return false;
        TControl* current = FindControl(GetFocus());
        // Focus outside this form steps from its last active control.
        if (!current || current->form_ != this) current = active_;
        SelectNext(current, !(shift & ssShift));
        return true;
    }
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        // Ctrl with an arrow is left to the control.
        return !(shift & ssCtrl) && target->DialogArrow(key);
    case VK_RETURN:
    case VK_ESCAPE: {
        if (target->WantsKey(key)) return false;
        // The target is asked first with true, then every other control with false, until one
        // takes the key.
        if (target != this && target->DialogKey(key, true)) return true;
        std::vector<TControl*> all;
        CollectControls(all);
        for (TControl* control : all)
            if (control != target && control->DialogKey(key, false)) return true;
        return false;
    }
    default:
        return false;
    }
}

bool TForm::Mnemonic(char key) {
    std::vector<TControl*> all;
    CollectControls(all);
    // The first control in CollectControls order that takes the character wins.
    for (TControl* control : all)
        if (control->DialogChar(key)) return true;
    return false;
}

// The class library's order: the pop-up menus of the control and its parents,
// then the main menu; only a key no menu takes reaches the control.
bool TForm::IsShortCut(TControl* target, WORD key, TShiftState shift) {
    TShortCut shortCut = ShortCut(key, shift);
    for (TControl* control = target; control; control = control->parent_)
        if (control->popupMenu_ && control->popupMenu_->IsShortCut(shortCut)) return true;
    return menu_ && menu_->IsShortCut(shortCut);
}

bool PreprocessKey(MSG& message) {
    TControl* target = TControl::FindControl(message.hwnd);
    TForm* form = target ? target->ParentForm() : nullptr;
    if (!form || form->destroying_ || !form->HandleAllocated()) return false;
    WORD key = static_cast<WORD>(message.wParam);
    TShiftState shift = KeyboardShift();
    // Bit 29 of lParam is set when Alt is held with the key.
    if (message.message == WM_SYSKEYDOWN && (message.lParam & (1 << 29))) shift |= ssAlt;
    if (form->IsShortCut(target, key, shift)) return true;
    if (form != target && form->keyPreview_ && form->OnKeyDown) {
        form->OnKeyDown(form, key, shift);
        // A handler that sets the key to 0 consumes it.
        if (!key) return true;
    }
    if (target->OnKeyDown) {
        target->OnKeyDown(target, key, shift);
        if (!key) return true;
    }
    // A handler may have changed the key; the dispatched message carries the new one.
    message.wParam = key;
    return form->DialogKeys(target, key, shift);
}

bool TForm::CloseQuery() {
    bool canClose = true;
    if (OnCloseQuery) OnCloseQuery(this, canClose);
    return canClose;
}

void TForm::Close() {
    // A modal form only gets a result here; the modal loop runs the close queries through
    // CloseModal.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    if (OnClose) OnClose(this, action);
    if (action == caNone) return;
    // Closing the main form ends the program, whatever action other than caNone OnClose chose.
    if (Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        SetWindowState(wsMinimized);
        break;
    case caFree:
        Release();
        break;
    default:
        break;
    }
}

void TForm::Release() {
    // Posted, so the form is freed by WndProc after the handlers now running have returned.
    if (hwnd_) PostMessageA(hwnd_, WM_VCL_RELEASE, 0, 0);
}

void TForm::CloseModal() {
    try {
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            if (OnClose) OnClose(this, action);
        }
        // caNone clears the result so the modal loop goes on; caFree defers the release until the
        // loop has ended.
        if (action == caNone)
            modalResult_ = mrNone;
        else if (action == caFree)
            freeAfterModal_ = true;
    } catch (...) {
        // A failing close query or handler keeps the form open.
        modalResult_ = mrNone;
        HandleException();
    }
}

TModalResult TForm::ShowModal() {
    if (visible_ || modal_) throw EInvalidOperation("Cannot make a visible window modal");
    // Ends any mouse drag in progress before the other windows are disabled.
    if (HWND capture = GetCapture()) SendMessageA(capture, WM_CANCELMODE, 0, 0);
    ReleaseCapture();
    Handle();
    // Remembered so it can be reactivated when the modal form closes.
    HWND previous = GetActiveWindow();
    std::vector<HWND> disabled;
    DisableContext context{hwnd_, &disabled};
    // Every visible, enabled window of this thread except the modal form is disabled.
    EnumThreadWindows(GetCurrentThreadId(), DisableWindow, reinterpret_cast<LPARAM>(&context));
    auto enableOthers = [&disabled] {
        for (HWND wnd : disabled)
            if (IsWindow(wnd)) EnableWindow(wnd, TRUE);
        disabled.clear();
    };
    modal_ = true;
    modalResult_ = mrNone;
    freeAfterModal_ = false;
    try {
        Show();
        if (const ModalHook& hook = TheModalHook()) hook(*this);
        for (;;) {
            if (modalResult_ != mrNone) {
                CloseModal();
                // CloseModal cleared the result: the form stays open and the loop goes on.
                if (modalResult_ != mrNone) break;
            }
            // Ends with mrCancel once the application is terminating.
            if (Application->Terminated()) {
                modalResult_ = mrCancel;
                break;
            }
            Application->HandleMessage();
        }
    } catch (...) {
        // On an exception the other windows are enabled and the form hidden before it is passed
        // on.
        enableOthers();
        modal_ = false;
        Hide();
        throw;
    }
    TModalResult result = modalResult_;
    enableOthers();
    modal_ = false;
    Hide();
    // The earlier active window gets the activation back only while it still exists and shows.
    if (previous && IsWindow(previous) && IsWindowVisible(previous)) SetActiveWindow(previous);
    if (freeAfterModal_) Release();
    return result;
}

// End-to-end tests find a menu item of another process by its caption path in
// a global atom ("Action|Run Now"), since the system's menus cannot be read
// across processes under Wine. The answer: the command in the low word, then
// enabled, checked and visible bits (each along the whole path).
LRESULT TForm::AnswerMenuQuery(ATOM path) {
    char text[256] = {};
    if (!menu_ || !GlobalGetAtomNameA(path, text, sizeof text)) return 0;
    // Drops each accelerator '&' and keeps the following character: "&Run Now" gives "Run Now",
    // "&&" gives "&"; a trailing '&' stays.
    auto plain = [](const std::string& caption) {
        std::string out;
        for (size_t i = 0; i < caption.size(); ++i) {
            if (caption[i] == '&' && i + 1 < caption.size()) ++i;
            out += caption[i];
        }
        return out;
    };
    TMenuItem* item = menu_->Items();
    bool enabled = true, visible = true;
    std::string rest = text;
    while (item) {
        size_t bar = rest.find('|');
        std::string name = plain(rest.substr(0, bar));
        TMenuItem* found = nullptr;
        // The first item of this level whose plain caption matches the segment.
        for (int i = 0; i < item->Count() && !found; ++i)
            if (plain(item->Items(i)->Caption()) == name) found = item->Items(i);
        item = found;
        if (!item) return 0;
        enabled = enabled && item->Enabled();
        visible = visible && item->Visible();
        // The last segment names the item to answer for.
        if (bar == std::string::npos) break;
        rest = rest.substr(bar + 1);
    }
    // Command 42, enabled, visible and unchecked gives 0x5002A.
    return static_cast<LRESULT>(item->Command() | (enabled ? 0x10000 : 0) | (item->Checked() ? 0x20000 : 0) |
                                (visible ? 0x40000 : 0));
}

LRESULT TForm::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Registered by name once, so both processes get the same message number.
    static const UINT menuQuery = RegisterWindowMessageA("StationLayer.MenuItemByPath");
    if (message == menuQuery) return AnswerMenuQuery(static_cast<ATOM>(lParam));
    switch (message) {
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            Application->activeForm_ = this;
            // HIWORD(wParam) is nonzero for a minimised form, which takes no focus.
            if (!HIWORD(wParam)) RestoreFocus();
            if (OnActivate) OnActivate(this);
        } else if (OnDeactivate) {
            OnDeactivate(this);
        }
        return 0;
    case WM_SETFOCUS:
        // The focus reached the form itself: hand it to its control.
        if (TControl* target = ActiveControl(); target && target->CanFocus()) {
            ::SetFocus(target->hwnd_);
            FocusChanged(target);
        } else if (TControl* first = FirstTabStop()) {
            ::SetFocus(first->hwnd_);
        }
        return 0;
    case WM_CLOSE:
        Close();
        return 0;
    case WM_COMMAND:
        // lParam 0 means a menu or accelerator command, not a control's notification.
        if (lParam == 0) {
            if (TMenuItem* item = TMenuItem::FromCommand(LOWORD(wParam))) {
                item->Click();
                return 0;
            }
        }
        break;
    case WM_NOTIFY:
        if (AnswerHint(reinterpret_cast<NMHDR*>(lParam))) return 0;
        break;
    case WM_INITMENUPOPUP:
        // HIWORD(lParam) nonzero marks the window menu, which has no menu item.
        if (!HIWORD(lParam))
            if (TMenuItem* item = TMenuItem::FromSubMenu(reinterpret_cast<HMENU>(wParam))) item->Click();
        break;
    case WM_SYSCOMMAND:
        // Minimising the main form minimises the whole application.
        if ((wParam & 0xFFF0) == SC_MINIMIZE && Application->MainForm() == this) {
            Application->Minimize();
            return 0;
        }
        break;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // A constraint of 0 or less leaves the system's limit.
        if (constraints_.MinWidth > 0) info->ptMinTrackSize.x = constraints_.MinWidth;
        if (constraints_.MinHeight > 0) info->ptMinTrackSize.y = constraints_.MinHeight;
        if (constraints_.MaxWidth > 0) info->ptMaxTrackSize.x = constraints_.MaxWidth;
        if (constraints_.MaxHeight > 0) info->ptMaxTrackSize.y = constraints_.MaxHeight;
        return 0;
    }
    case WM_VCL_RELEASE:
        Free();
        return 0;
    default:
        break;
    }
    return TControl::WndProc(message, wParam, lParam);
}

// ---- TApplication ----

TApplication::TApplication() : TComponent(nullptr) {
    std::string exe = ExeName();
    // "C:\tools\app.exe" gives the title "app".
    title_ = ChangeFileExt(ExtractFileName(exe), "");
}

TApplication::~TApplication() {
    DestroyComponents();
}

std::string TApplication::ExeName() const {
    char path[MAX_PATH + 1] = {};
    GetModuleFileNameA(nullptr, path, MAX_PATH);
    return path;
}

void TApplication::Initialize() {
    static bool registered = [] {
        // Registered once, so components are destroyed at exit even without Run.
        std::atexit([] { TheApplication().DestroyComponents(); });
        return true;
    }();
    (void)registered;
    Handle();
}

HWND TApplication::Handle() {
    if (!handle_) {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = WindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        // The program's "MAINICON" resource when present, else the system's default icon.
        wc.hIcon = LoadIconA(wc.hInstance, "MAINICON");
        if (!wc.hIcon) wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
        wc.lpszClassName = "TApplication";
        RegisterClassExA(&wc);
        RECT screen = ScreenRect();
        handle_ = CreateWindowExA(0, "TApplication", title_.c_str(),
                                  WS_POPUP | WS_CAPTION | WS_CLIPSIBLINGS | WS_SYSMENU | WS_MINIMIZEBOX,
                                  screen.right / 2, screen.bottom / 2, 0, 0, nullptr, nullptr, wc.hInstance,
                                  nullptr);
        // A zero-size window at the screen's centre, shown with SW_SHOWNA so that showing it does
        // not activate it.
        ShowWindow(handle_, SW_SHOWNA);
    }
    return handle_;
}

void TApplication::SetTitle(const std::string& title) {
    title_ = title;
    if (handle_) SetWindowTextA(handle_, title.c_str());
}

LRESULT CALLBACK TApplication::WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    TApplication& app = TheApplication();
    try {
        switch (message) {
        case WM_SYSCOMMAND:
            // The low four bits of the command are the system's own and masked off.
            if ((wParam & 0xFFF0) == SC_MINIMIZE) {
                app.Minimize();
                return 0;
            }
            if ((wParam & 0xFFF0) == SC_RESTORE) {
                app.Restore();
                return 0;
            }
            break;
        case WM_CLOSE:
            if (app.mainForm_) app.mainForm_->Close();
            return 0;
        case WM_ACTIVATE:
            // Activation that is not minimised is handed on to a form.
            if (LOWORD(wParam) != WA_INACTIVE && !HIWORD(wParam)) app.ActivateForm();
            return 0;
        case WM_SETFOCUS:
            app.ActivateForm();
            return 0;
        case WM_INITMENUPOPUP: // a pop-up menu shown without a form
            if (!HIWORD(lParam))
                if (TMenuItem* item = TMenuItem::FromSubMenu(reinterpret_cast<HMENU>(wParam))) item->Click();
            break;
        default:
            // A message meant for the program's window reached the application's
            // window of the same title: the main form gets it.
            if (message >= WM_USER && message < 0xC000 && app.mainForm_ && app.mainForm_->HandleAllocated())
                return SendMessageA(app.mainForm_->Handle(), message, wParam, lParam);
            break;
        }
    } catch (...) {
        // No exception may leave the window procedure into the system.
        vcl::HandleException();
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

// A modal form first, then the form that was active last, then the main form.
void TApplication::ActivateForm() {
    auto usable = [](TForm* form) {
        return form && form->hwnd_ && IsWindowVisible(form->hwnd_) && IsWindowEnabled(form->hwnd_);
    };
    TForm* target = nullptr;
    // The modal form latest in the list wins.
    for (TForm* form : AllForms())
        if (form->modal_ && usable(form)) target = form;
    if (!target) target = usable(activeForm_) ? activeForm_ : usable(mainForm_) ? mainForm_ : nullptr;
    if (target) SetActiveWindow(target->hwnd_);
}

void TApplication::Run() {
    if (mainForm_) mainForm_->Show();
    // Ends once ProcessMessage has seen WM_QUIT.
    while (!terminated_)
        HandleMessage();
    DestroyComponents();
    mainForm_ = nullptr;
}

void TApplication::ProcessMessage(MSG& message) {
    if (message.message == WM_QUIT) {
        terminated_ = true;
        return;
    }
    bool keyDown = message.message == WM_KEYDOWN || message.message == WM_SYSKEYDOWN;
    try {
        bool handled = false;
        // OnMessage sees each message first and can stop it.
        if (OnMessage) OnMessage(message, handled);
        if (handled) return;
        if (keyDown && PreprocessKey(message)) return;
    } catch (...) {
        vcl::HandleException();
        return;
    }
    if (keyDown) MarkPreprocessed(&message);
    TranslateMessage(&message);
    DispatchMessageA(&message);
    if (keyDown) MarkPreprocessed(nullptr);
}

void TApplication::ProcessMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        ProcessMessage(message);
}

void TApplication::HandleMessage() {
    MSG message;
    // Handles one message or waits for one, so the loops that call it do not spin.
    if (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
        ProcessMessage(message);
    else
        WaitMessage();
}

void TApplication::Terminate() {
    // terminated_ is set only when the queued WM_QUIT is processed.
    PostQuitMessage(0);
}

void TApplication::Minimize() {
    if (minimized_) return;
    for (TForm* form : AllForms())
        if (form->hwnd_ && IsWindowVisible(form->hwnd_)) {
            // Marked so Restore shows only the forms it hid.
            form->hiddenByMinimize_ = true;
            ShowWindow(form->hwnd_, SW_HIDE);
        }
    ShowWindow(Handle(), SW_MINIMIZE);
    minimized_ = true;
    if (OnMinimize) OnMinimize(this);
}

void TApplication::Restore() {
    if (!minimized_) return;
    minimized_ = false;
    ShowWindow(Handle(), SW_RESTORE);
    TForm* activate = nullptr;
    for (TForm* form : AllForms())
        if (form->hiddenByMinimize_) {
            form->hiddenByMinimize_ = false;
            ShowWindow(form->hwnd_, SW_SHOWNA);
            // A modal form wins, the last one in the list among several; the main form wins over
            // other forms while no modal one is chosen.
            if (!activate || form->modal_ || (form == mainForm_ && !activate->modal_)) activate = form;
        }
    if (activate) SetActiveWindow(activate->hwnd_);
    if (OnRestore) OnRestore(this);
}

void TApplication::HandleException(std::exception_ptr error) {
    try {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            // OnException takes the place of the message box.
            if (OnException)
                OnException(this, e);
            else
                ShowException(e);
        } catch (...) {
            Exception unknown("Unknown exception");
            if (OnException)
                OnException(this, unknown);
            else
                ShowException(unknown);
        }
    } catch (...) {
        // A failing error handler must not take the program down.
    }
}

void TApplication::ShowException(const std::exception& error) {
    std::string text = error.what();
    // Adds a full stop unless the text ends in '.' or a lower character such as '!' or a space:
    // "Failed" becomes "Failed.".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    ShowMessageBox(text, title_, MB_OK | MB_ICONSTOP, GetActiveWindow());
}

// ---- TScreen ----

void SetScreenSize(int width, int height, int taskBar) {
    // A size of 0 turns the seam off.
    FakeScreen() = FakeScreenSize{SIZE{width, height}, taskBar};
}

RECT WorkArea() {
    const FakeScreenSize given = GivenScreen();
    // The given screen minus its bottom task bar: "1024x768,40" gives a bottom of 728.
    if (given.size.cx > 0 && given.size.cy > 0)
        return RECT{0, 0, given.size.cx, given.size.cy - given.taskBar};
    RECT area{};
    // A failed query or an empty area gives the whole screen.
    if (!SystemParametersInfoA(SPI_GETWORKAREA, 0, &area, 0) || area.right <= area.left ||
        area.bottom <= area.top)
        return ScreenRect();
    return area;
}

RECT TScreen::WorkAreaRect() const {
    return WorkArea();
}

int TScreen::Width() const {
    return ScreenSize().cx;
}

int TScreen::Height() const {
    return ScreenSize().cy;
}

int TScreen::PixelsPerInch() const {
    return ScreenPixelsPerInch();
}

void TScreen::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    ::SetCursor(CursorHandle(cursor == crDefault ? crArrow : cursor));
}

TForm* TScreen::ActiveForm() const {
    // Null when the active window is no form of this program.
    return dynamic_cast<TForm*>(TControl::FromHandle(GetActiveWindow()));
}

int TScreen::FormCount() const {
    return static_cast<int>(AllForms().size());
}

TForm* TScreen::Forms(int index) const {
    // at throws std::out_of_range for an index outside the list.
    return AllForms().at(static_cast<size_t>(index));
}

} // namespace vcl
