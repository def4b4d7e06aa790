// The keys of an event file and their stored forms: TEventKeys holds every key
// of an event that is not part of TScheduleRec, and the reader and writer move
// both records to and from an INI layer, in the order the tray runner and older
// files expect. Credentials are plain text here; only the file holds them
// scrambled.
#pragma once

#include "core/EventTexts.h"
#include "core/ScheduleRec.h"
#include "core/WholeFiles.h"

#include <string>
#include <vector>

namespace scheduler {

inline constexpr char EventInfoSection[] = "EventInfo";
inline constexpr char NetworkSection[] = "Network";
inline constexpr char EventExecutionSection[] = "EventExecution";
inline constexpr char DrivesKey[] = "Drives";
// Default of the CronID key, and the stored form of an event that never ran.
inline constexpr char DefaultCronIDText[] = "01/01/2001 12:00:00";

// Every key of an event besides its schedule; the initial values are the
// readers' defaults, so a default record is what an empty file reads as.
struct TEventKeys {
    // Every event.
    bool AutoDelete = false; // delete after a run when it will not run again
    bool RunLoggedOn = true;
    bool RunUserOnly = false;
    std::string RunUserName; // stored only while RunUserOnly
    bool RunLoggedOff = true;
    int UseCredentials = 0;    // 0 logged-on user, 1 service credentials, 2 the run-as user below
    std::string RunAsUserName; // stored only while UseCredentials is 2
    std::string RunAsPassword;
    std::string RunAsDomain;
    bool LoadProfile = true;
    bool RunAsInteract = true;
    int MissedEvent = 0; // 0 no action, 1 run on startup, 2 run after logon, 3 prompt; other: not stored
    bool MapDrives = false;
    std::vector<TDriveRow> Drives; // [Network] Drives, stored only while MapDrives
    bool EmailNotification = false;
    std::string NotificationTO;
    bool NotificationStart = false;
    bool NotificationFinish = false;
    bool NotificationCriteriaMatch = false;
    bool NotificationCriteriaNotMatch = false;
    bool NotificationError = false;
    bool NotificationErrorStart = false;
    bool NotificationErrorExitCode = false;
    int NotificationErrorExitCodeCriteria = 0; // 0 not equal to, 1 more than, 2 less than, 3 equal to
    int NotificationErrorExitCodeValue = 0;
    bool NotificationLogFiles = false;
    bool StopApplication = false;
    int StopHours = 0; // StopTimer, stored as "hours,minutes" ("0,0" while StopApplication is off)
    int StopMinutes = 0;
    bool Stop2ndInstance = false;

    // 0 Popup Reminder (its Subject is the title).
    std::vector<std::string> Text;
    bool BalloonStyle = false; // read only: the writer stores it empty

    // 1 Run Application; the three paths are stored between quotes to keep their blanks.
    std::string ProgramName;
    std::string Params;
    std::string WorkingDir;
    std::string SendKeys;
    int Action2 = 0; // window state: 0 normal, 1 minimized, 2 maximized, 3 hidden

    // 2 Window Watcher.
    std::string WindowTitle;
    int Action1 = 0;
    std::string SendKeys1;
    int WindowCriteria = 0;
    bool WindowNotExists = false;
    bool WindowOnce = false;

    // The event that types 2, 8, 9, 10 and 13 run or switch: its CronID text and file name.
    std::string RunTask1;
    std::string RunTaskFileName;

    // 8 File Watcher.
    std::string WatchFilename;
    int Criteria = 0;
    bool ContinueProcessing = true;
    bool FirstOccurance = true;

    // 10 Process Watcher.
    std::string Processname;
    int ProcessCriteria = 0;
    int ProcessAction = 0;

    // 13 Service Watcher.
    std::string Servicename;
    int ServiceCriteria = 0;
    int ServiceAction = 0;

    // 11 Send Email.
    std::string FromName;
    std::string From;
    std::string Recipients;
    std::string Subject;
    std::vector<std::string> EmailMessage;
    std::string Attachments;

    // 12 Wakeup Computer.
    bool WakeupRemote = true;
    std::string WakeupComputers;

    // 3 Shutdown/Restart.
    bool ShutdownComputer = false; // remote computers
    std::string ComputerName;
    int ShutdownType = 0; // 0 restart, 1 shutdown, 2 stand by, 3 hibernate
    bool Restart = false;
    bool PowerOff = false;
    bool Force = false;

    // 5 Logoff/Logon and 6 Lock/Unlock.
    bool Logoff = true;
    bool Lock = true;
    std::string Username;
    std::string Password;
    std::string Domain; // type 5 only
    bool LogoffAgain = false;

    // 9 Enable/Disable Event.
    bool EnableEvent = true;

    // 7 Sequence of Events.
    std::vector<TSequenceStep> Sequence;

    bool operator==(const TEventKeys&) const = default;
};

// The content holds an event's identity: an [EventInfo] CronID other than "0".
bool HoldsEventIdentity(TIniContent& ini);

// The event types that run or switch another event (RunTask1, RunTaskFileName).
bool RefersToEvent(int cronType);

// What the writer takes from the window that saves.
struct TEventWriteSettings {
    std::string OwnerName;      // the Windows user running the saving window
    std::string SectionRef;     // written only when not empty
    bool EraseExecution = true; // the main writer drops the runner's [EventExecution]
};

// Writes CronID, CronType, RepeatType and KeepRunNow, flushes, then every other
// key of the event's type in the stored order, and flushes again. A failure to
// format or write Date, ExTime or StartDate leaves that key out; any other
// failure raises.
void WriteEventKeys(TIniContent& ini, const TScheduleRec& schedule, const TEventKeys& keys,
                    const TEventWriteSettings& settings);

// Reads the schedule keys into the record: CronID only into a record whose CronID
// is 0. False when the file holds no event (CronType missing or 99, or an
// unreadable identity): the record's CronID is then 0. A key that should hold a
// number and does not reads as its default, and the reading goes on, so that no
// later save writes defaults over the keys after it; a Date, ExTime or StartDate
// that does not read leaves its field as it was.
bool ReadScheduleKeys(TIniContent& ini, TScheduleRec& schedule);

// Reads every other key of the event into keys (reset first), and the day-type
// and range keys into the schedule, for the schedule's CronType. References to
// other events are read as stored.
void ReadOtherKeys(TIniContent& ini, TScheduleRec& schedule, TEventKeys& keys);

} // namespace scheduler
