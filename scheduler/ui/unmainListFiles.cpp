// The list's file commands: export to CSV, backup and restore of the events,
// the desktop shortcut and the log viewers.
#include "unmain.h"

#include "SectionRules.h"

#include "core/AppGlobalWin.h"
#include "core/BackupEvents.h"
#include "core/DesktopShortcut.h"
#include "core/WholeFiles.h"
#include "core/Processes.h"

#include "rtl/Paths.h"
#include "rtl/Strings.h"

#include <memory>

using namespace vcl;

namespace {

// These index a row's sub-items, which do not include the caption: index 0 is the first sub-item
// after the caption, the title in this list.
constexpr int siTitle = 0, siFileName = 3;

// An index past the row's last sub-item gives an empty string, so a short row reads as blanks and
// does not fail.
std::string Sub(TListItem* item, int index) {
    TStrings& subs = item->SubItems();
    return index < subs.Count() ? subs[index] : std::string();
}

// A folder as the file system names it: full, long, without a trailing "\",
// upper-cased, so that two spellings of one folder compare equal.
std::string CanonicalFolder(const std::string& folder) {
    // An empty folder stays empty, and IsEventsFolder then treats it as no match.
    if (folder.empty()) return "";
    char full[MAX_PATH * 2] = {};
    // If GetFullPathNameA fails, the folder is kept as it was given.
    std::string path = GetFullPathNameA(folder.c_str(), sizeof full, full, nullptr) ? full : folder;
    char longPath[MAX_PATH * 2] = {};
    // GetLongPathNameA expands short 8.3 names. It fails for a folder that does not exist, and
    // then the full path is kept.
    if (GetLongPathNameA(path.c_str(), longPath, sizeof longPath)) path = longPath;
    // Trailing separators are trimmed down to three characters, so "C:\" stays a drive root while
    // "C:\Events\" becomes "C:\Events".
    while (path.size() > 3 && (path.back() == '\\' || path.back() == '/'))
        path.pop_back();
    // Upper-casing makes the comparison ignore case, the way the file system does.
    return AnsiUpperCase(path);
}

} // namespace

// These five are bound every time, and each replaces any handler the control had before.
void TfmReminder::BindListFileCommands() {
    ToolButton6->OnClick = Bind(this, &TfmReminder::ToolButton6Click);
    ExportEventList1->OnClick = Bind(this, &TfmReminder::ExportEventList1Click);
    BackupEvents1->OnClick = Bind(this, &TfmReminder::BackupEvents1Click);
    RestoreEvents1->OnClick = Bind(this, &TfmReminder::RestoreEvents1Click);
    EventLogfile1->OnClick = Bind(this, &TfmReminder::EventLogfile1Click);
    // The list's pop-up menu holds two of these commands too.
    if (PopupMenu1) {
        TMenuItem* items = PopupMenu1->Items();
        // The pop-up items are found by caption, and only one without a handler is bound, so a
        // handler already set stays.
        if (TMenuItem* item = items->Find("View Event Logfile"); item && !item->OnClick)
            item->OnClick = Bind(this, &TfmReminder::ViewEventLog1Click);
        if (TMenuItem* item = items->Find("Create Desktop Shortcut"); item && !item->OnClick)
            item->OnClick = Bind(this, &TfmReminder::CreateRunNowDesktopShortcut1Click);
    }
}

// The menu command and the toolbar button share one path, so both show the same notice and dialog.
void TfmReminder::ExportEventList1Click(TObject* sender) {
    ToolButton6Click(sender);
}

