// The few file-system calls of dailycurves, in the system's 8-bit code page.
#pragma once

#include <cstddef>
#include <string>

namespace dailycurves {

bool FileExists(const std::string& path); // a file, not a folder
bool DirectoryExists(const std::string& path);

// Writes the bytes under a temporary name beside the file, then renames it over
// the file: a reader (a web server) sees the old file or the new one, never a
// part. Returns "" or what failed; on failure the old file is left as it was.
std::string ReplaceFileContents(const std::string& path, const void* data, std::size_t size);

} // namespace dailycurves
