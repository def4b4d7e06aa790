/*
 * Tests that scheduler event files and the two settings files can be backed up and restored. The
 * fixture builds a settings folder holding Preferences and Sections, an Events folder under it
 * holding three event files, and empty backup and restore folders. Each test lists files with
 * Found, passes that list to BackupEventFiles or RestoreEventFiles, and checks the TCopyReport
 * (Copied, Failed, Stopped, Ok), the message built from it and the files on disk. Every call is
 * expected to empty the list it was given. The tests also cover a stop callback, a disk with
 * limited room set through TStoreRoom, a TFileTurn held by another thread, and read-only targets.
 */
#include "core/BackupEvents.h"

#include "core/WholeFiles.h"

#include "StoreRoom.h"
#include "TempFolder.h"

#include "win/Files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>

using namespace scheduler;

namespace {

// The event files of a folder as the event-file search lists them.
vcl::TStringList Found(const std::string& folder) {
    // Each entry is the full path, a bar, then the search record's time as a number, for example
    // "<events>\202541800.INI|<time>". The copy functions take entries in this form.
    vcl::TStringList list;
    vcl::TSearchRec rec;
    // The mask leaves out folders, and only names ending in .INI match. The loop runs while
    // FindFirst or FindNext returns 0.
    for (int rc = vcl::FindFirst(folder + "\\*.INI", vcl::faAnyFile & ~vcl::faDirectory, rec); rc == 0;
         rc = vcl::FindNext(rec))
        list.Add(folder + "\\" + rec.Name + "|" + std::to_string(rec.Time));
    // The search is closed after the loop, whether or not any file matched.
    vcl::FindClose(rec);
    return list;
}

// Each test gets its own TempFolder, so files written by one test never reach another.
class BackupTest : public ::testing::Test {
  protected:
    BackupTest() {
        // ForceDirectories also creates any missing parent, so "New\Events" can be created along
        // with "New".
        for (const std::string& dir : {settings(), events(), backup(), restoredSettings(), restoredEvents()})
            vcl::ForceDirectories(dir);
        // Each event file's TaskName holds its own file name, so the test can tell which source a
        // copy came from.
        for (const char* name : {"2025312104455.INI", "202541800.INI", "20241231235959.INI"})
            TempFolder::Write(events() + "\\" + name,
                              std::string("[EventInfo]\r\nTaskName=") + name + "\r\n");
        // The settings files sit in the settings folder itself, not in Events.
        TempFolder::Write(settings() + "\\Preferences.INI", "[Preferences]\r\nVersion=4.00\r\n");
        TempFolder::Write(settings() + "\\Sections.INI", "[Sections]\r\n1=Station\r\n");
    }
    std::string settings() const { return temp.Path("Vantick"); }
    std::string events() const { return temp.Path("Vantick\\Events"); }
    std::string backup() const { return temp.Path("Backup"); }
    // The restore targets repeat the source layout: a settings folder with an Events folder inside
    // it.
    std::string restoredSettings() const { return temp.Path("New"); }
    std::string restoredEvents() const { return temp.Path("New\\Events"); }

    TempFolder temp;
};

} // namespace

