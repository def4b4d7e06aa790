/*
 * Tests reading and writing one event's INI keys through MemoryIni, an in-memory ini that also
 * records writes, erased sections and flushes. ReadScheduleKeys fills a TScheduleRec and returns
 * false when the file has no usable event type or identity; ReadOtherKeys then fills TEventKeys,
 * with some keys read only for certain CronType values. WriteEventKeys writes both records back,
 * and these tests check which keys it writes, in which form, and that the values read back
 * unchanged.
 */
#include "MemoryIni.h"

#include "core/EventKeys.h"
#include "core/ScheduleTypes.h"
#include "core/Scrambler.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {

class EventKeys : public ::testing::Test {
  protected:
    vcl::FixedClock clock_{vcl::EncodeDateTime(2025, 6, 15, 12, 0, 0, 0)};

    // Reads a file the way the editor does: schedule keys, then the others.
    bool Read(MemoryIni& ini) {
        // When the schedule keys fail, ReadOtherKeys is not called and the keys keep their earlier
        // values.
        if (!ReadScheduleKeys(ini, schedule)) return false;
        ReadOtherKeys(ini, schedule, keys);
        return true;
    }

    // Both records are shared by every Read call within one test, so a field that a read leaves
    // alone keeps its earlier value.
    TScheduleRec schedule;
    TEventKeys keys;
};

} // namespace

TEST_F(EventKeys, AFileWithoutAnEventTypeHoldsNoEvent) {
    MemoryIni empty;
    EXPECT_FALSE(ReadScheduleKeys(empty, schedule));
    // Each failed read leaves CronID at 0.
    EXPECT_EQ(schedule.CronID, 0);

    MemoryIni none;
    // An unknown CronType of 99 rejects the file, and the RepeatType after it is never read.
    none.Set({"CronID=05/03/25 09:07:03", "CronType=99", "RepeatType=3"});
    EXPECT_FALSE(ReadScheduleKeys(none, schedule));
    EXPECT_EQ(schedule.CronID, 0);
    EXPECT_EQ(schedule.RepeatType, rtNotScheduled) << "nothing after CronType is read";

    MemoryIni unreadable;
    // A valid CronType is not enough when the CronID does not read as a date.
    unreadable.Set({"CronID=tomorrow", "CronType=1"});
    EXPECT_FALSE(ReadScheduleKeys(unreadable, schedule));
    EXPECT_EQ(schedule.CronID, 0);
}

TEST_F(EventKeys, TheIdentityIsReadOnlyIntoANewRecord) {
    MemoryIni ini;
    // The CronID is read as day/month/two-digit-year, so this gives 5 March 2025 09:07:03.
    ini.Set({"CronID=05/03/25 09:07:03", "CronType=1"});
    ASSERT_TRUE(ReadScheduleKeys(ini, schedule));
    EXPECT_DOUBLE_EQ(schedule.CronID, vcl::EncodeDateTime(2025, 3, 5, 9, 7, 3, 0));
    // Once the record has a non-zero CronID, a second read keeps that CronID rather than the
    // file's.
    schedule.CronID = 1234;
    ASSERT_TRUE(ReadScheduleKeys(ini, schedule));
    EXPECT_EQ(schedule.CronID, 1234);

    MemoryIni noIdentity;
    noIdentity.Set({"CronType=1"});
    TScheduleRec fresh;
    ASSERT_TRUE(ReadScheduleKeys(noIdentity, fresh));
    // Without a CronID key, a fresh record gets NeverRunTime.
    EXPECT_DOUBLE_EQ(fresh.CronID, NeverRunTime);
}

