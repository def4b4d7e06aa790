// Reading and averaging overview spectra (bandlister's "Integrate") against
// reading the same bytes raw.
#include "Bench.h"

#include "Overview.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

// Registers the "bands" bench "spectra". The body times raw reads of 100 identical files against
// IntegrateSelected averaging them. It then splits the averaging into a read-and-parse on one
// thread and the parse of one file already in memory.
STATION_BENCH("bands", "spectra", "read and average 100 overview spectra") {
    namespace fs = std::filesystem;
    const int files = 100;
    fs::path dir = fs::temp_directory_path() / "station_bench_bands";
    // Clearing the folder first keeps files from an aborted run out of it, so it holds only the
    // files written below.
    fs::remove_all(dir);
    fs::create_directories(dir);

    std::string text = "Frequency[MHz];Amplitude RX1[mV]\r\n";
    // Frequencies step by 0.0625 from 45.0; for example, k = 16 gives 46.0000. The amplitude stays
    // within 900.0 plus 0.37 times 0..1299, which is 900.00 to 1380.63.
    for (int k = 0; k < bands::OvsPoints; ++k)
        text += bands::Format("%8.4lf;%8.4lf\r\n", 45.0 + k * 0.0625, 900.0 + (k * 7919) % 1300 * 0.37);
    std::vector<std::string> names;
    for (int i = 0; i < files; ++i) {
        names.push_back(bands::Format("OVS%03i.prn", i));
        bands::WriteWholeFile((dir / names.back()).string(), text);
    }
    // Megabytes are counted as 10^6 bytes. Every file holds the same text, so the total is its
    // size times the file count.
    const double megabytes = static_cast<double>(text.size()) * files / 1e6;

    // sink counts every byte read raw. It stays zero only if no file opened or all were empty, and
    // the printout then says "NOT READ".
    std::size_t sink = 0;
    const auto readRaw = [&] {
        std::vector<char> buf(1 << 16);
        for (const auto& name : names) {
            std::FILE* f = std::fopen((dir / name).string().c_str(), "rb");
            if (!f) continue;
            std::size_t n;
            while ((n = std::fread(buf.data(), 1, buf.size(), f)) > 0)
                sink += n;
            std::fclose(f);
        }
    };
    const double rawCpu = bench::CpuSeconds(readRaw);

    bands::BandState state;
    bool written = false;
    const auto average = [&] { written = bands::IntegrateSelected(state, names, dir.string()).written; };
    // The first averaging starts the worker threads; the later ones find them.
    const double first = bench::Seconds(average, 1);
    // These run by turns after the warm-up above, so neither the raw nor the averaged figure
    // includes starting the workers.
    const auto [raw, averaged] = bench::SecondsByTurns(readRaw, average);
    const double averagedCpu = bench::CpuSeconds(average);

    // The phases: every file read and parsed on this thread alone, and the
    // parse of one file's bytes already in memory.
    bands::OverviewFile file;
    const double oneThread = bench::Seconds([&] {
        for (const auto& name : names)
            bands::ReadOverviewFile((dir / name).string(), file, 120);
    });
    // Parses what the last ReadOverviewFile call left in file, so it must follow the loop above.
    // Complete() in the printout checks that same result.
    const double parseOne = bench::Seconds([&] { bands::ParseOverviewText(file); }, 10);

    std::printf("  raw read:         %8.1f MB/s  %8.1f spectra/s  (%.1f MB, %s; cpu %.1f ms)\n", megabytes / raw,
                files / raw, megabytes, sink > 0 ? "read" : "NOT READ", rawCpu * 1e3);
    std::printf("  read and average: %8.1f MB/s  %8.1f spectra/s  (%s; %.2f of the raw read rate; cpu %.1f ms "
                "on all threads)\n",
                megabytes / averaged, files / averaged, written ? "written" : "NOT WRITTEN", raw / averaged,
                averagedCpu * 1e3);
    std::printf("    first averaging, which starts the workers: %.1f ms\n", first * 1e3);
    std::printf("    read and parse on one thread: %.1f ms; parse of one file in memory: %.3f ms (%s)\n",
                oneThread * 1e3, parseOne * 1e3, file.Complete() ? "complete" : "NOT COMPLETE");
    fs::remove_all(dir);
}
