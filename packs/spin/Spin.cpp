/*
 * Turns an edit into a spin box by adding an up-down child along its right edge, and routes that
 * child's notifications and the Up and Down keys through Step, which reads Value, adds a step and
 * writes the result back through SetValue. Numeric mode clamps with CheckValue. Items mode uses
 * the text's position in items_ and clamps to the list's ends. Typed characters are filtered in
 * WndProc, and leaving the control rewrites out-of-range numbers. The arrows are recreated with
 * the window, because they are its child.
 */
#include "spin/Spin.h"

#include "rtl/FormatSettings.h"
#include "rtl/Numbers.h"

#include <commctrl.h>

#include <algorithm>

namespace vcl {

namespace {
// The up-down control's width in pixels, also used for the edit's right margin so that text stops
// short of the arrows.
constexpr int kArrowWidth = 15;
}

TSpinEdit::TSpinEdit(TControl* parent) : TEdit(parent) {
    // The window already exists, so the style is added directly; clipping children keeps the
    // edit's painting off the arrows.
    SetWindowLongPtrA(hwnd_, GWL_STYLE, GetWindowLongPtrA(hwnd_, GWL_STYLE) | WS_CLIPCHILDREN);
    CreateArrows();
    SetWindowTextQuiet("0");
}

void TSpinEdit::CreateParams(TCreateParams& params) {
    TEdit::CreateParams(params);
    params.Style |= WS_CLIPCHILDREN;
}

void TSpinEdit::AfterRecreate() {
    TEdit::AfterRecreate();
    // The arrows were destroyed with the old window, so a fresh child is made for the new one.
    CreateArrows();
}

void TSpinEdit::CreateArrows() {
    arrows_ = CreateWindowExA(0, UPDOWN_CLASSA, "", WS_CHILD | WS_VISIBLE, 0, 0, kArrowWidth, 10, hwnd_,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
    // The position sits mid-range, and WndProc rejects every UDN_DELTAPOS, so it never reaches a
    // limit and both arrows keep producing steps.
    SendMessageA(arrows_, UDM_SETRANGE32, 0, 100);
    SendMessageA(arrows_, UDM_SETPOS32, 0, 50);
    SendMessageA(hwnd_, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, kArrowWidth + 1));
    PlaceArrows();
}

// Returns early when the edit or the arrows do not exist yet, such as on a WM_SIZE before
// CreateArrows.
void TSpinEdit::PlaceArrows() {
    if (!arrows_ || !hwnd_) return;
    RECT r;
    GetClientRect(hwnd_, &r);
    SetWindowPos(arrows_, nullptr, r.right - kArrowWidth, 0, kArrowWidth, r.bottom,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

int TSpinEdit::CheckValue(int value) const {
    if (maxValue_ == minValue_) return value;
    // std::max keeps the upper bound from falling below the lower one: with MinValue 10 and
    // MaxValue 5, every value becomes 10.
    return std::clamp(value, minValue_, std::max(minValue_, maxValue_));
}

int TSpinEdit::Value() const {
    if (items_.Count() > 0) {
        int index = items_.IndexOf(Text());
        // Text missing from the list counts as the first item.
        return index < 0 ? 0 : index;
    }
    int value;
    return TryStrToInt(Text(), value) ? value : minValue_;
}

void TSpinEdit::SetValue(int value) {
    if (items_.Count() > 0) {
        SetText(items_[std::clamp(value, 0, items_.Count() - 1)]);
        return;
    }
    SetText(IntToStr(CheckValue(value)));
}

void TSpinEdit::SetItems(const TStringList& items) {
    items_ = items;
    if (items_.Count() > 0 && items_.IndexOf(Text()) < 0) SetText(items_[0]);
}

void TSpinEdit::Step(int direction) {
    if (ReadOnly()) {
        MessageBeep(0);
        return;
    }
    // In items mode each click moves one item, whatever the increment.
    if (items_.Count() > 0)
        SetValue(Value() + direction);
    else
        SetValue(Value() + direction * increment_);
}

void TSpinEdit::UpClick() {
    Step(1);
}

void TSpinEdit::DownClick() {
    Step(-1);
}

bool TSpinEdit::IsValidChar(char key) const {
    auto c = static_cast<unsigned char>(key);
    // In items mode any key passes. In numeric mode, Enter is the only control character refused.
    bool valid = items_.Count() > 0 || (key >= '0' && key <= '9') || key == '+' || key == '-' ||
                 key == FormatSettings.DecimalSeparator || (c < ' ' && key != '\r');
    // With the editor disabled, printable keys and Backspace are refused, but other control
    // characters still reach the edit.
    if (!editorEnabled_ && valid && (c >= ' ' || key == '\b')) valid = false;
    return valid;
}

void TSpinEdit::DoExit() {
    TEdit::DoExit();
    // The base call runs first, so OnExit handlers still see the typed text.
    if (items_.Count() == 0 && CheckValue(Value()) != Value()) SetValue(Value());
}

LRESULT TSpinEdit::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_NOTIFY: {
        auto* change = reinterpret_cast<NMUPDOWN*>(lParam);
        if (arrows_ && change->hdr.hwndFrom == arrows_ && change->hdr.code == UDN_DELTAPOS) {
            if (change->iDelta > 0)
                UpClick();
            else if (change->iDelta < 0)
                DownClick();
            // Returning TRUE cancels the up-down's own position change.
            return TRUE; // the arrows keep their own position
        }
        break;
    }
    case WM_KEYDOWN:
        if (wParam == VK_UP || wParam == VK_DOWN) {
            Step(wParam == VK_UP ? 1 : -1);
            return 0;
        }
        break;
    case WM_CHAR:
        if (!IsValidChar(static_cast<char>(wParam))) {
            MessageBeep(0);
            return 0;
        }
        break;
    case WM_SIZE: {
        // The base handler runs first so that the client rectangle is already resized when the
        // arrows are placed.
        LRESULT result = TEdit::WndProc(message, wParam, lParam);
        PlaceArrows();
        return result;
    }
    default:
        break;
    }
    return TEdit::WndProc(message, wParam, lParam);
}

} // namespace vcl