// A value that is no number takes its key's default; every other key still
// reads, so a later save writes back what the file held.
TEST_F(EventKeys, AValueThatIsNoNumberCostsOnlyItsOwnKey) {
    MemoryIni ini;
    ini.Set({"CronID=05/03/25 09:07:03", "CronType=1", "RepeatType=3", "TimeHH=", "TimeMM=45", "MultiDays=31",
             "EveryXDays=x", "TaskName=Backup", "Enabled=yes", "ExTime=never", "AutoDelete=",
             "RunLoggedOff=0", "BetweenDate=1", "BetweenStartDate=01/01/2001", "BetweenEndDate=45000.5",
             "StopApplication=1", "StopTimer=2,30", "Action2=two", "ProgramName=\"  C:\\Tools\\run.exe \""});
    // These preset values show which bad keys reset a field and which leave it: TimeHH goes from 7
    // to 0, while BetweenStartDate stays 44000.
    schedule.TimeHH = 7;
    schedule.BetweenStartDate = 44000;
    ASSERT_TRUE(Read(ini));
    EXPECT_EQ(schedule.TimeHH, 0);
    EXPECT_EQ(schedule.TimeMM, 45);
    EXPECT_EQ(schedule.MultiDays, 31);
    // "x" gives the default of 14.
    EXPECT_EQ(schedule.EveryXDays, 14);
    EXPECT_EQ(schedule.TaskName, "Backup");
    EXPECT_EQ(schedule.Enabled, 1);
    // The unreadable ExTime leaves the field at the value a new record starts with.
    EXPECT_DOUBLE_EQ(schedule.ExTime, NeverRunTime) << "a date that does not read leaves the field";
    EXPECT_FALSE(keys.AutoDelete);
    EXPECT_FALSE(keys.RunLoggedOff);
    EXPECT_EQ(schedule.BetweenDate, 1);
    EXPECT_DOUBLE_EQ(schedule.BetweenStartDate, 44000) << "a range value that is no number leaves the field";
    EXPECT_DOUBLE_EQ(schedule.BetweenEndDate, 45000.5);
    // "2,30" reads as 2 hours and 30 minutes.
    EXPECT_EQ(keys.StopHours, 2);
    EXPECT_EQ(keys.StopMinutes, 30);
    EXPECT_EQ(keys.Action2, 0);
    // The outer quotes are removed, and the blanks inside them are kept.
    EXPECT_EQ(keys.ProgramName, "  C:\\Tools\\run.exe ");
}

TEST_F(EventKeys, EachFlagHasItsOwnReading) {
    struct {
        const char* line;
        bool TEventKeys::*flag;
        bool on;
    } cases[] = {
        {"AutoDelete=2", &TEventKeys::AutoDelete, false}, // on = 1
        {"AutoDelete=1", &TEventKeys::AutoDelete, true},
        {"RunLoggedOn=", &TEventKeys::RunLoggedOn, true}, // not a number: the default
        {"LoadProfile=", &TEventKeys::LoadProfile, true}, // on unless "0"
        {"LoadProfile=0", &TEventKeys::LoadProfile, false},
        {"MapDrives=no", &TEventKeys::MapDrives, true},
        {"StopApplication=2", &TEventKeys::StopApplication, true}, // on unless 0
        {"Stop2ndInstance=x", &TEventKeys::Stop2ndInstance, false},
        {"NotificationStart=", &TEventKeys::NotificationStart, true},
    };
    for (auto& c : cases) {
        MemoryIni ini;
        // CronType 1 lets ReadScheduleKeys succeed, so each generic flag is read in the same way
        // the editor reads it.
        ini.Set({"CronType=1", c.line});
        TScheduleRec s;
        ReadScheduleKeys(ini, s);
        ReadOtherKeys(ini, s, keys);
        EXPECT_EQ(keys.*c.flag, c.on) << c.line;
    }

    struct {
        int cronType;
        const char* line;
        bool TEventKeys::*flag;
        bool on;
    } typed[] = {
        {ctWakeup, "WakeupRemote=yes", &TEventKeys::WakeupRemote, false}, // exactly "1"
        {ctWakeup, "WakeupRemote=", &TEventKeys::WakeupRemote, false},
        {ctLogoffLogon, "Logoff=", &TEventKeys::Logoff, true},
        {ctLogoffLogon, "LogoffAgain=yes", &TEventKeys::LogoffAgain, false},
        {ctFileWatcher, "ContinueProcessing=2", &TEventKeys::ContinueProcessing, false},
        {ctFileWatcher, "FirstOccurance=", &TEventKeys::FirstOccurance, true},
        {ctShutdownRestart, "ShutdownComputer=3", &TEventKeys::ShutdownComputer, true},
        {ctEnableDisable, "EnableEvent=", &TEventKeys::EnableEvent, true},
        {ctPopupReminder, "BalloonStyle=", &TEventKeys::BalloonStyle, false},
        {ctPopupReminder, "BalloonStyle=1", &TEventKeys::BalloonStyle, true},
    };
    // These flags belong to one event type. CronType is set directly, so only ReadOtherKeys runs.
    for (auto& c : typed) {
        MemoryIni ini;
        ini.Set({c.line});
        TScheduleRec s;
        s.CronType = static_cast<uint8_t>(c.cronType);
        ReadOtherKeys(ini, s, keys);
        EXPECT_EQ(keys.*c.flag, c.on) << c.line;
    }
}

