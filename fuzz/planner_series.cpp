// The planner's series files: PLANETS.NDX and PLANETS.DAT from one input (the
// index first, its length in the first two bytes), then the Sun's day.
#include "PlanetSeries.h"
#include "Planner.h"

#include "FuzzSupport.h"

#include <sys/stat.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    // The length is the first two bytes, little-endian, reduced modulo size-1 so that it never
    // exceeds the size-2 bytes after them. For example, size 10 with bytes 0x05,0x01 gives 261 % 9
    // = 0.
    size_t indexSize = (data[0] | data[1] << 8) % (size - 1);
    const char* rest = reinterpret_cast<const char*>(data) + 2;
    const std::string folder = fuzz::ScratchDir() + "/series/";
    // The folder is created once per process. A failure because it already exists is ignored.
    static const bool made = [&] { return mkdir(folder.c_str(), 0700) == 0; }();
    (void)made;
    fuzz::WriteScratch("series/PLANETS.NDX", std::string(rest, indexSize));
    fuzz::WriteScratch("series/PLANETS.DAT", std::string(rest + indexSize, size - 2 - indexSize));

    ephem::TermSlots slots(folder);
    // Positions are asked for only for bodies whose terms loaded.
    for (int body = 0; body < ephem::kSeriesBodies; ++body)
        if (slots.LoadPlanetTerms(body) == ephem::SeriesStatus::kOk) (void)slots.Heliocentric(body, 0.25);

    // The site and the clock are fixed, so only the series files vary between runs.
    planner::SchedulerSettings settings;
    settings.latitude = 52.5;
    settings.longitude = -13.4;
    planner::ClockTime clock{2025, 6, 21, 12, 0, 0};
    if (auto events = planner::ComputeSunEvents(settings, clock, folder)) {
        planner::EntryTimes entries = planner::SnapToGrid(*events, settings.horizonHours);
        (void)planner::FormatEventLabels(*events, entries);
    }
    return 0;
}
