/*
 * Draws the month calendar's two decorations on a canvas: a bitmap with one see-through colour,
 * and embossed text. The bitmap is copied pixel by pixel, and when stretched each target pixel
 * takes its source pixel by integer division. The text's position comes from its measured extent
 * and the DT_ alignment flags. The brush style and font colour are put back after drawing.
 */
#include "BmBmp.h"

namespace scheduler {

// Pixel by pixel through the canvas, so that a control's picture learns of the
// change; the pictures are a few hundred pixels.
void DrawTransparentBitmap(vcl::TCanvas& canvas, vcl::TBitmap& bitmap, const RECT& rect, bool stretch,
                           vcl::TColor transparent) {
    const int sourceWidth = bitmap.Width(), sourceHeight = bitmap.Height();
    // An empty bitmap draws nothing; this also keeps the divisions by the source size meaningful.
    if (sourceWidth <= 0 || sourceHeight <= 0) return;
    const int width = stretch ? rect.right - rect.left : sourceWidth;
    const int height = stretch ? rect.bottom - rect.top : sourceHeight;
    // Both sides go through ColorToRGB, so a system colour matches the transparent colour by its
    // RGB value.
    const COLORREF key = vcl::ColorToRGB(transparent);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Nearest-pixel scaling: a 16-pixel source stretched to 32 maps x=5 to 5*16/32 = 2.
            const vcl::TColor c = bitmap.Canvas().Pixel(x * sourceWidth / width, y * sourceHeight / height);
            if (vcl::ColorToRGB(c) != key) canvas.SetPixel(rect.left + x, rect.top + y, c);
        }
}

void DrawEmbossedText(vcl::TCanvas& canvas, const std::string& text, RECT rect, UINT format) {
    const SIZE size = canvas.TextExtent(text);
    int x = rect.left, y = rect.top;
    // For a rect from 0 to 100 and text 40 wide, centring gives x = 30; DT_CENTER is checked
    // before DT_RIGHT, so it wins when both are set.
    if (format & DT_CENTER) x = (rect.left + rect.right - size.cx) / 2;
    else if (format & DT_RIGHT) x = rect.right - size.cx;
    if (format & DT_VCENTER) y = (rect.top + rect.bottom - size.cy) / 2;
    else if (format & DT_BOTTOM) y = rect.bottom - size.cy;
    // The caller's brush style and font colour are saved here and restored at the end, so the
    // canvas is left as it was found.
    const auto oldStyle = canvas.Brush().Style();
    const vcl::TColor oldColor = canvas.Font().Color();
    canvas.Brush().SetStyle(vcl::bsClear);
    canvas.Font().SetColor(vcl::clBtnHighlight);
    canvas.TextOut(x + 1, y + 1, text);
    canvas.Font().SetColor(vcl::clBtnShadow);
    canvas.TextOut(x, y, text);
    canvas.Font().SetColor(oldColor);
    canvas.Brush().SetStyle(oldStyle);
}

} // namespace scheduler
