#include "win/Buttons.h"

#include "win/Forms.h"

#include <windowsx.h>

namespace vcl {

namespace {

struct KindInfo {
    const char* caption;
    int modalResult;
};

const KindInfo kKinds[] = {
    {"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
    {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
    {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll},
};

} // namespace

TBitBtn::TBitBtn(TControl* parent) : TButton(parent) {}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    if (kind == bkCustom) return;
    SetDefault(kind == bkOK || kind == bkYes);
    SetCancel(kind == bkCancel || kind == bkNo);
    SetCaption(kKinds[kind].caption);
    SetModalResult(kKinds[kind].modalResult);
}

void TBitBtn::Click() {
    TButton::Click();
    if (kind_ == bkClose)
        if (TForm* form = ParentForm()) form->Close();
}

TSpeedButton::TSpeedButton(TControl* parent) : TControl(parent, parent) {
    width_ = 23;
    height_ = 22;
    CreateHandle();
}

void TSpeedButton::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SystemClass = true;
    params.Style |= BS_PUSHBUTTON | (flat_ ? BS_FLAT : 0);
}

void TSpeedButton::SetFlat(bool value) {
    if (value == flat_) return;
    flat_ = value;
    RecreateWnd();
}

void TSpeedButton::SetDown(bool value) {
    if (value == down_) return;
    down_ = value;
    if (hwnd_) SendMessageA(hwnd_, BM_SETSTATE, value, 0);
    if (!value || groupIndex_ == 0) return;
    if (TControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
            if (other && other != this && other->groupIndex_ == groupIndex_) other->SetDown(false);
        }
}

void TSpeedButton::Click() {
    if (groupIndex_ != 0) SetDown(down_ && allowAllUp_ ? false : true);
    TControl::Click();
}

bool TSpeedButton::DialogChar(char key) {
    if (!IsAccel(key, Text()) || !IsWindowVisible(hwnd_) || !IsWindowEnabled(hwnd_)) return false;
    Click();
    return true;
}

// The system's button takes the focus when pressed: the press is handled here.
LRESULT TSpeedButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        pressed_ = true;
        SetCapture(hwnd_);
        SendMessageA(hwnd_, BM_SETSTATE, TRUE, 0);
        if (OnMouseDown)
            OnMouseDown(this, mbLeft, KeyboardShift() | ssLeft, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        if (pressed_) {
            pressed_ = false;
            if (GetCapture() == hwnd_) ReleaseCapture();
            SendMessageA(hwnd_, BM_SETSTATE, down_, 0);
            RECT r = ClientRect();
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (OnMouseUp) OnMouseUp(this, mbLeft, KeyboardShift(), at.x, at.y);
            if (PtInRect(&r, at)) Click();
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (pressed_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
            pressed_ = false;
            SendMessageA(hwnd_, BM_SETSTATE, down_, 0);
        }
        break;
    default:
        break;
    }
    return TControl::WndProc(message, wParam, lParam);
}

} // namespace vcl
