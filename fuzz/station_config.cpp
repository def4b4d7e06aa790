// The settings reader every station tool shares.
#include "StationConfig.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    float horizon = 0;
    double longitude = 0;
    int focus = 0;
    unsigned mode = 0;
    std::string path;
    // Each tag maps to a variable of its own type, so one input exercises float, double, int,
    // unsigned and string parsing. All variables start at zero or empty.
    station::ParseStationConfig(text, {{"[horizon]=", &horizon},
                                       {"[longitude]=", &longitude},
                                       {"[focuscode]=", &focus},
                                       {"[measuremode]=", &mode},
                                       {"[cfgpath]=", &path}});
    (void)station::BarsToBlanks(path);
    (void)station::ConfigTextProblem(text);
    return 0;
}
