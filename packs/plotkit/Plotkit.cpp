/*
 * Holds one process-wide plotting state that the exported routines fill in, and builds each plot
 * as a list of page items in page units. disini resets the per-page settings and lays the page
 * fill; graf draws the axis frame, ticks, labels and names; title and curve add to it; disfin
 * appends the border and page header in the page's contrast colour. disfin then moves the page to
 * lastPage and hands it to the screen window or the file writer, keeping any error text. metafl
 * must come before disini, pagfll and color, because colours are swapped for paper at the moment
 * they are set.
 */
#include "Plotkit.h"

#include "Output.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace plotkit {

namespace {

// A null pointer gives an empty string, so every option routine can take null and match nothing.
std::string Upper(const char* s) {
    std::string u = s ? s : "";
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
}

// Matches the axis letter anywhere in the string, so "XY" selects both axes and null selects none.
bool ForAxis(const char* axes, char axis) {
    const std::string a = Upper(axes);
    return a.find(static_cast<char>(std::toupper(axis))) != std::string::npos;
}

const Rgb kBlack{0, 0, 0};
const Rgb kWhite{1, 1, 1};

// Colour table: 0 black, 255 white, a rainbow between.
Rgb IndexColor(int i) {
    // Indices outside 0 to 255 are pinned to the ends, so -5 gives black and 300 gives white.
    i = std::clamp(i, 0, 255);
    if (i == 0) return kBlack;
    if (i == 255) return kWhite;
    const double h = (i - 1) / 253.0 * 300.0; // magenta-free hue ramp, blue to red
    const double hue = 240.0 - std::min(h, 240.0);
    // For example, i = 128 gives h = 127/253*300 ≈ 150.6 and hue ≈ 89.4, which falls in sector 1
    // with x ≈ 0.49, so the colour is {0.49, 1, 0}. Indices from 204 up reach hue 0 and are pure
    // red.
    const double x = 1 - std::fabs(std::fmod(hue / 60.0, 2) - 1);
    switch (static_cast<int>(hue / 60.0)) {
    case 0: return {1, x, 0};
    case 1: return {x, 1, 0};
    case 2: return {0, 1, x};
    case 3: return {0, x, 1};
    default: return {x, 0, 1};
    }
}

// The name must already be upper case; color() passes it through Upper first.
bool NamedColor(const std::string& name, Rgb& out) {
    static const struct {
        const char* name;
        Rgb rgb;
    } table[] = {{"BLACK", kBlack},          {"WHITE", kWhite},       {"RED", {1, 0, 0}},
                 {"GREEN", {0, 1, 0}},       {"BLUE", {0, 0, 1}},     {"CYAN", {0, 1, 1}},
                 {"YELLOW", {1, 1, 0}},      {"ORANGE", {1, 0.5, 0}}, {"MAGENTA", {1, 0, 1}},
                 {"GRAY", {0.5, 0.5, 0.5}}};
    for (const auto& c : table)
        if (name == c.name) {
            out = c.rgb;
            return true;
        }
    return false;
}

// Checks only that the file can be opened for reading; filmod("KEEP") uses this to refuse to
// overwrite.
bool Exists(const std::string& path) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

struct AxisSettings {
    std::string name;
    int digits = 1;
    bool labels = true;
};

// A linear axis: usable when its range is finite and ascending; labelled
// when its step also walks from the origin to the end in a sane count.
struct Axis {
    double from = 0, to = 1, origin = 0, step = 0;
    // A range that is NaN, infinite, empty or reversed is not usable; graf then draws only the
    // frame, and curve draws nothing.
    bool Usable() const { return std::isfinite(from) && std::isfinite(to) && from < to; }
    std::vector<double> Ticks() const {
        std::vector<double> ticks;
        // A step of 0, a negative step or a NaN step still leaves a usable axis, but one with no
        // ticks.
        if (!Usable() || !std::isfinite(origin) || !std::isfinite(step) || step <= 0) return ticks;
        // Caps the walk from the origin at about 1000 steps; for example, 0 to 24 with a step of
        // 1e-9 gives no ticks at all.
        if ((to - origin) / step > 1000) return ticks;
        // The tolerance keeps the end tick despite float steps; 6 to 18 by 1.2f still ends with a
        // tick at 18.0, eleven ticks in all.
        const double eps = step * 1e-6;
        for (int k = 0;; ++k) {
            const double v = origin + k * step;
            if (v > to + eps) break;
            if (v >= from - eps) ticks.push_back(v);
        }
        return ticks;
    }
};

// Page units between the page's edge and the texts beside the axes.
constexpr double kEdge = 30;

// The width of a label in a sans-serif font of capital height h, estimated
// from its characters (a little wide), so that the layout does not depend on
// the fonts of the machine; the renderer keeps each label within the room.
double EstimatedWidth(const std::string& s, double h) {
    // For example, "30.0" at height 50 is (0.8 + 0.8 + 0.4 + 0.8) × 50 = 140 units.
    double w = 0;
    for (char c : s)
        w += c == '.' || c == ',' || c == ' ' ? 0.4 : c == '-' ? 0.48 : 0.8;
    return w * h;
}

std::string LabelText(double v, int digits) {
    char buf[64];
    // With one digit the threshold is 0.05, so -0.04 prints as "0.0".
    if (std::fabs(v) < 0.5 * std::pow(10.0, -std::max(digits, 0))) v = 0; // no "-0.0"
    std::snprintf(buf, sizeof buf, "%.*f", std::max(digits, 0), v);
    return buf;
}

// The state behind every routine; the first group of fields outlives disfin, and Begin resets the
// rest.
struct Kit {
    // Kept from plot to plot.
    Format format = Format::Screen;
    // Window place and size in pixels; a PNG is also written at this size.
    int winX = 0, winY = 0, winW = 842, winH = 595;
    std::string file = "dislin";
    bool keepFile = false;
    WindowMode winMode = WindowMode::Std;
    bool warnings = true;
    // Supplies the page header's time; SetClock can replace it.
    std::function<std::time_t()> clock = [] { return std::time(nullptr); };

