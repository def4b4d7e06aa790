// fluxview's settings and a day's light curve through to the plot request.
#include "FluxData.h"

#include "FuzzSupport.h"

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const fluxview::PlotConfig config = fluxview::ReadPlotConfig(fuzz::WriteScratch("fluxview.cfg", bytes));
    fluxview::PlotGeometry geometry(1280, 1024);
    geometry.SetSize(config.PlotSizeIndex);
    geometry.PlaceInLowerRightCorner();

    static fluxview::CurveData curve; // 40000 samples a channel: made once
    const bool read = fluxview::ReadLightCurve(fuzz::WriteScratch("LC20250621_SFU_VESK.txt", bytes), curve);
    for (auto output : {fluxview::Output::Screen, fluxview::Output::Pdf}) {
        const fluxview::PlotRequest r = fluxview::MakePlotRequest(
            curve, config.CurveDir + "LC.txt", read, "SFU", config.PlotOutputDir, output, config.CurveDir);
        // The kit gets axes it can draw on, whatever the file holds.
        if (!std::isfinite(r.xFrom) || !std::isfinite(r.xTo) || !std::isfinite(r.xStep) || r.xFrom < 0 ||
            r.xTo > 25 || std::fabs(r.yFrom) > fluxview::kAxisLimit ||
            std::fabs(r.yTo) > fluxview::kAxisLimit || !std::isfinite(r.yStep))
            __builtin_trap();
    }
    return 0;
}
