// The event list's commands: edit, delete, duplicate, enable and disable, run
// now, the filters, refresh, the event order and the pop-up menu.
#include "unmain.h"

#include "ChangeFailures.h"
#include "ListCommandRules.h"
#include "ListOrder.h"
#include "ModeLetters.h"

#include "core/AppGlobalWin.h"
#include "core/Logs.h"
#include "core/Processes.h"
#include "core/RunNow.h"
#include "core/Runner.h"
#include "core/StoredForms.h"

#include "rtl/DateUtils.h"

#include <windows.h>

using namespace vcl;

namespace {

// Sub-items of a row (the order of the list's rows).
constexpr int siTitle = 0, siFileName = 3, siCronID = 4, siSubItems = 11;

std::string Sub(TListItem* item, int index) {
    TStrings& subs = item->SubItems();
    return index < subs.Count() ? subs[index] : std::string();
}

// The selected rows in list order, taken once: a command works on exactly the
// rows that were selected when it started.
std::vector<TListItem*> SelectedRows(TListView* list) {
    std::vector<TListItem*> rows;
    if (!list) return rows;
    for (int i = 0; i < list->Items().Count(); ++i)
        if (list->Items()[i]->Selected()) rows.push_back(list->Items()[i]);
    return rows;
}

// The names of the files a command could not handle, for its message.
std::string NameList(const std::vector<std::string>& names) {
    std::string text;
    for (const std::string& name : names) text += "\r\n" + name;
    return text;
}

} // namespace

void TfmReminder::BindListCommands() {
    auto bind = [this](void (TfmReminder::*handler)(TObject*)) { return Bind(this, handler); };
    NewEvent2 = PopupMenu1->Items()->Add("&New Event...", ShortCut('N', ssCtrl), bind(&TfmReminder::ToolButton2Click));
    PopupMenu1->Items()->Add("-");
    // The log viewer and the desktop shortcut are bound with the list's files.
    ViewEventLogfile1 = PopupMenu1->Items()->Add("View Event Logfile", ShortCut('L', ssCtrl));
    PopupMenu1->Items()->Add("-");
    Open1 = PopupMenu1->Items()->Add("&Edit", ShortCut('E', ssCtrl), bind(&TfmReminder::Open1Click));
    RunNow2 = PopupMenu1->Items()->Add("&Run Now", ShortCut('R', ssCtrl), bind(&TfmReminder::RunNow));
    CopyEvent1 =
        PopupMenu1->Items()->Add("D&uplicate Event", ShortCut('U', ssCtrl), bind(&TfmReminder::CopyEvent1Click));
    Delete2 = PopupMenu1->Items()->Add("&Delete", ShortCut('D', ssCtrl), bind(&TfmReminder::Delete2Click));
    DeleteAll1 = PopupMenu1->Items()->Add("Delete &All", scNone, bind(&TfmReminder::DeleteAll1Click));
    CreateDesktopShortcut1 = PopupMenu1->Items()->Add("Create Desktop Shortcut", ShortCut('S', ssCtrl));
    N11 = PopupMenu1->Items()->Add("-");
    ToggleEvent1 =
        PopupMenu1->Items()->Add("Toggle Event", ShortCut(VK_F4, 0), bind(&TfmReminder::ToggleEvent1Click));
    ToggleEvent1->SetVisible(false);
    EnableEvent1 =
        PopupMenu1->Items()->Add("Enable Event", ShortCut(VK_F4, 0), bind(&TfmReminder::EnableEvent1Click));
    DisableEvent1 =
        PopupMenu1->Items()->Add("Disable Event", ShortCut(VK_F4, 0), bind(&TfmReminder::DisableEvent1Click));
    PopupMenu1->Items()->Add("-");
    RefreshList1 =
        PopupMenu1->Items()->Add("Refresh &List", ShortCut(VK_F5, 0), bind(&TfmReminder::RefreshList1Click));
    SelectAll1 = PopupMenu1->Items()->Add("Select All", ShortCut('A', ssCtrl), bind(&TfmReminder::SelectAll1Click));
    SelectAll1->SetVisible(false);
    PopupMenu1->OnPopup = bind(&TfmReminder::PopupMenu1Popup);
    // Opening the View menu runs the same rules.
    View1->OnClick = bind(&TfmReminder::PopupMenu1Popup);

    Panel1 = new TPanel(TabSheet4);
    Panel1->SetBounds(0, 0, 300, 24);
    Panel1->SetCaption("Display Scheduled Tasks  For:");
    Panel1->SetVisible(false);
    RadioButton8 = new TRadioButton(Panel1);
    RadioButton8->SetCaption("Current User Only");
    RadioButton8->SetBounds(140, 4, 120, 17);
    RadioButton8->OnClick = bind(&TfmReminder::RadioButton8Click);
    RadioButton9 = new TRadioButton(Panel1);
    RadioButton9->SetCaption("Local Computer");
    RadioButton9->SetBounds(260, 4, 100, 17);
    RadioButton9->SetChecked(true); // before its handler: nothing to refresh yet
    RadioButton9->OnClick = bind(&TfmReminder::RadioButton9Click);

    EditEvent1->OnClick = bind(&TfmReminder::Open1Click);
    ToolButton22->OnClick = bind(&TfmReminder::Open1Click);
    DuplicateEvent1->OnClick = bind(&TfmReminder::CopyEvent1Click);
    ToolButton23->OnClick = bind(&TfmReminder::CopyEvent1Click);
    RefreshList2->OnClick = bind(&TfmReminder::RefreshList1Click);
    ListAllEvents1->OnClick = bind(&TfmReminder::ListAllEvents1Click);
    ListCurrentUserEvents1->OnClick = bind(&TfmReminder::ListCurrentUserEvents1Click);
    // Delete and Run Now serve the editor too: an editor page that binds them
    // first keeps its handler (and calls DeleteListEvents in the list role).
    for (auto* item : {Delete1}) if (!item->OnClick) item->OnClick = bind(&TfmReminder::Delete2Click);
    if (!ToolButton4->OnClick) ToolButton4->OnClick = bind(&TfmReminder::Delete2Click);
    if (!RunEventNow1->OnClick) RunEventNow1->OnClick = bind(&TfmReminder::RunNow);
    if (!ToolButton5->OnClick) ToolButton5->OnClick = bind(&TfmReminder::RunNow);
}

