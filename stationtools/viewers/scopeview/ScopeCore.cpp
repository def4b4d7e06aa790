/*
 * Reads a spectrum text file into parallel frequency and level arrays of a ScopeData and draws
 * those levels as a dot plot over frequency. ReadSpectrumFile fills ScopeFrequency, ScopeLevel,
 * ScopeRows, ScopeMin, ScopeMax and PlotRange, and returns the label texts for the file window.
 * DrawScopePlot later reads the same ScopeData to place the dots and the dB scale. LineReader and
 * the scan helpers do the line splitting and the "%lf"-style parsing that the read relies on.
 */
#include "ScopeCore.h"

#include "FrequencyAxis.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

using station::PlotCanvas;
using station::PlotFormat;

namespace scope {

namespace {

// Lines of 80 or more characters before their end stop the reading, as the
// station's text readers have it; CR LF or LF ends a line.
constexpr std::size_t LineLimit = 80;

// Splits the whole file text into lines; Next returns false both at the end and at the first line
// of LineLimit or more characters, so the read ends there.
class LineReader {
  public:
    explicit LineReader(std::string data) : data_(std::move(data)) {}
    bool Next(std::string& line) {
        if (pos_ >= data_.size()) return false;
        std::size_t nl = data_.find('\n', pos_);
        std::size_t stop = nl == std::string::npos ? data_.size() : nl;
        std::size_t end = stop;
        // The CR of a CR LF end is dropped before the length check, so it does not count toward
        // LineLimit.
        if (end > pos_ && data_[end - 1] == '\r') --end;
        if (end - pos_ >= LineLimit) return false;
        line.assign(data_, pos_, end - pos_);
        pos_ = nl == std::string::npos ? data_.size() : nl + 1;
        return true;
    }

