// Command lines as the programs split them.
#include "rtl/CommandLine.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)vcl::SplitCommandLine(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
