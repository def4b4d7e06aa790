/*
 * Tests TEventStore, which writes, reads, changes and deletes event INI files in an events
 * directory. The fixture points the store at a sandbox and a fixed clock, and counts runner
 * notifications. Most tests save with SaveNewEvent or SaveEvent, then read back with
 * ReadEventFile, ReadEventKeys or the raw bytes, and compare what was stored with what was asked
 * for. Failures are forced from outside: FaultyIni wraps the store's writer through WrapIni,
 * threads hold the file or its turn mutex, peer processes race for names, and TStoreRoom limits
 * the room a write gets. The system and advanced logs are read back to count the lines each
 * failure leaves.
 */
#include "Harness.h"
#include "StoreRoom.h"

#include "core/AppGlobal.h"
#include "core/EventStore.h"
#include "core/RunNow.h"
#include "core/Sections.h"
#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"

#include "rtl/StringList.h"
#include "win/Files.h"
#include "win/IniFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <iterator>

using namespace scheduler;
using namespace std::chrono_literals;
using vcl::EncodeDate;
using vcl::EncodeDateTime;

namespace {

// Reads in binary, so CR LF pairs and any byte-order mark come back exactly as stored; a file that
// cannot be opened yields an empty string.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The stream is a temporary, so the bytes are flushed and the file closed before the next
// statement runs; an existing file is replaced whole.
void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Each search restarts one character past the last hit. For example, CountLines("a\r\nb\r\n",
// "\r\n") finds positions 1 and 4 and returns 2.
int CountLines(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t pos = text.find(part); pos != std::string::npos; pos = text.find(part, pos + 1))
        ++count;
    return count;
}

// The main writer with faults on demand: a CronID that reads back "0", or a
// failure after a number of writes.
class FaultyIni : public TIniContent {
  public:
    // A negative failAfter turns the thrown failure off. Otherwise exactly failAfter writes pass
    // and every later one throws, because writes_ keeps counting past the limit.
    FaultyIni(TIniContent& ini, bool zeroCronID, int failAfter)
        : ini_(ini), zeroCronID_(zeroCronID), failAfter_(failAfter) {}
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) override {
        // Reads always pass straight through, so only what is written can be altered.
        return ini_.ReadString(section, key, def);
    }
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        // Example with failAfter 10: calls with writes_ 0 to 9 pass, the eleventh sees 10 and
        // throws EIniFileException, and so does every call after it.
        if (failAfter_ >= 0 && writes_++ >= failAfter_)
            throw vcl::EIniFileException("Unable to write the key");
        // Only the value of the CronID key is replaced; every other key reaches the wrapped writer
        // as given.
        ini_.WriteString(section, key, zeroCronID_ && key == "CronID" ? "0" : value);
    }
    // Erasing a section and flushing the file pass through untouched, so a thrown failure can only
    // come from WriteString.
    void EraseSection(const std::string& section) override { ini_.EraseSection(section); }
    void UpdateFile() override { ini_.UpdateFile(); }

  private:
    // Held by reference: the wrapped content must outlive this wrapper.
    TIniContent& ini_;
    bool zeroCronID_;
    int failAfter_;
    // Incremented on every WriteString call, including the one that throws.
    int writes_ = 0;
};

class EventStore : public ::testing::Test {
  protected:
    // Each test gets a fresh sandbox with an Events directory. The store's user name, log target
    // and notification hook are set before any test body runs.
    EventStore() {
        vcl::CreateDir(box_.Path("Events"));
        logs_.LogFile = box_.Path("LogFile.TXT");
        // With the advanced log on, the tests find the extra lines in LogfileAdvanced.txt in the
        // sandbox, which AdvancedLog() reads.
        logs_.AdvancedLog = true;
        // ASaveThatNoWriterCanMakeFails later points this at a directory that does not exist.
        store_.EventsDir = box_.Path("Events");
        store_.UserName = "station";
        store_.Logs = &logs_;
        // A notification only bumps notified_, so tests can assert how many a call sent, including
        // calls that fail or find no file.
        store_.NotifyRunner = [this] { ++notified_; };
    }

    // Builds the path with a backslash, the separator the store's own paths use.
    std::string EventPath(const std::string& name) { return box_.Path("Events") + "\\" + name; }
    TCommitError MarkRunNowError(const std::string& file) {
        // Keeps only the error code of the free MarkRunNow function, so it can be compared with
        // TCommitError values like the store's own results.
        return MarkRunNow(store_.EventsDir, file, rnRunNow).Error;
    }
    std::string SystemLog() { return ReadBytes(logs_.LogFile); }
    std::string AdvancedLog() { return ReadBytes(box_.Path("LogfileAdvanced.txt")); }

    // Saves an event under the given identity and reads it back into fresh records.
    void SaveAndReadBack(TScheduleRec& schedule, TEventKeys& keys, TScheduleRec& back, TEventKeys& backKeys) {
        // The save assigns schedule.CronID, which the read then uses to find the same file; the
        // true argument also sends one notification.
        ASSERT_TRUE(store_.SaveNewEvent(vcl::Now(), schedule, keys, true));
        ASSERT_TRUE(store_.ReadEventFile(schedule.CronID, back, backKeys));
    }

    // A reminder to refer to.
    std::string SaveTarget() {
        // Only the title is set, so the type stays at the record's default, which RunTaskCaption
        // later shows as a reminder.
        TScheduleRec target;
        target.TaskName = "Target";
        TEventKeys keys;
        // Saved at 2024-12-24 18:00:00 without a notification, so tests can refer to it by the
        // CronID text 24/12/24 18:00:00 and still expect notified_ to start at 0.
        EXPECT_TRUE(store_.SaveNewEvent(EncodeDateTime(2024, 12, 24, 18, 0, 0, 0), target, keys, false));
        // FileName is filled in by SaveNewEvent.
        return target.FileName;
    }

    harness::Sandbox box_;
    TLogs logs_;
    TEventStore store_;
    int notified_ = 0;
    // The tests assume vcl::Now() reports this clock's time, so a save at Now in a fresh test is
    // named 20253511530.INI.
    vcl::FixedClock clock_{EncodeDateTime(2025, 3, 5, 11, 5, 30, 0)};
};

