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
    if (fraction > 0.5 || (fraction == 0.5 && whole % 2 != 0)) ++whole;
    return static_cast<int>(whole);
}

// The other columns give the title what it lacks, each in proportion to what it
// has above its least width; the title gets its least width in any case.
void GiveWayToTitle(TListLayout& layout, int titleLeast, int ppi) {
    const int least = ppi > 96 ? RoundEven(double(OtherLeast) * ppi / 96) : OtherLeast;
    int* widths[] = {&layout.TypeWidth, &layout.LastRunWidth, &layout.NextRunWidth};
    int spare[3], spareSum = 0;
    for (int i = 0; i < 3; ++i) {
        spare[i] = std::max(*widths[i] - least, 0);
        spareSum += spare[i];
    }
    const int give = std::min(titleLeast - layout.TitleWidth, spareSum);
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
    layout.TitleWidth = titleLeast;
}

} // namespace

TListLayout ListColumnLayout(int ppi, int formWidth, int treeWidth, int scrollBarWidth, int typeWidth,
                             int lastRunWidth, int nextRunWidth) {
    TListLayout layout{typeWidth, lastRunWidth, nextRunWidth, 155, 0};
    int titleBase = 155;
    if (ppi > 96) {
        const int t = RoundEven(155.0 * 96 / ppi);
        titleBase = t - 2 * (155 - t);
        layout.TypeWidth = RoundEven(112.0 * ppi / 96);
        layout.LastRunWidth = layout.NextRunWidth = RoundEven(120.0 * ppi / 96);
    }
    int need = layout.TypeWidth + titleBase + layout.LastRunWidth + layout.NextRunWidth + scrollBarWidth + 35;
    if (need < 546) need = 546;
    if (need < formWidth) {
        layout.Right = formWidth;
        layout.TitleWidth = formWidth + titleBase - need - treeWidth;
    } else {
        layout.Right = need;
        layout.TitleWidth = titleBase;
    }
    const int titleLeast = ppi > 96 ? RoundEven(double(TitleLeast) * ppi / 96) : TitleLeast;
    if (layout.TitleWidth < titleLeast) GiveWayToTitle(layout, titleLeast, ppi);
    return layout;
}

} // namespace scheduler
