// The Schedule page's rules without a window: comma lists, presets, bit sets,
// the AM/PM selector.
#include "ScheduleRules.h"

#include "core/ScheduleTypes.h"

#include <gtest/gtest.h>

using namespace scheduler;

TEST(NormaliseNumberList, SortsKeepsRangeDropsDuplicatesAndStopsAtAnEmptyItem) {
    struct Case {
        const char* Text;
        int Low, High;
        const char* Want;
    } cases[] = {
        {"5,3,5,12", 0, 59, "03,05,12"},
        {",7,61,a,2", 0, 59, "02,07"},
        {"1,,5", 0, 59, "01"},        // the item after the empty one is lost
        {"abc", 0, 59, "abc"},        // nothing valid: the text stays
        {"", 0, 59, ""},
        {"31,32", 1, 31, "31"},
        {"0", 1, 31, "0"},            // out of range only: stays as typed
        {"1,5,", 0, 23, "01,05"},     // a trailing comma ends the list
        {"23,0,7,07", 0, 23, "00,07,23"},
        {"5, 10 ,2", 0, 59, "02,05,10"}, // blanks around a number do not count
        {",,3", 0, 59, ",,3"},        // one comma dropped, then an empty item: nothing
        {"-1,60,59", 0, 59, "59"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormaliseNumberList(c.Text, c.Low, c.High), c.Want) << '"' << c.Text << '"';
}

TEST(SchedulePresets, ListsMatchTheirEntriesAndAreAlreadyNormal) {
    ASSERT_EQ(HourPresets().size(), 7u);
    ASSERT_EQ(MinutePresets().size(), 9u);
    EXPECT_EQ(HourPresets()[0].List, nullptr);
    EXPECT_EQ(MinutePresets()[0].List, nullptr);
    EXPECT_STREQ(MinutePresets()[6].Item, "Every 15 Minutes");
    EXPECT_STREQ(MinutePresets()[6].List, "00,15,30,45");
    EXPECT_TRUE(HourPresets()[1].Every);
    EXPECT_TRUE(MinutePresets()[2].Every);
    EXPECT_FALSE(MinutePresets()[1].Every); // "On The Hour" is a selection of minutes
    // Every preset's list is what the list field's own rule would make of it,
    // and steps evenly through the range.
    for (const auto* presets : {&HourPresets(), &MinutePresets()}) {
        const int high = presets == &HourPresets() ? 23 : 59;
        for (const TListPreset& p : *presets) {
            if (!p.List) continue;
            EXPECT_EQ(NormaliseNumberList(p.List, 0, high), p.List) << p.Item;
        }
    }
    EXPECT_EQ(std::string(HourPresets()[1].List).size(), 24u * 3 - 1);
    EXPECT_EQ(std::string(MinutePresets()[2].List).size(), 60u * 3 - 1);
}

TEST(ScheduleOrdinals, DayCountingKindsReachThe30th) {
    ASSERT_EQ(ExtraOrdinalItems().size(), 26u);
    EXPECT_EQ(ExtraOrdinalItems().front(), "5th");
    EXPECT_EQ(ExtraOrdinalItems()[16], "21st");
    EXPECT_EQ(ExtraOrdinalItems().back(), "30th");
    EXPECT_EQ(SpecialMonth1Items().size() + ExtraOrdinalItems().size(), 31u);
    for (int kind = 0; kind < 10; ++kind) EXPECT_EQ(DayKindTakesExtraOrdinals(kind), kind >= 7) << kind;
}

TEST(ScheduleBitSets, ChecksAndBitsRoundTrip) {
    std::vector<bool> days(7);
    days[0] = days[6] = true; // Mon and Sun
    EXPECT_EQ(BitsOfChecks(days), 65);
    EXPECT_EQ(ChecksOfBits(4095, 12), std::vector<bool>(12, true));
    EXPECT_EQ(ChecksOfBits(65, 7), days);
    // Bits beyond the group are not boxes of it.
    EXPECT_EQ(BitsOfChecks(ChecksOfBits(0xFFFF, 7)), 127);
    for (uint16_t bits : {0, 1, 64, 85, 127}) EXPECT_EQ(BitsOfChecks(ChecksOfBits(bits, 7)), bits);
}

TEST(ScheduleAmPm, SelectorFollowsTheHourAndMovesItByTwelve) {
    EXPECT_STREQ(AmPmOfHour(15), "PM");
    EXPECT_STREQ(AmPmOfHour(12), "PM");
    EXPECT_STREQ(AmPmOfHour(11), "AM");
    EXPECT_STREQ(AmPmOfHour(0), "AM");
    EXPECT_EQ(HourForAmPm(15, false), 3);
    EXPECT_EQ(HourForAmPm(3, true), 15);
    EXPECT_EQ(HourForAmPm(3, false), 3);
    EXPECT_EQ(HourForAmPm(15, true), 15);
    EXPECT_EQ(HourForAmPm(0, true), 12);
}

TEST(ScheduleHelpText, OnlyTriggerTypesHaveOne) {
    for (int type : {1, 10, 11, 12, 13, 14, 15, 16, 17}) EXPECT_FALSE(ScheduleHelpText(type).empty()) << type;
    for (int type : {0, 2, 3, 4, 5, 6, 7, 8, 9}) EXPECT_TRUE(ScheduleHelpText(type).empty()) << type;
}
