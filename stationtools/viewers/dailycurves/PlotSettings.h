// The settings of dailycurves, from wwwpar.cfg and, through it, sorvanta.cfg.
#pragma once

#include <cstdint>
#include <string>

namespace dailycurves {

struct PlotSettings {
    std::string ConfigFilePath; // sorvanta.cfg, from [configfile]=
    std::string ImageDir;       // ends with its separator
    int TimerSeconds = 0;
    std::uint16_t DayOffset = 0; // days subtracted from today's date
    int YScaleMin = 0, YScaleMax = 0, YScaleTicks = 0;
    int ImageWidth = 0, ImageHeight = 0;
    int AdcDivider = 0;       // converter full scale is AdcDivider * 256 - 1
    std::string TitleComment; // from sorvanta.cfg
    std::string LcPath;       // from sorvanta.cfg, ends with its separator
    // wwwpar.cfg was there but its text was refused: sorvanta.cfg is unknown,
    // and the light-curve folder is not reported as a path error.
    bool WwwParRefused = false;
};

} // namespace dailycurves
