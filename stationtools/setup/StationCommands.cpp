/*
 * Builds the cmd.exe command lines that set up and take down a station installation, each paired
 * with the Outcome CommandRunner checks and the path it checks. Paths below the installation are
 * made from the site's drive letter and root folder. Copy sources that have no drive are relative,
 * so they resolve against the runner's working folder, the kit. The folder table is also indexed
 * by position for the Analysis copies. Shortcut names carry the instrument number and point to the
 * user's desktop, and the runner expands %userprofile% to check them.
 */
#include "StationCommands.h"

#include <cstdio>

namespace station {

namespace {

// kAnalysisCopies refers to these rows by position, so inserting or reordering rows changes which
// folders receive the Analysis files.
const char* const kFolders[] = {
    "Application",
    "FrequencyGenerator",
    "AutoScheduler",
    "WebGenerator",
    "PerlScripts",
    "FITfiles",
    "FITbackup",
    "LogFiles",
    "OVSfiles",
    "OVSbackup",
    "LightCurves",
    "Images",
    "Tools",
    "FluxViewer",
    "FluxViewerPython",
    "ScopeViewer",
    "Analysis\\IDL\\SpectralOverview",
    "Analysis\\IDL\\SingleSpectrum",
    "Analysis\\IDL\\CME",
    "Analysis\\PYTHON\\SpectralOverview",
    "Analysis\\PYTHON\\SingleSpectrum",
    "Analysis\\PYTHON\\CME",
    "Analysis\\PYTHON\\Calibration",
    "Analysis\\PYTHON\\DailyOverview",
    "Analysis\\PYTHON\\Calibration\\FIT",
    "Analysis\\PYTHON\\Calibration\\OVS",
};

struct Copy {
    const char* source; // below the kit
    const char* target; // below the root
};
// A null source means files copied from the installed FluxViewer folder, so that row has to come
// after the FluxViewer copy.
const Copy kCopies[] = {
    {"Application\\*.*", "Application"},
    {"FrequencyGenerator\\*.*", "FrequencyGenerator"},
    {"FrequencyGenerator\\OVS*.prn", "OVSfiles"},
    {"AutoScheduler\\*.*", "AutoScheduler"},
    {"WebGenerator\\*.*", "WebGenerator"},
    {"PerlScripts\\*.*", "PerlScripts"},
    {"Tools\\*.*", "Tools"},
    {"Tools\\*.htm", "Images"},
    {"FluxViewer\\*.*", "FluxViewer"},
    {"FluxViewerPython\\*.*", "FluxViewerPython"},
    {"ScopeViewer\\*.*", "ScopeViewer"},
    {nullptr, "Lightcurves"}, // the light curves that came with the plotter
};
// The Analysis folders that receive files, in the order they are filled.
const int kAnalysisCopies[] = {16, 17, 18, 19, 20, 21, 24, 25, 23};

struct Shortcut {
    const char* name; // formatted with the instrument number
    const char* target;
    const char* folder;
};
const Shortcut kShortcuts[] = {
    {"SORVANTA-%02u", "Application\\sorvanta.exe", "Application"},
    {"SCHEDULER-%02u", "AutoScheduler\\obsplanner.exe", "AutoScheduler"},
    {"BANDLISTER-%02u", "FrequencyGenerator\\bandlister.exe", "FrequencyGenerator"},
    {"FLUXVIEW-%02u", "FluxViewer\\fluxview.exe", "FluxViewer"},
    {"PYCURVES-%02u", "FluxViewerPython\\makecurves.bat", "FluxViewerPython"},
    {"SCOPEVIEW-%02u", "ScopeViewer\\scopeview.exe", "ScopeViewer"},
    {"DAILYCURVES-%02u", "WebGenerator\\dailycurves.exe", "WebGenerator"},
    {"QUORVIS-%02u", "Tools\\quorvis.jar", "Tools"},
};
// These are the same eight names as kShortcuts, in the order the shortcuts are deleted.
const char* const kRemovalOrder[] = {"SORVANTA-%02u",  "SCHEDULER-%02u",   "BANDLISTER-%02u",
                                     "FLUXVIEW-%02u",  "DAILYCURVES-%02u", "QUORVIS-%02u",
                                     "SCOPEVIEW-%02u", "PYCURVES-%02u"};

const char* const kCmd = "cmd.exe /c ";

std::string Quoted(const std::string& path) {
    return "\"" + path + "\"";
}

// With drive 'D' and root "Station", "Tools" gives D:\Station\Tools; an empty rest gives the root
// itself.
std::string Under(const StationSite& site, const std::string& rest) {
    std::string path = std::string(1, site.drive) + ":\\" + site.root;
    return rest.empty() ? path : path + "\\" + rest;
}

// "%02u" pads to two digits, so instrument 7 gives SORVANTA-07 while 123 stays SORVANTA-123;
// snprintf cuts any name longer than 63 characters.
std::string ShortcutName(const char* format, unsigned instrument) {
    char name[64];
    std::snprintf(name, sizeof name, format, instrument);
    return name;
}

// The variable is left for cmd and for the runner's expansion to resolve.
std::string DesktopFile(const std::string& name) {
    return "%userprofile%\\Desktop\\" + name + ".lnk";
}

} // namespace

std::vector<StationCommand> FolderCommands(const StationSite& site) {
    std::vector<StationCommand> out;
    for (const char* folder : kFolders) {
        std::string path = Under(site, folder);
        // Each md is judged by whether the folder exists afterwards, not by its exit code.
        out.push_back({kCmd + std::string("md ") + Quoted(path), Outcome::FolderExists, path});
    }
    return out;
}

std::vector<StationCommand> CopyCommands(const StationSite& site) {
    // "/y": the command runs hidden, so a question about overwriting a file
    // of an earlier installation would never be answered.
    auto copy = [](const std::string& from, const std::string& to) {
        // A copy has no subject path, so only its exit code judges it.
        return StationCommand{kCmd + std::string("copy /y ") + Quoted(from) + " " + Quoted(to),
                              Outcome::ExitCode, ""};
    };
    std::vector<StationCommand> out;
    for (const Copy& c : kCopies)
        out.push_back(copy(c.source ? c.source : Under(site, "FluxViewer\\LC*.txt"), Under(site, c.target)));
    for (int row : kAnalysisCopies)
        out.push_back(copy(std::string(kFolders[row]) + "\\*.*", Under(site, kFolders[row])));
    return out;
}

std::vector<StationCommand> ShortcutCommands(const StationSite& site, unsigned instrument) {
    std::vector<StationCommand> out;
    for (const Shortcut& s : kShortcuts) {
        std::string file = DesktopFile(ShortcutName(s.name, instrument));
        // The outer quotes are cmd's own: it takes away the first and the last one.
        std::string line = kCmd + std::string("\"") + Quoted(Under(site, "Tools\\shellpin.exe")) +
                           " -q:" + Quoted(Under(site, s.target)) + " -w:" + Quoted(Under(site, s.folder)) +
                           " -z:" + Quoted(file) + "\"";
        // The check passes only when the desktop file exists and has a different write time than
        // before the run.
        out.push_back({line, Outcome::FileWritten, file});
    }
    return out;
}

StationCommand RemoveTemplateCommand(const StationSite& site) {
    std::string path = Under(site, "PerlScripts\\ftpupload.pl.src");
    return {kCmd + std::string("del ") + Quoted(path), Outcome::FileGone, path};
}

StationCommand RemoveStationCommand(const StationSite& site) {
    std::string path = Under(site, "");
    // rd /s /q removes the whole tree without asking, which the hidden run could not answer
    // anyway.
    return {kCmd + std::string("rd /s /q ") + Quoted(path), Outcome::FolderGone, path};
}

std::vector<StationCommand> RemoveShortcutCommands(unsigned instrument) {
    std::vector<StationCommand> out;
    for (const char* name : kRemovalOrder) {
        std::string file = DesktopFile(ShortcutName(name, instrument));
        // Deleting a shortcut that is not there still counts as success, since only its absence is
        // checked.
        out.push_back({kCmd + std::string("del ") + Quoted(file), Outcome::FileGone, file});
    }
    return out;
}

} // namespace station
