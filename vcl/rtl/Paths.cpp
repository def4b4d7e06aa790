/*
 * Splits Windows path text at its last '\' or ':' into a folder part and a name. An extension is
 * looked for only after that point. Nothing here touches the file system.
 */
#include "rtl/Paths.h"

namespace vcl {

namespace {

// Position just after the last folder or drive delimiter; 0 when there is none.
size_t NameStart(const std::string& path) {
    size_t pos = path.find_last_of("\\:");
    return pos == std::string::npos ? 0 : pos + 1;
}

size_t ExtensionStart(const std::string& path) {
    size_t dot = path.find_last_of('.');
    // A dot in a folder name does not count: in "C:\a.b\c" the dot lies before the name, so the
    // extension is empty.
    return dot == std::string::npos || dot < NameStart(path) ? path.size() : dot;
}

} // namespace

std::string ExtractFilePath(const std::string& path) {
    return path.substr(0, NameStart(path));
}

std::string ExtractFileDir(const std::string& path) {
    size_t n = NameStart(path);
    // Drops the last '\' unless it ends a root: "C:\dir\f" gives "C:\dir", but "C:\f" gives "C:\"
    // and "\f" gives "\".
    if (n > 1 && path[n - 1] == '\\' && path[n - 2] != '\\' && path[n - 2] != ':') --n;
    return path.substr(0, n);
}

std::string ExtractFileName(const std::string& path) {
    return path.substr(NameStart(path));
}
std::string ExtractFileExt(const std::string& path) {
    return path.substr(ExtensionStart(path));
}

std::string ChangeFileExt(const std::string& path, const std::string& extension) {
    return path.substr(0, ExtensionStart(path)) + extension;
}

std::string IncludeTrailingPathDelimiter(const std::string& path) {
    return !path.empty() && path.back() == '\\' ? path : path + '\\';
}

std::string ExcludeTrailingPathDelimiter(const std::string& path) {
    return !path.empty() && path.back() == '\\' ? path.substr(0, path.size() - 1) : path;
}

} // namespace vcl
