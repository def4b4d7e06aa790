/*
 * Tests how TEventList turns the INI files of an Events folder into list rows. The fixture writes
 * files with an [EventInfo] section into a temporary folder and builds one row per found file, as
 * the list window does. The tests then call FillEventRows or LoadEventRowsForPicker and check the
 * row fields, which files are still on disk, and how often NotifyRunner fired. A fixed clock and
 * day-first DateOrder make every expected date string fixed. HeldOpen locks a file so that reading
 * it fails. The last tests compare TIniSnapshot with GetPrivateProfileStringA and load a prepared
 * folder of real events.
 */
#include "core/EventList.h"

#include "core/AppGlobal.h"
#include "core/IniSnapshot.h"

#include "TempFolder.h"

#include "rtl/DateUtils.h"
#include "rtl/Paths.h"
#include "win/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <utility>
#include <vector>

using namespace scheduler;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

// Members are built in declaration order, so clock_ is in place before the list exists. The
// constructor body runs only after every member is built.
class EventList : public ::testing::Test {
  protected:
    // Every expected NextRun below is worked from this moment. For example, the every-minute types
    // expect 12/03/2025 10:01:00, one minute after 10:00.
    EventList() : clock_(vcl::EncodeDateTime(2025, 3, 12, 10, 0, 0, 0)) {
        savedOrder_ = DateOrder;
        // DateOrder is a global shared with other tests, so the destructor puts back the saved
        // value. 'D' makes dates show day first, as in 13/03/2025.
        DateOrder = 'D';
        events_ = temp_.Path("Events");
        vcl::CreateDir(events_);
        // The list resolves each row's bare FileName against this folder.
        list_.EventsDir = events_;
        // Counts calls only. Tests that delete internal events expect one call per deleted file.
        list_.NotifyRunner = [this] { ++notified_; };
    }
    ~EventList() override { DateOrder = savedOrder_; }

    // Writes the keys in the order given, with CRLF line ends. An empty value gives a line "Key=".
    // Returns the full path so that a test can lock or delete the file.
    std::string Event(const std::string& name, const Keys& keys) {
        std::string text = "[EventInfo]\r\n";
        for (const auto& [key, value] : keys)
            text += key + "=" + value + "\r\n";
        TempFolder::Write(events_ + "\\" + name, text);
        return events_ + "\\" + name;
    }
    // As the list window does before a load: one row per found file.
    void RowsForFoundFiles() {
        // Each FoundFiles entry carries a path and a stamp, which SplitFoundFile takes apart.
        list_.FindAllEventFiles();
        for (const std::string& line : list_.FoundFiles) {
            std::string path, stamp;
            TEventList::SplitFoundFile(line, path, stamp);
            TEventInfo row;
            // Only the bare name is kept. The load finds the file again by this name, which is why
            // a file deleted after the search still has a row (see Gone.INI and E1050.INI).
            row.FileName = vcl::ExtractFileName(path);
            row.FileStamp = stamp;
            list_.EventRows.push_back(row);
        }
    }
    // Returns the first row with this name. If there is none, it records a failure and returns a
    // default row, so the caller's later checks still run.
    const TEventInfo& Row(const std::string& fileName) {
        for (const TEventInfo& row : list_.EventRows)
            if (row.FileName == fileName) return row;
        // Static, so the reference returned stays valid after the function returns.
        static const TEventInfo none;
        ADD_FAILURE() << "no row for " << fileName;
        return none;
    }
    bool Exists(const std::string& name) const { return vcl::FileExists(events_ + "\\" + name); }

    vcl::FixedClock clock_;
    char savedOrder_;
    TempFolder temp_;
    std::string events_;
    TEventList list_;
    // Raised by the NotifyRunner callback set in the constructor.
    int notified_ = 0;
};

