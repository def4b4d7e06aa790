// Saves new events into an Events folder from a process of its own, all wanting
// one moment, so that a test can run two at once: event_save_race <folder>
// <name> <count> <gate event> <ready file>. Creates the ready file, waits for
// the gate, then saves count events titled "<name> <n>".
#include "core/EventStore.h"

#include "rtl/DateUtils.h"

#include <windows.h>

#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
    if (argc != 6) return 2;
    HANDLE gate = OpenEventA(SYNCHRONIZE, FALSE, argv[4]);
    if (!gate) return 3;
    // Ready: the test opens the gate once both savers wait at it.
    HANDLE ready = CreateFileA(argv[5], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 3;
    CloseHandle(ready);
    if (WaitForSingleObject(gate, 60000) != WAIT_OBJECT_0) return 3;
    CloseHandle(gate);
    scheduler::TEventStore store;
    store.EventsDir = argv[1];
    const vcl::TDateTime moment = vcl::EncodeDateTime(2025, 3, 5, 11, 5, 30, 0);
    for (int n = 1; n <= std::atoi(argv[3]); ++n) {
        scheduler::TScheduleRec schedule;
        scheduler::TEventKeys keys;
        schedule.TaskName = std::string(argv[2]) + " " + std::to_string(n);
        if (!store.SaveNewEvent(moment, schedule, keys, false)) return 4;
    }
    return 0;
}
