/*
 * Turns the system tool's fixed-width process and service listings into picker rows, and holds the
 * sequence-command table, its parameter lookups and the holiday-list parser, none of which touch a
 * window. ParseWmicLines drives the cutting: it takes the first non-blank line as the header, asks
 * LocateWmicColumns where each expected column starts, requires those starts to rise, then hands
 * every later line to SplitWmicLine. Its result carries either the rows or a failure reason that
 * the picker can show instead of an empty list.
 */
#include "untasklistSources.h"

#include "core/AppGlobal.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"

#include <cstdlib>

namespace scheduler {

const std::vector<std::string>& WmicColumnNames(TTaskListMode mode) {
    // The names stand in the order the tool writes its columns; ParseWmicLines depends on this
    // when it demands that the places rise. Every mode except tlServices gets the process names.
    static const std::vector<std::string> processes = {"executablepath", "name", "processid"};
    static const std::vector<std::string> services = {"CAPTION", "NAME", "STARTMODE", "STATE"};
    return mode == tlServices ? services : processes;
}

std::vector<int> LocateWmicColumns(const std::string& header, const std::vector<std::string>& names) {
    const std::string upper = vcl::UpperCase(header);
    std::vector<int> places;
    for (const auto& name : names) {
        const std::string word = vcl::UpperCase(name);
        int place = 0;
        // The search resumes one past each hit, so a name buried inside a longer word is passed
        // over. In "CAPTION  DISPLAYNAME  NAME", the hit for NAME inside DISPLAYNAME fails
        // startsWord, and the search goes on to the standalone word. A start counts only after a
        // space, but an end counts before a space or a tab.
        for (size_t at = upper.find(word); at != std::string::npos; at = upper.find(word, at + 1)) {
            const size_t end = at + word.size();
            const bool startsWord = at == 0 || upper[at - 1] == ' ';
            const bool endsWord = end == upper.size() || upper[end] == ' ' || upper[end] == '\t';
            if (startsWord && endsWord) {
                // The place is 1-based so that 0 can mean "not found": a header that begins with
                // "Name" gives place 1.
                place = static_cast<int>(at) + 1;
                break;
            }
        }
        places.push_back(place);
    }
    return places;
}

std::vector<std::string> SplitWmicLine(const std::string& line, const std::vector<int>& places) {
    std::vector<std::string> values(places.size());
    std::string rest = line;
    // The line is cut from the right, and each cut shortens rest, so a value runs from its place
    // up to the next column's start. With places {1, 8} and "abc    12  ", i=1 gives "12" and
    // leaves "abc    ", then i=0 gives "abc". A place beyond the line's end leaves that value
    // empty.
    for (size_t i = places.size(); i-- > 0;) {
        const size_t from = static_cast<size_t>(places[i] - 1);
        if (from < rest.size()) {
            values[i] = vcl::TrimRight(rest.substr(from));
            rest.resize(from);
        }
    }
    return values;
}

TTaskRow ProcessRow(const std::string& path, unsigned long processId) {
    return {vcl::ExtractFileName(path), std::to_string(processId), vcl::ExtractFilePath(path), ""};
}

TTaskSource ParseWmicLines(TTaskListMode mode, const std::vector<std::string>& lines) {
    TTaskSource result;
    size_t i = 0;
    while (i < lines.size() && vcl::Trim(lines[i]).empty()) ++i;
    if (i == lines.size()) {
        result.Failure = "The tool wrote no list.";
        return result;
    }
    const auto& names = WmicColumnNames(mode);
    const auto places = LocateWmicColumns(lines[i], names);
    for (size_t c = 0; c < places.size(); ++c) {
        // Each place must be found and lie strictly right of the one before. Otherwise the whole
        // parse fails, with no rows.
        if (places[c] == 0 || (c > 0 && places[c] <= places[c - 1])) {
            result.Failure = "The tool's list has no column \"" + names[c] + "\" where it was expected.";
            return result;
        }
    }
    for (++i; i < lines.size(); ++i) {
        if (vcl::Trim(lines[i]).empty()) continue;
        const auto v = SplitWmicLine(lines[i], places);
        if (mode == tlServices) {
            // A service whose start mode is Disabled shows "Disabled" whatever its state column
            // says. The row order is name, state, caption.
            const std::string state = vcl::SameText(v[2], "Disabled") ? "Disabled" : v[3];
            result.Rows.push_back({v[1], state, v[0], ""});
        } else {
            if (v[0].empty()) continue;
            char* end = nullptr;
            const unsigned long id = std::strtoul(v[2].c_str(), &end, 10);
            // The ID field must be read whole as a decimal number. An empty field or any text
            // after the digits drops the row, as does an empty path above.
            if (v[2].empty() || *end != '\0') continue;
            result.Rows.push_back(ProcessRow(v[0], id));
        }
    }
    return result;
}

const std::vector<TCommandPreset>& SequenceCommands() {
    static const std::vector<TCommandPreset> commands = {
        {"Wait for x Seconds", "1001"},
        {"Wait for x Minutes", "1006"},
        {"Wait until previous application closes", "1002"},
        {"Wait until Window opens", "1003"},
        {"Wait until Window closes", "1004"},
        {"Bring Window to front", "1005"},
        {"Send Keypresses", "1100"},
    };
    return commands;
}

// Codes that take a count of time map to cpSeconds and those that take window text map to
// cpCaption. Every other code, 1002 among them, has no parameter.
TCommandParameter CommandParameterOf(int code) {
    switch (code) {
    case 1001:
    case 1006:
    case 1007: return cpSeconds;
    case 1003:
    case 1004:
    case 1005:
    case 1100: return cpCaption;
    default: return cpNone;
    }
}

// Code 1002 gets panel 6 with no label text, and an unknown code gets panel 0.
TParameterPanel ParameterPanelOf(int code) {
    switch (code) {
    case 1001: return {5, "How many Seconds to wait:"};
    case 1002: return {6, ""};
    case 1003:
    case 1004:
    case 1005: return {7, "Window Caption:"};
    case 1006: return {5, "How many Minutes to wait:"};
    case 1007: return {5, "How many Seconds to countdown:"};
    case 1100: return {7, "Sendkeys:"};
    default: return {0, ""};
    }
}

// The list is cut at commas, and each number is kept beside its own text. Reading stops at the
// first piece TextAsFloat throws on: for "A,B,C" with B failing, only A's pair is returned and C
// is never read. Empty input returns an empty vector without calling TextAsFloat.
std::vector<std::pair<double, std::string>> HolidayPieces(const std::string& holidays) {
    std::vector<std::pair<double, std::string>> pieces;
    if (holidays.empty()) return pieces;
    size_t from = 0;
    while (true) {
        const size_t comma = holidays.find(',', from);
        const std::string piece = holidays.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
        double value;
        try {
            value = TextAsFloat(piece);
        } catch (...) {
            break;
        }
        pieces.emplace_back(value, piece);
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return pieces;
}

} // namespace scheduler
