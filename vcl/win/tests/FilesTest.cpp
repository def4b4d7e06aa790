/*
 * Exercises the file helpers on a real temporary folder: existence checks, copying with and
 * without overwrite, deletion, single and nested folder creation, attribute-filtered searches,
 * time stamps, temporary names and short and long paths. Search gathers one FindFirst/FindNext
 * pass into a map keyed by name, storing -1 for folders and the size for files. PackedTime builds
 * the packed stamp a search record is expected to carry. The two write-time helpers set a file's
 * last write from a universal or a local wall-clock time, so the stamp tests can compare
 * TSearchRec::Time with a known moment.
 */
#include "win/Files.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace vcl;

namespace {

std::map<std::string, int64_t> Search(const std::string& mask, int attr) {
    std::map<std::string, int64_t> found;
    TSearchRec rec;
    // FindNext continues from the record FindFirst filled; the loop ends at the first non-zero
    // result.
    for (int rc = FindFirst(mask, attr, rec); rc == 0; rc = FindNext(rec))
        found[rec.Name] = rec.Attr & faDirectory ? -1 : rec.Size;
    // Reached also when FindFirst found nothing, so the record is closed on every path.
    FindClose(rec);
    return found;
}

int PackedTime(int year, int month, int day, int hour, int min, int sec) {
    // Year minus 1980 goes from bit 25 up, then month from 21, day from 16, hour from 11, minute
    // from 5, and halved seconds in the low five bits. Seconds 58 and 59 both pack to 29, so only
    // even seconds survive exactly.
    return ((year - 1980) << 25) | (month << 21) | (day << 16) | (hour << 11) | (min << 5) | (sec / 2);
}

// Sets the last write of a file to a universal time.
void SetUtcWriteTime(const std::string& path, int year, int month, int day, int hour, int min, int sec) {
    // SYSTEMTIME order is year, month, day of week, day, hour, minute, second, milliseconds;
    // SystemTimeToFileTime ignores the day of week given as 0.
    SYSTEMTIME utc{
        static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day), static_cast<WORD>(hour),
        static_cast<WORD>(min),  static_cast<WORD>(sec),   0};
    FILETIME ft;
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    // OPEN_EXISTING requires the file written beforehand by TempFolder::Write; only the third
    // FILETIME, the last write, is changed.
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    CloseHandle(h);
}

// Sets the last write of a file to a local time of the day it names.
void SetLocalWriteTime(const std::string& path, int year, int month, int day, int hour, int min, int sec) {
    SYSTEMTIME local{
        static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day), static_cast<WORD>(hour),
        static_cast<WORD>(min),  static_cast<WORD>(sec),   0};
    SYSTEMTIME utc;
    FILETIME ft;
    // With a null zone the current zone's rules for that date are applied, so a summer date
    // converts with the daylight bias and a winter one without.
    ASSERT_TRUE(TzSpecificLocalTimeToSystemTime(nullptr, &local, &utc));
    ASSERT_TRUE(SystemTimeToFileTime(&utc, &ft));
    HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_TRUE(SetFileTime(h, nullptr, nullptr, &ft));
    CloseHandle(h);
}

} // namespace

TEST(Files, ExistsDeleteCopyAndFolders) {
    TempFolder dir;
    dir.Write("a.txt", "hello");
    EXPECT_TRUE(FileExists(dir.Path("a.txt")));
    // Each check tests the kind of entry as well as its presence: a folder is not a file, and a
    // file is not a folder.
    EXPECT_FALSE(FileExists(dir.Dir()));
    EXPECT_TRUE(DirectoryExists(dir.Dir()));
    EXPECT_FALSE(DirectoryExists(dir.Path("a.txt")));
    EXPECT_FALSE(FileExists(dir.Path("b.txt")));

    EXPECT_TRUE(CopyFile(dir.Path("a.txt"), dir.Path("b.txt"), true));
    EXPECT_EQ(dir.Read("b.txt"), "hello");
    dir.Write("a.txt", "changed");
    // The third argument true refuses to overwrite, so the copy fails and b.txt keeps its old
    // text.
    EXPECT_FALSE(CopyFile(dir.Path("a.txt"), dir.Path("b.txt"), true));
    EXPECT_EQ(dir.Read("b.txt"), "hello");
    EXPECT_TRUE(CopyFile(dir.Path("a.txt"), dir.Path("b.txt"), false));
    EXPECT_EQ(dir.Read("b.txt"), "changed");

    EXPECT_TRUE(DeleteFile(dir.Path("b.txt")));
    EXPECT_FALSE(FileExists(dir.Path("b.txt")));
    // Deleting a file that is already gone reports false rather than throwing.
    EXPECT_FALSE(DeleteFile(dir.Path("b.txt")));

    EXPECT_TRUE(CreateDir(dir.Path("one")));
    // CreateDir makes one level only, so x\y fails while x is missing. ForceDirectories builds
    // every level and accepts a trailing backslash. It returns true when the folders already exist
    // and false for an empty path or a path under a file.
    EXPECT_FALSE(CreateDir(dir.Path("x\\y")));
    EXPECT_TRUE(ForceDirectories(dir.Path("x\\y\\z\\")));
    EXPECT_TRUE(DirectoryExists(dir.Path("x\\y\\z")));
    EXPECT_TRUE(ForceDirectories(dir.Path("x\\y")));
    EXPECT_FALSE(ForceDirectories(""));
    EXPECT_FALSE(ForceDirectories(dir.Path("a.txt\\sub")));
}

