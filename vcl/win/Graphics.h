// Colours, fonts and cursors of the window classes.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <string>

namespace vcl {

// 0x00BBGGRR, or a system colour (0x80000000 + the COLOR_ index).
using TColor = int32_t;

constexpr TColor clBlack = 0x000000, clMaroon = 0x000080, clGreen = 0x008000, clOlive = 0x008080,
                 clNavy = 0x800000, clPurple = 0x800080, clTeal = 0x808000, clGray = 0x808080,
                 clSilver = 0xC0C0C0, clRed = 0x0000FF, clLime = 0x00FF00, clYellow = 0x00FFFF,
                 clBlue = 0xFF0000, clFuchsia = 0xFF00FF, clAqua = 0xFFFF00, clWhite = 0xFFFFFF;
constexpr TColor SystemColor(int index) {
    return static_cast<TColor>(0x80000000u | static_cast<unsigned>(index));
}
constexpr TColor clScrollBar = SystemColor(COLOR_SCROLLBAR), clBackground = SystemColor(COLOR_BACKGROUND),
                 clWindow = SystemColor(COLOR_WINDOW), clWindowText = SystemColor(COLOR_WINDOWTEXT),
                 clBtnFace = SystemColor(COLOR_BTNFACE), clBtnShadow = SystemColor(COLOR_BTNSHADOW),
                 clGrayText = SystemColor(COLOR_GRAYTEXT), clBtnText = SystemColor(COLOR_BTNTEXT),
                 clBtnHighlight = SystemColor(COLOR_BTNHIGHLIGHT), clHighlight = SystemColor(COLOR_HIGHLIGHT),
                 clHighlightText = SystemColor(COLOR_HIGHLIGHTTEXT), clInfoBk = SystemColor(COLOR_INFOBK);

COLORREF ColorToRGB(TColor color);
// A solid brush of the colour, kept for the life of the process (a program uses a few).
HBRUSH ColorBrush(TColor color);

using TFontStyles = unsigned;
constexpr TFontStyles fsBold = 1, fsItalic = 2, fsUnderline = 4, fsStrikeOut = 8;

// A font description; the handle comes from a process-wide cache. OnChange lets
// the control that owns the font apply a change.
class TFont {
  public:
    TFont() = default;
    TFont(const TFont& other) { Assign(other); }
    TFont& operator=(const TFont& other) {
        Assign(other);
        return *this;
    }

    const std::string& Name() const { return name_; }
    void SetName(const std::string& name);
    // Points; Height is the same size in pixels of the screen, negative for the
    // height of the characters without their internal leading.
    int Size() const;
    void SetSize(int points);
    int Height() const { return height_; }
    void SetHeight(int pixels);
    // Given through SetSize: already drawn at the screen's resolution, so a
    // scaled form leaves it as it is (a height in pixels grows with the form).
    bool InPoints() const { return inPoints_; }
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    BYTE Charset() const { return charset_; }
    void SetCharset(BYTE charset);

    HFONT Handle() const;
    // Copies the description (not the OnChange of this font) and reports the change.
    void Assign(const TFont& other);

    std::function<void()> OnChange;

  private:
    void Changed();

    std::string name_ = "MS Sans Serif";
    int height_ = -11; // 8 points at 96 pixels per inch
    bool inPoints_ = false;
    TFontStyles style_ = 0;
    TColor color_ = clWindowText;
    BYTE charset_ = DEFAULT_CHARSET;
};

// Pixels per inch of the screen, read once (or as set through the seam).
int ScreenPixelsPerInch();
// A test seam: the pixels per inch that the screen reports from now on (0: the
// system's again); returns the value in place before. Fonts sized afterwards
// follow it. A program started with STATIONLAYER_PIXELS_PER_INCH in its
// environment takes that value instead of the system's.
int SetScreenPixelsPerInch(int pixelsPerInch);

using TCursor = int;
constexpr TCursor crDefault = 0, crNone = -1, crArrow = -2, crCross = -3, crIBeam = -4, crSizeNESW = -6,
                  crSizeNS = -7, crSizeNWSE = -8, crSizeWE = -9, crUpArrow = -10, crHourGlass = -11,
                  crNo = -12, crHSplit = -14, crVSplit = -15, crAppStart = -19, crHandPoint = -21,
                  crSizeAll = -22;
HCURSOR CursorHandle(TCursor cursor);

} // namespace vcl
