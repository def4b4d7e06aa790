// UTF-16 files as a system tool writes them, read as lines.
#include "widestrings/WideStrings.h"

#include "rtl/Exceptions.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>

using namespace vcl;

namespace {

// The process id keeps concurrent runs from sharing one file.
std::string TempPath(const std::string& name) {
    char base[MAX_PATH];
    GetTempPathA(MAX_PATH, base);
    return std::string(base) + std::to_string(GetCurrentProcessId()) + "_" + name;
}

// One UTF-16 code unit per character, low byte first.
std::string Utf16Le(const std::wstring& text) {
    std::string bytes;
    for (wchar_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    return bytes;
}

std::vector<std::wstring> Load(const std::string& bytes) {
    std::string path = TempPath("wide.txt");
    // The temporary stream is closed at the end of this statement, before LoadFromFile opens the
    // file.
    std::ofstream(path, std::ios::binary) << bytes;
    TWideStringList list;
    list.LoadFromFile(path);
    DeleteFileA(path.c_str());
    std::vector<std::wstring> lines;
    for (int i = 0; i < list.Count(); ++i)
        lines.push_back(list[i]);
    return lines;
}

using Lines = std::vector<std::wstring>;

} // namespace

TEST(WideStringList, ReadsTheLinesOfEveryKindOfMarkAndLineEnd) {
    // As wmic writes its output: a little-endian mark, CR LF, a header line of padded columns.
    std::wstring wmic = L"Caption   Name  \r\nDienst \x00E4 1  svc1  \r\n\r\nlast";
    EXPECT_EQ(Load("\xFF\xFE" + Utf16Le(wmic)),
              (Lines{L"Caption   Name  ", L"Dienst \x00E4 1  svc1  ", L"", L"last"}));
    std::string big;
    for (wchar_t c : std::wstring(L"a\nb\rc\n"))
        big += std::string{static_cast<char>(c >> 8), static_cast<char>(c & 0xFF)};
    EXPECT_EQ(Load("\xFE\xFF" + big), (Lines{L"a", L"b", L"c"}));
    EXPECT_EQ(Load("\xEF\xBB\xBF"
                   "caf\xC3\xA9\r\n"),
              (Lines{L"caf\x00E9"}));
    EXPECT_EQ(Load(Utf16Le(L"no mark\r\n")), (Lines{L"no mark"}));
    // A mark with nothing after it gives no lines.
    EXPECT_EQ(Load("\xFF\xFE"), Lines{});
    EXPECT_EQ(Load("\xFF\xFE" + Utf16Le(L"odd") + "x"), Lines{L"odd"}); // a lone last byte is no character
}

TEST(WideStringList, GivesLinesInTheAnsiCodePageAndRaisesForMissingFilesAndBadIndexes) {
    TWideStringList list;
    list.Add(L"Pr\x00FC"
             L"fung \x4E2D");
    // Assumes an ANSI code page that holds the umlaut but not the CJK character, which becomes
    // '?'.
    EXPECT_EQ(list.AnsiStrings(0), "Pr\xFC"
                                   "fung ?");
    EXPECT_THROW(list.Strings(1), EStringListError);
    EXPECT_THROW(list.LoadFromFile(TempPath("missing.txt")), EFOpenError);
    // The failed load left the added line in place.
    EXPECT_EQ(list.Count(), 1);
}