// Every key of every event type takes a value other than its default.
void FillEvent(int cronType, TScheduleRec& s, TEventKeys& k, const std::string& target) {
    // The type arrives as an int from the test loop and is narrowed into the record's byte field.
    s.CronType = static_cast<uint8_t>(cronType);
    s.RepeatType = rtEveryDay;
    s.KeepRunNow = rtEveryHour;
    s.Date = EncodeDate(2025, 4, 1);
    s.StartDate = EncodeDate(2025, 3, 1);
    s.EveryXDays = 3;
    s.TimeHH = 23;
    s.TimeMM = 59;
    s.MultiDays = 0x55;
    s.MultiHoursAM = 7;
    s.MultiHoursPM = 9;
    s.MultiMins = 11;
    s.MonthDays = "1,15";
    s.Executed = 1;
    s.ExTime = EncodeDateTime(2025, 3, 4, 0, 0, 0, 0);
    s.MultiMonths = 0x0F0;
    s.SelectedDays = "01,15";
    s.SelectedHours = "00,12";
    s.SelectedMins = "05";
    s.DateType = 1;
    s.TimeType = 1;
    s.MonthRepeatType = 1;
    s.HoursRepeatType = 1;
    s.MinsRepeatType = 1;
    s.SpecialMonth1 = 4;
    s.SpecialMonth2 = 9;
    s.IdleMins = "4320";
    s.LaunchDelay = "3600";
    s.TaskName = "Type " + std::to_string(cronType) + " title";
    // Enabled and the three Include flags are set to 0 because their defaults are 1, as the
    // expected file in ANewFileHoldsTheKeysInTheirOrder shows.
    s.Enabled = 0;
    s.HoursDropDown = 2;
    s.MinutesDropDown = 255;
    s.IncludeWorkDays = 0;
    s.IncludeNonWorkDays = 0;
    s.IncludeHolidays = 0;
    s.BetweenDate = 1;
    s.BetweenTime = 1;
    s.BetweenStartDate = EncodeDate(2025, 3, 1);
    s.BetweenEndDate = EncodeDate(2025, 12, 31);
    // Stored as fractions of a day: 0.375 × 24 is hour 9 and 0.75 × 24 is hour 18.
    s.BetweenStartTime = 0.375;
    s.BetweenEndTime = 0.75;

    k.AutoDelete = true;
    k.RunLoggedOn = false;
    k.RunUserOnly = true;
    k.RunUserName = "operator";
    k.RunLoggedOff = false;
    k.UseCredentials = 2;
    k.RunAsUserName = "admin";
    // The trailing blank and the caret check that a password survives the same trimming and
    // quoting rules as any other value.
    k.RunAsPassword = "s3cret ^pass ";
    k.RunAsDomain = "STATION";
    k.LoadProfile = false;
    k.RunAsInteract = false;
    k.MissedEvent = 3;
    k.MapDrives = true;
    // One drive has its flag true and the other false, so both flag values are checked on the way
    // back.
    k.Drives = {{true, "M:", "\\\\server\\data"}, {false, "N:", "\\\\server\\logs"}};
    k.EmailNotification = true;
    k.NotificationTO = "ops@example.org";
    k.NotificationStart = k.NotificationFinish = k.NotificationCriteriaMatch = true;
    k.NotificationCriteriaNotMatch = k.NotificationError = k.NotificationErrorStart = true;
    k.NotificationErrorExitCode = true;
    k.NotificationErrorExitCodeCriteria = 2;
    // A nine-digit exit code checks that large numbers are written and parsed without loss.
    k.NotificationErrorExitCodeValue = 999999999;
    k.NotificationLogFiles = true;
    k.StopApplication = true;
    k.StopHours = 999;
    k.StopMinutes = 59;
    k.Stop2ndInstance = true;

    // Only the chosen type's own keys are set. The other types' keys keep their defaults, and
    // those defaults must still compare equal after the round trip.
    switch (cronType) {
    case ctPopupReminder:
        // The empty line and the lone tilde test that the stored text, which ends in "~~", splits
        // back into exactly these four lines.
        k.Text = {"First line", "", "a ~ tilde", "last"};
        break;
    case ctRunApplication:
        // Leading and trailing blanks in the path must survive; the new-file test shows such
        // values are written inside quotes.
        k.ProgramName = "  C:\\Program Files\\Tool\\run.exe ";
        k.Params = "/a \"b c\"";
        k.WorkingDir = " C:\\Work";
        k.SendKeys = "{ENTER}";
        k.Action2 = 3;
        break;
    case ctWindowWatcher:
        k.WindowTitle = "Untitled*";
        k.Action1 = 4;
        k.SendKeys1 = "%{F4}";
        k.WindowCriteria = 3;
        k.WindowOnce = true;
        break;
    case ctFileWatcher:
        k.WatchFilename = "C:\\data\\*.fit";
        k.Criteria = 5;
        k.ContinueProcessing = false;
        k.FirstOccurance = false;
        break;
    case ctProcessWatcher:
        k.Processname = "sorvanta.exe";
        k.ProcessCriteria = 2;
        k.ProcessAction = 2;
        break;
    case ctServiceWatcher:
        k.Servicename = "Spooler";
        k.ServiceCriteria = 1;
        k.ServiceAction = 3;
        break;
    case ctSendEmail:
        k.FromName = "Station";
        k.From = "station@example.org";
        k.Recipients = "a@example.org, b@example.org";
        k.Subject = "Daily report";
        k.EmailMessage = {"Hello,", "", "the day's files are written."};
        k.Attachments = "C:\\data\\report.txt";
        break;
    case ctWakeup:
        k.WakeupRemote = false;
        k.WakeupComputers = "MAC:00-11-22-33-44-55";
        break;
    case ctShutdownRestart:
        k.ShutdownComputer = true;
        k.ComputerName = "PC1,PC2";
        k.ShutdownType = 1;
        k.PowerOff = true;
        k.Force = true;
        break;
    case ctLogoffLogon:
        k.Logoff = false;
        k.Username = "night";
        k.Password = "pw";
        k.Domain = "WORK";
        k.LogoffAgain = true;
        break;
    case ctLockUnlock:
        k.Lock = false;
        k.Username = "night";
        k.Password = "pw2";
        break;
    case ctEnableDisable:
        k.EnableEvent = false;
        break;
    case ctSequence:
        // The first step refers to the saved target by file name; the second names "sss", which is
        // no event, with other numbers.
        k.Sequence = {{target, "0", "1"}, {"sss", "1002", "5,6"}};
        break;
    }
    // For every type RefersToEvent accepts, both the target's CronID text and its file name are
    // set, so the round trip checks that a resolvable reference keeps both.
    if (RefersToEvent(cronType)) {
        k.RunTask1 = "24/12/24 18:00:00";
        k.RunTaskFileName = target;
    }
}

} // namespace

TEST_F(EventStore, EveryEventTypeSurvivesARoundTrip) {
    // The target is saved first so that reference types and the sequence resolve to an event that
    // exists.
    std::string target = SaveTarget();
    // The list skips 4; each other type from 0 to 13 gets a full record and is saved and read
    // back.
    for (int cronType : {0, 1, 2, 3, 5, 6, 7, 8, 9, 10, 11, 12, 13}) {
        TScheduleRec schedule, back;
        TEventKeys keys, backKeys;
        FillEvent(cronType, schedule, keys, target);
        SaveAndReadBack(schedule, keys, back, backKeys);
        // Equality covers the whole record, so any key dropped or changed on disk fails the check
        // and names the type.
        EXPECT_EQ(back, schedule) << "type " << cronType;
        EXPECT_EQ(backKeys, keys) << "type " << cronType;
        // The file name is derived from the new identity: CronIDToFileName of the CronID, plus
        // ".INI".
        EXPECT_EQ(back.FileName, CronIDToFileName(schedule.CronID) + ".INI");
        // Moves the fixed clock on before the next save.
        clock_.Set(vcl::Now() + 1 / vcl::SecsPerDay);
    }
}

TEST_F(EventStore, ANewFileHoldsTheKeysInTheirOrder) {
    TScheduleRec s;
    TEventKeys k;
    s.CronType = ctRunApplication;
    s.RepeatType = rtEveryDay;
    s.Date = EncodeDate(2025, 3, 5);
    s.StartDate = EncodeDate(2025, 3, 5);
    s.TimeHH = 9;
    s.TimeMM = 5;
    s.MultiDays = 31;
    s.TaskName = "Nightly copy";
    s.SelectedHours = "01,13";
    s.DateType = 1;
    s.SpecialMonth2 = 7;
    s.IncludeNonWorkDays = 0;
    s.BetweenDate = 1;
    s.BetweenStartDate = EncodeDate(2025, 3, 5);
    s.BetweenEndDate = EncodeDate(2025, 3, 31);
    s.BetweenStartTime = 0.375;
    s.BetweenEndTime = 0.75;
    k.MissedEvent = 1;
    k.MapDrives = true;
    k.Drives = {{true, "M:", "\\\\srv\\share"}};
    k.StopApplication = true;
    k.StopHours = 2;
    k.StopMinutes = 30;
    k.ProgramName = "  C:\\Tools\\copy.exe";
    k.Params = "/all";
    k.WorkingDir = "C:\\Tools";
    k.Action2 = 1;
    // Saved at the fixture's clock with notification on, so the name and the single notification
    // below are known in advance.
    ASSERT_TRUE(store_.SaveNewEvent(vcl::Now(), s, k, true));
    // The parts 2025, 3, 5, 11, 5, 30 are joined without zero padding into 20253511530.
    EXPECT_EQ(s.FileName, "20253511530.INI");
    // Pins the exact bytes: one [EventInfo] section with keys in a fixed order and CR LF endings,
    // defaults written for untouched fields, path values quoted with their blanks kept, and the
    // drive list in a [Network] section at the end.
    EXPECT_EQ(ReadBytes(EventPath("20253511530.INI")), "[EventInfo]\r\n"
                                                       "CronID=05/03/25 11:05:30\r\n"
                                                       "CronType=1\r\n"
                                                       "RepeatType=3\r\n"
                                                       "KeepRunNow=99\r\n"
                                                       "Date=05/03/25\r\n"
                                                       "TimeHH=9\r\n"
                                                       "TimeMM=5\r\n"
                                                       "MultiDays=31\r\n"
                                                       "MultiHoursAM=0\r\n"
                                                       "MultiHoursPM=0\r\n"
                                                       "MultiMins=0\r\n"
                                                       "MonthDays=\r\n"
                                                       "TaskName=Nightly copy\r\n"
                                                       "Executed=0\r\n"
                                                       "Enabled=1\r\n"
                                                       "ExTime=01/01/01 12:00:00\r\n"
                                                       "MultiMonths=4095\r\n"
                                                       "SelectedDays=\r\n"
                                                       "SelectedHours=01,13\r\n"
                                                       "SelectedMins=\r\n"
                                                       "DateType=1\r\n"
                                                       "TimeType=0\r\n"
                                                       "MonthRepeatType=0\r\n"
                                                       "HoursRepeatType=0\r\n"
                                                       "MinsRepeatType=0\r\n"
                                                       "SpecialMonth1=0\r\n"
                                                       "SpecialMonth2=7\r\n"
                                                       "HoursDropDown=0\r\n"
                                                       "MinutesDropDown=0\r\n"
                                                       "IdleMins=1\r\n"
                                                       "LaunchDelay=0\r\n"
                                                       "OwnerName=station\r\n"
                                                       "StartDate=05/03/25\r\n"
                                                       "EveryXDays=14\r\n"
                                                       "NextRun=\r\n"
                                                       "LastSuccess=\r\n"
                                                       "AutoDelete=0\r\n"
                                                       "RunLoggedOn=1\r\n"
                                                       "RunUserOnly=0\r\n"
                                                       "RunLoggedOff=1\r\n"
                                                       "UseCredentials=0\r\n"
                                                       "LoadProfile=1\r\n"
                                                       "RunAsInteract=1\r\n"
                                                       "ServiceCredentials=0\r\n"
                                                       "MissedEvent=1\r\n"
                                                       "MapDrives=1\r\n"
                                                       "EmailNotification=0\r\n"
                                                       "NotificationTO=\r\n"
                                                       "NotificationStart=0\r\n"
                                                       "NotificationFinish=0\r\n"
                                                       "NotificationCriteriaMatch=0\r\n"
                                                       "NotificationCriteriaNotMatch=0\r\n"
                                                       "NotificationError=0\r\n"
                                                       "NotificationErrorStart=0\r\n"
                                                       "NotificationErrorExitCode=0\r\n"
                                                       "NotificationErrorExitCodeCriteria=0\r\n"
                                                       "NotificationErrorExitCodeValue=0\r\n"
                                                       "NotificationLogFiles=0\r\n"
                                                       "IncludeWorkDays=1\r\n"
                                                       "IncludeNonWorkDays=0\r\n"
                                                       "IncludeHolidays=1\r\n"
                                                       "BetweenDate=1\r\n"
                                                       "BetweenTime=0\r\n"
                                                       "BetweenStartDate=45721\r\n"
                                                       "BetweenEndDate=45747\r\n"
                                                       "BetweenStartTime=0.375\r\n"
                                                       "BetweenEndTime=0.75\r\n"
                                                       "StopApplication=1\r\n"
                                                       "StopTimer=2,30\r\n"
                                                       "Stop2ndInstance=0\r\n"
                                                       "ProgramName=\"  C:\\Tools\\copy.exe\"\r\n"
                                                       "Params=\"/all\"\r\n"
                                                       "WorkingDir=\"C:\\Tools\"\r\n"
                                                       "SendKeys=\r\n"
                                                       "Action2=1\r\n"
                                                       "[Network]\r\n"
                                                       "Drives=[X],M:,\\\\srv\\share~~\r\n");
    // One save with notification on gives exactly one notification.
    EXPECT_EQ(notified_, 1);
}

