// Two drawing helpers of the month calendar.
#pragma once

#include "win/Canvas.h"

#include <string>

namespace scheduler {

// Copies the bitmap to the rectangle's top-left corner (or stretched over the
// rectangle), leaving the pixels of the transparent colour untouched.
void DrawTransparentBitmap(vcl::TCanvas& canvas, vcl::TBitmap& bitmap, const RECT& rect, bool stretch,
                           vcl::TColor transparent);
// The text drawn transparently as if pressed into the surface: once in the
// highlight colour one pixel right and down, then in the shadow colour in place.
void DrawEmbossedText(vcl::TCanvas& canvas, const std::string& text, RECT rect, UINT format);

} // namespace scheduler