TEST_F(BackupTest, BackupThenRestoreIntoAnEmptyFolder) {
    TempFolder::Write(backup() + "\\2025312104455.INI", "older");
    // This file is not an INI file, so Found never lists it. The backup must leave it alone, and
    // the restore must not bring it back.
    TempFolder::Write(backup() + "\\Other.txt", "kept");
    vcl::TStringList found = Found(events());
    ASSERT_EQ(found.Count(), 3);

    // The expected count of 5 is the three event files plus Preferences and Sections from the
    // settings folder.
    TCopyReport report = BackupEventFiles(found, settings(), backup());
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(report.Copied, 5);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(BackupResultMessage(report), "Backup Complete");
    EXPECT_EQ(TempFolder::Read(backup() + "\\2025312104455.INI"),
              TempFolder::Read(events() + "\\2025312104455.INI"));
    EXPECT_EQ(TempFolder::Read(backup() + "\\Other.txt"), "kept");
    EXPECT_EQ(TempFolder::Read(backup() + "\\Sections.ini"), "[Sections]\r\n1=Station\r\n");

    // The backup folder now holds five INI files, because the settings files were copied in beside
    // the events.
    found = Found(backup());
    ASSERT_EQ(found.Count(), 5); // the settings files are found too
    report = RestoreEventFiles(found, backup(), restoredEvents(), restoredSettings());
    EXPECT_TRUE(report.Ok());
    // The expected count of 7 is the five listed files copied into the Events folder, plus the two
    // settings files copied again into the settings folder.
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
    // This entry points at a file that does not exist, with time 0. It acts as a file deleted
    // after the search.
    found.Add(events() + "\\19991231235959.INI|0"); // deleted since it was found
    // The target folder does not exist, so every write fails.
    TCopyReport report = BackupEventFiles(found, settings(), temp.Path("NoSuchFolder"));
    EXPECT_FALSE(report.Ok());
    EXPECT_EQ(report.Copied, 0);
    // The expected 5 failures are the three real events and the two settings files. The vanished
    // entry adds no sixth.
    EXPECT_EQ(report.Failed.size(), 5u);
    EXPECT_EQ(found.Count(), 0);
    std::string message = BackupResultMessage(report);
    // Calling rfind at position 0 checks only that the message starts with this text.
    EXPECT_EQ(message.rfind("Backup Failed, these files were not copied:\r", 0), 0u) << message;
    EXPECT_NE(message.find("NoSuchFolder\\Sections.ini: the file cannot be written"), std::string::npos)
        << message;

    // A restore from an empty folder copies nothing and that is no failure.
    vcl::TStringList none;
    // An empty list with an existing source folder. Ok stays true because nothing was tried.
    report = RestoreEventFiles(none, temp.Path("New"), restoredEvents(), restoredSettings());
    EXPECT_TRUE(report.Ok());
    EXPECT_EQ(report.Copied, 0);
}

// The loop stops, but the settings files are copied all the same.
TEST_F(BackupTest, AClosingWindowStopsTheLoop) {
    vcl::TStringList found = Found(events());
    int asked = 0;
    // The callback answers false on its first call and true from its second call on: asked becomes
    // 1 and gives false, then 2 and gives true.
    TCopyReport report = BackupEventFiles(found, settings(), backup(), [&] { return ++asked > 1; });
    EXPECT_TRUE(report.Stopped);
    EXPECT_FALSE(report.Ok());
    // Of the 3 expected copies, two are the settings files checked just below, because they are
    // copied even after the stop.
    EXPECT_EQ(report.Copied, 3);
    EXPECT_EQ(found.Count(), 0);
    EXPECT_EQ(BackupResultMessage(report), "Backup Failed: stopped before all files were copied.");
    EXPECT_EQ(TempFolder::Read(backup() + "\\Preferences.ini"), "[Preferences]\r\nVersion=4.00\r\n");
    EXPECT_EQ(TempFolder::Read(backup() + "\\Sections.ini"), "[Sections]\r\n1=Station\r\n");

    found = Found(backup());
    // The counter is reset so that the restore also stops at its second question.
    asked = 0;
    report =
        RestoreEventFiles(found, backup(), restoredEvents(), restoredSettings(), [&] { return ++asked > 1; });
    EXPECT_TRUE(report.Stopped);
    EXPECT_EQ(TempFolder::Read(restoredSettings() + "\\Preferences.INI"),
              "[Preferences]\r\nVersion=4.00\r\n");
    EXPECT_EQ(TempFolder::Read(restoredSettings() + "\\Sections.INI"), "[Sections]\r\n1=Station\r\n");
}

namespace {

// A reminder whose note runs past the first 4 KB, with keys after it that a cut
// write loses.
std::string LongReminder(const std::string& word) {
    // Each repeat adds the word plus about 55 characters. The loop stops at the first length of
    // 6000 or more, well past 4096 bytes, and the schedule keys follow the note.
    std::string note;
    while (note.size() < 6000)
        note += word + " calibration of the spectrometer before the noon run~~";
    return "[EventInfo]\r\nCronID=01/12/26\r\nCronType=0\r\nTaskName=Calibrate\r\nText=" + note +
           "\r\nRepeatType=3\r\nMultiDays=127\r\nTimeHH=11\r\nTimeMM=30\r\nEnabled=1\r\n";
}

std::map<std::string, std::string> Contents(const std::vector<std::string>& paths) {
    std::map<std::string, std::string> contents;
    for (const std::string& path : paths)
        contents[path] = TempFolder::Exists(path) ? TempFolder::Read(path) : "<none>";
    return contents;
}

} // namespace

