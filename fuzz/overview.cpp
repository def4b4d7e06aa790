// Overview spectra through bandlister's public readers: one file as the current
// spectrum, and the same file averaged.
#include "Overview.h"

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::WriteScratch("OVS_fuzz.prn", std::string(reinterpret_cast<const char*>(data), size));
    static bands::BandState state;
    (void)bands::ReadOverview(state, fuzz::ScratchDir() + "/OVS_fuzz.prn");
    (void)bands::IntegrateSelected(state, {"OVS_fuzz.prn", "OVS_fuzz.prn"}, fuzz::ScratchDir());
    return 0;
}
