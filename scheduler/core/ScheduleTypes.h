// The two codes every event carries: what it does (CronType) and when it fires
// (RepeatType), with the names each table of the program shows for them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace scheduler {

// TCronType: the event type.
enum TCronType : uint8_t {
    ctPopupReminder = 0,
    ctRunApplication = 1,
    ctWindowWatcher = 2,
    ctShutdownRestart = 3,
    ctReminderClicked = 4, // names history lines only; no event has it
    ctLogoffLogon = 5,
    ctLockUnlock = 6,
    ctSequence = 7,
    ctFileWatcher = 8,
    ctEnableDisable = 9,
    ctProcessWatcher = 10,
    ctSendEmail = 11,
    ctWakeup = 12,
    ctServiceWatcher = 13,
    ctNone = 99, // read default: a file without an event
    ctDisablePrivilege = 252,
    ctEnablePrivilege = 253,
    ctLogonTest = 254,
};

// TRepeatType: the schedule type.
enum TRepeatType : uint8_t {
    rtOnce = 0,
    rtEveryMinute = 1,
    rtEveryHour = 2,
    rtEveryDay = 3,
    rtEveryWeek = 4,
    rtEveryMonth = 5,
    rtEveryYear = 6,
    rtEveryXDays = 7,
    rtNotScheduled = 8,
    rtOnServiceStart = 10,
    rtOnSchedulerStart = 11,
    rtOnSchedulerExit = 12,
    rtOnShutdown = 13,
    rtOnIdle = 14,
    rtOnCeaseIdle = 15,
    rtOnLogon = 16,
    rtOnWakeup = 17,
};

// Values of RepeatType and KeepRunNow that no editor item produces.
constexpr uint8_t rtOneShotReminder = 9; // removed once the user answered it
constexpr uint8_t rtRunnerMarker = 98;   // set by other programs; KeepRunNow holds the real type
constexpr uint8_t KeepRunNowNone = 99;   // KeepRunNow: nothing put aside
// An internal action puts a code above this into RepeatType; the editor moves it to CronType.
constexpr uint8_t InternalCodeFloor = 200;

// The caption under "Event Type" of the event list; empty for 4, 99, 252-254 and
// every code without a name.
std::string CronTypeShortName(int code);
// The name in history lines of the system log.
std::string CronTypeHistoryName(int code);
// The same for a code given as text: a text that is no number counts as 1.
std::string CronTypeHistoryNameOfText(const std::string& codeText);
// The item of the event-type combo box that selects the code; empty when none does.
std::string CronTypeEditorItem(int code);
// The combo box's items in their order, and the code of an item (0 when none matches).
const std::vector<std::string>& CronTypeEditorItems();
uint8_t CronTypeFromEditorItem(const std::string& item);

// The name of a schedule type; empty for 9 and every code without a name.
std::string RepeatTypeName(int code);
// The item of the schedule combo box that gives the code; empty when none does.
std::string RepeatTypeEditorItem(int code);
const std::vector<std::string>& RepeatTypeEditorItems();
// The code of the schedule combo box's selected item: "(do not schedule)" gives 8,
// "Every Week" 4, any text that is no item (also "Not Scheduled") 0.
uint8_t RepeatTypeFromCombo(const std::string& selectedItem);
// The next-run text of the types that fire on a trigger ("#Logon" ...); empty for
// the timed types and every other code.
std::string RepeatTypeTriggerText(int code);

// Items of the ordinal combo (SpecialMonth1 0-4) and of the day-kind combo
// (SpecialMonth2 0-9), in code order.
const std::vector<std::string>& SpecialMonth1Items();
const std::vector<std::string>& SpecialMonth2Items();

} // namespace scheduler
