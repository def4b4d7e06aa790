// shellpin: makes one Windows shortcut (.lnk) from its command line and ends.
#include "ShellPinOptions.h"

#include <windows.h>
#include <objbase.h>
#include <shlobj.h>

#include <cstdio>
#include <string>

namespace {

// Flushes after each text, so redirected output holds it at once.
void Print(const char* text) {
    std::fputs(text, stdout);
    std::fflush(stdout);
}

HRESULT MakeShortcut(const std::string& target, const std::string& arguments, const std::string& workDir,
                     const std::string& shortcut, const char* icon) {
    // A target ending in a backslash names a folder, and it becomes the current folder, so a
    // relative shortcut file is written inside it; when it cannot be entered, it is created one
    // level deep.
    if (!target.empty() && target.back() == '\\' && !SetCurrentDirectoryA(target.c_str())) {
        DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND) Print("Verzeichnis nicht da, lege Verzeichnis an...\r\n");
        // Access denied returns 0 before any shortcut is made.
        if (err == ERROR_ACCESS_DENIED) {
            Print("Zugriff verweigert...\r\n");
            return 0;
        }
        // CreateDirectoryA makes only the last level; a missing parent fails here with its error
        // code, for example 3, and no shortcut is written.
        if (!CreateDirectoryA(target.c_str(), nullptr)) {
            std::printf("Fehler %d bei CreateDirectory()\r\n", static_cast<int>(GetLastError()));
            std::fflush(stdout);
            return 0;
        }
    }
    IShellLinkA* link = nullptr;
    HRESULT hr = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                  reinterpret_cast<void**>(&link));
    if (FAILED(hr)) return hr;
    link->SetPath(target.c_str());
    // icon is null when no -i: value was given, as main passes it.
    link->SetIconLocation(icon, 0);
    link->SetArguments(arguments.c_str());
    link->SetWorkingDirectory(workDir.c_str());
    IPersistFile* file = nullptr;
    hr = link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file));
    if (SUCCEEDED(hr)) {
        WCHAR wide[MAX_PATH];
        // The shortcut name goes from the ANSI code page into at most MAX_PATH wide characters; a
        // failed conversion becomes the returned HRESULT instead of a save.
        if (MultiByteToWideChar(CP_ACP, 0, shortcut.c_str(), -1, wide, MAX_PATH) == 0)
            hr = HRESULT_FROM_WIN32(GetLastError());
        else
            hr = file->Save(wide, TRUE);
        file->Release();
    }
    link->Release();
    return hr;
}

} // namespace

// The exit code is 1 for the usage text and after any attempt, whatever MakeShortcut returned; it
// is 0 only when COM does not start.
int main(int argc, char** argv) {
    shellpin::Options opts;
    // Without a target or a shortcut file there is nothing to make.
    if (!shellpin::ParseOptions(argc, argv, opts) || opts.target.empty() || opts.shortcut.empty()) {
        Print(shellpin::kUsage);
        return 1;
    }
    if (FAILED(CoInitialize(nullptr))) {
        Print("Fehler\n\n");
        return 0;
    }
    MakeShortcut(opts.target, opts.arguments, opts.workDir, opts.shortcut,
                 opts.icon.empty() ? nullptr : opts.icon.c_str());
    CoUninitialize();
    return 1;
}
