/*
 * Builds the information panel's two lines as plain strings. EventScheduleSentence reads the row's
 * schedule code and names the type. For the codes it knows, it adds the date, days, months and
 * time taken from the schedule record through the small formatters here. The preset and ordinal
 * lists are shared with their public lookups. EventStatusLine words the runner's last error and
 * its time.
 */
#include "EventInfoText.h"

#include "core/EventRows.h"
#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"

#include <cstdlib>
#include <vector>

namespace scheduler {

namespace {

std::string Entry(const std::vector<std::string>& items, int index) {
    return index >= 0 && index < static_cast<int>(items.size()) ? items[index] : std::string();
}

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    return text.size() == 1 ? "0" + text : text;
}

// The code as the list keeps it; 8 (not scheduled) for a text that is no number.
int RepeatCode(const std::string& text) {
    char* end = nullptr;
    long code = std::strtol(text.c_str(), &end, 10);
    // strtol skips leading blanks; an empty text or anything left after the digits ("5x") gives 8,
    // while "05" gives 5.
    if (text.empty() || *end) return 8;
    return static_cast<int>(code);
}

std::string HHMM(const TScheduleRec& s) { return TwoDigits(s.TimeHH) + ":" + TwoDigits(s.TimeMM); }

std::string DateText(vcl::TDateTime date) { return FormatStoredDate(DateToStoredText(date), false); }

std::string HoursPart(const TScheduleRec& s) {
    std::string text = HoursPresetText(s.HoursDropDown);
    // Preset 0 is the user-chosen entry, so the user's own hours follow its text.
    if (s.HoursDropDown == 0) text += s.SelectedHours;
    return text;
}

std::string MinutesPart(const TScheduleRec& s) {
    std::string text = MinutesPresetText(s.MinutesDropDown);
    if (s.MinutesDropDown == 0) text += s.SelectedMins;
    return text;
}

std::string TimePart(const TScheduleRec& s) {
    // TimeType 1 means a repeating time given by the presets; any other value means a fixed HH:MM.
    return s.TimeType == 1 ? HoursPart(s) + " and " + MinutesPart(s) : HHMM(s);
}

std::string DayList(uint16_t days) {
    static const char* names[] = {" Mon", " Tue", " Wed", " Thu", " Fri", " Sat", " Sun"};
    std::string text;
    // Bit 0 is Monday through bit 6 Sunday; all seven give " each Day", and none gives an empty
    // list.
    for (int bit = 0; bit < 7; ++bit)
        if (days & (1u << bit)) text += names[bit];
    return text == " Mon Tue Wed Thu Fri Sat Sun" ? " each Day" : text;
}

std::string MonthList(uint16_t months) {
    static const char* names[] = {" Jan", " Feb", " Mar", " Apr", " May", " Jun",
                                  " Jul", " Aug", " Sep", " Oct", " Nov", " Dec"};
    std::string text;
    for (int bit = 0; bit < 12; ++bit)
        if (months & (1u << bit)) text += names[bit];
    return text == " Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec" ? " all Months" : text;
}

std::string DayRule(const TScheduleRec& s) {
    // A non-zero repeat type words the day by ordinal and the second list's entry; otherwise the
    // user's SelectedDays text is used.
    if (s.MonthRepeatType != 0)
        return "the " + DayOrdinalText(s.SpecialMonth1) + " " + Entry(SpecialMonth2Items(), s.SpecialMonth2) +
               " of the month.";
    return "the " + s.SelectedDays + " day(s) of the month.";
}

} // namespace

std::string HoursPresetText(int index) {
    static const std::vector<std::string> items = {"user chosen hours-->>", "Every Hour",    "Every 2 Hours",
                                                   "Every 4 Hours",         "Every 6 Hours", "Every 8 Hours",
                                                   "Every 12 Hours"};
    return Entry(items, index);
}

std::string MinutesPresetText(int index) {
    static const std::vector<std::string> items = {
        "user chosen minutes-->>", "On The Hour",      "Every Minute",     "Every 3 Minutes", "Every 5 Minutes",
        "Every 10 Minutes",        "Every 15 Minutes", "Every 20 Minutes", "Every 30 Minutes"};
    return Entry(items, index);
}

std::string DayOrdinalText(int index) {
    // Built once on first call: the first-day list's entries, then "5th" to "30th". Only 21 to 23
    // take another suffix, so 11 to 13 read "th".
    static const std::vector<std::string> items = [] {
        std::vector<std::string> all = SpecialMonth1Items();
        for (int n = 5; n <= 30; ++n) {
            const char* suffix = n == 21 ? "st" : n == 22 ? "nd" : n == 23 ? "rd" : "th";
            all.push_back(std::to_string(n) + suffix);
        }
        return all;
    }();
    return Entry(items, index);
}

std::string EventScheduleSentence(const TEventInfoRow& row, const TScheduleRec& s) {
    std::string text = row.Title.empty() ? "<No Name>" : "\"" + row.Title + "\"";
    text += " is";
    text += row.Enabled ? " ENABLED" : " DISABLED";
    text += ". Trigger/Schedule is set to";
    // The test is on the raw text: only exactly "8" drops " run", while other texts that
    // RepeatCode turns into 8 keep it.
    if (row.RepeatType != "8") text += " run";
    const int code = RepeatCode(row.RepeatType);
    text += " " + RepeatTypeName(code);
    // Codes without a case add nothing after the type name. Code 3 with bits 0 and 4 set and 9:05
    // gives ". On Mon Fri at 09:05", and the final full stop closes the sentence.
    switch (code) {
    case 0: text += " on " + DateText(s.Date) + " at " + HHMM(s); break;
    case 2: text += ". At " + HoursPart(s) + " and " + MinutesPart(s); break;
    case 3: text += ". On" + DayList(s.MultiDays) + " at " + TimePart(s); break;
    case 5: text += ". For" + MonthList(s.MultiMonths) + " on " + DayRule(s) + " At " + TimePart(s); break;
    case 6: text += " starting " + DateText(s.Date) + " at " + HHMM(s); break;
    case 7:
        text += ". Starting " + DateText(s.StartDate) + " and running every " + std::to_string(s.EveryXDays) +
                " days at " + TimePart(s);
        break;
    default: break;
    }
    return text + ".";
}

std::string EventStatusLine(const std::string& lastError, const std::string& lastErrorTime) {
    std::string text = "Last Recorded Status:";
    if (!lastError.empty() || !lastErrorTime.empty()) {
        // A time with no error reads as OK; with both empty the line is "Last Recorded
        // Status:(none)."
        text += (lastError.empty() ? std::string("OK") : lastError) + ".";
        if (!lastErrorTime.empty()) text += " On:" + FormatStoredDate(lastErrorTime, true);
    } else {
        text += "(none)";
    }
    return text + ".";
}

} // namespace scheduler
