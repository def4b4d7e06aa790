// Loading the day's light-curve file and drawing it into the web image.
#pragma once

#include "LightCurve.h"
#include "PlotSettings.h"

#include <gd.h>

#include <memory>
#include <string>

namespace dailycurves {

constexpr int kChannels = 10;
// Samples kept per load: the header and this many data lines make 10000.
constexpr std::size_t kDaySamples = 9999;

struct CivilDate {
    int Year = 0, Month = 0, Day = 0;
};
CivilDate AddDays(CivilDate date, int days);

// The day last loaded and what the renderer draws of it.
struct DayCurve {
    CivilDate Date;                // date of the file loaded (or tried)
    station::LightCurve DayRows;   // samples of the last file that opened
    float DayFreq[kChannels] = {}; // from the last header; missing ones keep theirs
    bool IsSfu = false;
    std::string UnitText; // "[SFU]" or "[dB]"
    float ChannelMin[kChannels] = {};
    std::string FileBytes; // the last file's bytes: each load reuses the storage
    int LastDay = 0;         // day of the month seen by the last load
    bool ArchiveDue = false; // the next image goes under the dated name
};

// Loads the file of today minus DayOffset days or, on the first load of a new
// day, yesterday's file for the dated image. A file that does not open leaves
// the samples of the last load. Returns the name of the file tried.
std::string LoadDayCurve(DayCurve& day, const PlotSettings& settings, CivilDate today, bool firstRun);

struct ImageDeleter {
    void operator()(gdImagePtr im) const { gdImageDestroy(im); }
};
using Image = std::unique_ptr<gdImage, ImageDeleter>;

// The image of the day; empty when the size settings allow none.
Image DrawDayPlot(const DayCurve& day, const PlotSettings& settings);

// "<ImageDir>Lightcurves<title>.png", or the dated name when an archive is due.
std::string DayPlotFileName(const DayCurve& day, const PlotSettings& settings);

struct RenderResult {
    std::string FileName;
    std::string Error; // empty when the image was written
};

// Draws and writes the image (whole or not at all) and clears ArchiveDue.
RenderResult RenderDayPlot(DayCurve& day, const PlotSettings& settings);

} // namespace dailycurves