TEST_F(EventKeys, ChoicesThatOverrideOtherKeys) {
    MemoryIni window;
    // WindowNotExists=1 forces WindowCriteria to 1, whatever WindowCriteria holds.
    window.Set({"CronType=2", "WindowCriteria=3", "WindowNotExists=1"});
    ASSERT_TRUE(Read(window));
    EXPECT_EQ(keys.WindowCriteria, 1);

    MemoryIni shutdown;
    // With an unreadable ShutdownType, PowerOff=1 gives type 1.
    shutdown.Set({"CronType=3", "ShutdownType=x", "PowerOff=1"});
    ASSERT_TRUE(Read(shutdown));
    EXPECT_EQ(keys.ShutdownType, 1);

    MemoryIni service;
    // ServiceCredentials=0 turns UseCredentials=1 into 0. MissedEvent "3x" reads its leading 3.
    service.Set({"CronType=1", "UseCredentials=1", "ServiceCredentials=0", "MissedEvent=3x"});
    ASSERT_TRUE(Read(service));
    EXPECT_EQ(keys.UseCredentials, 0);
    EXPECT_EQ(keys.MissedEvent, 3);

    MemoryIni runAs;
    // With UseCredentials 2, the user name is unscrambled with key 5 and MissedEvent is read as 0.
    // A StopTimer with no comma gives 0 hours and 45 minutes.
    runAs.Set({"CronType=1", "UseCredentials=2", "RunAsUserName=" + ScrambleTextWithKey("admin", 5),
               "MissedEvent=9", "StopApplication=1", "StopTimer=45"});
    ASSERT_TRUE(Read(runAs));
    EXPECT_EQ(keys.UseCredentials, 2);
    EXPECT_EQ(keys.RunAsUserName, "admin");
    EXPECT_EQ(keys.MissedEvent, 0);
    EXPECT_EQ(keys.StopHours, 0);
    EXPECT_EQ(keys.StopMinutes, 45);

    MemoryIni notRunAs;
    // With UseCredentials 0 the run-as name is dropped, and with RunUserOnly 0 the run-user name
    // is dropped. Without StopApplication, StopTimer reads as 0 minutes.
    notRunAs.Set({"CronType=1", "UseCredentials=0", "RunAsUserName=" + ScrambleTextWithKey("admin", 5),
                  "RunUserOnly=0", "RunUserName=bob", "StopTimer=2,30"});
    ASSERT_TRUE(Read(notRunAs));
    EXPECT_EQ(keys.RunAsUserName, "");
    EXPECT_EQ(keys.RunUserName, "");
    EXPECT_EQ(keys.StopMinutes, 0);
}

