// What the spectrum plots of bandlister and scopeview draw on: a small canvas
// with a pen, a brush and a font size, so that the plots are plain functions
// that draw the same on a window and on a picture in memory.
#pragma once

#include <cstdint>
#include <string>

namespace station {

// 0x00BBGGRR, as the system's colour references hold it.
using PlotColour = std::uint32_t;
constexpr PlotColour kWhite = 0xFFFFFF, kNavy = 0x800000, kYellow = 0x00FFFF, kRed = 0x0000FF,
                     kLime = 0x00FF00, kGray = 0x808080, kBlack = 0x000000;

class PlotCanvas {
  public:
    virtual ~PlotCanvas() = default;
    virtual void SetPenColour(PlotColour colour) = 0;
    virtual void SetBrushColour(PlotColour colour) = 0;
    // Points; the plots start every drawing in the default size.
    virtual void SetFontSize(int points) = 0;
    // The brush, right and bottom edge excluded.
    virtual void FillRect(int left, int top, int right, int bottom) = 0;
    // One-pixel lines in the pen's colour; the end point is not drawn.
    virtual void MoveTo(int x, int y) = 0;
    virtual void LineTo(int x, int y) = 0;
    virtual void SetPixel(int x, int y, PlotColour colour) = 0;
    // Text with its top-left corner at x, y, on the brush's colour.
    virtual void WriteText(int x, int y, const std::string& text) = 0;
    virtual int TextWidth(const std::string& text) = 0;
    virtual int TextHeight(const std::string& text) = 0;
};

constexpr int kDefaultFontSize = 8;

// Truncation toward zero of a plot coordinate; false for a value that is not
// a number or lies beyond any surface (a division by a zero range), which the
// plots leave out rather than convert.
bool PlotCoordinate(double value, int& out);

// printf into a std::string.
std::string PlotFormat(const char* format, ...);

} // namespace station
