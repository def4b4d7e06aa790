// The kit's page model, worked out by hand from the calls, and the files it
// writes.
#include "plotkit/Output.h"
#include "plotkit/Plotkit.h"

#include <gd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

using namespace plotkit;

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig\n";
}
#endif

namespace {

// Mirrors graf's eight arguments in order.
struct Axes {
    float xa, xe, xor_, xstep, ya, ye, yor, ystep;
};

// The call sequence of the light-curve plotter.
void Plot(const char* format, const std::string& file, const Axes& a, const std::vector<float>& x,
          const std::vector<float>& y1, const std::vector<float>& y2, const std::vector<float>& y3,
          int width = 640, int height = 452) {
    // PNG is not a paper format, so colour 255 and "black" give a white page with black drawing.
    // On paper the plotter asks for colour 0 and "white", and the kit swaps them.
    const bool screenColours = std::string(format) == "XWIN" || std::string(format) == "PNG";
    metafl(format);
    window(100, 100, width, height);
    setfil(file.c_str());
    filmod("DELETE");
    disini();
    // The window mode is read at disfin, so setting it after disini still counts.
    winmod("NONE");
    errmod("ALL", "OFF");
    pagera();
    pagfll(screenColours ? 255 : 0);
    hwfont();
    plotkit::height(50);
    paghdr("VESK", "Sorvanta", 1, 1);
    axspos(350, 1800);
    axslen(2200, 1600);
    name("Time [UT]", "x");
    name("[SFU]", "y");
    titlin("LC20261214_SFU_VESK.txt:r= 45.00MHz", 4);
    color(screenColours ? "black" : "white");
    labdig(1, "x");
    axsscl("LIN", "y");
    labdig(1, "y");
    hname(55);
    labels("FLOAT", "y");
    thkcrv(2);
    graf(a.xa, a.xe, a.xor_, a.xstep, a.ya, a.ye, a.yor, a.ystep);
    title();
    const int n = static_cast<int>(x.size());
    color("red");
    curve(x.data(), y1.data(), n);
    color("green");
    curve(x.data(), y2.data(), n);
    color("blue");
    curve(x.data(), y3.data(), n);
    endgrf();
    disfin();
}

// Collects the page's texts in drawing order.
std::vector<const PageText*> Texts(const Page& page) {
    std::vector<const PageText*> out;
    for (const PageItem& i : page.items)
        if (auto* t = std::get_if<PageText>(&i)) out.push_back(t);
    return out;
}

const PageText* FindText(const Page& page, const std::string& s) {
    for (const PageText* t : Texts(page))
        if (t->text == s) return t;
    return nullptr;
}

// Only curves are clipped; the frame, ticks and border are not, so this picks out the curves.
std::vector<const PageLine*> Curves(const Page& page) {
    std::vector<const PageLine*> out;
    for (const PageItem& i : page.items)
        if (auto* l = std::get_if<PageLine>(&i); l && l->clip) out.push_back(l);
    return out;
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every test names its own file, so a failed write cannot pass for a file left from another test.
std::string TempPath(const std::string& name) {
    return ::testing::TempDir() + "plotkit_" + name;
}

// x runs 6..18 with a step of 1.2, which gives eleven labels; y runs 0..30 with a step of 3.
const Axes kDay{6, 18, 6, 1.2f, 0, 30, 0, 3};
// 12.0 on x and 15 on y map to the box's centre.
const std::vector<float> kX{6.2f, 12.0f, 17.9f}, kR{5, 15, 25}, kG{10, 20, 12}, kB{1, 2, 3};

TEST(PlotkitPage, AxisSystemLabelsAndCurvesSitWhereTheCallsPutThem) {
    // Fixing the clock keeps the header text the same from run to run.
    SetClock([] { return std::time_t(0); });
    Plot("PNG", TempPath("day.png"), kDay, kX, kR, kG, kB);
    const Page& page = LastPage();

    // The axis box: lower left corner (350, 1800), 2200 x 1600 units.
    const PageLine* frame = std::get_if<PageLine>(&page.items.at(1));
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->points.size(), 5u);
    EXPECT_DOUBLE_EQ(frame->points[0].x, 350);
    // The top edge is 1800 - 1600.
    EXPECT_DOUBLE_EQ(frame->points[0].y, 200);
    EXPECT_DOUBLE_EQ(frame->points[2].x, 2550);
    EXPECT_DOUBLE_EQ(frame->points[2].y, 1800);
    // "black" on a PNG is not swapped.
    EXPECT_EQ(frame->color, (Rgb{0, 0, 0}));

    // x labels every 1.2 h from 6.0 to 18.0, one decimal; 12.0 is half way.
    for (const char* label : {"6.0", "7.2", "12.0", "16.8", "18.0"}) EXPECT_NE(FindText(page, label), nullptr) << label;
    const PageText* mid = FindText(page, "12.0");
    ASSERT_NE(mid, nullptr);
    // 350 + (12 - 6) × 2200 / 12 = 1450.
    EXPECT_NEAR(mid->anchor.x, 1450, 1e-3);
    EXPECT_GT(mid->anchor.y, 1800);
    EXPECT_EQ(mid->align, HAlign::Center);
    EXPECT_EQ(mid->height, 50);
    // y labels every 3 from 0.0 to 30.0, right-aligned left of the box.
    const PageText* y15 = FindText(page, "15.0");
    ASSERT_NE(y15, nullptr);
    // 1800 - 15 × 1600 / 30 = 1000.
    EXPECT_NEAR(y15->anchor.y, 1000, 1e-3);
    EXPECT_LT(y15->anchor.x, 350);
    EXPECT_EQ(y15->align, HAlign::Right);
    EXPECT_NE(FindText(page, "30.0"), nullptr);
    // 33.0 lies past the range's end at 30.
    EXPECT_EQ(FindText(page, "33.0"), nullptr);

    // Names: x under its labels, y turned to read upwards left of its labels.
    const PageText* xname = FindText(page, "Time [UT]");
    ASSERT_NE(xname, nullptr);
    EXPECT_GT(xname->anchor.y, mid->anchor.y);
    EXPECT_EQ(xname->height, 55);
    const PageText* yname = FindText(page, "[SFU]");
    ASSERT_NE(yname, nullptr);
    EXPECT_EQ(yname->angle, 90);
    // The label's anchor is at 350 - 25 - 18 = 307, and the name is centred at 307 - 140 - 36 -
    // 27.5 = 103.5, below 157.
    EXPECT_LT(yname->anchor.x, y15->anchor.x - 3 * 50);
    EXPECT_NEAR(yname->anchor.y, 1000, 1e-3);
    // Title above the box; page header upright along the lower right edge.
    const PageText* title = FindText(page, "LC20261214_SFU_VESK.txt:r= 45.00MHz");
    ASSERT_NE(title, nullptr);
    EXPECT_LT(title->anchor.y, 200);
    EXPECT_NEAR(title->anchor.x, 1450, 1e-3);
    bool header = false;
    for (const PageText* t : Texts(page))
        if (t->text.find("VESK") == 0 && t->text.find("Sorvanta") != std::string::npos) {
            header = true;
            EXPECT_EQ(t->angle, 90);
            // Corner 1 puts the anchor 45 units from the right edge.
            EXPECT_GT(t->anchor.x, 2900);
            // A white page gives black ink.
            EXPECT_EQ(t->color, (Rgb{0, 0, 0}));
        }
    EXPECT_TRUE(header);

    // Three curves in red, green, blue, clipped to the box; (12 h, 15) is the
    // middle of it.
    const auto curves = Curves(page);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0]->color, (Rgb{1, 0, 0}));
    EXPECT_EQ(curves[1]->color, (Rgb{0, 1, 0}));
    EXPECT_EQ(curves[2]->color, (Rgb{0, 0, 1}));
    EXPECT_NEAR(curves[0]->points[1].x, 1450, 1e-3);
    EXPECT_NEAR(curves[0]->points[1].y, 1000, 1e-3);
    EXPECT_DOUBLE_EQ(curves[0]->clipBox.left, 350);
    EXPECT_DOUBLE_EQ(curves[0]->clipBox.bottom, 1800);
    // All three points are finite, so the curve stays in one piece.
    EXPECT_EQ(curves[0]->points.size(), 3u);
}

