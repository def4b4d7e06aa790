/*
 * Renders the page model through cairo, with one Draw overload each for fills, lines and texts,
 * after scaling page units to the device. RenderPage is shared by file output and any caller with
 * its own cairo context. WritePageFile renders PNG, PDF or EPS into a temporary file through a
 * stdio sink, and renames it over the target only when rendering, flushing and closing all
 * succeeded. Long curves are thinned before stroking: per pixel column on rasters, and by
 * Douglas-Peucker within a line-width tolerance on vector output.
 */
#include "Output.h"

#include <cairo-pdf.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace plotkit {

namespace {

// A4 landscape in points.
constexpr double kPaperWidth = 841.89;
constexpr double kPaperHeight = 595.28;
// Capital height of the sans-serif fonts as a share of their size.
constexpr double kCapHeight = 0.716;

void SetColor(cairo_t* cr, Rgb c) { cairo_set_source_rgb(cr, c.r, c.g, c.b); }

void Draw(cairo_t* cr, const PageFill& f, double) {
    SetColor(cr, f.color);
    cairo_rectangle(cr, f.box.left, f.box.top, f.box.right - f.box.left, f.box.bottom - f.box.top);
    cairo_fill(cr);
}

// On a raster, a long curve keeps per pixel column only its first, lowest,
// highest and last point: the same pixels, a fraction of the stroking work.
std::vector<Point> PerPixelColumn(const std::vector<Point>& pts, double pixel) {
    std::vector<Point> out;
    out.reserve(pts.size() / 4 + 8);
    std::size_t i = 0;
    while (i < pts.size()) {
        // Points are grouped into runs of equal pixel column. A column reached again after others
        // starts a new group, so the curve's order is kept.
        const double column = std::floor(pts[i].x / pixel);
        std::size_t j = i, low = i, high = i;
        while (j + 1 < pts.size() && std::floor(pts[j + 1].x / pixel) == column) {
            ++j;
            if (pts[j].y < pts[low].y) low = j;
            if (pts[j].y > pts[high].y) high = j;
        }
        out.push_back(pts[i]);
        // Low and high are pushed in the order they occur, and each is skipped when it is the
        // first or last point of the group. For example, y values 5,1,9,3 in one column give 5, 1,
        // 9, 3.
        if (low != i && low != j && low < high) out.push_back(pts[low]);
        if (high != i && high != j) out.push_back(pts[high]);
        if (low != i && low != j && low > high) out.push_back(pts[low]);
        if (j != i) out.push_back(pts[j]);
        i = j + 1;
    }
    return out;
}

// Farthest point of pts[from+1 .. to-1] from the chord pts[from] - pts[to],
// with its squared distance.
std::pair<std::size_t, double> Farthest(const std::vector<Point>& pts, std::size_t from, std::size_t to) {
    const Point a = pts[from], b = pts[to];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    std::size_t at = from;
    // best starts at -1, so the first inner point always wins; with no inner point the result is
    // (from, -1).
    double best = -1;
    for (std::size_t i = from + 1; i < to; ++i) {
        const double px = pts[i].x - a.x, py = pts[i].y - a.y;
        double d2;
        // This measures distance to the segment: points projecting past an end are measured to
        // that end, and a zero-length chord measures every point to a.
        const double t = len2 > 0 ? (px * dx + py * dy) / len2 : 0;
        if (t <= 0) {
            d2 = px * px + py * py;
        } else if (t >= 1) {
            const double qx = pts[i].x - b.x, qy = pts[i].y - b.y;
            d2 = qx * qx + qy * qy;
        } else {
            const double c = px * dy - py * dx;
            // The squared cross product over the squared chord length is the squared perpendicular
            // distance. For example, chord (0,0)-(4,0) and point (2,3) give c = -12 and d2 =
            // 144/16 = 9.
            d2 = c * c / len2;
        }
        if (d2 > best) best = d2, at = i;
    }
    return {at, best};
}

} // namespace

