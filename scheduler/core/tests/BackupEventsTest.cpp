#include "core/BackupEvents.h"

#include "TempFolder.h"

#include "win/Files.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

// The event files of a folder as the event-file search lists them.
vcl::TStringList Found(const std::string& folder) {
    vcl::TStringList list;
    vcl::TSearchRec rec;
    for (int rc = vcl::FindFirst(folder + "\\*.INI", vcl::faAnyFile & ~vcl::faDirectory, rec); rc == 0;
         rc = vcl::FindNext(rec))
        list.Add(folder + "\\" + rec.Name + "|" + std::to_string(rec.Time));
    vcl::FindClose(rec);
    return list;
}

class BackupTest : public ::testing::Test {
  protected:
    BackupTest() {
        for (const std::string& dir : {settings(), events(), backup(), restoredSettings(), restoredEvents()})
            vcl::ForceDirectories(dir);
        for (const char* name : {"2025312104455.INI", "202541800.INI", "20241231235959.INI"})
            TempFolder::Write(events() + "\\" + name,
                              std::string("[EventInfo]\r\nTaskName=") + name + "\r\n");
        TempFolder::Write(settings() + "\\Preferences.INI", "[Preferences]\r\nVersion=4.00\r\n");
        TempFolder::Write(settings() + "\\Sections.INI", "[Sections]\r\n1=Station\r\n");
    }
    std::string settings() const { return temp.Path("Vantick"); }
    std::string events() const { return temp.Path("Vantick\\Events"); }
    std::string backup() const { return temp.Path("Backup"); }
    std::string restoredSettings() const { return temp.Path("New"); }
    std::string restoredEvents() const { return temp.Path("New\\Events"); }

    TempFolder temp;
};

} // namespace

TEST_F(BackupTest, BackupThenRestoreIntoAnEmptyFolder) {
    TempFolder::Write(backup() + "\\2025312104455.INI", "older");
    TempFolder::Write(backup() + "\\Other.txt", "kept");
    vcl::TStringList found = Found(events());
    ASSERT_EQ(found.Count(), 3);

    TCopyReport report = BackupEventFiles(found, settings(), backup());
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(report.Copied, 5);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(BackupResultMessage(report), "Backup Complete");
    EXPECT_EQ(TempFolder::Read(backup() + "\\2025312104455.INI"),
              TempFolder::Read(events() + "\\2025312104455.INI"));
    EXPECT_EQ(TempFolder::Read(backup() + "\\Other.txt"), "kept");
    EXPECT_EQ(TempFolder::Read(backup() + "\\Sections.ini"), "[Sections]\r\n1=Station\r\n");

    found = Found(backup());
    ASSERT_EQ(found.Count(), 5); // the settings files are found too
    report = RestoreEventFiles(found, backup(), restoredEvents(), restoredSettings());
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(report.Copied, 7);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(RestoreResultMessage(report), "Restore Complete");
    for (const char* name : {"2025312104455.INI", "202541800.INI", "20241231235959.INI"})
        EXPECT_EQ(TempFolder::Read(restoredEvents() + "\\" + name), TempFolder::Read(events() + "\\" + name))
            << name;
    EXPECT_TRUE(vcl::FileExists(restoredEvents() + "\\Preferences.ini"));
    EXPECT_EQ(TempFolder::Read(restoredSettings() + "\\Preferences.INI"),
              "[Preferences]\r\nVersion=4.00\r\n");
    EXPECT_EQ(TempFolder::Read(restoredSettings() + "\\Sections.INI"), "[Sections]\r\n1=Station\r\n");
    EXPECT_FALSE(vcl::FileExists(restoredEvents() + "\\Other.txt"));
}

TEST_F(BackupTest, AFailedCopyIsReportedAndAVanishedFileIsNot) {
    vcl::TStringList found = Found(events());
    found.Add(events() + "\\19991231235959.INI|0"); // deleted since it was found
    TCopyReport report = BackupEventFiles(found, settings(), temp.Path("NoSuchFolder"));
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(report.Copied, 0);
    EXPECT_EQ(report.Failed.size(), 5u);
    EXPECT_EQ(found.Count(), 0);
    std::string message = BackupResultMessage(report);
    EXPECT_EQ(message.rfind("Backup Failed, these files were not copied:\r", 0), 0u) << message;
    EXPECT_NE(message.find("Sections.INI"), std::string::npos);

    // A restore from an empty folder copies nothing and that is no failure.
    vcl::TStringList none;
    report = RestoreEventFiles(none, temp.Path("New"), restoredEvents(), restoredSettings());
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(report.Copied, 0);
}

// The loop stops, but the settings files are copied all the same.
TEST_F(BackupTest, AClosingWindowStopsTheLoop) {
    vcl::TStringList found = Found(events());
    int asked = 0;
    TCopyReport report = BackupEventFiles(found, settings(), backup(), [&] { return ++asked > 1; });
    EXPECT_TRUE(report.Stopped);
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(report.Copied, 3);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(BackupResultMessage(report), "Backup Failed: stopped before all files were copied.");
    EXPECT_EQ(TempFolder::Read(backup() + "\\Preferences.ini"), "[Preferences]\r\nVersion=4.00\r\n");
    EXPECT_EQ(TempFolder::Read(backup() + "\\Sections.ini"), "[Sections]\r\n1=Station\r\n");

    found = Found(backup());
    asked = 0;
    report = RestoreEventFiles(found, backup(), restoredEvents(), restoredSettings(), [&] { return ++asked > 1; });
    EXPECT_TRUE(report.Stopped);
    EXPECT_EQ(TempFolder::Read(restoredSettings() + "\\Preferences.INI"), "[Preferences]\r\nVersion=4.00\r\n");
    EXPECT_EQ(TempFolder::Read(restoredSettings() + "\\Sections.INI"), "[Sections]\r\n1=Station\r\n");
}