TEST(PlotkitPage, PaperOutputsShowAWhitePageWithBlackDrawing) {
    // The plotter fills paper pages with colour 0 and draws in "white".
    Plot("PDF", TempPath("day.pdf"), kDay, kX, kR, kG, kB);
    const Page& page = LastPage();
    const PageFill* fill = std::get_if<PageFill>(&page.items.at(0));
    ASSERT_NE(fill, nullptr);
    // Colour 0 is black, which becomes white on paper.
    EXPECT_EQ(fill->color, (Rgb{1, 1, 1}));
    // "white" becomes black on paper; red and the other named colours are not swapped.
    EXPECT_EQ(FindText(page, "12.0")->color, (Rgb{0, 0, 0}));
    EXPECT_EQ(Curves(page).at(0)->color, (Rgb{1, 0, 0}));
}

TEST(PlotkitPage, AxesThatCannotBeScaledOrLabelledGiveAnEmptyAxisSystem) {
    struct Case {
        const char* what;
        Axes axes;
        bool curves, xLabels, yLabels;
    } cases[] = {
        {"y step 0 (range under 10)", {6, 18, 6, 1.2f, 0, 5, 0, 0}, true, true, false},
        {"no data: reversed ranges", {24, 1, 24, -2.3f, 1000, -995, 1000, -199}, false, false, false},
        {"empty range", {6, 6, 6, 0, 0, 0, 0, 0}, false, false, false},
        {"step far too small", {0, 24, 0, 1e-9f, 0, 30, 0, 3}, true, false, true},
        {"not a number", {0, 24, 0, 2.4f, 0, 30, 0, std::nanf("")}, true, true, false},
    };
    for (const Case& c : cases) {
        // Axis names are drawn even when neither axis can be used.
        Plot("PNG", TempPath("empty.png"), c.axes, kX, kR, kG, kB);
        const Page& page = LastPage();
        EXPECT_EQ(LastError(), "") << c.what;
        EXPECT_EQ(Curves(page).size(), c.curves ? 3u : 0u) << c.what;
        // The file names 6.0 when x starts at 6, which only x labels can give; otherwise it names
        // 0.0, which either axis's labels give.
        EXPECT_EQ(FindText(page, c.axes.xa == 6 ? "6.0" : "0.0") != nullptr, c.xLabels || c.yLabels) << c.what;
        EXPECT_NE(FindText(page, "Time [UT]"), nullptr) << c.what;
        EXPECT_NE(FindText(page, "[SFU]"), nullptr) << c.what;
    }
}

