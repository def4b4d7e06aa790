#include "ListCommandRules.h"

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
    return layout;
}

} // namespace scheduler
