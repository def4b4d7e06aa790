/*
 * Checks that MarkRunNow rewrites a prepared event file in a sandbox for each run-now mode and
 * lists the file in the update flag file, and that it does nothing when the event file or its
 * folder is absent. MarkedEvent writes one fixed event file, marks it and returns the raw text, so
 * the order of the new lines can be checked next to the values read back through TIniFile.
 */
#include "core/RunNow.h"

#include "Harness.h"
#include "win/IniFiles.h"

#include <gtest/gtest.h>

using namespace scheduler;
using namespace harness;

namespace {

constexpr char EventFile[] = "2025311120.INI";

// The file starts with Executed=1 and a set ExTime, so the checks below show that marking
// overwrites both; the second section follows directly, which lets the check see where the new
// keys land.
std::string MarkedEvent(const Sandbox& box, int mode) {
    WriteFile(box.Path(EventFile),
              "[EventInfo]\r\nCronID=11/03/25 12:00:00\r\nCronType=4\r\nTaskName=Backup\r\n"
              "Executed=1\r\n"
              "ExTime=05/03/25 09:07:03\r\n[EventExecution]\r\nNextRun=x\r\n");
    MarkRunNow(box.Dir(), EventFile, mode);
    return ReadFile(box.Path(EventFile));
}

} // namespace

TEST(MarkRunNow, WritesTheKeysOfEachMode) {
    struct Case {
        int mode;
        const char* flag; // nullptr: not written
        const char* remove;
    } cases[] = {
        {rnClear, "0", "0"}, {rnRunNow, "1", "0"}, {rnRunThenDelete, "1", "1"}, {7, nullptr, nullptr}};
    for (const auto& c : cases) {
        Sandbox box;
        std::string text = MarkedEvent(box, c.mode);
        vcl::TIniFile event(box.Path(EventFile));
        EXPECT_EQ(event.ReadString("EventInfo", "ExTime", ""), "01/01/2001 12:00:00") << c.mode;
        EXPECT_EQ(event.ReadString("EventInfo", "Executed", ""), "0") << c.mode;
        EXPECT_EQ(event.ReadString("EventInfo", "TaskName", ""), "Backup") << c.mode;
        EXPECT_EQ(event.ReadString("EventExecution", "NextRun", ""), "x") << c.mode;
        if (c.flag) {
            // New keys end the section, in the order written.
            EXPECT_NE(text.find("RunNowFlag=" + std::string(c.flag) + "\r\nRunNowDelete=" + c.remove +
                                "\r\n[EventExecution]"),
                      std::string::npos)
                << text;
        } else {
            EXPECT_EQ(text.find("RunNow"), std::string::npos) << text;
        }
        // Every mode, the unnamed one included, lists the event file with the value "1" under
        // ChangedEventFilesSection.
        EXPECT_EQ(
            vcl::TIniFile(box.Path(UpdateFilesFlagFile)).ReadString(ChangedEventFilesSection, EventFile, ""),
            "1")
            << c.mode;
    }
}

TEST(MarkRunNow, SkipsAnEventFileThatIsGone) {
    Sandbox box;
    MarkRunNow(box.Dir(), EventFile, rnRunNow);
    // With no event file, neither it nor the flag file may be created.
    EXPECT_FALSE(FileExists(box.Path(EventFile)));
    EXPECT_FALSE(FileExists(box.Path(UpdateFilesFlagFile)));
    // The call must simply return; the test has no expectation beyond that.
    MarkRunNow(box.Path("missing"), EventFile, rnRunNow); // no Events folder: no error either
}
