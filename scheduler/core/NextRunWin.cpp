/*
 * Binds NextRunFromKeys to one event file by passing a lambda that reads [EventInfo] keys from a
 * TIniFile opened once per call; the lambda holds ini by reference, so it must not outlive the
 * call.
 */
#include "core/NextRunWin.h"

#include "core/NextRun.h"
#include "win/Files.h"
#include "win/IniFiles.h"

namespace scheduler {

std::string CalcNextRun(const std::string& eventFile, vcl::TDateTime start, const TDayTypes& days) {
    try {
        if (!vcl::FileExists(eventFile)) return "";
        const vcl::TIniFile ini(eventFile);
        return NextRunFromKeys([&](const std::string& key,
                                   const std::string& def) { return ini.ReadString("EventInfo", key, def); },
                               start, days);
    } catch (const vcl::Exception&) {
        return "";
    }
}

} // namespace scheduler
