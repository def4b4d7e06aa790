// Drawing: pen, brush, the canvas over a device context, and bitmaps in memory
// that can be saved as .bmp files.
#pragma once

#include "win/Graphics.h"

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace vcl {

class TControl;

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear };

class TPen {
  public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);

    std::function<void()> OnChange;

  private:
    void Changed();
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
};

// bsClear: shapes are not filled and text is written without its background.
enum TBrushStyle { bsSolid, bsClear };

class TBrush {
  public:
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);

    std::function<void()> OnChange;

  private:
    void Changed();
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
};

class TBitmap;

// Draws on a device context with its pen (lines, outlines), brush (fills, the
// background of text) and font. Lines end before their end point, rectangles
// before their right and bottom edge, as the system draws them. OnChange fires
// after every drawing.
class TCanvas {
  public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The context, made on demand by canvases that make their own.
    HDC Handle() {
        Ready();
        return dc_;
    }
    // The canvas does not own the context; it takes its objects out again before
    // it lets go of it.
    void SetHandle(HDC dc);

    TPen& Pen() { return pen_; }
    TBrush& Brush() { return brush_; }
    TFont& Font() { return font_; }

    POINT PenPos() const { return penPos_; }
    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(const std::vector<POINT>& points);
    // Outlined with the pen, filled with the brush.
    void Polygon(const std::vector<POINT>& points);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const RECT& r) { Rectangle(r.left, r.top, r.right, r.bottom); }
    void Ellipse(int left, int top, int right, int bottom);
    // The brush only.
    void FillRect(const RECT& r);
    void FrameRect(const RECT& r);
    void DrawFocusRect(const RECT& r);

    // Text with its top-left corner at x, y.
    void TextOut(int x, int y, const std::string& text);
    // The same, clipped to the rectangle (whose background the brush fills).
    void TextRect(const RECT& r, int x, int y, const std::string& text);
    SIZE TextExtent(const std::string& text);
    int TextWidth(const std::string& text) { return TextExtent(text).cx; }
    int TextHeight(const std::string& text) { return TextExtent(text).cy; }

    TColor Pixel(int x, int y);
    void SetPixel(int x, int y, TColor color);

    void Draw(int x, int y, TBitmap& bitmap);
    void StretchDraw(const RECT& dest, TBitmap& bitmap);
    // Copies a rectangle of another canvas, stretched to the destination's size.
    void CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect);

    std::function<void()> OnChange;

  protected:
    void Changed();
    // Called before drawing when there is no context.
    virtual void CreateHandle() {}

  private:
    bool Ready();
    void RequirePen();
    void RequireBrush();
    void RequireFont();
    void ReleaseObjects();

    HDC dc_ = nullptr;
    TPen pen_;
    TBrush brush_;
    TFont font_;
    POINT penPos_{0, 0};
    HPEN penHandle_ = nullptr;
    HBRUSH brushHandle_ = nullptr;
    bool penSelected_ = false, brushSelected_ = false, fontSelected_ = false;
    HGDIOBJ oldPen_ = nullptr, oldBrush_ = nullptr, oldFont_ = nullptr;
};

// The canvas of a control's window as it is on the screen (a copy of what a
// window shows, for example).
class TControlCanvas : public TCanvas {
  public:
    explicit TControlCanvas(TControl& control);
    ~TControlCanvas() override;

  private:
    HWND wnd_;
};

class TBitmap;

// Draws on its bitmap, which it takes back from whoever used its handle.
class TBitmapCanvas : public TCanvas {
  public:
    explicit TBitmapCanvas(TBitmap& bitmap) : bitmap_(bitmap) {}

  protected:
    void CreateHandle() override;

  private:
    TBitmap& bitmap_;
};

// A picture in memory of 24 bits per pixel, white when made or enlarged.
class TBitmap {
  public:
    TBitmap() = default;
    TBitmap(int width, int height) { SetSize(width, height); }
    ~TBitmap();
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    void SetWidth(int width) { SetSize(width, height_); }
    void SetHeight(int height) { SetSize(width_, height); }
    // Keeps what fits of the old picture.
    void SetSize(int width, int height);
    bool Empty() const { return !bitmap_; }

    TCanvas& Canvas() { return canvas_; }
    // The bitmap free for other uses (an image list copying it); the canvas takes
    // it back when it next draws.
    HBITMAP Handle();
    // A Windows bitmap file; raises EFCreateError when it cannot be written.
    void SaveToFile(const std::string& path);

  private:
    friend class TBitmapCanvas;
    void Select();
    void Deselect();

    int width_ = 0, height_ = 0;
    HBITMAP bitmap_ = nullptr;
    HDC dc_ = nullptr;
    HGDIOBJ oldBitmap_ = nullptr;
    bool selected_ = false;
    void* bits_ = nullptr;
    TBitmapCanvas canvas_{*this};
};

} // namespace vcl
