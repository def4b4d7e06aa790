/*
 * Converts between lists and the single INI value texts that hold them: message lines, sequence
 * steps and network-drive rows. Every reader first cuts the text with SplitRows, then builds its
 * records from the pieces, and TakeField peels the comma-separated fields off a row one at a time.
 */
#include "core/EventTexts.h"

namespace scheduler {

namespace {

// The pieces of a "~~" text: the text before each "~~", then a non-empty tail.
std::vector<std::string> SplitRows(const std::string& text) {
    std::vector<std::string> rows;
    size_t pos = 0;
    // The loop ends at the text's end, so a trailing "~~" adds no empty piece: "a~~b~~" and "a~~b"
    // both give "a", "b". Pieces past MaxTextLines are dropped.
    while (pos < text.size() && static_cast<int>(rows.size()) < MaxTextLines) {
        size_t end = text.find("~~", pos);
        if (end == std::string::npos) {
            rows.push_back(text.substr(pos));
            break;
        }
        rows.push_back(text.substr(pos, end - pos));
        pos = end + 2;
    }
    return rows;
}

// Cuts the text up to the first "," off the row; false (row unchanged) when there is none.
bool TakeField(std::string& row, std::string& field) {
    size_t comma = row.find(',');
    if (comma == std::string::npos) return false;
    field = row.substr(0, comma);
    row.erase(0, comma + 1);
    return true;
}

} // namespace

std::string LinesToText(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& line : lines)
        text += line + "\r\n";
    // Each CR LF becomes "~~": {"ab", "c"} gives "ab~~c~~".
    for (char& c : text)
        if (c == '\r' || c == '\n') c = '~';
    return text;
}

void TextToLines(const std::string& text, std::vector<std::string>& lines) {
    lines = SplitRows(text);
}

std::vector<std::string> TextToLines(const std::string& text) {
    return SplitRows(text);
}

std::string SequenceListToText(const std::vector<TSequenceStep>& steps) {
    std::string text;
    for (const auto& step : steps)
        if (!step.First.empty() || !step.Second.empty() || !step.Rest.empty())
            text += step.First + "," + step.Second + "," + step.Rest + "~~";
    return text;
}

std::vector<TSequenceStep> TextToSequenceList(const std::string& text) {
    std::vector<TSequenceStep> steps;
    for (std::string row : SplitRows(text)) {
        TSequenceStep step;
        // Second is taken only after First was. "a,b,c,d" gives "a", "b" and Rest "c,d". "a,b"
        // gives empty Second and Rest "b". "x" gives empty First and Second and Rest "x".
        if (TakeField(row, step.First)) TakeField(row, step.Second);
        step.Rest = row;
        steps.push_back(step);
    }
    return steps;
}

std::string DriveListToText(const std::vector<TDriveRow>& rows) {
    std::string text;
    for (const auto& row : rows)
        text += std::string(row.Checked ? "[X]," : "[0],") + row.Letter + "," + row.Share + "~~";
    return text;
}

std::vector<TDriveRow> TextToDriveList(const std::string& text) {
    std::vector<TDriveRow> rows;
    // The tick and the letter carry over from row to row, so a row without a mark or without a
    // comma inherits them from the row before.
    bool checked = true;
    std::string letter;
    for (std::string row : SplitRows(text)) {
        // A row holding both marks counts as cleared.
        bool cleared = row.find("[0]") != std::string::npos;
        if (cleared || row.find("[X]") != std::string::npos) {
            checked = !cleared;
            std::string mark;
            TakeField(row, mark);
        }
        TDriveRow drive;
        drive.Checked = checked;
        // Only a row with a comma sets a new letter. The share runs to the next comma, and
        // anything after it is dropped: "[X],E:,S,z" gives the letter "E:" and the share "S".
        if (TakeField(row, letter)) {
            size_t comma = row.find(',');
            drive.Share = comma == std::string::npos ? row : row.substr(0, comma);
        } else {
            drive.Share = row;
        }
        drive.Letter = letter;
        rows.push_back(drive);
    }
    return rows;
}

} // namespace scheduler
