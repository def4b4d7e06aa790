/*
 * Tests TMKIniFile against the way the profile functions read an INI file. Section and key lookup
 * ignore case and blanks around names. New keys go under their own section, and a missing section
 * is added at the top. Values stay on one line. Each test writes a file through the fixture's
 * File, opens a TMKIniFile on the same path, and compares the bytes on disk after UpdateFile or
 * destruction. Destruction saves pending changes, and nothing is written unless a line changed.
 * Files read with bare CR endings are saved with CRLF endings.
 */
#include "core/mkinifiles.h"

#include "TempFolder.h"

#include "rtl/Exceptions.h"

#include <gtest/gtest.h>

#include <filesystem>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

using scheduler::TMKIniFile;

namespace {
class MKIniFile : public ::testing::Test {
  protected:
    // Overwrites the fixture's one file with the given text and returns its path.
    std::string File(const char* text) {
        TempFolder::Write(path_, text);
        return path_;
    }
    TempFolder temp_;
    // Made native once, so the fixture's writes and TMKIniFile use the same path.
    std::string path_ = TempFolder::Native(temp_.Path("20250305090703.INI"));
};
} // namespace

TEST_F(MKIniFile, AddsAKeyOfAMissingSectionUnderItsHeaderAtTheTop) {
    File("[EventInfo]\r\nCronID=05/03/25 09:07:03\r\nCronType=1\r\n");
    {
        TMKIniFile ini(path_);
        // The new section and its key go above the existing [EventInfo] content, not after it.
        ini.WriteString("Network", "Drives", "[X],Z:,\\\\srv\\share~~");
        ini.UpdateFile();
    }
    EXPECT_EQ(TempFolder::Read(path_), "[Network]\r\nDrives=[X],Z:,\\\\srv\\share~~\r\n"
                                       "[EventInfo]\r\nCronID=05/03/25 09:07:03\r\nCronType=1\r\n");
}

// A key that also stands in another section must be read and written in the
// named one, where the profile functions look for it; the other stays intact.
TEST_F(MKIniFile, FindsAndAddsKeysOnlyInsideTheNamedSection) {
    File("[EventExecution]\r\nEnabled=runner\r\nLastRun=x\r\n\r\n[EventInfo]\r\nCronID=1\r\n\r\n[Network]\r\n"
         "Drives=\r\n");
    TMKIniFile ini(path_);
    // Enabled exists only under EventExecution, so reading it under EventInfo gives the default.
    EXPECT_EQ(ini.ReadString("EventInfo", "Enabled", "none"), "none");
    EXPECT_EQ(ini.ReadString("eventexecution", "ENABLED", "none"), "runner");
    ini.WriteString("EventInfo", "Enabled", "1");
    // Writing "cronid" replaces the CronID line, and the stored name takes the new spelling.
    ini.WriteString("EventInfo", "cronid", "2");
    ini.WriteString("EventExecution", "LastRun", "y");
    ini.UpdateFile();
    // The new key Enabled comes after the section's last key line and before the blank line that
    // ends the section.
    EXPECT_EQ(TempFolder::Read(path_),
              "[EventExecution]\r\nEnabled=runner\r\nLastRun=y\r\n\r\n"
              "[EventInfo]\r\ncronid=2\r\nEnabled=1\r\n\r\n[Network]\r\nDrives=\r\n");
}

TEST_F(MKIniFile, ReadsTheTextAfterTheEqualsSign) {
    File("[EventInfo]\r\nTaskName=a=b \r\nEmpty=\r\nSpaced =x\r\nNoValue\r\n");
    TMKIniFile ini(path_);
    // The value is everything after the first '=', with its trailing blank kept.
    EXPECT_EQ(ini.ReadString("EventInfo", "TaskName", "d"), "a=b ");
    EXPECT_EQ(ini.ReadString("EventInfo", "Empty", "d"), "");
    EXPECT_EQ(ini.ReadString("EventInfo", "Spaced", "d"), "x"); // blanks around the name do not count
    // A line without '=' gives the default when read.
    EXPECT_EQ(ini.ReadString("EventInfo", "NoValue", "d"), "d");
    EXPECT_EQ(ini.ReadString("Missing", "TaskName", "d"), "d");
}

TEST_F(MKIniFile, SavesOnlyWhenALineChanged) {
    File("[EventInfo]\nCronID=1\nTaskName=Backup\n");
    TMKIniFile ini(path_);
    ini.WriteString("EventInfo", "TaskName", "Backup");
    // The same value under a differently cased name changes the line's text, so it counts as a
    // change.
    ini.WriteString("EventInfo", "cronid", "1"); // another case is another line
    EXPECT_TRUE(ini.Modified());
    TMKIniFile same(path_);
    same.WriteString("EventInfo", "TaskName", "Backup");
    EXPECT_FALSE(same.Modified());
    // With no line changed, UpdateFile writes nothing, so the removed file is not recreated.
    std::filesystem::remove(path_);
    same.UpdateFile();
    EXPECT_FALSE(TempFolder::Exists(path_));
}

TEST_F(MKIniFile, EmptySectionKeyAndValueSaveAtOnceAndDestructionSavesTheRest) {
    File("[EventInfo]\rCronID=1\r");
    {
        TMKIniFile ini(path_);
        ini.WriteString("EventInfo", "CronType", "0");
        // The call with section, key and value all empty saves at once, as the read straight after
        // it shows.
        ini.WriteString("", "", "");
        EXPECT_EQ(TempFolder::Read(path_), "[EventInfo]\r\nCronID=1\r\nCronType=0\r\n");
        ini.WriteString("EventInfo", "", "x"); // no key: nothing
        ini.WriteString("EventInfo", "RepeatType", "8");
    }
    // RepeatType was saved only by destruction.
    EXPECT_EQ(TempFolder::Read(path_), "[EventInfo]\r\nCronID=1\r\nCronType=0\r\nRepeatType=8\r\n");
}