void TfmReminder::ToolButton6Click(TObject*) {
    const std::string notice =
        "Please note, the Export command does NOT create a backup copy of your scheduled events, it simply "
        "exports a copy of this LIST of events in CSV format.\r\rIf you wish to backup your scheduled events "
        "or "
        "transfer them to another computer then copy all the event .INI files that are stored in this "
        "folder:\r\r" +
        FLongDir + "\\Events\r\rOr you can use the Action - Backup Events option.";
    // Cancel at the notice ends the command before any file is chosen.
    if (scheduler::ShowInfoMessage(notice, "Information", MB_OKCANCEL, Handle()) != IDOK) return;
    auto dialog = std::make_unique<TSaveDialog>(nullptr);
    dialog->Title = "Export Event List";
    dialog->Filter = "CSV Files (*.csv)|*.csv|";
    dialog->DefaultExt = "csv";
    // ofNoReadOnlyReturn refuses a read-only file in the dialog. ExportListToCsv refuses one as
    // well, for a path that reaches it another way.
    dialog->Options =
        ofOverwritePrompt | ofHideReadOnly | ofPathMustExist | ofNoReadOnlyReturn | ofEnableSizing;
    if (!dialog->Execute()) return;
    Repaint();
    Screen->SetCursor(crHourGlass);
    // If ExportListToCsv throws, written stays false and the command reports Export Error.
    bool written = false;
    try {
        written = ExportListToCsv(dialog->FileName);
    } catch (const std::exception&) {
    }
    // The exception is caught above, so the cursor is restored on every path that reached the
    // write.
    Screen->SetCursor(crDefault);
    // A failed export is never reported as complete.
    scheduler::ShowInfoMessage(written ? "Export Complete" : "Export Error", "Information", MB_OK, Handle());
}

// Each row becomes one CRLF-ended CSV line of five fields: the caption, the first three sub-items
// and the file name. With no list, the text is empty and an empty file is committed.
bool TfmReminder::ExportListToCsv(const std::string& path) {
    std::string text;
    if (ListView1) {
        TListItems& items = ListView1->Items();
        for (int i = 0; i < items.Count(); ++i) {
            TListItem* item = items[i];
            text += scheduler::CsvLine(
                {item->Caption(), Sub(item, 0), Sub(item, 1), Sub(item, 2), Sub(item, siFileName)});
            text += "\r\n";
        }
    }
    // Written whole beside the chosen file, read back and moved over it: a full
    // disk, whose loss a stream's close does not always report, leaves an older
    // file of that name as it was.
    // The move would replace a file marked read-only, which the dialog refuses.
    if (scheduler::IsMarkedReadOnly(path)) return false;
    // The file counts as written only when CommitFileBytes reports success.
    return static_cast<bool>(scheduler::CommitFileBytes(path, text));
}

// The chosen folder matches if its canonical form equals either FEventsDir or FLongDir\Events, so
// two spellings of the same folder are both caught.
bool TfmReminder::IsEventsFolder(const std::string& folder) const {
    const std::string chosen = CanonicalFolder(folder);
    return !chosen.empty() &&
           (chosen == CanonicalFolder(FEventsDir) || chosen == CanonicalFolder(FLongDir + "\\Events"));
}

void TfmReminder::BackupEvents1Click(TObject*) {
    const std::string events = FLongDir + "\\Events";
    if (scheduler::ShowInfoMessage(
            "This Backup command will copy all the Event .INI files from this folder:\r\n\r\n" + events +
                "\r\n\r\nTo a folder location you specify",
            "Information", MB_OKCANCEL, Handle()) != IDOK)
        return;
    std::string folder;
    // Cancel at the folder dialog ends the command with no message.
    if (!SelectDirectory("Choose BACKUP folder, or click Cancel", sfDrives, folder, sdNewUI | sdShowEdit))
        return;
    // A backup into the events folder itself is refused before anything is copied.
    if (IsEventsFolder(folder)) {
        scheduler::ShowInfoMessage("Invalid destination Backup path, same as originating path:\r\n\r\n" +
                                       events,
                                   "Information", MB_OK, Handle());
        return;
    }
    Screen->SetCursor(crHourGlass);
    scheduler::TCopyReport report;
    try {
        // A search of its own: a list refresh may run while this one dispatches messages.
        scheduler::TEventList search;
        search.EventsDir = FEventsDir;
        search.FindAllEventFiles();
        TStringList found;
        for (const std::string& line : search.FoundFiles)
            found.Add(line);
        // The lambda reads FClosing at the moment it is called, not once at the start, so the copy
        // sees a close that begins while it runs.
        report = scheduler::BackupEventFiles(found, FSettingsDir, folder, [this] { return FClosing; });
    } catch (const std::exception& error) {
        // An exception's text is added to the failures, so the result message reports it and the
        // command does not end silently.
        report.Failed.push_back(error.what());
    }
    Screen->SetCursor(crDefault);
    scheduler::ShowInfoMessage(scheduler::BackupResultMessage(report), "Information", MB_OK, Handle());
}

