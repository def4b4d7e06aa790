// The installer's steps under Wine: a faked kit installed onto a drive letter
// mapped to a temporary folder, the shortcuts put on a desktop of the test's
// own, then the station removed again.
#include "StationInstaller.h"

#include "Harness.h"

#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace station;
using namespace harness;

namespace {

// A unix program run from Wine, for what Win32 cannot do here.
bool RunUnix(const std::string& line) {
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    std::string cmd = line;
    if (!CreateProcessA(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi))
        return false;
    WaitForSingleObject(pi.hProcess, 10000);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return true;
}

std::string UnixPath(const std::string& path) {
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
class TempDrive {
  public:
    explicit TempDrive(const std::string& folder) {
        std::string drives = UnixPath("C:\\"); // ".../dosdevices/c:/"
        std::string target = UnixPath(folder);
        if (drives.size() < 4 || target.empty()) return;
        drives.resize(drives.size() - 3);
        for (char c = 'r'; c <= 'y'; ++c) {
            if (GetFileAttributesA((std::string(1, c) + ":\\").c_str()) != INVALID_FILE_ATTRIBUTES) continue;
            link_ = drives + c + ":";
            RunUnix("Z:\\bin\\ln -s \"" + target + "\" \"" + link_ + "\"");
            // Wine looks at its drive links again only about once a second.
            std::string root = std::string(1, c) + ":\\";
            if (WaitUntil([&] { return GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES; }, 5s,
                          100ms))
                letter_ = c;
            break;
        }
    }
    ~TempDrive() {
        if (!link_.empty()) RunUnix("Z:\\bin\\rm -f \"" + link_ + "\"");
    }
    TempDrive(const TempDrive&) = delete;
    TempDrive& operator=(const TempDrive&) = delete;
    char Letter() const { return letter_; }

  private:
    char letter_ = 0;
    std::string link_;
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

void MakeFolders(const std::string& path) {
    for (std::size_t i = path.find('\\', 3); i != std::string::npos; i = path.find('\\', i + 1))
        CreateDirectoryA(path.substr(0, i).c_str(), nullptr);
    CreateDirectoryA(path.c_str(), nullptr);
}

void Put(const std::string& kit, const std::string& file, const std::string& text = "kit file") {
    std::string path = kit + "\\" + file;
    MakeFolders(path.substr(0, path.find_last_of('\\')));
    WriteFile(path, text);
}

std::string Fixture(const std::string& name) {
    std::string bytes;
    ReadFileBytes(std::string(STATION_SETUP_FIXTURES) + "/" + name, bytes);
    return bytes;
}

// A kit with a file or two in each of its folders.
void MakeKit(const std::string& kit) {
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

bool IsFolder(const std::string& path) {
    DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

std::string LinkTarget(const std::string& file, std::string* workDir) {
    std::string path;
    CoInitialize(nullptr);
    IShellLinkA* sl = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&sl)))) {
        IPersistFile* pf = nullptr;
        if (SUCCEEDED(sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf)))) {
            WCHAR wide[MAX_PATH];
            MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
            char buf[MAX_PATH] = "";
            if (SUCCEEDED(pf->Load(wide, STGM_READ))) {
                sl->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH);
                path = buf;
                buf[0] = 0;
                sl->GetWorkingDirectory(buf, MAX_PATH);
                *workDir = buf;
            }
            pf->Release();
        }
        sl->Release();
    }
    CoUninitialize();
    return path;
}

std::string NewFolder(const std::string& path) {
    CreateDirectoryA(path.c_str(), nullptr);
    return path;
}

struct Station {
    Sandbox box;
    std::string kit = NewFolder(box.Path("kit"));
    TempDrive drive{NewFolder(box.Path("drive"))};
    Profile profile{box.Path("Profile & Co")}; // cmd would split a line at an unquoted "&"
    CommandRunner runner{kit};
    std::vector<std::string> log;
    std::pair<int, int> progress{-1, -1};
    StationInstaller installer{runner,
                               {[this](const std::string& l) { log.push_back(l); },
                                [this](int p, int m) {
                                    progress = {p, m};
                                }}};

    Station() {
        installer.clock = [] { return Stamp{2024, 3, 5, 6, 7, 8}; };
    }
    std::string Root(const std::string& rest = "") const {
        return std::string(1, drive.Letter()) + ":\\SORVANTA-57" + (rest.empty() ? "" : "\\" + rest);
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool LoggedPart(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const auto& l) { return l.find(part) != std::string::npos; });
    }
    std::string File(const std::string& rest) const {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(Root(rest), bytes)) << rest;
        return bytes;
    }
};

