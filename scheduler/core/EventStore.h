// The event file store: one INI file per event in the Events folder, named
// from its CronID. It reads an event into its records from one whole read of
// its file (never while another program writes it), writes it with the bytes
// of the system's profile functions with the whole-file writer as fallback,
// each a new content that replaces the file only once it holds its identity and
// reads back whole (content without the identity is dropped and written once
// more), reads and writes single keys, resolves references between events and
// deletes event files with their logs. It never touches a window: the editor
// copies the records to and from its controls.
#pragma once

#include "core/WholeFiles.h"
#include "core/EventKeys.h"
#include "core/Logs.h"
#include "core/ScheduleRec.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace scheduler {

class TEventStore {
  public:
    std::string EventsDir;        // the Events folder
    std::string UserName;         // the Windows user running the window: stored as OwnerName
    bool NewEventMode = false;    // the window was started for a new event ...
    std::string NewSectionRef;    // ... with this section reference on its command line
    std::string PreferenceDrives; // the Drives value that the preferences keep
    const TLogs* Logs = nullptr;  // system and advanced log; none when null

    // The runner notification after a change.
    std::function<void()> NotifyRunner;
    // Called after every save: saves the preferences when they have unsaved
    // changes and answers true then (that save notifies the runner itself).
    std::function<bool()> SaveChangedPreferences;
    // Called when an event that runs on shutdown or logoff is written.
    std::function<void()> SaveShutdownPreferences;
    // Stands in front of the main writer's INI layer (tests put faults there).
    std::function<std::unique_ptr<TIniContent>(TIniContent& file)> WrapIni;

    // EventsDir + "\" + CronIDToFileName(cronID) + ".INI"; a file name inside EventsDir.
    std::string EventFilePath(vcl::TDateTime cronID) const;
    std::string EventFileNamePath(const std::string& fileName) const;
    // The CronID at the wanted moment (to the second), moved forward one second
    // at a time while an event file of its name exists. The name is reserved by
    // creating its file (empty) exclusively, so that two processes saving in the
    // same second never take one name.
    vcl::TDateTime FreeCronID(vcl::TDateTime wanted) const;

    // Every read of an event file below is one whole read of it, made while no
    // other program has it open for writing (waiting up to ReadWaitMs for one
    // that has); a file that cannot be read so is read as none at all, so
    // that nothing is built on a part of it. Why the last read did not load:
    // None after a load, else Missing, Writing or Refused, with the file's path.
    unsigned ReadWaitMs = FileTurnWaitMs;
    mutable TCommitError LastReadError = TCommitError::None;
    mutable std::string LastReadPath;

    // The schedule keys into the record: CronID only into a record whose CronID
    // is 0, FileName from the path. False when the file does not exist (the
    // record's CronID is then 0) or cannot be read whole (the record is left
    // as it was); a file without an event reads true with CronID 0.
    bool ReadSchedule(vcl::TDateTime cronID, TScheduleRec& schedule) const;
    // The same, then every other key into keys; references to other events are
    // resolved (both emptied when the event is gone) and an empty drive list
    // takes the preferences' one on Vista and later (the process's OsVersionCode).
    bool ReadEventFile(vcl::TDateTime cronID, TScheduleRec& schedule, TEventKeys& keys) const;
    // ReadEventFile, and "GetRecord Failed=" with the path in the advanced log
    // when it gives false.
    bool GetRecord(vcl::TDateTime cronID, TScheduleRec& schedule, TEventKeys& keys) const;

