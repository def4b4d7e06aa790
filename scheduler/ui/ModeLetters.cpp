/*
 * Turns the scheduler's command-line arguments into a start request, made of a window role and a
 * start mode, and derives texts from event types and event files. One table of editor letters
 * serves two purposes: RoleOfLetter checks it before its own letters, and EventTypeOfLetter maps
 * its letters to combo items. The other functions are lookups that give an empty result for
 * anything unknown.
 */
#include "ModeLetters.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <utility>

namespace {

struct LetterType {
    char Letter;
    const char* EventType;
};

// Each letter here opens the editor on this event type; because the table is checked first, a
// letter listed here never reaches the switch in RoleOfLetter.
constexpr LetterType EditorLetters[] = {
    {'E', "Popup Reminder"},
    {'T', "Run Application"},
    {'M', "Window Watcher"},
    {'S', "Shutdown/Restart Computer"},
    {'5', "Logoff/Logon Computer"},
    {'6', "Lock/Unlock Computer"},
    {'7', "Sequence of Events"},
    {'8', "File Watcher"},
    {'9', "Enable/Disable Event"},
    {'W', "Process Watcher"},
    {'Z', "Send Email"},
    {'U', "Wakeup Computer"},
    {'C', "Service Watcher"},
};

bool IsEditorLetter(char letter) {
    return std::any_of(std::begin(EditorLetters), std::end(EditorLetters),
                       [letter](const LetterType& entry) { return entry.Letter == letter; });
}

TWindowRole RoleOfLetter(char letter) {
    if (IsEditorLetter(letter)) return TWindowRole::Editor;
    switch (letter) {
    case 'N':
        return TWindowRole::NewEvent;
    case 'P':
        return TWindowRole::Preferences;
    case 'A':
        return TWindowRole::AllPages;
    case 'R':
        return TWindowRole::ReminderEditor;
    // 'B', 'O' and every unknown letter land here, in the list role.
    default:
        return TWindowRole::List;
    }
}

} // namespace

TStartRequest ReadStartRequest(const std::vector<std::string>& args, bool runnerBesideProgram) {
    TStartRequest request;
    request.NoArguments = args.empty();
    if (!args.empty()) request.FirstArgument = args[0];
    request.Letter = request.FirstArgument.empty() ? '0' : request.FirstArgument[0];
    const bool singleLetter = request.FirstArgument.size() == 1;

    // The role: a letter with at most one argument after it; anything else lists.
    if ((args.size() == 1 || args.size() == 2) && singleLetter) request.Role = RoleOfLetter(request.Letter);
    // Any two arguments set LoadEvent, whatever the first one is; ServicesPage needs exactly "P
    // S".
    if (args.size() == 2) {
        request.EventArgument = args[1];
        request.LoadEvent = true;
        request.ServicesPage = request.Role == TWindowRole::Preferences && args[1] == "S";
    }

    // The cases are tried in this order and compare case-sensitively. INSTALL matches with any
    // number of arguments and overrides the role its letter gave. /UNINSTALL needs exactly one
    // argument and the runner beside the program; otherwise it falls through to the window mode
    // with the list role.
    if (request.FirstArgument == "INSTALL") {
        request.Mode = TStartMode::Install;
        request.Role = TWindowRole::List;
    } else if (request.FirstArgument == "/UNINSTALL" && args.size() == 1 && runnerBesideProgram) {
        request.Mode = TStartMode::Uninstall;
    } else if (singleLetter && request.Letter == 'B') {
        request.Mode = TStartMode::About;
        request.Role = TWindowRole::List;
    } else if (singleLetter && request.Letter == 'O') {
        request.Mode = TStartMode::Overdue;
        request.Role = TWindowRole::List;
    } else if (request.Role == TWindowRole::ReminderEditor) {
        request.Mode = TStartMode::Reminder;
    }
    return request;
}

std::string EventTypeOfLetter(char letter) {
    for (const LetterType& entry : EditorLetters)
        if (entry.Letter == letter) return entry.EventType;
    // N and R are not in the editor table, so they are answered here.
    if (letter == 'N') return "Run Application";
    if (letter == 'R') return "Popup Reminder";
    return "";
}

std::string EditorCaption(const std::string& title, const std::string& eventFile) {
    std::string name = eventFile;
    // Everything up to the last backslash, slash or colon is the folder. For example,
    // "C:\Events\A.ini" leaves "A", and the caption becomes the title followed by " - Event A".
    const size_t slash = name.find_last_of("\\/:");
    if (slash != std::string::npos) name.erase(0, slash + 1);
    // The extension test ignores case; a name shorter than four characters is kept whole.
    if (name.size() >= 4) {
        std::string tail = name.substr(name.size() - 4);
        std::transform(tail.begin(), tail.end(), tail.begin(),
                       [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
        if (tail == ".INI") name.erase(name.size() - 4);
    }
    return title + " - Event " + name;
}

std::string HelpTopicOfEventType(const std::string& eventType) {
    static const std::pair<const char*, const char*> topics[] = {
        {"Popup Reminder", "Reminder"},
        {"Run Application", "Application"},
        {"Window Watcher", "WindowWatcher"},
        {"File Watcher", "FileWatcher"},
        {"Shutdown/Restart Computer", "Shutdownrestart"},
        {"Logoff/Logon Computer", "Logofflogon"},
        {"Lock/Unlock Computer", "Lockunlock"},
        {"Sequence of Events", "Sequence_of_Events"},
        {"Enable/Disable Event", "EnableDisableEvent"},
        {"Process Watcher", "ProcessWatcher"},
        {"Send Email", "Send_Email"},
        {"Wakeup Computer", "Wakeup_Computer"},
        {"Service Watcher", "Service_Watcher"},
    };
    // The match is exact and case-sensitive; an unknown type gives an empty topic.
    for (const auto& [type, topic] : topics)
        if (eventType == type) return topic;
    return "";
}
