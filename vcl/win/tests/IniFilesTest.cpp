// The INI facts the programs rely on, checked against the system's profile functions.
#include "win/IniFiles.h"

#include "TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

using namespace vcl;

namespace {

// Copies the key names that ReadSection fills in for one section into a plain vector, so that
// tests can compare whole lists with EXPECT_EQ; a missing file or section gives an empty vector.
std::vector<std::string> Keys(const TIniFile& ini, const std::string& section) {
    TStringList keys;
    ini.ReadSection(section, keys);
    return {keys.begin(), keys.end()};
}

using Names = std::vector<std::string>;

} // namespace

// A key that is present but has an empty value reads as "" rather than the default. Section and
// key names match without regard to case. ReadInteger falls back to its default both for text that
// is not a number ("x" gives 31) and for an empty value (TimeHH gives 7).
TEST(IniFile, MissingFileOrKeyGivesTheDefaultAndAnEmptyValueTheEmptyText) {
    TempFolder dir;
    TIniFile missing(dir.Path("missing.ini"));
    EXPECT_EQ(missing.ReadString("EventInfo", "CronType", "99"), "99");
    EXPECT_EQ(missing.ReadInteger("EventInfo", "CronType", 99), 99);
    EXPECT_TRUE(Keys(missing, "EventInfo").empty());

    dir.Write("event.ini", "[EventInfo]\r\nTimeHH=\r\nTaskName=Backup\r\nWorkDays=x\r\n");
    TIniFile ini(dir.Path("event.ini"));
    EXPECT_EQ(ini.ReadString("EventInfo", "TimeHH", "0"), "");
    EXPECT_EQ(ini.ReadString("EventInfo", "TimeMM", "0"), "0");
    EXPECT_EQ(ini.ReadString("eventinfo", "TASKNAME", ""), "Backup");
    EXPECT_EQ(ini.ReadInteger("EventInfo", "WorkDays", 31), 31);
    EXPECT_EQ(ini.ReadInteger("EventInfo", "TimeHH", 7), 7);
}

// Reading trims blanks around a value, then removes one matching pair of double or single quotes
// and keeps the blanks inside them. ""a"" loses only its outer pair, and "a" b is left alone
// because the quotes do not enclose the whole value.
TEST(IniFile, ReadingDropsBlanksAndOnePairOfEnclosingQuotes) {
    TempFolder dir;
    dir.Write("t.ini", "[S]\r\n"
                       "blanks=   padded value   \r\n"
                       "quoted=\"  kept blanks  \"\r\n"
                       "single='x'\r\n"
                       "twice=\"\"a\"\"\r\n"
                       "inner=\"a\" b\r\n");
    TIniFile ini(dir.Path("t.ini"));
    EXPECT_EQ(ini.ReadString("S", "blanks", ""), "padded value");
    EXPECT_EQ(ini.ReadString("S", "quoted", ""), "  kept blanks  ");
    EXPECT_EQ(ini.ReadString("S", "single", ""), "x");
    EXPECT_EQ(ini.ReadString("S", "twice", ""), "\"a\"");
    EXPECT_EQ(ini.ReadString("S", "inner", ""), "\"a\" b");

    // The quotes are written as given; only reading strips them, so leading and trailing blanks in
    // a path survive the round trip.
    ini.WriteString("S", "path", "\"  C:\\Program Files\\x.exe  \"");
    EXPECT_EQ(ini.ReadString("S", "path", ""), "  C:\\Program Files\\x.exe  ");
}

// Writing 3000 characters succeeds, but reading back returns only the first 2047; a value of
// exactly 2047 comes back whole.
TEST(IniFile, AValueReadsBackAsAtMost2047Characters) {
    TempFolder dir;
    TIniFile ini(dir.Path("long.ini"));
    ini.WriteString("S", "long", std::string(3000, 'x'));
    EXPECT_EQ(ini.ReadString("S", "long", ""), std::string(2047, 'x'));
    ini.WriteString("S", "fits", std::string(2047, 'y'));
    EXPECT_EQ(ini.ReadString("S", "fits", ""), std::string(2047, 'y'));
}

