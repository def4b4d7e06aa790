// Daily light curves through the public reader, in both layouts.
#include "LightCurve.h"

#include <cstdint>
#include <sstream>

// Each input drives one read: the first byte chooses the read options and the remaining bytes are
// the file text.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    station::LightCurveReadOptions options;
    // The channel count, the sample limit (1 to 200) and the layout bit all come from this one
    // byte, so they vary together. The count ranges from 0 to kLightCurveMaxChannels.
    options.channels = data[0] % (station::kLightCurveMaxChannels + 1);
    options.maxSamples = 1 + data[0] % 200;
    options.layout = data[0] & 0x80 ? station::LightCurveLayout::FirstTwoLinesNoData
                                    : station::LightCurveLayout::SkipLineAfterHeader;
    std::istringstream in(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    float freq[station::kLightCurveMaxChannels] = {};
    station::LightCurve curve = station::ReadLightCurve(in, options, freq);
    // Reading the last channel of every sample reaches the highest column index the reader
    // reported. This is skipped when no channel was read.
    if (curve.channels > 0)
        for (size_t i = 0; i < curve.Samples(); ++i)
            (void)curve.Value(i, curve.channels - 1);
    return 0;
}
