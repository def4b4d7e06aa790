/*
 * Holds the checks and texts behind the editor's event-type pages as free functions over plain
 * values, so they run without controls. Checks return an enum or an optional fix, and a separate
 * function turns the enum into its message. File existence comes in as a callback, so the caller
 * decides how a path is tested. The item lists are built once and returned by reference.
 */
#include "TypePages.h"

#include "rtl/Strings.h"

namespace scheduler {

std::string StripQuotes(const std::string& text) {
    std::string result = text;
    // One quote at most is taken from each end, each side checked on its own: "\"a b\"" gives a b,
    // "\"a" gives a, and a lone "\"" gives an empty text.
    if (!result.empty() && result.front() == '"') result.erase(0, 1);
    if (!result.empty() && result.back() == '"') result.pop_back();
    return result;
}

TApplicationFinding CheckApplicationField(const std::string& field, const std::string& ownProgram,
                                          const std::function<bool(const std::string&)>& fileExists) {
    if (field.empty()) return TApplicationFinding::Fine;
    const std::string upper = vcl::AnsiUpperCase(field);
    // The run-itself check comes first and compares the whole field with the program path, letter
    // case ignored. A quoted copy of the path therefore does not count as the program itself.
    if (upper == vcl::AnsiUpperCase(ownProgram)) return TApplicationFinding::RunsItself;
    // Only a text with a backslash and no "://" is taken for a local path, so "notepad.exe" or a
    // URL never gives FileNotFound. The path is tried as written, then without its quotes.
    if (field.find("://") == std::string::npos && field.find('\\') != std::string::npos && !fileExists(field) &&
        !fileExists(StripQuotes(field)))
        return TApplicationFinding::FileNotFound;
    // The backup check is reached only after the path checks passed. It needs both the name in the
    // field and the library in MsBackupFolder.
    if (upper.find("MSBACKUP") != std::string::npos &&
        fileExists(std::string(MsBackupFolder) + "\\sh31w32.dll"))
        return TApplicationFinding::MsBackup;
    return TApplicationFinding::Fine;
}

// Lines are broken with bare CR characters. Fine gives an empty text, as does any value not
// handled in the switch.
std::string ApplicationFindingMessage(TApplicationFinding finding, const std::string& field) {
    switch (finding) {
    case TApplicationFinding::RunsItself:
        return "Caution: Using Vantick to run Vantick itself can\r"
               "cause program loops or other undesirable results.";
    case TApplicationFinding::FileNotFound:
        // The field is shown upper-cased in the message.
        return "File Not Found: " + vcl::AnsiUpperCase(field) +
               "\r\rEnsure that the \"Application\" field points to an existing file and any\r"
               "parameters you wish to pass are placed in the \"Parameters\" field.\r";
    case TApplicationFinding::MsBackup:
        return "Microsoft MSBackup.exe requires a file called SH31W32.DLL.\r\r"
               "This file exists in \"C:\\Program Files\\Accessories\\Backup\\System\".\r"
               "Vantick will set the Working Directory to this folder\r"
               "to ensure MSBackup works correctly.";
    case TApplicationFinding::Fine:
        break;
    }
    return "";
}

bool KeysBlockedByWindowState(int stateIndex, const std::string& keys) {
    // Index 1 or 3 with any keys is blocked; with no keys, every state is allowed.
    return (stateIndex == 1 || stateIndex == 3) && !keys.empty();
}

std::optional<TActionFix> WindowActionFix(int action, bool windowNotExists) {
    // In WindowActionItems order, actions above 1 are close, minimize and terminate. When the
    // watched window must not exist, these are turned back to action 1.
    if (action > 1 && windowNotExists)
        return TActionFix{"You can not send Close or Minimize signal to a window that does NOT exist.\r"
                          "Use Close or Minimize when watching for windows that DO exist.",
                          1};
    return std::nullopt;
}

std::optional<TActionFix> ProcessActionFix(int criteria, int action) {
    // Criteria 1 with action 1 turns into action 2; every other pair is left alone.
    if (criteria == 1 && action == 1)
        return TActionFix{"You can not terminate a process that does NOT exist.\r"
                          "Use Run other event for processes that do not exist.",
                          2};
    return std::nullopt;
}

std::optional<TActionFix> ServiceActionFix(int criteria, int action) {
    // The two service cases mirror each other: criteria 1 with action 2 turns into 1, and criteria
    // 0 with action 1 turns into 2. Every other pair needs no fix.
    if (criteria == 1 && action == 2)
        return TActionFix{"You can not stop a service that is already not running.\r"
                          "Use Start Service or Run other event.",
                          1};
    if (criteria == 0 && action == 1)
        return TActionFix{"You can not start a service that is already running.\r"
                          "Use Stop Service or Run other event.",
                          2};
    return std::nullopt;
}

std::string WindowKeysActionItem(int criteria) {
    // Criteria 1 is "Window does not exist" in WindowCriteriaItems, and it gets the wording that
    // names running another event first. Every other criteria gives the text of
    // WindowActionItems()[1].
    return criteria == 1 ? "Run other event and/or send keypresses"
                         : "Send keypresses to window and/or run other event";
}

const std::vector<std::string>& WindowCriteriaItems() {
    // The item order is the combo index order that the criteria and action numbers above refer to.
    static const std::vector<std::string> items = {
        "Window exists", "Window does not exist", "Window is not responding (hung)",
        "Window exists (also search Child Windows)", "Window does not exist (also search Child Windows)"};
    return items;
}

const std::vector<std::string>& WindowActionItems() {
    static const std::vector<std::string> items = {
        "(none)", "Send keypresses to window and/or run other event", "Send normal close signal to window",
        "Send minimize signal to window", "Terminate application"};
    return items;
}

const std::vector<std::string>& ShutdownTypeItems() {
    // The first RemoteShutdownTypeCount items, restart and shutdown, are the ones kept for a
    // remote computer.
    static const std::vector<std::string> items = {"Restart", "Shutdown", "Stand by", "Hibernate"};
    return items;
}

std::string MailAddressProblem(const std::string& smtpServer, const std::string& address) {
    // The server is checked first, so a missing server is reported whatever the address is. The
    // address check only looks for an "@".
    if (smtpServer.empty())
        return "To send Email Notifications requires a SMTP Server, defined in View - Preferences - Email Setup";
    if (address.find('@') == std::string::npos)
        return "Email From/To Addresses should be in valid format station@example.org";
    return "";
}

std::string AppendAttachments(const std::string& list, const std::vector<std::string>& files) {
    std::string result = list;
    for (const std::string& file : files) {
        // A comma goes in only between items: "a.txt" plus {"b.txt", "c.txt"} gives
        // "a.txt,b.txt,c.txt", and an empty list plus {"b.txt"} gives "b.txt".
        if (!result.empty()) result += ",";
        result += file;
    }
    return result;
}

std::string PasswordBoxText(const std::string& stored) {
    // An empty stored password shows an empty box; otherwise the box shows the placeholder, never
    // the password itself.
    return stored.empty() ? "" : EventPasswordPlaceholder;
}

std::string PasswordFromBox(const std::string& box, const std::string& stored) {
    // While the box still holds the placeholder, the stored password is kept. Any other text, an
    // empty one included, replaces it.
    return box == EventPasswordPlaceholder ? stored : box;
}

bool PicksEventItself(const std::string& pickedFile, const std::string& editedFile) {
    // An empty pick never matches; the names are compared with letter case ignored.
    return !pickedFile.empty() && vcl::AnsiSameText(pickedFile, editedFile);
}

} // namespace scheduler