// Holds a file open without sharing, so that nothing else can read it.
class HeldOpen {
  public:
    // Share mode 0 makes every other open of the file fail while this handle is held. If the open
    // itself fails, the handle is INVALID_HANDLE_VALUE, and Held reports false.
    explicit HeldOpen(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { CloseHandle(handle_); }
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

} // namespace

TEST_F(EventList, RowsOfEveryEventType) {
    Event("A.INI", {{"CronID", "01/01/25 09:30:00"},
                    {"CronType", "0"},
                    {"RepeatType", "0"},
                    {"Date", "13/03/25"},
                    {"TimeHH", "8"},
                    {"TimeMM", "5"},
                    {"TaskName", "Morning call"},
                    {"ExTime", "11/03/25 08:05:00"},
                    {"Position", "3"},
                    {"OwnerName", "observer"},
                    {"Enabled", "1"},
                    {"LastSuccess", ""},
                    {"SectionRef", ""}});
    // Only the type keys are given, so every other field shows its default. RepeatType 16 shows as
    // "#Logon".
    Event("B.INI", {{"CronType", "1"}, {"RepeatType", "16"}});
    // ExTime holds the never-run date, so LastRun is empty. RepeatType 8 gives no NextRun.
    Event("C.INI", {{"CronType", "2"}, {"RepeatType", "8"}, {"ExTime", "01/01/2001 12:00:00"}});
    // The date lies before the clock's day, so NextRun shows "<Past".
    Event("D.INI", {{"CronType", "3"}, {"RepeatType", "0"}, {"Date", "01/03/25"}});
    Event("E.INI", {{"CronType", "4"}, {"RepeatType", "17"}});
    // Types 5 to 13 with RepeatType 1 must all give the next minute after the clock.
    const char* everyMinute[] = {"5", "6", "7", "8", "9", "10", "11", "12", "13"};
    for (const char* type : everyMinute)
        Event(std::string("T") + type + ".INI", {{"CronType", type}, {"RepeatType", "1"}});
    // A type that does not read as a number is shown as Application and reported as CronType "1".
    // Enabled=0 leaves NextRun empty.
    Event("F.INI", {{"CronType", "abc"}, {"RepeatType", "1"}, {"Enabled", "0"}});
    // RunNowFlag=1 overrides the schedule and shows ">Run Now". An explicit LastSuccess of "0" and
    // a SectionRef are kept as written.
    Event("G.INI", {{"CronType", "11"},
                    {"RepeatType", "3"},
                    {"RunNowFlag", "1"},
                    {"LastSuccess", "0"},
                    {"SectionRef", "1002"},
                    {"CronID", "05/02/25 14:00:00"}});
    RowsForFoundFiles();
    // 16 rows: A to E, the nine T files, F and G.
    ASSERT_EQ(list_.EventRows.size(), 16u);
    // Taken before the load, to show that the load keeps the stamp from the search.
    const std::string stampOfA = Row("A.INI").FileStamp;
    // A full load returns true and leaves FoundFiles empty.
    EXPECT_TRUE(list_.FillEventRows(true));
    EXPECT_TRUE(list_.FoundFiles.empty());

    const TEventInfo& a = Row("A.INI");
    EXPECT_EQ(a.CronID, "01/01/25 09:30:00");
    EXPECT_EQ(a.TypeName, "Reminder");
    EXPECT_EQ(a.CronType, "0");
    EXPECT_EQ(a.TaskName, "Morning call");
    // The two-digit year is shown with four digits. NextRun combines Date 13/03/25 with TimeHH 8
    // and TimeMM 5, giving 08:05:00.
    EXPECT_EQ(a.LastRun, "11/03/2025 08:05:00");
    EXPECT_EQ(a.NextRun, "13/03/2025 08:05:00");
    EXPECT_EQ(a.Position, "3");
    EXPECT_EQ(a.RepeatType, "0");
    EXPECT_EQ(a.OwnerName, "observer");
    EXPECT_EQ(a.Enabled, "1");
    EXPECT_EQ(a.FileStamp, stampOfA);
    EXPECT_EQ(a.LastSuccess, "1"); // empty shows as a success ...
    EXPECT_EQ(a.SectionRef, "0");  // ... and as no section
    // 0 on a filled row. Internal events set it to 1 instead, in the test further below.
    EXPECT_EQ(a.Current, 0);

    const TEventInfo& b = Row("B.INI"); // every key at its default
    EXPECT_EQ(b.CronID, "0");
    EXPECT_EQ(b.TypeName, "Application");
    EXPECT_EQ(b.TaskName, "");
    EXPECT_EQ(b.LastRun, "");
    EXPECT_EQ(b.NextRun, "#Logon");
    // Without a Position key the row shows 998.
    EXPECT_EQ(b.Position, "998");
    EXPECT_EQ(b.OwnerName, "");
    EXPECT_EQ(b.Enabled, "1");
    EXPECT_EQ(b.LastSuccess, "1");
    EXPECT_EQ(b.SectionRef, "0");

    EXPECT_EQ(Row("C.INI").TypeName, "Window Watcher");
    EXPECT_EQ(Row("C.INI").NextRun, "");
    EXPECT_EQ(Row("C.INI").LastRun, "");
    EXPECT_EQ(Row("D.INI").TypeName, "Shutdown/Restart");
    EXPECT_EQ(Row("D.INI").NextRun, "<Past");
    // Type 4 has no caption, so its code is shown. RepeatType 17 shows as "#Wakeup".
    EXPECT_EQ(Row("E.INI").TypeName, "4");
    EXPECT_EQ(Row("E.INI").NextRun, "#Wakeup");
    const std::map<std::string, std::string> captions = {
        {"5", "Logoff/Logon"}, {"6", "Lock/Unlock"},      {"7", "Sequence"},
        {"8", "File Watcher"}, {"9", "Enable/Disable"},   {"10", "Process Watcher"},
        {"11", "Send Email"},  {"12", "Wakeup Computer"}, {"13", "Service Watcher"}};
    for (const auto& [type, caption] : captions) {
        const TEventInfo& row = Row("T" + type + ".INI");
        EXPECT_EQ(row.TypeName, caption);
        EXPECT_EQ(row.CronType, type);
        EXPECT_EQ(row.NextRun, "12/03/2025 10:01:00") << type;
    }
    const TEventInfo& f = Row("F.INI");
    EXPECT_EQ(f.TypeName, "Application");
    EXPECT_EQ(f.CronType, "1");
    EXPECT_EQ(f.Enabled, "0");
    EXPECT_EQ(f.NextRun, ""); // a disabled event has no next run
    const TEventInfo& g = Row("G.INI");
    EXPECT_EQ(g.NextRun, ">Run Now");
    EXPECT_EQ(g.LastSuccess, "0");
    EXPECT_EQ(g.SectionRef, "1002");
    // None of these files is internal, so the runner is never told.
    EXPECT_EQ(notified_, 0);
}

// A file with no CronType, an unknown type, or RepeatType 98 gets no row data and is not deleted.
TEST_F(EventList, FilesThatAreNoEventsStayOnDiskWithoutARow) {
    Event("NoType.INI", {{"TaskName", "half written"}});
    Event("Type99.INI", {{"CronType", "99"}, {"TaskName", "x"}});
    Event("Marker98.INI", {{"CronType", "1"}, {"RepeatType", "98"}});
    Event("Good.INI", {{"CronType", "1"}, {"RepeatType", "8"}});
    // A folder whose name matches the mask must not be found as a file.
    vcl::CreateDir(events_ + "\\Folder.INI");
    RowsForFoundFiles();
    ASSERT_EQ(list_.EventRows.size(), 4u); // the folder is no file
    EXPECT_TRUE(list_.FillEventRows(true));
    for (const char* name : {"NoType.INI", "Type99.INI", "Marker98.INI"}) {
        EXPECT_EQ(Row(name).TypeName, "") << name;
        // 0 here means untouched, not "shown": TypeName stays empty.
        EXPECT_EQ(Row(name).Current, 0) << name; // left as it was
        EXPECT_TRUE(Exists(name)) << name;
    }
    EXPECT_EQ(Row("Good.INI").TypeName, "Application");

    // A file that went away between the search and the load is skipped.
    list_.EventRows.push_back(TEventInfo{});
    list_.EventRows.back().FileName = "Gone.INI";
    EXPECT_TRUE(list_.FillEventRows(true));
    EXPECT_EQ(Row("Gone.INI").TypeName, "");
}

// CronTypes 252, 253 and 254 are internal. A file of these types is deleted unless RunNowFlag is
// 1, and the runner is told once per deleted file. No internal row is ever shown.
TEST_F(EventList, InternalEventsAreDeletedUnlessMarkedRunNow) {
    Event("Kept.INI", {{"CronType", "253"}, {"RepeatType", "0"}, {"RunNowFlag", "1"}});
    Event("Gone252.INI", {{"CronType", "252"}, {"RepeatType", "0"}});
    Event("Gone254.INI", {{"CronType", "254"}, {"RepeatType", "0"}, {"RunNowFlag", "0"}});
    RowsForFoundFiles();
    EXPECT_TRUE(list_.FillEventRows(true));
    EXPECT_TRUE(Exists("Kept.INI"));
    EXPECT_FALSE(Exists("Gone252.INI"));
    EXPECT_FALSE(Exists("Gone254.INI"));
    // Two calls, one for each deleted file.
    EXPECT_EQ(notified_, 2);
    for (const TEventInfo& row : list_.EventRows) {
        EXPECT_EQ(row.TypeName, "") << row.FileName;
        // Current 1 marks the internal rows, including the kept one, as rows not to show.
        EXPECT_EQ(row.Current, 1) << row.FileName; // not shown
    }
}

// The identity inside a file need not match its name (a copied or renamed file):
// the file found is the one deleted, never the event that its CronID names.
TEST_F(EventList, AnInternalEventDeletesItsOwnFileOnly) {
    // Both files hold the same CronID. Deleting must go by the file found, not by the CronID.
    Event("202531290.INI", {{"CronID", "12/03/25 09:00:00"}, {"CronType", "0"}, {"RepeatType", "8"}});
    Event("Copy.INI", {{"CronID", "12/03/25 09:00:00"}, {"CronType", "253"}, {"RepeatType", "0"}});
    RowsForFoundFiles();
    EXPECT_TRUE(list_.FillEventRows(true));
    EXPECT_FALSE(Exists("Copy.INI"));
    EXPECT_TRUE(Exists("202531290.INI"));
    EXPECT_EQ(Row("202531290.INI").TypeName, "Reminder");

    // The internal copy is written again, to check that the picker's load deletes in the same way.
    Event("Copy.INI", {{"CronID", "12/03/25 09:00:00"}, {"CronType", "254"}, {"RepeatType", "0"}});
    list_.EventRows.clear();
    list_.LoadEventRowsForPicker();
    EXPECT_FALSE(Exists("Copy.INI"));
    EXPECT_TRUE(Exists("202531290.INI"));
    // The picker lists only the Reminder. The deleted copy gets no row.
    ASSERT_EQ(list_.EventRows.size(), 1u);
    EXPECT_EQ(list_.EventRows[0].FileName, "202531290.INI");
}

TEST_F(EventList, AnUnreadableFileDoesNotEndTheLoad) {
    Event("1.INI", {{"CronType", "0"}, {"RepeatType", "8"}, {"TaskName", "first"}});
    std::string locked = Event("2.INI", {{"CronType", "1"}, {"RepeatType", "8"}, {"TaskName", "locked"}});
    // A CronID that does not read as a date does not stop the internal file from being deleted.
    Event("3.INI", {{"CronID", "not a date"}, {"CronType", "253"}, {"RepeatType", "0"}});
    // Values that do not read fall back: the type becomes Application, ExTime is shown as written,
    // and an unreadable RepeatType gives no NextRun.
    Event("4.INI", {{"CronType", "abc"}, {"RepeatType", "x"}, {"ExTime", "garbage"}, {"TimeHH", "x"}});
    Event("5.INI", {{"CronType", "1"}, {"RepeatType", "8"}, {"TaskName", "last"}});
    RowsForFoundFiles();
    // Locked after the search, so the file has a row but cannot be read during the load.
    HeldOpen held(locked);
    ASSERT_TRUE(held.Held());
    EXPECT_TRUE(list_.FillEventRows(true));
    EXPECT_EQ(Row("1.INI").TaskName, "first");
    EXPECT_EQ(Row("2.INI").TypeName, ""); // nothing could be read: not shown, not deleted
    EXPECT_TRUE(Exists("2.INI"));
    EXPECT_FALSE(Exists("3.INI"));
    EXPECT_EQ(Row("4.INI").TypeName, "Application");
    EXPECT_EQ(Row("4.INI").LastRun, "garbage");
    EXPECT_EQ(Row("4.INI").NextRun, "");
    EXPECT_EQ(Row("5.INI").TaskName, "last");

    list_.EventRows.clear();
    // The lock is still held, so 2.INI is left out, and 3.INI was deleted by the load above.
    list_.LoadEventRowsForPicker();
    std::vector<std::string> names;
    for (const TEventInfo& row : list_.EventRows)
        names.push_back(row.FileName);
    std::sort(names.begin(), names.end()); // the folder's order is the file system's
    EXPECT_EQ(names, (std::vector<std::string>{"1.INI", "4.INI", "5.INI"}));
}

// With false, the load fills rows up to and including index 51 (52 rows) and returns false. With
// true, it fills all rows and returns true.
TEST_F(EventList, FirstPassStopsAfterRow51) {
    for (int i = 0; i < 120; ++i)
        Event("E" + std::to_string(1000 + i) + ".INI", {{"CronType", "1"}, {"RepeatType", "8"}});
    RowsForFoundFiles();
    ASSERT_EQ(list_.EventRows.size(), 120u);
    EXPECT_FALSE(list_.FillEventRows(false));
    for (size_t i = 0; i < 120; ++i)
        EXPECT_EQ(list_.EventRows[i].TypeName.empty(), i > 51) << i;
    EXPECT_TRUE(list_.FillEventRows(true));
    for (const TEventInfo& row : list_.EventRows)
        EXPECT_EQ(row.TypeName, "Application");

    // Rows the list marked unchanged are not read and do not count.
    for (TEventInfo& row : list_.EventRows) {
        row.TypeName.clear();
        // Current 1 marks a row as unchanged, so a load neither reads it nor counts it toward the
        // first pass's 52 rows.
        row.Current = 1;
    }
    list_.EventRows[119].Current = 0;
    // Only row 119 is read. The first-pass call still returns false.
    EXPECT_FALSE(list_.FillEventRows(false));
    EXPECT_EQ(list_.EventRows[119].TypeName, "Application");
    EXPECT_EQ(list_.EventRows[0].TypeName, "");
}

// Files of a long list are read ahead of their rows: each row still gets its
// own file's keys, also around files that cannot be read or went away, and
// when a notification changes the rows under the load.
TEST_F(EventList, ALongListKeepsEachFileWithItsRow) {
    std::string locked;
    for (int i = 0; i < 90; ++i) {
        const std::string name = "E" + std::to_string(1000 + i) + ".INI";
        // Every seventh file, E1000, E1007 and so on up to E1084, is internal: 13 files that the
        // load deletes and reports to the runner.
        const std::string type = i % 7 == 0 ? "253" : "1"; // internal: deleted, the runner told
        const std::string path = Event(name, {{"CronType", type}, {"RepeatType", "8"}, {"TaskName", name}});
        if (i == 40) locked = path;
    }
    RowsForFoundFiles();
    ASSERT_EQ(list_.EventRows.size(), 90u);
    // After sorting, index i holds E(1000+i), which the erase at index 60 relies on.
    std::sort(list_.EventRows.begin(), list_.EventRows.end(),
              [](const TEventInfo& a, const TEventInfo& b) { return a.FileName < b.FileName; });
    // Deleted after the search, so its row stays but has no file.
    vcl::DeleteFile(events_ + "\\E1050.INI");
    HeldOpen held(locked);
    ASSERT_TRUE(held.Held());
    // The first notification (E1000's) comes while a command drops a row ahead.
    list_.NotifyRunner = [&] {
        // The size check limits this to the first call: the load deletes E1000 and reports it, and
        // this call erases the row of E1060. Later calls see 89 rows and change nothing.
        if (list_.EventRows.size() == 90) list_.EventRows.erase(list_.EventRows.begin() + 60);
    };
    EXPECT_TRUE(list_.FillEventRows(true));
    ASSERT_EQ(list_.EventRows.size(), 89u);
    for (const TEventInfo& row : list_.EventRows) {
        // For example, "E1023.INI" gives substr "1023", which gives i 23.
        const int i = std::stoi(row.FileName.substr(1, 4)) - 1000;
        // A row is shown unless it is internal, locked (i 40) or gone (i 50). E1060's row no
        // longer exists, so the loop never sees it.
        const bool shown = i % 7 != 0 && i != 40 && i != 50;
        EXPECT_EQ(row.TypeName, shown ? "Application" : "") << row.FileName;
        EXPECT_EQ(row.TaskName, shown ? row.FileName : "") << row.FileName;
        // Every file stays except the 13 deleted internal ones and E1050, which the test deleted.
        EXPECT_EQ(Exists(row.FileName), i % 7 != 0 && i != 50) << row.FileName;
    }
}

TEST_F(EventList, PickerRows) {
    Event("A.INI", {{"CronID", "01/01/25 09:30:00"},
                    {"CronType", "007"},
                    {"RepeatType", "3"},
                    {"TaskName", "Seq"},
                    {"LastSuccess", ""},
                    {"SectionRef", ""},
                    {"ExTime", "11/03/25 08:05:00"},
                    {"Position", "4"}});
    Event("B.INI", {{"CronType", "99"}});
    Event("C.INI", {{"CronType", "1"}, {"RepeatType", "98"}});
    Event("D.INI", {{"CronType", "4"}});
    // The picker appends and keeps this blank row. The 3 rows below are this one, A and D. B's
    // unknown type and C's RepeatType 98 get no row.
    list_.EventRows.push_back(TEventInfo{}); // the picker appends
    list_.LoadEventRowsForPicker();
    EXPECT_TRUE(list_.FoundFiles.empty());
    ASSERT_EQ(list_.EventRows.size(), 3u);
    const TEventInfo& a = Row("A.INI");
    EXPECT_EQ(a.CronID, "01/01/25 09:30:00");
    // "007" reads as type 7, Sequence, while CronType keeps the text as read.
    EXPECT_EQ(a.TypeName, "Sequence");
    EXPECT_EQ(a.CronType, "007"); // as read
    EXPECT_EQ(a.TaskName, "Seq");
    // The picker leaves LastRun, NextRun, Position, OwnerName and Enabled empty.
    EXPECT_EQ(a.LastRun, "");
    EXPECT_EQ(a.NextRun, "");
    EXPECT_EQ(a.Position, "");
    EXPECT_EQ(a.FileName, "A.INI");
    EXPECT_EQ(a.RepeatType, "3");
    EXPECT_EQ(a.OwnerName, "");
    EXPECT_EQ(a.Enabled, "");
    EXPECT_FALSE(a.FileStamp.empty());
    EXPECT_EQ(a.LastSuccess, ""); // an empty value stays empty here
    EXPECT_EQ(a.SectionRef, "0");
    EXPECT_EQ(Row("D.INI").TypeName, "4");
    // A missing RepeatType shows as "99" in the picker's rows.
    EXPECT_EQ(Row("D.INI").RepeatType, "99");
}

TEST_F(EventList, SearchesAndTheExitFlag) {
    Event("A.INI", {{"CronType", "1"}});
    Event("B.txt", {{"CronType", "1"}});
    // A search by name finds only that file. B.txt is never found because it has the wrong
    // extension.
    list_.FindEventFiles("A.INI");
    ASSERT_EQ(list_.FoundFiles.size(), 1u);
    std::string path, stamp;
    TEventList::SplitFoundFile(list_.FoundFiles[0], path, stamp);
    EXPECT_EQ(path, events_ + "\\A.INI");
    EXPECT_FALSE(stamp.empty());
    // The stamp consists only of digits and minus signs.
    EXPECT_EQ(stamp.find_first_not_of("-0123456789"), std::string::npos);

    // A file written again within the same two seconds gets another stamp
    // (the list would otherwise keep showing what it read before).
    auto stampAfterWriteAt = [&](int milliseconds) {
        // Opened for attribute writes only, so that just the last-write time is changed.
        HANDLE h = CreateFileA(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               nullptr, OPEN_EXISTING, 0, nullptr);
        EXPECT_NE(h, INVALID_HANDLE_VALUE);
        // The fields are year, month, day of week, day, hour, minute, second and milliseconds.
        // Only the milliseconds vary, so 10:00:04.000 and 10:00:04.500 fall within one two-second
        // step.
        SYSTEMTIME at = {2025, 3, 3, 12, 10, 0, 4, static_cast<WORD>(milliseconds)};
        FILETIME written;
        SystemTimeToFileTime(&at, &written);
        EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &written));
        CloseHandle(h);
        list_.FindEventFiles("A.INI");
        std::string p, s;
        TEventList::SplitFoundFile(list_.FoundFiles.at(0), p, s);
        return s;
    };
    const std::string first = stampAfterWriteAt(0);
    // An unchanged write time must give the same stamp.
    EXPECT_EQ(stampAfterWriteAt(0), first);
    EXPECT_NE(stampAfterWriteAt(500), first);

    std::string backup = temp_.Path("Backup");
    vcl::CreateDir(backup);
    TempFolder::Write(backup + "\\X.INI", "[EventInfo]\r\n");
    TempFolder::Write(backup + "\\Y.INI", "[EventInfo]\r\n");
    // Searching another folder finds both of its files. FileFind1's FileName still names the
    // Events mask.
    list_.FindEventFilesIn(backup);
    EXPECT_EQ(list_.FoundFiles.size(), 2u);
    EXPECT_EQ(list_.FileFind1.FileName, events_ + "\\*.INI");

    // With Closing set, the search aborts with nothing found, the full load returns true without
    // reading the row, and the picker adds no row.
    list_.Closing = true;
    list_.FindAllEventFiles();
    EXPECT_TRUE(list_.FoundFiles.empty());
    EXPECT_TRUE(list_.FileFind1.Aborted);
    list_.EventRows.push_back(TEventInfo{});
    list_.EventRows.back().FileName = "A.INI";
    EXPECT_TRUE(list_.FillEventRows(true));
    EXPECT_EQ(list_.EventRows.back().TypeName, "");
    list_.LoadEventRowsForPicker();
    // The single row is the one pushed above.
    EXPECT_EQ(list_.EventRows.size(), 1u);
}

