// The command lines that build, fill and remove a station's folder tree and
// make its desktop shortcuts, each run by "cmd.exe /c". Every path on them is
// quoted; nothing typed into the installer reaches them except through the
// drive letter and the instrument number. Platform-free.
#pragma once

#include "StationFiles.h"

#include <string>
#include <vector>

namespace station {

// How the runner tells that a command did its work: cmd's exit code says
// nothing for some of them (a folder that exists already, a shortcut tool
// that always ends with 1).
enum class Outcome { ExitCode, FolderExists, FolderGone, FileGone, FileWritten };

struct StationCommand {
    std::string line; // the whole command line, as the log shows it
    Outcome check = Outcome::ExitCode;
    std::string subject; // the folder or file the check looks at; may hold %userprofile%
};

// The 26 folders of the tree, in the order they are made.
std::vector<StationCommand> FolderCommands(const StationSite& site);
// The 21 copies from the kit (relative to the installer's working folder).
std::vector<StationCommand> CopyCommands(const StationSite& site);
// One command per desktop shortcut, through the station's own shellpin.exe.
std::vector<StationCommand> ShortcutCommands(const StationSite& site, unsigned instrument);
StationCommand RemoveTemplateCommand(const StationSite& site);
StationCommand RemoveStationCommand(const StationSite& site);
std::vector<StationCommand> RemoveShortcutCommands(unsigned instrument);

} // namespace station
