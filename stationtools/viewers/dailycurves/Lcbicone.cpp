/*
 * Loads one day's light-curve file into a DayCurve and renders it with the gd library as a PNG.
 * LoadDayCurve picks the date from today and DayOffset; when the day of the month changes, it
 * takes yesterday instead and marks an archive due. It then prefers the SFU file over the ADU one
 * and records each channel's minimum. DrawDayPlot turns the samples into a framed plot with value
 * ticks, 24 hour ticks and channel legends. RenderDayPlot names the file, clears ArchiveDue and
 * writes the PNG, so a load must come before its render for the dated name to be used.
 */
#include "Lcbicone.h"

#include "PlotFiles.h"

#include <gdfonts.h>
#include <gdfontl.h>

#include <algorithm>
#include <chrono>
#include <cstdarg>
#include <cmath>
#include <cstdio>

namespace dailycurves {

namespace {

// Start value of every channel minimum; any lower sample replaces it, so a channel without samples
// keeps 3000.
constexpr float kChannelMinStart = 3000.0f;
// ADU values are turned into dB: counts above the channel minimum, over the converter's full
// scale, times 2500 mV, divided by 25.4 mV per dB.
constexpr float kFullScaleMilliVolt = 2500.0f;
constexpr float kMilliVoltPerDb = 25.4f;
constexpr int kMaxTicks = 1000;

// vsnprintf cuts anything over 399 characters and always ends the text inside the buffer.
__attribute__((format(printf, 1, 2))) std::string Format(const char* format, ...) {
    char text[400]; // "%7.1f" of the largest float needs some 50
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    return text;
}

// Year padded to four digits, month and day to two, with no separators, for the dated image name.
std::string DateDigits(const CivilDate& d) {
    char text[40];
    std::snprintf(text, sizeof text, "%04u%02u%02u", static_cast<unsigned>(d.Year),
                  static_cast<unsigned>(d.Month), static_cast<unsigned>(d.Day));
    return text;
}

// Truncates toward zero; false for what is no pixel position at all (a
// conversion out of int's range would be undefined).
bool Pixel(float v, int& out) {
    // The negated form also rejects NaN, for which both comparisons are false.
    if (!(v > -1e9f && v < 1e9f)) return false;
    out = static_cast<int>(v);
    return true;
}

void Text(gdImagePtr im, gdFontPtr font, int x, int y, const std::string& text, int colour) {
    std::string copy = text; // the library takes a mutable string
    gdImageString(im, font, x, y, reinterpret_cast<unsigned char*>(copy.data()), colour);
}

// A line with any coordinate out of range is left out whole.
void Line(gdImagePtr im, float x1, float y1, float x2, float y2, int colour) {
    int a, b, c, d;
    if (Pixel(x1, a) && Pixel(y1, b) && Pixel(x2, c) && Pixel(y2, d)) gdImageLine(im, a, b, c, d, colour);
}

} // namespace

// Goes through sys_days, so the sum crosses month and year ends; for example, day 1 of month 3
// minus one day gives the last day of February of that year.
CivilDate AddDays(CivilDate date, int days) {
    using namespace std::chrono;
    year_month_day ymd{year{date.Year}, month{static_cast<unsigned>(date.Month)},
                       day{static_cast<unsigned>(date.Day)}};
    year_month_day r{sys_days{ymd} + std::chrono::days{days}};
    return {static_cast<int>(r.year()), static_cast<int>(static_cast<unsigned>(r.month())),
            static_cast<int>(static_cast<unsigned>(r.day()))};
}

std::string LoadDayCurve(DayCurve& day, const PlotSettings& settings, CivilDate today, bool firstRun) {
    for (float& m : day.ChannelMin)
        m = kChannelMinStart;
    day.Date = AddDays(today, -static_cast<int>(settings.DayOffset));
    // On the first run LastDay is taken from this date, so the first load never counts as a day
    // change.
    if (firstRun) day.LastDay = day.Date.Day;
    // Only the day of the month is compared; after a change, Date is yesterday whatever DayOffset
    // says.
    if (day.Date.Day != day.LastDay) {
        // The first load of a new day draws the day that just ended, for its dated image.
        day.LastDay = day.Date.Day;
        day.Date = AddDays(today, -1);
        day.ArchiveDue = true;
    }

    const CivilDate& d = day.Date;
    std::string name =
        station::LightCurveFileName(settings.LcPath, d.Year, d.Month, d.Day, "SFU", settings.TitleComment);
    // The SFU file wins when it exists; otherwise the ADU name is used and returned even if that
    // file is missing too.
    day.IsSfu = FileExists(name);
    day.UnitText = "[SFU]";
    if (!day.IsSfu) {
        name = station::LightCurveFileName(settings.LcPath, d.Year, d.Month, d.Day, "ADU",
                                           settings.TitleComment);
        day.UnitText = "[dB]";
    }

    station::LightCurveReadOptions options;
    options.channels = kChannels;
    options.maxSamples = kDaySamples;
    // ChannelMin was reset above in any case, so after a failed read the kept samples are drawn
    // against minima of 3000.
    if (station::ReadLightCurveFile(name, options, day.DayFreq, day.DayRows, day.FileBytes)) {
        for (std::size_t i = 0; i < day.DayRows.Samples(); ++i)
            for (int k = 0; k < kChannels; ++k)
                if (day.DayRows.Value(i, k) < day.ChannelMin[k]) day.ChannelMin[k] = day.DayRows.Value(i, k);
    }
    return name;
}

Image DrawDayPlot(const DayCurve& day, const PlotSettings& s) {
    const int W = s.ImageWidth, H = s.ImageHeight;
    if (W <= 0 || H <= 0) return nullptr;
    Image image(gdImageCreate(W, H));
    if (!image) return nullptr;
    gdImagePtr im = image.get();

    // gd takes the first colour allocated in a palette image as its background.
    const int white = gdImageColorAllocate(im, 255, 255, 255);
    const int red = gdImageColorAllocate(im, 255, 0, 0);
    const int yellow = gdImageColorAllocate(im, 240, 255, 0);
    const int navy = gdImageColorAllocate(im, 0, 0, 128);
    const int grey = gdImageColorAllocate(im, 128, 128, 128);
    const int darkGrey = gdImageColorAllocate(im, 64, 64, 64);
    const int black = gdImageColorAllocate(im, 0, 0, 0);
    const int green = gdImageColorAllocate(im, 0, 255, 0);
    const int magenta = gdImageColorAllocate(im, 255, 0, 255);
    gdImageColorAllocate(im, 5, 237, 255); // light blue: part of the palette, never drawn
    const gdFontPtr small = gdFontGetSmall();
    const gdFontPtr large = gdFontGetLarge();

    // Margins of 50 left, 30 top, 30 right and 40 bottom; for example, 640 x 480 gives the plot
    // area from (50,30) to (610,440).
    const int L = 50, T = 30, R = W - 30, B = H - 40;
    gdImageFilledRectangle(im, 0, 0, W, H, grey);
    gdImageFilledRectangle(im, 5, 5, W - 5, H - 5, white);
    gdImageFilledRectangle(im, L, T, R, B, navy);

    // A scale without tick intervals is drawn with one; more than kMaxTicks only
    // stall the tick (the curves' scale does not depend on the count).
    const int n = std::clamp(s.YScaleTicks, 1, kMaxTicks);
    // long long keeps the difference from overflowing int; step is the value per tick, so 0 to 100
    // with 10 ticks gives 10.
    const float step = static_cast<float>(static_cast<long long>(s.YScaleMax) - s.YScaleMin) / n;
    const float p = static_cast<float>(B - T) / n;
    for (int i = 0; i <= n; ++i) {
        const float y = T + i * p;
        Line(im, L, y, L - 5, y, black);
        int ty;
        if (Pixel(y - 8, ty))
            Text(im, small, 2, ty, Format("%7.1f", static_cast<double>(s.YScaleMin + (n - i) * step)), black);
    }
    Text(im, small, 8, 10, day.UnitText, black);

    // Pixels per hour of the 24-hour axis.
    const float q = static_cast<float>(R - L) / 24;
    for (int j = 0; j <= 24; ++j) {
        const float x = L + j * q;
        Line(im, x, B, x, B + 5, black);
        // Even hours get a longer tick and a two-digit label about 5 pixels to the left of it.
        if (j % 2 == 0) {
            Line(im, x, B, x, B + 9, black);
            int tx;
            if (Pixel(x - 5, tx)) Text(im, small, tx, B + 11, Format("%02d", j), black);
        }
    }

    char caption[120];
    std::snprintf(caption, sizeof caption, "Observation Time [UT] of %02i/%02i/%04i", day.Date.Day,
                  day.Date.Month, day.Date.Year);
    Text(im, small, (L + R) / 2 - 96, B + 21, caption, black);
    const std::string heading = "Lightcurves Sorvanta " + s.TitleComment;
    const int c = static_cast<int>(heading.size());
    // Centred on an estimate of 7 pixels per character of the large font, plus 21.
    Text(im, large, W / 2 - (7 * c + 21) / 2, 8, heading, darkGrey);

    // Equals YScaleMax - YScaleMin up to float rounding; it is zero when the two are equal.
    const float span = n * step;
    if (span == 0) return image; // no y scale to place a value on
    const float scale = (B - T) / span;
    // Computed in long long; for example, a divider of 16 gives 4095.
    const float adcFullScale = static_cast<float>(static_cast<long long>(s.AdcDivider) * 256 - 1);
    // Channels 6 to 10 repeat the colours of 1 to 5.
    const int colours[kChannels] = {yellow, red, green, magenta, white, yellow, red, green, magenta, white};
    const station::LightCurve& rows = day.DayRows;
    // A curve whose channel count is not kChannels draws no samples and no legends.
    const std::size_t count = rows.channels == kChannels ? rows.Samples() : 0;
    for (int k = 0; k < kChannels; ++k) {
        float lastX = 0;
        for (std::size_t i = 0; i < count; ++i) {
            float t = rows.Time(i);
            float v = rows.Value(i, k);
            // For example, 409.5 counts above the minimum at full scale 4095 gives 0.1 * 2500 /
            // 25.4, about 9.8 dB.
            if (!day.IsSfu)
                v = (v - day.ChannelMin[k]) / adcFullScale * kFullScaleMilliVolt / kMilliVoltPerDb;
            // Times are hours of the day, clamped to 0..24 so they stay on the axis.
            if (t < 0) t = 0;
            if (t > 24) t = 24;
            const float x = (R - L) * t * (1.0f / 24) + L;
            // YScaleMin sits 2 pixels above the bottom edge of the plot area.
            const float y = (B - 2) - (v - s.YScaleMin) * scale;
            // One pixel per column: a sample no later than the one before is not drawn.
            int px, py;
            if ((i == 0 || x > lastX) && Pixel(x, px) && Pixel(y, py))
                gdImageSetPixel(im, px, py, colours[k]);
            lastX = x;
        }
        // A channel without samples gets no legend.
        if (count > 0 && day.DayFreq[k] > 0)
            Text(im, small, R - 65, 25 + 10 * (k + 1),
                 Format("%3.1f MHz", static_cast<double>(day.DayFreq[k])), colours[k]);
    }
    return image;
}

std::string DayPlotFileName(const DayCurve& day, const PlotSettings& settings) {
    if (day.ArchiveDue)
        return settings.ImageDir + "Lightcurves" + settings.TitleComment + "_" + DateDigits(day.Date) +
               ".png";
    return settings.ImageDir + "Lightcurves" + settings.TitleComment + ".png";
}

// ArchiveDue is cleared before any failure can return, so a dated image that fails is not tried
// again under the dated name.
RenderResult RenderDayPlot(DayCurve& day, const PlotSettings& settings) {
    RenderResult result;
    Image image = DrawDayPlot(day, settings);
    result.FileName = DayPlotFileName(day, settings);
    day.ArchiveDue = false;
    if (!image) {
        result.Error = "no image of " + std::to_string(settings.ImageWidth) + " x " +
                       std::to_string(settings.ImageHeight) + " pixels";
        return result;
    }
    int size = 0;
    // The PNG buffer comes from gd and is released with gdFree after the write, whatever the write
    // returned.
    void* png = gdImagePngPtr(image.get(), &size);
    if (!png) {
        result.Error = "PNG encoding failed";
        return result;
    }
    result.Error = ReplaceFileContents(result.FileName, png, static_cast<std::size_t>(size));
    gdFree(png);
    return result;
}

} // namespace dailycurves
