/*
 * Draws owner-drawn bitmap buttons and speed buttons. DrawFace paints both kinds: frame, centred
 * glyph and caption, greyed text while disabled; each class calls it from Notify when a
 * WM_DRAWITEM arrives. TGlyph owns its own copy of a bitmap or icon, takes the bitmap's
 * bottom-left pixel as its transparent colour, and calls OnChange after each Assign, which both
 * buttons wire to Invalidate. SetKind draws a glyph with KindGlyph, copies it into the glyph and
 * frees it. The speed button handles left clicks itself so it never takes the focus, and buttons
 * sharing a GroupIndex under one parent act as a radio group.
 */
#include "win/Buttons.h"

#include "win/Forms.h"

#include <windowsx.h>

namespace vcl {

namespace {

// ---- Drawing ----

constexpr int kGlyphSpacing = 4;

// Chooses the face: pushed sinks the edge and shifts the content, flat hides the frame until
// pushed, and default or focused adds a black outline.
struct FaceState {
    bool pushed, enabled, focused, isDefault, flat;
};

void DrawFace(const DRAWITEMSTRUCT& item, const TGlyph& glyph, const std::string& caption, HFONT font,
              COLORREF textColor, const FaceState& state) {
    HDC dc = item.hDC;
    RECT r = item.rcItem;
    FillRect(dc, &r, GetSysColorBrush(COLOR_BTNFACE));
    // A flat face that is not pushed keeps only the plain background.
    if (!state.flat || state.pushed) {
        if (state.isDefault || state.focused) {
            FrameRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
            // The outline takes the outer pixel, so the edge is drawn one pixel further in;
            // BF_ADJUST shrinks r again, though later steps position from item.rcItem.
            InflateRect(&r, -1, -1);
        }
        DrawEdge(dc, &r, state.pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_ADJUST);
    }
    int shift = state.pushed ? 1 : 0;
    HGDIOBJ oldFont = SelectObject(dc, font);
    // Hides the accelerator underline when the system asks for no keyboard cues.
    UINT prefix = (item.itemState & ODS_NOACCEL) ? DT_HIDEPREFIX : 0;
    RECT text{0, 0, 0, 0};
    // Only measures the caption; an empty caption keeps width and height at zero.
    if (!caption.empty()) DrawTextA(dc, caption.c_str(), -1, &text, DT_CALCRECT | DT_SINGLELINE | prefix);
    int textWidth = text.right - text.left, textHeight = text.bottom - text.top;
    int glyphWidth = glyph.Empty() ? 0 : glyph.Width();
    // Glyph, gap and text are centred as one block: an 18-pixel glyph and 40-pixel text give 62,
    // so in a 75-pixel button x = (75 - 62) / 2 = 6, and 7 when pushed.
    int total = glyphWidth + (glyphWidth && textWidth ? kGlyphSpacing : 0) + textWidth;
    int x = (item.rcItem.left + item.rcItem.right - total) / 2 + shift;
    int middle = (item.rcItem.top + item.rcItem.bottom) / 2 + shift;
    if (glyphWidth) {
        glyph.Draw(dc, x, middle - glyph.Height() / 2, state.enabled);
        x += glyphWidth + kGlyphSpacing;
    }
    if (textWidth) {
        RECT at{x, middle - textHeight / 2, x + textWidth, middle - textHeight / 2 + textHeight};
        SetBkMode(dc, TRANSPARENT);
        UINT flags = DT_SINGLELINE | DT_NOCLIP | prefix;
        if (state.enabled) {
            SetTextColor(dc, textColor);
            DrawTextA(dc, caption.c_str(), -1, &at, flags);
        } else {
            RECT light = at;
            OffsetRect(&light, 1, 1);
            SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
            DrawTextA(dc, caption.c_str(), -1, &light, flags);
            SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
            DrawTextA(dc, caption.c_str(), -1, &at, flags);
        }
        // The focus rectangle is drawn only when the caption has text.
        if (state.focused && !(item.itemState & ODS_NOFOCUSRECT)) {
            RECT focus = item.rcItem;
            InflateRect(&focus, -4, -4);
            DrawFocusRect(dc, &focus);
        }
    }
    // Restores the DC's font, since the DC belongs to the caller.
    SelectObject(dc, oldFont);
}

// The glyphs of the standard kinds, drawn in code on a background that the
// bottom-left pixel makes transparent.
HBITMAP KindGlyph(TBitBtnKind kind) {
    // Pixels left in this background colour become transparent, because TGlyph::Assign reads the
    // bottom-left pixel; none of the drawings reach that corner.
    constexpr int size = 18;
    constexpr COLORREF background = RGB(255, 0, 255);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, size, size);
    HDC dc = CreateCompatibleDC(screen);
    // The screen DC only serves as a model for the bitmap and memory DC, so it is released at
    // once.
    ReleaseDC(nullptr, screen);
    HGDIOBJ old = SelectObject(dc, bitmap);
    HBRUSH fill = CreateSolidBrush(background);
    RECT all{0, 0, size, size};
    FillRect(dc, &all, fill);
    DeleteObject(fill);
    // Selects a new pen and returns the previous object, which done selects back while deleting
    // the pen it replaces.
    auto pen = [dc](COLORREF color, int width) {
        return SelectObject(dc, CreatePen(PS_SOLID, width, color));
    };
    auto done = [dc](HGDIOBJ previous) { DeleteObject(SelectObject(dc, previous)); };
    switch (kind) {
    case bkOK:
    case bkYes:
    case bkAll: { // a green tick
        HGDIOBJ p = pen(RGB(0, 128, 0), 3);
        POINT tick[] = {{3, 9}, {7, 13}, {15, 4}};
        Polyline(dc, tick, 3);
        done(p);
        break;
    }
    case bkCancel:
    case bkNo:
    case bkAbort: { // a red cross
        HGDIOBJ p = pen(RGB(192, 0, 0), 3);
        POINT a[] = {{4, 4}, {14, 14}}, b[] = {{14, 4}, {4, 14}};
        Polyline(dc, a, 2);
        Polyline(dc, b, 2);
        done(p);
        break;
    }
    case bkClose: { // an open door: the dark doorway, the leaf swung towards the viewer
        RECT doorway{5, 1, 15, 17};
        FillRect(dc, &doorway, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        HGDIOBJ p = pen(RGB(0, 0, 0), 1);
        HBRUSH leafBrush = CreateSolidBrush(RGB(160, 160, 0));
        HGDIOBJ b = SelectObject(dc, leafBrush);
        POINT leaf[] = {{5, 1}, {11, 3}, {11, 17}, {5, 16}};
        Polygon(dc, leaf, 4);
        SelectObject(dc, b);
        DeleteObject(leafBrush);
        done(p);
        break;
    }
    case bkHelp: { // a blue question mark
        HGDIOBJ p = pen(RGB(0, 0, 160), 2);
        Arc(dc, 5, 2, 13, 10, 5, 6, 13, 8);
        POINT stem[] = {{12, 8}, {9, 11}, {9, 13}};
        Polyline(dc, stem, 3);
        done(p);
        RECT dot{8, 14, 11, 17};
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 160));
        FillRect(dc, &dot, blue);
        DeleteObject(blue);
        break;
    }
    // Kinds without a drawing keep a bitmap filled with the background colour only, which draws as
    // fully transparent.
    default:
        break;
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    return bitmap;
}

struct KindInfo {
    const char* caption;
    int modalResult;
};

// Indexed by TBitBtnKind, so the rows must keep the enum's order.
const KindInfo kKinds[] = {
    {"", mrNone},        {"OK", mrOk},          {"Cancel", mrCancel}, {"&Help", mrNone},
    {"&Yes", mrYes},     {"&No", mrNo},         {"&Close", mrNone},   {"Abort", mrAbort},
    {"&Retry", mrRetry}, {"&Ignore", mrIgnore}, {"&All", mrAll},
};

} // namespace

