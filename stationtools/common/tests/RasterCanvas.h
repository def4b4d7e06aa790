// A plot canvas in memory for the tests: pixels as the system draws them, and
// every text written, with fixed character sizes (no font on the host).
#pragma once

#include "PlotCanvas.h"

#include <string>
#include <vector>

namespace station_test {

// Implements PlotCanvas by keeping pixels in a vector in memory, so a test can check both the
// pixels and, through texts, each string written, with the font size in force when it was written.
class RasterCanvas : public station::PlotCanvas {
  public:
    struct Text {
        int x, y;
        std::string text;
        int fontSize;
    };

    // Every pixel starts as the background colour, and the buffer holds width times height
    // entries, with the product taken in std::size_t.
    RasterCanvas(int width, int height, station::PlotColour background = 0xF0F0F0)
        : width_(width), height_(height), pixels_(static_cast<std::size_t>(width) * height, background) {}

    void SetPenColour(station::PlotColour colour) override { pen_ = colour; }
    void SetBrushColour(station::PlotColour colour) override { brush_ = colour; }
    void SetFontSize(int points) override { fontSize_ = points; }
    // Right and bottom are exclusive, so left >= right or top >= bottom fills nothing; SetPixel
    // clips any part outside the canvas.
    void FillRect(int left, int top, int right, int bottom) override {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                SetPixel(x, y, brush_);
    }
    void MoveTo(int x, int y) override { x_ = x, y_ = y; }
    // Only the straight lines the plots draw.
    void LineTo(int x, int y) override {
        // dx and dy are each -1, 0 or 1, so each step moves one pixel along an axis or a diagonal
        // and the end point itself is not drawn: MoveTo(2,5) then LineTo(5,5) sets (2,5), (3,5)
        // and (4,5).
        int dx = x > x_ ? 1 : x < x_ ? -1 : 0, dy = y > y_ ? 1 : y < y_ ? -1 : 0;
        for (int px = x_, py = y_; px != x || py != y; px += dx, py += dy)
            SetPixel(px, py, pen_);
        // The end point becomes the new pen position, so chained LineTo calls draw a connected
        // path.
        x_ = x, y_ = y;
    }
    void SetPixel(int x, int y, station::PlotColour colour) override {
        // Writes outside the canvas are dropped, which is what clips FillRect, LineTo and
        // WriteText.
        if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[Index(x, y)] = colour;
    }
    void WriteText(int x, int y, const std::string& text) override {
        // The text box is painted in the brush colour and sized by the fixed metrics below: "abc"
        // at 9 points covers 21 by 15 pixels.
        FillRectWith(x, y, x + TextWidth(text), y + TextHeight(text), brush_);
        texts.push_back({x, y, text, fontSize_});
    }
    int TextWidth(const std::string& text) override {
        // Each character is 7 pixels wide at 9 points and above and 6 below, so "abcd" at 8 points
        // is 24 pixels.
        return static_cast<int>(text.size()) * (fontSize_ >= 9 ? 7 : 6);
    }
    int TextHeight(const std::string&) override { return fontSize_ >= 9 ? 15 : 13; }

    // Reads go through at(), so an index past the end of the buffer throws std::out_of_range
    // rather than being clipped as in SetPixel.
    station::PlotColour Pixel(int x, int y) const { return pixels_.at(Index(x, y)); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Texts written, in order.
    std::vector<Text> texts;

  private:
    // Rows are stored one after another: (x, y) maps to y * width + x.
    std::size_t Index(int x, int y) const { return static_cast<std::size_t>(y) * width_ + x; }
    void FillRectWith(int left, int top, int right, int bottom, station::PlotColour colour) {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                SetPixel(x, y, colour);
    }

    int width_, height_;
    std::vector<station::PlotColour> pixels_;
    // Colours used until SetPenColour or SetBrushColour is called.
    station::PlotColour pen_ = station::kBlack, brush_ = station::kWhite;
    int fontSize_ = station::kDefaultFontSize;
    // Pen position for LineTo, starting at the origin until MoveTo.
    int x_ = 0, y_ = 0;
};

} // namespace station_test
