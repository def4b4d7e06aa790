// The installer's steps under Wine: a faked kit installed onto a drive letter
// mapped to a temporary folder, the shortcuts put on a desktop of the test's
// own, then the station removed again.
#include "StationInstaller.h"

#include "SetupFixtures.h"

#include <objbase.h>
#include <shlobj.h>

#include <gtest/gtest.h>

#include <algorithm>

using namespace station;
using namespace harness;
using namespace setup_fixtures;

namespace {

// Opens a .lnk file through the shell's IShellLinkA and IPersistFile objects and returns its
// stored target path, putting the working directory into *workDir. If the object cannot be made or
// the file cannot be loaded, the result is empty and *workDir is left as it was.
std::string LinkTarget(const std::string& file, std::string* workDir) {
    std::string path;
    // COM is set up and torn down inside each call, so no test has to initialise it first.
    CoInitialize(nullptr);
    IShellLinkA* sl = nullptr;
    if (SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                   reinterpret_cast<void**>(&sl)))) {
        IPersistFile* pf = nullptr;
        if (SUCCEEDED(sl->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&pf)))) {
            WCHAR wide[MAX_PATH];
            // IPersistFile::Load takes a wide path, so the ANSI name is converted with the ANSI
            // code page.
            MultiByteToWideChar(CP_ACP, 0, file.c_str(), -1, wide, MAX_PATH);
            char buf[MAX_PATH] = "";
            if (SUCCEEDED(pf->Load(wide, STGM_READ))) {
                // SLGP_RAWPATH returns the target as stored, without expanding environment
                // variables.
                sl->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH);
                path = buf;
                // Clearing the buffer keeps a GetWorkingDirectory that writes nothing from
                // reporting the target path as the directory.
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

// Members initialise in declaration order, and that order is relied on: the kit and drive folders
// exist inside the sandbox before the runner works in the kit. The installer captures the runner
// and two lambdas on this, one appending every reported line to log and one storing the last
// (position, maximum) progress pair. Progress starts at {-1, -1}, so a callback that never fires
// shows.
struct Station {
    Sandbox box;
    std::string kit = NewFolder(box.Path("kit"));
    // Letter() is 0 when no letter could be mapped, which is why each test asserts it first.
    TempDrive drive{NewFolder(box.Path("drive"))};
    // The profile supplies the desktop that the shortcuts and removals go to.
    Profile profile{box.Path("Profile & Co")}; // cmd would split a line at an unquoted "&"
    // The runner works in the kit folder, so relative copy sources such as "Application\*.*"
    // resolve there.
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
        // Builds "<letter>:\SORVANTA-57", plus "\rest" when rest is given; 57 is the instrument
        // number every test uses.
        return std::string(1, drive.Letter()) + ":\\SORVANTA-57" + (rest.empty() ? "" : "\\" + rest);
    }
    bool Logged(const std::string& line) const {
        return std::find(log.begin(), log.end(), line) != log.end();
    }
    bool LoggedPart(const std::string& part) const {
        return std::any_of(log.begin(), log.end(),
                           [&](const auto& l) { return l.find(part) != std::string::npos; });
    }
    // Reads a file under the station root; a failed read becomes a failing expectation that names
    // rest.
    std::string File(const std::string& rest) const {
        std::string bytes;
        EXPECT_TRUE(ReadFileBytes(Root(rest), bytes)) << rest;
        return bytes;
    }
};