  private:
    std::string data_;
    std::size_t pos_ = 0;
};

// "%lf": blanks, then a finite decimal number.
bool ScanNumber(const char*& p, const char* end, double& value) {
    while (p < end && std::isspace(static_cast<unsigned char>(*p)))
        ++p;
    const char* q = p;
    // from_chars takes no '+' sign, so a single one is skipped here; a second '+' makes the scan
    // fail.
    if (q < end && *q == '+') ++q;
    if (q < end && *q == '+') return false;
    double v;
    auto r = std::from_chars(q, end, v);
    // from_chars would accept "inf" or "nan", and isfinite rejects them; on failure value and p
    // keep their old contents.
    if (r.ec != std::errc() || !std::isfinite(v)) return false;
    value = v;
    p = r.ptr;
    return true;
}

// "%lf<sep>%lf" where a blank separator takes any run of blanks (also none);
// each target a scan reaches is set, the others keep their values.
void ScanPair(const std::string& line, char separator, double& first, double& second) {
    const char* p = line.data();
    const char* end = p + line.size();
    if (!ScanNumber(p, end, first)) return;
    if (separator == ' ') {
        while (p < end && std::isspace(static_cast<unsigned char>(*p)))
            ++p;
    } else {
        if (p >= end || *p != separator) return;
        ++p;
    }
    ScanNumber(p, end, second);
}

int TruncToInt(double v) {
    // NaN gives 0, and values beyond the int range are clamped to INT_MIN or INT_MAX.
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

} // namespace

double AtoF(const std::string& text) {
    const char* p = text.data();
    double v = 0.0;
    return ScanNumber(p, p + text.size(), v) ? v : 0.0;
}

bool IsSpectrumFile(const std::string& name) {
    std::size_t dot = name.find_last_of(".\\/:");
    if (dot == std::string::npos || name[dot] != '.') return false;
    std::string ext = name.substr(dot);
    for (char& c : ext)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return ext == ".TXT" || ext == ".PRN" || ext == ".CSV";
}

ReadReport ReadSpectrumFile(ScopeData& data, const std::string& path, const std::string& loText,
                            Conversion conversion) {
    data.ScopeMax = -1.0;
    data.ScopeMin = 99999999.9;
    const float lo = static_cast<float>(AtoF(loText));
    const bool overview = path.find("OVS_") != std::string::npos;
    int r = 0;
    std::ifstream in(path, std::ios::binary);
    if (in) {
        std::ostringstream bytes;
        bytes << in.rdbuf();
        LineReader lines(bytes.str());
        std::string line;
        double v = 0.0; // carries over from line to line
        // The first line is a header and is skipped, so a file whose first line is too long gives
        // no rows.
        if (lines.Next(line)) {
            while (r < ScopeCapacity && lines.Next(line)) {
                // If the frequency scan fails, f keeps whatever this row held before, which may be
                // left over from an earlier read.
                double& f = data.ScopeFrequency[r];
                if (line.find(',') != std::string::npos) ScanPair(line, ',', f, v);
                // A comma line is scanned again here with the blank separator; that second pass
                // sets the same first number and then stops at the comma, so v keeps the comma
                // value.
                ScanPair(line, line.find(';') != std::string::npos ? ';' : ' ', f, v);
                double level;
                if (overview) {
                    level = v / MilliVoltsPerDb;
                } else {
                    // Values below 1 give 0 dB; for example, 1000 gives 30 dB.
                    level = 10.0 * std::log10(v < 1.0 ? 1.0 : v);
                }
                data.ScopeLevel[r] = level;
                if (level > data.ScopeMax) data.ScopeMax = level;
                if (level < data.ScopeMin) data.ScopeMin = level;
                switch (conversion) {
                case Conversion::LoPlusIf:
                    // For lo = 100 and f = 10.7, LoPlusIf gives 110.7, LoMinusIf gives 89.3 and
                    // IfMinusLo gives -89.3.
                    f = f + lo;
                    break;
                case Conversion::LoMinusIf:
                    f = lo - f;
                    break;
                case Conversion::IfMinusLo:
                    f = f - lo;
                    break;
                }
                ++r;
            }
        }
    }
    ReadReport report;
    // For min 10 and max 30, the span is 20 and 20 * 1.1 + 0.5 = 22.5, which truncates to 22. With
    // no rows, the initial extremes make this a large negative value.
    data.PlotRange = TruncToInt((data.ScopeMax - data.ScopeMin) * 1.1 + 0.5);
    // The labels show the unshifted extremes, because the shift below comes after them.
    report.minLabel = PlotFormat("Min:%6.1f dB", data.ScopeMin);
    report.maxLabel = PlotFormat("Max:%6.1f dB", data.ScopeMax);
    data.ScopeRows = r;
    report.rowsLabel = PlotFormat("Rows: %8u", static_cast<unsigned>(r));
    report.plotRange = PlotFormat("%6.1f", data.PlotRange);
    for (int i = 0; i < r; ++i)
        data.ScopeLevel[i] = data.ScopeLevel[i] - data.ScopeMin + 1;
    return report;
}

void DrawScopePlot(PlotCanvas& canvas, ScopeData& data, int clientWidth, int clientHeight, bool fileExists,
                   const std::string& path, const std::function<void(const std::string&)>& setCaption) {
    const int cw = clientWidth, ch = clientHeight;
    const int L = 50, T = 25, R = cw - 55, B = ch - 55;
    canvas.SetFontSize(station::kDefaultFontSize);
    canvas.SetBrushColour(station::kWhite);
    canvas.FillRect(0, 0, cw - 15, ch - 15);
    canvas.SetBrushColour(station::kNavy);
    canvas.FillRect(L, T, R, B);
    const int rows = std::min(data.ScopeRows, ScopeCapacity);
    // The background and plot area are drawn even when nothing else is.
    if (!fileExists || rows < 1) return;

    station::DrawFrequencyAxis(canvas, B, L, R, data.ScopeFrequency, rows, path, setCaption, (cw - 15) / 2);
    const float PH = static_cast<float>(B - T), PW = static_cast<float>(R - L);
    if (data.PlotRange < 1.0) data.PlotRange = 1.0;
    for (int i = 0; i < rows; ++i) {
        // 50 equals L, so row i sits i/rows of the way across the plot width.
        const float x = static_cast<float>(50 + static_cast<double>(i) / rows * PW);
        int height;
        // Rows for which PlotCoordinate declines the height are not drawn.
        if (!station::PlotCoordinate(static_cast<float>(data.ScopeLevel[i] / data.PlotRange * PH), height))
            continue;
        const int y = B - height;
        // Dots outside the plot area, from the top edge up to but not including the bottom edge,
        // are dropped.
        if (T <= y && y < B) canvas.SetPixel(static_cast<int>(x), y, station::kYellow);
    }
    // Eleven ticks at tenths of the height, each labelled PlotRange * i / 10, so 0 sits at the
    // bottom and PlotRange at the top.
    for (int i = 0; i <= 10; ++i) {
        const float y = static_cast<float>(B - i * (B - T) / 10.0);
        canvas.MoveTo(L, static_cast<int>(y));
        canvas.LineTo(L - 5, static_cast<int>(y));
        canvas.SetPenColour(station::kBlack);
        const std::string text = PlotFormat("%4.1f", data.PlotRange * i / 10);
        canvas.SetBrushColour(station::kWhite);
        canvas.WriteText(L - canvas.TextWidth(text) - 6, static_cast<int>(y - canvas.TextHeight(text) / 2), text);
    }
    canvas.WriteText(2, 2, "dB");
}

} // namespace scope
