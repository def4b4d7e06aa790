/*
 * Checks GetSystemLogName, which takes the log file name from Preferences.ini in the given folder
 * and gives the name's existing folder in short form.
 */
#include "core/LogsWin.h"

#include "core/Logs.h"

#include "TempFolder.h"

#include "win/Files.h"

#include <gtest/gtest.h>

using namespace scheduler;

namespace {
class SystemLogName : public ::testing::Test {
  protected:
    void Preferences(const std::string& lines) { TempFolder::Write(temp_.Path("Preferences.ini"), lines); }
    TempFolder temp_;
};
} // namespace

TEST_F(SystemLogName, NoLogUnlessSwitchedOnAndNamed) {
    EXPECT_EQ(GetSystemLogName(temp_.Dir()), ""); // no preferences: no name
    // A name needs LogFileName set in [Preferences] and LogFile either absent, as the next test
    // shows, or exactly true: True does not switch it on.
    const char* off[] = {
        "[Preferences]\r\nLogFile=true\r\n",
        "[Preferences]\r\nLogFile=true\r\nLogFileName=\r\n",
        "[Preferences]\r\nLogFile=false\r\nLogFileName=C:\\LogFile.TXT\r\n",
        "[Preferences]\r\nLogFile=True\r\nLogFileName=C:\\LogFile.TXT\r\n",
        "[Other]\r\nLogFileName=C:\\LogFile.TXT\r\n",
    };
    for (const char* text : off) {
        Preferences(text);
        EXPECT_EQ(GetSystemLogName(temp_.Dir()), "") << text;
    }
}

TEST_F(SystemLogName, FolderTakesItsShortForm) {
    std::string folder = temp_.Path("Long Folder Name");
    ASSERT_TRUE(vcl::CreateDir(folder));
    Preferences("[Preferences]\r\nLogFileName=" + folder + "\\System Log.TXT\r\n");
    std::string name = GetSystemLogName(temp_.Dir());
    // Only the folder is shortened; the file name keeps its space.
    EXPECT_EQ(name, vcl::ExtractShortPathName(folder) + "\\System Log.TXT");
    EXPECT_EQ(name.find("Long Folder Name"), std::string::npos);

    TLogs logs;
    logs.LogFile = name;
    logs.WriteSystemLog("Start");
    // The short name reaches the same file as the long path.
    EXPECT_TRUE(vcl::FileExists(folder + "\\System Log.TXT"));

    // A folder that does not exist has no short form and is kept as written.
    Preferences("[Preferences]\r\nLogFile=true\r\nLogFileName=" + folder + "\\Missing\\LogFile.TXT\r\n");
    EXPECT_EQ(GetSystemLogName(temp_.Dir()), folder + "\\Missing\\LogFile.TXT");
}
