// fluxview: reading a full day's light-curve file and plotting it with the
// plotting kit to PNG and to PDF.
#include "Bench.h"

#include "FluxData.h"
#include "Plottunit.h"
#include "plotkit/Plotkit.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <vector>

// Registers the "fluxview" bench "plot a day". It writes a three-channel file of 10,000 rows,
// times ReadLightCurve, and then times one TPlotter drawing the curves to PNG and to PDF.
STATION_BENCH("fluxview", "plot a day", "plot a full day (10,000 rows) to PNG and PDF") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "station-bench-fluxview";
    fs::create_directories(dir);
    const std::string file = (dir / "LC20240307_SFU_BENCH.txt").string();
    {
        std::ofstream f(file, std::ios::binary);
        f << "Time_UT,45.5MHz,150.2MHz,245.0MHz\r\nTime,CH1,CH2,CH3\r\n";
        char line[200];
        for (int i = 0; i < 10000; ++i) {
            const double t = 24.0 * i / 10000;
            // Each row holds t and three sine channels around 20, 15 and 10, each with amplitude
            // 5; at t = 0 the row is 0.00000,20.00,15.00,10.00.
            std::snprintf(line, sizeof line, "%.5f,%.2f,%.2f,%.2f\r\n", t, 20 + 5 * std::sin(t), 15 + 5 * std::sin(t / 2),
                          10 + 5 * std::sin(t / 3));
            f << line;
        }
    }
    fluxview::CurveData data;
    // data is read here, best of three, and every plot below draws from it.
    const double load = bench::Seconds([&] { fluxview::ReadLightCurve(file, data); });
    fluxview::PlotGeometry geometry(1280, 1024);
    geometry.SetSize(2);
    TPlotter plotter(geometry);
    plotter.Init();
    // Each call builds a fresh request for the chosen output and sets every plotter field from it,
    // so the PNG and PDF runs share one plotter.
    auto plot = [&](fluxview::Output output) {
        const fluxview::PlotRequest r =
            fluxview::MakePlotRequest(data, file, true, "SFU", dir.string() + "/", output, "2");
        plotter.SetXData(data.CurveTime.data());
        plotter.SetYData1(data.CurveValue1.data());
        plotter.SetYData2(data.CurveValue2.data());
        plotter.SetYData3(data.CurveValue3.data());
        plotter.SetCurvePoints(r.points);
        plotter.SetXRange(r.xFrom, r.xTo, r.xStep);
        plotter.SetYRange(r.yFrom, r.yTo, r.yStep);
        plotter.SetPlotTitle(r.title);
        plotter.SetXAxisName(r.xName);
        plotter.SetYAxisName(r.yName);
        plotter.SetPlotFile(r.file);
        plotter.SetCurveThickness(r.thickness);
        plotter.SetOutputFormat(r.format);
        plotter.DrawCurves();
    };
    const double png = bench::Seconds([&] { plot(fluxview::Output::Png); });
    // LastError is read straight after the PNG runs, before the PDF runs can change it.
    const std::string pngError = plotkit::LastError();
    std::vector<double> pdfs;
    for (int i = 0; i < 7; ++i) pdfs.push_back(bench::Seconds([&] { plot(fluxview::Output::Pdf); }));
    std::sort(pdfs.begin(), pdfs.end());
    // Each of the seven figures is itself the best of three runs. Sorted, index 7 / 2 = 3 is the
    // fourth, which is the median.
    const double pdf = pdfs[pdfs.size() / 2];
    const std::string pdfError = plotkit::LastError();
    std::printf("  read %d rows: %.2f ms\n  plot %dx%d PNG: %.2f ms%s%s\n  plot PDF (median of 7): %.2f ms%s%s\n", data.PointCount,
                load * 1e3, plotter.WindowWidth, plotter.WindowHeight, png * 1e3,
                pngError.empty() ? "" : "  error: ", pngError.c_str(), pdf * 1e3, pdfError.empty() ? "" : "  error: ",
                pdfError.c_str());
    // bench/matplotlib_pdf.py measures matplotlib on the same day; bench/pdf-against-matplotlib.sh
    // runs both and hands its figure over.
    if (const char* baseline = std::getenv("STATION_BENCH_MATPLOTLIB_MS"); baseline && std::atof(baseline) > 0)
        std::printf("  PDF against matplotlib's %.2f ms: %.2fx its speed\n", std::atof(baseline),
                    std::atof(baseline) / (pdf * 1e3));
    std::error_code ec;
    // The error_code overload keeps a failed removal from throwing.
    fs::remove_all(dir, ec);
}
