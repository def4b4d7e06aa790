// How the scheduler's processes and the tray runner meet: posted window
// messages (never sent, never answered) and flag files in the Events folder.
// A missing receiver is no error and no routine here reports a failure.
#pragma once

#include <windows.h>

#include <string>

namespace scheduler {

inline constexpr UINT UM_TRAYCHANGED = 1026;    // to the runner: its tray-icon settings changed
inline constexpr UINT UM_RESTORE = 2025;        // to a scheduler window: come to the front
inline constexpr UINT UM_RELOADSELECTED = 2026; // to the list window: re-read the selected row, reload
inline constexpr UINT UM_RELOADLIST = 2126;     // to the list window: reload
inline constexpr UINT UM_EVENTSCHANGED = 4025;  // to the runner: event files changed

// The runner's window is found by its class, the scheduler's windows by their
// exact captions: the product title and one of the suffixes (the event window's
// followed by the event file's base name).
inline constexpr char RunnerWindowClass[] = "Tickrun";
inline constexpr char ProductTitle[] = "Vantick";
inline constexpr char ListCaptionSuffix[] = " - List";
inline constexpr char EventCaptionSuffix[] = " - Event ";
inline constexpr char PreferencesCaptionSuffix[] = " - Preferences";

// Flag files of the Events folder.
inline constexpr char UpdateFlagFile[] = "Update.flg";           // event files changed
inline constexpr char UpdateFilesFlagFile[] = "UpdateFiles.flg"; // which ones, for Run Now
inline constexpr char ServiceFlagFile[] = "service.flg";         // the runner's service runs
inline constexpr char WriteProbeFlagFile[] = "rwcheck.flg";      // the write probe
inline constexpr char OverdueFlagFile[] = "Overdue.flg";         // missed events, written by the runner
inline constexpr char LogonOkFlagFile[] = "LogonOk.flg";
inline constexpr char LogonFailedFlagFile[] = "LogonFailed.flg";
inline constexpr char ChangedEventFilesSection[] = "ChangedEventFiles";

// Flag files by name, in the Events folder. Failures are ignored;
// FlagFileExists answers false on any.
void DeleteFlagFile(const std::string& eventsDir, const std::string& name);
// Created empty, or truncated to zero bytes when it exists.
void CreateFlagFile(const std::string& eventsDir, const std::string& name);
bool FlagFileExists(const std::string& eventsDir, const std::string& name);

// Whether a file can be created in the Events folder and deleted again. With
// waits, half a second of message pumping after the creation and after the
// deletion, for slow network folders. Never raises.
bool CheckEventsFolderAccess(const std::string& eventsDir, bool withWaits);

// The window of the runner, and of the list window of the product title.
HWND FindRunnerWindow();
HWND FindListWindow(const std::string& title = ProductTitle);

// Posts 2026 to the list window when it exists.
void PostListReload(const std::string& title = ProductTitle);

// After every change to events or preferences: Update.flg first, then 4025 to
// the runner, so that the runner never gets the message before the flag; then
// the list window reloads: 2126 when the notifying window was started for a
// new event, else 2026.
void NotifyRunner(const std::string& eventsDir, bool newEventMode, const std::string& title = ProductTitle);

// Posts the message to the runner's window; false when there is none (the
// caller starts the runner then) or the post fails.
bool PostRunnerMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

// The key file = "1" in [ChangedEventFiles] of UpdateFiles.flg (created when
// missing). Failures are ignored.
void AddChangedFile(const std::string& eventsDir, const std::string& file);

} // namespace scheduler