TEST(PlotkitPage, YLabelsAndTheAxisNameStayOnThePageHoweverWide) {
    struct Case {
        const char* what;
        Axes axes;
        const char* widest;
    } cases[] = {
        {"a day", kDay, "30.0"},
        {"to 1e9", {6, 18, 6, 1.2f, 0, 1e9f, 0, 1e8f}, "1000000000.0"},
        {"both ways", {6, 18, 6, 1.2f, -1e9f, 1e9f, -1e9f, 2e8f}, "-1000000000.0"},
        {"nine digits", {6, 18, 6, 1.2f, 0, 1e8f, 0, 1e7f}, "100000000.0"},
    };
    const int width = 640, height = 452;
    // The scale from page units to pixels of a 640 × 452 picture.
    const double sx = width / 2970.0, sy = height / 2100.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string png = TempPath("labels.png");
        Plot("PNG", png, c.axes, kX, kR, kG, kB, width, height);
        ASSERT_EQ(LastError(), "");
        const Page& page = LastPage();
        const PageText* widest = FindText(page, c.widest);
        ASSERT_NE(widest, nullptr);
        EXPECT_GT(widest->maxWidth, 0);
        // 30 is the edge margin kept by the layout; a day's labels give 307 - 169.5 = 137.5.
        EXPECT_GE(widest->anchor.x - widest->maxWidth, 30);
        if (std::string(c.what) == "a day") {
            // "30.0" is 140 units wide and the room is 169.5, so the labels are not shrunk.
            EXPECT_EQ(widest->height, 50); // room enough: full size
        }
        const PageText* name = FindText(page, "[SFU]");
        ASSERT_NE(name, nullptr);
        // The name is turned upright, so half its height is how far it reaches left of its anchor.
        EXPECT_GE(name->anchor.x - name->height / 2, 30);

        // Drawn: nothing but the page's border within 20 units of the left
        // edge, and the name's ink beside it.
        const std::string bytes = Slurp(png);
        gdImagePtr im =
            gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()));
        ASSERT_NE(im, nullptr);
        auto dark = [&](int x, int y) {
            const int p = gdImageGetTrueColorPixel(im, x, y);
            return gdTrueColorGetRed(p) + gdTrueColorGetGreen(p) + gdTrueColorGetBlue(p) < 400;
        };
        int atTheEdge = 0, nameInk = 0;
        // The first two pixel columns are left to the page's border.
        for (int y = 3; y < height - 3; ++y)
            for (int x = 2; x < static_cast<int>(20 * sx); ++x)
                atTheEdge += dark(x, y);
        for (int y = static_cast<int>(900 * sy); y < static_cast<int>(1100 * sy); ++y)
            for (int x = static_cast<int>(30 * sx); x < static_cast<int>(130 * sx); ++x)
                nameInk += dark(x, y);
        gdImageDestroy(im);
        EXPECT_EQ(atTheEdge, 0);
        EXPECT_GT(nameInk, 10);
    }
}