TEST(Files, FindFirstAndNextHonourTheAttributes) {
    TempFolder dir;
    dir.Write("1.INI", "12345");
    dir.Write("2.ini", "");
    dir.Write("notes.txt", "x");
    dir.Write("hidden.ini", "h");
    SetFileAttributesA(dir.Path("hidden.ini").c_str(), FILE_ATTRIBUTE_HIDDEN);
    ASSERT_TRUE(CreateDir(dir.Path("folder.ini")));

    using Found = std::map<std::string, int64_t>;
    // The upper-case mask still finds every .ini file. Without faDirectory the folder is dropped,
    // while the hidden file stays because faHidden is still asked for.
    EXPECT_EQ(Search(dir.Path("*.INI"), faAnyFile & ~faDirectory),
              (Found{{"1.INI", 5}, {"2.ini", 0}, {"hidden.ini", 1}}));
    // With faArchive only, the hidden file and the folder are left out while plain files still
    // come back.
    EXPECT_EQ(Search(dir.Path("*.ini"), faArchive), (Found{{"1.INI", 5}, {"2.ini", 0}}));
    EXPECT_EQ(Search(dir.Path("*.ini"), faAnyFile),
              (Found{{"1.INI", 5}, {"2.ini", 0}, {"hidden.ini", 1}, {"folder.ini", -1}}));
    EXPECT_TRUE(Search(dir.Path("*.none"), faAnyFile).empty());

    TSearchRec rec;
    // No match returns exactly ERROR_FILE_NOT_FOUND; a missing folder gives only a non-zero code,
    // and FindNext after a failed FindFirst fails too.
    EXPECT_EQ(FindFirst(dir.Path("*.none"), faAnyFile, rec), ERROR_FILE_NOT_FOUND);
    EXPECT_NE(FindFirst(dir.Path("missing\\*.ini"), faAnyFile, rec), 0);
    EXPECT_NE(FindNext(rec), 0);
}

TEST(Files, TheTimeStampIsThePackedLocalTimeOfItsDay) {
    TempFolder dir;
    dir.Write("winter.ini", "w");
    dir.Write("summer.ini", "s");
    SetLocalWriteTime(dir.Path("winter.ini"), 2025, 1, 15, 9, 7, 4);
    // The time is set just before midnight, so a stamp built from the UTC date instead of the
    // local one would land on another day in many zones; 58 seconds packs exactly.
    SetLocalWriteTime(dir.Path("summer.ini"), 2025, 7, 15, 23, 59, 58);
    // Two rounds, each reading the summer file into the record the winter search filled, so a
    // stamp must not depend on what the record held before.
    for (int round = 0; round < 2; ++round) {
        TSearchRec rec;
        ASSERT_EQ(FindFirst(dir.Path("winter.ini"), faAnyFile, rec), 0);
        EXPECT_EQ(rec.Time, PackedTime(2025, 1, 15, 9, 7, 4));
        ASSERT_EQ(FindFirst(dir.Path("summer.ini"), faAnyFile, rec), 0);
        EXPECT_EQ(rec.Time, PackedTime(2025, 7, 15, 23, 59, 58));
    }
}

