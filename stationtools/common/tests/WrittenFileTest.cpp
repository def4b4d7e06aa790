/*
 * Tests ReplaceFileContents, which writes the new bytes through a temporary and replaces the named
 * file with them only once they are complete. TestRoom sets how many bytes of that temporary reach
 * the disk, so a full disk can be staged. The fixture gives each test its own temporary directory,
 * removed afterwards, with helpers that write and read bytes in binary mode and list what is left,
 * ignoring TestRoom's own "room" file. The cases check that a cut-short write keeps the old file
 * and reports the ENOSPC text, that an absent file is not created, that no temporary remains, and
 * that names which cannot be written give a reason.
 */
#include "TestRoom.h"
#include "WrittenFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ReplacedFile : public ::testing::Test {
  protected:
    ReplacedFile() {
        std::random_device rd;
        // Two random_device values in the name make a clash with another test's directory
        // unlikely.
        dir = fs::temp_directory_path() / ("replaced_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(dir);
    }
    ~ReplacedFile() override {
        std::error_code ec;
        // The error_code overload keeps a cleanup failure from throwing out of the destructor.
        fs::remove_all(dir, ec);
    }
    std::string Path(const std::string& name) const { return (dir / name).string(); }
    void Write(const std::string& name, const std::string& bytes) const {
        std::ofstream(dir / name, std::ios::binary) << bytes;
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(dir / name, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Only the named files: no temporary stays.
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir))
            if (entry.path().filename() != "room") names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir;
};

TEST_F(ReplacedFile, AWriteCutShortLeavesTheOldFileAndSaysWhy) {
    const std::string older = "/* the schedule of yesterday */\r\n06:15:00,63,3   // nominal start\r\n";
    const std::string newer(4000, 'n');
    Write("scheduler.cfg", older);
    station_test::TestRoom room(Path("room"));
    // Only 1000 of the 4000 new bytes may reach the disk.
    room.Set(1000);
    std::string reason;
    EXPECT_FALSE(station::ReplaceFileContents(Path("scheduler.cfg"), newer, &reason));
    // The reason is the strerror text for ENOSPC, the error of a full disk.
    EXPECT_EQ(reason, std::strerror(ENOSPC));
    EXPECT_EQ(Read("scheduler.cfg"), older);
    // A file that was not there is not made.
    EXPECT_FALSE(station::ReplaceFileContents(Path("frq00001.cfg"), newer, &reason));
    EXPECT_EQ(Names(), std::vector<std::string>{"scheduler.cfg"});

    // With room the new bytes replace the old, whole.
    room.Enough();
    EXPECT_TRUE(station::ReplaceFileContents(Path("scheduler.cfg"), "short", &reason));
    EXPECT_EQ(reason, "");
    EXPECT_EQ(Read("scheduler.cfg"), "short");
    // The reason pointer may be left out.
    EXPECT_TRUE(station::ReplaceFileContents(Path("frq00001.cfg"), newer));
    EXPECT_EQ(Read("frq00001.cfg"), newer);
    EXPECT_EQ(Names(), (std::vector<std::string>{"frq00001.cfg", "scheduler.cfg"}));
}

TEST_F(ReplacedFile, ANameThatCannotBeWrittenIsSaid) {
    // A directory holds the target name, so replacing fails with a reason and the directory stays
    // in place.
    fs::create_directory(dir / "OVS_Integrated(  2_files).prn");
    std::string reason;
    EXPECT_FALSE(station::ReplaceFileContents(Path("OVS_Integrated(  2_files).prn"), "x", &reason));
    EXPECT_NE(reason, "");
    EXPECT_TRUE(fs::is_directory(dir / "OVS_Integrated(  2_files).prn"));
    reason.clear();
    // A missing parent folder and an empty path each fail with a reason, and neither leaves any
    // file.
    EXPECT_FALSE(station::ReplaceFileContents(Path("missing/scheduler.cfg"), "x", &reason));
    EXPECT_NE(reason, "");
    EXPECT_FALSE(station::ReplaceFileContents("", "x", &reason));
    EXPECT_EQ(Names(), std::vector<std::string>{"OVS_Integrated(  2_files).prn"});
}

} // namespace
