/*
 * Turns colours into RGB values and cached solid brushes, turns a font description into a cached
 * GDI font handle, maps cursor codes to system cursors, and reports the screen's pixels per inch.
 * TFont's setters store a field, return early on an unchanged value and otherwise call OnChange
 * through Changed. Size and SetSize convert between points and the stored pixel height through
 * ScreenPixelsPerInch, where a positive value set by SetScreenPixelsPerInch takes precedence.
 * Brushes and fonts are kept in function-local static maps keyed by their description, so equal
 * descriptions share one handle that is never freed.
 */
#include "win/Graphics.h"

#include <cstdlib>
#include <map>
#include <tuple>

namespace vcl {

COLORREF ColorToRGB(TColor color) {
    // A negative colour has its top bit set, which marks a system colour, and its low byte is the
    // COLOR_ index handed to GetSysColor; for example, clWindow resolves through COLOR_WINDOW.
    if (color < 0) return GetSysColor(color & 0xFF);
    // Otherwise only the 0x00BBGGRR bits are kept.
    return static_cast<COLORREF>(color) & 0xFFFFFF;
}

HBRUSH ColorBrush(TColor color) {
    // Keyed by the resolved RGB, so a system colour and a literal colour with the same value share
    // one brush.
    static std::map<COLORREF, HBRUSH> brushes;
    COLORREF rgb = ColorToRGB(color);
    // operator[] inserts a null entry for an unseen colour, and the next line fills it.
    HBRUSH& brush = brushes[rgb];
    if (!brush) brush = CreateSolidBrush(rgb);
    return brush;
}

namespace {

// Holds the value set through SetScreenPixelsPerInch; 0 means no override is in force.
int& PixelsPerInchOverride() {
    static int ppi = 0;
    return ppi;
}

} // namespace

int ScreenPixelsPerInch() {
    // The lambda runs only on the first call, so later changes to the environment or the display
    // are not seen.
    static int ppi = [] {
        char given[16] = "";
        // The environment value is used only when it parses to a positive number; "0" or
        // non-numeric text falls through to the device.
        if (GetEnvironmentVariableA("STATIONLAYER_PIXELS_PER_INCH", given, sizeof given) > 0 &&
            atoi(given) > 0)
            return atoi(given);
        HDC dc = GetDC(nullptr);
        int value = GetDeviceCaps(dc, LOGPIXELSY);
        ReleaseDC(nullptr, dc);
        // Vertical pixels per inch of the screen DC, or 96 when that reports nothing positive.
        return value > 0 ? value : 96;
    }();
    // The override is checked on every call, so it can change after the cached value is fixed.
    return PixelsPerInchOverride() > 0 ? PixelsPerInchOverride() : ppi;
}

int SetScreenPixelsPerInch(int pixelsPerInch) {
    int previous = PixelsPerInchOverride();
    // Any value of 0 or below brings back the cached value, because only positive overrides are
    // honoured.
    PixelsPerInchOverride() = pixelsPerInch;
    return previous;
}

void TFont::SetName(const std::string& name) {
    if (name == name_) return;
    name_ = name;
    Changed();
}

int TFont::Size() const {
    // The stored height is negative, so negating gives positive points: -11 px at 96 ppi gives
    // MulDiv(-11, 72, 96) = -8.25, rounded to -8, returned as 8.
    return -MulDiv(height_, 72, ScreenPixelsPerInch());
}

void TFont::SetSize(int points) {
    // For example, 8 points at 96 ppi gives MulDiv(8, 96, 72) = 10.67, rounded to 11, stored as
    // -11; at 120 ppi it gives -13.
    const int pixels = -MulDiv(points, ScreenPixelsPerInch(), 72);
    // inPoints_ is compared too, so giving the same height in points after it was given in pixels
    // still flips the flag and reports a change.
    if (pixels == height_ && inPoints_) return;
    height_ = pixels;
    inPoints_ = true;
    Changed();
}

void TFont::SetHeight(int pixels) {
    if (pixels == height_ && !inPoints_) return;
    height_ = pixels;
    inPoints_ = false;
    Changed();
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TFont::SetCharset(BYTE charset) {
    if (charset == charset_) return;
    charset_ = charset;
    Changed();
}

void TFont::Assign(const TFont& other) {
    name_ = other.name_;
    height_ = other.height_;
    inPoints_ = other.inPoints_;
    style_ = other.style_;
    color_ = other.color_;
    charset_ = other.charset_;
    // Called even when nothing differed.
    Changed();
}

void TFont::Changed() {
    if (OnChange) OnChange();
}

HFONT TFont::Handle() const {
    using Key = std::tuple<std::string, int, TFontStyles, BYTE>;
    static std::map<Key, HFONT> fonts;
    HFONT& font = fonts[Key{name_, height_, style_, charset_}];
    if (!font) {
        LOGFONTA lf{};
        lf.lfHeight = height_;
        lf.lfWeight = (style_ & fsBold) ? FW_BOLD : FW_NORMAL;
        lf.lfItalic = (style_ & fsItalic) != 0;
        lf.lfUnderline = (style_ & fsUnderline) != 0;
        lf.lfStrikeOut = (style_ & fsStrikeOut) != 0;
        lf.lfCharSet = charset_;
        lf.lfQuality = DEFAULT_QUALITY;
        // A face name longer than LF_FACESIZE - 1 characters is cut off, and the result is always
        // terminated.
        lstrcpynA(lf.lfFaceName, name_.c_str(), LF_FACESIZE);
        font = CreateFontIndirectA(&lf);
    }
    return font;
}

HCURSOR CursorHandle(TCursor cursor) {
    // Codes with no case here, including crDefault and crArrow, get the arrow, while crNone gets
    // no cursor; both split cursors reuse the sizing arrows.
    LPCSTR id = IDC_ARROW;
    switch (cursor) {
    case crNone:
        return nullptr;
    case crCross:
        id = IDC_CROSS;
        break;
    case crIBeam:
        id = IDC_IBEAM;
        break;
    case crSizeNESW:
        id = IDC_SIZENESW;
        break;
    case crSizeNS:
    case crVSplit:
        id = IDC_SIZENS;
        break;
    case crSizeNWSE:
        id = IDC_SIZENWSE;
        break;
    case crSizeWE:
    case crHSplit:
        id = IDC_SIZEWE;
        break;
    case crUpArrow:
        id = IDC_UPARROW;
        break;
    case crHourGlass:
        id = IDC_WAIT;
        break;
    case crNo:
        id = IDC_NO;
        break;
    case crAppStart:
        id = IDC_APPSTARTING;
        break;
    case crHandPoint:
        id = IDC_HAND;
        break;
    case crSizeAll:
        id = IDC_SIZEALL;
        break;
    default:
        break;
    }
    return LoadCursorA(nullptr, id);
}

} // namespace vcl
