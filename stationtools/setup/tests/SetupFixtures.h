// What the installer's tests share: a faked kit, a spare drive letter of the
// Wine session mapped onto a sandbox folder, and a desktop of the test's own.
#pragma once

#include "StationFiles.h"

#include "Harness.h"

#include <string>

namespace setup_fixtures {

using namespace harness;

// A unix program run from Wine, for what Win32 cannot do here.
inline bool RunUnix(const std::string& line) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = line;
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 60000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return true;
}

inline std::string UnixPath(const std::string& path) {
    using Fn = char*(CDECL*)(LPCWSTR);
    auto fn = reinterpret_cast<Fn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (!fn) return "";
    WCHAR wide[MAX_PATH];
    MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide, MAX_PATH);
    char* unix = fn(wide);
    if (!unix) return "";
    std::string out = unix;
    HeapFree(GetProcessHeap(), 0, unix);
    return out;
}

// A spare drive letter of the Wine session pointing at a folder while it lives.
// Files are reached through the link in the prefix's drive folder; the drive
// list (GetLogicalDrives, a drive box) comes from the object manager, which
// learns of the drive from DefineDosDevice.
class TempDrive {
  public:
    explicit TempDrive(const std::string& folder) {
        std::string drives = UnixPath("C:\\"); // ".../dosdevices/c:/"
        std::string target = UnixPath(folder);
        if (drives.size() < 4 || target.empty()) return;
        drives.resize(drives.size() - 3);
        for (char c = 'r'; c <= 'y'; ++c) {
            std::string root = std::string(1, c) + ":\\";
            if (GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES ||
                (GetLogicalDrives() & (1u << (c - 'a'))))
                continue;
            link_ = drives + c + ":";
            RunUnix("Z:\\bin\\ln -s \"" + target + "\" \"" + link_ + "\"");
            // Wine looks at its drive links again only about once a second.
            if (!WaitUntil([&] { return GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES; },
                           ReplyWait, 100ms))
                break;
            device_ = std::string(1, static_cast<char>(c - 'a' + 'A')) + ":";
            deviceTarget_ = "\\??\\" + folder;
            if (DefineDosDeviceA(DDD_RAW_TARGET_PATH, device_.c_str(), deviceTarget_.c_str())) letter_ = c;
            break;
        }
    }
    ~TempDrive() {
        if (letter_)
            DefineDosDeviceA(DDD_RAW_TARGET_PATH | DDD_REMOVE_DEFINITION | DDD_EXACT_MATCH_ON_REMOVE,
                             device_.c_str(), deviceTarget_.c_str());
        if (!link_.empty()) RunUnix("Z:\\bin\\rm -f \"" + link_ + "\"");
    }
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;
    char Letter() const { return letter_; }

  private:
    char letter_ = 0;
    std::string link_, device_, deviceTarget_;
};

// The user's profile (and so the desktop) of the commands the installer starts.
class Profile {
  public:
    explicit Profile(const std::string& dir) : dir_(dir) {
        CreateDirectoryA(dir.c_str(), nullptr);
        CreateDirectoryA(Desktop().c_str(), nullptr);
        char old[MAX_PATH];
        DWORD n = GetEnvironmentVariableA("USERPROFILE", old, MAX_PATH);
        if (n > 0 && n < MAX_PATH) old_ = old;
        SetEnvironmentVariableA("USERPROFILE", dir.c_str());
    }
    ~Profile() { SetEnvironmentVariableA("USERPROFILE", old_.empty() ? nullptr : old_.c_str()); }
    Profile(const Profile&) = delete;
    Profile& operator=(const Profile&) = delete;
    std::string Desktop() const { return dir_ + "\\Desktop"; }

  private:
    std::string dir_, old_;
};

inline void MakeFolders(const std::string& path) {
    for (std::size_t i = path.find('\\', 3); i != std::string::npos; i = path.find('\\', i + 1))
        CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

inline void Put(const std::string& kit, const std::string& file, const std::string& text = "kit file") {
    std::string path = kit + "\\" + file;
    MakeFolders(path.substr(0, path.find_last_of('\\')));
    WriteFile(path, text);
}

inline std::string Fixture(const std::string& name) {
    std::string bytes;
    station::ReadFileBytes(std::string(STATION_SETUP_FIXTURES) + "/" + name, bytes);
    return bytes;
}

// A kit with a file or two in each of its folders.
inline void MakeKit(const std::string& kit) {
    for (const char* f : {"Application\\sorvanta.exe",
                          "FrequencyGenerator\\bandlister.exe",
                          "FrequencyGenerator\\OVS_20240305.prn",
                          "AutoScheduler\\obsplanner.exe",
                          "WebGenerator\\dailycurves.exe",
                          "Tools\\quorvis.jar",
                          "Tools\\index.htm",
                          "FluxViewer\\fluxview.exe",
                          "FluxViewer\\LC20240305.txt",
                          "FluxViewerPython\\makecurves.bat",
                          "ScopeViewer\\scopeview.exe",
                          "Analysis\\IDL\\SpectralOverview\\a.pro",
                          "Analysis\\IDL\\SingleSpectrum\\a.pro",
                          "Analysis\\IDL\\CME\\a.pro",
                          "Analysis\\PYTHON\\SpectralOverview\\a.py",
                          "Analysis\\PYTHON\\SingleSpectrum\\a.py",
                          "Analysis\\PYTHON\\CME\\a.py",
                          "Analysis\\PYTHON\\Calibration\\FIT\\a.py",
                          "Analysis\\PYTHON\\Calibration\\OVS\\a.py",
                          "Analysis\\PYTHON\\DailyOverview\\a.py"})
        Put(kit, f);
    Put(kit, "PerlScripts\\ftpupload.pl.src", Fixture("ftpupload.pl.src"));
    CopyFileA((BinDir() + "\\shellpin.exe").c_str(), (kit + "\\Tools\\shellpin.exe").c_str(), FALSE);
}

inline bool IsFolder(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

inline std::string NewFolder(const std::string& path) {
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

inline bool HasStyle(HWND wnd, LONG style) {
    return (GetWindowLongA(wnd, GWL_STYLE) & style) == style;
}

// The window's edit of that style: ES_MULTILINE is the log, ES_PASSWORD the FTP password.
inline HWND EditWithStyle(HWND form, LONG style) {
    for (HWND edit : Controls(form, "Edit"))
        if (HasStyle(edit, style)) return edit;
    return nullptr;
}

// The installer's log: the whole text of the window's memo, also beyond what
// WindowText reads.
inline std::string MemoText(HWND memo) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutA(memo, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 3000, &length)) return "";
    std::string text(length + 1, '\0');
    DWORD_PTR got = 0;
    if (!SendMessageTimeoutA(memo, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()),
                             SMTO_ABORTIFHUNG, 3000, &got))
        return "";
    text.resize(got);
    return text;
}

// Chooses the drive in the drive box as a user does: the selection, then the
// notification its form gets.
inline bool ChooseDrive(HWND form, char letter) {
    HWND combo = FindControl(form, "ComboBox");
    if (!combo) return false;
    std::string prefix = std::string(1, letter) + ":";
    LRESULT index =
        Send(combo, CB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(prefix.c_str()));
    if (index == CB_ERR || Send(combo, CB_SETCURSEL, static_cast<WPARAM>(index)) == CB_ERR) return false;
    Send(form, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE), reinterpret_cast<LPARAM>(combo));
    return true;
}

} // namespace setup_fixtures
