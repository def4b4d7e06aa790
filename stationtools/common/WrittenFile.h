// Files the station tools write for other programs to read at any moment (the
// schedule, frequency programs, averaged spectra, the daily PNG).
#pragma once

#include <cstdio>
#include <string>

namespace station {

// True when everything written reached the system and the file closed. The
// Windows C runtime's fclose returns 0 even when the flush inside it failed (a
// full disk), which would report a cut file as written: the flush is asked first.
inline bool CloseWrittenFile(std::FILE* f) {
    const bool flushed = std::fflush(f) == 0 && !std::ferror(f);
    return std::fclose(f) == 0 && flushed;
}

// Puts the bytes in place of the file: written under "<path>.tmp" beside it and
// renamed over it in one step, so that a reader sees the old file or the new
// one, never a part, and a write that fails (a full disk) leaves the old one.
// False when the file was not replaced, with the system's reason in *reason;
// the temporary never stays behind.
bool ReplaceFileContents(const std::string& path, const std::string& bytes, std::string* reason = nullptr);

// The variable that names a test's stand-in for a disk with little room: a file
// holding how many bytes of a temporary reach the disk (no such file: all of
// them); a write beyond them fails as on a full disk.
inline constexpr char TestRoomVariable[] = "STATION_TEST_ROOM";

} // namespace station
