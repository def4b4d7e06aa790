// The in-memory writer against the system's profile functions: the same files,
// the same writes and erasures, the same bytes.
#include "core/ProfileText.h"

#include "Harness.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <fstream>
#include <iterator>
#include <random>

using namespace scheduler;

namespace {

// Reads the whole file as raw bytes with no newline translation; a file that cannot be opened
// gives an empty string, because both iterators are then at end.
std::string FileBytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Binary mode keeps "\r\n", lone "\r" and lone "\n" exactly as given; the temporary stream is
// flushed and closed at the end of the statement.
void PutFileBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

struct Change {
    std::string section, key, value; // no key: the section is erased
};

// Builds the failure message from the starting text and every change, erasures as "erase
// [section]" and writes as "[section] key=value", so a failing random case can be replayed by
// hand.
std::string Describe(const std::string& file, const std::vector<Change>& changes) {
    std::string text = "file:\n" + file + "\nchanges:\n";
    for (const Change& c : changes)
        text += c.key.empty() ? "erase [" + c.section + "]\n"
                              : "[" + c.section + "] " + c.key + "=" + c.value + "\n";
    return text;
}

class ProfileTextTest : public ::testing::Test {
  protected:
    // What the profile functions and the in-memory writer make of the file.
    void ExpectSameBytes(const std::string& file, const std::vector<Change>& changes) {
        // The counter is incremented before use, so each call gets a fresh file and no case sees
        // what an earlier one wrote.
        const std::string path = box_.Path("case" + std::to_string(++cases_) + ".INI");
        // An empty starting text is written only on odd case numbers; on even ones the file stays
        // absent, so both an empty file and a missing one are compared with a writer built from
        // "".
        if (!file.empty() || cases_ % 2) PutFileBytes(path, file); // also a file that is not there
        TProfileText text(file);
        for (const Change& c : changes) {
            if (c.key.empty()) {
                // A null key erases the whole section through the system function; the in-memory
                // writer takes the same step in the same order.
                WritePrivateProfileStringA(c.section.c_str(), nullptr, nullptr, path.c_str());
                text.EraseSection(c.section);
            } else {
                WritePrivateProfileStringA(c.section.c_str(), c.key.c_str(), c.value.c_str(), path.c_str());
                text.WriteString(c.section, c.key, c.value);
            }
        }
        // All three arguments null makes the system write its cached copy of the profile to disk,
        // so the bytes read next are really what it produced.
        WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.c_str());
        const std::string written = FileBytesOf(path);
        EXPECT_EQ(text.Text(), written) << Describe(file, changes);
        // Changed() may be false only when the system left the file exactly as it started; a
        // missing file reads as "", equal to the empty starting text.
        EXPECT_TRUE(text.Changed() || written == file) << Describe(file, changes);
        // Erasures are skipped; a key erased by a later change reads as the "(none)" default in
        // both readers.
        for (const Change& c : changes) {
            if (c.key.empty()) continue;
            // The system reader cuts values to the buffer size; 4096 bytes is far above any value
            // these cases write.
            char buffer[4096];
            GetPrivateProfileStringA(c.section.c_str(), c.key.c_str(), "(none)", buffer, sizeof buffer,
                                     path.c_str());
            EXPECT_EQ(text.ReadWholeString(c.section, c.key, "(none)"), buffer) << Describe(file, changes);
        }
    }

    harness::Sandbox box_;
    int cases_ = 0;
};