    // Writes the event; a cronID that differs from the record's becomes its
    // identity, and a record without one gets a free CronID from now. The keys
    // change the file's content in memory (WholeFiles.h), whose identity is
    // checked (content without it is dropped as corrupt) before it is written,
    // read back and moved over the file, in this writer's turn on it. Falls back
    // to WriteEventFileAlternate, made the same way, when a write or the
    // replacement fails. The path written, or empty when nothing replaced the file.
    std::string WriteEventFile(vcl::TDateTime cronID, TScheduleRec& schedule, const TEventKeys& keys) const;
    // The same keys through the whole-file writer; it leaves [EventExecution].
    std::string WriteEventFileAlternate(vcl::TDateTime cronID, TScheduleRec& schedule,
                                        const TEventKeys& keys) const;
    // True when the file exists and holds the event's identity.
    static bool HasCronID(const std::string& path);
    // Deletes a file that failed the check; the advanced log records a deletion.
    void DeleteCorruptEventFile(const std::string& path) const;
    // Write, and write once more when nothing was written (the copy's identity
    // did not read back, or no writer could replace the file); then
    // save changed preferences, or notify the runner when asked. True when the
    // event was written.
    bool SaveEvent(vcl::TDateTime cronID, TScheduleRec& schedule, const TEventKeys& keys, bool notify) const;
    // Saves the record as a new event: a free CronID from the moment, a file name
    // of its own.
    bool SaveNewEvent(vcl::TDateTime moment, TScheduleRec& schedule, const TEventKeys& keys,
                      bool notify) const;
    // A duplicate of the loaded event, its identity one minute from now.
    bool SaveAsNewEvent(TScheduleRec& schedule, const TEventKeys& keys) const;
    // The snoozed copy of a loaded reminder: a new one-time event due the given
    // minutes from now (seconds dropped), deleted after its run, "(Snoozed)"
    // added to a title that does not hold "Snoozed" yet; the runner is notified.
    bool SaveSnoozedCopy(TScheduleRec& schedule, TEventKeys& keys, int snoozeMinutes) const;

    // Why the last SaveEvent (or write) did not save; None after a save.
    mutable TCommitError LastSaveError = TCommitError::None;

    // Single keys, each change made whole as above. Nothing is written to a
    // missing file (Missing); what failed is in the result, for the caller to say.
    // Enabled "1"/"0", NextRun emptied, CriteriaMatch "0" when enabling; the
    // runner is notified when asked, also for a missing file.
    TCommitResult WriteEventEnabled(vcl::TDateTime cronID, bool enable, bool notify) const;
    // The value is kept in the record only when it was written.
    TCommitResult WriteRepeatType(uint8_t value, vcl::TDateTime cronID, TScheduleRec& schedule) const;
    TCommitResult WriteKeepRunNow(uint8_t value, vcl::TDateTime cronID, TScheduleRec& schedule) const;
    // TaskName and CronType texts of an event file; left as they were for a file not read.
    void ReadEventNameAndType(const std::string& fileName, std::string& title, std::string& cronType) const;
    // Every text that is not empty names an [EventInfo] key and is replaced by its
    // value (default empty). False for a file not read.
    bool ReadEventKeys(const std::string& fileName, std::vector<std::string>& texts) const;
    // The CronID text of an event file (".INI" added to a name without an
    // extension); empty when there is none (LastReadError tells a file not read).
    std::string ReadCronID(const std::string& fileName) const;
    // A stored reference to another event, as a file name: the reference when
    // such a file exists, else the file of the reference read as a CronID text;
    // empty when neither exists.
    std::string ResolveEventFileName(const std::string& reference) const;
    // "Type: title" of a referenced event file, "(none)" when it is empty.
    std::string RunTaskCaption(const std::string& fileName) const;

    // Deletes the event file when it exists and notifies the runner in any case.
    void DeleteEvent(vcl::TDateTime cronID) const;
    // Deletes the event file and then its log (the file name + "_LOG.txt"); a
    // failed deletion of the event keeps the log.
    void DeleteEventAndLog(const std::string& fileName) const;
    // Deletes an internal event's file unless its RunNowFlag is "1" (or it cannot be read whole).
    void DeleteUnlessRunNow(vcl::TDateTime cronID) const;

  private:
    std::unique_ptr<TIniContent> LoadEvent(const std::string& path) const;
    enum class TWriteOutcome { Written, NoIdentity, Failed };
    TWriteOutcome WriteWhole(TScheduleRec& schedule, const TEventKeys& keys, bool mainWriter) const;
    std::string WriteWith(TIniContent& ini, TScheduleRec& schedule, const TEventKeys& keys,
                          bool mainWriter) const;
    void DropEmptyReservation(const std::string& path) const;
    void PrepareIdentity(vcl::TDateTime cronID, TScheduleRec& schedule) const;
    std::string WriteAlternate(TScheduleRec& schedule, const TEventKeys& keys) const;
    TCommitResult WriteWholeFile(const std::string& path, TScheduleRec& schedule, const TEventKeys& keys,
                                 unsigned waitMs, bool& rejected) const;
    mutable bool turnMissed_ = false;
    // The identity FreeCronID gave last, until its first save: that event's file
    // is the empty reservation, written without an identity to find in it.
    mutable vcl::TDateTime givenIdentity_ = 0;
    void Notify() const;
    void SystemLog(const std::string& text) const;
    void AdvancedLog(const std::string& text) const;
};

} // namespace scheduler
