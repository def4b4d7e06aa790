/*
 * Exercises TStringList: editing by position with range checks, case-insensitive lookup, sorted
 * mode with its duplicate rules, splitting and joining text, comma text, and loading and saving
 * files in a temporary folder per test. Items copies a list's contents so whole lists compare in
 * one check.
 */
#include "rtl/Exceptions.h"
#include "rtl/StringList.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

using namespace vcl;

namespace {

std::vector<std::string> Items(const TStringList& list) {
    return {list.begin(), list.end()};
}

using Lines = std::vector<std::string>;

class TempFolder {
  public:
    TempFolder() {
        // The object's address and the test's name make the folder unique, so tests running at the
        // same time never share files.
        dir_ = std::filesystem::temp_directory_path() /
               ("vcl_rtl_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    // Removes the folder and everything in it, even after a failed check.
    ~TempFolder() { std::filesystem::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }

  private:
    std::filesystem::path dir_;
};

std::string ReadBytes(const std::string& path) {
    // Binary mode stops the runtime from translating line ends, so the test sees the exact bytes
    // written.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace

TEST(StringList, AddInsertDeleteAndCaseInsensitiveSearch) {
    TStringList list;
    EXPECT_EQ(list.Add("Beta"), 0);
    EXPECT_EQ(list.Add("alpha"), 1);
    list.Insert(0, "first");
    list.Insert(3, "last");
    EXPECT_EQ(Items(list), (Lines{"first", "Beta", "alpha", "last"}));
    EXPECT_EQ(list.IndexOf("BETA"), 1);
    EXPECT_EQ(list.IndexOf("gamma"), -1);
    list.Delete(0);
    EXPECT_EQ(list[0], "Beta");
    list[0] = "beta";
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.Delete(3), EStringListError);
    EXPECT_THROW(list[-1], EStringListError);
    EXPECT_THROW(list.Insert(5, "x"), EStringListError);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringList, SortedListIgnoresDuplicates) {
    TStringList list;
    list.SetSorted(true);
    // Duplicates are found case-insensitively and the first spelling stays: "a" and "B" are
    // dropped behind "A" and "b", and adding "c" returns the index of the existing "C".
    for (const char* s : {"b", "A", "a", "C", "B"})
        list.Add(s);
    EXPECT_EQ(Items(list), (Lines{"A", "b", "C"}));
    EXPECT_EQ(list.Add("c"), 2);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_EQ(list.IndexOf("B"), 1);
    EXPECT_EQ(list.IndexOf("d"), -1);
    // A sorted list places its items itself, so Insert throws.
    EXPECT_THROW(list.Insert(0, "x"), EStringListError);
    list.SetDuplicates(TDuplicates::dupError);
    EXPECT_THROW(list.Add("a"), EStringListError);
    list.SetDuplicates(TDuplicates::dupAccept);
    list.Add("a");
    EXPECT_EQ(list.Count(), 4);

    TStringList unsorted;
    for (const char* s : {"10", "09", "23", "00", "09"})
        unsorted.Add(s);
    // Sorting a filled list keeps the duplicates it already holds.
    unsorted.SetSorted(true);
    EXPECT_EQ(Items(unsorted), (Lines{"00", "09", "09", "10", "23"}));
}

TEST(StringList, TextSplitsAtEveryLineEnd) {
    struct {
        const char* text;
        Lines lines;
    } cases[] = {
        {"", {}},       {"a\r\nb", {"a", "b"}},     {"a\nb\r", {"a", "b"}},     {"a\r\n\r\n", {"a", ""}},
        {"\r\n", {""}}, {"a\n\rb", {"a", "", "b"}}, {" a \tb\r\n", {" a \tb"}},
    };
    TStringList list;
    for (auto& c : cases) {
        list.SetText(c.text);
        EXPECT_EQ(Items(list), c.lines) << c.text;
    }
    list.SetText("a\n\nb");
    // Text ends every line with \r\n, the last one included.
    EXPECT_EQ(list.Text(), "a\r\n\r\nb\r\n");
}

TEST(StringList, LoadsAndSavesFilesWithCrLf) {
    TempFolder dir;
    const std::string path = dir.Path("lines.txt");
    {
        std::ofstream out(path, std::ios::binary);
        // The last line has no line end and must still be read.
        out << "one\r\ntwo\nlast without end";
    }
    TStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(Items(list), (Lines{"one", "two", "last without end"}));
    list.Add("");
    list.SaveToFile(path);
    EXPECT_EQ(ReadBytes(path), "one\r\ntwo\r\nlast without end\r\n\r\n");

    EXPECT_THROW(list.LoadFromFile(dir.Path("missing.txt")), EFOpenError);
    EXPECT_THROW(list.SaveToFile(dir.Path("no such folder/x.txt")), EFCreateError);
    // The failed load and save left the list's four items unchanged.
    EXPECT_EQ(list.Count(), 4);
}

TEST(StringList, CommaText) {
    TStringList list;
    for (const char* s : {"a", "b c", "d,e", "q\"x", ""})
        list.Add(s);
    // Items holding blanks, commas or quotes are quoted, with inner quotes doubled; the empty last
    // item shows only as a trailing comma.
    EXPECT_EQ(list.CommaText(), "a,\"b c\",\"d,e\",\"q\"\"x\",");

    TStringList copy;
    copy.SetCommaText(list.CommaText());
    EXPECT_EQ(Items(copy), Items(list));

    struct {
        const char* text;
        Lines items;
    } cases[] = {
        {"a, b ,\"c d\",\"e\"\"f\",,g", {"a", "b", "c d", "e\"f", "", "g"}},
        {"a,", {"a", ""}},
        {"one two", {"one", "two"}},
        {"  ", {}},
        {"\"\"", {""}},
    };
    // Unquoted blanks split items just as commas do and are trimmed, so "one two" gives two items
    // and blanks alone give none.
    for (auto& c : cases) {
        copy.SetCommaText(c.text);
        EXPECT_EQ(Items(copy), c.items) << c.text;
    }
    copy.Clear();
    EXPECT_EQ(copy.CommaText(), "");
    copy.Add("");
    // A lone empty item is written as a quoted pair, since empty text means no items at all.
    EXPECT_EQ(copy.CommaText(), "\"\"");
}
