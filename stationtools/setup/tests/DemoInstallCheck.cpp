// demo_install_check <demo folder>: installs a station with the demo
// folder's stationsetup.exe and kit, as an operator does in the window (drive
// chosen, Install pressed), onto a spare drive letter mapped to a sandbox and
// with the desktop of a sandbox profile, and says whether the installation
// completed. The demo check (tests/support/demo/run-demo-check.sh) runs it.
// Exit status: 0 completed, 1 not, 64 usage.
#include "SetupFixtures.h"

#include <cstdio>

using namespace harness;
using namespace setup_fixtures;

namespace {

const char* const kShortcuts[] = {"SORVANTA-01", "SCHEDULER-01", "BANDLISTER-01",  "FLUXVIEW-01",
                                  "PYCURVES-01", "SCOPEVIEW-01", "DAILYCURVES-01", "QUORVIS-01"};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

int Fail(const std::string& why, const std::string& log = "") {
    std::printf("demo_install_check: %s\n", why.c_str());
    if (!log.empty()) std::printf("the installer's log:\n%s\n", log.c_str());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: demo_install_check <demo folder>\n");
        return 64;
    }
    const std::string demo = argv[1];
    Sandbox box;
    TempDrive drive{NewFolder(box.Path("drive"))};
    if (!drive.Letter()) return Fail("no spare drive letter could be mapped");
    Profile profile{box.Path("Profile")}; // inherited by the installer and its commands
    const std::string root = std::string(1, drive.Letter()) + ":\\SORVANTA-01";

    Program setup(demo + "\\stationsetup.exe", {}, demo);
    HWND form = WaitForWindow("", "TForm1", setup.Pid());
    if (!form || !WaitUntil([&] { return IsWindowVisible(form) != FALSE; }, ProgramWait))
        return Fail("stationsetup showed no window");
    HWND memo = EditWithStyle(form, ES_MULTILINE);
    HWND install = FindControl(form, "Button", "Install Sorvanta software and configuration files");
    if (!memo || !install) return Fail("no log or no Install button in the window");
    if (!ChooseDrive(form, drive.Letter())) return Fail("the drive box does not offer the mapped drive");

    Post(install, BM_CLICK);
    // Disabled while it installs, enabled again at the end.
    WaitUntil([&] { return !IsWindowEnabled(install); });
    if (!WaitUntil([&] { return IsWindowEnabled(install) && Contains(MemoText(memo), "-\r\n"); }, 300s,
                   200ms))
        return Fail("the installation did not end within 5 minutes", MemoText(memo));
    const std::string log = MemoText(memo);
    Post(FindControl(form, "Button", "C&lose"), BM_CLICK);
    setup.WaitExit();

    if (!Contains(log, "End of installation and preliminary configuration.\r\n") ||
        Contains(log, "Installation not complete"))
        return Fail("the installation did not complete", log);
    int missing = 0;
    for (const char* file :
         {"Application\\sorvanta.exe", "Application\\sorvanta.cfg", "OVSfiles\\OVS_20240305.prn",
          "LightCurves\\LC20240305.txt", "PerlScripts\\ftpupload.pl"})
        if (!FileExists(root + "\\" + file)) {
            std::printf("demo_install_check: missing %s\\%s\n", root.c_str(), file);
            ++missing;
        }
    for (const char* name : kShortcuts)
        if (!FileExists(profile.Desktop() + "\\" + name + ".lnk")) {
            std::printf("demo_install_check: no shortcut %s on the desktop\n", name);
            ++missing;
        }
    if (missing) return Fail("the installation lacks what it reported", log);
    std::printf("demo_install_check: installed whole from %s\n", demo.c_str());
    return 0;
}