// Around Central Europe's clock changes of 2025 (30 March and 26 October,
// 01:00 UTC), searched in one pass: each file gets the local time that held at
// its moment, also right after a file of the quarter hour before the change.
TEST(Files, TheTimeStampFollowsTheClockChanges) {
    // The build runs this program in a zone that changes its clocks.
    TIME_ZONE_INFORMATION zone;
    // Only zones without daylight saving are skipped; the expected column assumes local time one
    // hour after UTC in winter and two in summer.
    if (GetTimeZoneInformation(&zone) == TIME_ZONE_ID_UNKNOWN || zone.DaylightBias == 0)
        GTEST_SKIP() << "this time zone never changes its clocks";
    struct Case {
        const char* name;
        int utc[6];
        int local[6];
    };
    // Rows straddle each change. c is the first moment of summer time, UTC 1:00 becoming local
    // 3:00. In autumn e is the last stamp in summer time and f the first in winter; both read
    // local 2:xx, so that hour appears twice.
    const Case cases[] = {
        {"a.ini", {2025, 3, 30, 0, 44, 58}, {2025, 3, 30, 1, 44, 58}},
        {"b.ini", {2025, 3, 30, 0, 59, 58}, {2025, 3, 30, 1, 59, 58}},
        {"c.ini", {2025, 3, 30, 1, 0, 0}, {2025, 3, 30, 3, 0, 0}},
        {"d.ini", {2025, 3, 30, 1, 14, 58}, {2025, 3, 30, 3, 14, 58}},
        {"e.ini", {2025, 10, 26, 0, 59, 58}, {2025, 10, 26, 2, 59, 58}},
        {"f.ini", {2025, 10, 26, 1, 0, 0}, {2025, 10, 26, 2, 0, 0}},
        {"g.ini", {2025, 10, 26, 1, 0, 2}, {2025, 10, 26, 2, 0, 2}},
    };
    TempFolder dir;
    for (const Case& c : cases) {
        dir.Write(c.name, "x");
        SetUtcWriteTime(dir.Path(c.name), c.utc[0], c.utc[1], c.utc[2], c.utc[3], c.utc[4], c.utc[5]);
    }
    std::map<std::string, int> found;
    TSearchRec rec;
    // Results are keyed by name, so the checks below do not depend on the order the system returns
    // entries.
    for (int rc = FindFirst(dir.Path("*.ini"), faAnyFile, rec); rc == 0; rc = FindNext(rec)) found[rec.Name] = rec.Time;
    for (const Case& c : cases)
        EXPECT_EQ(found[c.name], PackedTime(c.local[0], c.local[1], c.local[2], c.local[3], c.local[4], c.local[5]))
            << c.name;
}

TEST(Files, TemporaryFilesNeverCollide) {
    TempFolder dir;
    std::vector<std::string> names;
    for (int i = 0; i < 20; ++i) {
        // Each call must create the file, not just invent a name, and return its full path
        // beginning with the folder and the prefix.
        std::string name = CreateTempFile(dir.Dir(), "stx");
        ASSERT_FALSE(name.empty());
        EXPECT_TRUE(FileExists(name)) << name;
        EXPECT_EQ(name.rfind(dir.Dir() + "\\stx", 0), 0u) << name;
        names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    // After sorting, std::unique returns end only if no two names were equal.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
    // A folder that does not exist yields an empty name rather than an exception.
    EXPECT_EQ(CreateTempFile(dir.Path("missing"), "stx"), "");

    std::string temp = TempDirectory();
    ASSERT_FALSE(temp.empty());
    // The temporary directory comes back ending in a backslash.
    EXPECT_EQ(temp.back(), '\\');
    EXPECT_TRUE(DirectoryExists(temp));
}

TEST(Files, ShortAndLongPathNames) {
    TempFolder dir;
    ASSERT_TRUE(CreateDir(dir.Path("Long Folder Name")));
    dir.Write("Long Folder Name\\a long file name.txt", "x");
    const std::string path = dir.Path("Long Folder Name\\a long file name.txt");
    std::string shortPath = ExtractShortPathName(path);
    ASSERT_FALSE(shortPath.empty());
    // A short form without blanks shows the short name was actually produced, and FileExists
    // confirms it still reaches the file.
    EXPECT_EQ(shortPath.find(' '), std::string::npos) << shortPath;
    EXPECT_TRUE(FileExists(shortPath));
    // Expanding the short path and the original must give the same long path, whose tail keeps the
    // original case and blanks.
    EXPECT_EQ(ExtractLongPathName(shortPath), ExtractLongPathName(path));
    std::string longPath = ExtractLongPathName(shortPath);
    const std::string tail = "\\Long Folder Name\\a long file name.txt";
    ASSERT_GT(longPath.size(), tail.size());
    EXPECT_EQ(longPath.substr(longPath.size() - tail.size()), tail);
    // For a file that does not exist, both conversions give an empty string.
    EXPECT_EQ(ExtractShortPathName(dir.Path("missing.txt")), "");
    EXPECT_EQ(ExtractLongPathName(dir.Path("missing.txt")), "");
}