// ---- TGlyph ----

TGlyph::~TGlyph() {
    Clear();
}

void TGlyph::Clear() {
    // Frees whichever handle is held, so either Assign starts from an empty glyph.
    if (bitmap_) DeleteObject(bitmap_);
    if (icon_) DestroyIcon(icon_);
    bitmap_ = nullptr;
    icon_ = nullptr;
    width_ = height_ = 0;
}

void TGlyph::Changed() {
    if (OnChange) OnChange();
}

bool TGlyph::LoadFromResourceName(const std::string& name) {
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // A bitmap resource is tried first, then a 16 x 16 icon; Assign copies, so the loaded handle
    // is freed right after.
    if (auto* bitmap = static_cast<HBITMAP>(LoadImageA(instance, name.c_str(), IMAGE_BITMAP, 0, 0, 0))) {
        Assign(bitmap);
        DeleteObject(bitmap);
        return true;
    }
    if (auto* icon = static_cast<HICON>(LoadImageA(instance, name.c_str(), IMAGE_ICON, 16, 16, 0))) {
        Assign(icon);
        DestroyIcon(icon);
        return true;
    }
    return false;
}

void TGlyph::Assign(HBITMAP bitmap) {
    Clear();
    if (bitmap) {
        // Keeps its own copy, so the caller may free its bitmap.
        bitmap_ = static_cast<HBITMAP>(CopyImage(bitmap, IMAGE_BITMAP, 0, 0, 0));
        BITMAP info{};
        GetObjectA(bitmap_, sizeof info, &info);
        width_ = info.bmWidth;
        height_ = info.bmHeight;
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bitmap_);
        // The bottom-left pixel's colour becomes the transparent colour that Draw masks out.
        transparent_ = GetPixel(dc, 0, height_ - 1);
        SelectObject(dc, old);
        DeleteDC(dc);
    }
    Changed();
}

