// The page the plotting kit draws: a list of fills, lines and texts in page
// units (2970 x 2100, origin top left, y downwards), in drawing order. Every
// output (screen window, PNG, PDF, EPS) renders this one model.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace plotkit {

constexpr double kPageWidth = 2970;
constexpr double kPageHeight = 2100;

struct Rgb {
    double r = 0, g = 0, b = 0;
    bool operator==(const Rgb&) const = default;
};

struct Point {
    double x = 0, y = 0;
};

struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(Point p) const { return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom; }
};

struct PageFill {
    Box box;
    Rgb color;
};

struct PageLine {
    std::vector<Point> points;
    Rgb color;
    double width = 1;  // page units
    bool clip = false; // drawn only inside clipBox
    Box clipBox;
};

enum class HAlign { Left, Center, Right };

// The anchor is the middle of the text's capital height on its reference edge;
// angle 90 reads upwards. A text wider than maxWidth in the renderer's font is
// drawn smaller, so that it keeps within it.
struct PageText {
    std::string text;
    Point anchor;
    double height = 36; // capital height in page units
    double angle = 0;   // degrees, counter-clockwise
    HAlign align = HAlign::Left;
    Rgb color;
    double maxWidth = 0; // page units along the text, 0 for any
};

using PageItem = std::variant<PageFill, PageLine, PageText>;

struct Page {
    std::vector<PageItem> items;
};

} // namespace plotkit
