#include "core/Sections.h"

#include "StoreRoom.h"
#include "TempFolder.h"

#include "win/Files.h"
#include "win/IniFiles.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <functional>
#include <thread>

using namespace scheduler;

namespace {

class Sections : public ::testing::Test {
  protected:
    Sections() {
        vcl::CreateDir(temp_.Path("Events"));
        sections_.SettingsDir = temp_.Dir();
        sections_.EventsDir = temp_.Path("Events");
    }
    // A new section's reference; "(not made)" when the file did not take it.
    std::string Create(const std::string& caption) {
        std::string ref;
        return sections_.CreateSection(caption, ref) ? ref : "(not made) " + ref;
    }
    static std::string Caption(int window, int round) {
        return "Window " + std::to_string(window) + ", round " + std::to_string(round);
    }
    std::string Read(const std::string& section, const std::string& key) {
        return vcl::TIniFile(temp_.Path("Sections.ini")).ReadString(section, key, "(missing)");
    }

    TempFolder temp_;
    TSections sections_;
};

// Holds a file open without sharing, so that every write to it fails.
class HeldOpen {
  public:
    explicit HeldOpen(const std::string& path)
        : handle_(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~HeldOpen() { CloseHandle(handle_); }
    bool Held() const { return handle_ != INVALID_HANDLE_VALUE; }

  private:
    HANDLE handle_;
};

} // namespace

TEST_F(Sections, FirstSectionOfAnEmptyFile) {
    TempFolder::Write(temp_.Path("Sections.ini"), "");
    EXPECT_EQ(Create("Work"), "1001");
    EXPECT_EQ(Read("SectionInfo", "NextSectionRef"), "1002");
    EXPECT_EQ(Read("1001", "Caption"), "Work");
    // The keys in the order the profile functions always gave them.
    EXPECT_EQ(TempFolder::Read(temp_.Path("Sections.ini")),
              "[1001]\r\nCaption=Work\r\n[SectionInfo]\r\nNextSectionRef=1002\r\n");
    EXPECT_EQ(Create("Home"), "1002");
    EXPECT_EQ(Read("SectionInfo", "NextSectionRef"), "1003");
    EXPECT_EQ(sections_.SectionList, (std::vector<std::string>{"Work~~1001", "Home~~1002"}));
}

TEST_F(Sections, AllocationNeverGoesBelow1001NorBackInOneProcess) {
    struct Case {
        const char* stored; // nullptr: no key
        int last;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, 1000, "1001"},   {"", 1000, "1001"},     {"500", 1000, "1001"},
        {"abc", 1000, "1001"},     {"2000", 1000, "2000"}, {"500", 1500, "1501"},
        {"abc", 1500, "1501"},     {"1200", 1200, "1201"}, {"99999999999", 1000, "1001"},
        {"1001", INT_MAX, "1001"}, // the top of the range starts the count again
    };
    for (const Case& c : cases) {
        TempFolder::Write(temp_.Path("Sections.ini"),
                          c.stored ? std::string("[SectionInfo]\r\nNextSectionRef=") + c.stored + "\r\n"
                                   : "");
        sections_.LastSectionRef = c.last;
        EXPECT_EQ(Create("New"), c.expected) << (c.stored ? c.stored : "(none)") << " " << c.last;
        EXPECT_EQ(std::to_string(sections_.LastSectionRef), c.expected);
    }
}

TEST_F(Sections, StoringTheNextReference) {
    const std::pair<int, const char*> cases[] = {
        {1000, "1001"},    {1001, "1002"}, {2147483646, "2147483647"},
        {INT_MAX, "1001"}, {999, "1001"},  {-5, "1001"}};
    for (const auto& [last, stored] : cases) {
        sections_.LastSectionRef = last;
        sections_.StoreNextSectionRef();
        EXPECT_EQ(Read("SectionInfo", "NextSectionRef"), stored) << last;
    }
}