TEST_F(EventStore, ASaveKeepsForeignKeysAndDropsTheRunnersSection) {
    // The old file holds a key the store does not write (Position), a reminder's Text, a runner
    // [EventExecution] section and an old drive list.
    WriteBytes(EventPath("20253511530.INI"), "[EventInfo]\r\n"
                                             "CronID=05/03/25 11:05:30\r\n"
                                             "CronType=0\r\n"
                                             "Position=001\r\n"
                                             "Text=old message~~\r\n"
                                             "TaskName=Old\r\n"
                                             "[EventExecution]\r\n"
                                             "LastRun=04/03/25\r\n"
                                             "[Network]\r\n"
                                             "Drives=[X],Q:,\\\\old~~\r\n");
    TScheduleRec s;
    TEventKeys k;
    // Loads the record and keys through the CronID, which maps to the file written above.
    ASSERT_TRUE(store_.ReadEventFile(EncodeDateTime(2025, 3, 5, 11, 5, 30, 0), s, k));
    // The stored "~~" ending is not part of the line read back.
    EXPECT_EQ(k.Text, std::vector<std::string>{"old message"});
    // As a wakeup event, Text is no longer one of the written type's keys, yet the check below
    // expects it to keep its place.
    s.CronType = ctWakeup;
    s.TaskName = "New";
    // A save of an existing identity with notification off.
    ASSERT_TRUE(store_.SaveEvent(s.CronID, s, k, false));
    std::string file = ReadBytes(EventPath("20253511530.INI"));
    // The main writer drops the runner's section; compare
    // AFailedWriteFallsBackToTheWholeFileWriter, where the whole-file writer keeps it.
    EXPECT_EQ(file.find("[EventExecution]"), std::string::npos);
    // CronType and TaskName are rewritten in place around Position and Text, which stay where they
    // were.
    EXPECT_NE(file.find("CronType=12\r\nPosition=001\r\nText=old message~~\r\nTaskName=New\r\n"),
              std::string::npos)
        << "keys in the file are replaced where they stand";
    EXPECT_NE(file.find("WakeupComputers=\r\n[Network]\r\nDrives=[X],Q:,\\\\old~~\r\n"), std::string::npos)
        << "new keys follow the section's last key; drives stay while MapDrives is off";
    // Notification was off for the save, so the count stays 0.
    EXPECT_EQ(notified_, 0);
}

TEST_F(EventStore, ANewEventNeverTakesAnExistingName) {
    // 01:15:30 and 11:05:30 of one day both give the digits 20253511530.
    TScheduleRec first;
    TEventKeys keys;
    first.TaskName = "First";
    // Saved at 01:15:30: 2025, 3, 5, 1, 15, 30 joined give 20253511530, the same digits as
    // 11:05:30.
    ASSERT_TRUE(store_.SaveNewEvent(EncodeDateTime(2025, 3, 5, 1, 15, 30, 0), first, keys, false));
    ASSERT_EQ(first.FileName, "20253511530.INI");
    // Keeps the first file's bytes so the check below can prove that the later save did not touch
    // it.
    std::string before = ReadBytes(EventPath(first.FileName));

    TScheduleRec second;
    second.TaskName = "Second";
    // Now is 11:05:30, whose name is already taken, so the store moves the identity one second on.
    ASSERT_TRUE(store_.SaveNewEvent(vcl::Now(), second, keys, false));
    EXPECT_DOUBLE_EQ(second.CronID, EncodeDateTime(2025, 3, 5, 11, 5, 31, 0));
    EXPECT_EQ(second.FileName, "20253511531.INI");
    // The first event's file is unchanged byte for byte.
    EXPECT_EQ(ReadBytes(EventPath(first.FileName)), before);

    // Two duplicates within one second get names of their own.
    TScheduleRec copy1 = second, copy2 = second;
    ASSERT_TRUE(store_.SaveAsNewEvent(copy1, keys));
    ASSERT_TRUE(store_.SaveAsNewEvent(copy2, keys));
    // Each duplicate lands on a name none of the earlier events holds, and the two get different
    // names.
    EXPECT_EQ(copy1.FileName, "20253511630.INI");
    EXPECT_EQ(copy2.FileName, "20253511631.INI");
    vcl::TStringList titles;
    for (const char* name : {"20253511530.INI", "20253511531.INI", "20253511630.INI", "20253511631.INI"}) {
        std::string title, type;
        // Reads the title stored in each of the four files, to show each name holds its own event.
        store_.ReadEventNameAndType(name, title, type);
        titles.Add(title);
    }
    // CommaText joins the titles in file order.
    EXPECT_EQ(titles.CommaText(), "First,Second,Second,Second");
}

