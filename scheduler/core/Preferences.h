// Preferences.ini: the installation-wide settings of the scheduler, shared with
// the tray runner, which reads the same keys. TPreferences holds what the
// Preferences page shows (one field per key, as its control holds it) and the
// window fields filled from the file; TPreferencesFile loads and saves it and
// does the single-key reads and writes. Every operation opens the file anew, so
// other processes see the last save. Each save is one whole change of the file
// (the old file or the new one, never a file cut short); a save that fails is a
// line in the system log and an answer of false, never a message.
#pragma once

#include "core/DayTypes.h"
#include "core/WholeFiles.h"
#include "core/Logs.h"

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace scheduler {

class TIniContent;

inline constexpr char PreferencesFileName[] = "Preferences.ini";
inline constexpr char PreferencesSection[] = "Preferences";
inline constexpr char OnShutdownSection[] = "OnShutdown";
inline constexpr char DefaultPathsSection[] = "DefaultPaths";
// A password box shows this while a password is stored; saving with it keeps the stored one.
inline constexpr char PasswordPlaceholder[] = "Unchanged!";
// The reminder's sound while the default sound is chosen.
inline constexpr char DefaultReminderSound[] = "DING.WAV";

// Items of the Snooze, hot-key and e-mail update combo boxes, in index order.
const std::vector<std::string>& SnoozeItems();
const std::vector<std::string>& HotKeyItems();
const std::vector<std::string>& UpdatesRepeatItems();

// The [OnShutdown] settings of events that run on shutdown or logoff.
struct TShutdownPreferences {
    bool Prompt = true;
    bool ShutdownDelay = false;
    int ShutdownDelaySeconds = 30; // 1..3600
    bool Timer = true;
    bool CancelDelay = true;
    int CancelDelaySeconds = 10; // 1..3600

    bool operator==(const TShutdownPreferences&) const = default;
};

// Every key of [Preferences] that the page loads or saves. A new record holds the
// read defaults that do not depend on the computer; the texts of spin edits stay
// texts, as the boxes keep them.
struct TPreferences {
    int SnoozeDropDown = 1; // index into SnoozeItems; -1 selects nothing
    bool ShowSnooze = true;
    bool ShowEdit = true;
    bool ShowFade = true;
    bool StayOnTop = false;
    bool CentredText = true;
    std::string KeypressDelay = "1"; // 0-59
    bool DefaultSound = true;
    bool ThisSound = false;
    std::string SoundFile;
    bool OverdueAlert = true;
    std::string OverdueDays = "3"; // 1-15
    bool LogFile = true;
    std::string LogFileName;         // default: the long program folder + "\LogFile.TXT"
    std::string LogFileSizeK = "64"; // 0-1024
    bool HideTrayIcon = false;
    bool LogIndividualEvents = true;
    bool ServiceCredentials = false; // always the service account's credentials
    bool FlatButtons = true;         // read only
    std::string ServiceAccount;      // read only: see ServiceAccountCaption
    std::string TrayIcon;            // FTrayIcon; emptied when the file is missing
    bool LogEventsOnly = true;       // "Do not log advanced info"
    bool DoNOTStartup = false;
    bool StartupAllUsers = true;
    bool StartBeforeLogon = false;
    bool VistaUseHighest = false;
    bool AutoRestart = true;
    bool MultiThreaded = false;
    bool GUICtrl = false; // GUIModifier: 1 Ctrl, 2 Alt, 3 both
    bool GUIAlt = false;
    int GUIHotKey = 0; // index into HotKeyItems
    bool NewEventCtrl = false;
    bool NewEventAlt = false;
    int NewEventHotKey = 0;
    bool MinimizeOnRunNow = false;
    bool HighlightEvents = true; // FHighlightEvents
    bool TurnOffCaps = true;
    std::string KeyUsername = "%u";
    std::string KeyPassword = "%p";
    std::string KeyDomain; // default by the Windows version (DefaultKeyDomain)
    std::string KeyLock = "{ENTER}";
    std::string KeysBefore; // default "{ENTER}" when Windows shows a legal notice at logon
    bool CtrlAltDel1 = true;
    bool CtrlAltDel2 = false;
    std::string KeypressDelay2 = "10"; // 1-3600
    bool AutoPrivilege = true;
    // FWorkDays: bit 0 Monday .. bit 6 Sunday; saving writes the seven weekday bits only.
    uint16_t WorkDays = 31;
    // The stored holiday list, for SetHolidayList; never written here (SaveHolidays does).
    std::string Holidays;
    int SortColumn = -1;   // IndexColumn (FSortColumn)
    int SortDirection = 0; // IndexDirection (FSortDirection)
    bool AutoLogonEnabled = false;
    std::string AutoLogonUser;
    // The password box: PasswordPlaceholder while the stored password is kept.
    std::string AutoLogonPassword;
    std::string StoredAutoLogonPassword; // FAutoLogonPassword, in clear
    std::string AutoLogonDomain;
    std::string SMTPFromName;
    std::string SMTPFrom; // default "Vantick@" and the computer's name
    std::string SMTPServer;
    std::string SMTPPort = "25";
    std::string SMTPLogon;
    bool SMTPAuthentication = false;
    bool SMTPTLS = false;
    std::string SMTPPassword; // the password box, as AutoLogonPassword
    std::string EmailSubjectStart = "Event Start SUCCESS: {EVENTNAME}";
    std::string EmailSubjectFinish = "Event FINISHED: {EVENTNAME}";
    std::string EmailSubjectCriteriaMatch = "Event Criteria MATCHED: {EVENTNAME}";
    std::string EmailSubjectCriteriaNotMatch = "Event Criteria NOT MATCHED: {EVENTNAME}";
    std::string EmailSubjectError = "Event ERROR/FAILED: {EVENTNAME}";
    std::string SMTPRecipients;
    int SMTPUpdatesRepeat = 0; // index into UpdatesRepeatItems
    bool SMTPSendLogfile = false;

    TShutdownPreferences Shutdown;

    // Window flags: unsaved changes, and an auto-logon choice still to be applied.
    bool PrefsChanged = false;
    bool AutoLogonChanged = false;
    // The last load found the file but could not read it: the record holds no
    // stored settings, and a save would write its values over the user's.
    bool FileUnread = false;
    // The start-up choice as loaded, which the start-up registration compares with.
    bool LoadedStartup = true;
    bool LoadedBeforeLogon = false;

    // FWorkDays and FHolidays as the next runs use them.
    TDayTypes DayTypes() const;
    // FAdvancedLog: on unless "Do not log advanced info" is ticked.
    bool AdvancedLog() const { return !LogEventsOnly; }

    bool operator==(const TPreferences&) const = default;
};

// "%d" for Windows 3.x, 95, 98 and NT 4 and older (major version 3; 4 with minor
// 0 or 10; 4 with any minor but 90 on the NT platform), else "%l".
std::string DefaultKeyDomain(int platform, int major, int minor);
// The caption of the service-credentials box for the ServiceAccount key.
std::string ServiceAccountCaption(const std::string& account);
// A tray icon beginning with "." lies in the program file's folder; any other is a path.
std::string TrayIconPath(const std::string& trayIcon, const std::string& exeDir);

class TPreferencesFile {
  public:
    // Starts programs with RunProgram and sends from this computer's name.
    TPreferencesFile();

    std::string SettingsDir;  // Preferences.ini lies here
    std::string ProgramDir;   // tickcmd.exe lies here
    std::string ExeDir;       // folder of the program file: base of a TrayIcon beginning with "."
    std::string LongDir;      // long form of the program folder: the default system log's folder
    std::string ComputerName; // for the default sender address
    const TLogs* Logs = nullptr;

    // The runner notification after a save.
    std::function<void()> NotifyRunner;
    // Starts a program: file, parameters, show code ("3" hidden), without
    // waiting. Used for the auto-logon tool; RunProgram unless replaced.
    std::function<int(const std::string&, const std::string&, const std::string&)> RunProgram;
    // Whether Windows shows a legal notice at logon; HasLegalNotice when empty.
    std::function<bool()> LegalNotice;

    std::string FileName() const; // SettingsDir + "\Preferences.ini"

    // Reads [Preferences] and [OnShutdown] into the record; clears PrefsChanged.
    // A file that exists but cannot be read leaves the record as it was (only
    // FileUnread set) and answers false; a missing file gives every default.
    bool LoadPreferences(TPreferences& prefs) const;
    // Writes [Preferences] in its fixed order (not FlatButtons, ServiceAccount nor
    // Holidays; a password only when its box does not hold the placeholder), then
    // starts the auto-logon tool when AutoLogonChanged is set. Whether or not the
    // file took every key, PrefsChanged is cleared and the runner is notified;
    // the answer is false when a write failed (the tool is then not started and
    // AutoLogonChanged stays set). A record whose load could not read the file
    // (FileUnread) is not written at all. why: the reason a save failed.
    bool SavePreferences(TPreferences& prefs, TCommitError* why = nullptr) const;
    // Writes [OnShutdown], then notifies the runner; false when a write failed.
    bool SaveShutdownPreferences(const TShutdownPreferences& shutdown, TCommitError* why = nullptr) const;

    // Single keys of [Preferences]; each opens the file for its one access. The
    // readers give their default on any failure, the writers answer false.
    int ReadSnoozeMinutes() const;   // Snooze; 5 when empty or no number
    bool LoadEventInfoPanel() const; // EventInfoPanel; true only for "1"
    bool SaveEventInfoPanel(bool visible) const;
    // EventTreeVisible "1" and EventTreeWidth when visible, else only "0".
    bool SaveEventTreeState(bool visible, int width) const;
    bool SaveSortColumn(int column, int direction) const; // IndexColumn, IndexDirection
    // True unless DefaultSound is "false".
    bool UseDefaultSound() const;
    // DING.WAV with the default sound, else SoundFile when ThisSound is "true", else empty.
    std::string GetReminderSound() const;
    // [DefaultPaths] RunApplication for kind 1; other kinds read empty and write nothing.
    std::string ReadDefaultPath(int kind) const;
    bool WriteDefaultPath(int kind, const std::string& folder) const;

  private:
    std::string ReadKey(const std::string& key, const std::string& def) const;
    // Keys of [Preferences] in one change.
    bool WriteKeys(const std::vector<std::pair<std::string, std::string>>& values) const;
    // One whole change of the file; a failure is logged.
    bool Commit(const std::function<void(TIniContent&)>& write, TCommitError* why = nullptr) const;
    void AdvancedLog(const std::string& text) const;
    void Notify() const;
};

} // namespace scheduler
