/*
 * Checks log formatting and writing. LogStamp puts day and month in the order of the global
 * DateOrder, LogLine and HistoryLine add text after a comma, and TLogs appends CRLF-ended lines to
 * the system log, the advanced log and the history. The LogFiles fixture sets DateOrder to 'D' and
 * fixes the clock, so each written line has a known stamp; DateOrderScope puts the global order
 * back when its scope ends.
 */
#include "core/Logs.h"

#include "core/AppGlobal.h"

#include "TempFolder.h"

#include "rtl/DateUtils.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#include <windows.h>
#endif

using namespace scheduler;
using vcl::EncodeDateTime;

namespace {
struct DateOrderScope {
    explicit DateOrderScope(char order) : saved(DateOrder) { DateOrder = order; }
    ~DateOrderScope() { DateOrder = saved; }
    char saved;
};
} // namespace

TEST(Logs, StampPutsDayAndMonthInTheLocaleOrderWithTwoDigitFields) {
    struct Case {
        char order;
        vcl::TDateTime moment;
        const char* stamp;
    } cases[] = {
        {'D', EncodeDateTime(2025, 3, 5, 9, 7, 3, 0), "05/03/25 09:07:03"},
        {'M', EncodeDateTime(2025, 3, 5, 9, 7, 3, 0), "03/05/25 09:07:03"},
        {'D', EncodeDateTime(2025, 12, 31, 23, 59, 59, 0), "31/12/25 23:59:59"},
        {'D', EncodeDateTime(2009, 1, 1, 0, 0, 0, 0), "01/01/09 00:00:00"},
        {'D', EncodeDateTime(2100, 6, 15, 12, 0, 0, 0), "15/06/100 12:00:00"},
        {'D', EncodeDateTime(2000, 6, 15, 12, 0, 0, 0),
         "15/06/2000 12:00:00"}, // only years above 2000 shrink
        {'M', EncodeDateTime(1999, 6, 15, 12, 0, 0, 0), "06/15/1999 12:00:00"},
        {'D', EncodeDateTime(2025, 3, 5, 9, 7, 3, 999), "05/03/25 09:07:03"}, // milliseconds dropped
    };
    // Years above 2000 lose 2000, so 2025 gives 25 and 2100 gives 100, while 2000 and 1999 stay
    // whole; day, month and time fields are padded to two digits.
    for (const auto& c : cases) {
        DateOrderScope order(c.order);
        EXPECT_EQ(LogStamp(c.moment), c.stamp);
    }
    DateOrderScope order('D');
    EXPECT_EQ(LogLine(EncodeDateTime(2025, 3, 5, 9, 7, 3, 0), "Error - Delete Corrupt Event File"),
              "05/03/25 09:07:03,Error - Delete Corrupt Event File");
    // With no text the stamp stands alone, without a trailing comma.
    EXPECT_EQ(LogLine(EncodeDateTime(2025, 3, 5, 9, 7, 3, 0), ""), "05/03/25 09:07:03");
}

TEST(Logs, PadTwoDigitsPadsOnlyASingleCharacter) {
    EXPECT_EQ(PadTwoDigits("5"), "05");
    EXPECT_EQ(PadTwoDigits("12"), "12");
    EXPECT_EQ(PadTwoDigits("123"), "123");
    EXPECT_EQ(PadTwoDigits(""), "");
}