// Restore mirrors backup, but it searches the chosen folder and copies from there into FEventsDir,
// with the same refusal when the chosen folder is the events folder.
void TfmReminder::RestoreEvents1Click(TObject*) {
    const std::string events = FLongDir + "\\Events";
    if (scheduler::ShowInfoMessage("This Restore command will copy all the Event .INI from a folder you "
                                   "specify, to this folder:\r\n\r\n" +
                                       events,
                                   "Information", MB_OKCANCEL, Handle()) != IDOK)
        return;
    std::string folder;
    if (!SelectDirectory("Choose RESTORE from folder, or click Cancel", sfDrives, folder,
                         sdNewUI | sdShowEdit))
        return;
    if (IsEventsFolder(folder)) {
        scheduler::ShowInfoMessage(
            "Invalid originating Restore from path, same as destination path:\r\n\r\n" + events,
            "Information", MB_OK, Handle());
        return;
    }
    Screen->SetCursor(crHourGlass);
    scheduler::TCopyReport report;
    try {
        scheduler::TEventList search;
        search.EventsDir = FEventsDir;
        search.FindEventFilesIn(folder);
        TStringList found;
        for (const std::string& line : search.FoundFiles)
            found.Add(line);
        report = scheduler::RestoreEventFiles(found, folder, FEventsDir, FSettingsDir,
                                              [this] { return FClosing; });
    } catch (const std::exception& error) {
        report.Failed.push_back(error.what());
    }
    Screen->SetCursor(crDefault);
    scheduler::ShowInfoMessage(scheduler::RestoreResultMessage(report), "Information", MB_OK, Handle());
    // If the first refresh returns false, it is run again with its first argument set to true.
    if (!RefreshEventList(false, true)) RefreshEventList(true, true);
    // The sections may have changed with Sections.ini.
    if (TreeView1->Items().Count() > 0) {
        TreeView1->Items().Clear();
        RebuildSectionTree();
    }
    // The runner is told only after the list and tree reflect the restored files.
    NotifyRunner();
}

void TfmReminder::CreateRunNowDesktopShortcut1Click(TObject*) {
    try {
        // With no list or no selection, nothing happens. A failure while creating the shortcut is
        // caught and shows no message.
        TListItem* item = ListView1 ? ListView1->Selected() : nullptr;
        if (!item) return;
        const std::string path = scheduler::CreateRunNowDesktopShortcut(
            Sub(item, siTitle), Sub(item, siFileName), ExtractFileDir(ProgramFile()));
        // An empty path from CreateRunNowDesktopShortcut gives no message.
        if (!path.empty())
            scheduler::ShowInfoMessage("Shortcut Created: " + path, "Information", MB_OK, Handle());
    } catch (const std::exception&) {
    }
}

void TfmReminder::ViewEventLog1Click(TObject*) {
    try {
        std::string file;
        // On the list page the log belongs to the selected row's file. On any other page it
        // belongs to the event open in the editor.
        if (PageControl1->ActivePage() == TabSheet4) {
            if (TListItem* item = ListView1 ? ListView1->Selected() : nullptr) file = Sub(item, siFileName);
        } else {
            file = FEventFileName;
        }
        // With no file name, nothing is opened.
        if (file.empty()) return;
        const std::string log = scheduler::EventLogFileName(FEventsDir, file);
        if (!log.empty()) OpenOrSay(log);
    } catch (const std::exception&) {
    }
}

// The main menu item uses the pop-up's handler, so both pick the log file in the same way.
void TfmReminder::EventLogfile1Click(TObject* sender) {
    ViewEventLog1Click(sender);
}
