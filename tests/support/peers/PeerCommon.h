// Small helpers the peer stand-ins share: where they keep their records.
#pragma once

#include <windows.h>

#include <string>

namespace peer {

// The program's own path without its extension, e.g. "C:\dir\Tickrun".
inline std::string SelfBase() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string p(path, n);
    auto dot = p.find_last_of('.');
    auto slash = p.find_last_of('\\');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) p.resize(dot);
    return p;
}

inline std::string SelfDir() {
    std::string base = SelfBase();
    auto slash = base.find_last_of('\\');
    return slash == std::string::npos ? "." : base.substr(0, slash);
}

// Arguments as written, without the program's own name.
inline std::string ArgsTail() {
    const char* p = GetCommandLineA();
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
        if (*p == '"') quoted = !quoted;
        ++p;
    }
    while (*p == ' ' || *p == '\t') ++p;
    return p;
}

// Appends one line; opened and closed each time so a reader sees it at once.
inline void AppendLine(const std::string& file, const std::string& line) {
    HANDLE h = CreateFileA(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    std::string text = line + "\r\n";
    DWORD written = 0;
    WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(h);
}

inline bool Exists(const std::string& file) { return GetFileAttributesA(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

} // namespace peer
