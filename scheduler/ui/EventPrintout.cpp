/*
 * Turns an event's field texts into a flat list of print operations that the printer side plays in
 * order. Each font change applies to every line after it until the next. A small chaining builder
 * appends the operations, and each event type has its own fixed sequence of fields, blank lines
 * and bold blocks.
 */
#include "EventPrintout.h"

#include <utility>

namespace scheduler {

namespace {

class TLines {
  public:
    TLines& Blank() { return Add(TPrintOp::Line, ""); }
    TLines& Line(const std::string& text) { return Add(TPrintOp::Line, text); }
    TLines& Text(const std::string& text) { return Add(TPrintOp::Text, text); }
    TLines& Bold() { return Add(TPrintOp::BoldFont, ""); }
    TLines& Regular() { return Add(TPrintOp::RegularFont, ""); }
    // The title set off in bold between blank lines.
    TLines& TitleBlock(const std::string& title) { return Blank().Bold().Line(title).Regular().Blank(); }
    // Moves the list out; the builder is used once per call.
    std::vector<TPrintOp> Done() { return std::move(ops_); }

  private:
    TLines& Add(TPrintOp::TKind kind, const std::string& value) {
        ops_.push_back({kind, value});
        return *this;
    }
    std::vector<TPrintOp> ops_;
};

} // namespace

std::vector<TPrintOp> PrintHeading(const std::string& eventType) {
    // The heading font stays in force until the body's first font change.
    return {{TPrintOp::HeadingFont, ""}, {TPrintOp::Line, "Vantick - " + eventType}};
}

std::vector<TPrintOp> EventPrintLines(const std::string& type, const TEventPrintFields& f) {
    TLines out;
    // Types are matched by exact text; any other type, a sequence among them, falls through and
    // yields an empty list.
    if (type == "Popup Reminder") {
        out.Blank().Bold().Line(f.Title).Regular().Blank();
        for (const std::string& line : f.ReminderLines)
            out.Line(line);
        out.Blank().Line(f.ScheduleType);
    } else if (type == "Run Application") {
        out.TitleBlock(f.Title).Line(f.Application).Blank().Line(f.Parameters).Blank().Line(f.WorkingFolder);
        out.Blank().Line(f.Keys).Blank().Line(f.WindowState).Blank().Line(f.ScheduleType);
    } else if (type == "Window Watcher") {
        out.TitleBlock(f.Title)
            .Line(f.WindowCaption)
            .Blank()
            .Line(f.WindowAction)
            .Blank()
            .Line(f.WindowRunEvent);
        // No blank line separates the run-event line from the schedule line here.
        out.Line(f.ScheduleType);
    } else if (type == "File Watcher") {
        out.TitleBlock(f.Title).Line(f.WatchedFile).Blank().Line(f.FileCriteria).Blank().Line(f.FileRunEvent);
        out.Blank().Line(f.ScheduleType);
    } else if (type == "Process Watcher") {
        out.TitleBlock(f.Title).Line(f.Process).Blank().Line(f.ProcessCriteria).Blank().Line(f.ProcessAction);
        out.Blank().Line(f.ProcessRunEvent).Blank().Line(f.ScheduleType);
    } else if (type == "Service Watcher") {
        out.TitleBlock(f.Title).Line(f.Service).Blank().Line(f.ServiceCriteria).Blank().Line(f.ServiceAction);
        out.Blank().Line(f.ServiceRunEvent).Blank().Line(f.ScheduleType);
    } else if (type == "Send Email") {
        // The four mail header lines print bold. The message is written without ending its line,
        // so the blank that follows ends it.
        out.Blank().Bold().Line(f.FromName).Line(f.FromAddress).Line(f.ToAddress).Line(f.Subject).Regular();
        out.Blank().Text(f.Message).Blank().Line(f.Attachment).Blank().Line(f.ScheduleType);
    } else if (type == "Wakeup Computer") {
        out.Blank().Bold().Line(f.Title).Line(f.WakeupLocal ? "Local Computer" : "Remote Computers");
        // No blank line comes before the schedule line for this type.
        out.Line(f.WakeupComputers).Regular().Line(f.ScheduleType);
    } else if (type == "Shutdown/Restart Computer") {
        out.TitleBlock(f.Title).Line(f.ShutdownLocal ? "Local Computer" : "REMOTE Computer").Blank();
        // The remote computer list prints only when the target is not local.
        if (!f.ShutdownLocal) out.Line(f.ShutdownComputers).Blank();
        out.Line(f.ScheduleType);
    } else if (type == "Logoff/Logon Computer") {
        out.TitleBlock(f.Title).Line(f.Logoff ? "Logoff Computer" : "Logon Computer").Blank();
        // A user name prints only for logging on; the lock case below does the same for unlocking.
        if (!f.Logoff) out.Line(f.LogonUser).Blank();
        out.Line(f.ScheduleType);
    } else if (type == "Lock/Unlock Computer") {
        out.TitleBlock(f.Title).Line(f.Lock ? "Lock Computer" : "Unlock Computer").Blank();
        if (!f.Lock) out.Line(f.UnlockUser).Blank();
        out.Line(f.ScheduleType);
    } else if (type == "Enable/Disable Event") {
        out.Blank().Bold().Line(f.Title).Regular().Blank();
        out.Line(f.EnableEvent ? "Enable Event" : "Disable Event").Blank().Line(f.ScheduleType);
    }
    return out.Done();
}

std::vector<TPrintOp> ListPrintLines(const std::vector<TListPrintRow>& rows) {
    TLines out;
    // Switches from the heading font before the rows. Each row is its four texts joined by single
    // spaces, with no column alignment.
    out.Blank().Regular();
    for (const TListPrintRow& row : rows)
        out.Line(row.Caption + " " + row.Title + " " + row.LastRun + " " + row.NextRun);
    return out.Done();
}

} // namespace scheduler
