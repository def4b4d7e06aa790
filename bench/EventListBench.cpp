// scheduler: loading the event list (search, every file read, next runs) against
// reading the same files' bytes. The ratio is what counts.
#include "Bench.h"
#include "EventFiles.h"

#include "core/EventList.h"
#include "core/StoredForms.h"

#include "rtl/DateUtils.h"
#include "rtl/Paths.h"
#include "win/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// Writes count event files and times reading their bytes raw. It then times a full list load that
// builds one row per found file, and the folder search alone, and prints the load-to-raw ratio.
void LoadList(int count) {
    namespace fs = std::filesystem;
    std::size_t bytes = 0;
    const fs::path dir = bench::WriteEventFolder("station_bench_events_" + std::to_string(count), count, bytes);
    const std::string folder = dir.string();

    std::size_t sink = 0;
    // sink gathers bytes and found-file counts, so a folder that yields nothing shows up as
    // "(nothing read)".
    double raw = bench::Seconds([&] { sink += bench::ReadEventFolderRaw(folder); });

    std::size_t shown = 0;
    double load = bench::Seconds([&] {
        scheduler::TEventList list;
        list.EventsDir = folder;
        list.FindAllEventFiles();
        // Each found line is split into a path and a stamp. A row gets the bare file name and that
        // stamp, and FillEventRows(true) then runs over all the rows.
        for (const std::string& line : list.FoundFiles) {
            std::string path, stamp;
            scheduler::TEventList::SplitFoundFile(line, path, stamp);
            scheduler::TEventInfo row;
            row.FileName = vcl::ExtractFileName(path);
            row.FileStamp = stamp;
            list.EventRows.push_back(row);
        }
        list.FillEventRows(true);
        // Reset inside the lambda because Seconds runs it three times. A row counts as shown when
        // FillEventRows left it with a type name.
        shown = 0;
        for (const auto& row : list.EventRows)
            shown += !row.TypeName.empty();
    });

    // The folder search alone: the list window runs it twice on its first load.
    double search = bench::Seconds([&] {
        scheduler::TEventList list;
        list.EventsDir = folder;
        list.FindAllEventFiles();
        sink += list.FoundFiles.size();
    });

    std::printf("  %d event files, %.1f MB: read bytes %.3f s, load list %.3f s (%zu rows), ratio %.1f; of it the "
                "folder search %.3f s\n",
                count, bytes / 1e6, raw, load, shown, load / raw, search);
    if (sink == 0) std::printf("  (nothing read)\n");
    fs::remove_all(dir);
}

} // namespace

STATION_BENCH("scheduler", "load a list of 1,000", "load a list of 1,000 events, against reading their bytes") {
    LoadList(1000);
}

STATION_BENCH("scheduler", "load a list of 10,000", "load a list of 10,000 events, against reading their bytes") {
    LoadList(10000);
}
