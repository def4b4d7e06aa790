/*
 * Holds pure rules for the list page: which editor letter a caption starts, the padded position
 * text, which icons count as enabled, and the column layout. ListColumnLayout scales the designed
 * widths to the screen and gives the title the rest of the room. When that leaves the title under
 * its least width, the other columns give way through two GiveWay passes.
 */
#include "ListCommandRules.h"

#include <algorithm>
#include <utility>

namespace scheduler {

char EditorLetterOfCaption(const std::string& caption) {
    static const std::pair<const char*, char> table[] = {
        {"Application", 'T'},      {"Reminder", 'E'},         {"Window Watcher", 'M'},  {"File Watcher", '8'},
        {"Process Watcher", 'W'},  {"Service Watcher", 'C'},  {"Send Email", 'Z'},      {"Wakeup Computer", 'U'},
        {"Shutdown/Restart", 'S'}, {"Logoff/Logon", '5'},     {"Lock/Unlock", '6'},     {"Sequence", '7'},
        {"Enable/Disable", '9'}};
    for (const auto& [name, letter] : table)
        if (caption == name) return letter;
    return 0;
}

std::string PositionText(int n) {
    std::string text = std::to_string(n);
    while (text.size() < 3) text = "0" + text;
    return text;
}

bool IsEnabledIcon(int icon) { return icon == 1 || icon == 4; }

} // namespace scheduler

namespace scheduler {

namespace {
// Nearest integer, halves to even.
int RoundEven(double value) {
    const double floor = static_cast<double>(static_cast<long long>(value));
    const double fraction = value - floor;
    long long whole = static_cast<long long>(floor);
    // 2.5 stays 2, 3.5 becomes 4, and 2.51 becomes 3.
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) ++whole;
    return static_cast<int>(whole);
}

// The other columns give up to lack, each in proportion to what it has above
// its floor; what was given.
int GiveWay(int* const widths[3], const int floors[3], int lack) {
    int spare[3], spareSum = 0;
    for (int i = 0; i < 3; ++i) {
        spare[i] = std::max(*widths[i] - floors[i], 0);
        spareSum += spare[i];
    }
    // The amount given is never more than lack, nor more than the columns hold above their floors.
    // Widths 112, 120, 120 over floors of 80 with a lack of 20 give shares of 5, 7 and 7. The
    // pixel lost to rounding comes off the first column, giving 106, 113, 113.
    const int give = std::min(std::max(lack, 0), spareSum);
    int given = 0;
    for (int i = 0; i < 3 && spareSum > 0; ++i) {
        const int share = give * spare[i] / spareSum;
        *widths[i] -= share;
        spare[i] -= share;
        given += share;
    }
    // What the rounding left, a pixel at a time from those that still can.
    for (int i = 0; given < give; i = (i + 1) % 3)
        if (spare[i] > 0) {
            --*widths[i];
            --spare[i];
            ++given;
        }
    return given;
}

} // namespace

TListLayout ListColumnLayout(const TListLayoutInput& in) {
    const int ppi = in.ppi;
    TListLayout layout{in.wanted[0], in.wanted[1], in.wanted[2], 155, 0};
    int titleBase = 155;
    if (ppi > 96) {
        const int t = RoundEven(155.0 * 96 / ppi);
        // At 120 pixels per inch t is 124 and the base 62, the type column 140 and the run columns
        // 150.
        titleBase = t - 2 * (155 - t);
        layout.TypeWidth = RoundEven(112.0 * ppi / 96);
        layout.LastRunWidth = layout.NextRunWidth = RoundEven(120.0 * ppi / 96);
    }
    const int others = layout.TypeWidth + layout.LastRunWidth + layout.NextRunWidth;
    int need = others + titleBase + in.scrollBarWidth + 35;
    if (need < 546) need = 546;
    layout.Right = need < in.formWidth ? in.formWidth : need;
    const int room = in.room > 0 ? in.room : in.formWidth - in.treeWidth - in.scrollBarWidth - 35;
    layout.TitleWidth = room - others;
    const int titleLeast = ppi > 96 ? RoundEven(double(TitleLeast) * ppi / 96) : TitleLeast;
    if (layout.TitleWidth < titleLeast) {
        int* const widths[3] = {&layout.TypeWidth, &layout.LastRunWidth, &layout.NextRunWidth};
        const int least = ppi > 96 ? RoundEven(double(OtherLeast) * ppi / 96) : OtherLeast;
        // First what shows no text: only then is a column's text cut.
        const int whole[3] = {std::max(in.content[0], least), std::max(in.content[1], least),
                              std::max(in.content[2], least)};
        const int floors[3] = {least, least, least};
        const int lack = titleLeast - layout.TitleWidth;
        // The first pass takes only width beyond what shows each text whole; the second takes what
        // is still lacking, down to the least width. If both fall short the title is still set to
        // its least, so the columns outgrow the room and the list scrolls.
        GiveWay(widths, floors, lack - GiveWay(widths, whole, lack));
        layout.TitleWidth = titleLeast;
    }
    return layout;
}

} // namespace scheduler
