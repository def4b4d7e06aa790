/*
 * Draws through GDI with Pascal-style pens, brushes and fonts. TPen and TBrush hold settings and
 * report changes through OnChange, which the canvas uses to mark its selected GDI object stale;
 * each drawing call first checks Ready, which asks CreateHandle for a DC when none is set, then
 * builds and selects only the objects it needs. The DC's original objects are remembered on first
 * replacement and put back by ReleaseObjects, which runs whenever the DC changes or the canvas
 * dies. TControlCanvas borrows a window's DC, and TBitmap owns a 24-bit bottom-up DIB section
 * whose canvas gets a DC only while the bitmap is selected into it.
 */
#include "win/Canvas.h"

#include "rtl/Exceptions.h"
#include "win/Controls.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace vcl {

// ---- TPen, TBrush ----

void TPen::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed();
}

void TPen::SetWidth(int width) {
    // Widths below one become one, so SetWidth(0) draws a one-pixel pen.
    width = std::max(width, 1);
    if (width == width_) return;
    width_ = width;
    Changed();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TPen::Changed() {
    if (OnChange) OnChange();
}

void TBrush::SetColor(TColor color) {
    // A colour on a clear brush still counts as a change, since it switches the brush back to
    // solid.
    if (color == color_ && style_ == bsSolid) return;
    color_ = color;
    style_ = bsSolid; // choosing a colour fills again, as the class library does
    Changed();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_) return;
    style_ = style;
    Changed();
}

void TBrush::Changed() {
    if (OnChange) OnChange();
}

// ---- TCanvas ----

TCanvas::TCanvas() {
    pen_.OnChange = [this] { penSelected_ = false; };
    brush_.OnChange = [this] { brushSelected_ = false; };
    font_.OnChange = [this] { fontSelected_ = false; };
}

TCanvas::~TCanvas() {
    ReleaseObjects();
}

void TCanvas::SetHandle(HDC dc) {
    if (dc == dc_) return;
    ReleaseObjects();
    dc_ = dc;
}

// The originals go back into the DC before the canvas's own pen and brush are deleted, because GDI
// objects must not be deleted while selected; the font is only deselected, as the canvas does not
// create it.
void TCanvas::ReleaseObjects() {
    if (dc_) {
        if (oldPen_) SelectObject(dc_, oldPen_);
        if (oldBrush_) SelectObject(dc_, oldBrush_);
        if (oldFont_) SelectObject(dc_, oldFont_);
    }
    oldPen_ = oldBrush_ = oldFont_ = nullptr;
    if (penHandle_) DeleteObject(penHandle_);
    if (brushHandle_) DeleteObject(brushHandle_);
    penHandle_ = nullptr;
    brushHandle_ = nullptr;
    // Cleared flags make the next drawing call select fresh objects.
    penSelected_ = brushSelected_ = fontSelected_ = false;
}

bool TCanvas::Ready() {
    if (!dc_) CreateHandle();
    return dc_ != nullptr;
}

void TCanvas::RequirePen() {
    if (penSelected_) return;
    // Indexed by the pen's style, so the table's order must follow TPenStyle's.
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL};
    HPEN pen = CreatePen(styles[pen_.Style()], pen_.Width(), ColorToRGB(pen_.Color()));
    HGDIOBJ old = SelectObject(dc_, pen);
    // Only the first replaced object is kept, so ReleaseObjects restores the DC's own pen and not
    // an earlier one of the canvas.
    if (!oldPen_) oldPen_ = old;
    // The previous pen is deleted only now, after the new one has replaced it in the DC.
    if (penHandle_) DeleteObject(penHandle_);
    penHandle_ = pen;
    penSelected_ = true;
}

