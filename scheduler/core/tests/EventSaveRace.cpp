// Saves events through the store from a process of its own, so that a test can
// run two savers at once or end one half-way:
//   event_save_race new <folder> <name> <count> <gate event> <ready file>
//     creates the ready file, waits for the gate, then saves count new events,
//     all wanting one moment, titled "<name> <n>";
//   event_save_race rounds <folder> <title> <rounds> <gate prefix> <done prefix>
//     for each round r waits for the gate "<gate prefix>r", saves the event
//     TrialEvent() titled title (or, for the title "-off", switches it off) and
//     creates the file "<done prefix>r";
//   event_save_race loop <folder> <ready file>
//     creates the ready file, then saves the event TrialEvent() over and over,
//     titled "A" and "B" in turn, until it is ended;
//   event_save_race loopnew <folder> <ready file>
//     the same with new events titled "New".
#include "EventSaveTrial.h"

#include "core/EventStore.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

bool CreateMark(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    CloseHandle(file);
    return true;
}

bool WaitGate(const std::string& name) {
    HANDLE gate = OpenEventA(SYNCHRONIZE, FALSE, name.c_str());
    if (!gate) return false;
    bool open = WaitForSingleObject(gate, 60000) == WAIT_OBJECT_0;
    CloseHandle(gate);
    return open;
}

int SaveNew(scheduler::TEventStore& store, const std::string& name, int count, const std::string& gate,
            const std::string& ready) {
    if (!CreateMark(ready)) return 3;
    // Ready: the test opens the gate once both savers wait at it.
    if (!WaitGate(gate)) return 3;
    const vcl::TDateTime moment = vcl::EncodeDateTime(2025, 3, 5, 11, 5, 30, 0);
    for (int n = 1; n <= count; ++n) {
        scheduler::TScheduleRec schedule;
        scheduler::TEventKeys keys;
        schedule.TaskName = name + " " + std::to_string(n);
        if (!store.SaveNewEvent(moment, schedule, keys, false)) return 4;
    }
    return 0;
}

int SaveRounds(scheduler::TEventStore& store, const std::string& title, int rounds, const std::string& gate,
               const std::string& done) {
    for (int r = 1; r <= rounds; ++r) {
        if (!WaitGate(gate + std::to_string(r))) return 3;
        if (title == "-off") {
            store.WriteEventEnabled(trial::TrialMoment(), false, false);
        } else {
            scheduler::TScheduleRec schedule;
            scheduler::TEventKeys keys;
            trial::TrialEvent(title, schedule, keys);
            if (!store.SaveEvent(schedule.CronID, schedule, keys, false)) return 4;
        }
        if (!CreateMark(done + std::to_string(r))) return 3;
    }
    return 0;
}

int SaveForEver(scheduler::TEventStore& store, const std::string& ready, bool newEvents) {
    if (!CreateMark(ready)) return 3;
    // Until the test ends it (it runs in the test's kill-on-close job).
    for (int n = 0;; ++n) {
        scheduler::TScheduleRec schedule;
        scheduler::TEventKeys keys;
        trial::TrialEvent(newEvents ? "New" : n % 2 ? "B" : "A", schedule, keys);
        if (newEvents) {
            schedule.CronID = 0;
            schedule.FileName.clear();
            store.SaveNewEvent(trial::TrialMoment(), schedule, keys, false);
        } else {
            store.SaveEvent(schedule.CronID, schedule, keys, false);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string mode = argv[1];
    scheduler::TEventStore store;
    store.EventsDir = argv[2];
    if (mode == "new" && argc == 7) return SaveNew(store, argv[3], std::atoi(argv[4]), argv[5], argv[6]);
    if (mode == "rounds" && argc == 7)
        return SaveRounds(store, argv[3], std::atoi(argv[4]), argv[5], argv[6]);
    if (mode == "loop" && argc == 4) return SaveForEver(store, argv[3], false);
    if (mode == "loopnew" && argc == 4) return SaveForEver(store, argv[3], true);
    return 2;
}
