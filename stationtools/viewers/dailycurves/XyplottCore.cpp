/*
 * Reads the station's two settings files into a PlotSettings, checks the paths they name, derives
 * the timer interval and runs the alternating generate and wait ticks. ReadConfig must run before
 * ReadConfigSorvanta: the second reads the file at the ConfigFilePath the first filled and
 * checked, and reads WwwParRefused to decide whether a missing light-curve folder still gets its
 * own box. DayPlotter::Tick loads and renders the day on every other call, through LoadDayCurve
 * and RenderDayPlot.
 */
#include "XyplottCore.h"

#include "PlotFiles.h"
#include "StationConfig.h"

#include <climits>
#include <cstdio>

namespace dailycurves {

namespace {

// Every path check shares the same text and differs only by its caption.
ConfigError PathError(const char* caption) {
    return {caption, kPathErrorText};
}

// The message names the file first, then the reason, for example "wwwpar.cfg: <reason>".
ConfigError Refused(const std::string& file, const std::string& problem) {
    return {kConfigFileErrorCaption, file + ": " + problem};
}

} // namespace

std::vector<ConfigError> ReadConfig(PlotSettings& s, const std::string& file) {
    // DayOffset is read through a full-width unsigned and narrowed to 16 bits once the file is
    // read.
    unsigned dayOffset = s.DayOffset;
    std::string problem;
    station::ReadStationConfig(file,
                               {
                                   {"[configfile]=", &s.ConfigFilePath},
                                   {"[imagedir]=", &s.ImageDir},
                                   {"[timer]=", &s.TimerSeconds},
                                   {"[dayoffset]=", &dayOffset},
                                   // Blanks may follow the commas: scanned from the line, not as one word.
                                   {"[yscale]=", station::ValueScan([&s](const char* value) {
                                        // sscanf stops at the first mismatch, and fields it never
                                        // reached keep their earlier values: "1,2" leaves the tick
                                        // count alone, and "-5 ,35,8" stops after -5. %i reads a
                                        // leading 0 as octal, so 010 gives 8.
                                        std::sscanf(value, "%i,%i,%i", &s.YScaleMin, &s.YScaleMax,
                                                    &s.YScaleTicks);
                                    })},
                                   {"[width]=", &s.ImageWidth},
                                   {"[height]=", &s.ImageHeight},
                                   {"[adcdivider]=", &s.AdcDivider},
                               },
                               station::OverlongConfigLine::Skip, &problem);
    // Only the low 16 bits survive, so 65537 becomes 1.
    s.DayOffset = static_cast<std::uint16_t>(dayOffset);
    // A non-empty problem means the file's text was refused; the flag is also read later by
    // ReadConfigSorvanta.
    s.WwwParRefused = !problem.empty();
    if (s.WwwParRefused) {
        // Nothing was read, so no path was given: the refusal is the error.
        s.ConfigFilePath.clear();
        s.ImageDir.clear();
        return {Refused(file, problem)};
    }

    std::vector<ConfigError> errors;
    // The config file is checked before the image folder, so the boxes come in that order.
    if (!FileExists(s.ConfigFilePath)) {
        // An emptied path makes ReadConfigSorvanta skip reading the instrument file.
        s.ConfigFilePath.clear();
        errors.push_back(PathError("Sorvanta configfile path error"));
    }
    if (!DirectoryExists(s.ImageDir)) {
        s.ImageDir.clear();
        errors.push_back(PathError("Image directory path error"));
    }
    return errors;
}

std::vector<ConfigError> ReadConfigSorvanta(PlotSettings& s) {
    std::string problem;
    // With no config path nothing is read, problem stays empty, and only the light-curve folder
    // check follows.
    if (!s.ConfigFilePath.empty())
        station::ReadStationConfig(s.ConfigFilePath,
                                   {{"[titlecomment]=", &s.TitleComment}, {"[lcpath]=", &s.LcPath}},
                                   station::OverlongConfigLine::Skip, &problem);
    // A refused sorvanta.cfg is reported by its full path, and that one box stands in for the
    // light-curve path error.
    if (!problem.empty()) {
        s.LcPath.clear();
        return {Refused(s.ConfigFilePath, problem)};
    }
    std::vector<ConfigError> errors;
    if (!DirectoryExists(s.LcPath)) {
        s.LcPath.clear();
        // After a refused wwwpar.cfg, its single box already explains the missing folder, so no
        // second box is added.
        if (!s.WwwParRefused) errors.push_back(PathError("Light curve path error"));
    }
    return errors;
}

std::string FormCaption(const PlotSettings& s) {
    return "PNG plotter Sorvanta " + s.TitleComment;
}

unsigned TimerIntervalMs(const PlotSettings& s, bool fast) {
    if (fast) return 500;
    // A timer of 0 or less would never fire, so it falls back to one tick a second.
    if (s.TimerSeconds <= 0) return 1000;
    // The product is formed in long long so that it cannot overflow int: 3000000 s gives 3e9 ms,
    // which is clamped to INT_MAX.
    const long long ms = static_cast<long long>(s.TimerSeconds) * 1000;
    return ms > INT_MAX ? INT_MAX : static_cast<unsigned>(ms);
}

DayPlotter::TickResult DayPlotter::Tick(CivilDate today) {
    TickResult r;
    // The post-increment makes the counter run 0, 1, 0, and so on: at 0 the tick generates and
    // leaves 1, and at 1 it waits and resets to 0. FirstRun stays true through the first generate,
    // so LoadDayCurve sees the first load of the run.
    if (TickCounter++ == 0) {
        r.Generated = true;
        r.Status = "Generate lightcurves Sorvanta";
        // The label shows the path LoadDayCurve returns, which is the file it looked for.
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
