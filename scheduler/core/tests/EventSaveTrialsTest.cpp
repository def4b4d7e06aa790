// Saves made by other processes of the program, as the editor windows make
// them: two saving one event at one moment, and savers ended half-way. Whatever
// the moment, an event file is the old file or one of the saves, whole.
#include "EventSaveTrial.h"
#include "Harness.h"
#include "StoreRoom.h"

#include "core/WholeFiles.h"
#include "core/EventList.h"
#include "core/EventStore.h"
#include "core/RunNow.h"
#include "core/Sections.h"
#include "core/StoredForms.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>

using namespace scheduler;
using namespace std::chrono_literals;

namespace {

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Every file of the folder that matches the mask.
std::set<std::string> FilesIn(const std::string& folder, const std::string& mask) {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "\\" + mask).c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.insert(found.cFileName);
    } while (FindNextFileA(find, &found));
    FindClose(find);
    return names;
}

// The event as the user left it: a key of the list's order, the runner's section.
const std::string BaseFile = "[EventInfo]\r\n"
                             "CronID=05/03/25 11:05:30\r\n"
                             "CronType=1\r\n"
                             "Position=004\r\n"
                             "TaskName=Base\r\n"
                             "ProgramName=\"C:\\Station\\Base.exe\"\r\n"
                             "[EventExecution]\r\n"
                             "LastRun=04/03/25\r\n";

class EventSaveTrials : public ::testing::Test {
  protected:
    EventSaveTrials() {
        CreateDirectoryA(events_.c_str(), nullptr);
        CreateDirectoryA(box_.Path("Reference").c_str(), nullptr);
    }

    // What one save of the trial event with this title makes of the file given
    // (none: a new event), made by this process in a folder of its own.
    std::string SavedBytes(const std::string& title, const std::string& before, vcl::TDateTime cronID) {
        TEventStore reference;
        reference.EventsDir = box_.Path("Reference");
        TScheduleRec s;
        TEventKeys k;
        trial::TrialEvent(title, s, k);
        s.CronID = cronID;
        s.FileName = CronIDToFileName(cronID) + ".INI";
        const std::string path = reference.EventFilePath(cronID);
        DeleteFileA(path.c_str());
        if (!before.empty()) WriteBytes(path, before);
        EXPECT_TRUE(reference.SaveEvent(cronID, s, k, false));
        return ReadBytes(path);
    }

    // What the enable switch, turning the trial event off, makes of the file given.
    std::string SwitchedOffBytes(const std::string& before) {
        TEventStore reference;
        reference.EventsDir = box_.Path("Reference");
        const std::string path = reference.EventFilePath(trial::TrialMoment());
        WriteBytes(path, before);
        reference.WriteEventEnabled(trial::TrialMoment(), false, false);
        return ReadBytes(path);
    }

    std::string Saver() const { return harness::PeersDir() + "\\event_save_race.exe"; }

    harness::Sandbox box_;
    const std::string events_ = box_.Path("Events");
    const std::string eventFile_ = events_ + "\\20253511530.INI";
};

// Two windows changing one event at one moment, both saving it or one saving
// and one switching it off: they take turns, so the file holds one save after
// the other, or the switch and the save one after the other (the editor's save
// after the switch writes the editor's values), whole; a change is never lost
// and the event never vanishes from the folder.
TEST_F(EventSaveTrials, TwoProcessesChangingOneEventLeaveWholeChanges) {
    struct Case {
        const char* second; // the second process's title, or "-off" for the enable switch
        int rounds;
    };
    for (const Case& c : {Case{"Second", 20}, Case{"-off", 20}}) {
        SCOPED_TRACE(c.second);
        const std::string gate =
            "EventSaveTrialGate" + std::to_string(GetCurrentProcessId()) + c.second + "-";
        std::vector<HANDLE> gates;
        for (int r = 1; r <= c.rounds; ++r)
            gates.push_back(CreateEventA(nullptr, TRUE, FALSE, (gate + std::to_string(r)).c_str()));
        const std::string done1 = box_.Path(std::string(c.second) + "first-");
        const std::string done2 = box_.Path(std::string(c.second) + "second-");
        harness::Program first(Saver(), {"rounds", events_, "First", std::to_string(c.rounds), gate, done1});
        harness::Program second(Saver(),
                                {"rounds", events_, c.second, std::to_string(c.rounds), gate, done2});
        const std::string saved = SavedBytes("First", BaseFile, trial::TrialMoment());
        std::set<std::string> wanted;
        if (std::string(c.second) == "-off") {
            wanted = {SwitchedOffBytes(saved),
                      SavedBytes("First", SwitchedOffBytes(BaseFile), trial::TrialMoment())};
        } else {
            // A whole save writes every key of the record where it stands: the later one is the file.
            wanted = {saved, SavedBytes(c.second, BaseFile, trial::TrialMoment())};
        }
        ASSERT_EQ(wanted.size(), 2u);
        for (int r = 1; r <= c.rounds; ++r) {
            SCOPED_TRACE("round " + std::to_string(r));
            WriteBytes(eventFile_, BaseFile);
            SetEvent(gates[r - 1]);
            ASSERT_TRUE(harness::WaitForFile(done1 + std::to_string(r), 60s));
            ASSERT_TRUE(harness::WaitForFile(done2 + std::to_string(r), 60s));
            EXPECT_EQ(wanted.count(ReadBytes(eventFile_)), 1u) << ReadBytes(eventFile_);
            EXPECT_EQ(FilesIn(events_, "*.*"), std::set<std::string>{"20253511530.INI"})
                << "nothing left beside it";
        }
        EXPECT_TRUE(first.WaitExit(60s));
        EXPECT_TRUE(second.WaitExit(60s));
        EXPECT_EQ(first.ExitCode(), 0u);
        EXPECT_EQ(second.ExitCode(), 0u);
        for (HANDLE g : gates)
            CloseHandle(g);
    }
}

