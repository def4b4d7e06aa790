/*
 * Holds the Schedule page's window-free rules. It cleans a typed comma list of numbers, keeps the
 * fixed preset tables of the hour and minute combos, and packs check-box groups into bit sets. It
 * also handles the AM/PM switch and gives each trigger type its help text. The tables are
 * function-local statics, built once on first call and returned by reference for the life of the
 * program.
 */
#include "ScheduleRules.h"

#include "core/ScheduleTypes.h"

#include "rtl/Numbers.h"

#include <algorithm>
#include <set>

namespace scheduler {

namespace {

std::string Trimmed(const std::string& text) {
    // Only spaces are trimmed, not tabs; a text of nothing but spaces gives the empty string.
    size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// Texts compared without regard to ASCII case, as the list keeps them.
struct Caseless {
    bool operator()(const std::string& a, const std::string& b) const {
        // The order is text order, not numeric. For two-digit items it matches numeric order, and
        // the set keeps each item once.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return std::tolower(static_cast<unsigned char>(x)) < std::tolower(static_cast<unsigned char>(y));
        });
    }
};

} // namespace

std::string NormaliseNumberList(const std::string& text, int low, int high) {
    if (text.empty()) return text;
    std::string rest = text[0] == ',' ? text.substr(1) : text;
    std::set<std::string, Caseless> items;
    // Example with 0..23: ",5, 12,3,,7" loses its leading comma and yields 05, 12 and 03. It then
    // stops at the empty item before 7 and returns "03,05,12".
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        // Blanks typed after a comma do not make another number.
        std::string item = Trimmed(rest.substr(0, comma));
        rest = comma == std::string::npos ? "" : rest.substr(comma + 1);
        if (item.empty()) break;
        // Padding before the parse makes "5" and "05" the same item, so the set holds it once.
        if (item.size() == 1) item = "0" + item;
        int n;
        if (vcl::TryStrToInt(item, n) && n >= low && n <= high) items.insert(item);
    }
    // With nothing usable, the input comes back unchanged, leading comma included, rather than as
    // an empty list.
    if (items.empty()) return text;
    std::string result;
    for (const std::string& item : items) result += (result.empty() ? "" : ",") + item;
    return result;
}

const std::vector<TListPreset>& HourPresets() {
    // The first entry's nullptr list leaves the typed hours alone; only Every Hour goes with the
    // every state.
    static const std::vector<TListPreset> presets = {
        {"user chosen hours-->>", nullptr, false},
        {"Every Hour", "00,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23", true},
        {"Every 2 Hours", "00,02,04,06,08,10,12,14,16,18,20,22", false},
        {"Every 4 Hours", "00,04,08,12,16,20", false},
        {"Every 6 Hours", "00,06,12,18", false},
        {"Every 8 Hours", "00,08,16", false},
        {"Every 12 Hours", "00,12", false},
    };
    return presets;
}

const std::vector<TListPreset>& MinutePresets() {
    // As with hours, only Every Minute goes with the every state; On The Hour is the single minute
    // 00.
    static const std::vector<TListPreset> presets = {
        {"user chosen minutes-->>", nullptr, false},
        {"On The Hour", "00", false},
        {"Every Minute",
         "00,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29,30,31,32,33,"
         "34,35,36,37,38,39,40,41,42,43,44,45,46,47,48,49,50,51,52,53,54,55,56,57,58,59",
         true},
        {"Every 3 Minutes", "00,03,06,09,12,15,18,21,24,27,30,33,36,39,42,45,48,51,54,57", false},
        {"Every 5 Minutes", "00,05,10,15,20,25,30,35,40,45,50,55", false},
        {"Every 10 Minutes", "00,10,20,30,40,50", false},
        {"Every 15 Minutes", "00,15,30,45", false},
        {"Every 20 Minutes", "00,20,40", false},
        {"Every 30 Minutes", "00,30", false},
    };
    return presets;
}

const std::vector<std::string>& ExtraOrdinalItems() {
    // There are twenty-six entries, 5th to 30th, and 21st, 22nd and 23rd carry their own suffixes.
    static const std::vector<std::string> items = {
        "5th",  "6th",  "7th",  "8th",  "9th",  "10th", "11th", "12th", "13th", "14th", "15th", "16th", "17th",
        "18th", "19th", "20th", "21st", "22nd", "23rd", "24th", "25th", "26th", "27th", "28th", "29th", "30th"};
    return items;
}

bool DayKindTakesExtraOrdinals(int dayKind) {
    // Only the three kinds 7, 8 and 9 qualify.
    return dayKind >= 7 && dayKind <= 9;
}

uint16_t BitsOfChecks(const std::vector<bool>& checked) {
    uint16_t bits = 0;
    // Boxes past the sixteenth are ignored. Example: {true, false, true} sets bits 0 and 2, the
    // value 5.
    for (size_t i = 0; i < checked.size() && i < 16; ++i)
        if (checked[i]) bits |= static_cast<uint16_t>(1u << i);
    return bits;
}

std::vector<bool> ChecksOfBits(uint16_t bits, int count) {
    std::vector<bool> checked(static_cast<size_t>(count));
    // This is the reverse of BitsOfChecks: 5 with count 4 gives {true, false, true, false}, and
    // boxes from index 16 on stay false.
    for (int i = 0; i < count && i < 16; ++i) checked[static_cast<size_t>(i)] = (bits >> i) & 1u;
    return checked;
}

const char* AmPmOfHour(int hour) {
    // Hours 0 to 11 are AM, so midnight is AM and noon is PM.
    return hour > 11 ? "PM" : "AM";
}

int HourForAmPm(int hour, bool pm) {
    // Example: 3 with pm becomes 15, and 15 without pm becomes 3. An hour already on the chosen
    // side is returned as it is.
    if (pm && hour < 12) return hour + 12;
    if (!pm && hour > 11) return hour - 12;
    return hour;
}

std::string ScheduleHelpText(int repeatType) {
    // Types that need a date or time, and unknown values, get the empty text.
    switch (repeatType) {
    case rtEveryMinute:
        return "This event will run once a minute, every minute.";
    case rtOnServiceStart:
        return "When running on configured to run as a Service, this event will run when the Service is started. "
               "The Service starts just after the logon box appears.";
    case rtOnShutdown:
        return "When the logged on session is ending either due to the computer shutting down or logging off this "
               "event will be run. Vantick will halt the shutdown or logoff to allow events to be run. If the "
               "computer is being shutdown or logged off by another Vantick event it will not be stopped.";
    case rtOnLogon:
        return "This event will run on computer logon. Similar to running programs from the Windows Startup "
               "folder. Launch can be delayed up to one hour after logon using control below.";
    case rtOnWakeup:
        return "This event will run when computer wakes up from Standby or Hibernate.";
    case rtOnSchedulerStart:
        return "When the Vantick tray-icon program starts, usually afer logon, this event will be run.";
    case rtOnSchedulerExit:
        return "This event is triggered when the Vantick tray-icon program is stopped. This can either be through "
               "someone manually selecting \"Exit\" or as a result of Logging Off the computer.";
    case rtOnIdle:
        return "This event is triggered when the computer has been idle (no mouse or keyboard activity) for x "
               "minutes. Specify below how many minutes idle time to wait before running event.";
    case rtOnCeaseIdle:
        return "This event is triggered when the computer has been idle (no mouse or keyboard activity) for at "
               "least x minutes and then ceases to be idle (activity starts again). Specify below how many minutes "
               "the computer should have been idle before cease idle event can run.";
    default:
        return "";
    }
}

} // namespace scheduler
