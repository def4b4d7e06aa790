#include "core/Scrambler.h"

#include "TempFolder.h"

#include "win/IniFiles.h"

#include <gtest/gtest.h>

using namespace scheduler;

// The profile functions trim blanks around values: a scrambled text that ends in
// "^ " keeps its blank only when the writer encloses it in quotes.
TEST(ScramblerWin, TrailingBlankSurvivesTheIniFileOnlyInQuotes) {
    TempFolder temp;
    vcl::TIniFile ini(temp.Path("Preferences.ini"));
    const std::string password = "secret ";
    std::string scrambled = ScrambleText(password);
    ini.WriteString("Preferences", "Bare", scrambled);
    ini.WriteString("Preferences", "Quoted", "\"" + scrambled + "\"");
    EXPECT_EQ(UnscrambleText(ini.ReadString("Preferences", "Bare", "")), "secret");
    EXPECT_EQ(UnscrambleText(ini.ReadString("Preferences", "Quoted", "")), password);
}