// The list reads each file once; what it reads must be what the profile
// functions give for the same file.
TEST_F(EventList, SingleReadAnswersAsTheProfileFunctions) {
    // The text covers a key before any section, spaces and a tab around keys and values, matched
    // and unmatched quotes, empty and missing values, '=' inside a value, keys that differ only in
    // case, control characters, a broken and a repeated section header, LF and CR line ends, and
    // values around the buffer size.
    const std::string text =
        "loose=before any section\r\n[EventInfo]\r\n  CronType = 7 \t\r\n"
        "TaskName=\"  quoted title \"\r\nSingle='x'\r\nMixed=\"x'\r\nLone=\"\r\nEmpty=\r\n"
        "NoValue\r\nEquals=a=b\r\ncronid=first\r\nCronID=second\r\nCtrl=\x1az\x1a\r\n"
        "[broken\r\n[ Spaced ]\r\nkey=spaced\r\n[EventInfo]\r\nLater=second section\r\n"
        "[Other] trailing]\nUnix=lf\rMac=cr\r\n[S]\r\nLong=" +
        std::string(3000, 'v') + "\r\nQuoted=\"" + std::string(2046, 'q') + "\"\r\nCut=\"" +
        std::string(2047, 'c') + "\"\r\n";
    const std::string path = temp_.Path("Tricky.ini");
    TempFolder::Write(path, text);
    TIniSnapshot snapshot;
    snapshot.SetText(text);
    const std::pair<const char*, const char*> queries[] = {{"EventInfo", "CronType"},
                                                           {"EventInfo", "TaskName"},
                                                           {"EventInfo", "Single"},
                                                           {"EventInfo", "Mixed"},
                                                           {"EventInfo", "Lone"},
                                                           {"EventInfo", "Empty"},
                                                           {"EventInfo", "NoValue"},
                                                           {"EventInfo", "Equals"},
                                                           {"EventInfo", "CRONID"},
                                                           {"EventInfo", "Ctrl"},
                                                           {"EventInfo", "[broken"},
                                                           {"EventInfo", "Later"},
                                                           {"EventInfo", "loose"},
                                                           {"eventinfo", "crontype"},
                                                           {"", "loose"},
                                                           {" Spaced ", "key"},
                                                           {"Spaced", "key"},
                                                           {"Other] trailing", "Unix"},
                                                           {"Other] trailing", "Mac"},
                                                           {"S", "Long"},
                                                           {"S", "Quoted"},
                                                           {"S", "Cut"},
                                                           {"Missing", "Key"}};
    for (const auto& [section, key] : queries) {
        // The profile function truncates its result to fit this buffer, so the snapshot must give
        // the same bytes. The 3000-character value and the quoted 2046 and 2047-character values
        // test where the cut falls.
        char buffer[2048];
        DWORD n = GetPrivateProfileStringA(section, key, "(default)", buffer, sizeof buffer, path.c_str());
        // n is the count of characters the profile call returned, so the comparison does not
        // depend on a terminator.
        EXPECT_EQ(snapshot.ReadString(section, key, "(default)"), std::string(buffer, n))
            << section << "/" << key;
    }
}

