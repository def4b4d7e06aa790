/*
 * Maps event-type and schedule-type codes to the captions, history names, combo-box items and
 * trigger texts the program shows, and maps combo texts back to codes. Each code's texts live in
 * one row of a file-local table. Lookups scan the table for the row with the code and give an
 * empty string when no row has it. The combo item lists are separate static vectors in display
 * order, so an item's index is not its code, and the way back to a code goes through the table by
 * text.
 */
#include "core/ScheduleTypes.h"

#include "rtl/Numbers.h"

namespace scheduler {

namespace {

// One row per event-type code. An empty name means the code has no text in that place:
// ctReminderClicked and the privilege and logon-test codes have no caption or combo item.
struct CronTypeRow {
    int code;
    const char* shortName;
    const char* historyName;
    const char* editorItem;
};

// ctNone (99) has no row, so every lookup of it yields empty text.
const CronTypeRow cronTypes[] = {
    {ctPopupReminder, "Reminder", "Reminder", "Popup Reminder"},
    {ctRunApplication, "Application", "Run Application", "Run Application"},
    {ctWindowWatcher, "Window Watcher", "Window Watcher", "Window Watcher"},
    {ctShutdownRestart, "Shutdown/Restart", "Shutdown/Restart", "Shutdown/Restart Computer"},
    {ctReminderClicked, "", "Reminder Clicked", ""},
    {ctLogoffLogon, "Logoff/Logon", "Logoff/Logon Computer", "Logoff/Logon Computer"},
    {ctLockUnlock, "Lock/Unlock", "Lock/Unlock Computer", "Lock/Unlock Computer"},
    {ctSequence, "Sequence", "Sequence of Events", "Sequence of Events"},
    {ctFileWatcher, "File Watcher", "File Watcher", "File Watcher"},
    {ctEnableDisable, "Enable/Disable", "Enable/Disable Event", "Enable/Disable Event"},
    {ctProcessWatcher, "Process Watcher", "Process Watcher", "Process Watcher"},
    {ctSendEmail, "Send Email", "Send Email", "Send Email"},
    {ctWakeup, "Wakeup Computer", "Wakeup Computer", "Wakeup Computer"},
    {ctServiceWatcher, "Service Watcher", "Service Watcher", "Service Watcher"},
    {ctDisablePrivilege, "", "Disable Privilege", ""},
    {ctEnablePrivilege, "", "Enable Privilege", ""},
    {ctLogonTest, "", "Logon Test", ""},
};

// One row per schedule-type code. Only the trigger-fired types carry a trigger text, and
// rtEveryWeek has no combo item.
struct RepeatTypeRow {
    int code;
    const char* name;
    const char* editorItem;
    const char* triggerText;
};

// rtOneShotReminder (9) and rtRunnerMarker (98) have no row, so all their texts are empty.
const RepeatTypeRow repeatTypes[] = {
    {rtOnce, "Once", "Once", ""},
    {rtEveryMinute, "Every Minute", "Every Minute", ""},
    {rtEveryHour, "Every Hour / Selected Minutes", "Every Hour / Selected Minutes", ""},
    {rtEveryDay, "Every Day / Week", "Every Day / Week", ""},
    {rtEveryWeek, "Every Week", "", ""},
    {rtEveryMonth, "Every Month", "Every Month", ""},
    {rtEveryYear, "Every Year", "Every Year", ""},
    {rtEveryXDays, "Every x Days", "Every x Days", ""},
    {rtNotScheduled, "Not Scheduled", "(do not schedule)", ""},
    {rtOnServiceStart, "On Service Start", "On Service Start", "#Service Start"},
    {rtOnSchedulerStart, "On Scheduler Start", "On Scheduler Start", "#Scheduler Start"},
    {rtOnSchedulerExit, "On Scheduler Exit", "On Scheduler Exit", "#Scheduler Exit"},
    {rtOnShutdown, "On Shutdown / Logoff", "On Shutdown / Logoff", "#Shutdown/Logoff"},
    {rtOnIdle, "On Idle", "On Idle", "#Computer Idle"},
    {rtOnCeaseIdle, "On Cease Idle", "On Cease Idle", "#Computer Cease Idle"},
    {rtOnLogon, "On Logon", "On Logon", "#Logon"},
    {rtOnWakeup, "On Wakeup", "On Wakeup", "#Wakeup"},
};

// Linear scan. The codes in the table are distinct, so the first match is the only one; any other
// code gives nullptr.
const CronTypeRow* FindCronType(int code) {
    for (const auto& row : cronTypes)
        if (row.code == code) return &row;
    return nullptr;
}

const RepeatTypeRow* FindRepeatType(int code) {
    for (const auto& row : repeatTypes)
        if (row.code == code) return &row;
    return nullptr;
}

} // namespace

std::string CronTypeShortName(int code) {
    const CronTypeRow* row = FindCronType(code);
    return row ? row->shortName : "";
}

std::string CronTypeHistoryName(int code) {
    const CronTypeRow* row = FindCronType(code);
    return row ? row->historyName : "";
}

std::string CronTypeHistoryNameOfText(const std::string& codeText) {
    // A text that is not a number falls back to code 1, so "abc" gives "Run Application". A number
    // with no row, such as "99", gives an empty string.
    return CronTypeHistoryName(vcl::StrToIntDef(codeText, ctRunApplication));
}

std::string CronTypeEditorItem(int code) {
    const CronTypeRow* row = FindCronType(code);
    return row ? row->editorItem : "";
}

const std::vector<std::string>& CronTypeEditorItems() {
    // Built once on first call. Its order is the combo's display order, with "Run Application"
    // first though its code is 1, so an index must be turned into a code by text through
    // CronTypeFromEditorItem.
    static const std::vector<std::string> items = {"Run Application",
                                                   "Popup Reminder",
                                                   "Window Watcher",
                                                   "Process Watcher",
                                                   "File Watcher",
                                                   "Service Watcher",
                                                   "Shutdown/Restart Computer",
                                                   "Logoff/Logon Computer",
                                                   "Lock/Unlock Computer",
                                                   "Wakeup Computer",
                                                   "Send Email",
                                                   "Sequence of Events",
                                                   "Enable/Disable Event"};
    return items;
}

uint8_t CronTypeFromEditorItem(const std::string& item) {
    // The empty check keeps an empty item from matching the rows whose editorItem is empty, such
    // as ctReminderClicked, so empty text gets the fallback 0.
    if (!item.empty())
        for (const auto& row : cronTypes)
            if (item == row.editorItem) return static_cast<uint8_t>(row.code);
    return ctPopupReminder;
}

std::string RepeatTypeName(int code) {
    const RepeatTypeRow* row = FindRepeatType(code);
    return row ? row->name : "";
}

std::string RepeatTypeEditorItem(int code) {
    const RepeatTypeRow* row = FindRepeatType(code);
    return row ? row->editorItem : "";
}

const std::vector<std::string>& RepeatTypeEditorItems() {
    // Display order again: index 0, "(do not schedule)", stands for code 8, and "On Logon" (16)
    // comes before "On Service Start" (10).
    static const std::vector<std::string> items = {"(do not schedule)",
                                                   "Once",
                                                   "Every Minute",
                                                   "Every Hour / Selected Minutes",
                                                   "Every Day / Week",
                                                   "Every x Days",
                                                   "Every Month",
                                                   "Every Year",
                                                   "On Logon",
                                                   "On Wakeup",
                                                   "On Shutdown / Logoff",
                                                   "On Idle",
                                                   "On Cease Idle",
                                                   "On Service Start",
                                                   "On Scheduler Start",
                                                   "On Scheduler Exit"};
    return items;
}

uint8_t RepeatTypeFromCombo(const std::string& selectedItem) {
    // "Every Week" is not in the combo box, yet a caller may name it.
    if (selectedItem == "Every Week") return rtEveryWeek;
    // Without this check an empty selection would match rtEveryWeek's empty editorItem and give 4
    // instead of 0.
    if (!selectedItem.empty())
        for (const auto& row : repeatTypes)
            if (selectedItem == row.editorItem) return static_cast<uint8_t>(row.code);
    return rtOnce;
}

std::string RepeatTypeTriggerText(int code) {
    // Nonempty only for the eight trigger types 10..17, each text starting with '#'.
    const RepeatTypeRow* row = FindRepeatType(code);
    return row ? row->triggerText : "";
}

const std::vector<std::string>& SpecialMonth1Items() {
    // Indices 0..4 are the SpecialMonth1 codes; the ordinals 5..30 that the record allows have no
    // item here.
    static const std::vector<std::string> items = {"First", "Second", "Third", "Fourth", "Last"};
    return items;
}

const std::vector<std::string>& SpecialMonth2Items() {
    static const std::vector<std::string> items = {"Monday",      "Tuesday",        "Wednesday", "Thursday",
                                                   "Friday",      "Saturday",       "Sunday",    "Day",
                                                   "Working Day", "Non-Working Day"};
    return items;
}

} // namespace scheduler