void TGlyph::Assign(HICON icon) {
    Clear();
    if (icon) {
        icon_ = CopyIcon(icon);
        ICONINFO info{};
        // GetIconInfo creates the mask and colour bitmaps, which must be deleted here.
        if (GetIconInfo(icon_, &info)) {
            BITMAP mask{};
            GetObjectA(info.hbmMask, sizeof mask, &mask);
            width_ = mask.bmWidth;
            // A monochrome icon has no colour bitmap; its mask holds two images stacked, so the
            // icon is half the mask's height.
            height_ = info.hbmColor ? mask.bmHeight : mask.bmHeight / 2;
            if (info.hbmColor) DeleteObject(info.hbmColor);
            DeleteObject(info.hbmMask);
        }
    }
    Changed();
}

void TGlyph::Draw(HDC dc, int x, int y, bool enabled) const {
    if (icon_) {
        if (enabled)
            DrawIconEx(dc, x, y, icon_, width_, height_, 0, nullptr, DI_NORMAL);
        else
            DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon_), 0, x, y, width_, height_,
                       DST_ICON | DSS_DISABLED);
        return;
    }
    if (!bitmap_) return;
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ oldSource = SelectObject(source, bitmap_);
    // The mask: white where the picture is transparent, black where it draws.
    HBITMAP mask = CreateBitmap(width_, height_, 1, 1, nullptr);
    HDC maskDc = CreateCompatibleDC(dc);
    HGDIOBJ oldMask = SelectObject(maskDc, mask);
    SetBkColor(source, transparent_);
    // Copying colour to monochrome turns pixels of the source's background colour white and all
    // others black.
    BitBlt(maskDc, 0, 0, width_, height_, source, 0, 0, SRCCOPY);
    if (enabled) {
        // Black text and white background colours make the mask's bits come out as pure black and
        // white on the target.
        COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0)), oldBk = SetBkColor(dc, RGB(255, 255, 255));
        // XOR, AND with the mask, XOR: where the mask is white the target is XORed twice and stays
        // as it was; where it is black the AND clears it and the second XOR leaves the picture.
        BitBlt(dc, x, y, width_, height_, source, 0, 0, SRCINVERT);
        BitBlt(dc, x, y, width_, height_, maskDc, 0, 0, SRCAND);
        BitBlt(dc, x, y, width_, height_, source, 0, 0, SRCINVERT);
        SetTextColor(dc, oldText);
        SetBkColor(dc, oldBk);
    }
    // The mask leaves its DC before DrawStateA uses it, since a bitmap can be selected into only
    // one DC at a time.
    SelectObject(maskDc, oldMask);
    DeleteDC(maskDc);
    SelectObject(source, oldSource);
    DeleteDC(source);
    if (!enabled)
        DrawStateA(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(mask), 0, x, y, width_, height_,
                   DST_BITMAP | DSS_DISABLED);
    DeleteObject(mask);
}

// ---- TBitBtn ----

TBitBtn::TBitBtn(TControl* parent) : TButton(parent) {
    // Switches the system button to owner drawing so WM_DRAWITEM paints it through DrawFace.
    SendMessageA(hwnd_, BM_SETSTYLE, ButtonStyle(), TRUE);
    glyph_.OnChange = [this] { Invalidate(); };
}