TEST(PlotkitPage, PointsOutsideTheAxesStayInTheCurveAndAreClipped) {
    const std::vector<float> x{6, 12, 18}, outside{-5000, 15, 1e30f}, one{1, 1, 1};
    // -5000 and 1e30 map far outside the box but stay finite, so they are clamped, not dropped.
    Plot("PNG", TempPath("outside.png"), kDay, x, outside, one, one);
    const auto curves = Curves(LastPage());
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0]->points.size(), 3u);
    // The coordinate is held at or above -1e5, so this bound holds.
    EXPECT_LE(curves[0]->points[2].y, 1e5);
    EXPECT_TRUE(curves[0]->clip);
}

// A decoded PNG: size, background and where each colour lies.
struct Picture {
    // White and black counts exclude each other; red, green and blue are counted on their own.
    int width = 0, height = 0;
    int white = 0, black = 0;
    int colouredOutsideBox = 0, red = 0, green = 0, blue = 0;
};

// Takes the box in pixels; a PNG that cannot be decoded gives a Picture of zeros.
Picture Decode(const std::string& bytes, double boxLeft, double boxTop, double boxRight, double boxBottom) {
    Picture p;
    gdImagePtr im = gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()));
    if (!im) return p;
    p.width = gdImageSX(im);
    p.height = gdImageSY(im);
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) {
            const int c = gdImageGetTrueColorPixel(im, x, y);
            const int r = gdTrueColorGetRed(c), g = gdTrueColorGetGreen(c), b = gdTrueColorGetBlue(c);
            if (r > 240 && g > 240 && b > 240) ++p.white;
            else if (r < 30 && g < 30 && b < 30) ++p.black;
            const bool red = r > 180 && g < 90 && b < 90, green = g > 180 && r < 90 && b < 90,
                       blue = b > 180 && r < 90 && g < 90;
            p.red += red, p.green += green, p.blue += blue;
            if ((red || green || blue) && (x < boxLeft || x > boxRight || y < boxTop || y > boxBottom))
                ++p.colouredOutsideBox;
        }
    gdImageDestroy(im);
    return p;
}