// A suite of its own, so that the two sets of trials run side by side.
class EventSaveKills : public EventSaveTrials {};

// A saving process ended at a random moment: the event file is the one before
// or one of the saves, whole; a new event is either whole or not listed at all.
// The temporaries it leaves are removed by the next start.
TEST_F(EventSaveKills, ASaveEndedHalfWayLeavesTheOldOrTheNewFile) {
    struct Case {
        const char* mode;
        int trials;
    };
    const Case cases[] = {{"loop", 20}, {"loopnew", 10}};
    std::mt19937 random(20250305);
    std::uniform_int_distribution<int> delay(0, 150);
    for (const Case& c : cases) {
        const bool newEvents = std::string(c.mode) == "loopnew";
        // New events take the trial moment's name, or the next free second's.
        std::map<std::string, vcl::TDateTime> names;
        for (int i = 0; i < 600; ++i) {
            vcl::TDateTime id = vcl::EncodeDateTime(2025, 3, 5, 11, 5 + (30 + i) / 60, (30 + i) % 60, 0);
            names.emplace(CronIDToFileName(id) + ".INI", id);
        }
        std::map<std::string, std::string> wanted;
        const std::set<std::string> edits = {BaseFile, SavedBytes("A", BaseFile, trial::TrialMoment()),
                                             SavedBytes("B", BaseFile, trial::TrialMoment())};
        for (int t = 1; t <= c.trials; ++t) {
            SCOPED_TRACE(std::string(c.mode) + " trial " + std::to_string(t));
            for (const std::string& name : FilesIn(events_, "*.*"))
                DeleteFileA((events_ + "\\" + name).c_str());
            if (!newEvents) WriteBytes(eventFile_, BaseFile);
            const std::string ready = box_.Path(std::string(c.mode) + std::to_string(t) + ".ready");
            harness::Program saver(Saver(), {c.mode, events_, ready});
            ASSERT_TRUE(harness::WaitForFile(ready, 60s));
            // The moment of the end is the trial itself, not a wait for something.
            Sleep(static_cast<DWORD>(delay(random)));
            saver.Kill();
            if (!newEvents) {
                EXPECT_EQ(edits.count(ReadBytes(eventFile_)), 1u) << ReadBytes(eventFile_);
            } else {
                size_t whole = 0;
                for (const std::string& name : FilesIn(events_, "*.INI")) {
                    const std::string bytes = ReadBytes(events_ + "\\" + name);
                    ASSERT_TRUE(names.count(name)) << name;
                    // An empty file is the name a save had taken, which no list shows.
                    if (bytes.empty()) continue;
                    if (!wanted.count(name)) wanted[name] = SavedBytes("New", "", names[name]);
                    EXPECT_EQ(bytes, wanted[name]) << name;
                    ++whole;
                }
                TEventList list;
                list.EventsDir = events_;
                list.LoadEventRowsForPicker();
                EXPECT_EQ(list.EventRows.size(), whole);
                for (const TEventInfo& row : list.EventRows)
                    EXPECT_EQ(row.TaskName, "New") << row.FileName;
            }
            // The ended saver is still held here, so that no other process takes its id.
            RemoveLeftoverTemporaries(events_);
            for (const std::string& name : FilesIn(events_, "*.*"))
                EXPECT_NE(name.substr(name.size() - 4), ".tmp") << "left over: " << name;
        }
    }
}

// The tray runner writes its keys in place with the profile functions, which
// empty the file and write it again while they hold it open; a thread of the
// test stands in for it, writing its section of the event over and over. The
// event has the layout of a real one: [Network] and the runner's
// [EventExecution] after [EventInfo], so that a change built on a read that
// met the rewrite half-way would drop what follows. Every change the program
// makes meanwhile (each single-key writer, and the editor's whole save) is
// made on the whole event or fails as kept open for writing: the event file
// always holds every key of every section. (The runner's own write spans two
// opens of the file: one that began before a change and ends after it puts
// back what it read, as any writer that takes no turn may; that is the
// runner's, and rare.)
class RunnerWritesInPlace : public EventSaveTrials {};

// Read as the runner reads it: through the profile functions, which this
// process's writer thread shares, so never half-way through its write.
std::string ProfileKey(const std::string& path, const std::string& key, const char* section = "EventInfo") {
    char value[256] = {};
    GetPrivateProfileStringA(section, key.c_str(), "<none>", value, sizeof value, path.c_str());
    return value;
}