void TBitBtn::SetKind(TBitBtnKind kind) {
    kind_ = kind;
    // A custom button keeps its caption, glyph, modal result and default and cancel roles.
    if (kind == bkCustom) return;
    // OK and Yes become the default button, Cancel and No the cancel button.
    SetDefault(kind == bkOK || kind == bkYes);
    SetCancel(kind == bkCancel || kind == bkNo);
    SetCaption(kKinds[kind].caption);
    SetModalResult(kKinds[kind].modalResult);
    HBITMAP glyph = KindGlyph(kind);
    glyph_.Assign(glyph);
    DeleteObject(glyph);
}

bool TBitBtn::Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_DRAWITEM) return TButton::Notify(message, wParam, lParam, result);
    const auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    bool focused = (item.itemState & ODS_FOCUS) != 0;
    DrawFace(item, glyph_, Text(), Font().Handle(), ColorToRGB(Font().Color()),
             {(item.itemState & ODS_SELECTED) != 0, IsWindowEnabled(hwnd_) != FALSE, focused, default_, false});
    // Tells the caller the item was drawn, so no default painting follows.
    result = TRUE;
    return true;
}

void TBitBtn::Click() {
    TButton::Click();
    // Runs after the base Click, so the handlers run before the form closes.
    if (kind_ == bkClose)
        if (TForm* form = ParentForm()) form->Close();
}

TSpeedButton::TSpeedButton(TControl* parent) : TControl(parent, parent) {
    // Default size, set before CreateHandle so the window is created with it.
    width_ = 23;
    height_ = 22;
    CreateHandle();
    glyph_.OnChange = [this] { Invalidate(); };
}

void TSpeedButton::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SystemClass = true;
    params.Style |= BS_OWNERDRAW;
}

void TSpeedButton::SetFlat(bool value) {
    flat_ = value;
    Invalidate();
}

bool TSpeedButton::Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message != WM_DRAWITEM) return TControl::Notify(message, wParam, lParam, result);
    const auto& item = *reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    DrawFace(item, glyph_, Text(), Font().Handle(), ColorToRGB(Font().Color()),
             {(item.itemState & ODS_SELECTED) != 0 || down_, IsWindowEnabled(hwnd_) != FALSE, false, false, flat_});
    result = TRUE;
    return true;
}

void TSpeedButton::SetDown(bool value) {
    // The early return on an unchanged value ends the recursion when group members release each
    // other.
    if (value == down_) return;
    down_ = value;
    // The button's pushed look follows down_ only while its window exists.
    if (hwnd_) SendMessageA(hwnd_, BM_SETSTATE, value, 0);
    // Only pushing down a grouped button releases the others; going up touches nothing.
    if (!value || groupIndex_ == 0) return;
    if (TControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i) {
            // Group members are found among the parent's controls alone.
            auto* other = dynamic_cast<TSpeedButton*>(parent->Controls(i));
            if (other && other != this && other->groupIndex_ == groupIndex_) other->SetDown(false);
        }
}

void TSpeedButton::Click() {
    // In a group a click pushes the button down; it comes back up only when it was already down
    // and AllowAllUp is set, so otherwise the group keeps one button down.
    if (groupIndex_ != 0) SetDown(down_ && allowAllUp_ ? false : true);
    TControl::Click();
}

bool TSpeedButton::DialogChar(char key) {
    // Accepted only for the caption's accelerator and only while the button is visible and
    // enabled.
    if (!IsAccel(key, Text()) || !IsWindowVisible(hwnd_) || !IsWindowEnabled(hwnd_)) return false;
    Click();
    return true;
}

// The system's button takes the focus when pressed: the press is handled here.
LRESULT TSpeedButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        // Capture keeps the release arriving here even when the mouse leaves the button.
        pressed_ = true;
        SetCapture(hwnd_);
        SendMessageA(hwnd_, BM_SETSTATE, TRUE, 0);
        if (OnMouseDown)
            OnMouseDown(this, mbLeft, KeyboardShift() | ssLeft, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        // Returning without the base handler keeps the system button from taking the focus.
        return 0;
    case WM_LBUTTONUP:
        if (pressed_) {
            pressed_ = false;
            if (GetCapture() == hwnd_) ReleaseCapture();
            // The pushed look returns to down_, so a grouped button that is down stays sunken.
            SendMessageA(hwnd_, BM_SETSTATE, down_, 0);
            RECT r = ClientRect();
            POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
            if (OnMouseUp) OnMouseUp(this, mbLeft, KeyboardShift(), at.x, at.y);
            // A release outside the client area cancels the click.
            if (PtInRect(&r, at)) Click();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // lParam names the window gaining capture; losing it to another window cancels the press
        // without a click.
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