TEST(PlotkitFiles, PngPdfAndEpsAreWrittenWholeAndReplaced) {
    const std::string png = TempPath("out.png"), pdf = TempPath("out.pdf"), eps = TempPath("out.eps");
    for (const std::string& f : {png, pdf, eps}) {
        // Old contents show that each file is replaced.
        std::ofstream(f) << "old";
    }
    const std::vector<float> x{5, 12, 19}, high{100, 15, -50};
    // 100 and -50 reach past the box, so only clipping keeps red out of the margins.
    Plot("PNG", png, kDay, x, high, kG, kB, 640, 452);
    EXPECT_EQ(LastError(), "");
    const double sx = 640 / 2970.0, sy = 452 / 2100.0;
    // The box is widened by a pixel on each side for the lines' smoothing.
    const Picture p = Decode(Slurp(png), 350 * sx - 1, 200 * sy - 1, 2550 * sx + 1, 1800 * sy + 1);
    EXPECT_EQ(p.width, 640);
    EXPECT_EQ(p.height, 452);
    // More than half the picture must be white.
    EXPECT_GT(p.white, 640 * 452 / 2);
    EXPECT_GT(p.black, 0);
    EXPECT_GT(p.red, 0);
    EXPECT_GT(p.green, 0);
    EXPECT_GT(p.blue, 0);
    EXPECT_EQ(p.colouredOutsideBox, 0);

    Plot("PDF", pdf, kDay, kX, kR, kG, kB);
    EXPECT_EQ(LastError(), "");
    const std::string pdfBytes = Slurp(pdf);
    EXPECT_EQ(pdfBytes.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdfBytes.find("%%EOF"), std::string::npos);

    Plot("EPS", eps, kDay, kX, kR, kG, kB);
    EXPECT_EQ(LastError(), "");
    const std::string epsBytes = Slurp(eps);
    EXPECT_EQ(epsBytes.rfind("%!PS-Adobe-3.0 EPSF-3.0", 0), 0u);
    EXPECT_NE(epsBytes.find("%%BoundingBox: 0 0 842 596"), std::string::npos) << epsBytes.substr(0, 400);
    // No temporary file may be left beside any output.
    for (const std::string& f : {png, pdf, eps}) EXPECT_FALSE(std::ifstream(f + ".tmp").good());
}

TEST(PlotkitFiles, ADenseCurveKeepsItsExtremesInEveryPixelColumn) {
    // 10,000 points at 15 over 6 to 18 h, every 7th a spike to 25 or 5 in
    // turn (several of each in every pixel column): every column of the box
    // must show red from the height of 25 down to that of 5.
    std::vector<float> x, y;
    for (int i = 0; i < 10000; ++i) {
        x.push_back(6 + 12.0f * i / 9999);
        // Spikes fall at every i with i % 7 == 3 and switch between 25 and 5 in turn.
        y.push_back(i % 7 != 3 ? 15.0f : (i / 7) % 2 ? 25.0f : 5.0f);
    }
    const std::string png = TempPath("dense.png");
    // Green and blue at -100 lie below the box and are clipped away, so only red is checked.
    Plot("PNG", png, kDay, x, y, std::vector<float>(x.size(), -100), std::vector<float>(x.size(), -100));
    ASSERT_EQ(LastError(), "");
    const std::string bytes = Slurp(png);
    gdImagePtr im = gdImageCreateFromPngPtr(static_cast<int>(bytes.size()), const_cast<char*>(bytes.data()));
    ASSERT_NE(im, nullptr);
    const double sx = 640 / 2970.0, sy = 452 / 2100.0;
    // With sy = 452/2100, height 25 maps to pixel row 100 and height 5 to row 330.
    const int top = static_cast<int>((1800 - 25 * 1600 / 30.0) * sy), bottom = static_cast<int>((1800 - 5 * 1600 / 30.0) * sy);
    int columnsShort = 0;
    // Columns start 10 units inside the box so the frame's own pixels are skipped.
    for (int px = static_cast<int>(360 * sx); px < static_cast<int>(2540 * sx); ++px) {
        int first = -1, last = -1;
        for (int py = 0; py < 452; ++py) {
            const int c = gdImageGetTrueColorPixel(im, px, py);
            if (gdTrueColorGetRed(c) > 180 && gdTrueColorGetGreen(c) < 120) {
                if (first < 0) first = py;
                last = py;
            }
        }
        // Each column may miss either extreme by one pixel.
        if (first < 0 || first > top + 1 || last < bottom - 1) ++columnsShort;
    }
    gdImageDestroy(im);
    EXPECT_EQ(columnsShort, 0);
}