// History lines use the process's pictures whatever the locale's order.
TEST(Logs, HistoryLineNamesTheEventType) {
    DateOrderScope order('M');
    vcl::TDateTime moment = EncodeDateTime(2025, 3, 5, 9, 7, 3, 0);
    // A date with no time part drops the time from the stamp; a non-number code such as x is named
    // Run Application, and an unknown 99 gives an empty name.
    EXPECT_EQ(HistoryLine(moment, "4", "Backup"), "05/03/25 09:07:03,Reminder Clicked,Backup");
    EXPECT_EQ(HistoryLine(vcl::EncodeDate(2025, 3, 5), "4", "Backup"), "05/03/25,Reminder Clicked,Backup");
    EXPECT_EQ(HistoryLine(moment, "x", "T"), "05/03/25 09:07:03,Run Application,T");
    EXPECT_EQ(HistoryLine(moment, "99", "T"), "05/03/25 09:07:03,,T");

    const std::pair<const char*, const char*> names[] = {
        {"0", "Reminder"},
        {"1", "Run Application"},
        {"3", "Shutdown/Restart"},
        {"5", "Logoff/Logon Computer"},
        {"7", "Sequence of Events"},
        {"9", "Enable/Disable Event"},
        {"13", "Service Watcher"},
        {"14", ""},
        {"252", "Disable Privilege"},
        {"253", "Enable Privilege"},
        {"254", "Logon Test"},
        {"", "Run Application"},
    };
    // An empty code reads as Run Application too, and 14 gives no name.
    for (const auto& [code, name] : names)
        EXPECT_EQ(HistoryTypeName(code), name) << code;
}

namespace {
class LogFiles : public ::testing::Test {
  protected:
    // Members build in order, so DateOrder is 'D' and the clock stands at 05/03/2025 09:07:03
    // before logs_ writes; clock_.Set moves it.
    LogFiles() : order_('D'), clock_(EncodeDateTime(2025, 3, 5, 9, 7, 3, 0)) {
        logs_.LogFile = temp_.Path("LogFile.TXT");
        logs_.SettingsDir = temp_.Path("Settings");
    }
    TempFolder temp_;
    DateOrderScope order_;
    vcl::FixedClock clock_;
    TLogs logs_;
};
} // namespace

TEST_F(LogFiles, SystemLogIsCreatedAndAppendedLineByLine) {
    logs_.WriteSystemLog("Error Saving Record Data: 30/12/99");
    clock_.Set(EncodeDateTime(2025, 3, 5, 9, 7, 4, 0));
    logs_.WriteSystemLog("Trying Alternate Save Routine: 30/12/99");
    logs_.WriteHistoryLine("4", "Backup");
    // The first write creates the file; each later one appends a line, the history line taking the
    // stamp the clock was moved to.
    EXPECT_EQ(TempFolder::Read(logs_.LogFile), "05/03/25 09:07:03,Error Saving Record Data: 30/12/99\r\n"
                                               "05/03/25 09:07:04,Trying Alternate Save Routine: 30/12/99\r\n"
                                               "05/03/25 09:07:04,Reminder Clicked,Backup\r\n");
    // With AdvancedLog off no advanced log appears beside the system log.
    EXPECT_FALSE(TempFolder::Exists(temp_.Path(AdvancedLogFileName)));
}

TEST_F(LogFiles, AdvancedLogLiesBesideTheSystemLogWhileSwitchedOn) {
    logs_.AdvancedLog = true;
    logs_.WriteAdvancedLog("Error - Delete Corrupt Event File");
    EXPECT_EQ(TempFolder::Read(temp_.Path("LogfileAdvanced.txt")),
              "05/03/25 09:07:03,Error - Delete Corrupt Event File\r\n");
    // Writing the advanced log does not create the system log.
    EXPECT_FALSE(TempFolder::Exists(logs_.LogFile));

    logs_.AdvancedLog = false;
    logs_.WriteAdvancedLog("more");
    // Switched off, the write is skipped and the file keeps its single line.
    EXPECT_EQ(TempFolder::Read(temp_.Path("LogfileAdvanced.txt")),
              "05/03/25 09:07:03,Error - Delete Corrupt Event File\r\n");
}