std::vector<Point> SimplifyCurve(const std::vector<Point>& pts, double tolerance) {
    // Curves of fewer than 3 points, and a tolerance that is zero, negative or NaN, return the
    // points unchanged.
    if (pts.size() < 3 || !(tolerance > 0)) return pts;
    // Douglas-Peucker in stretches of at most 256 points: each point's
    // distance is then measured a bounded number of times whatever the data.
    constexpr std::size_t kStretch = 256;
    const double tol2 = tolerance * tolerance;
    std::vector<char> keep(pts.size(), 0);
    std::vector<std::pair<std::size_t, std::size_t>> todo;
    for (std::size_t start = 0; start + 1 < pts.size(); start += kStretch) {
        // Neighbouring stretches share an end point (0-256, 256-512), so the joints are always
        // kept; the last stretch ends at the final point.
        const std::size_t end = std::min(start + kStretch, pts.size() - 1);
        keep[start] = keep[end] = 1;
        todo.push_back({start, end});
        while (!todo.empty()) {
            const auto [from, to] = todo.back();
            todo.pop_back();
            // Adjacent points have no inner point to test.
            if (to - from < 2) continue;
            const auto [at, d2] = Farthest(pts, from, to);
            // The check compares squared values, matching Farthest's result.
            if (d2 <= tol2) continue;
            keep[at] = 1;
            todo.push_back({from, at});
            todo.push_back({at, to});
        }
    }
    std::vector<Point> out;
    for (std::size_t i = 0; i < pts.size(); ++i)
        if (keep[i]) out.push_back(pts[i]);
    return out;
}

namespace {

// A vector curve drops the points that lie within this share of its line
// width of the drawn path: no printer or viewer shows the difference, and a
// day of samples writes and opens several times faster.
constexpr double kVectorTolerance = 0.05;

void Draw(cairo_t* cr, const PageLine& line, double minWidth) {
    if (line.points.empty()) return;
    PageLine reduced;
    const bool raster = minWidth > 0;
    // Only curves of more than 64 points are thinned.
    if (line.points.size() > 64) {
        reduced = line;
        reduced.points = raster ? PerPixelColumn(line.points, minWidth)
                                : SimplifyCurve(line.points, line.width * kVectorTolerance);
    }
    // reduced stays empty when no thinning happened, and the original line is then drawn.
    const PageLine& l = reduced.points.empty() ? line : reduced;
    cairo_save(cr);
    if (l.clip) {
        cairo_rectangle(cr, l.clipBox.left, l.clipBox.top, l.clipBox.right - l.clipBox.left,
                        l.clipBox.bottom - l.clipBox.top);
        cairo_clip(cr);
    }
    SetColor(cr, l.color);
    // On a raster the stroke is at least one pixel wide, with minWidth already converted to page
    // units by RenderPage.
    cairo_set_line_width(cr, std::max(l.width, minWidth));
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, l.points[0].x, l.points[0].y);
    for (std::size_t i = 1; i < l.points.size(); ++i) cairo_line_to(cr, l.points[i].x, l.points[i].y);
    cairo_stroke(cr);
    cairo_restore(cr);
}