// Two scheduler processes saving new events in the same second: each event gets a
// file of its own, and each file keeps its own identity.
TEST_F(EventStore, TwoProcessesSavingAtOnceNeverShareAName) {
    // The process ID in the name keeps concurrent runs of this test from sharing the named event.
    const std::string gateName = "EventSaveRaceGate" + std::to_string(GetCurrentProcessId());
    // A manual-reset event that starts unset: once set, it releases both peers and stays set.
    HANDLE gate = CreateEventA(nullptr, TRUE, FALSE, gateName.c_str());
    ASSERT_NE(gate, nullptr);
    // The peer program saves events from a separate process, so the two saves share no memory with
    // each other or with this process.
    const std::string saver = harness::PeersDir() + "\\event_save_race.exe";
    {
        // Arguments: mode "new", the events directory, a title, "8", the gate name, and a ready
        // file the peer creates once it is waiting at the gate.
        harness::Program first(saver,
                               {"new", store_.EventsDir, "First", "8", gateName, box_.Path("first.ready")});
        harness::Program second(
            saver, {"new", store_.EventsDir, "Second", "8", gateName, box_.Path("second.ready")});
        // Both wait at the gate before it opens, however long each took to start.
        ASSERT_TRUE(harness::WaitForFile(box_.Path("first.ready"), 60s));
        // Both ready files must exist before the gate opens, so neither peer starts its saves
        // ahead of the other.
        ASSERT_TRUE(harness::WaitForFile(box_.Path("second.ready"), 60s));
        // Opens the gate for both peers at once, so their saves run in the same seconds.
        SetEvent(gate);
        ASSERT_TRUE(first.WaitExit(60s));
        ASSERT_TRUE(second.WaitExit(60s));
        // Each peer reports success through its exit code.
        EXPECT_EQ(first.ExitCode(), 0u);
        EXPECT_EQ(second.ExitCode(), 0u);
    }
    CloseHandle(gate);
    std::set<std::string> titles;
    WIN32_FIND_DATAA found;
    // Enumerates every .INI file the peers left in the events directory.
    HANDLE find = FindFirstFileA((store_.EventsDir + "\\*.INI").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    int files = 0;
    do {
        ++files;
        std::string name = found.cFileName;
        std::string title, type;
        store_.ReadEventNameAndType(name, title, type);
        titles.insert(title);
        // The identity names this very file.
        EXPECT_EQ(CronTextToFileName(store_.ReadCronID(name)) + ".INI", name);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    // Two peers given "8" each make 16 files. Sixteen distinct titles show that no event overwrote
    // another.
    EXPECT_EQ(files, 16);
    EXPECT_EQ(titles.size(), 16u);
}

TEST_F(EventStore, AFileWithoutItsIdentityIsDeletedAndWrittenAgain) {
    int opened = 0;
    // Only the first writer opened gets a CronID that reads back "0"; every later one writes the
    // real value.
    store_.WrapIni = [&](TIniContent& ini) { return std::make_unique<FaultyIni>(ini, ++opened == 1, -1); };
    TScheduleRec s;
    TEventKeys k;
    s.TaskName = "Verified";
    ASSERT_TRUE(store_.SaveNewEvent(vcl::Now(), s, k, true));
    // Two writers opened: the first produced the file without an identity, and the second wrote it
    // again after it was deleted.
    EXPECT_EQ(opened, 2);
    // Checked directly on the file, without going through the store's read path.
    EXPECT_TRUE(TEventStore::HasCronID(EventPath("20253511530.INI")));
    // The deletion of the corrupt file is logged exactly once.
    EXPECT_EQ(CountLines(AdvancedLog(), ",Error - Delete Corrupt Event File\r\n"), 1);
    TScheduleRec back;
    TEventKeys backKeys;
    ASSERT_TRUE(store_.ReadEventFile(s.CronID, back, backKeys));
    // The record written on the second try reads back unchanged.
    EXPECT_EQ(back, s);
    // A single notification despite the second attempt.
    EXPECT_EQ(notified_, 1);
}

TEST_F(EventStore, AFailedWriteFallsBackToTheWholeFileWriter) {
    // An existing event with a runner section, so the check at the end shows which writer produced
    // the final file.
    WriteBytes(EventPath("20253511530.INI"), "[EventInfo]\r\nCronID=05/03/25 11:05:30\r\nCronType=0\r\n"
                                             "[EventExecution]\r\nLastRun=04/03/25\r\n");
    // Every writer fails on its eleventh write, partway through the full record, so the main save
    // throws.
    store_.WrapIni = [](TIniContent& ini) { return std::make_unique<FaultyIni>(ini, false, 10); };
    TScheduleRec s, back;
    TEventKeys k, backKeys;
    // A send-email record with every key changed and no reference target.
    FillEvent(ctSendEmail, s, k, "");
    EXPECT_TRUE(store_.SaveEvent(EncodeDateTime(2025, 3, 5, 11, 5, 30, 0), s, k, true))
        << "the fallback saved it";
    EXPECT_EQ(notified_, 1);
    std::string log = SystemLog();
    // One failure of the main writer and one switch to the alternate routine. No ALTERNATE error
    // line appears, because the alternate write succeeded.
    EXPECT_EQ(CountLines(log, ",Error Saving Record Data: 05/03/25 11:05:30\r\n"), 1);
    EXPECT_EQ(CountLines(log, ",Trying Alternate Save Routine: 05/03/25 11:05:30\r\n"), 1);
    EXPECT_EQ(CountLines(log, "ALTERNATE"), 0);
    ASSERT_TRUE(store_.ReadEventFile(s.CronID, back, backKeys));
    EXPECT_EQ(back, s);
    EXPECT_EQ(backKeys, k);
    // The whole-file writer keeps [EventExecution], unlike the main writer in
    // ASaveKeepsForeignKeysAndDropsTheRunnersSection.
    EXPECT_NE(ReadBytes(EventPath("20253511530.INI")).find("[EventExecution]"), std::string::npos)
        << "the whole-file writer leaves the runner's section";
}

namespace {

// Passed to a thread by pointer, so it must live until that thread ends; the tests wait on the
// thread before the value goes out of scope.
struct HeldEventFile {
    HANDLE file;
    DWORD ms;
};

// Sleeps for the given time, then closes the handle, which frees the file for a save that is
// waiting on it.
DWORD WINAPI CloseHeldEventFileLater(void* arg) {
    auto* held = static_cast<HeldEventFile*>(arg);
    Sleep(held->ms);
    CloseHandle(held->file);
    return 0;
}

} // namespace

// A reader of the runner or of another window holds the event file open a
// moment: the save waits for it a bounded time, then takes the failure path and
// leaves the old file whole.
TEST_F(EventStore, AFileHeldOpenIsReplacedOnceFreeOrLeftWhole) {
    struct Case {
        DWORD heldMs;
        bool saved;
    };
    // A moment longer than writing the keys takes, shorter than the wait.
    for (const Case& c : {Case{700, true}, Case{INFINITE, false}}) {
        SCOPED_TRACE(c.saved ? "held a moment" : "held throughout");
        // Each pass starts from the same old file and an empty system log, so the counts below
        // cover this pass only.
        const std::string path = EventPath("20253511530.INI");
        const std::string old = "[EventInfo]\r\nCronID=05/03/25 11:05:30\r\nCronType=0\r\nTaskName=Old\r\n";
        WriteBytes(path, old);
        DeleteFileA(logs_.LogFile.c_str());
        // A read handle that shares read and write, like a reader that keeps the file open.
        HANDLE held = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(held, INVALID_HANDLE_VALUE);
        HeldEventFile release{held, c.heldMs};
        // With INFINITE there is no releaser thread, and the handle is closed only after the save
        // has returned.
        HANDLE releaser = c.heldMs == INFINITE
                              ? nullptr
                              : CreateThread(nullptr, 0, CloseHeldEventFileLater, &release, 0, nullptr);
        TScheduleRec s;
        TEventKeys k;
        s.TaskName = "New";
        // A 700 ms hold must end in a save; a hold that never ends must fail.
        EXPECT_EQ(store_.SaveEvent(EncodeDateTime(2025, 3, 5, 11, 5, 30, 0), s, k, false), c.saved);
        if (releaser) {
            // Joined before the next pass reuses release and the handle.
            WaitForSingleObject(releaser, INFINITE);
            CloseHandle(releaser);
        } else {
            CloseHandle(held);
        }
        std::string title, type;
        store_.ReadEventNameAndType("20253511530.INI", title, type);
        EXPECT_EQ(title, c.saved ? "New" : "Old");
        if (!c.saved) {
            // On failure the file keeps its old bytes exactly, and the store reports Held.
            EXPECT_EQ(ReadBytes(path), old);
            EXPECT_EQ(store_.LastSaveError, TCommitError::Held);
        }
        const std::string log = SystemLog();
        // A failed save logs two main errors and two ALTERNATE errors: both writers are tried, and
        // the whole attempt runs twice.
        EXPECT_EQ(CountLines(log, ",Error Saving Record Data: 05/03/25 11:05:30\r\n"), c.saved ? 0 : 2);
        EXPECT_EQ(CountLines(log, ",Error Saving Record Data ALTERNATE: 05/03/25 11:05:30\r\n"),
                  c.saved ? 0 : 2);
        WIN32_FIND_DATAA found;
        // Any leftover .tmp file in the events directory fails the check.
        HANDLE find = FindFirstFileA((store_.EventsDir + "\\*.tmp").c_str(), &found);
        EXPECT_EQ(find, INVALID_HANDLE_VALUE) << "no temporary stays behind: " << found.cFileName;
        if (find != INVALID_HANDLE_VALUE) FindClose(find);
    }
}

TEST_F(EventStore, ASaveThatNoWriterCanMakeFails) {
    // A directory that does not exist, so neither writer can create the file.
    store_.EventsDir = box_.Path("Missing");
    TScheduleRec s;
    TEventKeys k;
    // CronID 0 asks for a new event, with notification on.
    EXPECT_FALSE(store_.SaveEvent(0, s, k, true));
    // The notification is sent even though nothing was saved.
    EXPECT_EQ(notified_, 1);
    std::string log = SystemLog();
    // A new event's lines name the identity it was being given, not the zero date.
    EXPECT_EQ(CountLines(log, ",Error Saving Record Data: 05/03/25 11:05:30\r\n"), 2);
    // The retry lines also carry the identity the new event was being given, 05/03/25 11:05:30,
    // twice.
    EXPECT_EQ(CountLines(log, ",Trying Alternate Save Routine: 05/03/25 11:05:30\r\n"), 2);
    EXPECT_EQ(CountLines(log, ",Error Saving Record Data ALTERNATE: 05/03/25 11:05:30\r\n"), 2);
    // The zero date's text must appear nowhere in the log; the whole log is printed if it does.
    EXPECT_EQ(log.find("30/12/99"), std::string::npos) << log;
}

TEST_F(EventStore, LongValuesAreReadWhole) {
    TScheduleRec s, back;
    TEventKeys k, backKeys;
    s.CronType = ctPopupReminder;
    // Builds 300 lines, more than the reader keeps.
    for (int i = 0; i < 300; ++i)
        k.Text.push_back("Line " + std::to_string(i) + " of a long message");
    SaveAndReadBack(s, k, back, backKeys);
    ASSERT_EQ(backKeys.Text.size(), 251u);
    EXPECT_EQ(backKeys.Text.back(), "Line 250 of a long message");
    // ReadEventKeys replaces each key name in the vector with that key's value; an empty name
    // reads back as empty.
    std::vector<std::string> texts = {"Text", "", "TaskName"};
    ASSERT_TRUE(store_.ReadEventKeys(s.FileName, texts));
    // Read as a raw key, Text holds all 300 lines in the form LinesToText gives them.
    EXPECT_EQ(texts[0], LinesToText(k.Text));
    EXPECT_EQ(texts[1], "");
}

// The profile functions give one character less of a quoted value at their limit.
TEST_F(EventStore, AQuotedValueAtTheLimitIsReadWhole) {
    // The lengths straddle the limit named above and go well past it.
    for (size_t length : {2045u, 2046u, 2047u, 2048u, 3000u}) {
        const std::string title(length, 't');
        // The same value is stored once inside quotes and once plain.
        WriteBytes(EventPath("1.INI"), "[EventInfo]\r\nCronID=05/03/25 11:05:30\r\nTaskName=\"" + title +
                                           "\"\r\nPlain=" + title + "\r\n");
        std::vector<std::string> texts = {"TaskName", "Plain"};
        ASSERT_TRUE(store_.ReadEventKeys("1.INI", texts));
        // Neither form loses a character at any of these lengths.
        EXPECT_EQ(texts[0].size(), length);
        EXPECT_EQ(texts[1].size(), length);
    }
}

// Peers read the file with the profile functions, which trim blanks, TAB, VT, FF
// and Ctrl+Z around a value and drop a pair of enclosing quotes: what is read back
// is what was saved.
TEST_F(EventStore, ValuesReadBackAsTheyWereSaved) {
    // Enclosing quotes, a quote pair of mixed kinds, a lone quote, and blanks or a TAB at either
    // end: each one would be altered by the profile functions if stored bare.
    const std::string texts[] = {"\"quoted\"", "'single'", "  leading", "trailing  ",
                                 "\"",         "'x\"",     "tab\t",     "plain"};
    for (const std::string& text : texts) {
        TScheduleRec s, back;
        TEventKeys k, backKeys;
        s.TaskName = text;
        // UseCredentials is set to 2, as in FillEvent, alongside the RunAs keys.
        k.UseCredentials = 2;
        k.RunAsUserName = text;
        SaveAndReadBack(s, k, back, backKeys);
        EXPECT_EQ(back.TaskName, text);
        EXPECT_EQ(backKeys.RunAsUserName, text);
    }
    // Each character is one that the profile functions trim. It is placed after the password and
    // before the domain, so both ends are tested.
    for (const char* end : {" ", "\t", "\v", "\f", "\x1a"}) {
        TScheduleRec s, back;
        TEventKeys k, backKeys;
        k.UseCredentials = 2;
        k.RunAsPassword = std::string("pa55") + end;
        k.RunAsDomain = std::string(end) + "DOMAIN";
        SaveAndReadBack(s, k, back, backKeys);
        // The failure message shows the character's code, since most of these do not print.
        EXPECT_EQ(backKeys.RunAsPassword, k.RunAsPassword) << static_cast<int>(end[0]);
        EXPECT_EQ(backKeys.RunAsDomain, k.RunAsDomain) << static_cast<int>(end[0]);
    }
}

TEST_F(EventStore, ReferencesResolveToExistingEvents) {
    std::string target = SaveTarget();
    // A file name that exists resolves to itself.
    EXPECT_EQ(store_.ResolveEventFileName(target), target);
    // A CronID text resolves to the file of the event with that identity; an identity with no
    // event and plain text both give "".
    EXPECT_EQ(store_.ResolveEventFileName("24/12/24 18:00:00"), target);
    EXPECT_EQ(store_.ResolveEventFileName("25/12/24 18:00:00"), "");
    EXPECT_EQ(store_.ResolveEventFileName("nothing"), "");
    // The default type is shown as a reminder; an empty name gives "(none)".
    EXPECT_EQ(store_.RunTaskCaption(target), "Reminder: Target");
    EXPECT_EQ(store_.RunTaskCaption(""), "(none)");

    // A watcher without the file name finds its event by the CronID text; one
    // whose event is gone loses both.
    struct {
        const char* runTask1;
        const char* fileName;
        std::string resolved;
    } cases[] = {{"24/12/24 18:00:00", "", target}, {"24/12/24 18:00:00", "gone.INI", ""}, {"", "", ""}};
    for (auto& c : cases) {
        TScheduleRec s, back;
        TEventKeys k, backKeys;
        s.CronType = ctProcessWatcher;
        k.RunTask1 = c.runTask1;
        k.RunTaskFileName = c.fileName;
        SaveAndReadBack(s, k, back, backKeys);
        // After the save the file name is the resolved one, or empty when nothing resolved.
        EXPECT_EQ(backKeys.RunTaskFileName, c.resolved) << c.fileName;
        // The CronID text is dropped together with the file name when it does not resolve.
        EXPECT_EQ(backKeys.RunTask1, c.resolved.empty() ? "" : c.runTask1) << c.fileName;
        // Moves the fixed clock on so each case saves a fresh event.
        clock_.Set(vcl::Now() + 1 / vcl::SecsPerDay);
    }
}

TEST_F(EventStore, SingleKeysAndLookups) {
    std::string target = SaveTarget();
    vcl::TDateTime cronID = EncodeDateTime(2024, 12, 24, 18, 0, 0, 0);
    // With the last argument false, CriteriaMatch is not written and the runner is not notified.
    store_.WriteEventEnabled(cronID, false, false);
    vcl::TIniFile ini(EventPath(target));
    EXPECT_EQ(ini.ReadString(EventInfoSection, "Enabled", ""), "0");
    EXPECT_EQ(ini.ReadString(EventInfoSection, "CriteriaMatch", "none"), "none");
    // With the last argument true, CriteriaMatch is reset to 0 and one notification is sent.
    store_.WriteEventEnabled(cronID, true, true);
    EXPECT_EQ(ini.ReadString(EventInfoSection, "Enabled", ""), "1");
    EXPECT_EQ(ini.ReadString(EventInfoSection, "CriteriaMatch", "none"), "0");
    EXPECT_EQ(notified_, 1);
    // An identity with no file creates no file, but still notifies.
    store_.WriteEventEnabled(EncodeDate(2020, 1, 1), true, true);
    EXPECT_FALSE(vcl::FileExists(EventPath("202011000.INI")));
    EXPECT_EQ(notified_, 2) << "a missing file is still notified";

    TScheduleRec s;
    // Each write updates both the file and the matching field of the record passed in.
    store_.WriteRepeatType(rtOnce, cronID, s);
    store_.WriteKeepRunNow(rtEveryYear, cronID, s);
    EXPECT_EQ(s.RepeatType, rtOnce);
    EXPECT_EQ(s.KeepRunNow, rtEveryYear);
    // The file holds the repeat type's number as text.
    EXPECT_EQ(ini.ReadString(EventInfoSection, "KeepRunNow", ""), "6");
    TScheduleRec untouched;
    // When the file is missing, the record passed in is left untouched.
    store_.WriteRepeatType(rtOnce, EncodeDate(2020, 1, 1), untouched);
    EXPECT_EQ(untouched.RepeatType, rtNotScheduled);

    // Drops the four-character ".INI".
    std::string base = target.substr(0, target.size() - 4);
    // ReadCronID accepts the name with or without the extension; a missing file gives "".
    EXPECT_EQ(store_.ReadCronID(base), "24/12/24 18:00:00");
    EXPECT_EQ(store_.ReadCronID(target), "24/12/24 18:00:00");
    EXPECT_EQ(store_.ReadCronID("missing"), "");
    std::string title = "kept", type = "kept";
    // A missing file leaves both outputs as they were.
    store_.ReadEventNameAndType("missing.INI", title, type);
    EXPECT_EQ(title + type, "keptkept");
    std::vector<std::string> texts = {"TaskName"};
    // On failure the vector keeps the key names.
    EXPECT_FALSE(store_.ReadEventKeys("missing.INI", texts));
    EXPECT_EQ(texts[0], "TaskName");

    TEventKeys k;
    // GetRecord on an identity with no file fails, leaves s's CronID at 0, and writes the file's
    // full path to the advanced log.
    EXPECT_FALSE(store_.GetRecord(EncodeDate(2020, 1, 1), s, k));
    EXPECT_EQ(s.CronID, 0);
    EXPECT_EQ(CountLines(AdvancedLog(), ",GetRecord Failed=" + EventPath("202011000.INI") + "\r\n"), 1);
}

TEST_F(EventStore, DeletionsTakeTheEventsLogAlong) {
    std::string target = SaveTarget();
    // The event's log file is named after the event file, with "_LOG.txt" appended.
    WriteBytes(EventPath(target + "_LOG.txt"), "log");
    store_.DeleteEventAndLog(target);
    EXPECT_FALSE(vcl::FileExists(EventPath(target)));
    EXPECT_FALSE(vcl::FileExists(EventPath(target + "_LOG.txt")));
    // A name with no file is accepted without any effect on the checks.
    store_.DeleteEventAndLog("missing.INI");

    // Internal events stay while they are marked Run Now.
    vcl::TDateTime cronID = EncodeDateTime(2024, 12, 24, 18, 0, 0, 0);
    target = SaveTarget();
    // Sets the flag directly in the file, the way another writer would.
    vcl::TIniFile(EventPath(target)).WriteString(EventInfoSection, "RunNowFlag", "1");
    // While RunNowFlag is 1, the file stays and no notification is sent.
    store_.DeleteUnlessRunNow(cronID);
    EXPECT_TRUE(vcl::FileExists(EventPath(target)));
    EXPECT_EQ(notified_, 0);
    vcl::TIniFile(EventPath(target)).WriteString(EventInfoSection, "RunNowFlag", "0");
    // Once the flag is 0, the event is deleted and one notification is sent.
    store_.DeleteUnlessRunNow(cronID);
    EXPECT_FALSE(vcl::FileExists(EventPath(target)));
    EXPECT_EQ(notified_, 1);
    // Deleting an identity whose file is already gone still notifies.
    store_.DeleteEvent(cronID);
    EXPECT_EQ(notified_, 2) << "a missing file is still notified";
}

TEST_F(EventStore, ASnoozedReminderIsANewOneTimeEvent) {
    // A time just before midnight, so the snooze moves the event into the next day.
    clock_.Set(EncodeDateTime(2025, 3, 5, 23, 58, 40, 0));
    TScheduleRec s;
    TEventKeys k;
    s.CronType = ctPopupReminder;
    s.RepeatType = rtOneShotReminder;
    s.TaskName = "Backup";
    k.Text = {"Change the tape"};
    // The original is saved under an old identity, 2025-03-01.
    ASSERT_TRUE(store_.SaveNewEvent(EncodeDate(2025, 3, 1), s, k, false));
    std::string original = s.FileName;
    ASSERT_TRUE(store_.SaveSnoozedCopy(s, k, 5));
    // The copy has a name of its own, and the original file is still there.
    EXPECT_NE(s.FileName, original);
    EXPECT_TRUE(vcl::FileExists(EventPath(original)));
    TScheduleRec back;
    TEventKeys backKeys;
    ASSERT_TRUE(store_.ReadEventFile(s.CronID, back, backKeys));
    // The copy's identity is the clock's current time, not the original's.
    EXPECT_DOUBLE_EQ(back.CronID, EncodeDateTime(2025, 3, 5, 23, 58, 40, 0));
    EXPECT_EQ(back.RepeatType, rtOnce);
    // 23:58:40 plus 5 minutes is 00:03:40 on 2025-03-06; only the hour 0 and the minute 3 are
    // stored.
    EXPECT_DOUBLE_EQ(back.Date, EncodeDate(2025, 3, 6));
    EXPECT_EQ(back.TimeHH, 0);
    EXPECT_EQ(back.TimeMM, 3);
    // "(Snoozed)" is appended to the title, and the copy deletes itself after it runs.
    EXPECT_EQ(back.TaskName, "Backup(Snoozed)");
    EXPECT_TRUE(backKeys.AutoDelete);
    EXPECT_EQ(backKeys.Text, k.Text);
    EXPECT_EQ(notified_, 1);

    // Snoozed again: the title is not extended, and the copy takes a name of its own.
    ASSERT_TRUE(store_.SaveSnoozedCopy(back, backKeys, 90));
    // The title already ends in "(Snoozed)", so it is not extended again.
    EXPECT_EQ(back.TaskName, "Backup(Snoozed)");
    // 23:58:40 is taken by the first copy, so this one gets 23:58:41.
    EXPECT_DOUBLE_EQ(back.CronID, EncodeDateTime(2025, 3, 5, 23, 58, 41, 0));
    // 23:58 plus 90 minutes is 01:28.
    EXPECT_EQ(back.TimeHH, 1);
    EXPECT_EQ(back.TimeMM, 28);
}

TEST_F(EventStore, OnlyANewEventWindowWritesItsSectionReference) {
    // Each save below is made as if from the new-event window, with a different section reference.
    store_.NewEventMode = true;
    for (const char* ref : {"1000", "1001", "x"}) {
        TScheduleRec s;
        TEventKeys k;
        store_.NewSectionRef = ref;
        ASSERT_TRUE(store_.SaveNewEvent(vcl::Now(), s, k, false));
        std::vector<std::string> texts = {"SectionRef"};
        store_.ReadEventKeys(s.FileName, texts);
        // Of the three references, only "1001" is written to the file; the others leave SectionRef
        // empty.
        EXPECT_EQ(texts[0], std::string(ref) == "1001" ? "1001" : "") << ref;
    }
}

TEST_F(EventStore, AnEmptyDriveListTakesThePreferencesOneOnVista) {
    // The preference drive list, in the same form as the file's Drives key.
    store_.PreferenceDrives = "[X],P:,\\\\prefs\\share~~";
    TScheduleRec s;
    TEventKeys k;
    k.MapDrives = true;
    // MapDrives is on but no drives are listed, so the file's drive list is empty.
    ASSERT_TRUE(store_.SaveNewEvent(vcl::Now(), s, k, false));
    // OsVersionCode is a global, so it is saved here and restored after the loop.
    int saved = OsVersionCode;
    for (int os : {51, 62}) {
        OsVersionCode = os;
        TScheduleRec back;
        TEventKeys backKeys;
        ASSERT_TRUE(store_.ReadEventFile(s.CronID, back, backKeys));
        // Code 62 gets the preference list's one drive when reading; code 51 gets none.
        EXPECT_EQ(backKeys.Drives.size(), os >= 60 ? 1u : 0u) << os;
    }
    OsVersionCode = saved;
}

namespace {

std::string LongNote() {
    // Adds numbered words until the text reaches at least 20000 characters, far more than the room
    // sizes tried below; it ends in a blank.
    std::string note;
    for (int word = 0; note.size() < 20000; ++word)
        note += "word" + std::to_string(word) + " ";
    return note;
}

} // namespace

// A write that the disk cuts short is never moved over the event file: the save
// fails as a failed save does (both writers, twice) and says why; with room, the
// same save is made whole. A file with a byte-order mark, which the profile
// functions change themselves, is checked the same way.
TEST_F(EventStore, AWriteCutShortLeavesTheEventFileAsItWas) {
    // Sets how much room the writes below get before the disk cuts them short.
    TStoreRoom room(box_.Path("room.txt"));
    const std::string note = LongNote();
    for (bool mark : {false, true}) {
        SCOPED_TRACE(mark ? "byte-order mark" : "plain");
        clock_.Set(vcl::Now() + 1 / vcl::SecsPerDay);
        TScheduleRec s;
        TEventKeys k;
        s.CronType = ctPopupReminder;
        s.TaskName = "Tape";
        k.Text = {"Change the tape"};
        ASSERT_TRUE(store_.SaveNewEvent(vcl::Now(), s, k, false));
        const std::string path = EventPath(s.FileName);
        // Prepends a UTF-8 byte-order mark to the saved file.
        if (mark) WriteBytes(path, "\xEF\xBB\xBF" + ReadBytes(path));
        const std::string before = ReadBytes(path);
        // The long note makes the new record far larger than any of the room sizes tried.
        k.Text = {note};
        // 0, 4096 and 12288 bytes are each too few for the edited record.
        for (size_t bytes : {size_t{0}, size_t{4096}, size_t{12288}}) {
            SCOPED_TRACE("room " + std::to_string(bytes));
            room.Set(bytes);
            DeleteFileA(logs_.LogFile.c_str());
            // The edit goes through a copy, so s keeps the identity and fields that were saved.
            TScheduleRec edited = s;
            EXPECT_FALSE(store_.SaveEvent(s.CronID, edited, k, false));
            // The failure is reported as NoRoom, and the file keeps its earlier bytes.
            EXPECT_EQ(store_.LastSaveError, TCommitError::NoRoom);
            EXPECT_EQ(ReadBytes(path), before);
            const std::string log = SystemLog();
            // The identity as the log writes it.
            const std::string id = DateTimeToStoredText(s.CronID);
            EXPECT_EQ(CountLines(log, ",Error Saving Record Data: " + id + "\r\n"), 2);
            EXPECT_EQ(CountLines(log, ",Trying Alternate Save Routine: " + id + "\r\n"), 2);
            EXPECT_EQ(CountLines(log, ",Error Saving Record Data ALTERNATE: " + id + "\r\n"), 2);
            // When the room is smaller than the file itself, single-key changes also fail with
            // NoRoom and leave the file unchanged.
            if (bytes < before.size()) {
                EXPECT_EQ(store_.WriteEventEnabled(s.CronID, false, false).Error, TCommitError::NoRoom);
                EXPECT_EQ(MarkRunNowError(s.FileName), TCommitError::NoRoom);
                EXPECT_EQ(ReadBytes(path), before);
            }
            // No temporary file may be left in the events directory.
            EXPECT_FALSE(TemporaryLeft(store_.EventsDir));
        }
        room.Enough();
        // With enough room, the same save succeeds and clears LastSaveError.
        ASSERT_TRUE(store_.SaveEvent(s.CronID, s, k, false));
        EXPECT_EQ(store_.LastSaveError, TCommitError::None);
        std::vector<std::string> texts = {"Text", "SnoozedEvent"};
        ASSERT_TRUE(store_.ReadEventKeys(s.FileName, texts));
        // For the marked file, the value read back is a prefix of the note plus "~~", at least
        // 2000 characters long.
        if (mark) {
            // The system reads no more of such a file's values than its limit.
            EXPECT_EQ(texts[0], (note + "~~").substr(0, texts[0].size()));
            EXPECT_GE(texts[0].size(), 2000u);
        } else {
            EXPECT_EQ(texts[0], note + "~~");
        }
        // SnoozedEvent is read as "0", which the check treats as proof the last key was written.
        EXPECT_EQ(texts[1], "0") << "the last key is there";
    }
}

namespace {

// The two events are unnamed, manual-reset and initially unset: taken says the lock is held, and
// release ends the hold.
struct TurnHolder {
    std::string path;
    HANDLE taken = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    HANDLE release = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    // INFINITE keeps the lock until release is set.
    DWORD releaseAfterMs = INFINITE;
};

// Another writer's turn on the file, from a thread of its own (a lock is its
// owner thread's again and again).
DWORD WINAPI HoldTurn(void* arg) {
    auto* holder = static_cast<TurnHolder*>(arg);
    // The same named mutex the store uses for this path, so the store's writers must wait for it.
    HANDLE lock = CreateMutexA(nullptr, FALSE, FileTurnName(holder->path).c_str());
    WaitForSingleObject(lock, INFINITE);
    SetEvent(holder->taken);
    // Holds the lock until release is set or the timeout passes.
    WaitForSingleObject(holder->release, holder->releaseAfterMs);
    ReleaseMutex(lock);
    CloseHandle(lock);
    return 0;
}

} // namespace

// Another of the program's writers in the middle of a change of the file: a
// change waits for its turn and is made on top; one kept past the wait fails as
// held, and the file stays as that writer leaves it.
TEST_F(EventStore, AChangeWaitsForItsTurnOnTheFile) {
    std::string target = SaveTarget();
    const vcl::TDateTime cronID = EncodeDateTime(2024, 12, 24, 18, 0, 0, 0);
    const std::string path = EventPath(target);
    for (DWORD heldMs : {DWORD{300}, DWORD{INFINITE}}) {
        SCOPED_TRACE(heldMs == INFINITE ? "kept" : "a moment");
        TurnHolder holder;
        holder.path = path;
        holder.releaseAfterMs = heldMs;
        HANDLE thread = CreateThread(nullptr, 0, HoldTurn, &holder, 0, nullptr);
        // The store is not called until the other thread really holds the turn.
        ASSERT_EQ(WaitForSingleObject(holder.taken, 10000), WAIT_OBJECT_0);
        const std::string before = ReadBytes(path);
        // Times both calls, so the kept case can check that the waits do not add up.
        const DWORD start = GetTickCount();
        TCommitResult switched = store_.WriteEventEnabled(cronID, false, false);
        TScheduleRec s;
        TEventKeys k;
        ASSERT_TRUE(store_.ReadEventFile(cronID, s, k));
        s.TaskName = "Renamed";
        bool saved = store_.SaveEvent(cronID, s, k, false);
        const DWORD took = GetTickCount() - start;
        // Released only after both calls return, so the INFINITE case holds the turn throughout
        // them.
        SetEvent(holder.release);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        if (heldMs == INFINITE) {
            // Both the single-key change and the full save fail as Held, and the file keeps its
            // earlier bytes.
            EXPECT_EQ(switched.Error, TCommitError::Held);
            EXPECT_FALSE(saved);
            EXPECT_EQ(store_.LastSaveError, TCommitError::Held);
            EXPECT_EQ(ReadBytes(path), before);
            // One wait for the switch and one for the whole save, not one for every writer.
            EXPECT_LT(took, 3 * FileTurnWaitMs);
        } else {
            // After a 300 ms hold, both calls succeed and the new title is written.
            EXPECT_TRUE(switched);
            EXPECT_TRUE(saved);
            std::string title, type;
            store_.ReadEventNameAndType(target, title, type);
            EXPECT_EQ(title, "Renamed");
        }
        CloseHandle(holder.taken);
        CloseHandle(holder.release);
    }
}

// Why a change was not made, as the windows tell it: a file that is gone, one
// that cannot be written.
TEST_F(EventStore, AFailedChangeSaysWhy) {
    std::string target = SaveTarget();
    const vcl::TDateTime cronID = EncodeDateTime(2024, 12, 24, 18, 0, 0, 0);
    const std::string path = EventPath(target);
    TScheduleRec s;
    // An identity with no file gives Missing, for the enable switch and for the repeat type alike.
    EXPECT_EQ(store_.WriteEventEnabled(EncodeDate(2020, 1, 1), false, false).Error, TCommitError::Missing);
    EXPECT_EQ(store_.WriteRepeatType(rtOnce, EncodeDate(2020, 1, 1), s).Error, TCommitError::Missing);

    // Marks the event file read-only.
    ASSERT_TRUE(SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));
    const std::string before = ReadBytes(path);
    // The single-key changes, the Run Now mark and the full save each report ReadOnly, and none of
    // them touches the file.
    EXPECT_EQ(store_.WriteEventEnabled(cronID, false, false).Error, TCommitError::ReadOnly);
    EXPECT_EQ(MarkRunNowError(target), TCommitError::ReadOnly);
    TEventKeys k;
    ASSERT_TRUE(store_.ReadEventFile(cronID, s, k));
    s.TaskName = "Renamed";
    EXPECT_FALSE(store_.SaveEvent(cronID, s, k, false));
    EXPECT_EQ(store_.LastSaveError, TCommitError::ReadOnly);
    // The text the windows show for this error.
    EXPECT_EQ(CommitErrorText(TCommitError::ReadOnly), "the event file is marked read-only");
    EXPECT_EQ(ReadBytes(path), before);
    SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
    // Once the attribute is cleared, the same change succeeds.
    EXPECT_TRUE(store_.WriteEventEnabled(cronID, false, false));
}

// A change waits only for what waiting can bring: another program that has the
// file open for writing. A file that the list shows, whole but without an
// identity (none, "0", or in a file the profile functions decode themselves),
// takes every single-key change at once; an event's file that holds nothing is
// refused at once and left as it is, the editor's save of an event saved before
// included; only a new event's reservation is written from nothing. The waits
// here are far longer than any of these may take: a change that waited would
// run out and fail.
TEST_F(EventStore, AChangeWaitsOnlyForAWriter) {
    const vcl::TDateTime cronID = EncodeDateTime(2024, 12, 24, 18, 0, 0, 0);
    const std::string file = CronIDToFileName(cronID) + ".INI";
    const std::string path = EventPath(file);
    TSections sections;
    sections.EventsDir = store_.EventsDir;
    TScheduleRec s;
    // Runs all five single-key changes on each call, in this order, and pairs each result with the
    // key it writes.
    auto changes = [&]() -> std::vector<std::pair<std::string, TCommitResult>> {
        return {{"Enabled", store_.WriteEventEnabled(cronID, false, false)},
                {"RunNowFlag", MarkRunNow(store_.EventsDir, file, rnRunNow)},
                {"RepeatType", store_.WriteRepeatType(rtOnce, cronID, s)},
                {"SectionRef", sections.WriteSectionRef("1002", file)},
                {"Position", WriteEventFileKeys(path, {{"Position", "007"}})}};
    };
    // Three files with no usable identity: no CronID key, CronID=0, and a byte-order-marked file.
    for (const std::string& listed :
         {std::string("[EventInfo]\r\nCronType=1\r\nTaskName=By hand\r\n"),
          std::string("[EventInfo]\r\nCronID=0\r\nCronType=1\r\nTaskName=By hand\r\n"),
          std::string("\xEF\xBB\xBF[EventInfo]\r\nCronType=1\r\nTaskName=By hand\r\n")}) {
        SCOPED_TRACE(listed);
        WriteBytes(path, listed);
        // Every change must succeed at once on each of these files.
        for (const auto& [key, result] : changes())
            EXPECT_TRUE(result) << key << ": " << CommitErrorText(result.Error);
        vcl::TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("EventInfo", "Enabled", ""), "0");
        EXPECT_EQ(ini.ReadString("EventInfo", "RunNowFlag", ""), "1");
        EXPECT_EQ(ini.ReadString("EventInfo", "RepeatType", ""), std::to_string(rtOnce));
        EXPECT_EQ(ini.ReadString("EventInfo", "SectionRef", ""), "1002");
        EXPECT_EQ(ini.ReadString("EventInfo", "Position", ""), "007");
        // The title already in the file is kept as it was.
        EXPECT_EQ(ini.ReadString("EventInfo", "TaskName", ""), "By hand");
    }

    // A byte-order-marked file is changed by the profile functions on a copy
    // beside it: where no copy can be made, that is said at once.
    WriteBytes(path, "\xEF\xBB\xBF[EventInfo]\r\nCronID=24/12/24 18:00:00\r\nCronType=1\r\n");
    // Gives the name the next copy would take; its counter follows the stem.
    const std::string taken = TempPathBeside(path); // the copies' names go on from its count
    // Copies are named the event path, the process ID and a counter, ending in ".tmp".
    const std::string stem = path + "." + std::to_string(GetCurrentProcessId()) + ".";
    // stoi reads the counter's digits and stops at the dot before "tmp".
    const int count = std::stoi(taken.substr(stem.size()));
    std::vector<std::string> copies;
    // Takes the next 64 names with directories, so no copy can be created.
    for (int n = count + 1; n <= count + 64; ++n) {
        copies.push_back(stem + std::to_string(n) + ".tmp");
        CreateDirectoryA(copies.back().c_str(), nullptr);
    }
    // With no copy possible, the change is refused instead of waiting.
    EXPECT_EQ(store_.WriteEventEnabled(cronID, false, false).Error, TCommitError::Refused);
    for (const std::string& copy : copies)
        RemoveDirectoryA(copy.c_str());

    // The editor's save of the event it loaded meets the file emptied.
    WriteBytes(path, "[EventInfo]\r\nCronID=24/12/24 18:00:00\r\nCronType=1\r\nTaskName=Whole\r\n");
    TEventKeys k;
    // Loads the event while it is whole, then empties the file behind the loaded record.
    ASSERT_TRUE(store_.ReadEventFile(cronID, s, k));
    WriteBytes(path, "");
    // Every change sees the empty file and reports Empty.
    for (const auto& [key, result] : changes())
        EXPECT_EQ(result.Error, TCommitError::Empty) << key;
    s.TaskName = "Renamed";
    // The full save fails as Empty too, and the empty file stays in place, neither deleted nor
    // rewritten.
    EXPECT_FALSE(store_.SaveEvent(cronID, s, k, false));
    EXPECT_EQ(store_.LastSaveError, TCommitError::Empty);
    EXPECT_EQ(CommitErrorText(TCommitError::Empty), "the event file is empty");
    EXPECT_TRUE(vcl::FileExists(path)) << "an event's file is no reservation to drop";
    EXPECT_EQ(ReadBytes(path), "");

    // A new event's file is reserved empty and written whole; its next save
    // needs what the first one wrote.
    TScheduleRec fresh;
    fresh.TaskName = "Fresh";
    // A new event's file is reserved empty and then written whole.
    ASSERT_TRUE(store_.SaveNewEvent(EncodeDateTime(2025, 1, 2, 3, 4, 5, 0), fresh, k, false));
    std::string title, type;
    store_.ReadEventNameAndType(fresh.FileName, title, type);
    EXPECT_EQ(title, "Fresh");
    fresh.TaskName = "Fresh again";
    // The next save finds the content the first save wrote and succeeds.
    EXPECT_TRUE(store_.SaveEvent(fresh.CronID, fresh, k, false));
    store_.ReadEventNameAndType(fresh.FileName, title, type);
    EXPECT_EQ(title, "Fresh again");
}

