/*
 * Checks the flag-file helpers on a sandbox Events folder: creating, detecting and deleting flag
 * files, recording changed event files in an INI section, and probing whether the folder can be
 * written. Each check looks at the disk after the call, including missing folders and names
 * already taken by folders, none of which may raise.
 */
#include "core/Runner.h"

#include "Harness.h"
#include "win/IniFiles.h"

#include <gtest/gtest.h>

using namespace scheduler;
using namespace harness;

TEST(FlagFiles, CreateTruncatesAndDeleteToleratesAMissingFile) {
    Sandbox box;
    EXPECT_FALSE(FlagFileExists(box.Dir(), UpdateFlagFile));
    DeleteFlagFile(box.Dir(), UpdateFlagFile); // nothing there: no harm

    WriteFile(box.Path(UpdateFlagFile), "runner was here");
    CreateFlagFile(box.Dir(), UpdateFlagFile);
    EXPECT_TRUE(FlagFileExists(box.Dir(), UpdateFlagFile));
    // CreateFlagFile leaves an existing flag empty rather than keeping its content.
    EXPECT_EQ(ReadFile(box.Path(UpdateFlagFile)), "");

    DeleteFlagFile(box.Dir(), UpdateFlagFile);
    EXPECT_FALSE(FlagFileExists(box.Dir(), UpdateFlagFile));

    // A folder of that name is no flag; a missing Events folder makes nothing.
    CreateDirectoryA(box.Path(ServiceFlagFile).c_str(), nullptr);
    EXPECT_FALSE(FlagFileExists(box.Dir(), ServiceFlagFile));
    CreateFlagFile(box.Path("missing"), UpdateFlagFile);
    EXPECT_FALSE(FlagFileExists(box.Path("missing"), UpdateFlagFile));
}

TEST(AddChangedFile, OneKeyPerEventFileValueOne) {
    Sandbox box;
    AddChangedFile(box.Dir(), "2025311120.INI");
    AddChangedFile(box.Dir(), "2025311120.INI");
    AddChangedFile(box.Dir(), "202612145959.INI");

    vcl::TIniFile flags(box.Path(UpdateFilesFlagFile));
    vcl::TStringList keys;
    flags.ReadSection(ChangedEventFilesSection, keys);
    // Adding the same name twice leaves one key, and keys stay in the order first added.
    ASSERT_EQ(keys.Count(), 2);
    EXPECT_EQ(keys[0], "2025311120.INI");
    EXPECT_EQ(keys[1], "202612145959.INI");
    // Each key's value is 1.
    EXPECT_EQ(flags.ReadString(ChangedEventFilesSection, "2025311120.INI", ""), "1");

    AddChangedFile(box.Path("missing"), "2025311120.INI"); // dropped without a word
}

TEST(CheckEventsFolderAccess, WritableFolderPassesAndKeepsNoProbe) {
    Sandbox box;
    EXPECT_TRUE(CheckEventsFolderAccess(box.Dir(), false));
    // A passing probe removes its file in both modes.
    EXPECT_FALSE(FileExists(box.Path(WriteProbeFlagFile)));

    Stopwatch watch;
    EXPECT_TRUE(CheckEventsFolderAccess(box.Dir(), true));
    // TimerResolution is taken off each wait so coarse timer ticks cannot fail the bound.
    EXPECT_GE(watch.Elapsed(), 2 * (500ms - TimerResolution)); // two waits of half a second
    EXPECT_FALSE(FileExists(box.Path(WriteProbeFlagFile)));
}

TEST(CheckEventsFolderAccess, FailsWithoutAnErrorWhereNoFileCanBeMade) {
    Sandbox box;
    EXPECT_FALSE(CheckEventsFolderAccess(box.Path("missing"), false));
    // The probe's name taken by a folder: nothing can be created under it.
    CreateDirectoryA(box.Path(WriteProbeFlagFile).c_str(), nullptr);
    EXPECT_FALSE(CheckEventsFolderAccess(box.Dir(), false));
}
