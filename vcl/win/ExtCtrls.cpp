/*
 * Implements the timer and four simple controls. Each TTimer takes a new id and registers itself
 * in a shared id-to-timer map. All timers run on one hidden message-only window, whose procedure
 * looks up the id carried by each WM_TIMER and calls that timer's OnTimer. The panel, bevel and
 * image paint in their Paint(HDC) overrides and invalidate themselves from their setters; the
 * panel's AlignRect keeps aligned children inside its bevels. The splitter captures the mouse on
 * press, resizes the neighbouring sibling while it moves, and reports OnMoved when the button is
 * released.
 */
#include "win/ExtCtrls.h"

#include <windowsx.h>

#include <algorithm>
#include <map>

namespace vcl {

namespace {

// Filled by the TTimer constructor and emptied by its destructor, so a WM_TIMER that arrives after
// a timer is gone finds no entry and is ignored.
std::map<UINT_PTR, TTimer*>& Timers() {
    static auto* timers = new std::map<UINT_PTR, TTimer*>;
    return *timers;
}

// Ids start at 1 and are never reused, so each live timer has its own id on the shared window.
UINT_PTR NewTimerId() {
    static UINT_PTR next = 0;
    return ++next;
}

} // namespace

// wParam of WM_TIMER is the id given to SetTimer. An exception thrown by OnTimer goes to
// HandleException instead of propagating out through the system's message dispatch.
LRESULT CALLBACK TimerWindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        auto it = Timers().find(wParam);
        if (it != Timers().end()) {
            try {
                if (it->second->OnTimer) it->second->OnTimer(it->second);
            } catch (...) {
                HandleException();
            }
        }
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

namespace {

HWND TimerWindow() {
    // Runs once, on first use. It registers the class and creates a window under HWND_MESSAGE,
    // which only receives messages and is never shown.
    static HWND window = [] {
        WNDCLASSEXA wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = TimerWindowProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "TTimerWindow";
        RegisterClassExA(&wc);
        return CreateWindowExA(0, "TTimerWindow", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, wc.hInstance,
                               nullptr);
    }();
    return window;
}

} // namespace

// ---- TTimer ----

TTimer::TTimer(TComponent* owner) : TComponent(owner), id_(NewTimerId()) {
    // The timer is registered before Update starts it, so its first tick can be found. With the
    // defaults (enabled, 1000 ms) it starts running at once.
    Timers()[id_] = this;
    Update();
}

TTimer::~TTimer() {
    if (running_) KillTimer(TimerWindow(), id_);
    Timers().erase(id_);
}

void TTimer::SetEnabled(bool enabled) {
    enabled_ = enabled;
    Update();
}

void TTimer::SetInterval(unsigned milliseconds) {
    interval_ = milliseconds;
    Update();
}

void TTimer::Update() {
    if (running_) KillTimer(TimerWindow(), id_);
    // Every change kills the system timer and sets it again, so the count restarts. running_ is
    // false when the timer is disabled, when the interval is 0, or when SetTimer fails; for
    // example, SetInterval(0) stops the timer.
    running_ = enabled_ && interval_ > 0 && SetTimer(TimerWindow(), id_, interval_, nullptr) != 0;
}

// ---- TPanel ----

namespace {

// Draws width one-pixel rings, each one pixel further in. Because r is passed by reference, the
// caller carries on from the inner edge. bvSpace draws nothing but still shrinks r by width;
// bvNone leaves r as it is.
void DrawBevel(HDC dc, RECT& r, TPanelBevel bevel, int width) {
    if (bevel == bvNone) return;
    for (int i = 0; i < width; ++i) {
        if (bevel == bvLowered)
            DrawEdge(dc, &r, BDR_SUNKENOUTER, BF_RECT);
        else if (bevel == bvRaised)
            DrawEdge(dc, &r, BDR_RAISEDINNER, BF_RECT);
        InflateRect(&r, -1, -1);
    }
}

} // namespace

TPanel::TPanel(TControl* parent) : TControl(parent, parent) {
    width_ = 185;
    height_ = 41;
    mouseClicks_ = true;
    CreateHandle();
}

void TPanel::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "TPanel";
    // WS_CLIPCHILDREN keeps the panel's painting from drawing over its child controls.
    params.Style |= WS_CLIPCHILDREN;
}