// Without a system log nothing goes to it or to the history, while the
// advanced log moves to the settings folder rather than the drive's root.
TEST_F(LogFiles, WithoutASystemLogTheAdvancedLogGoesToTheSettingsFolder) {
    std::filesystem::create_directory(TempFolder::Native(logs_.SettingsDir));
    logs_.LogFile.clear();
    logs_.AdvancedLog = true;
    logs_.WriteSystemLog("lost");
    logs_.WriteHistoryLine("4", "lost");
    logs_.WriteAdvancedLog("GUI Start");
    EXPECT_EQ(logs_.AdvancedLogName(), logs_.SettingsDir + "\\LogfileAdvanced.txt");
    EXPECT_EQ(TempFolder::Read(logs_.AdvancedLogName()), "05/03/25 09:07:03,GUI Start\r\n");
    // Only the settings folder exists: the lost system and history lines made no file.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(temp_.Dir()), {}), 1);

    logs_.SettingsDir.clear();
    EXPECT_EQ(logs_.AdvancedLogName(), "");
    logs_.WriteAdvancedLog("nowhere"); // no folder at all: nothing, no error
}

TEST_F(LogFiles, AppendLineNeedsAnExistingFileAndNeverRaises) {
    // A missing file is not created and an empty name is refused, both with false.
    EXPECT_FALSE(AppendLine(logs_.LogFile, "x"));
    EXPECT_FALSE(TempFolder::Exists(logs_.LogFile));
    EXPECT_FALSE(AppendLine("", "x"));
    TempFolder::Write(logs_.LogFile, "first\r\n");
    EXPECT_TRUE(AppendLine(logs_.LogFile, "second"));
    EXPECT_EQ(TempFolder::Read(logs_.LogFile), "first\r\nsecond\r\n");

    TLogs unwritable;
    unwritable.LogFile = temp_.Path("no\\folder\\LogFile.TXT");
    unwritable.AdvancedLog = true;
    // These writes to a path under missing folders must return without raising.
    unwritable.WriteSystemLog("lost");
    unwritable.WriteAdvancedLog("lost");
    unwritable.WriteHistoryLine("1", "lost");
}

#ifdef _WIN32
// The runner keeps the log open for reading and writing while the scheduler
// appends; a holder that shares nothing makes the line lost, not an error.
TEST_F(LogFiles, AppendsWhileAnotherWriterHoldsTheFileAndLosesTheLineWhenLocked) {
    // This first write creates the file, which both handles below open with OPEN_EXISTING.
    logs_.WriteSystemLog("one");
    HANDLE shared = CreateFileA(logs_.LogFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(shared, INVALID_HANDLE_VALUE);
    logs_.WriteSystemLog("two");
    // A holder sharing read and write access lets both TLogs and AppendLine append.
    EXPECT_TRUE(AppendLine(logs_.LogFile, "three"));
    CloseHandle(shared);

    // Share mode 0 admits no other opener, so the two writes below are dropped.
    HANDLE locked = CreateFileA(logs_.LogFile.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(locked, INVALID_HANDLE_VALUE);
    logs_.WriteSystemLog("lost");
    EXPECT_FALSE(AppendLine(logs_.LogFile, "lost"));
    CloseHandle(locked);
    EXPECT_EQ(TempFolder::Read(logs_.LogFile), "05/03/25 09:07:03,one\r\n05/03/25 09:07:03,two\r\nthree\r\n");
}
#endif

TEST_F(LogFiles, EventLogIsNamedAfterAnExistingEventFile) {
    std::string events = temp_.Path("Events");
    std::filesystem::create_directory(TempFolder::Native(events));
    TempFolder::Write(events + "\\202535973.INI", "[EventInfo]\r\n");
    // The log name is the event file's full path with _LOG.txt appended, given only when that file
    // exists.
    EXPECT_EQ(EventLogFileName(events, "202535973.INI"), events + "\\202535973.INI_LOG.txt");
    EXPECT_EQ(EventLogFileName(events, "20253597.INI"), "");
    EXPECT_EQ(EventLogFileName(temp_.Dir(), "Events"), ""); // a folder is no event file
}
