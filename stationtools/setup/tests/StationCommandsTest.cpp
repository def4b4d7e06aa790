/*
 * Checks the command lines that the station command builders produce: folder creation, kit copies,
 * desktop shortcuts and removal. Each command carries the line cmd runs, an Outcome that says how
 * success is judged, and the subject path that check looks at. Fixed indices pin each list's order
 * as well as its content.
 */
#include "StationCommands.h"

#include <gtest/gtest.h>

using namespace station;

TEST(StationCommands, FolderTreeAndKitCopiesInTheirOrder) {
    // MakeSite('c', 1) roots everything at "c:\SORVANTA-01", with the instrument number padded to
    // two digits.
    StationSite site = MakeSite('c', 1);
    // Every folder command is an md checked by FolderExists on the path it creates, so the order
    // matters only where one folder lies inside another.
    auto folders = FolderCommands(site);
    ASSERT_EQ(folders.size(), 26u);
    EXPECT_EQ(folders[0].line, "cmd.exe /c md \"c:\\SORVANTA-01\\Application\"");
    EXPECT_EQ(folders[0].check, Outcome::FolderExists);
    EXPECT_EQ(folders[0].subject, "c:\\SORVANTA-01\\Application");
    EXPECT_EQ(folders[16].line, "cmd.exe /c md \"c:\\SORVANTA-01\\Analysis\\IDL\\SpectralOverview\"");
    EXPECT_EQ(folders[25].line, "cmd.exe /c md \"c:\\SORVANTA-01\\Analysis\\PYTHON\\Calibration\\OVS\"");

    // Most copy sources are relative and resolve against the folder the runner works in, but copy
    // 11 copies within the station root, from FluxViewer into Lightcurves, so it relies on an
    // earlier copy having filled FluxViewer.
    auto copies = CopyCommands(site);
    ASSERT_EQ(copies.size(), 21u);
    EXPECT_EQ(copies[0].line, "cmd.exe /c copy /y \"Application\\*.*\" \"c:\\SORVANTA-01\\Application\"");
    EXPECT_EQ(copies[2].line,
              "cmd.exe /c copy /y \"FrequencyGenerator\\OVS*.prn\" \"c:\\SORVANTA-01\\OVSfiles\"");
    EXPECT_EQ(copies[7].line, "cmd.exe /c copy /y \"Tools\\*.htm\" \"c:\\SORVANTA-01\\Images\"");
    EXPECT_EQ(copies[11].line,
              "cmd.exe /c copy /y \"c:\\SORVANTA-01\\FluxViewer\\LC*.txt\" \"c:\\SORVANTA-01\\Lightcurves\"");
    EXPECT_EQ(copies[18].line, "cmd.exe /c copy /y \"Analysis\\PYTHON\\Calibration\\FIT\\*.*\" "
                               "\"c:\\SORVANTA-01\\Analysis\\PYTHON\\Calibration\\FIT\"");
    EXPECT_EQ(copies[20].line, "cmd.exe /c copy /y \"Analysis\\PYTHON\\DailyOverview\\*.*\" "
                               "\"c:\\SORVANTA-01\\Analysis\\PYTHON\\DailyOverview\"");
    // Copies are judged by cmd's exit code; copy returns non-zero when a pattern matches nothing.
    EXPECT_EQ(copies[20].check, Outcome::ExitCode);
}

TEST(StationCommands, ShortcutsGoThroughTheStationsShellpin) {
    // The second argument is the number used in the link names, independent of the site passed
    // first.
    auto links = ShortcutCommands(MakeSite('c', 1), 1);
    ASSERT_EQ(links.size(), 8u);
    EXPECT_EQ(links[0].line,
              "cmd.exe /c \"\"c:\\SORVANTA-01\\Tools\\shellpin.exe\" "
              "-q:\"c:\\SORVANTA-01\\Application\\sorvanta.exe\" -w:\"c:\\SORVANTA-01\\Application\" "
              "-z:\"%userprofile%\\Desktop\\SORVANTA-01.lnk\"\"");
    EXPECT_EQ(links[0].check, Outcome::FileWritten);
    EXPECT_EQ(links[0].subject, "%userprofile%\\Desktop\\SORVANTA-01.lnk");

    // Drive 'd' and number 7 give "-07" names; PYCURVES runs a batch file in FluxViewerPython and
    // QUORVIS points at a jar in Tools, both with their own folder as working directory.
    auto seven = ShortcutCommands(MakeSite('d', 7), 7);
    const char* names[] = {"SORVANTA-07", "SCHEDULER-07", "BANDLISTER-07",  "FLUXVIEW-07",
                           "PYCURVES-07", "SCOPEVIEW-07", "DAILYCURVES-07", "QUORVIS-07"};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(seven[i].subject, std::string("%userprofile%\\Desktop\\") + names[i] + ".lnk");
    EXPECT_NE(seven[4].line.find("-q:\"d:\\SORVANTA-07\\FluxViewerPython\\makecurves.bat\" "
                                 "-w:\"d:\\SORVANTA-07\\FluxViewerPython\""),
              std::string::npos);
    EXPECT_NE(seven[7].line.find("-q:\"d:\\SORVANTA-07\\Tools\\quorvis.jar\" -w:\"d:\\SORVANTA-07\\Tools\""),
              std::string::npos);
}

TEST(StationCommands, RemovalOfTreeTemplateAndShortcuts) {
    // Only "05" reaches the rd line, never the "&" that cmd would treat as a command separator.
    StationSite site = MakeSite('e', InstrumentNumber("5 & del x")); // typed text ends at the number
    EXPECT_EQ(RemoveStationCommand(site).line, "cmd.exe /c rd /s /q \"e:\\SORVANTA-05\"");
    EXPECT_EQ(RemoveStationCommand(site).check, Outcome::FolderGone);
    EXPECT_EQ(RemoveTemplateCommand(site).line,
              "cmd.exe /c del \"e:\\SORVANTA-05\\PerlScripts\\ftpupload.pl.src\"");
    // Removal takes only the number and deletes in its own order, which differs from the creation
    // order above (DAILYCURVES is fifth here, PYCURVES last).
    auto links = RemoveShortcutCommands(5);
    ASSERT_EQ(links.size(), 8u);
    const char* order[] = {"SORVANTA",    "SCHEDULER", "BANDLISTER", "FLUXVIEW",
                           "DAILYCURVES", "QUORVIS",   "SCOPEVIEW",  "PYCURVES"};
    for (int i = 0; i < 8; ++i) {
        std::string file = std::string("%userprofile%\\Desktop\\") + order[i] + "-05.lnk";
        EXPECT_EQ(links[i].line, "cmd.exe /c del \"" + file + "\"");
        EXPECT_EQ(links[i].subject, file);
        EXPECT_EQ(links[i].check, Outcome::FileGone);
    }
}
