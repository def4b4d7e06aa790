/*
 * Builds a default-constructed record, copies the six range fields from the old one into it, then
 * moves it over the original.
 */
#include "core/ScheduleRec.h"

namespace scheduler {

void InitSchedule(TScheduleRec& schedule) {
    TScheduleRec fresh;
    fresh.BetweenDate = schedule.BetweenDate;
    fresh.BetweenTime = schedule.BetweenTime;
    fresh.BetweenStartDate = schedule.BetweenStartDate;
    fresh.BetweenEndDate = schedule.BetweenEndDate;
    fresh.BetweenStartTime = schedule.BetweenStartTime;
    fresh.BetweenEndTime = schedule.BetweenEndTime;
    schedule = std::move(fresh);
}

} // namespace scheduler