TEST_F(EventKeys, ConditionalKeysAreWrittenOnlyWhenInForce) {
    schedule.CronID = vcl::EncodeDateTime(2025, 3, 5, 9, 7, 3, 0);
    schedule.CronType = ctRunApplication;
    // A MissedEvent of -1 means the key is not written.
    keys.MissedEvent = -1;
    MemoryIni plain;
    WriteEventKeys(plain, schedule, keys, {"owner", "", true});
    for (const char* key : {"RunUserName", "RunAsUserName", "RunAsPassword", "RunAsDomain", "MissedEvent",
                            "SectionRef", "Subject", "Text"})
        EXPECT_FALSE(plain.Wrote(key)) << key;
    EXPECT_EQ(plain.ReadString(NetworkSection, DrivesKey, "none"), "none");
    // StopTimer is always written as hours,minutes, here "0,0".
    EXPECT_EQ(plain.ReadString(EventInfoSection, "StopTimer", ""), "0,0");
    EXPECT_EQ(plain.erased, std::vector<std::string>{EventExecutionSection});
    EXPECT_EQ(plain.flushes, 2);
    // The fourth recorded write is KeepRunNow=99.
    EXPECT_EQ(plain.writes.at(3), "EventInfo/KeepRunNow=99");

    keys.RunUserOnly = true;
    keys.RunUserName = "bob";
    keys.UseCredentials = 2;
    keys.RunAsPassword = "pass word ";
    keys.MissedEvent = 2;
    keys.MapDrives = true;
    keys.Drives = {{true, "M:", "\\\\srv\\x"}};
    keys.StopApplication = true;
    keys.StopHours = 3;
    keys.StopMinutes = 5;
    MemoryIni full;
    WriteEventKeys(full, schedule, keys, {"owner", "1001", false});
    for (const char* key :
         {"RunUserName", "RunAsUserName", "RunAsPassword", "RunAsDomain", "MissedEvent", "SectionRef"})
        EXPECT_TRUE(full.Wrote(key)) << key;
    EXPECT_TRUE(full.erased.empty());
    EXPECT_EQ(full.ReadString(EventInfoSection, "StopTimer", ""), "3,5");
    EXPECT_EQ(full.ReadString(EventInfoSection, "ServiceCredentials", ""), "0");
    EXPECT_EQ(full.ReadString(NetworkSection, DrivesKey, ""), "[X],M:,\\\\srv\\x~~");
    // The password is not stored as plain text.
    EXPECT_NE(full.ReadString(EventInfoSection, "RunAsPassword", ""), "pass word ");

    TScheduleRec s;
    TEventKeys back;
    // Reading back what was written must give the same password, including its trailing blank, and
    // the same drives.
    ASSERT_TRUE(ReadScheduleKeys(full, s));
    ReadOtherKeys(full, s, back);
    EXPECT_EQ(back.RunAsPassword, "pass word ") << "a trailing blank survives the trimming of the value";
    EXPECT_EQ(back.Drives, keys.Drives);
}

TEST_F(EventKeys, DatesThatCannotBeStoredAreLeftOut) {
    schedule.CronID = vcl::EncodeDateTime(2025, 3, 5, 9, 7, 3, 0);
    // Dates this far out cannot be stored, so their keys are left out while the other keys are
    // still written.
    schedule.Date = 1e9;
    schedule.ExTime = -1e9;
    MemoryIni ini;
    WriteEventKeys(ini, schedule, keys, {});
    EXPECT_FALSE(ini.Wrote("Date"));
    EXPECT_FALSE(ini.Wrote("ExTime"));
    EXPECT_TRUE(ini.Wrote("StartDate"));
    EXPECT_TRUE(ini.Wrote("Text"));

    // An identity that cannot be stored makes the whole write throw instead of being left out.
    schedule.CronID = 1e9;
    MemoryIni failed;
    EXPECT_THROW(WriteEventKeys(failed, schedule, keys, {}), std::exception);
}