TEST_F(ProfileTextTest, ChangesAsTheProfileFunctions) {
    // A CRLF event file shared by several cases; its Drives value holds brackets, backslashes and
    // tildes that must pass through unchanged.
    const std::string event =
        "[EventInfo]\r\nCronID=05/03/25 11:05:30\r\nCronType=0\r\nTaskName=Old\r\n"
        "[EventExecution]\r\nLastRun=04/03/25\r\n[Network]\r\nDrives=[X],Q:,\\\\old~~\r\n";
    const struct {
        std::string file;
        std::vector<Change> changes;
    } cases[] = {
        {"", {{"EventInfo", "CronID", "05/03/25 11:05:30"}, {"EventInfo", "TaskName", ""}}},
        {event, {{"EventInfo", "TaskName", "New"}, {"EventExecution", "", ""}, {"EventInfo", "Added", "1"}}},
        {event, {{"EventInfo", "TaskName", "Old"}, {"EventInfo", "CronType", " 0"}}}, // nothing changes
        {event, {{"Missing", "", ""}}},
        {event, {{"eventinfo", "TASKNAME", "upper"}, {" Network ", " Drives ", "  lead and trail  "}}},
        {"[EventInfo]\n\n  CronID = 1  \n\n[EventInfo]\nLater=2\r\rKey\n=orphan\n=second\n[x] tail]\r\n",
         {{"EventInfo", "Later", "3"}, {"EventInfo", "Key", "now"}}},
        {"loose=1\r\n[]\r\nempty=1\r\n[EventInfo]\r\nA=\"q\"\r\n;note\r\n",
         {{"EventInfo", "A", "'x'"}, {"", "loose", "2"}, {"New", "K", "v"}}},
        {"[EventInfo]\r\nA=1", {{"EventInfo", "A", "1"}}}, // no line end, nothing changes
        {"[EventInfo]\r\nA=1", {{"EventInfo", "B", "\xA0nbsp\xE9 \t"}}},
        {"[A]\r\nk=1\r\n[B]\r\nk=2\r\n[A]\r\nk=3\r\n", {{"A", "", ""}, {"A", "k", "4"}, {"a", "", ""}}},
        {"[EventInfo]\r\nText=x~~\x1a\r\n\x1a", {{"EventInfo", "Text", "y"}}},
    };
    for (const auto& c : cases)
        ExpectSameBytes(c.file, c.changes);
}

// Files and changes drawn at random from the pieces that event files and their
// editors are made of, and from the odd ones found in the field.
TEST_F(ProfileTextTest, RandomFilesAndChangesGiveTheSameBytes) {
    // Well-formed and broken headers, keys without values, keys without names, blank and
    // whitespace-only lines, comments, quotes, high bytes and a lone control byte, joined in any
    // order.
    const std::vector<std::string> lines = {"[EventInfo]",
                                            "[ eventinfo ]",
                                            "[Network]",
                                            "[EventExecution]",
                                            "[]",
                                            "[broken",
                                            "[A] x]",
                                            "CronID=05/03/25 11:05:30",
                                            " TaskName = spaced ",
                                            "taskname=second",
                                            "NoValue",
                                            "=orphan",
                                            "",
                                            " ",
                                            "\t",
                                            ";comment",
                                            "Note=\xA0high\xE9\xA0",
                                            "Q=\"quoted\"",
                                            "S='single'",
                                            "E=",
                                            "a=b=c",
                                            "Drives=[X],M:,\\\\srv~~",
                                            "\x1a",
                                            "Position=004"};
    // Each line picks its own end, so one file mixes CRLF, lone CR, lone LF and doubled ends.
    const std::vector<std::string> ends = {"\r\n", "\n", "\r", "\r\r\n", "\n\n"};
    // Names that differ only in case or surrounding blanks, and one holding "] " as the "[A] x]"
    // line does.
    const std::vector<std::string> sections = {"EventInfo",      "eventinfo", " EventInfo ", "Network",
                                               "EventExecution", "New",       "A] x"};
    const std::vector<std::string> keys = {"CronID",  "TaskName", "taskname", " Spaced ",
                                           "NoValue", "Fresh",    "Drives",   "Position"};
    const std::vector<std::string> values = {"",       "x",      " lead", "trail ", "\"q\"", "a=b",
                                             "\xA0nb", "spaced", "\t",    "'s'",    "004"};
    // A fixed seed draws the same 500 cases on every run, so a failure can be reproduced.
    std::mt19937 random(20250305);
    auto pick = [&](const std::vector<std::string>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(random)];
    };
    for (int trial = 0; trial < 500; ++trial) {
        std::string file;
        int count = std::uniform_int_distribution<int>(0, 12)(random);
        // The last line gets no end when random() % 4 is zero, about one time in four, so files
        // that end without a line end are covered.
        for (int i = 0; i < count; ++i)
            file += pick(lines) + (i + 1 < count || random() % 4 ? pick(ends) : "");
        std::vector<Change> changes;
        int changeCount = std::uniform_int_distribution<int>(1, 5)(random);
        for (int i = 0; i < changeCount; ++i) {
            // About one change in six is a section erasure; the rest are writes.
            if (random() % 6 == 0)
                changes.push_back({pick(sections), "", ""});
            else
                changes.push_back({pick(sections), pick(keys), pick(values)});
        }
        ExpectSameBytes(file, changes);
        // Stopping at the first failing trial leaves one readable Describe listing instead of
        // hundreds.
        if (HasFailure()) break;
    }
}

} // namespace