// Distance of p from the segment a-b.
static double SegmentDistance(Point p, Point a, Point b) {
    // Projects p onto the segment, clamps the projection to the segment's ends, and falls back to
    // a when the segment has no length.
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

TEST(PlotkitFiles, AVectorCurveDropsOnlyPointsTooCloseToItsPathToSee) {
    // Page units across a plot box, 10,000 samples each.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> noise(-50, 50);
    struct Case {
        const char* name;
        std::function<double(int)> y;
        std::size_t atMost; // points kept
    };
    const std::vector<Case> cases = {
        {"a smooth day", [](int i) { return 1000 + 400 * std::sin(i / 900.0); }, 500},
        {"noise", [&](int) { return 1000 + noise(random); }, 10000},
        {"spikes every 7th", [](int i) { return i % 7 != 3 ? 1000.0 : (i / 7) % 2 ? 500.0 : 1500.0; }, 10000},
        {"flat with steps", [](int i) { return 1000.0 + 100 * (i / 2500); }, 60}, // one per stretch of 256
    };
    // Page units; far under a pixel at any size the tests use.
    const double tolerance = 0.3;
    for (const Case& c : cases) {
        std::vector<Point> pts;
        // x runs evenly across the box at 360..2540.
        for (int i = 0; i < 10000; ++i) pts.push_back({360 + 2180.0 * i / 9999, c.y(i)});
        const std::vector<Point> kept = SimplifyCurve(pts, tolerance);
        ASSERT_GE(kept.size(), 2u) << c.name;
        EXPECT_LE(kept.size(), c.atMost) << c.name;
        // The kept points are the curve's own, in order, first and last among
        // them, and every dropped one lies within the tolerance of the segment
        // drawn across it.
        std::size_t k = 0;
        double worst = 0;
        // Walks the input once; the kept points must turn up in order among the curve's own
        // points.
        for (std::size_t i = 0; i < pts.size(); ++i) {
            if (k < kept.size() && pts[i].x == kept[k].x && pts[i].y == kept[k].y) {
                ++k;
                continue;
            }
            ASSERT_GT(k, 0u) << c.name << ": the first point was dropped";
            ASSERT_LT(k, kept.size()) << c.name << ": the last point was dropped";
            // Each dropped point is measured against the kept segment that spans it.
            worst = std::max(worst, SegmentDistance(pts[i], kept[k - 1], kept[k]));
        }
        EXPECT_EQ(k, kept.size()) << c.name << ": a point not of the curve, or out of order";
        EXPECT_LE(worst, tolerance) << c.name;
    }
}

TEST(PlotkitFiles, AFileThatCannotBeWrittenLeavesNothingBehindAndSaysWhy) {
    // The folder does not exist, so writing must fail.
    const std::string bad = TempPath("no-such-folder/plot.png");
    Plot("PNG", bad, kDay, kX, kR, kG, kB);
    // The file asked for, not the temporary one.
    EXPECT_EQ(LastError().rfind("cannot write " + bad + ": ", 0), 0u) << LastError();
    // The failed write leaves no file under the name asked for.
    EXPECT_FALSE(std::ifstream(bad).good());
    // The page was still made.
    EXPECT_EQ(Curves(LastPage()).size(), 3u);
}

} // namespace
