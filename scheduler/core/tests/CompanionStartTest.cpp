// The companions that start-up and the Services page start, run for real: the
// stand-ins record their command lines.
#include "core/RunnerServices.h"
#include "core/Startup.h"

#include "Harness.h"

#include <gtest/gtest.h>

using namespace scheduler;
using namespace harness;

TEST(CompanionStart, InstallProcessAndElevatedServiceWork) {
    Sandbox box;
    box.Copy(PeersDir() + "\\TickAdmin.exe", "Scheduler.exe");
    box.CopyPeer("TickAdmin.exe");

    TStartup startup;
    startup.ProgramDir = startup.ExeDir = startup.SettingsDir = box.Dir();
    WriteFile(box.Path("INSTALL.TXT"), "");
    EXPECT_TRUE(startup.RunFirstInstall(""));
    EXPECT_FALSE(FileExists(box.Path("INSTALL.TXT")));
    EXPECT_TRUE(WaitForFileText(box.Path("Scheduler.cmdline.txt"), "INSTALL"));

    TRunnerServices services;
    services.ExeDir = box.Dir();
    EXPECT_TRUE(services.StartServiceAdministration());
    EXPECT_TRUE(WaitForFileText(box.Path("TickAdmin.cmdline.txt"), "SCHEDULER SERVICES"));
}
