#include "XyplottCore.h"

#include "PlotFiles.h"
#include "StationConfig.h"

#include <climits>
#include <cstdio>

namespace dailycurves {

std::vector<std::string> ReadConfig(PlotSettings& s, const std::string& file) {
    unsigned dayOffset = s.DayOffset;
    station::ReadStationConfig(file, {
                                         {"[configfile]=", &s.ConfigFilePath},
                                         {"[imagedir]=", &s.ImageDir},
                                         {"[timer]=", &s.TimerSeconds},
                                         {"[dayoffset]=", &dayOffset},
                                         // Blanks may follow the commas: scanned from the line, not as one word.
                                         {"[yscale]=", station::ValueScan([&s](const char* value) {
                                              std::sscanf(value, "%i,%i,%i", &s.YScaleMin, &s.YScaleMax,
                                                          &s.YScaleTicks);
                                          })},
                                         {"[width]=", &s.ImageWidth},
                                         {"[height]=", &s.ImageHeight},
                                         {"[adcdivider]=", &s.AdcDivider},
                                     });
    s.DayOffset = static_cast<std::uint16_t>(dayOffset);

    std::vector<std::string> errors;
    if (!FileExists(s.ConfigFilePath)) {
        s.ConfigFilePath.clear();
        errors.push_back("Sorvanta configfile path error");
    }
    if (!DirectoryExists(s.ImageDir)) {
        s.ImageDir.clear();
        errors.push_back("Image directory path error");
    }
    return errors;
}

std::vector<std::string> ReadConfigSorvanta(PlotSettings& s) {
    if (!s.ConfigFilePath.empty())
        station::ReadStationConfig(s.ConfigFilePath,
                                   {{"[titlecomment]=", &s.TitleComment}, {"[lcpath]=", &s.LcPath}});
    std::vector<std::string> errors;
    if (!DirectoryExists(s.LcPath)) {
        s.LcPath.clear();
        errors.push_back("Light curve path error");
    }
    return errors;
}

std::string FormCaption(const PlotSettings& s) {
    return "PNG plotter Sorvanta " + s.TitleComment;
}

unsigned TimerIntervalMs(const PlotSettings& s, bool fast) {
    if (fast) return 500;
    if (s.TimerSeconds <= 0) return 1000;
    const long long ms = static_cast<long long>(s.TimerSeconds) * 1000;
    return ms > INT_MAX ? INT_MAX : static_cast<unsigned>(ms);
}

DayPlotter::TickResult DayPlotter::Tick(CivilDate today) {
    TickResult r;
    if (TickCounter++ == 0) {
        r.Generated = true;
        r.Status = "Generate lightcurves Sorvanta";
        r.InputFile = LoadDayCurve(Day, Settings, today, FirstRun);
        r.Output = RenderDayPlot(Day, Settings);
    } else {
        r.Status = "Wait....";
        FirstRun = false;
        TickCounter = 0;
    }
    return r;
}

} // namespace dailycurves
