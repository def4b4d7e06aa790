// Multi-line texts and lists inside one INI value. Every line (or row) is
// followed by "~~"; readers cut at "~~" and take at most 251 pieces.
#pragma once

#include <string>
#include <vector>

namespace scheduler {

inline constexpr int MaxTextLines = 251;

// A message text: each line followed by CR LF, then every CR and every LF turned
// into "~", so that each line ends in "~~" and the value holds no line break.
std::string LinesToText(const std::vector<std::string>& lines);
// The reverse: the text before each "~~" is a line, a text after the last "~~"
// is a last line when it is not empty, at most 251 lines.
void TextToLines(const std::string& text, std::vector<std::string>& lines);
std::vector<std::string> TextToLines(const std::string& text);

// One row of a sequence of events: its three hidden column texts. A row whose
// first field is "sss" is a command step (code, argument); any other is an event
// step (event file name, CronType, the third column).
struct TSequenceStep {
    std::string First;
    std::string Second;
    std::string Rest;

    bool IsCommand() const { return First == "sss"; }
    bool operator==(const TSequenceStep&) const = default;
};

// Fields joined with ",", every row followed by "~~"; a row of three empty
// fields is left out.
std::string SequenceListToText(const std::vector<TSequenceStep>& steps);
// At most 251 rows; in each the first field runs to the first ",", the second to
// the next "," and the rest holds everything after, commas included. A missing
// comma leaves the fields before the rest empty.
std::vector<TSequenceStep> TextToSequenceList(const std::string& text);

// One row of the network-drive list.
struct TDriveRow {
    bool Checked = true;
    std::string Letter; // with its colon
    std::string Share;

    bool operator==(const TDriveRow&) const = default;
};

// "[X]," or "[0],", the letter, ",", the share; every row followed by "~~".
std::string DriveListToText(const std::vector<TDriveRow>& rows);
// At most 251 rows. A row holding "[X]" or "[0]" takes its tick from it ("[0]"
// wins) and loses everything up to its first ","; a row without either takes
// the tick of the row before (ticked for the first). Then the letter runs to
// the first "," and the share to the next; a row without "," keeps the letter
// of the row before and is all share.
std::vector<TDriveRow> TextToDriveList(const std::string& text);

} // namespace scheduler