void TPanel::Changed() {
    // Bevel and border sizes change AlignRect, so aligned children are laid out again as well as
    // repainted.
    Invalidate();
    AlignControls();
}

void TPanel::SetText(const std::string& text) {
    TControl::SetText(text);
    Invalidate();
}

void TPanel::SetBevelOuter(TPanelBevel value) {
    bevelOuter_ = value;
    Changed();
}

void TPanel::SetBevelInner(TPanelBevel value) {
    bevelInner_ = value;
    Changed();
}

void TPanel::SetBevelWidth(int value) {
    bevelWidth_ = value;
    Changed();
}

void TPanel::SetBorderWidth(int value) {
    borderWidth_ = value;
    Changed();
}

void TPanel::SetAlignment(TAlignment value) {
    alignment_ = value;
    Invalidate();
}

RECT TPanel::AlignRect() {
    RECT r = ClientRect();
    // Counts any bevel other than bvNone, bvSpace included, just as DrawBevel shrinks for it.
    // Example: border 2 and a raised outer bevel of width 1 give an inset of 3 on each side.
    int inset =
        borderWidth_ + (bevelOuter_ != bvNone ? bevelWidth_ : 0) + (bevelInner_ != bvNone ? bevelWidth_ : 0);
    InflateRect(&r, -inset, -inset);
    return r;
}

void TPanel::Paint(HDC dc) {
    RECT r = ClientRect();
    // Draws the outer bevel, then the border gap, then the inner bevel; the text is then drawn on
    // a single line, vertically centred, in what remains of r.
    DrawBevel(dc, r, bevelOuter_, bevelWidth_);
    InflateRect(&r, -borderWidth_, -borderWidth_);
    DrawBevel(dc, r, bevelInner_, bevelWidth_);
    std::string text = Text();
    if (text.empty()) return;
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    SetBkMode(dc, TRANSPARENT);
    // A disabled panel draws its text in the system grey-text colour instead of the font colour.
    SetTextColor(dc, Enabled() ? ColorToRGB(Font().Color()) : GetSysColor(COLOR_GRAYTEXT));
    UINT align = alignment_ == taCenter ? DT_CENTER : alignment_ == taRightJustify ? DT_RIGHT : DT_LEFT;
    DrawTextA(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_VCENTER | align);
    SelectObject(dc, old);
}

// ---- TBevel ----

TBevel::TBevel(TControl* parent) : TControl(parent, parent) {
    width_ = 50;
    height_ = 50;
    CreateHandle();
}

// Clicks go through to the parent, as if only the lines were there.
LRESULT TBevel::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) return HTTRANSPARENT;
    return TControl::WndProc(message, wParam, lParam);
}

void TBevel::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "TBevel";
}

void TBevel::SetShape(TBevelShape value) {
    shape_ = value;
    Invalidate();
}

void TBevel::SetStyle(TBevelStyle value) {
    style_ = value;
    Invalidate();
}

