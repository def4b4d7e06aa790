// The event that the save trials write, shared by the saving program and the
// test that checks what it left.
#pragma once

#include "core/EventKeys.h"
#include "core/ScheduleRec.h"
#include "core/ScheduleTypes.h"

#include "rtl/DateUtils.h"

#include <string>

namespace trial {

inline vcl::TDateTime TrialMoment() {
    return vcl::EncodeDateTime(2025, 3, 5, 11, 5, 30, 0);
}

// A program run every day, its title and program named after the text given.
inline void TrialEvent(const std::string& title, scheduler::TScheduleRec& s, scheduler::TEventKeys& k) {
    s = scheduler::TScheduleRec{};
    k = scheduler::TEventKeys{};
    s.CronID = TrialMoment();
    s.FileName = "20253511530.INI";
    s.CronType = scheduler::ctRunApplication;
    s.RepeatType = scheduler::rtEveryDay;
    s.TimeHH = 6;
    s.TimeMM = 15;
    s.TaskName = title;
    k.ProgramName = "C:\\Station\\" + title + ".exe";
    k.Params = "/run " + title;
    k.WorkingDir = "C:\\Station";
    k.EmailNotification = true;
    k.NotificationTO = "ops@example.org";
    k.Stop2ndInstance = true;
}

} // namespace trial
