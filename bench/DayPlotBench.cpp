// dailycurves: reading a whole day's light-curve file and rendering it to PNG.
#include "Bench.h"

#include "Lcbicone.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Registers the "dailycurves" bench "render a day". It writes a ten-channel file of 10,000 rows
// and times its raw read against LoadDayCurve by turns. It splits the load into a first read and a
// parse into reused storage, then times drawing alone and drawing with the PNG written.
STATION_BENCH("dailycurves", "render a day", "load and render a full day (10,000 rows)") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "station-bench-dailycurves";
    fs::create_directories(dir);
    dailycurves::PlotSettings s;
    // Both folders end in a slash, so the file names appended to LcPath land in the temp folder,
    // and the images go there too.
    s.ImageDir = s.LcPath = dir.string() + "/";
    s.TitleComment = "BENCH";
    s.YScaleMin = -5;
    s.YScaleMax = 35;
    s.YScaleTicks = 8;
    s.ImageWidth = 800;
    s.ImageHeight = 496;
    s.AdcDivider = 4;
    {
        // The name carries the date passed as {2024, 3, 7} below. The enclosing block closes the
        // stream, which flushes it before anything reads the file.
        std::ofstream f(s.LcPath + "LC20240307_SFU_BENCH.txt", std::ios::binary);
        f << "Time_UT,45.5MHz,150.2MHz,245.0MHz,327.0MHz,408.0MHz,610.0MHz,1415.0MHz,2695.0MHz,4995.0MHz,"
             "8800.0MHz\r\nTime,CH1,CH2,CH3,CH4,CH5,CH6,CH7,CH8,CH9,CH10\r\n";
        char line[200];
        for (int i = 0; i < 10000; ++i) {
            // t runs from 0 toward 24 in steps of 0.0024; for example, i = 5000 gives 12.00000.
            const double t = 24.0 * i / 10000;
            std::snprintf(line, sizeof line, "%.5f", t);
            f << line;
            for (int k = 0; k < 10; ++k) {
                // Channel k swings by 5 around 3k. Channel 9 therefore stays within 22..32, inside
                // the -5..35 Y scale set above.
                std::snprintf(line, sizeof line, ",%.2f", 3 * k + 5 * std::sin(t / 3 + k));
                f << line;
            }
            f << "\r\n";
        }
    }
    const std::string file = s.LcPath + "LC20240307_SFU_BENCH.txt";
    std::size_t bytes = 0;
    const auto readRaw = [&] {
        // Reset on each call, so bytes is one pass over the file rather than a sum over the many
        // timed runs.
        bytes = 0;
        std::vector<char> buf(1 << 16);
        if (std::FILE* f = std::fopen(file.c_str(), "rb")) {
            for (std::size_t n; (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;)
                bytes += n;
            std::fclose(f);
        }
    };
    const double rawCpu = bench::CpuSeconds(readRaw, 10);
    dailycurves::DayCurve day;
    std::size_t rows = 0;
    const auto loadDay = [&] {
        dailycurves::LoadDayCurve(day, s, {2024, 3, 7}, true);
        rows = day.DayRows.Samples();
    };
    const auto [raw, load] = bench::SecondsByTurns(readRaw, loadDay, 20);
    const double loadCpu = bench::CpuSeconds(loadDay, 10);
    // The phases: a first load, whose storage is new (under Wine fresh large
    // blocks cost more than the parse), and the parse of bytes in memory into
    // reused storage.
    station::LightCurveReadOptions options;
    options.channels = dailycurves::kChannels;
    options.maxSamples = dailycurves::kDaySamples;
    float freq[dailycurves::kChannels] = {};
    const double firstLoad = bench::Seconds([&] { (void)station::ReadLightCurveFile(file, options, freq); }, 10);
    station::LightCurve parsed;
    // Parses day.FileBytes, so it has to run after loadDay has filled day. parsed is declared
    // outside the lambda and is reused by all 10 runs.
    const double parse = bench::Seconds([&] { station::ReadLightCurveText(day.FileBytes, options, freq, parsed); }, 10);
    std::string error;
    const double render = bench::Seconds([&] { error = dailycurves::RenderDayPlot(day, s).Error; });
    const double draw = bench::Seconds([&] { dailycurves::DrawDayPlot(day, s); });
    std::printf("  raw read of the file (%.2f MB): %.3f ms  (cpu %.3f ms)\n", bytes / 1e6, raw * 1e3,
                rawCpu * 1e3);
    std::printf("  load %zu rows: %.2f ms  (cpu %.3f ms; %.1f times the raw read; storage reused, as each reload)\n",
                rows, load * 1e3, loadCpu * 1e3, load / raw);
    std::printf("    first load, new storage: %.2f ms; parse of the bytes in memory: %.2f ms (%zu rows)\n",
                firstLoad * 1e3, parse * 1e3, parsed.Samples());
    std::printf("  draw: %.2f ms\n  draw and write PNG: %.2f ms%s%s\n", draw * 1e3, render * 1e3,
                error.empty() ? "" : "  error: ", error.c_str());
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing at the end of the bench.
    fs::remove_all(dir, ec);
}