TEST_F(Sections, AFailedStoreStillNeverRepeatsAReference) {
    EXPECT_EQ(Create("A"), "1001");
    {
        HeldOpen held(temp_.Path("Sections.ini"));
        ASSERT_TRUE(held.Held());
        // Nothing could be read, so no reference was chosen.
        EXPECT_EQ(Create("B"), "(not made) ");
    }
    EXPECT_EQ(sections_.SectionList, (std::vector<std::string>{"A~~1001"}));
    EXPECT_EQ(Read("SectionInfo", "NextSectionRef"), "1002");
    EXPECT_EQ(Create("C"), "1002");

    // A file put back with an older next reference: another process passes
    // over the numbers it already gives sections.
    const std::string putBack =
        "[SectionInfo]\r\nNextSectionRef=1001\r\n[1001]\r\nCaption=A\r\n[1002]\r\nCaption=C\r\n";
    TempFolder::Write(temp_.Path("Sections.ini"), putBack);
    TSections other;
    other.SettingsDir = temp_.Dir();
    std::string ref;
    ASSERT_TRUE(other.CreateSection("D", ref));
    EXPECT_EQ(ref, "1003");
    EXPECT_EQ(Read("1001", "Caption"), "A");
    EXPECT_EQ(Read("1002", "Caption"), "C");
    EXPECT_EQ(Read("SectionInfo", "NextSectionRef"), "1004");
}

// Two list windows making a section at one moment: each gets a number of its
// own and the file keeps both captions, whichever takes its turn first.
TEST_F(Sections, TwoWindowsMakingSectionsAtOneMomentKeepBoth) {
    TempFolder::Write(temp_.Path("Sections.ini"), "");
    TSections windows[2] = {sections_, sections_};
    for (int round = 0; round < 20; ++round) {
        std::string refs[2];
        bool made[2] = {false, false};
        std::atomic<int> ready{0};
        auto make = [&](int i) {
            ++ready;
            while (ready.load() < 2)
                std::this_thread::yield();
            made[i] = static_cast<bool>(windows[i].CreateSection(Caption(i, round), refs[i]));
        };
        std::thread first(make, 0), second(make, 1);
        first.join();
        second.join();
        SCOPED_TRACE(round);
        ASSERT_TRUE(made[0] && made[1]);
        EXPECT_NE(refs[0], refs[1]);
        for (int i : {0, 1})
            EXPECT_EQ(Read(refs[i], "Caption"), Caption(i, round));
    }
    EXPECT_EQ(Read("SectionInfo", "NextSectionRef"), "1041");
}

TEST_F(Sections, DeletingASectionKeepsItsNumberUsedAndItsEvents) {
    TempFolder::Write(temp_.Path("Events\\2024151230.INI"),
                      "[EventInfo]\r\nCronType=1\r\nSectionRef=1001\r\n");
    EXPECT_EQ(Create("A"), "1001");
    sections_.SectionList.push_back("B~~10010");
    sections_.SectionList.push_back("A~~1001"); // only the first entry of the reference goes
    EXPECT_TRUE(sections_.DeleteSection("1001"));
    EXPECT_EQ(sections_.SectionList, (std::vector<std::string>{"B~~10010", "A~~1001"}));
    EXPECT_EQ(Read("1001", "Caption"), "(missing)");
    EXPECT_EQ(vcl::TIniFile(temp_.Path("Events\\2024151230.INI")).ReadString("EventInfo", "SectionRef", ""),
              "1001");

    TSections later; // another process, which knows only the file
    later.SettingsDir = temp_.Dir();
    std::string ref;
    EXPECT_TRUE(later.CreateSection("C", ref));
    EXPECT_EQ(ref, "1002");
}

TEST_F(Sections, RenameWritesTheCaptionOnly) {
    std::string ref = Create("Old");
    EXPECT_TRUE(sections_.WriteSectionCaption(ref, "New\r\nName"));
    EXPECT_EQ(Read(ref, "Caption"), "New  Name"); // a line break cannot start a key of its own
    for (const char* caption : {"  Indented", "\"Quoted\"", "Trailing\t"}) {
        sections_.WriteSectionCaption(ref, caption);
        EXPECT_EQ(Read(ref, "Caption"), caption);
    }
    EXPECT_EQ(sections_.SectionList, (std::vector<std::string>{"Old~~" + ref}));
}

TEST_F(Sections, EntryReference) {
    EXPECT_EQ(TSections::EntryRef("Work~~1001"), "1001");
    EXPECT_EQ(TSections::EntryRef("a~~b~~1002"), "1002");
    EXPECT_EQ(TSections::EntryRef("Work"), "");
}

