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
