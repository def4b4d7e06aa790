// autosched.cfg through to the schedule text, with the kit's Sun series.
#include "Planner.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzz::WriteScratch("autosched.cfg", std::string(reinterpret_cast<const char*>(data), size));
    planner::SchedulerSettings settings = planner::ReadSchedulerConfig(path);
    settings.cfgPath.clear(); // the text is the product here; nothing is written
    for (planner::ClockTime clock : {planner::ClockTime{2025, 6, 21, 12, 0, 0}, planner::ClockTime{2025, 12, 21, 0, 0, 0}}) {
        auto events = planner::ComputeSunEvents(settings, clock, FUZZ_SUN_SERIES);
        if (!events) continue;
        planner::EntryTimes entries = planner::SnapToGrid(*events, settings.horizonHours);
        (void)planner::FormatEventLabels(*events, entries);
        (void)planner::ScheduleFileText(planner::ScheduleEntries(entries, settings), "21.06.2025 12:00:00");
    }
    return 0;
}
