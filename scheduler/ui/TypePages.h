// The rules of the event-type pages of the editor, apart from their controls:
// what the application field's check finds, how the watchers' actions are
// corrected, the shutdown types a target offers, the mail checks and the
// attachment list.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace scheduler {

// The text without one leading and one trailing double quote.
std::string StripQuotes(const std::string& text);

// What leaving the application field finds.
enum class TApplicationFinding { Fine, RunsItself, FileNotFound, MsBackup };
inline constexpr char MsBackupFolder[] = "C:\\Program Files\\Accessories\\Backup\\System";

// The field runs the scheduler itself; else a local path ("\" and no "://")
// that names no file, as written or without its quotes; else the backup program
// whose library lies in MsBackupFolder. An empty field is Fine.
TApplicationFinding CheckApplicationField(const std::string& field, const std::string& ownProgram,
                                          const std::function<bool(const std::string&)>& fileExists);
std::string ApplicationFindingMessage(TApplicationFinding finding, const std::string& field);

// Key presses cannot reach a minimized (1) or hidden (3) window.
bool KeysBlockedByWindowState(int stateIndex, const std::string& keys);
inline constexpr char KeysToHiddenWindowMessage[] = "Can not send keypresses to minimized/hidden window.";

// A watcher's action that its criteria rule out: the message and the action to
// take instead.
struct TActionFix {
    std::string Message;
    int Action;
};
// Close, minimize or terminate a window that does not exist.
std::optional<TActionFix> WindowActionFix(int action, bool windowNotExists);
// Terminate a process that is not running.
std::optional<TActionFix> ProcessActionFix(int criteria, int action);
// Stop a service that is not running, start one that is.
std::optional<TActionFix> ServiceActionFix(int criteria, int action);

// Item 1 of the window watcher's actions, by its criteria.
std::string WindowKeysActionItem(int criteria);
// The items of the window watcher's combos.
const std::vector<std::string>& WindowCriteriaItems();
const std::vector<std::string>& WindowActionItems();

// Remote computers can only restart or shut down.
const std::vector<std::string>& ShutdownTypeItems();
inline constexpr int RemoteShutdownTypeCount = 2;

// Leaving a mail address: the missing server, else an address without "@";
// empty when there is nothing to say.
std::string MailAddressProblem(const std::string& smtpServer, const std::string& address);

// The attachment list with the chosen files appended, "," between paths.
std::string AppendAttachments(const std::string& list, const std::vector<std::string>& files);

// The placeholder a password box shows for a stored password.
inline constexpr char EventPasswordPlaceholder[] = "Unchanged!"; // as the preferences show theirs
inline constexpr char PasswordsMismatchMessage[] = "Passwords do not match!";
// What a password box shows for a stored password.
std::string PasswordBoxText(const std::string& stored);
// The password to store from a box: the stored one while the placeholder stands.
std::string PasswordFromBox(const std::string& box, const std::string& stored);

inline constexpr char RunsItselfMessage[] =
    "You can not set this event to run itself, it may cause an endless loop.";
// Whether a picked event is the one being edited.
bool PicksEventItself(const std::string& pickedFile, const std::string& editedFile);

} // namespace scheduler