const char* const kLinks[] = {"SORVANTA", "SCHEDULER", "BANDLISTER",  "FLUXVIEW",
                              "PYCURVES", "SCOPEVIEW", "DAILYCURVES", "QUORVIS"};

} // namespace

TEST(StationInstaller, InstallsAStationAndRemovesItAgain) {
    Station s;
    ASSERT_NE(s.drive.Letter(), 0) << "no drive letter could be mapped";
    MakeKit(s.kit);
    StationValues values;
    values.instrument = "57";
    values.ftpPassword = "pa\"ss$w0rd";

    ASSERT_TRUE(s.installer.Install(values, s.drive.Letter(), true));
    for (const auto& line : s.log)
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    EXPECT_EQ(s.log.front(), "cmd.exe /c md \"" + s.Root("Application") + "\"");
    EXPECT_TRUE(s.Logged("Generate \\SORVANTA-57\\PerlScripts\\ftpupload.pl"));
    EXPECT_TRUE(s.Logged("Trial: 1"));
    EXPECT_FALSE(s.Logged("Trial: 2")); // every shortcut made at the first trial
    EXPECT_TRUE(s.Logged("End of installation and preliminary configuration."));
    EXPECT_FALSE(s.LoggedPart("ss$w0rd"));
    EXPECT_EQ(s.progress, std::make_pair(72, 72));

    StationSite site = MakeSite(s.drive.Letter(), 57);
    for (const StationCommand& c : FolderCommands(site))
        EXPECT_TRUE(IsFolder(c.subject)) << c.subject;
    for (const char* copied : {"Application\\sorvanta.exe", "OVSfiles\\OVS_20240305.prn", "Images\\index.htm",
                               "LightCurves\\LC20240305.txt", "Analysis\\PYTHON\\Calibration\\OVS\\a.py",
                               "Analysis\\PYTHON\\DailyOverview\\a.py", "Tools\\shellpin.exe"})
        EXPECT_TRUE(FileExists(s.Root(copied))) << copied;

    Stamp t = s.installer.clock();
    Position p = ConvertPosition(values);
    EXPECT_EQ(s.File("Application\\sorvanta.cfg"), InstrumentConfigText(values, p, site, t));
    EXPECT_EQ(s.File("AutoScheduler\\autosched.cfg"), SchedulerConfigText(values, p, site, t));
    EXPECT_EQ(s.File("FrequencyGenerator\\params.cfg"), FrequencyGeneratorConfigText(site, t));
    EXPECT_EQ(s.File("WebGenerator\\wwwpar.cfg"), WebGeneratorConfigText(site, t));
    EXPECT_EQ(s.File("FluxViewer\\fluxview.cfg"), PlotterConfigText(site));
    EXPECT_EQ(s.File("FluxViewerPython\\fluxview.cfg"), PythonPlotterConfigText(site));
    EXPECT_EQ(s.File("PerlScripts\\ftpupload.pl"),
              UploadScriptText(Fixture("ftpupload.pl.src"), site, values.fitName, values.ftpPassword));
    EXPECT_FALSE(FileExists(s.Root("PerlScripts\\ftpupload.pl.src")));

    for (const char* name : kLinks)
        EXPECT_TRUE(FileExists(s.profile.Desktop() + "\\" + name + "-57.lnk")) << name;
    std::string workDir;
    EXPECT_STRCASEEQ(LinkTarget(s.profile.Desktop() + "\\PYCURVES-57.lnk", &workDir).c_str(),
                     s.Root("FluxViewerPython\\makecurves.bat").c_str());
    EXPECT_STRCASEEQ(workDir.c_str(), s.Root("FluxViewerPython").c_str());

    s.log.clear();
    EXPECT_TRUE(s.installer.Uninstall("57", s.drive.Letter()));
    EXPECT_EQ(s.log.front(), "Erasing folder SORVANTA-57, applications and data done...");
    EXPECT_EQ(s.log[1], "cmd.exe /c del \"%userprofile%\\Desktop\\SORVANTA-57.lnk\"");
    EXPECT_EQ(s.log.back(), "Desktop links erased...");
    EXPECT_FALSE(IsFolder(s.Root()));
    for (const char* name : kLinks)
        EXPECT_FALSE(FileExists(s.profile.Desktop() + "\\" + name + "-57.lnk")) << name;
}

