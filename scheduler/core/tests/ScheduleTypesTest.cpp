/*
 * Checks the tables that turn event type codes and schedule type codes into the names shown in the
 * short list, the history and the editor's combo boxes, and back again. Codes with no entry in a
 * table give an empty string, and every combo item must map to a code that maps back to the same
 * item.
 */
#include "core/ScheduleTypes.h"

#include <gtest/gtest.h>

using namespace scheduler;

// One code may have a name in some tables and none in others: 4, 252 and 254 have only a history
// name.
TEST(ScheduleTypes, EventTypeNamesDifferByTable) {
    struct {
        int code;
        const char* shortName;
        const char* historyName;
        const char* editorItem;
    } cases[] = {
        {0, "Reminder", "Reminder", "Popup Reminder"},
        {1, "Application", "Run Application", "Run Application"},
        {3, "Shutdown/Restart", "Shutdown/Restart", "Shutdown/Restart Computer"},
        {4, "", "Reminder Clicked", ""},
        {7, "Sequence", "Sequence of Events", "Sequence of Events"},
        {13, "Service Watcher", "Service Watcher", "Service Watcher"},
        {14, "", "", ""},
        {99, "", "", ""},
        {252, "", "Disable Privilege", ""},
        {254, "", "Logon Test", ""},
    };
    for (auto& c : cases) {
        EXPECT_EQ(CronTypeShortName(c.code), c.shortName) << c.code;
        EXPECT_EQ(CronTypeHistoryName(c.code), c.historyName) << c.code;
        EXPECT_EQ(CronTypeEditorItem(c.code), c.editorItem) << c.code;
    }
    // Text that is not a number gives "Run Application"; "4" is read as code 4.
    EXPECT_EQ(CronTypeHistoryNameOfText("x"), "Run Application");
    EXPECT_EQ(CronTypeHistoryNameOfText("4"), "Reminder Clicked");
}

TEST(ScheduleTypes, EveryComboItemMapsBackToItsCode) {
    ASSERT_EQ(CronTypeEditorItems().size(), 13u);
    for (const auto& item : CronTypeEditorItems())
        EXPECT_EQ(CronTypeEditorItem(CronTypeFromEditorItem(item)), item);
    // "Reminder" is not an editor item, "Popup Reminder" is, yet it still maps to ctPopupReminder.
    EXPECT_EQ(CronTypeFromEditorItem("Reminder"), ctPopupReminder);

    ASSERT_EQ(RepeatTypeEditorItems().size(), 16u);
    for (const auto& item : RepeatTypeEditorItems())
        EXPECT_EQ(RepeatTypeEditorItem(RepeatTypeFromCombo(item)), item);
    EXPECT_EQ(RepeatTypeFromCombo("(do not schedule)"), rtNotScheduled);
    EXPECT_EQ(RepeatTypeFromCombo("Every Week"), rtEveryWeek);
    // Text that matches no item, "Not Scheduled" and "" included, falls back to rtOnce, while "(do
    // not schedule)" gives rtNotScheduled.
    EXPECT_EQ(RepeatTypeFromCombo("Not Scheduled"), rtOnce);
    EXPECT_EQ(RepeatTypeFromCombo(""), rtOnce);
}

TEST(ScheduleTypes, ScheduleTypeNamesAndTriggerTexts) {
    EXPECT_EQ(RepeatTypeName(8), "Not Scheduled");
    EXPECT_EQ(RepeatTypeName(4), "Every Week");
    // Code 4 has a name but no editor item.
    EXPECT_EQ(RepeatTypeEditorItem(4), "");
    EXPECT_EQ(RepeatTypeName(9), "");
    EXPECT_EQ(RepeatTypeName(98), "");
    EXPECT_EQ(RepeatTypeName(2), "Every Hour / Selected Minutes");
    // Trigger texts start with "#"; code 0 has none.
    EXPECT_EQ(RepeatTypeTriggerText(13), "#Shutdown/Logoff");
    EXPECT_EQ(RepeatTypeTriggerText(15), "#Computer Cease Idle");
    EXPECT_EQ(RepeatTypeTriggerText(0), "");
    EXPECT_EQ(SpecialMonth2Items().at(9), "Non-Working Day");
}