// A full disk cuts each copy short: every file stays the old one, the box names
// each with the reason; with room the restore is whole.
TEST_F(BackupTest, RestoreOnAFullDiskLeavesEveryFileAsItWas) {
    // The reminder is on disk in its "Old" long form and in the backup in its "New" long form, so
    // a cut write of it would show.
    const std::string reminder = "2026121.INI";
    TempFolder::Write(events() + "\\" + reminder, LongReminder("Old"));
    // The backup copies differ from the fixture's files, so any file that was replaced can be
    // seen.
    for (const char* name : {"2025312104455.INI", "202541800.INI", "20241231235959.INI"})
        TempFolder::Write(backup() + "\\" + name,
                          std::string("[EventInfo]\r\nTaskName=Restored ") + name + "\r\n");
    TempFolder::Write(backup() + "\\" + reminder, LongReminder("New"));
    TempFolder::Write(backup() + "\\Preferences.ini", "[Preferences]\r\nVersion=3.10\r\n");
    TempFolder::Write(backup() + "\\Sections.ini", "[Sections]\r\n1=Restored\r\n");

    // The two lists line up: sources[i] is what a full restore should put at targets[i]. The first
    // six targets lie in Events, and the settings files are restored there too. The last two
    // targets are in the settings folder.
    std::vector<std::string> targets, sources;
    for (const char* name : {"2025312104455.INI", "202541800.INI", "20241231235959.INI", "2026121.INI",
                             "Preferences.ini", "Sections.ini"}) {
        targets.push_back(events() + "\\" + name);
        sources.push_back(backup() + "\\" + name);
    }
    targets.push_back(settings() + "\\Preferences.INI");
    targets.push_back(settings() + "\\Sections.INI");
    sources.push_back(backup() + "\\Preferences.ini");
    sources.push_back(backup() + "\\Sections.ini");
    const auto before = Contents(targets);

    TStoreRoom room(temp.Path("room"));
    // The restore runs twice. With 0 bytes of room every copy fails. With 4096 bytes the small
    // files fit, but the reminder, over 6000 bytes, still fails.
    for (size_t bytes : {size_t(0), size_t(4096)}) {
        room.Set(bytes);
        vcl::TStringList found = Found(backup());
        TCopyReport report = RestoreEventFiles(found, backup(), events(), settings());
        const std::string message = RestoreResultMessage(report);
        EXPECT_EQ(message.rfind("Restore Failed, these files were left as they were:\r", 0), 0u) << message;
        EXPECT_NE(message.find(events() + "\\" + reminder + ": there is not enough room on the disk"),
                  std::string::npos)
            << message;
        const auto after = Contents(targets);
        for (size_t i = 0; i < targets.size(); ++i) {
            // 4 KB hold the small files whole; the long reminder stays the old one.
            const bool whole = bytes == 4096 && targets[i].find(reminder) == std::string::npos;
            EXPECT_EQ(after.at(targets[i]), whole ? TempFolder::Read(sources[i]) : before.at(targets[i]))
                << bytes << " " << targets[i];
        }
        // With 0 bytes all 8 targets fail. With 4096 bytes only the reminder fails.
        EXPECT_EQ(report.Failed.size(), bytes == 0 ? targets.size() : 1u) << message;
        // After a failed copy, no temporary file is expected to be left in either target folder.
        EXPECT_FALSE(TemporaryLeft(events()));
        EXPECT_FALSE(TemporaryLeft(settings()));
    }

    // With enough room, a third restore must make every target equal to its source.
    room.Enough();
    vcl::TStringList found = Found(backup());
    TCopyReport report = RestoreEventFiles(found, backup(), events(), settings());
    EXPECT_EQ(RestoreResultMessage(report), "Restore Complete");
    for (size_t i = 0; i < targets.size(); ++i)
        EXPECT_EQ(TempFolder::Read(targets[i]), TempFolder::Read(sources[i])) << targets[i];
}