TEST_F(Sections, SectionReferenceOfAnEventFile) {
    const std::string event = temp_.Path("Events\\202411893.INI");
    TempFolder::Write(event, "[EventInfo]\r\nCronID=08/11/24 09:03:00\r\nCronType=0\r\nTaskName=Backup\r\n"
                             "[EventExecution]\r\nState=1\r\n");
    sections_.WriteSectionRef("1005", "202411893.INI");
    vcl::TIniFile ini(event);
    EXPECT_EQ(ini.ReadString("EventInfo", "SectionRef", ""), "1005");
    EXPECT_EQ(ini.ReadString("EventInfo", "TaskName", ""), "Backup");
    EXPECT_EQ(ini.ReadString("EventExecution", "State", ""), "1");

    sections_.WriteSectionRef("1005", "Missing.INI");
    EXPECT_FALSE(vcl::FileExists(temp_.Path("Events\\Missing.INI")));
}

// A station of 140 sections on a full disk. Every change of the file
// is whole or not made: with no room, or room for part of the file, it fails as
// NoRoom and the file stays byte for byte; with room it holds exactly what the
// profile functions make of the same writes.
TEST_F(Sections, AChangeOnAFullDiskIsWholeOrNotMade) {
    std::string many = "[SectionInfo]\r\nNextSectionRef=1141\r\n";
    for (int ref = 1001; ref <= 1140; ++ref)
        many +=
            "[" + std::to_string(ref) + "]\r\nCaption=Section " + std::to_string(ref) + " of the station\r\n";
    struct Case {
        const char* name;
        std::function<TCommitResult(TSections&, std::string& ref)> change;
        // The same writes through the profile functions, for the reference made.
        std::function<void(vcl::TIniFile&, const std::string& ref)> profile;
        size_t entries; // in the list once the file took the change
    };
    const Case cases[] = {
        {"rename", [](TSections& s, std::string&) { return s.WriteSectionCaption("1070", "Night jobs"); },
         [](vcl::TIniFile& ini, const std::string&) { ini.WriteString("1070", "Caption", "Night jobs"); }, 1},
        {"create", [](TSections& s, std::string& ref) { return s.CreateSection("Night jobs", ref); },
         [](vcl::TIniFile& ini, const std::string& ref) {
             ini.WriteString(ref, "Caption", "Night jobs");
             ini.WriteString("SectionInfo", "NextSectionRef", std::to_string(std::stoi(ref) + 1));
         },
         2},
        {"delete", [](TSections& s, std::string&) { return s.DeleteSection("1070"); },
         [](vcl::TIniFile& ini, const std::string&) { ini.EraseSection("1070"); }, 0},
        {"next reference",
         [](TSections& s, std::string&) {
             s.LastSectionRef = 1200;
             return s.StoreNextSectionRef();
         },
         [](vcl::TIniFile& ini, const std::string&) {
             ini.WriteString("SectionInfo", "NextSectionRef", "1201");
         },
         1},
    };
    const std::string file = temp_.Path("Sections.ini");
    TStoreRoom room(temp_.Path("room.txt"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder::Write(file, many);
        sections_.LastSectionRef = 1000;
        sections_.SectionList = {"Section 1070 of the station~~1070"};
        std::string ref;
        for (size_t bytes : {size_t{0}, many.size() / 2}) {
            room.Set(bytes);
            EXPECT_EQ(c.change(sections_, ref).Error, TCommitError::NoRoom) << bytes;
            EXPECT_EQ(TempFolder::Read(file), many) << bytes;
            EXPECT_EQ(sections_.SectionList.size(), 1u);
            EXPECT_FALSE(TemporaryLeft(temp_.Dir()));
        }
        room.Enough();
        ASSERT_TRUE(c.change(sections_, ref));
        TempFolder::Write(temp_.Path("expected.ini"), many);
        vcl::TIniFile expected(temp_.Path("expected.ini"));
        c.profile(expected, ref);
        expected.UpdateFile();
        EXPECT_EQ(TempFolder::Read(file), TempFolder::Read(temp_.Path("expected.ini")));
        EXPECT_EQ(sections_.SectionList.size(), c.entries);
    }
}
