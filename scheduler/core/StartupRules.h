// The texts of the runner's start-up entries and the plan of the settings
// upgrade: everything of start at logon and upgrades that needs no system.
#pragma once

#include <string>
#include <vector>

namespace scheduler {

inline constexpr char CurrentSettingsVersion[] = "4.00";

// The command of a Run or RunServices value: programDir + "\Tickrun.exe", then
// a blank and the parameters when there are any. A path holding a blank is
// quoted: unquoted, the system would try "C:\Program.exe" and its kin first.
std::string StartupCommand(const std::string& programDir, const std::string& parameters);

// Whether a stored value (compared upper-cased) holds the runner of programDir
// followed by the parameters (none: just the program), quoted or not, so that
// a value written by StartupCommand and one written by older versions both
// count as current.
bool StartupValueHolds(const std::string& value, const std::string& programDir,
                       const std::string& parameters);

// A service program path, quoted when it holds a blank and is not quoted yet.
std::string QuotedProgramPath(const std::string& path);

// The upgrade steps, each named by the version it leads to and run in this order.
enum class TUpgradeStep { To301, To302, To313, To315, To321, To322, To331, To341, To381, To400 };

struct TUpgradePlan {
    // False only for a stored "4.00": then nothing at all is done.
    bool WriteVersion = true;
    std::vector<TUpgradeStep> Steps;
};

// The steps whose condition holds for the stored version (empty counts as 0; a
// text that is no number gives no steps, only the version written).
TUpgradePlan PlanUpgrade(const std::string& storedVersion);
// "Upgrade to 3.01" ...
std::string UpgradeLogLine(TUpgradeStep step);

} // namespace scheduler