// The eight desktop link names; the tests append "-57.lnk".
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

    // With true here the log shows shortcut trials; the runs that pass false log no "Trial" line.
    ASSERT_TRUE(s.installer.Install(values, s.drive.Letter(), true));
    for (const auto& line : s.log)
        EXPECT_EQ(line.find("Error"), std::string::npos) << line;
    EXPECT_EQ(s.log.front(), "cmd.exe /c md \"" + s.Root("Application") + "\"");
    EXPECT_TRUE(s.Logged("Generate \\SORVANTA-57\\PerlScripts\\ftpupload.pl"));
    EXPECT_TRUE(s.Logged("Trial: 1"));
    // A shortcut may take a second trial on a loaded machine (that is what the
    // trials are for); each retry must say why.
    if (s.Logged("Trial: 2")) {
        EXPECT_TRUE(s.LoggedPart("Not yet, tried again in the next trial: "));
    }
    EXPECT_TRUE(s.Logged("End of installation and preliminary configuration."));
    EXPECT_FALSE(s.LoggedPart("ss$w0rd"));
    // Progress ends at 72 of 72, so every step advanced it.
    EXPECT_EQ(s.progress, std::make_pair(72, 72));

    StationSite site = MakeSite(s.drive.Letter(), 57);
    // Every folder command's subject must exist after installing.
    for (const StationCommand& c : FolderCommands(site))
        EXPECT_TRUE(IsFolder(c.subject)) << c.subject;
    for (const char* copied : {"Application\\sorvanta.exe", "OVSfiles\\OVS_20240305.prn", "Images\\index.htm",
                               "LightCurves\\LC20240305.txt", "Analysis\\PYTHON\\Calibration\\OVS\\a.py",
                               "Analysis\\PYTHON\\DailyOverview\\a.py", "Tools\\shellpin.exe"})
        EXPECT_TRUE(FileExists(s.Root(copied))) << copied;

    // The expected texts are built with the installer's own functions, using the same clock stamp
    // and converted position.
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
    // The upload script is generated from the ftpupload.pl.src template, and the template is
    // deleted afterwards.
    EXPECT_FALSE(FileExists(s.Root("PerlScripts\\ftpupload.pl.src")));

    for (const char* name : kLinks)
        EXPECT_TRUE(FileExists(s.profile.Desktop() + "\\" + name + "-57.lnk")) << name;
    std::string workDir;
    // Compared ignoring case; the link is read back in its raw form, without environment
    // expansion.
    EXPECT_STRCASEEQ(LinkTarget(s.profile.Desktop() + "\\PYCURVES-57.lnk", &workDir).c_str(),
                     s.Root("FluxViewerPython\\makecurves.bat").c_str());
    EXPECT_STRCASEEQ(workDir.c_str(), s.Root("FluxViewerPython").c_str());

    s.log.clear();
    EXPECT_TRUE(s.installer.Uninstall("57", s.drive.Letter()));
    EXPECT_EQ(s.log.front(), "Erasing folder SORVANTA-57, applications and data done...");
    // The first line after the folder message deletes the SORVANTA link, matching the order of
    // RemoveShortcutCommands.
    EXPECT_EQ(s.log[1], "cmd.exe /c del \"%userprofile%\\Desktop\\SORVANTA-57.lnk\"");
    EXPECT_EQ(s.log.back(), "Desktop links erased...");
    EXPECT_FALSE(IsFolder(s.Root()));
    for (const char* name : kLinks)
        EXPECT_FALSE(FileExists(s.profile.Desktop() + "\\" + name + "-57.lnk")) << name;
}

TEST(StationInstaller, AFitNameTheUploadScriptCannotUseIsRefusedBeforeAnythingIsMade) {
    Station s;
    ASSERT_NE(s.drive.Letter(), 0);
    MakeKit(s.kit);
    StationValues values;
    values.instrument = "57";
    // Empty, slash, space, colon, question mark and tab: each must be refused with exactly one log
    // line and no station root created.
    for (const char* name : {"", "DE/x", "two words", "a:b", "q?", "tab\t"}) {
        values.fitName = name;
        // Cleared on each pass so the size check sees only this attempt.
        s.log.clear();
        EXPECT_FALSE(s.installer.Install(values, s.drive.Letter(), false)) << name;
        ASSERT_EQ(s.log.size(), 1u) << name;
        // rfind(text, 0) == 0 is a prefix test.
        EXPECT_EQ(s.log[0].rfind("Error: the filename for FIT-files \"" + std::string(name) + "\" cannot be used", 0),
                  0u)
            << s.log[0];
        EXPECT_FALSE(IsFolder(s.Root())) << name;
    }
}