    // Per page, reset by disini.
    bool open = false;
    Page page;
    Rgb pageColor;
    bool border = false;
    std::vector<PageText> pageTexts; // drawn last, in the page's contrast colour
    Rgb current;
    int textHeight = 36;
    int nameHeight = 36;
    double axisLeft = 300, axisBottom = 1850, axisWidth = 2400, axisHeight = 1500;
    AxisSettings xs, ys;
    std::string titles[4];
    double thickness = 1;
    bool inAxes = false;
    Axis xAxis, yAxis;

    // Filled by Finish and read through LastPage and LastError.
    Page lastPage;
    std::string lastError;

    bool Vector() const { return format == Format::Pdf || format == Format::Eps; }
    // On paper the colour table's black and white trade places, so the
    // colours a program picks for the screen give a white page and black
    // drawing there, and the page a program fills with colour 0 for paper
    // comes out white as a user expects.
    Rgb ForOutput(Rgb c) const {
        if (!Vector()) return c;
        if (c == kBlack) return kWhite;
        if (c == kWhite) return kBlack;
        return c;
    }
    // Picks black ink when the channel sum is over 1.5, so a white page (sum 3) gets black ink and
    // a black page gets white.
    Rgb Contrast(Rgb c) const { return (c.r + c.g + c.b) > 1.5 ? kBlack : kWhite; }

    void Warn(const std::string& what) {
        if (warnings) std::fprintf(stderr, "plotkit: %s\n", what.c_str());
    }

    // Page y grows downwards, so the top edge is axisBottom - axisHeight; the defaults give the
    // box 300..2700 by 350..1850.
    Box AxisBox() const { return {axisLeft, axisBottom - axisHeight, axisLeft + axisWidth, axisBottom}; }
    // Maps a data value linearly into the box; callers check Usable first so the divisor is never
    // zero.
    double MapX(double v) const { return axisLeft + (v - xAxis.from) * axisWidth / (xAxis.to - xAxis.from); }
    double MapY(double v) const {
        return axisBottom - (v - yAxis.from) * axisHeight / (yAxis.to - yAxis.from);
    }

    // Lines made here are not clipped, unlike curves.
    void Line(std::vector<Point> pts, double width) {
        page.items.push_back(PageLine{std::move(pts), current, width, false, {}});
    }
    void Text(const std::string& s, Point at, double h, double angle, HAlign align, double maxWidth = 0) {
        if (!s.empty()) page.items.push_back(PageText{s, at, h, angle, align, current, maxWidth});
    }

