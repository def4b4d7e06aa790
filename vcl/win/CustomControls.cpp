/*
 * Draws the control into an off-screen bitmap, buffer_, and shows it from there. A system erase
 * request sets needsPaint_, so the next WM_PAINT runs Paint into the buffer and then copies the
 * invalid rectangle to the window. Drawing on the canvas outside Paint only invalidates the
 * window, so the buffer is copied as it stands. Keyboard and mouse messages reach the virtual
 * KeyDown, MouseDown, MouseMove, MouseUp and DblClick before the base WndProc. TPaintBox hands
 * Paint to its OnPaint handler.
 */
#include "win/CustomControls.h"

#include "win/Forms.h"
#include "win/Internal.h"

#include <windowsx.h>

#include <algorithm>

namespace vcl {

namespace {

// Starts from the keyboard state and adds the buttons that wParam reports held; each double-click
// message also adds ssDouble, so WM_RBUTTONDBLCLK with MK_LBUTTON gives ssLeft and ssDouble.
TShiftState MouseShift(WPARAM wParam, UINT message) {
    TShiftState shift = KeyboardShift();
    if (wParam & MK_LBUTTON) shift |= ssLeft;
    if (wParam & MK_RBUTTON) shift |= ssRight;
    if (wParam & MK_MBUTTON) shift |= ssMiddle;
    if (message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK)
        shift |= ssDouble;
    return shift;
}

// Any message that is not a right or middle button message counts as left.
TMouseButton ButtonOf(UINT message) {
    switch (message) {
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
        return mbRight;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
        return mbMiddle;
    default:
        return mbLeft;
    }
}

} // namespace

TCustomControl::TCustomControl(TControl* parent, std::string windowClassName)
    : TControl(parent, parent), className_(std::move(windowClassName)) {
    mouseClicks_ = true;
    width_ = 100;
    height_ = 100;
    // invalidated_ stays set until the next WM_PAINT, so a run of drawing calls posts one
    // invalidation; erasing is off, so Paint does not run and the drawing shows as it is.
    buffer_.Canvas().OnChange = [this] {
        if (painting_ || invalidated_ || !hwnd_) return;
        invalidated_ = true;
        InvalidateRect(hwnd_, nullptr, FALSE);
    };
    // The window must exist before the buffer can take its client size.
    CreateHandle();
    ResizeBuffer();
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = className_;
    params.WindowClassStyle |= CS_HREDRAW | CS_VREDRAW;
}

void TCustomControl::KeyDown(WORD&, TShiftState) {}
void TCustomControl::MouseDown(TMouseButton, TShiftState, int, int) {}
void TCustomControl::MouseMove(TShiftState, int, int) {}
void TCustomControl::MouseUp(TMouseButton, TShiftState, int, int) {}

// The picture follows the client size, keeping what it had; new parts take the
// control's colour.
void TCustomControl::ResizeBuffer() {
    if (!hwnd_) return;
    RECT client;
    GetClientRect(hwnd_, &client);
    int oldWidth = buffer_.Width(), oldHeight = buffer_.Height();
    // Keeps the buffer at least 1 by 1 pixel.
    int width = std::max<int>(client.right, 1), height = std::max<int>(client.bottom, 1);
    if (width == oldWidth && height == oldHeight) return;
    buffer_.SetSize(width, height);
    HDC dc = buffer_.Canvas().Handle();
    HBRUSH brush = ColorBrush(EffectiveColor());
    // Growing from 100x100 to 150x80 fills the strip from x 100 to 150; the bottom strip, from y
    // 80 to 80, is empty, and a shrink fills nothing.
    RECT right{std::min(oldWidth, width), 0, width, height};
    RECT bottom{0, std::min(oldHeight, height), width, height};
    ::FillRect(dc, &right, brush);
    ::FillRect(dc, &bottom, brush);
}

void TCustomControl::PaintWindow() {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd_, &ps);
    // Clearing here lets the next canvas change invalidate again.
    invalidated_ = false;
    // Resets painting_ and ends the paint even when Paint throws.
    struct EndPaintGuard {
        HWND wnd;
        PAINTSTRUCT* ps;
        bool* painting;
        ~EndPaintGuard() {
            *painting = false;
            EndPaint(wnd, ps);
        }
    } guard{hwnd_, &ps, &painting_};
    // painting_ keeps the canvas's OnChange from invalidating while Paint draws.
    if (needsPaint_) {
        needsPaint_ = false;
        painting_ = true;
        TCanvas& canvas = buffer_.Canvas();
        canvas.Font().Assign(Font());
        canvas.Brush().SetColor(EffectiveColor());
        Paint();
        painting_ = false;
    }
    const RECT& r = ps.rcPaint;
    BitBlt(dc, r.left, r.top, r.right - r.left, r.bottom - r.top, buffer_.Canvas().Handle(), r.left, r.top,
           SRCCOPY);
}

LRESULT TCustomControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // Asked for when the window was invalidated, resized or uncovered: the
        // whole control is drawn anew; the picture covers the background.
        needsPaint_ = true;
        // Reporting the background as erased means the system paints nothing under the picture.
        return 1;
    case WM_PAINT:
        PaintWindow();
        return 0;
    case WM_SIZE:
        ResizeBuffer();
        break;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN: {
        // A key not yet preprocessed goes to PreprocessKey; when it returns true the key is
        // consumed, otherwise its possibly changed key goes on.
        if (!IsPreprocessed(hwnd_, message, wParam, lParam)) {
            MSG m{hwnd_, message, wParam, lParam, 0, {}};
            if (PreprocessKey(m)) return 0;
            wParam = m.wParam;
        }
        WORD key = static_cast<WORD>(wParam);
        // A KeyDown that sets the key to 0 consumes it and skips default handling.
        if (key) KeyDown(key, KeyboardShift());
        if (!key) return 0;
        return DefaultHandler(message, key, lParam);
    }
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        if (message == WM_LBUTTONDBLCLK) DblClick();
        MouseDown(ButtonOf(message), MouseShift(wParam, message), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP:
        MouseUp(ButtonOf(message), MouseShift(wParam, message), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    case WM_MOUSEMOVE:
        MouseMove(MouseShift(wParam, message), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        break;
    default:
        break;
    }
    return TControl::WndProc(message, wParam, lParam);
}

// ---- TPaintBox ----

TPaintBox::TPaintBox(TControl* parent) : TCustomControl(parent, "TPaintBox") {
    // The constructor's CreateHandle used the 100x100 size; this then applies 105x105.
    SetBounds(0, 0, 105, 105);
}

void TPaintBox::Paint() {
    // Without a handler the buffer keeps its earlier picture.
    if (OnPaint) OnPaint(this);
}

} // namespace vcl
