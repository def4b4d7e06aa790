// Pieces of Windows paths: '\' separates folders, ':' ends a drive.
#pragma once

#include <string>

namespace vcl {

std::string ExtractFilePath(const std::string& path); // up to and with the last '\' or ':'
std::string ExtractFileDir(const std::string& path);  // the same without a last '\' unless a root
std::string ExtractFileName(const std::string& path); // after the last '\' or ':'
std::string ExtractFileExt(const std::string& path);  // ".ext" of the name, or empty
std::string ChangeFileExt(const std::string& path, const std::string& extension);
std::string IncludeTrailingPathDelimiter(const std::string& path);
std::string ExcludeTrailingPathDelimiter(const std::string& path);

} // namespace vcl