namespace {
// Opens the file as the profile functions open it to write it in place.
HANDLE OpenAsInPlaceWriter(const std::string& path) {
    // Read and write access with read and write sharing, as the profile functions use to write a
    // file in place.
    return CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                       nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}
} // namespace

// While another program has the event file open for writing, nothing is built
// on it: a change and a load wait for it to let go, and once the wait runs out
// they say what they waited for and leave the file and the record as they were.
TEST_F(EventStore, AWriterKeepsChangesAndLoadsWaitingAndIsNamedWhenItStays) {
    const vcl::TDateTime cronID = EncodeDateTime(2024, 12, 24, 18, 0, 0, 0);
    const std::string path = EventPath(CronIDToFileName(cronID) + ".INI");
    const std::string whole = "[EventInfo]\r\nCronID=24/12/24 18:00:00\r\nCronType=1\r\nTaskName=Whole\r\n";
    WriteBytes(path, whole);
    TWholeFileChange change;
    // The file must exist and must not be empty for the change to be made.
    change.MustExist = change.RefuseEmpty = true;
    // Writes a single key through the content callback.
    change.Write = [](TIniContent& ini) { ini.WriteString("EventInfo", "Enabled", "0"); };

    // While this handle is open, another program is writing the file.
    HANDLE writer = OpenAsInPlaceWriter(path);
    ASSERT_NE(writer, INVALID_HANDLE_VALUE);
    // Both the change and the read wait 300 ms.
    change.WaitMs = store_.ReadWaitMs = 300;
    // The change gives up after its wait and reports Writing.
    EXPECT_EQ(ChangeFileWhole(path, change).Error, TCommitError::Writing);
    EXPECT_EQ(CommitErrorText(TCommitError::Writing), "another program kept the event file open for writing");
    TScheduleRec s;
    // The record is filled in first, so the checks below can see that a failed load leaves it
    // untouched.
    s.CronID = cronID;
    s.TaskName = "As it was";
    TEventKeys k;
    // The load fails with Writing and records the path it waited on.
    EXPECT_FALSE(store_.GetRecord(cronID, s, k));
    EXPECT_EQ(store_.LastReadError, TCommitError::Writing);
    EXPECT_EQ(store_.LastReadPath, path);
    EXPECT_EQ(s.CronID, cronID) << "no new event in its place";
    EXPECT_EQ(s.TaskName, "As it was");
    // ReadCronID also gives nothing while the writer stays, and sets the same error.
    EXPECT_EQ(store_.ReadCronID(CronIDToFileName(cronID)), "");
    EXPECT_EQ(store_.LastReadError, TCommitError::Writing);
    // The failed load is written to the advanced log with the file's path.
    EXPECT_NE(AdvancedLog().find("GetRecord Failed=" + path), std::string::npos);

    // Let go during the wait: the change is made on the whole file.
    HeldEventFile release{writer, 200};
    // Closes the writer's handle after 200 ms, well within the new wait.
    HANDLE releaser = CreateThread(nullptr, 0, CloseHeldEventFileLater, &release, 0, nullptr);
    ASSERT_TRUE(releaser);
    // A long wait, so the change succeeds once the writer lets go.
    change.WaitMs = 60000;
    EXPECT_TRUE(ChangeFileWhole(path, change));
    WaitForSingleObject(releaser, INFINITE);
    CloseHandle(releaser);
    // The key is appended at the end of the only section; every other byte is unchanged.
    EXPECT_EQ(ReadBytes(path), whole + "Enabled=0\r\n");
    ASSERT_TRUE(store_.GetRecord(cronID, s, k));
    // Once the writer is gone, the load succeeds and clears LastReadError.
    EXPECT_EQ(s.TaskName, "Whole");
    EXPECT_EQ(store_.LastReadError, TCommitError::None);
}