// Writing an existing key, even as "a"/"ONE", replaces its value in place and keeps the spelling
// "[A]"/"one" already in the file. A new key is appended to the end of its section and a new
// section to the end of the file. UpdateFile comes before the file is loaded as text, so the
// written lines are on disk.
TEST(IniFile, WritesReplaceInPlaceAndAppendNewKeysAndSections) {
    TempFolder dir;
    TIniFile ini(dir.Path("order.ini"));
    ini.WriteString("A", "one", "1");
    ini.WriteString("B", "two", "2");
    ini.WriteString("A", "three", "3");
    ini.WriteString("a", "ONE", "uno");
    ini.WriteInteger("B", "four", -4);
    ini.UpdateFile();
    TStringList lines;
    lines.LoadFromFile(dir.Path("order.ini"));
    Names nonEmpty;
    // Blank lines are dropped because only the order of headings and keys is checked.
    std::copy_if(lines.begin(), lines.end(), std::back_inserter(nonEmpty),
                 [](auto& l) { return !l.empty(); });
    EXPECT_EQ(nonEmpty, (Names{"[A]", "one=uno", "three=3", "[B]", "two=2", "four=-4"}));
    EXPECT_EQ(Keys(ini, "A"), (Names{"one", "three"}));
    EXPECT_EQ(ini.ReadInteger("B", "four", 0), -4);
}

// Deleting a key or section that is not there raises nothing; the test goes on.
TEST(IniFile, EraseSectionAndDeleteKey) {
    TempFolder dir;
    dir.Write("e.ini", "[EventInfo]\r\nCronType=0\r\nTaskName=t\r\n[EventExecution]\r\nLast=1\r\nNext=2\r\n");
    TIniFile ini(dir.Path("e.ini"));
    ini.EraseSection("EventExecution");
    ini.DeleteKey("EventInfo", "TaskName");
    ini.DeleteKey("EventInfo", "NoSuchKey");
    ini.EraseSection("NoSuchSection");
    EXPECT_TRUE(Keys(ini, "EventExecution").empty());
    EXPECT_EQ(ini.ReadString("EventExecution", "Last", "gone"), "gone");
    EXPECT_EQ(Keys(ini, "EventInfo"), (Names{"CronType"}));
    // EraseSection removes the heading itself from the file, not just its keys.
    EXPECT_EQ(dir.Read("e.ini").find("EventExecution"), std::string::npos);
}

// With 3000 keys, the count and the first and last names are all checked, so a cut-off or
// reordered list would fail.
TEST(IniFile, ReadSectionListsManyKeys) {
    TempFolder dir;
    std::string text = "[Big]\r\n";
    for (int i = 0; i < 3000; ++i)
        text += "Key" + std::to_string(i) + "=v\r\n";
    dir.Write("big.ini", text);
    Names keys = Keys(TIniFile(dir.Path("big.ini")), "Big");
    ASSERT_EQ(keys.size(), 3000u);
    EXPECT_EQ(keys.front(), "Key0");
    EXPECT_EQ(keys.back(), "Key2999");
}

// Each CR or LF in a written value becomes one blank, so "\r\n" gives two blanks. No part of the
// value can start a line of its own, and the next key written, After, lands right after TaskName
// in the same section.
TEST(IniFile, LineBreaksInAValueCannotInjectSectionsOrKeys) {
    TempFolder dir;
    TIniFile ini(dir.Path("inject.ini"));
    ini.WriteString("EventInfo", "TaskName", "Backup\r\n[EventExecution]\r\nInjected=1\nKey=2\rEnd");
    ini.WriteString("EventInfo", "After", "x");
    EXPECT_EQ(ini.ReadString("EventInfo", "TaskName", ""), "Backup  [EventExecution]  Injected=1 Key=2 End");
    EXPECT_EQ(Keys(ini, "EventInfo"), (Names{"TaskName", "After"}));
    EXPECT_TRUE(Keys(ini, "EventExecution").empty());
    EXPECT_EQ(ini.ReadString("EventInfo", "Key", "none"), "none");
}

// Every failed write raises EIniFileException. The cases are a missing folder, a file that is held
// open, and a path that names a folder.
TEST(IniFile, AFailedWriteRaises) {
    TempFolder dir;
    TIniFile nowhere(dir.Path("no such folder\\x.ini"));
    try {
        nowhere.WriteString("S", "k", "v");
        FAIL() << "no error";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.Message(), "Unable to write to " + dir.Path("no such folder\\x.ini"));
    }
    EXPECT_THROW(nowhere.WriteInteger("S", "k", 1), EIniFileException);

    // A file that another program holds open without sharing.
    dir.Write("locked.ini", "[S]\r\nk=old\r\n");
    // A share mode of 0 keeps every other opener out while this handle is open.
    HANDLE lock = CreateFileA(dir.Path("locked.ini").c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    TIniFile locked(dir.Path("locked.ini"));
    EXPECT_THROW(locked.WriteString("S", "k", "new"), EIniFileException);
    CloseHandle(lock);
    // After the lock is released the old value still reads back, so the failed write changed
    // nothing.
    EXPECT_EQ(locked.ReadString("S", "k", ""), "old");

    // Dir() is the folder itself, so EraseSection has no file it can write.
    TIniFile folder(dir.Dir());
    EXPECT_THROW(folder.EraseSection("S"), EIniFileException);
}