TEST(StationInstaller, EveryFailedStepIsReportedAndTheNextGoesOn) {
    Station s;
    ASSERT_NE(s.drive.Letter(), 0);
    // The kit holds only this one file, so the other copies match nothing and the upload template
    // is missing.
    Put(s.kit, "Application\\sorvanta.exe", "new"); // a kit with nothing else
    // Left from an earlier installation: a file the copy overwrites without asking,
    // and a folder where a settings file should go.
    Put(s.Root(), "Application\\sorvanta.exe", "old");
    // A folder at the settings file's path makes writing that file fail.
    MakeFolders(s.Root("WebGenerator\\wwwpar.cfg"));
    StationValues values;
    values.instrument = "57";

    EXPECT_FALSE(s.installer.Install(values, s.drive.Letter(), false));
    // copy /y replaced the old file.
    EXPECT_EQ(ReadFile(s.Root("Application\\sorvanta.exe")), "new");
    EXPECT_FALSE(s.LoggedPart("Error: the folder")); // folders that exist already are no failure
    auto at = std::find(s.log.begin(), s.log.end(),
                        "cmd.exe /c copy /y \"Tools\\*.htm\" \"" + s.Root("Images") + "\"");
    ASSERT_NE(at, s.log.end());
    // The error line comes directly after the command it belongs to.
    EXPECT_EQ((at + 1)->rfind("Error: exit code 1", 0), 0u) << *(at + 1);
    EXPECT_TRUE(s.Logged("Error: cannot write " + s.Root("WebGenerator\\wwwpar.cfg")));
    // A failed write leaves out its "Generate" line, yet the next settings file is still
    // generated.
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
    // The handle was opened with share mode 0, so rd cannot delete the file and the tree stays.
    EXPECT_FALSE(s.installer.Uninstall("57", s.drive.Letter()));
    EXPECT_EQ(s.log.front(), "Error: Erasing SORVANTA-57 did not succed.");
    EXPECT_EQ(s.log[1].rfind("Error: the folder " + s.Root() + " is still there", 0), 0u) << s.log[1];
    EXPECT_EQ(s.log.back(), "Desktop links erased...");
    // Link removal runs even after the folder removal failed.
    EXPECT_FALSE(FileExists(s.profile.Desktop() + "\\SCOPEVIEW-57.lnk"));
    // Once the handle is closed, a second removal succeeds.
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
    // Error 2 is the Win32 code for a file that was not found.
    EXPECT_EQ(missing.error, "cannot start the command (error 2)");

    // A program without a window: the runner's stand-in would show the runner
    // tests, which run meanwhile, a second runner window.
    std::string hangs = box.Copy(PeersDir() + "\\TickAdmin.exe", "hangs.exe");
    WriteFile(box.Path("hangs.hang"), "");
    // A 1000 ms timeout gives the "1 s" in the message.
    runner.SetTimeout(1000);
    CommandResult hung = runner.Run({QuoteArg(hangs), Outcome::ExitCode, ""});
    EXPECT_FALSE(hung.ok);
    EXPECT_EQ(hung.error, "no end after 1 s, stopped");
}

TEST(StationInstaller, CheckPortsStartsThePortProbeOfTheKit) {
    Sandbox box;
    CommandRunner runner(box.Dir());
    std::vector<std::string> log;
    StationInstaller installer(runner, {[&](const std::string& l) { log.push_back(l); }, nullptr});
    // portprobe.exe is looked for in the runner's folder; until it exists the start fails with a
    // single logged error.
    EXPECT_FALSE(installer.StartPortProbe());
    ASSERT_EQ(log.size(), 1u);
    EXPECT_EQ(log[0], "Error: cannot start " + box.Path("portprobe.exe") + " (error 2)");

    box.Copy(PeersDir() + "\\TickAdmin.exe", "portprobe.exe");
    EXPECT_TRUE(installer.StartPortProbe());
    // The file appearing shows that the started copy ran.
    EXPECT_TRUE(WaitForFile(box.Path("portprobe.cmdline.txt")));
}

TEST(StationInstaller, UninstallQuestionNamesTheStationRoot) {
    // The typed number is padded to two digits, and text without a number gives 00.
    EXPECT_EQ(UninstallQuestion("7"), "Do you really want to erase SORVANTA-07 folders?");
    EXPECT_EQ(UninstallQuestion("abc"), "Do you really want to erase SORVANTA-00 folders?");
}
