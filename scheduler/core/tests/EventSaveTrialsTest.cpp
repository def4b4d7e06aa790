// Saves made by other processes of the program, as the editor windows make
// them: two saving one event at one moment, and savers ended half-way. Whatever
// the moment, an event file is the old file or one of the saves, whole.
#include "EventSaveTrial.h"
#include "Harness.h"

#include "core/EventFileCommit.h"
#include "core/EventList.h"
#include "core/EventStore.h"
#include "core/StoredForms.h"

#include <gtest/gtest.h>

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

} // namespace
