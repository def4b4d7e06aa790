/*
 * Checks the text scrambler: a 62-character alphabet of digits and Latin letters, a stored form
 * that starts with one key character taken from the first 60 alphabet positions, and characters
 * outside the alphabet carried behind a caret. Scrambling with every key must round-trip any byte
 * string, NUL and high bytes included, and unscrambling damaged input must never fail.
 */
#include "core/Scrambler.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using scheduler::ScrambleAlphabet;
using scheduler::ScrambleText;
using scheduler::ScrambleTextWithKey;
using scheduler::UnscrambleText;

namespace {
const std::string kAlphabet = ScrambleAlphabet;
bool InAlphabet(char c) {
    return kAlphabet.find(c) != std::string::npos;
}
} // namespace

// The cast to unsigned char keeps std::isalnum defined for chars with the high bit set.
TEST(Scrambler, AlphabetHoldsEveryDigitAndLatinLetterOnce) {
    ASSERT_EQ(kAlphabet.size(), 62u);
    std::set<char> seen(kAlphabet.begin(), kAlphabet.end());
    EXPECT_EQ(seen.size(), 62u);
    for (char c : kAlphabet)
        EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << c;
}

// The stored form that the runner and the companion programs read back.
TEST(Scrambler, StoredFormIsKeyCharacterThenShiftedCharacters) {
    // Fixed outputs pin the stored form, so that programs reading it back keep agreeing with it.
    EXPECT_EQ(ScrambleTextWithKey("Pa55 word", 3), "aSKrr^ 8e9m");
    EXPECT_EQ(ScrambleTextWithKey("Zz9", 60), "wF4G");
    EXPECT_EQ(ScrambleTextWithKey("l", 1), "88"); // the last position wraps to the first
    EXPECT_EQ(UnscrambleText("aSKrr^ 8e9m"), "Pa55 word");
}

TEST(Scrambler, RoundTripsEveryTextWithEveryKey) {
    const std::string texts[] = {
        "",
        "abcXYZ019",
        "Pass word with blanks",
        "^",
        "a^b^^c^",
        "trailing blank ",
        " leading",
        "caf\xE9 \xFC\xDF\xFF\x80",
        std::string("nul\0inside", 10),
        "DOMAIN\\user@example.org",
    };
    for (const auto& text : texts) {
        // Every key from 1 to 60 is tried, and a random one after that.
        for (int key = 1; key <= 60; ++key)
            EXPECT_EQ(UnscrambleText(ScrambleTextWithKey(text, key)), text) << "key " << key;
        EXPECT_EQ(UnscrambleText(ScrambleText(text)), text);
    }
}

TEST(Scrambler, LettersAndDigitsStayInsideTheAlphabet) {
    std::string scrambled = ScrambleText("abcXYZ019");
    // Nine letters and digits and the key character make ten, with no caret.
    ASSERT_EQ(scrambled.size(), 10u);
    for (char c : scrambled)
        EXPECT_TRUE(InAlphabet(c)) << scrambled;
}

TEST(Scrambler, OtherCharactersStandBehindACaret) {
    std::string scrambled = ScrambleTextWithKey("a b^\xE9", 7);
    // Key, 'a', caret and blank, 'b', two carets, caret and the high byte: 1+1+2+1+2+2 = 9, and
    // each escaped character comes through unchanged.
    ASSERT_EQ(scrambled.size(), 1u + 1 + 2 + 1 + 2 + 2);
    EXPECT_EQ(scrambled.substr(2, 2), "^ ");
    EXPECT_EQ(scrambled.substr(5, 2), "^^");
    EXPECT_EQ(scrambled.substr(7, 2), "^\xE9");
}

TEST(Scrambler, KeyIsRandomOverSixtyPositions) {
    std::set<char> keys;
    // 3000 draws make missing any of the 60 keys very unlikely; alphabet positions 60 and 61 never
    // serve as the key.
    for (int i = 0; i < 3000; ++i)
        keys.insert(ScrambleText("x")[0]);
    EXPECT_EQ(keys.size(), 60u);
    EXPECT_EQ(keys.count(kAlphabet[60]), 0u);
    EXPECT_EQ(keys.count(kAlphabet[61]), 0u);
}

TEST(Scrambler, UnscramblesDamagedValuesWithoutFailing) {
    // A first character outside the alphabet means no shift.
    EXPECT_EQ(UnscrambleText("-abc"), "abc");
    // '#' gives no shift, the caret still escapes 'x', and alphabet characters come back
    // unshifted.
    EXPECT_EQ(UnscrambleText("#^x" + kAlphabet.substr(0, 3)), "x" + kAlphabet.substr(0, 3));
    // A caret at the end adds nothing; other strays are dropped.
    EXPECT_EQ(UnscrambleText(ScrambleTextWithKey("ab", 5) + "^"), "ab");
    // With the first alphabet character as key, the second one comes back as the first, so that
    // key shifts by one position.
    EXPECT_EQ(UnscrambleText(std::string(1, kAlphabet[0]) + "!?" + kAlphabet[1]),
              std::string(1, kAlphabet[0]));
    EXPECT_EQ(UnscrambleText(""), "");
    EXPECT_EQ(ScrambleText(""), "");
}