void TfmReminder::Open1Click(TObject*) {
    // Taken first: starting a process may handle messages, and a refresh among
    // them may replace the items.
    std::vector<std::pair<std::string, std::string>> rows; // caption, CronID
    for (TListItem* row : SelectedRows(ListView1)) rows.emplace_back(row->Caption(), Sub(row, siCronID));
    try {
        for (const auto& [typeName, cronText] : rows) {
            const char letter = scheduler::EditorLetterOfCaption(typeName);
            if (!letter) continue;
            TDateTime cronID = 0;
            if (!scheduler::TryStoredTextToDateTime(cronText, cronID)) return;
            const std::string base = scheduler::CronIDToFileName(cronID);
            const std::string caption = EditorCaption(FTitle, base);
            if (HWND editor = FindWindowA(nullptr, caption.c_str())) {
                DWORD_PTR answer = 0;
                SendMessageTimeoutA(editor, scheduler::UM_RESTORE, 0, 0, SMTO_ABORTIFHUNG, 2000, &answer);
                scheduler::ForceForegroundWindow(editor);
            } else {
                scheduler::RunScheduler(FExeFile, std::string(1, letter), base, FLogs);
            }
        }
    } catch (const std::exception&) {
        // An edit that cannot start ends the command; the list stays as it is.
    }
}

void TfmReminder::Delete2Click(TObject*) { DeleteListEvents(); }