void TBevel::Paint(HDC dc) {
    RECT r = ClientRect();
    // The line shapes use an etched line when lowered and a bump line when raised; bsBox uses a
    // single border instead.
    UINT line = style_ == bsLowered ? EDGE_ETCHED : EDGE_BUMP;
    switch (shape_) {
    case bsBox:
        DrawEdge(dc, &r, style_ == bsLowered ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT);
        break;
    case bsFrame:
        DrawEdge(dc, &r, line, BF_RECT);
        break;
    case bsTopLine:
        DrawEdge(dc, &r, line, BF_TOP);
        break;
    case bsBottomLine:
        // A two-pixel edge is drawn along the top of a rectangle cut to its last two rows, which
        // puts the line at the bottom; bsRightLine does the same on the right side.
        r.top = r.bottom - 2;
        DrawEdge(dc, &r, line, BF_TOP);
        break;
    case bsLeftLine:
        DrawEdge(dc, &r, line, BF_LEFT);
        break;
    case bsRightLine:
        r.left = r.right - 2;
        DrawEdge(dc, &r, line, BF_LEFT);
        break;
    case bsSpacer:
        break;
    }
}

// ---- TImage ----

TImage::TImage(TControl* parent) : TControl(parent, parent) {
    width_ = 105;
    height_ = 105;
    mouseClicks_ = true;
    CreateHandle();
}

TImage::~TImage() {
    Clear();
}

void TImage::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "TImage";
}

// Destroys both handles the image owns, which is why SetIcon and SetBitmap replace a picture by
// freeing the old one first.
void TImage::Clear() {
    if (icon_) DestroyIcon(icon_);
    if (bitmap_) DeleteObject(bitmap_);
    icon_ = nullptr;
    bitmap_ = nullptr;
    Invalidate();
}

void TImage::SetIcon(HICON icon) {
    Clear();
    icon_ = icon;
    Invalidate();
}

void TImage::SetBitmap(HBITMAP bitmap) {
    Clear();
    bitmap_ = bitmap;
    Invalidate();
}

bool TImage::LoadFromFile(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return static_cast<char>(tolower(c)); });
    // The extension check ignores case and needs more than the bare ".ico"; every other file is
    // loaded as a bitmap, as a DIB section.
    bool isIcon = lower.size() > 4 && lower.compare(lower.size() - 4, 4, ".ico") == 0;
    HANDLE picture = LoadImageA(nullptr, path.c_str(), isIcon ? IMAGE_ICON : IMAGE_BITMAP, 0, 0,
                                LR_LOADFROMFILE | (isIcon ? LR_DEFAULTSIZE : LR_CREATEDIBSECTION));
    // When loading fails, the current picture stays.
    if (!picture) return false;
    if (isIcon)
        SetIcon(static_cast<HICON>(picture));
    else
        SetBitmap(static_cast<HBITMAP>(picture));
    return true;
}

void TImage::SetStretch(bool value) {
    stretch_ = value;
    Invalidate();
}

void TImage::SetCenter(bool value) {
    center_ = value;
    Invalidate();
}

SIZE TImage::PictureSize() const {
    SIZE size{0, 0};
    if (bitmap_) {
        BITMAP info{};
        GetObjectA(bitmap_, sizeof info, &info);
        size = {info.bmWidth, info.bmHeight};
    } else if (icon_) {
        ICONINFO info{};
        // GetIconInfo makes bitmaps that the caller must delete. A monochrome icon has no colour
        // bitmap, and its mask stacks two images, so its height is halved: a 32x64 mask gives
        // 32x32.
        if (GetIconInfo(icon_, &info)) {
            BITMAP mask{};
            GetObjectA(info.hbmMask, sizeof mask, &mask);
            size = {mask.bmWidth, info.hbmColor ? mask.bmHeight : mask.bmHeight / 2};
            if (info.hbmColor) DeleteObject(info.hbmColor);
            if (info.hbmMask) DeleteObject(info.hbmMask);
        }
    }
    return size;
}

