// The scheduler's logs. The system log (its path chosen in the preferences)
// is shared with the tray runner and holds the history lines and error lines
// such as "Error Saving Record Data: "; LogfileAdvanced.txt beside it traces
// starts, saves and registrations ("Error - Delete Corrupt Event File"); each
// event may have a log of its own beside its file, written by the runner.
// Every line is one open-append-close with sharing allowed, since the runner
// and other scheduler processes write the same files; nothing here ever
// raises or shows a message: a line that cannot be written is lost.
#pragma once

#include "rtl/DateUtils.h"

#include <string>

namespace scheduler {

inline constexpr char AdvancedLogFileName[] = "LogfileAdvanced.txt";
inline constexpr char EventLogSuffix[] = "_LOG.txt";

class TLogs {
  public:
    // The system log; empty means there is none.
    std::string LogFile;
    // The advanced-log switch (preference LogEventsOnly not "true").
    bool AdvancedLog = false;
    // Where the advanced log goes while there is no system log: the settings folder.
    std::string SettingsDir;

    // "stamp,text" (just the stamp for an empty text); the file is created when missing.
    void WriteSystemLog(const std::string& text) const;
    void WriteAdvancedLog(const std::string& text) const;
    // One answered reminder: "dd/MM/yy HH:mm:ss,type name,title". The type code
    // is text; one that is no number counts as 1 (Run Application).
    void WriteHistoryLine(const std::string& typeCode, const std::string& title) const;

    // The folder of the system log (or SettingsDir) + "\LogfileAdvanced.txt";
    // empty when neither is known.
    std::string AdvancedLogName() const;
};

// Appends the text and CR LF to an existing file in one write; false when the
// file is missing or cannot be written.
bool AppendLine(const std::string& path, const std::string& text);

// "0" in front of a text of one character.
std::string PadTwoDigits(const std::string& text);
// Day and month in the order of DateOrder, the year minus 2000 when above 2000,
// every field of two digits at least: "05/03/25 09:07:03".
std::string LogStamp(vcl::TDateTime moment);
// A system-log or advanced-log line without its line end.
std::string LogLine(vcl::TDateTime moment, const std::string& text);
// A history line without its line end, the moment in the process's pictures.
std::string HistoryLine(vcl::TDateTime moment, const std::string& typeCode, const std::string& title);
// The event type's name in history lines ("Reminder Clicked" for 4); empty for
// a code without one.
std::string HistoryTypeName(const std::string& typeCode);

// eventsDir + "\" + eventFile + "_LOG.txt" when the event file exists in
// eventsDir (whether or not its log does), else empty.
std::string EventLogFileName(const std::string& eventsDir, const std::string& eventFile);

} // namespace scheduler