void TfmReminder::DeleteListEvents() {
    // The rows are remembered by file: while the question is open, a refresh
    // may replace the list's items.
    std::vector<std::string> names;
    for (TListItem* row : SelectedRows(ListView1)) names.push_back(Sub(row, siFileName));
    if (names.empty()) return;
    const int answer = scheduler::ShowInfoMessage("Delete selected record(s)?", "Confirm", MB_YESNO, Handle());
    if (answer == IDYES) {
        scheduler::TEventStore store = EventStore();
        std::vector<std::string> failed;
        int lastIndex = -1;
        TListItems& items = ListView1->Items();
        for (const std::string& name : names) {
            try {
                store.DeleteEventAndLog(name);
            } catch (const std::exception&) {
            }
            // A file that stays (held open, no rights) keeps its row and is named.
            if (!name.empty() && FileExists(store.EventFileNamePath(name))) {
                failed.push_back(name);
                continue;
            }
            for (int i = 0; i < items.Count(); ++i) {
                if (Sub(items[i], siFileName) != name) continue;
                lastIndex = i;
                items[i]->Delete();
                break;
            }
        }
        if (items.Count() > 0 && lastIndex >= 0) SelectListItem(items[std::min(lastIndex, items.Count() - 1)]);
        UpdateStatusBar();
        if (!failed.empty()) {
            for (const std::string& name : failed) FLogs.WriteSystemLog("Error Deleting Event File: " + name);
            scheduler::ShowInfoMessage("These events could not be deleted:" + NameList(failed), "Information",
                                       MB_OK, Handle());
        }
    }
    NotifyRunner();
}

void TfmReminder::DeleteAll1Click(TObject*) {
    if (scheduler::ShowInfoMessage("Delete ALL Scheduled Tasks/Reminders?", "Confirm", MB_YESNO, Handle()) != IDYES)
        return;
    // A search of its own: a refresh may be in the middle of one.
    scheduler::TEventList list;
    list.EventsDir = FEventsDir;
    list.FindAllEventFiles();
    std::vector<std::string> found = std::move(list.FoundFiles);
    std::vector<std::string> failed;
    for (const std::string& line : found) {
        std::string path, stamp;
        scheduler::TEventList::SplitFoundFile(line, path, stamp);
        if (!DeleteFileA(path.c_str()) && FileExists(path)) {
            failed.push_back(path.substr(path.find_last_of('\\') + 1));
            continue;
        }
        const std::string log = path + "_LOG.txt";
        if (FileExists(log)) DeleteFileA(log.c_str());
    }
    RefreshEventList(true, true);
    NotifyRunner();
    if (!failed.empty()) {
        for (const std::string& name : failed) FLogs.WriteSystemLog("Error Deleting Event File: " + name);
        scheduler::ShowInfoMessage("These events could not be deleted:" + NameList(failed), "Information", MB_OK,
                                   Handle());
    }
}

void TfmReminder::CopyEvent1Click(TObject*) {
    scheduler::TEventStore store = EventStore();
    std::vector<std::string> failed;
    std::vector<std::pair<std::string, std::string>> rows; // file, CronID
    for (TListItem* row : SelectedRows(ListView1)) rows.emplace_back(Sub(row, siFileName), Sub(row, siCronID));
    for (const auto& [name, cronText] : rows) {
        TDateTime cronID = 0;
        scheduler::TScheduleRec schedule;
        scheduler::TEventKeys keys;
        bool copied = false;
        try {
            copied = scheduler::TryStoredTextToDateTime(cronText, cronID) &&
                     store.GetRecord(cronID, schedule, keys) && store.SaveAsNewEvent(schedule, keys);
        } catch (const std::exception&) {
        }
        if (!copied) failed.push_back(name);
    }
    RefreshEventList(true, false);
    if (!failed.empty()) {
        for (const std::string& name : failed) FLogs.WriteSystemLog("Error Duplicating Event File: " + name);
        scheduler::ShowInfoMessage("These events could not be duplicated:" + NameList(failed), "Information", MB_OK,
                                   Handle());
    }
}

namespace {
// Enable or disable the selected rows. A row whose file was not changed shows
// what the file holds and is named afterwards, in one message for them all.
// False when no file was changed or a row ended the loop.
bool SetRowsEnabled(TfmReminder& form, bool enable) {
    scheduler::TEventStore store = form.EventStore();
    scheduler::TFailedChanges failed;
    bool changed = false;
    try {
        for (TListItem* row : SelectedRows(form.ListView1)) {
            TDateTime cronID = 0;
            // A row without a valid identity ends the loop, and the runner hears nothing.
            if (!scheduler::TryStoredTextToDateTime(Sub(row, siCronID), cronID)) {
                changed = false;
                break;
            }
            const scheduler::TCommitResult result = store.WriteEventEnabled(cronID, enable, false);
            if (result) {
                row->SetImageIndex(enable ? scheduler::liEnabled : scheduler::liDisabled);
                changed = true;
                continue;
            }
            const std::string path = store.EventFilePath(cronID);
            failed.Add(path, Sub(row, siTitle), result.Error);
            std::string stored;
            if (scheduler::ReadStoredKey(path, "Enabled", stored))
                row->SetImageIndex(stored != "0" ? scheduler::liEnabled : scheduler::liDisabled);
        }
    } catch (const std::exception&) {
        changed = false;
    }
    failed.Report(form.FLogs, enable ? "Error Enabling Event File: " : "Error Disabling Event File: ",
                  enable ? "These events could not be enabled:" : "These events could not be disabled:",
                  form.Handle());
    return changed;
}
} // namespace

