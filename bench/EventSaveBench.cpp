// scheduler: what a change of an event file costs against the floor: the same
// bytes written to a new file, flushed and moved over the old one. A single key
// (the enable switch) and a whole save (the editor's), with 1, 100 and 1,000
// events in the folder. The ratios are what count.
#include "Bench.h"
#include "EventFiles.h"

#include "core/WholeFiles.h"
#include "core/EventStore.h"

#include "rtl/DateUtils.h"

#include <windows.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

constexpr int Batch = 20; // changes per timed run: one takes about a millisecond

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The floor: the bytes written to a new file beside the event file, flushed and moved over it.
void WriteAndMove(const std::string& path, const std::string& bytes) {
    const std::string temp = scheduler::TempPathBeside(path);
    HANDLE file =
        CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    FlushFileBuffers(file);
    CloseHandle(file);
    MoveFileExA(temp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

void ChangeCosts(int count) {
    namespace fs = std::filesystem;
    std::size_t bytes = 0;
    const fs::path dir =
        bench::WriteEventFolder("station_bench_saves_" + std::to_string(count), count, bytes);
    scheduler::TEventStore store;
    store.EventsDir = dir.string();
    store.UserName = "observer";
    // The folder's first event, a reminder, saved once so that the file has the writer's form.
    const vcl::TDateTime cronID = vcl::EncodeDateTime(2024, 1, 1, 0, 0, 0, 0);
    const std::string path = store.EventFilePath(cronID);
    scheduler::TScheduleRec schedule;
    scheduler::TEventKeys keys;
    store.ReadEventFile(cronID, schedule, keys);
    keys.Text = {"Check the receiver", "Look at the day's light curves"};
    if (!store.SaveEvent(cronID, schedule, keys, false)) std::printf("  (the first save failed)\n");

    int turn = 0;
    store.WriteEventEnabled(cronID, false, false);
    const std::string switched = FileBytes(path);
    const auto [single, singleFloor] = bench::SecondsByTurns(
        [&] {
            for (int i = 0; i < Batch; ++i)
                store.WriteEventEnabled(cronID, ++turn % 2 == 0, false);
        },
        [&] {
            for (int i = 0; i < Batch; ++i)
                WriteAndMove(path, switched);
        },
        15);

    const std::string saved = FileBytes(path);
    const auto [whole, wholeFloor] = bench::SecondsByTurns(
        [&] {
            for (int i = 0; i < Batch; ++i) {
                schedule.TaskName = ++turn % 2 ? "Station job A" : "Station job B";
                store.SaveEvent(cronID, schedule, keys, false);
            }
        },
        [&] {
            for (int i = 0; i < Batch; ++i)
                WriteAndMove(path, saved);
        },
        15);

    std::printf(
        "  %4d events: single key %.2f ms (floor %.2f ms) ratio %.2f; whole save %.2f ms (floor %.2f ms) "
        "ratio %.2f\n",
        count, single * 1000 / Batch, singleFloor * 1000 / Batch, single / singleFloor, whole * 1000 / Batch,
        wholeFloor * 1000 / Batch, whole / wholeFloor);
    std::fflush(stdout);
    fs::remove_all(dir);
}

} // namespace

STATION_BENCH("scheduler", "event file changes", "the enable switch and a whole save against the floor") {
    for (int count : {1, 100, 1000})
        ChangeCosts(count);
}