TEST_F(RunnerWritesInPlace, EveryChangeIsMadeOnTheWholeEventOrFailsAsKeptOpen) {
    WriteBytes(eventFile_, "[EventInfo]\r\nCronID=05/03/25 11:05:30\r\nCronType=1\r\nRepeatType=8\r\n"
                           "TaskName=Base\r\nEnabled=1\r\nProgramName=\"C:\\Station\\Base.exe\"\r\n"
                           "Position=004\r\nSectionRef=1001\r\nRunNowFlag=0\r\n"
                           "[Network]\r\nDrives=S:|\\\\archive\\spectra\r\n"
                           "[EventExecution]\r\nLastResult=0\r\nLastRun=0\r\n");
    std::map<std::string, std::string> wanted = {{"CronID", "05/03/25 11:05:30"},
                                                 {"CronType", "1"},
                                                 {"RepeatType", "8"},
                                                 {"TaskName", "Base"},
                                                 {"Enabled", "1"},
                                                 {"ProgramName", "C:\\Station\\Base.exe"},
                                                 {"Position", "004"},
                                                 {"SectionRef", "1001"},
                                                 {"RunNowFlag", "0"}};
    TEventStore store;
    store.EventsDir = events_;
    TSections sections;
    sections.EventsDir = events_;
    const std::string file = "20253511530.INI";

    harness::RunnerInPlace writer(eventFile_);
    constexpr int Changes = 120;
    int held = 0, undone = 0;
    for (int n = 0; n < Changes; ++n) {
        SCOPED_TRACE("change " + std::to_string(n));
        std::map<std::string, std::string> made;
        TCommitResult result;
        switch (n % 6) {
        case 0: {
            const bool enable = wanted["Enabled"] == "0";
            result = store.WriteEventEnabled(trial::TrialMoment(), enable, false);
            made = {{"Enabled", enable ? "1" : "0"}};
            break;
        }
        case 1: {
            const bool mark = wanted["RunNowFlag"] == "0";
            result = MarkRunNow(events_, file, mark ? rnRunNow : rnClear);
            made = {{"RunNowFlag", mark ? "1" : "0"}};
            break;
        }
        case 2: {
            const uint8_t type = wanted["RepeatType"] == "3" ? rtEveryWeek : rtEveryDay;
            TScheduleRec s;
            result = store.WriteRepeatType(type, trial::TrialMoment(), s);
            made = {{"RepeatType", std::to_string(type)}};
            break;
        }
        case 3: {
            const std::string ref = wanted["SectionRef"] == "1001" ? "1002" : "1001";
            result = sections.WriteSectionRef(ref, file);
            made = {{"SectionRef", ref}};
            break;
        }
        case 4: {
            const std::string position = "0" + std::to_string(10 + n);
            result = WriteEventFileKeys(eventFile_, {{"Position", position}});
            made = {{"Position", position}};
            break;
        }
        case 5: {
            // The editor's save of the event it loaded, with a new title: the
            // keys it does not write (the order, the section) stay.
            TScheduleRec s;
            TEventKeys k;
            ASSERT_TRUE(store.ReadEventFile(trial::TrialMoment(), s, k));
            ASSERT_EQ(s.TaskName, wanted["TaskName"]);
            s.TaskName = "Saved " + std::to_string(n);
            result = {store.SaveEvent(s.CronID, s, k, false) ? TCommitError::None : store.LastSaveError};
            made = {{"TaskName", s.TaskName}};
            // The save hands the event back to the runner afresh; it records its result again.
            if (result) WritePrivateProfileStringA("EventExecution", "LastResult", "0", eventFile_.c_str());
            break;
        }
        }
        if (result) {
            for (const auto& [key, value] : made)
                wanted[key] = value;
        } else {
            EXPECT_EQ(result.Error, TCommitError::Writing) << CommitErrorText(result.Error);
            ++held;
        }
        EXPECT_EQ(ProfileKey(eventFile_, "Drives", "Network"), "S:|\\\\archive\\spectra") << "[Network] lost";
        EXPECT_EQ(ProfileKey(eventFile_, "LastResult", "EventExecution"), "0") << "[EventExecution] lost";
        for (const auto& [key, value] : wanted) {
            const std::string stored = ProfileKey(eventFile_, key);
            ASSERT_NE(stored, "<none>") << key << " lost: the event was written without it";
            if (stored == value) continue;
            ASSERT_TRUE(made.count(key)) << key << " changed by no one: " << stored;
            ASSERT_TRUE(result) << key;
            ++undone;
            wanted[key] = stored;
        }
    }
    EXPECT_GT(writer.Writes(), Changes) << "the runner wrote throughout";
    // Held only while the runner kept the file through a whole wait; undone by
    // a write of the runner's that began before the change.
    EXPECT_LT(held, Changes / 4);
    EXPECT_LE(undone, Changes / 5);
    EXPECT_FALSE(TemporaryLeft(events_));
}

} // namespace
