// Closing a file written through the C library. The Windows C runtime's fclose
// returns 0 even when the flush inside it failed (a full disk), which would
// report a cut file as written: the flush is asked first.
#pragma once

#include <cstdio>

namespace station {

// True when everything written reached the system and the file closed.
inline bool CloseWrittenFile(std::FILE* f) {
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    return std::fclose(f) == 0 && flushed;
}

} // namespace station