TEST_F(MKIniFile, ValueCannotStartLinesOfItsOwn) {
    TMKIniFile ini(path_);
    ini.WriteString("EventInfo", "TaskName", "a\r\n[Evil]\nKey=1");
    ini.UpdateFile();
    // CR and LF each become a space, so "\r\n" leaves two blanks and no new line can start.
    EXPECT_EQ(TempFolder::Read(path_), "[EventInfo]\r\nTaskName=a  [Evil] Key=1\r\n");
}

TEST_F(MKIniFile, NewFileIsCreatedAndAnUnwritableOneRaises) {
    {
        TMKIniFile ini(path_);
        // A file that does not exist yet loads as zero lines.
        EXPECT_EQ(ini.Lines().Count(), 0);
        ini.WriteString("EventInfo", "CronID", "1");
    }
    EXPECT_EQ(TempFolder::Read(path_), "[EventInfo]\r\nCronID=1\r\n");

    TMKIniFile missingFolder(TempFolder::Native(temp_.Path("no\\such\\folder.INI")));
    missingFolder.WriteString("EventInfo", "CronID", "1");
    // The folder does not exist, so the save cannot create the file and throws EFCreateError.
    EXPECT_THROW(missingFolder.UpdateFile(), vcl::EFCreateError);
}

// A header that the profile functions accept is the section's header: the writer
// adds no second one above it, which would hide every key it did not rewrite.
TEST_F(MKIniFile, FindsHeadersAndKeysAsTheProfileFunctionsDo) {
    const struct {
        const char* header;
    } cases[] = {{"[ EventInfo ]"}, {"  [EventInfo]\t"}, {"[EventInfo] old comment"}, {"[eventinfo]"}};
    for (const auto& c : cases) {
        File((std::string(c.header) + "\r\nCronID=1\r\nTaskName=Backup\r\n[Network]\r\nDrives=\r\n").c_str());
        {
            TMKIniFile ini(path_);
            EXPECT_EQ(ini.ReadString("EventInfo", "TaskName", "none"), "Backup") << c.header;
            ini.WriteString("EventInfo", "CronID", "2");
            ini.WriteString("EventInfo", "Enabled", "1");
        }
        // Changes land under the existing header exactly as written; no second header is added.
        EXPECT_EQ(TempFolder::Read(path_), std::string(c.header) +
                                               "\r\nCronID=2\r\nTaskName=Backup\r\nEnabled=1\r\n[Network]\r\nDrives=\r\n")
            << c.header;
    }
    // Keys too: blanks around a name do not count, and a line without "=" is the
    // key without a value; writing replaces the line they would read.
    File("[EventInfo]\r\n  CronID = 1\r\nTaskName\r\n");
    {
        TMKIniFile ini(path_);
        ini.WriteString("EventInfo", "CronID", "2");
        ini.WriteString("EventInfo", "TaskName", "Backup");
    }
    // "  CronID = 1" is replaced by "CronID=2", and the bare "TaskName" line becomes
    // "TaskName=Backup".
    EXPECT_EQ(TempFolder::Read(path_), "[EventInfo]\r\nCronID=2\r\nTaskName=Backup\r\n");
    // A "[" line without "]" is a key line to them, not the start of a section.
    File("[EventInfo]\r\nCronID=1\r\n[broken\r\nTaskName=Backup\r\n");
    {
        TMKIniFile ini(path_);
        EXPECT_EQ(ini.ReadString("EventInfo", "TaskName", "none"), "Backup");
        ini.WriteString("EventInfo", "Enabled", "1");
    }
    // Enabled goes after TaskName because "[broken" does not end the section.
    EXPECT_EQ(TempFolder::Read(path_), "[EventInfo]\r\nCronID=1\r\n[broken\r\nTaskName=Backup\r\nEnabled=1\r\n");
}

TEST_F(MKIniFile, SavingLeavesNothingBeside) {
    File("[EventInfo]\r\nCronID=1\r\n");
    {
        TMKIniFile ini(path_);
        ini.WriteString("EventInfo", "TaskName", "Backup");
        ini.UpdateFile();
        ini.WriteString("EventInfo", "TaskName", "Other");
    }
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(temp_.Dir())) {
        (void)entry;
        ++files;
    }
    // After two saves the folder holds only the INI file, so no temporary file was left behind.
    EXPECT_EQ(files, 1);
    EXPECT_EQ(TempFolder::Read(path_), "[EventInfo]\r\nCronID=1\r\nTaskName=Other\r\n");
}

#ifndef _WIN32
// A save that fails half-way (here: the file size limit) keeps the old file whole.
TEST_F(MKIniFile, ASaveThatFailsHalfWayKeepsTheOldFile) {
    const std::string before = "[EventInfo]\r\nCronID=05/03/25 09:07:03\r\nCronType=1\r\n";
    File(before.c_str());
    TMKIniFile ini(path_);
    ini.WriteString("EventInfo", "Text", std::string(4000, 'x'));
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    // Ignoring SIGXFSZ makes an over-limit write fail with an error instead of ending the test
    // process.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // 1024 bytes is less than the 4000-character value, so the save must fail partway through.
    small.rlim_cur = 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool raised = false;
    try {
        ini.UpdateFile();
    } catch (const vcl::Exception&) {
        raised = true;
    }
    // The limit and the handler are restored before the checks, so reading the file is not
    // affected.
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_TRUE(raised);
    EXPECT_EQ(TempFolder::Read(path_), before);
}
#endif
