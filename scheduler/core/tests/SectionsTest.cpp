#include "core/Sections.h"

#include "TempFolder.h"

#include "win/Files.h"
#include "win/IniFiles.h"

#include <gtest/gtest.h>

#include <climits>

using namespace scheduler;

namespace {

class Sections : public ::testing::Test {
  protected:
    Sections() {
        vcl::CreateDir(temp_.Path("Events"));
        sections_.SettingsDir = temp_.Dir();
        sections_.EventsDir = temp_.Path("Events");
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
    EXPECT_EQ(sections_.CreateSection("Work"), "1001");
    EXPECT_EQ(Read("SectionInfo", "NextSectionRef"), "1002");
    EXPECT_EQ(Read("1001", "Caption"), "Work");
    EXPECT_EQ(sections_.CreateSection("Home"), "1002");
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
        EXPECT_EQ(sections_.AllocateSectionRef(), c.expected)
            << (c.stored ? c.stored : "(none)") << " " << c.last;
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
    EXPECT_EQ(sections_.CreateSection("A"), "1001");
    {
        HeldOpen held(temp_.Path("Sections.ini"));
        ASSERT_TRUE(held.Held());
        EXPECT_EQ(sections_.CreateSection("B"), "1002"); // nothing could be written
    }
    EXPECT_EQ(Read("SectionInfo", "NextSectionRef"), "1002");
    EXPECT_EQ(Read("1002", "Caption"), "(missing)");
    EXPECT_EQ(sections_.CreateSection("C"), "1003");
}

TEST_F(Sections, DeletingASectionKeepsItsNumberUsedAndItsEvents) {
    TempFolder::Write(temp_.Path("Events\\2024151230.INI"),
                      "[EventInfo]\r\nCronType=1\r\nSectionRef=1001\r\n");
    EXPECT_EQ(sections_.CreateSection("A"), "1001");
    sections_.SectionList.push_back("B~~10010");
    sections_.SectionList.push_back("A~~1001"); // only the first entry of the reference goes
    sections_.DeleteSection("1001");
    EXPECT_EQ(sections_.SectionList, (std::vector<std::string>{"B~~10010", "A~~1001"}));
    EXPECT_EQ(Read("1001", "Caption"), "(missing)");
    EXPECT_EQ(vcl::TIniFile(temp_.Path("Events\\2024151230.INI")).ReadString("EventInfo", "SectionRef", ""),
              "1001");

    TSections later; // another process, which knows only the file
    later.SettingsDir = temp_.Dir();
    EXPECT_EQ(later.AllocateSectionRef(), "1002");
}

TEST_F(Sections, RenameWritesTheCaptionOnly) {
    std::string ref = sections_.CreateSection("Old");
    sections_.WriteSectionCaption(ref, "New\r\nName");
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
