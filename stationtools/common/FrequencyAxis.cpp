/*
 * Draws the frequency axis shared by two plots and holds small plotting helpers. These are a range
 * check before casting a coordinate to int, printf-style formatting into a string, and stripping a
 * path down to its file name.
 */
#include "FrequencyAxis.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <limits>

namespace station {

bool PlotCoordinate(double value, int& out) {
    // Far beyond any screen, but inside int, so the cast is defined.
    constexpr double kLimit = 1e8;
    // NaN fails both comparisons, so it is refused as well.
    if (!(value > -kLimit && value < kLimit)) return false;
    out = static_cast<int>(value);
    return true;
}

std::string PlotFormat(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    // vsnprintf returns the length it needed, so longer text is cut to the 511 characters the
    // buffer held.
    return n < 0 ? std::string() : std::string(buffer, std::min<std::size_t>(n, sizeof buffer - 1));
}

std::string FileNameOf(const std::string& path) {
    std::size_t slash = path.find_last_of("\\/:");
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void DrawFrequencyAxis(PlotCanvas& canvas, int y, int xLeft, int xRight, const std::vector<double>& values,
                       int lastIndex, const std::string& path,
                       const std::function<void(const std::string&)>& setCaption, int nameCentre) {
    // Outside the array (a caller's count that does not fit) reads as 0.
    auto value = [&](long long index) {
        return index >= 0 && index < static_cast<long long>(values.size()) ? values[index] : 0.0;
    };
    const int w = canvas.TextWidth("100000");
    const float step = static_cast<float>(xRight - xLeft) / 16.0f;
    // Far to the left of any tick, so the first label is always written.
    float last = -9999.0f;
    canvas.SetBrushColour(kWhite);
    canvas.SetPenColour(kGray);
    for (int i = 0; i <= 16; ++i) {
        const float x = static_cast<float>(xLeft + i * step);
        const int tx = static_cast<int>(x);
        canvas.MoveTo(tx, y);
        canvas.LineTo(tx, y + 5);
        // Widened to long long so that (lastIndex - 1) * i cannot overflow; with lastIndex 13201,
        // tick 8 reads element 6600 and tick 16 reads element 13200.
        const double v = i == 0 ? value(1) : value((static_cast<long long>(lastIndex) - 1) * i / 16);
        // A label needs more than its own width plus 5 pixels from the previous label; only
        // labelled ticks get the longer line.
        if (x - last > w + 5) {
            last = x;
            canvas.LineTo(tx, y + 9);
            canvas.WriteText(static_cast<int>(x - w / 2), y + 11, PlotFormat("%7.2lf", v));
        }
    }
    const std::string title = "Frequency [MHz]";
    canvas.WriteText((xLeft + xRight) / 2 - canvas.TextWidth(title) / 2, y + 9 + canvas.TextHeight(title), title);

    canvas.SetFontSize(9);
    if (setCaption) setCaption("Intensity of " + path);
    const std::string name = "File->" + FileNameOf(path);
    canvas.WriteText(nameCentre - canvas.TextWidth(name) / 2 + 5, 2, name);
}

} // namespace station
