// What "Print" puts on paper, apart from the printer: the heading, then the
// lines of the edited event by its type or the rows of the event list, each
// written in the font set before it.
#pragma once

#include <string>
#include <vector>

namespace scheduler {

struct TPrintOp {
    enum TKind {
        HeadingFont, // 12-point Arial bold
        BoldFont,    // 10-point Arial bold
        RegularFont, // 10-point Arial
        Line,        // the text, then a new line
        Text,        // the text without ending its line
    };
    TKind Kind;
    std::string Value;
    bool operator==(const TPrintOp&) const = default;
};

// The texts of the editor's fields that the printout shows, read from the
// type pages' controls.
struct TEventPrintFields {
    std::string Title, ScheduleType;
    std::vector<std::string> ReminderLines;
    std::string Application, Parameters, WorkingFolder, Keys, WindowState;
    std::string WindowCaption, WindowAction, WindowRunEvent;
    std::string WatchedFile, FileCriteria, FileRunEvent;
    std::string Process, ProcessCriteria, ProcessAction, ProcessRunEvent;
    std::string Service, ServiceCriteria, ServiceAction, ServiceRunEvent;
    std::string FromName, FromAddress, ToAddress, Subject, Message, Attachment;
    bool WakeupLocal = true, ShutdownLocal = true, Logoff = true, Lock = true, EnableEvent = true;
    std::string WakeupComputers, ShutdownComputers, LogonUser, UnlockUser;
};

// A row of the event list as printed: caption, title, last run, next run.
struct TListPrintRow {
    std::string Caption, Title, LastRun, NextRun;
};

// "Vantick - " and the event type, in the heading font.
std::vector<TPrintOp> PrintHeading(const std::string& eventType);
// The edited event's lines after the heading; nothing for a sequence or a
// type without lines.
std::vector<TPrintOp> EventPrintLines(const std::string& eventType, const TEventPrintFields& fields);
// The event list's lines after the heading: one line per row.
std::vector<TPrintOp> ListPrintLines(const std::vector<TListPrintRow>& rows);

} // namespace scheduler