    // Begin clears every per-page field except those kept from plot to plot, so settings made
    // before disini are lost.
    void Begin() {
        page = {};
        open = true;
        // Black becomes white on paper, and that white page then takes black drawing.
        pageColor = ForOutput(kBlack);
        border = false;
        pageTexts.clear();
        current = ForOutput(kWhite);
        textHeight = 36;
        nameHeight = 36;
        axisLeft = 300, axisBottom = 1850, axisWidth = 2400, axisHeight = 1500;
        xs = ys = {};
        for (auto& t : titles) t.clear();
        thickness = 1;
        inAxes = false;
        xAxis = yAxis = {};
        // The fill is always item 0; pagfll recolours it in place.
        page.items.push_back(PageFill{{0, 0, kPageWidth, kPageHeight}, pageColor});
    }

    // Everything is laid out from the box: for a box at 350..2550 by 200..1800 with text height
    // 50, each x label's centre sits 25 + 18 + 25 = 68 units below the box, at 1868.
    void Graf(Axis x, Axis y) {
        xAxis = x;
        yAxis = y;
        inAxes = true;
        const Box b = AxisBox();
        const double tick = 25, gap = 18;
        Line({{b.left, b.top}, {b.right, b.top}, {b.right, b.bottom}, {b.left, b.bottom}, {b.left, b.top}}, 3);

        // Without x labels the x name sits just under the ticks' reach.
        double labelBottom = b.bottom + tick;
        if (xs.labels && x.Usable()) {
            for (double v : x.Ticks()) {
                const double px = MapX(v);
                Line({{px, b.bottom}, {px, b.bottom + tick}}, 2);
                Text(LabelText(v, xs.digits), {px, b.bottom + tick + gap + textHeight / 2.0}, textHeight, 0,
                     HAlign::Center);
            }
            // For example, 1800 + 25 + 18 + 50 = 1893, and the x name with height 55 is centred at
            // 1893 + 36 + 27.5 = 1956.5.
            labelBottom = b.bottom + tick + gap + textHeight;
        }
        Text(xs.name, {(b.left + b.right) / 2, labelBottom + 2 * gap + nameHeight / 2.0}, nameHeight, 0,
             HAlign::Center);

        // Labels and name keep within the page: labels too wide for the room
        // left of the box are drawn smaller, never past the page's edge.
        // (The name's brackets and smoothing reach a little beyond its capitals.)
        const double nameRoom = ys.name.empty() ? 0 : 2 * gap + 1.3 * nameHeight;
        // For example, with the box at 350, text height 50 and name height 55, the y name takes 36
        // + 71.5 = 107.5, leaving 350 - 25 - 18 - 107.5 - 30 = 169.5 for labels.
        const double room = b.left - tick - gap - nameRoom - kEdge;
        double labelLeft = b.left - tick;
        if (ys.labels && y.Usable()) {
            std::vector<std::pair<double, std::string>> labels;
            double widest = 0;
            for (double v : y.Ticks()) {
                labels.emplace_back(MapY(v), LabelText(v, ys.digits));
                widest = std::max(widest, EstimatedWidth(labels.back().second, textHeight));
            }
            // A label of "1000000000.0" at height 50 is 460 units wide, more than the room of
            // 169.5, so every y label shrinks by the same factor to about 18.4 units.
            const bool fit = room > 0 && widest > room;
            const double h = fit ? textHeight * room / widest : textHeight;
            for (const auto& [py, s] : labels) {
                Line({{b.left, py}, {b.left - tick, py}}, 2);
                // The room also goes to the renderer as the label's width limit; when there is no
                // room, 0 is passed.
                Text(s, {b.left - tick - gap, py}, h, 0, HAlign::Right, room > 0 ? room : 0);
            }
            // The y name is then placed left of the labels; in the shrunk example, 307 - 169.5 =
            // 137.5 puts the name's centre at 137.5 - 36 - 27.5 = 74.
            labelLeft = b.left - tick - gap - (fit ? room : widest);
        }
        Text(ys.name, {labelLeft - 2 * gap - nameHeight / 2.0, (b.top + b.bottom) / 2}, nameHeight, 90,
             HAlign::Center);
    }

    // Each run of finite points becomes one polyline clipped to the axis box, so a point that maps
    // to NaN or infinity splits the curve.
    void Curve(const float* x, const float* y, int n) {
        if (!inAxes) return Warn("curve outside an axis system");
        // An axis that cannot be used draws no curve and gives no warning.
        if (!x || !y || n <= 0 || !xAxis.Usable() || !yAxis.Usable()) return;
        std::vector<Point> pts;
        pts.reserve(n);
        auto flush = [&] {
            if (pts.size() == 1) pts.push_back(pts.front()); // a lone point shows as a dot
            if (!pts.empty())
                page.items.push_back(PageLine{std::move(pts), current, thickness, true, AxisBox()});
            pts = {};
        };
        for (int i = 0; i < n; ++i) {
            const double px = MapX(x[i]), py = MapY(y[i]);
            // Far-off points are cut short so the renderers never meet huge numbers.
            if (!std::isfinite(px) || !std::isfinite(py)) {
                flush();
                continue;
            }
            // Finite points far outside the box are kept, so the line still heads the right way,
            // but each coordinate is held within ±1e5.
            pts.push_back({std::clamp(px, -1e5, 1e5), std::clamp(py, -1e5, 1e5)});
        }
        flush();
    }

