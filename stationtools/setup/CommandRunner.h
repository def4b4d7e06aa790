// Runs the installer's commands one after the other: each started hidden,
// waited for, and judged by what it had to do.
#pragma once

#include "StationCommands.h"

#include <string>

namespace station {

struct CommandResult {
    bool ok = false;
    std::string error; // why not, for the log
};

class CommandRunner {
  public:
    // Relative paths on the command lines are taken from workDir (the kit);
    // empty: the process's working folder.
    explicit CommandRunner(std::string workDir = "");

    const std::string& WorkDir() const { return workDir_; }
    // Window messages keep being handled while a command runs.
    CommandResult Run(const StationCommand& command);
    void SetTimeout(unsigned long milliseconds) { timeout_ = milliseconds; }

  private:
    std::string workDir_;
    unsigned long timeout_ = 5 * 60 * 1000;
};

} // namespace station
