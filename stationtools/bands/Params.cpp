/*
 * Reads params.cfg through the station config reader into the band state, clamps each numeric
 * setting into the range the main window accepts, and turns the clamped values into the texts the
 * window's edits show. The folders named in the file are kept only if they exist, and each problem
 * becomes a message for the caller to show in order. NonLinChans is made non-negative whether or
 * not the file was found.
 */
#include "Params.h"

#include "StationConfig.h"

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <sys/stat.h>

namespace bands {

bool FolderExists(const std::string& path) {
    std::string p = path;
    // stat refuses "C:\folder\" on Windows; keep the separator of a root only.
    while (p.size() > 1 && (p.back() == '\\' || p.back() == '/') && !(p.size() == 3 && p[1] == ':'))
        p.pop_back();
    struct stat st;
    // For example "C:\data\" is checked as "C:\data", while "C:\" keeps its separator; an empty
    // path, or one stat cannot read, gives false.
    return !p.empty() && stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

ParamsResult ReadParams(BandState& s, const std::string& path) {
    ParamsResult r;
    std::string ovsPath, outputPath;
    int fileNumber = 0;
    // Each entry binds a tag in the file to the variable it fills. The two paths go through locals
    // so they reach the state only after conversion and the folder check; fileNumber only feeds
    // the edit text.
    const std::vector<station::ConfigKey> keys = {
        {"[ovspath]=", &ovsPath},       {"[nonlinchans]=", &s.NonLinChans},
        {"[outputpath]=", &outputPath}, {"[sweeplength]=", &s.SweepLength},
        {"[startfreq]=", &s.RfStart},   {"[stopfreq]=", &s.RfStop},
        {"[localosc]=", &s.LoFreq},     {"[filenumber]=", &fileNumber},
    };
    r.found = station::ReadStationConfig(path, keys);
    if (!r.found) {
        r.messages.push_back("Can't find Configuration\nFile \"params.cfg\"!");
        // Without the file, no other state field is touched and the texts keep the defaults of
        // ParamsResult.
        s.NonLinChans = 8;
    } else {
        s.OvsPath = station::BarsToBlanks(ovsPath);
        outputPath = station::BarsToBlanks(outputPath);

        // For example 500 becomes 400 and 3 becomes 10.
        if (s.SweepLength > 400) s.SweepLength = 400;
        if (s.SweepLength < 10) s.SweepLength = 10;
        r.sweepLength = std::to_string(s.SweepLength);
        // A value that is not a number (nan) counts as below the range.
        if (s.RfStart > 870.0f) s.RfStart = 870.0f;
        if (!(s.RfStart >= 45.0f)) s.RfStart = 45.0f;
        r.rfStart = Format("%.15g", static_cast<double>(s.RfStart));
        if (s.RfStop > 870.0f) s.RfStop = 870.0f;
        if (!(s.RfStop >= 45.0f)) s.RfStop = 45.0f;
        r.rfStop = Format("%.15g", static_cast<double>(s.RfStop));
        if (!(s.LoFreq >= 0.0f)) s.LoFreq = 0.0f;
        r.lo = Format("%.15g", static_cast<double>(s.LoFreq));
        if (fileNumber < 0) fileNumber = 0;
        r.fileNumber = std::to_string(fileNumber);

        if (FolderExists(s.OvsPath))
            r.ovsFolder = s.OvsPath;
        else
            r.messages.push_back("Default OVS Directory defined\nin params.cfg does not exist!");
        if (FolderExists(outputPath))
            s.OutputPath = outputPath;
        else
            r.messages.push_back("Default output Directory defined\nin params.cfg does not exist!");
    }
    // Edit8 shows the size and its change handler takes it back, so a negative
    // setting ends up positive.
    s.NonLinChans = static_cast<std::int32_t>(
        std::min<long long>(std::llabs(s.NonLinChans), std::numeric_limits<std::int32_t>::max()));
    // For example -12 becomes 12. Taking the absolute value as long long keeps the most negative
    // int32 from overflowing, and the min then brings that case back to 2147483647.
    r.nonLinChans = std::to_string(s.NonLinChans);
    return r;
}

} // namespace bands