    // Corners 1 and 3 are right and 1 and 2 are bottom; any other corner is ignored. The text is
    // held in pageTexts until disfin, so it is drawn over everything else.
    void Header(const std::string& before, const std::string& after, int corner, int direction) {
        if (corner < 1 || corner > 4) return;
        const std::time_t t = clock();
        std::tm tm{};
#ifdef _WIN32
        localtime_s(&tm, &t);
#else
        localtime_r(&t, &tm);
#endif
        char stamp[64];
        std::snprintf(stamp, sizeof stamp, "%02d.%02d.%04d  %02d:%02d", tm.tm_mday, tm.tm_mon + 1,
                      tm.tm_year + 1900, tm.tm_hour, tm.tm_min);
        const std::string text = before + "  " + stamp + "  " + after;
        const double h = 30, margin = 45;
        const bool right = corner == 1 || corner == 3, bottom = corner == 1 || corner == 2;
        // Taking the page as 2970 × 2100, corner 1 puts the anchor at (2925, 2055).
        const Point at{right ? kPageWidth - margin : margin, bottom ? kPageHeight - margin : margin};
        if (direction == 1) // reads upwards along the side
            pageTexts.push_back({text, at, h, 90, bottom ? HAlign::Left : HAlign::Right, {}});
        else
            pageTexts.push_back({text, at, h, 0, right ? HAlign::Right : HAlign::Left, {}});
    }

    void Finish() {
        // Calling disfin twice only warns; the last page and its error stay as they were.
        if (!open) return Warn("disfin without disini");
        open = false;
        // Border and header are the page's own: they show on whatever colour
        // the page was filled with.
        const Rgb ink = Contrast(pageColor);
        if (border)
            page.items.push_back(PageLine{
                {{2, 2}, {kPageWidth - 2, 2}, {kPageWidth - 2, kPageHeight - 2}, {2, kPageHeight - 2}, {2, 2}},
                ink, 4, false, {}});
        for (PageText& t : pageTexts) {
            t.color = ink;
            page.items.push_back(t);
        }
        // The page is kept after output so that callers and tests can inspect what was drawn, even
        // when the output failed.
        lastPage = std::move(page);
        page = {};
        lastError.clear();
        // On screen, winW × winH is the window's client size; in a file it sets the PNG's pixels.
        if (format == Format::Screen) {
            lastError = ShowPageWindow(lastPage, winX, winY, winW, winH, winMode);
        } else if (keepFile && Exists(file)) {
            lastError = file + " exists";
        } else {
            lastError = WritePageFile(lastPage, format, file, winW, winH);
        }
        if (!lastError.empty()) Warn(lastError);
    }
};

// A function-local static, created on the first call to any routine.
Kit& K() {
    static Kit kit;
    return kit;
}

} // namespace

// Anything not recognised, "XWIN" included, selects the screen.
void metafl(const char* format) {
    const std::string f = Upper(format);
    Kit& k = K();
    if (f == "PNG") k.format = Format::Png;
    else if (f == "PDF") k.format = Format::Pdf;
    else if (f == "EPS" || f == "PS") k.format = Format::Eps;
    else k.format = Format::Screen;
}

void window(int x, int y, int width, int height) {
    Kit& k = K();
    k.winX = x;
    k.winY = y;
    // A picture needs a pixel at least; sizes beyond any screen are cut.
    k.winW = std::clamp(width, 1, 16384);
    k.winH = std::clamp(height, 1, 16384);
}

void setfil(const char* file) { K().file = file ? file : ""; }
void filmod(const char* mode) { K().keepFile = Upper(mode) == "KEEP"; }
void disini() { K().Begin(); }

void winmod(const char* mode) {
    const std::string m = Upper(mode);
    // Any other mode, null included, means Std, which waits for a click or key.
    K().winMode = m == "NONE" ? WindowMode::None : m == "NOHOLD" ? WindowMode::NoHold : WindowMode::Std;
}