TEST(StationInstaller, EveryFailedStepIsReportedAndTheNextGoesOn) {
    Station s;
    ASSERT_NE(s.drive.Letter(), 0);
    Put(s.kit, "Application\\sorvanta.exe", "new"); // a kit with nothing else
    // Left from an earlier installation: a file the copy overwrites without asking,
    // and a folder where a settings file should go.
    Put(s.Root(), "Application\\sorvanta.exe", "old");
    MakeFolders(s.Root("WebGenerator\\wwwpar.cfg"));
    StationValues values;
    values.instrument = "57";

    EXPECT_FALSE(s.installer.Install(values, s.drive.Letter(), false));
    EXPECT_EQ(ReadFile(s.Root("Application\\sorvanta.exe")), "new");
    EXPECT_FALSE(s.LoggedPart("Error: the folder")); // folders that exist already are no failure
    auto at = std::find(s.log.begin(), s.log.end(),
                        "cmd.exe /c copy /y \"Tools\\*.htm\" \"" + s.Root("Images") + "\"");
    ASSERT_NE(at, s.log.end());
    EXPECT_EQ((at + 1)->rfind("Error: exit code 1", 0), 0u) << *(at + 1);
    EXPECT_TRUE(s.Logged("Error: cannot write " + s.Root("WebGenerator\\wwwpar.cfg")));
    EXPECT_FALSE(s.Logged("Generate \\SORVANTA-57\\WebGenerator\\wwwpar.cfg"));
    EXPECT_TRUE(s.Logged("Generate \\SORVANTA-57\\FluxViewer\\fluxview.cfg"));
    EXPECT_TRUE(s.Logged("Error: cannot open the template " + s.Root("PerlScripts\\ftpupload.pl.src")));
    EXPECT_FALSE(FileExists(s.Root("PerlScripts\\ftpupload.pl")));
    EXPECT_TRUE(FileExists(s.Root("Application\\sorvanta.cfg")));
    EXPECT_FALSE(s.LoggedPart("Trial"));
    EXPECT_FALSE(s.Logged("End of installation and preliminary configuration."));
    EXPECT_TRUE(s.LoggedPart("Installation not complete: "));
}

TEST(StationInstaller, ARemovalThatFailsIsReportedAndTheDesktopStillCleared) {
    Station s;
    ASSERT_NE(s.drive.Letter(), 0);
    Put(s.Root(), "LogFiles\\held.log");
    Put(s.profile.Desktop(), "SCOPEVIEW-57.lnk");
    // A file held open keeps the tree.
    HANDLE held = CreateFileA(s.Root("LogFiles\\held.log").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                              0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_FALSE(s.installer.Uninstall("57", s.drive.Letter()));
    EXPECT_EQ(s.log.front(), "Error: Erasing SORVANTA-57 did not succed.");
    EXPECT_EQ(s.log[1].rfind("Error: the folder " + s.Root() + " is still there", 0), 0u) << s.log[1];
    EXPECT_EQ(s.log.back(), "Desktop links erased...");
    EXPECT_FALSE(FileExists(s.profile.Desktop() + "\\SCOPEVIEW-57.lnk"));
    CloseHandle(held);

    s.log.clear();
    EXPECT_TRUE(s.installer.Uninstall("57", s.drive.Letter()));
    EXPECT_EQ(s.log.front(), "Erasing folder SORVANTA-57, applications and data done...");
    EXPECT_FALSE(IsFolder(s.Root()));
}

TEST(StationInstaller, RunnerReportsCommandsThatCannotStartOrDoNotEnd) {
    Sandbox box;
    CommandRunner runner(box.Dir());
    CommandResult missing = runner.Run({"no-such-program.exe", Outcome::ExitCode, ""});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.error, "cannot start the command (error 2)");

    std::string tickrun = box.CopyPeer("Tickrun.exe");
    runner.SetTimeout(1000);
    CommandResult hung = runner.Run({QuoteArg(tickrun) + " /ignoreclose", Outcome::ExitCode, ""});
    EXPECT_FALSE(hung.ok);
    EXPECT_EQ(hung.error, "no end after 1 s, stopped");
}

TEST(StationInstaller, CheckPortsStartsThePortProbeOfTheKit) {
    Sandbox box;
    CommandRunner runner(box.Dir());
    std::vector<std::string> log;
    StationInstaller installer(runner, {[&](const std::string& l) { log.push_back(l); }, nullptr});
    EXPECT_FALSE(installer.StartPortProbe());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Error: cannot start " + box.Path("portprobe.exe") + " (error 2)");

    box.Copy(PeersDir() + "\\TickAdmin.exe", "portprobe.exe");
    EXPECT_TRUE(installer.StartPortProbe());
    EXPECT_TRUE(WaitForFile(box.Path("portprobe.cmdline.txt")));
}

TEST(StationInstaller, UninstallQuestionNamesTheStationRoot) {
    EXPECT_EQ(UninstallQuestion("7"), "Do you really want to erase SORVANTA-07 folders?");
    EXPECT_EQ(UninstallQuestion("abc"), "Do you really want to erase SORVANTA-00 folders?");
}