void TCanvas::RequireBrush() {
    if (!brushSelected_) {
        // A clear brush selects the stock null brush and leaves brushHandle_ null, so shapes stay
        // unfilled.
        HBRUSH brush = brush_.Style() == bsClear ? nullptr : CreateSolidBrush(ColorToRGB(brush_.Color()));
        HGDIOBJ old = SelectObject(dc_, brush ? static_cast<HGDIOBJ>(brush) : GetStockObject(NULL_BRUSH));
        if (!oldBrush_) oldBrush_ = old;
        if (brushHandle_) DeleteObject(brushHandle_);
        brushHandle_ = brush;
        brushSelected_ = true;
    }
    // Background colour and mode are set on every call, since the selected flag tracks only the
    // brush object.
    SetBkColor(dc_, ColorToRGB(brush_.Color()));
    SetBkMode(dc_, brush_.Style() == bsClear ? TRANSPARENT : OPAQUE);
}

void TCanvas::RequireFont() {
    if (!fontSelected_) {
        HGDIOBJ old = SelectObject(dc_, font_.Handle());
        if (!oldFont_) oldFont_ = old;
        fontSelected_ = true;
    }
    // The text colour is set on every call, like the brush's background settings.
    SetTextColor(dc_, ColorToRGB(font_.Color()));
}

void TCanvas::Changed() {
    if (OnChange) OnChange();
}

