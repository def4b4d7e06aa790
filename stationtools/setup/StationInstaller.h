// What the installer's window does, apart from the window: install a station
// (folder tree, kit, settings files, upload script, desktop shortcuts), remove
// one, start the port checker. Progress and the log go out through callbacks.
#pragma once

#include "CommandRunner.h"
#include "StationFiles.h"

#include <functional>
#include <string>
#include <vector>

namespace station {

struct InstallerEvents {
    std::function<void(const std::string&)> log; // one line of the log memo
    std::function<void(int position, int maximum)> progress;
};

// First line of the log memo.
extern const char* const kLogTitle;
// The help text, line by line.
const std::vector<std::string>& HelpLines();
// The question asked (Yes, No, Cancel; caption "Warning") before a removal.
std::string UninstallQuestion(const std::string& instrumentText);

class StationInstaller {
  public:
    StationInstaller(CommandRunner& runner, InstallerEvents events);

    // True when every step did its work; a failed step is logged and the next one goes on.
    bool Install(const StationValues& values, char drive, bool createLinks);
    // Removes the station's folder tree and its desktop shortcuts (asking is the caller's).
    bool Uninstall(const std::string& instrumentText, char drive);
    // Starts portprobe.exe from the kit folder in a window of its own; does not wait.
    bool StartPortProbe();

    // The time stamp of the settings files' headers.
    std::function<Stamp()> clock = LocalStamp;

  private:
    void Log(const std::string& line);
    void Step();
    bool ExecuteAndLog(const StationCommand& command, const char* failure = "Error: ");
    void Generate(bool written, const std::string& path);
    bool WriteFile(const std::string& rest, const std::string& text);

    bool WriteInstrumentConfig();
    bool WriteSchedulerConfig();
    bool WriteFrequencyGeneratorConfig();
    bool WriteWebGeneratorConfig();
    bool WritePythonPlotterConfig();
    bool WritePlotterConfig();
    bool WriteUploadScript();
    void MakeShortcuts(unsigned instrument);

    CommandRunner& runner_;
    InstallerEvents events_;
    StationValues values_;
    StationSite site_;
    Position position_;
    int steps_ = 0;
    int maximum_ = 0;
    int failures_ = 0;
};

} // namespace station
