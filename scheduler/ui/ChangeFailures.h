// What the windows tell the operator when a change of an event file was not
// made: which events, and why, in one message for a command and a line each in
// the system log.
#pragma once

#include "core/WholeFiles.h"
#include "core/Logs.h"

#include <windows.h>

#include <string>
#include <vector>

namespace scheduler {

// Why a change of the file was not made, judged again from the file as it is
// now: a file that cannot even be opened for reading beside its holder is held
// by another program, a read-only one is marked so, a file gone is missing.
TCommitError JudgeFailedChange(const std::string& path, TCommitError error);

// The value of an [EventInfo] key as the file holds it now; false when the file
// is missing or cannot be read (held), and value is left alone.
bool ReadStoredKey(const std::string& path, const std::string& key, std::string& value);

// Why an event file was not loaded (a read whole failed with error), for the
// system log: "another program kept the event file open for writing", ...
std::string LoadFailureReason(TCommitError error);
// The same for a message: "Vantick could not read the event file <path>." and
// the reason on a line of its own.
std::string LoadFailureText(const std::string& path, TCommitError error);

// The events one command could not change.
class TFailedChanges {
  public:
    // path: the event file; title: the event's title as the list shows it.
    void Add(const std::string& path, const std::string& title, TCommitError error);
    // One box: heading and the lines (nothing when every change was made).
    void Show(const std::string& heading, HWND owner) const;
    // The system log gets logHeading, the file and the reason for each event;
    // then the box.
    void Report(const TLogs& logs, const std::string& logHeading, const std::string& heading,
                HWND owner) const;

  private:
    // "<title> (<file>): <reason>", one a line.
    std::string Lines() const;

    struct TFailed {
        std::string FileName, Title;
        TCommitError Error;
    };
    std::vector<TFailed> failed_;
};

} // namespace scheduler