void TfmReminder::EnableEvent1Click(TObject*) {
    if (!ListView1 || !ListView1->Selected()) return;
    if (SetRowsEnabled(*this, true)) NotifyRunner();
}

void TfmReminder::DisableEvent1Click(TObject*) {
    if (!ListView1 || !ListView1->Selected()) return;
    if (SetRowsEnabled(*this, false)) NotifyRunner();
}

void TfmReminder::ToggleEvent1Click(TObject* sender) {
    // F4 reaches here without the menu opening: the choice follows the
    // selection as it is now, not as the menu last showed it.
    PopupMenu1Popup(sender);
    if (EnableEvent1->Visible()) EnableEvent1Click(sender);
    else if (DisableEvent1->Visible()) DisableEvent1Click(sender);
    RefreshEventList(true, false);
}

void TfmReminder::PopupMenu1Popup(TObject*) {
    auto logItems = [this](bool enabled) {
        ViewEventLogfile1->SetEnabled(enabled);
        EventLogfile1->SetEnabled(enabled);
    };
    if (TabSheet4->TabVisible() && ListView1) {
        TListItem* row = ListView1->Selected();
        if (!row) {
            EnableEvent1->SetVisible(false);
            DisableEvent1->SetVisible(false);
            N11->SetVisible(false);
            logItems(false);
            return;
        }
        const bool enabled = scheduler::IsEnabledIcon(row->ImageIndex());
        DisableEvent1->SetVisible(enabled);
        EnableEvent1->SetVisible(!enabled);
        N11->SetVisible(true);
        logItems(FileExists(scheduler::EventLogFileName(FEventsDir, Sub(row, siFileName))));
        return;
    }
    logItems(!FSchedule.FileName.empty() &&
             FileExists(scheduler::EventLogFileName(FEventsDir, FSchedule.FileName)));
}

void TfmReminder::RefreshList1Click(TObject*) {
    FClosing = false;
    ReloadEventList();
}

void TfmReminder::ShowListFor(bool currentUserOnly) {
    FFilterActive = currentUserOnly;
    ListAllEvents1->SetChecked(!currentUserOnly);
    ListCurrentUserEvents1->SetChecked(currentUserOnly);
    TabSheet4->SetText(currentUserOnly ? "User Events" : "All Events");
    RefreshEventList(true, currentUserOnly);
}

void TfmReminder::ListAllEvents1Click(TObject*) {
    ShowListFor(false);
}

void TfmReminder::ListCurrentUserEvents1Click(TObject*) {
    ShowListFor(true);
}

void TfmReminder::RadioButton8Click(TObject*) {
    if (RadioButton8->Checked()) RefreshEventList(true, false);
}

void TfmReminder::RadioButton9Click(TObject*) {
    if (RadioButton9->Checked()) RefreshEventList(true, false);
}

static constexpr char RunNowLogHeading[] = "Error Marking Event File To Run Now: ";
static constexpr char RunNowHeading[] = "These events could not be marked to run now:";