// An older backup is not replaced by a copy cut short.
TEST_F(BackupTest, BackupOnAFullDiskKeepsTheOlderCopies) {
    // Here the event folder holds the new long reminder and the backup holds the old one.
    TempFolder::Write(events() + "\\2026121.INI", LongReminder("New"));
    TempFolder::Write(backup() + "\\2026121.INI", LongReminder("Old"));
    TempFolder::Write(backup() + "\\Sections.ini", "[Sections]\r\n1=Older\r\n");
    const std::vector<std::string> copies = {backup() + "\\2026121.INI", backup() + "\\2025312104455.INI",
                                             backup() + "\\Sections.ini", backup() + "\\Preferences.ini"};
    const auto before = Contents(copies);

    TStoreRoom room(temp.Path("room"));
    room.Set(0);
    vcl::TStringList found = Found(events());
    TCopyReport report = BackupEventFiles(found, settings(), backup());
    const std::string message = BackupResultMessage(report);
    EXPECT_EQ(message.rfind("Backup Failed, these files were not copied:\r", 0), 0u) << message;
    EXPECT_NE(message.find(backup() + "\\2026121.INI: there is not enough room on the disk"),
              std::string::npos)
        << message;
    // The expected 6 failures are the three fixture events, the reminder, and the two settings
    // files.
    EXPECT_EQ(report.Failed.size(), 6u);
    EXPECT_EQ(Contents(copies), before);
    EXPECT_FALSE(TemporaryLeft(backup()));

    room.Enough();
    found = Found(events());
    report = BackupEventFiles(found, settings(), backup());
    EXPECT_EQ(BackupResultMessage(report), "Backup Complete");
    EXPECT_EQ(TempFolder::Read(backup() + "\\2026121.INI"), LongReminder("New"));
    EXPECT_EQ(TempFolder::Read(backup() + "\\Sections.ini"), "[Sections]\r\n1=Station\r\n");
}

// A window of this program changing an event or the preferences finishes before
// the restore puts the copy in place: the copy is what stays.
TEST_F(BackupTest, RestoreWaitsForTheWritersTurn) {
    TempFolder::Write(backup() + "\\202541800.INI", "[EventInfo]\r\nTaskName=Restored\r\n");
    TempFolder::Write(backup() + "\\Preferences.ini", "[Preferences]\r\nVersion=3.10\r\n");
    const std::string event = events() + "\\202541800.INI", preferences = settings() + "\\Preferences.INI";
    // Set by the writer thread only after it holds both turns.
    std::atomic<int> held{0};
    std::thread writer([&] {
        // The writer holds the turn on the event file and on the preferences file from here until
        // the thread body returns.
        TFileTurn eventTurn(event, FileTurnWaitMs), preferencesTurn(preferences, FileTurnWaitMs);
        held = 1;
        // A change that takes a while, made in place at its end.
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        TempFolder::Write(event, "[EventInfo]\r\nTaskName=Changed meanwhile\r\n");
        TempFolder::Write(preferences, "[Preferences]\r\nVersion=9\r\n");
    });
    // The main thread waits for the writer's turns to be taken, so that the restore starts while
    // they are still held.
    while (!held)
        std::this_thread::yield();
    vcl::TStringList found = Found(backup());
    // For the restore to pass, it must wait until the writer's turns end and then write the backup
    // copies over the writer's changes.
    TCopyReport report = RestoreEventFiles(found, backup(), events(), settings());
    writer.join();
    EXPECT_TRUE(report.Ok()) << RestoreResultMessage(report);
    EXPECT_EQ(TempFolder::Read(event), "[EventInfo]\r\nTaskName=Restored\r\n");
    EXPECT_EQ(TempFolder::Read(preferences), "[Preferences]\r\nVersion=3.10\r\n");
}

// A copy never replaced a file marked read-only, and neither does the restore.
TEST_F(BackupTest, RestoreLeavesAReadOnlyFileAsItWas) {
    const std::string event = events() + "\\202541800.INI", sections = settings() + "\\Sections.INI";
    TempFolder::Write(backup() + "\\202541800.INI", "[EventInfo]\r\nTaskName=Restored\r\n");
    TempFolder::Write(backup() + "\\Sections.ini", "[Sections]\r\n1=Restored\r\n");
    const auto before = Contents({event, sections});
    // Both targets are made read-only before the restore.
    for (const std::string& path : {event, sections})
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    // The backup folder holds only the two files written above, so the list has two entries.
    vcl::TStringList found = Found(backup());
    TCopyReport report = RestoreEventFiles(found, backup(), events(), settings());
    // The attributes are reset straight after the restore, before any check runs.
    for (const std::string& path : {event, sections})
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    const std::string message = RestoreResultMessage(report);
    EXPECT_NE(message.find(event + ": the file is marked read-only"), std::string::npos) << message;
    EXPECT_NE(message.find(sections + ": the file is marked read-only"), std::string::npos) << message;
    EXPECT_EQ(Contents({event, sections}), before);
    EXPECT_EQ(report.Copied, 1); // the copy of Sections.ini into the Events folder
}