void errmod(const char* what, const char* mode) {
    // Only the "ALL" category is known; any mode other than "OFF" turns warnings back on.
    if (Upper(what) == "ALL") K().warnings = Upper(mode) != "OFF";
}

void pagera() { K().border = true; }

// Before disini the page holds no fill, and Begin then resets pageColor, so the call only takes
// effect between disini and disfin.
void pagfll(int colorIndex) {
    Kit& k = K();
    k.pageColor = k.ForOutput(IndexColor(colorIndex));
    for (PageItem& item : k.page.items)
        if (auto* fill = std::get_if<PageFill>(&item)) {
            fill->color = k.pageColor; // the page's fill lies under everything drawn
            break;
        }
}

// Does nothing: the labels' widths are estimated without the machine's fonts.
void hwfont() {}
// Heights below 1 become 1, so a layout never divides by a zero height.
void height(int h) { K().textHeight = std::max(h, 1); }

void paghdr(const char* before, const char* after, int corner, int direction) {
    K().Header(before ? before : "", after ? after : "", corner, direction);
}

// Page units; y is the box's bottom edge, measured downwards from the page's top.
void axspos(int x, int y) {
    K().axisLeft = x;
    K().axisBottom = y;
}

void axslen(int width, int height) {
    K().axisWidth = std::max(width, 1);
    K().axisHeight = std::max(height, 1);
}

// The same text can name both axes when axis is "XY".
void name(const char* text, const char* axis) {
    if (ForAxis(axis, 'x')) K().xs.name = text ? text : "";
    if (ForAxis(axis, 'y')) K().ys.name = text ? text : "";
}

// Lines outside 1 to 4 are ignored.
void titlin(const char* text, int line) {
    if (line >= 1 && line <= 4) K().titles[line - 1] = text ? text : "";
}

void color(const char* name) {
    Kit& k = K();
    Rgb c;
    // The colour is swapped for paper at the moment it is set, so a later metafl does not recolour
    // it.
    if (NamedColor(Upper(name), c)) k.current = k.ForOutput(c);
    else k.Warn(std::string("unknown colour ") + (name ? name : ""));
}

void labdig(int digits, const char* axes) {
    if (ForAxis(axes, 'x')) K().xs.digits = digits;
    if (ForAxis(axes, 'y')) K().ys.digits = digits;
}

// Only warns; every axis is drawn linearly whatever is asked.
void axsscl(const char* scaling, const char*) {
    if (Upper(scaling) != "LIN") K().Warn("only linear axes are drawn");
}

void hname(int h) { K().nameHeight = std::max(h, 1); }

void labels(const char* kind, const char* axes) {
    const bool on = Upper(kind) != "NONE";
    if (ForAxis(axes, 'x')) K().xs.labels = on;
    if (ForAxis(axes, 'y')) K().ys.labels = on;
}

// One step of thickness is 3 units, 0.3 mm on paper.
void thkcrv(int thickness) { K().thickness = 3.0 * std::clamp(thickness, 1, 100); }

// Float arguments widen to double, so a NaN step stays NaN and leaves that axis without ticks.
void graf(float xa, float xe, float xorg, float xstep, float ya, float ye, float yorg, float ystep) {
    Kit& k = K();
    if (!k.open) return k.Warn("graf without disini");
    k.Graf({xa, xe, xorg, xstep}, {ya, ye, yorg, ystep});
}

void title() {
    Kit& k = K();
    if (!k.inAxes) return k.Warn("title outside an axis system");
    const Box b = k.AxisBox();
    // Line 4 sits just above the axis system, the others above it.
    double y = b.top - 1.5 * k.textHeight;
    for (int i = 3; i >= 0; --i) {
        if (k.titles[i].empty()) continue;
        k.Text(k.titles[i], {(b.left + b.right) / 2, y}, k.textHeight, 0, HAlign::Center);
        y -= 1.8 * k.textHeight;
    }
}

void curve(const float* x, const float* y, int n) { K().Curve(x, y, n); }
// After endgrf, curve and title only warn until the next graf.
void endgrf() { K().inAxes = false; }
void disfin() { K().Finish(); }

const Page& LastPage() { return K().lastPage; }
const std::string& LastError() { return K().lastError; }
// Kept across disini, so a fixed clock holds for every later plot.
void SetClock(std::function<std::time_t()> clock) { K().clock = std::move(clock); }

} // namespace plotkit