void TCanvas::MoveTo(int x, int y) {
    penPos_ = POINT{x, y};
    if (Ready()) MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::LineTo(int x, int y) {
    if (Ready()) {
        RequirePen();
        // The DC's current position is reset from penPos_ first, since other drawing calls such as
        // Polyline leave it unchanged.
        MoveToEx(dc_, penPos_.x, penPos_.y, nullptr);
        ::LineTo(dc_, x, y);
    }
    // penPos_ moves even without a DC, so later lines continue from here.
    penPos_ = POINT{x, y};
    Changed();
}

void TCanvas::Polyline(const std::vector<POINT>& points) {
    if (!Ready() || points.empty()) return;
    RequirePen();
    ::Polyline(dc_, points.data(), static_cast<int>(points.size()));
    // Polyline does not update the DC's current position, so the canvas keeps its own.
    penPos_ = points.back();
    Changed();
}

void TCanvas::Polygon(const std::vector<POINT>& points) {
    if (!Ready() || points.empty()) return;
    RequirePen();
    RequireBrush();
    ::Polygon(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
    if (!Ready()) return;
    RequirePen();
    RequireBrush();
    ::Rectangle(dc_, left, top, right, bottom);
    Changed();
}

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    if (!Ready()) return;
    RequirePen();
    RequireBrush();
    ::Ellipse(dc_, left, top, right, bottom);
    Changed();
}

void TCanvas::FillRect(const RECT& r) {
    // A clear brush has no handle to fill with, so nothing is drawn.
    if (!Ready() || brush_.Style() == bsClear) return;
    RequireBrush();
    ::FillRect(dc_, &r, brushHandle_);
    Changed();
}

void TCanvas::FrameRect(const RECT& r) {
    if (!Ready() || brush_.Style() == bsClear) return;
    RequireBrush();
    ::FrameRect(dc_, &r, brushHandle_);
    Changed();
}

void TCanvas::DrawFocusRect(const RECT& r) {
    if (!Ready()) return;
    ::DrawFocusRect(dc_, &r);
    Changed();
}

void TCanvas::TextOut(int x, int y, const std::string& text) {
    if (!Ready()) return;
    RequireFont();
    RequireBrush();
    ::TextOutA(dc_, x, y, text.c_str(), static_cast<int>(text.size()));
    // The pen position moves to the end of the text, as measured by TextExtent.
    penPos_ = POINT{x + TextExtent(text).cx, y};
    Changed();
}

void TCanvas::TextRect(const RECT& r, int x, int y, const std::string& text) {
    if (!Ready()) return;
    RequireFont();
    RequireBrush();
    // Unless the brush is clear, the whole rectangle is filled with the brush colour behind the
    // text; the text is clipped to it.
    UINT options = ETO_CLIPPED | (brush_.Style() == bsClear ? 0 : ETO_OPAQUE);
    ExtTextOutA(dc_, x, y, options, &r, text.c_str(), static_cast<UINT>(text.size()), nullptr);
    Changed();
}

SIZE TCanvas::TextExtent(const std::string& text) {
    SIZE size{0, 0};
    if (!Ready()) return size;
    RequireFont();
    GetTextExtentPoint32A(dc_, text.c_str(), static_cast<int>(text.size()), &size);
    return size;
}

TColor TCanvas::Pixel(int x, int y) {
    if (!Ready()) return clBlack;
    COLORREF color = GetPixel(dc_, x, y);
    // A point outside the clip region gives CLR_INVALID, which reads as black.
    return color == CLR_INVALID ? clBlack : static_cast<TColor>(color);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
    if (!Ready()) return;
    SetPixelV(dc_, x, y, ColorToRGB(color));
    Changed();
}

void TCanvas::Draw(int x, int y, TBitmap& bitmap) {
    if (!Ready() || bitmap.Empty()) return;
    BitBlt(dc_, x, y, bitmap.Width(), bitmap.Height(), bitmap.Canvas().Handle(), 0, 0, SRCCOPY);
    Changed();
}

void TCanvas::StretchDraw(const RECT& dest, TBitmap& bitmap) {
    if (bitmap.Empty()) return;
    CopyRect(dest, bitmap.Canvas(), RECT{0, 0, bitmap.Width(), bitmap.Height()});
}

void TCanvas::CopyRect(const RECT& dest, TCanvas& source, const RECT& sourceRect) {
    if (!Ready() || !source.Ready()) return;
    // COLORONCOLOR drops rows and columns when shrinking instead of blending them; the DC's mode
    // is restored afterwards.
    int oldMode = SetStretchBltMode(dc_, COLORONCOLOR);
    StretchBlt(dc_, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, source.dc_,
               sourceRect.left, sourceRect.top, sourceRect.right - sourceRect.left,
               sourceRect.bottom - sourceRect.top, SRCCOPY);
    SetStretchBltMode(dc_, oldMode);
    Changed();
}

// ---- TControlCanvas ----

TControlCanvas::TControlCanvas(TControl& control) : wnd_(control.Handle()) {
    // The window's DC is held for the canvas's whole life.
    SetHandle(GetDC(wnd_));
}

TControlCanvas::~TControlCanvas() {
    HDC dc = Handle();
    // Releasing the canvas first restores the DC's objects before the DC goes back to the window.
    SetHandle(nullptr);
    if (dc) ReleaseDC(wnd_, dc);
}

// ---- TBitmap ----

void TBitmapCanvas::CreateHandle() {
    // Selecting the bitmap hands its memory DC to the canvas; an empty bitmap leaves the canvas
    // without a DC, so drawing calls do nothing.
    bitmap_.Select();
}

TBitmap::~TBitmap() {
    // The canvas lets go of the DC first, then the original bitmap goes back so the DC and the
    // bitmap can be deleted.
    canvas_.SetHandle(nullptr);
    if (dc_) {
        SelectObject(dc_, oldBitmap_);
        DeleteDC(dc_);
    }
    if (bitmap_) DeleteObject(bitmap_);
}

void TBitmap::Select() {
    if (selected_ || !bitmap_) return;
    // Select and Deselect keep selected_ and the canvas's DC in step: the canvas has a DC only
    // while the bitmap is selected.
    SelectObject(dc_, bitmap_);
    selected_ = true;
    canvas_.SetHandle(dc_);
}

void TBitmap::Deselect() {
    if (!selected_) return;
    canvas_.SetHandle(nullptr);
    SelectObject(dc_, oldBitmap_);
    selected_ = false;
}

HBITMAP TBitmap::Handle() {
    // Deselected so the handle can be selected elsewhere; the next drawing call selects it again
    // through CreateHandle.
    Deselect();
    return bitmap_;
}

void TBitmap::SetSize(int width, int height) {
    // Negative sizes count as zero; a zero width or height leaves the bitmap empty, without a GDI
    // bitmap.
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (width == width_ && height == height_) return;
    HBITMAP bitmap = nullptr;
    void* bits = nullptr;
    if (width > 0 && height > 0) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = height; // bottom-up, as the file stores the rows
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 24;
        info.bmiHeader.biCompression = BI_RGB;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // Thrown before any member changes, so the old bitmap survives a failed resize.
        if (!bitmap)
            throw Exception("Out of system resources for a bitmap of " + std::to_string(width) + " x " +
                            std::to_string(height));
        // Each row is padded to four bytes: width 5 gives 15 bytes, rounded to 16.
        size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~static_cast<size_t>(3);
        // A new bitmap starts white.
        std::memset(bits, 0xFF, stride * static_cast<size_t>(height));
    }
    if (!dc_) {
        dc_ = CreateCompatibleDC(nullptr);
        // Remembers the memory DC's original bitmap, which Deselect and the destructor select
        // back.
        oldBitmap_ = GetCurrentObject(dc_, OBJ_BITMAP);
    }
    // Deselected so the old bitmap can be selected into the copying DC below.
    Deselect();
    if (bitmap_ && bitmap) {
        HDC source = CreateCompatibleDC(nullptr), target = CreateCompatibleDC(nullptr);
        HGDIOBJ savedSource = SelectObject(source, bitmap_), savedTarget = SelectObject(target, bitmap);
        // Only the overlap of old and new sizes is copied, anchored at the top left.
        BitBlt(target, 0, 0, std::min(width, width_), std::min(height, height_), source, 0, 0, SRCCOPY);
        SelectObject(source, savedSource);
        SelectObject(target, savedTarget);
        DeleteDC(source);
        DeleteDC(target);
    }
    if (bitmap_) DeleteObject(bitmap_);
    bitmap_ = bitmap;
    bits_ = bits;
    width_ = bitmap ? width : 0;
    height_ = bitmap ? height : 0;
}