void TfmReminder::RunNow(TObject*) {
    scheduler::TFailedChanges failed;
    try {
        if (FPrefs.MinimizeOnRunNow) Application->Minimize();
        if (ListView1 && (TabSheet4->TabVisible() || ActiveControl() == ListView1)) {
            std::vector<TListItem*> rows = SelectedRows(ListView1);
            for (size_t i = 0; i < rows.size(); ++i) {
                TDateTime cronID = 0;
                // Ends the command there: the rows before it stay marked.
                if (!scheduler::TryStoredTextToDateTime(Sub(rows[i], siCronID), cronID)) {
                    failed.Report(FLogs, RunNowLogHeading, RunNowHeading, Handle());
                    return;
                }
                const std::string file = Sub(rows[i], siFileName);
                // A file that went is skipped without a word; the next refresh drops its row.
                if (const auto result = scheduler::MarkRunNow(FEventsDir, file, scheduler::rnRunNow);
                    !result && result.Error != scheduler::TCommitError::Missing)
                    failed.Add(FEventsDir + "\\" + file, Sub(rows[i], siTitle), result.Error);
                PageControl1->SetActivePage(TabSheet4);
                // The last row stays selected.
                if (i + 1 < rows.size()) rows[i]->SetSelected(false);
            }
        } else {
            // The event runs as the operator sees it: a save that failed (and said so) runs nothing.
            if (FRecordChanged && !SaveEvent(false)) return;
            // An event never saved (or whose file went) has no file to mark, and nothing to say.
            if (const auto result = scheduler::MarkRunNow(FEventsDir, FEventFileName, scheduler::rnRunNow);
                !result && result.Error != scheduler::TCommitError::Missing)
                failed.Add(FEventsDir + "\\" + FEventFileName, Edit1->Text(), result.Error);
        }
        FNewEventMode = false;
        scheduler::NotifyRunNow(FEventsDir, FTitle);
    } catch (const std::exception&) {
    }
    failed.Report(FLogs, RunNowLogHeading, RunNowHeading, Handle());
}

void TfmReminder::SpeedButton8Click(TObject*) {
    if (!ListView1) return;
    if (ListView1->Visible()) ListView1->SetFocus();
    if (ListView1->SelCount() != 1) return;
    BitBtn4->SetEnabled(true);
    TListItem* row = ListView1->Selected();
    const int index = row->Index();
    if (index == 0) return;
    TListItem* copy = ListView1->Items().Insert(index - 1);
    copy->SetCaption(row->Caption());
    for (int i = 0; i < siSubItems; ++i) copy->SubItems().Add(Sub(row, i));
    copy->SetImageIndex(row->ImageIndex());
    row->Delete();
    SelectListItem(copy);
    UpdateStatusBar();
}

void TfmReminder::SpeedButton9Click(TObject*) {
    if (!ListView1) return;
    if (ListView1->Visible()) ListView1->SetFocus();
    if (ListView1->SelCount() != 1) return;
    BitBtn4->SetEnabled(true);
    TListItem* row = ListView1->Selected();
    const int index = row->Index();
    if (index + 1 >= ListView1->Items().Count()) return;
    TListItem* copy = ListView1->Items().Insert(index + 2);
    copy->SetCaption(row->Caption());
    for (int i = 0; i < siSubItems; ++i) copy->SubItems().Add(Sub(row, i));
    copy->SetImageIndex(row->ImageIndex());
    row->Delete();
    SelectListItem(copy);
    UpdateStatusBar();
}

void TfmReminder::BitBtn4Click(TObject*) {
    SaveEventOrder();
    FSortColumn = -1;
    FSortDirection = 0;
    FPrefs.SortColumn = FSortColumn;
    FPrefs.SortDirection = FSortDirection;
    PreferencesFile().SaveSortColumn(FSortColumn, FSortDirection);
    BitBtn4->SetEnabled(false);
    if (ListView1 && ListView1->Visible()) ListView1->SetFocus();
}

void TfmReminder::SaveEventOrder() {
    if (!ListView1) return;
    constexpr int siPosition = 8;
    TListItems& items = ListView1->Items();
    scheduler::TFailedChanges failed;
    try {
        for (int i = 0; i < items.Count() && i < scheduler::MaxOrderedRows; ++i) {
            const std::string position = scheduler::PositionText(i + 1);
            const std::string path =
                FEventsDir + "\\" + scheduler::CronTextToFileName(Sub(items[i], siCronID)) + ".INI";
            if (!FileExists(path)) continue;
            if (const auto result = scheduler::WriteEventFileKeys(path, {{"Position", position}}); !result) {
                // The row keeps the position its file still holds.
                failed.Add(path, Sub(items[i], siTitle), result.Error);
                continue;
            }
            // The row shows the order it was saved in: a refresh never rewrites
            // a row's position, and the saved-order sort reads it from here.
            items[i]->SubItems().Put(siPosition, position);
        }
    } catch (const std::exception&) {
    }
    failed.Report(FLogs, "Error Saving Event Order: ", "The order of these events could not be saved:", Handle());
}
