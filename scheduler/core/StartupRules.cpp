/*
 * Builds the runner's start-up command text, checks whether a stored Run value already holds it,
 * and plans the settings upgrade from the stored version. StartupCommand and StartupValueHolds
 * both build on RunnerPath, so what is written and what is checked name the same program.
 * PlanUpgrade yields the steps in a fixed order, and UpgradeLogLine names each one by its enum
 * position.
 */
#include "core/StartupRules.h"

#include "rtl/Numbers.h"
#include "rtl/Strings.h"

namespace scheduler {

namespace {

std::string WithParameters(const std::string& program, const std::string& parameters) {
    return parameters.empty() ? program : program + " " + parameters;
}

std::string RunnerPath(const std::string& programDir) {
    return programDir + "\\Tickrun.exe";
}

} // namespace

std::string QuotedProgramPath(const std::string& path) {
    // A path with no blank, or one already starting with a quote, is returned as it stands, so
    // quoting never doubles. For example, C:\Program Files\Tickrun.exe becomes "C:\Program
    // Files\Tickrun.exe".
    if (path.find(' ') == std::string::npos || (path.size() > 1 && path.front() == '"')) return path;
    return "\"" + path + "\"";
}

std::string StartupCommand(const std::string& programDir, const std::string& parameters) {
    return WithParameters(QuotedProgramPath(RunnerPath(programDir)), parameters);
}

bool StartupValueHolds(const std::string& value, const std::string& programDir,
                       const std::string& parameters) {
    const std::string upper = vcl::AnsiUpperCase(value);
    const std::string program = RunnerPath(programDir);
    // This is a substring search on the upper-cased value, so other text before or after the
    // command still counts as a match.
    for (const std::string& form : {program, "\"" + program + "\""})
        if (upper.find(vcl::AnsiUpperCase(WithParameters(form, parameters))) != std::string::npos)
            return true;
    return false;
}

TUpgradePlan PlanUpgrade(const std::string& storedVersion) {
    TUpgradePlan plan;
    if (storedVersion == CurrentSettingsVersion) {
        plan.WriteVersion = false;
        return plan;
    }
    double v = 0;
    // An empty version is read as 0, which passes every row except the v == 3.01 row. A stored
    // "3.5" passes only the v < 4 row and gives just To400.
    if (!vcl::TryStrToFloat(storedVersion.empty() ? "0" : storedVersion, v)) return plan;
    using S = TUpgradeStep;
    const struct {
        bool holds;
        S step;
    } table[] = {
        {v < 3.01, S::To301}, {v == 3.01, S::To302}, {v < 3.13, S::To313}, {v < 3.15, S::To315},
        {v < 3.21, S::To321}, {v < 3.22, S::To322},  {v < 3.31, S::To331}, {v < 3.31, S::To341},
        {v < 3.42, S::To381}, {v < 4, S::To400},
    };
    for (const auto& row : table)
        if (row.holds) plan.Steps.push_back(row.step);
    return plan;
}

std::string UpgradeLogLine(TUpgradeStep step) {
    static const char* const versions[] = {"3.01", "3.02", "3.13", "3.15", "3.21",
                                           "3.22", "3.31", "3.41", "3.81", "4.00"};
    // The array is indexed by the enum's value, so its ten texts must stay in the same order as
    // TUpgradeStep.
    return std::string("Upgrade to ") + versions[static_cast<int>(step)];
}

} // namespace scheduler
