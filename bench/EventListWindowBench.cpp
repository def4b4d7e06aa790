// scheduler: the list window's first load (the quick pass, then the rest, every
// row in the list view with its next run) against reading the same files' bytes.
#include "Bench.h"
#include "EventFiles.h"

#include "unmain.h"

#include "win/Files.h"
#include "win/Forms.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void LoadListWindow(int count) {
    namespace fs = std::filesystem;
    // The program's folder: its Events folder holds the files.
    const fs::path home = fs::temp_directory_path() / ("station_bench_listwindow_" + std::to_string(count));
    fs::remove_all(home);
    fs::create_directories(home);
    std::size_t bytes = 0;
    const fs::path made = bench::WriteEventFolder("station_bench_listwindow_events", count, bytes);
    fs::rename(made, home / "Events");
    std::ofstream(home / "Preferences.ini", std::ios::binary) << "[Preferences]\r\nIndexColumn=3\r\n";
    const std::string folder = (home / "Events").string();

    std::size_t sink = 0;
    double raw = bench::Seconds([&] { sink += bench::ReadEventFolderRaw(folder); });

    TStartRequest request = ReadStartRequest({}, true);
    request.ProgramFile = (home / "scheduler.exe").string();
    int rows = 0, withNextRun = 0;
    double create = 0, load = 1e300;
    // Best of three first loads, each in a new window (its creation is timed apart).
    for (int run = 0; run < 3; ++run) {
        auto form = vcl::MakeForm<TfmReminder>(nullptr, request);
        const double once = bench::Seconds(
            [&] {
                // As the first load does it: the quick pass, then the rest.
                if (!form->RefreshEventList(false, false)) {
                    form->FClearSelection = true;
                    form->RefreshEventList(true, false);
                    form->FClearSelection = false;
                }
            },
            1);
        load = std::min(load, once);
        vcl::TListItems& items = form->ListView1->Items();
        rows = items.Count();
        withNextRun = 0;
        for (int i = 0; i < rows; ++i) withNextRun += items[i]->SubItems().Count() > 2;
    }
    create = bench::Seconds([&] { vcl::MakeForm<TfmReminder>(nullptr, request); }, 1);

    std::printf("  %d event files, %.1f MB: read bytes %.3f s, list window first load %.3f s (%d rows, %d with next "
                "run), ratio %.1f; the window's creation before it %.3f s\n",
                count, bytes / 1e6, raw, load, rows, withNextRun, load / raw, create);
    if (sink == 0) std::printf("  (nothing read)\n");
    fs::remove_all(home);
}

} // namespace

STATION_BENCH("scheduler", "list window", "the list window's first load of 10,000 events, against reading their bytes") {
    LoadListWindow(10000);
}