void TImage::Paint(HDC dc) {
    if (!icon_ && !bitmap_) return;
    RECT client = ClientRect();
    SIZE size = PictureSize();
    RECT target{0, 0, size.cx, size.cy};
    // Stretch fills the client area; Center shifts the picture by half the spare room (a 32x32
    // picture in 105x105 goes to 36,36, and a larger picture gets a negative offset); otherwise it
    // sits at the top left at its own size.
    if (stretch_)
        target = client;
    else if (center_)
        OffsetRect(&target, (client.right - size.cx) / 2, (client.bottom - size.cy) / 2);
    int w = target.right - target.left, h = target.bottom - target.top;
    if (icon_) {
        DrawIconEx(dc, target.left, target.top, icon_, w, h, 0, nullptr, DI_NORMAL);
        return;
    }
    // The bitmap must be selected into a memory DC to be copied from. COLORONCOLOR drops rows and
    // columns when shrinking instead of blending them, and the old object is selected back before
    // the DC is deleted.
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(memory, bitmap_);
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchBlt(dc, target.left, target.top, w, h, memory, 0, 0, size.cx, size.cy, SRCCOPY);
    SelectObject(memory, old);
    DeleteDC(memory);
}

// ---- TSplitter ----

TSplitter::TSplitter(TControl* parent) : TControl(parent, parent) {
    width_ = 3;
    height_ = 100;
    // By default it is a 3-pixel bar aligned left, so it resizes a left-aligned neighbour.
    CreateHandle();
    SetAlign(alLeft);
}

void TSplitter::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "TSplitter";
}

// Returns the first visible sibling, in Controls order, that has the same alignment and whose edge
// touches the splitter's near side. Example: a left-aligned splitter at Left 120 picks a sibling
// with Left 0 and Width 120.
TControl* TSplitter::FindSizedControl() const {
    TControl* parent = Parent();
    if (!parent) return nullptr;
    int left = Left(), top = Top(), right = left + Width(), bottom = top + Height();
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (c == this || !c->Visible() || c->Align() != Align()) continue;
        switch (Align()) {
        case alLeft:
            if (c->Left() + c->Width() == left) return c;
            break;
        case alRight:
            if (c->Left() == right) return c;
            break;
        case alTop:
            if (c->Top() + c->Height() == top) return c;
            break;
        case alBottom:
            if (c->Top() == bottom) return c;
            break;
        default:
            break;
        }
    }
    return nullptr;
}

LRESULT TSplitter::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // horizontal means the splitter is dragged sideways and changes the sized control's width.
    bool horizontal = Align() == alLeft || Align() == alRight;
    switch (message) {
    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            ::SetCursor(CursorHandle(horizontal ? crHSplit : crVSplit));
            return TRUE;
        }
        break;
    case WM_LBUTTONDOWN:
        // With no sized control, nothing is captured and the drag does nothing. The capture keeps
        // mouse moves arriving after the cursor leaves the bar. The start point is kept in screen
        // coordinates because the splitter itself moves during the drag.
        sized_ = FindSizedControl();
        if (sized_) {
            SetCapture(hwnd_);
            start_ = ClientToScreen(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            startSize_ = horizontal ? sized_->Width() : sized_->Height();
        }
        return 0;
    case WM_MOUSEMOVE:
        if (sized_ && GetCapture() == hwnd_) {
            POINT at = ClientToScreen(POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            // Example: a left splitter pressed at x 200 with startSize 120, moved to x 230, gives
            // 150. For right and bottom splitters the sign flips, because moving away from the
            // control shrinks it; only minSize_ limits the result.
            int delta = horizontal ? at.x - start_.x : at.y - start_.y;
            if (Align() == alRight || Align() == alBottom) delta = -delta;
            int size = std::max(startSize_ + delta, minSize_);
            if (horizontal)
                sized_->SetWidth(size);
            else
                sized_->SetHeight(size);
        }
        return 0;
    case WM_LBUTTONUP:
        // OnMoved fires only when a press had found a control to size.
        if (sized_) {
            if (GetCapture() == hwnd_) ReleaseCapture();
            sized_ = nullptr;
            if (OnMoved) OnMoved(this);
        }
        return 0;
    default:
        break;
    }
    return TControl::WndProc(message, wParam, lParam);
}

} // namespace vcl