void TBitmap::SaveToFile(const std::string& path) {
    // Pending GDI drawing must reach the DIB section's bits before they are read.
    GdiFlush();
    size_t stride = (static_cast<size_t>(width_) * 3 + 3) & ~static_cast<size_t>(3);
    size_t imageSize = stride * static_cast<size_t>(height_);
    BITMAPFILEHEADER file{};
    BITMAPINFOHEADER info{};
    file.bfType = 0x4D42; // "BM"
    // The pixels follow the two headers directly: 14 + 40 = 54 bytes.
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = static_cast<DWORD>(file.bfOffBits + imageSize);
    info.biSize = sizeof info;
    info.biWidth = width_;
    info.biHeight = height_;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    info.biSizeImage = static_cast<DWORD>(imageSize);
    // Pixels per inch become pixels per metre: 96 gives 96 * 10000 / 254 = 3780.
    info.biXPelsPerMeter = info.biYPelsPerMeter = MulDiv(ScreenPixelsPerInch(), 10000, 254);
    std::unique_ptr<FILE, int (*)(FILE*)> out(std::fopen(path.c_str(), "wb"), &std::fclose);
    // The bits are written as they are, since the DIB section already has the file's bottom-up,
    // padded row layout; an empty bitmap writes the headers alone.
    bool ok = out && std::fwrite(&file, sizeof file, 1, out.get()) == 1 &&
              std::fwrite(&info, sizeof info, 1, out.get()) == 1 &&
              (imageSize == 0 || std::fwrite(bits_, imageSize, 1, out.get()) == 1);
    // The C runtime's fclose says 0 even when its flush failed (a full disk).
    if (out && std::fflush(out.get()) != 0) ok = false;
    // release hands the file to fclose so its result can be checked and the smart pointer does not
    // close it again.
    if (out && std::fclose(out.release()) != 0) ok = false;
    if (!ok) throw EFCreateError("Cannot create file \"" + path + "\"");
}

} // namespace vcl
