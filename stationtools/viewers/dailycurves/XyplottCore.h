// What the window of dailycurves does, without the window: reading its two
// settings files, the tick interval and the alternation of generate and wait
// ticks.
#pragma once

#include "Lcbicone.h"
#include "PlotSettings.h"

#include <string>
#include <vector>

namespace dailycurves {

constexpr const char* kApplicationTitle = "WWW plotter Sorvanta";
constexpr const char* kPathErrorText = "Path does not exist";
constexpr const char* kConfigFileErrorCaption = "Configuration file error";

// One message box of the settings checks.
struct ConfigError {
    std::string caption;
    std::string text;
    bool operator==(const ConfigError&) const = default;
};

// Reads wwwpar.cfg and checks the paths it names. Returns the failed checks in
// their order; each failed path is emptied. A file whose text is refused is
// reported by its name and the reason, in place of the path errors its
// missing values would cause.
std::vector<ConfigError> ReadConfig(PlotSettings& settings, const std::string& file = "wwwpar.cfg");
// Reads the sorvanta.cfg that ReadConfig found and checks the light-curve folder.
std::vector<ConfigError> ReadConfigSorvanta(PlotSettings& settings);

std::string FormCaption(const PlotSettings& settings);

// Milliseconds between ticks: 500 with "Fast", else the configured seconds; a
// timer set to 0 (or less) ticks every second rather than never.
unsigned TimerIntervalMs(const PlotSettings& settings, bool fast);

// The program's state between ticks.
class DayPlotter {
  public:
    struct TickResult {
        bool Generated = false;
        std::string Status;    // Label2
        std::string InputFile; // Label3, generate ticks only
        RenderResult Output;   // Label5, generate ticks only
    };

    PlotSettings Settings;
    DayCurve Day;
    bool FirstRun = true; // until the first wait tick
    int TickCounter = 0;

    // The first tick generates, the next waits, and so on.
    TickResult Tick(CivilDate today);
};

} // namespace dailycurves
