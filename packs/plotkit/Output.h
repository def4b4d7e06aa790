// Rendering of a page with cairo, to files and to the screen window.
#pragma once

#include "PageModel.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace plotkit {

enum class Format { Screen, Png, Pdf, Eps };

// Draws the page scaled to width x height device units. minLine is the
// thinnest line in device units (one pixel on raster surfaces, 0 elsewhere).
void RenderPage(cairo_t* cr, const Page& page, double width, double height, double minLine);

// Writes the page to path (PNG of pixelWidth x pixelHeight; PDF and EPS as
// an A4 landscape page) through a temporary file renamed over path. Returns
// "" or what failed; on failure the old file is left as it was.
std::string WritePageFile(const Page& page, Format format, const std::string& path, int pixelWidth,
                          int pixelHeight);

// The points of a curve without those that lie within tolerance of the
// polyline through the rest (first and last kept, order kept).
std::vector<Point> SimplifyCurve(const std::vector<Point>& points, double tolerance);

enum class WindowMode { None, Std, NoHold };

// The kit's plot window, made on first use and reused: moved to (x, y), its
// client area sized, the page shown from a picture in memory, never activated.
// Std waits until the user clicks into the window or presses a key, then
// hides it; NoHold hides it at once. Returns "" or what failed.
std::string ShowPageWindow(const Page& page, int x, int y, int width, int height, WindowMode mode);
// What the plot window's frame adds to the size of its inside.
void PageWindowFrame(int& width, int& height);

} // namespace plotkit