void Draw(cairo_t* cr, const PageText& t, double) {
    cairo_save(cr);
    SetColor(cr, t.color);
    cairo_select_font_face(cr, "Arial", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    double height = t.height;
    // The size is chosen so the capital height equals t.height: a height of 36 needs a size of
    // about 50.3.
    cairo_set_font_size(cr, height / kCapHeight);
    cairo_text_extents_t ext;
    cairo_text_extents(cr, t.text.c_str(), &ext);
    // The larger of advance and ink extent is used, so ink past the advance counts too.
    const double width = std::max(ext.x_advance, ext.x_bearing + ext.width);
    if (t.maxWidth > 0 && width > t.maxWidth) {
        // The height shrinks in proportion: a text 400 wide with maxWidth 300 is drawn at three
        // quarters of its height.
        height *= t.maxWidth / width;
        cairo_set_font_size(cr, height / kCapHeight);
        cairo_text_extents(cr, t.text.c_str(), &ext);
    }
    cairo_translate(cr, t.anchor.x, t.anchor.y);
    // The angle is negated because y points down, so a positive angle turns counter-clockwise on
    // the page.
    cairo_rotate(cr, -t.angle * 3.14159265358979323846 / 180.0);
    // The offset uses the extents measured after any shrinking, so a reduced text stays centred or
    // right-aligned.
    const double dx = t.align == HAlign::Left ? 0 : t.align == HAlign::Center ? -ext.x_advance / 2 : -ext.x_advance;
    cairo_move_to(cr, dx, height / 2); // baseline under the anchor by half the capital height
    cairo_show_text(cr, t.text.c_str());
    cairo_restore(cr);
}

struct Sink {
    std::FILE* file;
    static cairo_status_t Write(void* closure, const unsigned char* data, unsigned int length) {
        auto* self = static_cast<Sink*>(closure);
        // A short write is reported to cairo as a write error, which then shows in the surface
        // status.
        return std::fwrite(data, 1, length, self->file) == length ? CAIRO_STATUS_SUCCESS : CAIRO_STATUS_WRITE_ERROR;
    }
};

bool RenameOver(const std::string& from, const std::string& to) {
#ifdef _WIN32
    // The target is replaced in one call, and WRITE_THROUGH waits until the move reaches the disk.
    return MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    return std::rename(from.c_str(), to.c_str()) == 0;
#endif
}

std::string Render(const Page& page, Format format, Sink& sink, int pixelWidth, int pixelHeight) {
    cairo_surface_t* surface = nullptr;
    double w = kPaperWidth, h = kPaperHeight, minLine = 0;
    switch (format) {
    case Format::Png:
        surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, pixelWidth, pixelHeight);
        // PNG is drawn in pixel units with a one-pixel minimum line; PDF and EPS are drawn on an
        // A4 landscape page in points.
        w = pixelWidth, h = pixelHeight, minLine = 1;
        break;
    case Format::Pdf:
        surface = cairo_pdf_surface_create_for_stream(&Sink::Write, &sink, w, h);
        break;
    case Format::Eps:
        surface = cairo_ps_surface_create_for_stream(&Sink::Write, &sink, w, h);
        cairo_ps_surface_set_eps(surface, 1);
        break;
    case Format::Screen:
        // Screen is refused here without creating a surface.
        return "not a file format";
    }
    cairo_t* cr = cairo_create(surface);
    RenderPage(cr, page, w, h, minLine);
    // The drawing status is taken while the context still exists.
    cairo_status_t status = cairo_status(cr);
    cairo_destroy(cr);
    // The PNG is encoded only after drawing succeeded. PDF and EPS are completed through the sink
    // by cairo_surface_finish.
    if (format == Format::Png && status == CAIRO_STATUS_SUCCESS)
        status = cairo_surface_write_to_png_stream(surface, &Sink::Write, &sink);
    cairo_surface_finish(surface);
    // An earlier drawing or PNG error takes precedence; otherwise errors raised while finishing
    // the surface are reported.
    if (status == CAIRO_STATUS_SUCCESS) status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    return status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
}

} // namespace

void RenderPage(cairo_t* cr, const Page& page, double width, double height, double minLine) {
    cairo_save(cr);
    // Page units are scaled to device units: for a 1485 x 1050 PNG both factors are 0.5.
    cairo_scale(cr, width / kPageWidth, height / kPageHeight);
    // minLine is converted back to page units: one pixel on a 1485-wide PNG is 2 page units.
    const double minWidth = minLine * kPageWidth / width;
    for (const PageItem& item : page.items) std::visit([&](const auto& i) { Draw(cr, i, minWidth); }, item);
    cairo_restore(cr);
}

std::string WritePageFile(const Page& page, Format format, const std::string& path, int pixelWidth,
                          int pixelHeight) {
    if (path.empty()) return "no plot file name";
    // Messages name the file a user asked for, not the temporary one.
    const std::string temp = path + ".tmp";
    Sink sink{std::fopen(temp.c_str(), "wb")};
    if (!sink.file) return "cannot write " + path + ": " + std::strerror(errno);
    std::string error = Render(page, format, sink, pixelWidth, pixelHeight);
    // The C runtime's fclose says 0 even when its flush failed (a full disk).
    if (std::fflush(sink.file) != 0 && error.empty()) error = std::strerror(errno);
    // The first error is kept; a later close error does not overwrite it.
    if (std::fclose(sink.file) != 0 && error.empty()) error = std::strerror(errno);
    if (!error.empty())
        error = "cannot write " + path + ": " + error;
    else if (!RenameOver(temp, path))
        error = "cannot replace " + path;
    // On any failure the temporary file is deleted and the target is left untouched.
    if (!error.empty()) std::remove(temp.c_str());
    return error;
}

} // namespace plotkit
