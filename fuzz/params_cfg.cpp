// bandlister's params.cfg.
#include "Params.h"

#include "FuzzSupport.h"

// Each input becomes the whole params.cfg. The result is ignored, so only crashes or sanitizer
// reports count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratch("params.cfg", std::string(reinterpret_cast<const char*>(data), size));
    bands::BandState state;
    (void)bands::ReadParams(state, path);
    return 0;
}