// The Events folder of the demo station (scripts/run.sh) loads as the list window loads it.
TEST_F(EventList, TheDemoStationEventsLoadAsRows) {
    // Copied into the fixture's folder, so that deletes and writes during the load never touch the
    // prepared files.
    const std::filesystem::path fixture = SCHEDULER_TESTDATA_DIR "/Events";
    for (const auto& entry : std::filesystem::directory_iterator(fixture))
        std::filesystem::copy_file(entry.path(), std::filesystem::path(events_) / entry.path().filename());
    RowsForFoundFiles();
    // One row per prepared file.
    ASSERT_EQ(list_.EventRows.size(), 6u);
    EXPECT_TRUE(list_.FillEventRows(true));

    struct Expected {
        const char* file;
        const char* type;
        const char* title;
        const char* enabled;
    };
    const Expected expected[] = {
        {"202516800.INI", "Application", "Observation schedule for the day", "1"},
        {"202516810.INI", "Reminder", "Check the antenna feed", "1"},
        {"202516820.INI", "File Watcher", "New light curve file", "1"},
        {"202516830.INI", "Send Email", "Daily image to the archive", "0"},
        {"202516840.INI", "Shutdown/Restart", "Weekly restart of the station PC", "1"},
        {"202516850.INI", "Sequence", "Start-up sequence", "1"},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.file);
        const TEventInfo& row = Row(e.file);
        EXPECT_EQ(row.TypeName, e.type);
        EXPECT_EQ(row.TaskName, e.title);
        EXPECT_EQ(row.Enabled, e.enabled);
        EXPECT_EQ(row.OwnerName, "observer");
        // The next run is empty exactly when the event is disabled.
        EXPECT_EQ(row.NextRun.empty(), row.Enabled == "0"); // a disabled event has no next run
        EXPECT_EQ(row.Current, 0);
    }
    EXPECT_EQ(Row("202516850.INI").NextRun, "#Logon");
    EXPECT_EQ(Row("202516810.INI").NextRun, "20/12/2026 09:00:00");
    EXPECT_EQ(notified_, 0);
}
