// The Event page (TabSheet1): the event-type combo, the title and the type
// panels, the transfer of an event between the file and the controls, save and
// delete of the edited event.
#include "unmain.h"

#include "ChangeFailures.h"

#include "core/AppGlobalWin.h"
#include "core/Processes.h"
#include "core/EventTexts.h"
#include "core/ScheduleTypes.h"
#include "core/SettingsFiles.h"
#include "core/Startup.h"

#include "rtl/DateUtils.h"

#include <cctype>

using namespace vcl;

// Builds the Event page and moves one event between its event file and the editor's controls.
// CreateEventPage makes the type combo, title and enabled box, binds the frame's Save and Delete
// items, then builds the type and sequence panels. ComboBox8Change shows the one panel that
// matches the chosen type. GetRecord reads the event for FSchedule.CronID into FSchedule and
// FEventKeys and fills the controls; SaveEvent pulls the controls back through ControlsToRecord
// and writes them with the store. While FLoadProblem is set SaveEvent refuses to write, and
// FRecordChanged tracks unsaved edits between a load and a save.
void TfmReminder::CreateEventPage() {
    TabSheet1 = new TTabSheet(PageControl1);
    TabSheet1->SetText("Event");

    Panel2 = new TPanel(TabSheet1);
    Panel2->SetBounds(0, 0, 674, 64);
    Panel2->SetAlign(alTop);
    Panel2->SetBevelOuter(bvNone);
    Label1 = new TLabel(Panel2);
    Label1->SetCaption("Event Type");
    Label1->SetBounds(8, 8, 120, 13);
    ComboBox8 = new TComboBox(Panel2);
    ComboBox8->SetStyle(csDropDownList);
    ComboBox8->SetBounds(8, 24, 200, 21);
    // The combo's text, not its index, carries the type: ComboBox8Change turns the chosen item
    // back into a cron type with CronTypeFromEditorItem.
    for (const std::string& item : scheduler::CronTypeEditorItems()) ComboBox8->Items().Add(item);
    ComboBox8->OnChange = Bind(this, &TfmReminder::ComboBox8Change);
    Label2 = new TLabel(Panel2);
    Label2->SetCaption("Title");
    Label2->SetBounds(220, 8, 120, 13);
    Edit1 = new TEdit(Panel2);
    Edit1->SetBounds(220, 24, 300, 21);
    Edit1->OnChange = Bind(this, &TfmReminder::Edit1Change);
    CheckBox1 = new TCheckBox(Panel2);
    CheckBox1->SetCaption("Event is &Enabled");
    CheckBox1->SetBounds(532, 26, 130, 17);
    // The box starts checked, and its OnClick shares Edit1Change, so toggling it marks the record
    // as changed.
    CheckBox1->SetChecked(true);
    CheckBox1->OnClick = Bind(this, &TfmReminder::Edit1Change);

    // The editor's commands on the frame's items (the list's Delete runs through here too).
    Save2->OnClick = Bind(this, &TfmReminder::Save1Click);
    // The Delete menu item and tool button share ToolButton4Click, which deletes the list's
    // selection when the list page shows or the list has focus, and the edited event otherwise.
    Delete1->OnClick = Bind(this, &TfmReminder::ToolButton4Click);
    ToolButton4->OnClick = Bind(this, &TfmReminder::ToolButton4Click);

    CreateTypePanels();
    CreateSequencePanel();
}

// Fills the controls from FSchedule and FEventKeys, one section after another: schedule, type
// keys, sequence, advanced keys, run-as keys.
void TfmReminder::RecordToControls() {
    ScheduleToControls();
    TypeKeysToControls();
    SequenceToControls();
    AdvancedKeysToControls();
    RunAsKeysToControls();
}

// The && chain stops at the first section that returns false, so later sections are not read and
// SaveEvent treats the whole record as not taken.
bool TfmReminder::ControlsToRecord() {
    return ControlsToSchedule() && ControlsToTypeKeys() && ControlsToSequence() && ControlsToAdvancedKeys() &&
           ControlsToRunAsKeys();
}

// Every combo listed starts on its first item, and both pickers start on today. The schedule time
// is one minute before now: at 10:30:00 it is set to 10:29:00.
void TfmReminder::InitEditorControls() {
    for (TComboBox* combo : {ComboBox8, ComboBox9, ComboBox10, ComboBox11, ComboBox19, ComboBox20})
        combo->SetItemIndex(0);
    DateTimePicker1->SetDateTime(Date());
    DateTimePicker2->SetDateTime(Date());
    SetScheduleTime(Now() - EncodeTime(0, 1, 0, 0));
}

void TfmReminder::PrepareEditorOnShow() {
    // A one-shot reminder shows as not scheduled; saving keeps its code.
    if (FSchedule.RepeatType == scheduler::rtOneShotReminder) SelectScheduleType(scheduler::rtNotScheduled);
    // What this version of Windows cannot do is offered greyed.
    if (!scheduler::IsNtFamily()) {
        RadioButton16->SetEnabled(false);
        // Windows 9x has no services: an event cannot wait for one to start.
        const int item = ComboBox9->Items().IndexOf(scheduler::RepeatTypeEditorItem(scheduler::rtOnServiceStart));
        // The service-start item is removed only if it is present and not the current selection,
        // so an event already set to it keeps its choice.
        if (item >= 0 && item != ComboBox9->ItemIndex()) ComboBox9->Items().Delete(item);
    }
    CheckBox104->SetVisible(false);
    if (scheduler::OsVersionCode >= 60) {
        // A service cannot type into the logon box of these versions.
        RadioButton22->SetCaption("Unlock Computer (Not available on this version of Windows)");
        RadioButton20->SetCaption("Logon Computer (Not available on this version of Windows)");
        RadioButton22->SetEnabled(false);
        RadioButton20->SetEnabled(false);
    }
    FUserName = scheduler::CurrentUserName();
    // The current user's name fills the field only when it is empty, so a name loaded from the
    // event stays.
    if (Edit35->Text().empty()) Edit35->SetText(FUserName);
    if (IsListWindow()) return;
    // With no type chosen, every type panel is hidden; with no schedule type chosen, the schedule
    // groups are hidden.
    if (ComboBox8->ItemIndex() < 0) ShowTypePanel(nullptr);
    if (ComboBox9->ItemIndex() < 0) HideScheduleGroups();
}

bool TfmReminder::PasswordMismatchRefusesClose() {
    // A close is refused while the type passwords do not match.
    return TypePasswordsMismatch();
}

// An unknown type gives nullptr, which ShowTypePanel takes as "hide every panel".
TPanel* TfmReminder::TypePanel(int cronType) const {
    switch (cronType) {
    case scheduler::ctRunApplication: return Panel9;
    case scheduler::ctPopupReminder: return Panel3;
    case scheduler::ctWindowWatcher: return Panel10;
    case scheduler::ctProcessWatcher: return Panel20;
    case scheduler::ctFileWatcher: return Panel6;
    case scheduler::ctServiceWatcher: return Panel15;
    case scheduler::ctShutdownRestart: return Panel14;
    case scheduler::ctLogoffLogon: return Panel13;
    case scheduler::ctLockUnlock: return Panel17;
    case scheduler::ctWakeup: return Panel22;
    case scheduler::ctSendEmail: return Panel21;
    case scheduler::ctSequence: return Panel18;
    case scheduler::ctEnableDisable: return Panel19;
    default: return nullptr;
    }
}

// The chosen panel is shown first, then every other visible one is hidden; null entries are
// skipped, so panels that were never made do no harm.
void TfmReminder::ShowTypePanel(TPanel* panel) {
    if (panel) {
        panel->SetVisible(true);
        panel->BringToFront();
    }
    for (TPanel* other : {Panel9, Panel3, Panel10, Panel20, Panel6, Panel15, Panel14, Panel13, Panel17, Panel22,
                          Panel21, Panel18, Panel19})
        if (other && other != panel && other->Visible()) other->SetVisible(false);
}

void TfmReminder::ComboBox8Change(TObject*) {
    // A change of type counts as an edit only once a title exists, so picking a type on a blank
    // new event leaves it unchanged.
    if (!Edit1->Text().empty()) FRecordChanged = true;
    if (ComboBox8->ItemIndex() < 0) {
        ShowTypePanel(nullptr);
        return;
    }
    const int type = scheduler::CronTypeFromEditorItem(ComboBox8->Text());
    ShowTypePanel(TypePanel(type));
    // The window watcher's panel replays ComboBox2's change handler once it is shown.
    if (type == scheduler::ctWindowWatcher) ComboBox2Change(ComboBox2);
    if (type == scheduler::ctLogoffLogon && FNewEventMode && CheckBox74) {
        // A logon needs the runner before the logon box: the preference goes with the event.
        if (!CheckBox74->Checked()) CheckBox74->SetChecked(true);
        // FPrefsChanged makes SaveEvent's SaveChangedPreferences hook write the preferences along
        // with the event.
        FPrefsChanged = true;
    }
}

bool TfmReminder::GetRecord() {
    const scheduler::TEventStore store = EventStore();
    const bool found = store.GetRecord(FSchedule.CronID, FSchedule, FEventKeys);
    // A missing file is not a load problem. Any other failed read is noted, and the controls keep
    // what they held.
    if (!found && store.LastReadError != scheduler::TCommitError::Missing) {
        NoteLoadProblem(store);
    } else if (FSchedule.CronID != 0) {
        RecordToControls();
        if (FSchedule.CronType == scheduler::ctPopupReminder) LoadMessageText(scheduler::LinesToText(FEventKeys.Text));
    }
    // Cleared in every case: filling the controls fires their change handlers.
    FRecordChanged = false;
    return found;
}

void TfmReminder::NoteLoadProblem(const scheduler::TEventStore& store) {
    const scheduler::TCommitError why = store.LastReadError;
    // None and Missing return with nothing logged and FLoadProblem unchanged. Any other reason is
    // logged and kept for SayLoadProblem and SaveEvent.
    if (why == scheduler::TCommitError::None || why == scheduler::TCommitError::Missing) return;
    FLogs.WriteSystemLog("Error Loading Event File: " + store.LastReadPath + ": " +
                         scheduler::LoadFailureReason(why));
    FLoadProblem = scheduler::LoadFailureText(store.LastReadPath, why);
}

bool TfmReminder::SayLoadProblem() {
    if (FLoadProblem.empty()) return false;
    scheduler::ShowInfoMessage("The event was not loaded.\r\r" + FLoadProblem, "Information", MB_OK,
                               Handle());
    // A list window stays open after the message; an editor window closes, since it holds no
    // event.
    if (!IsListWindow()) Close();
    return true;
}

bool TfmReminder::SaveEvent(bool notify) {
    // Cleared so that a reason from an earlier save is not shown again.
    FSaveProblem.clear();
    if (!FLoadProblem.empty()) {
        // Nothing was loaded: a save would write the window's defaults over the event.
        scheduler::ShowInfoMessage("The event was not saved.\r\r" + FLoadProblem, "Information", MB_OK,
                                   Handle());
        return false;
    }
    bool taken = false;
    try {
        taken = ControlsToRecord();
    } catch (const std::exception& e) {
        FSaveProblem = e.what();
    }
    // A false result without an exception gets the generic reason; an exception's own text is
    // kept.
    if (!taken) {
        // Nothing was written: the changes stay in the window, still unsaved.
        if (FSaveProblem.empty()) FSaveProblem = "A field of the event holds a value that cannot be stored.";
        scheduler::ShowInfoMessage("The event was not saved.\r\r" + FSaveProblem, "Information", MB_OK, Handle());
        return false;
    }

    scheduler::TEventStore store = EventStore();
    // The && keeps SavePreferences from running unless the preferences were changed.
    store.SaveChangedPreferences = [this] { return FPrefsChanged && SavePreferences(); };
    // Written with the event (perhaps more than once): the last outcome is said after the save.
    scheduler::TCommitError shutdownError = scheduler::TCommitError::None;
    // Captured by reference: each call overwrites shutdownError, and it is read once SaveEvent
    // returns.
    store.SaveShutdownPreferences = [this, &shutdownError] {
        PreferencesFile().SaveShutdownPreferences(FPrefs.Shutdown, &shutdownError);
    };
    if (!store.SaveEvent(FSchedule.CronID, FSchedule, FEventKeys, notify)) {
        const std::string path = store.EventFilePath(FSchedule.CronID);
        FSaveProblem = "Vantick could not write the event file " + path + ".";
        // Held open by another program or marked read-only, the folder is not the one to check.
        const scheduler::TCommitError why = scheduler::JudgeFailedChange(path, store.LastSaveError);
        std::string advice = "Please check that the Events folder can be written to.";
        // For Refused and Missing the folder advice stays. Any other reason replaces it with its
        // own text plus a full stop, first letter raised, so the appended "." keeps advice[0]
        // valid.
        if (why != scheduler::TCommitError::Refused && why != scheduler::TCommitError::Missing) {
            advice = scheduler::CommitErrorText(why) + ".";
            advice[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(advice[0])));
        }
        scheduler::ShowInfoMessage("The event was not saved.\r\r" + FSaveProblem + "\r" + advice, "Information", MB_OK,
                                   Handle());
        return false;
    }
    // Reached only after the event is written; the window now counts as unsaved-free.
    FEventFileName = FSchedule.FileName;
    FRecordChanged = false;
    // The event is saved either way, so the method still returns true after reporting the shutdown
    // settings.
    if (shutdownError != scheduler::TCommitError::None)
        scheduler::ShowInfoMessage("The event was saved, but its On Shutdown Settings were not.\r\r" +
                                       scheduler::SettingsFailureText(PreferencesFile().FileName(), shutdownError),
                                   "Information", MB_OK, Handle());
    return true;
}

void TfmReminder::Save1Click(TObject*) {
    // On the list page, or with the list focused, Save does nothing.
    if (TabSheet4->TabVisible() || (ListView1 && ActiveControl() == ListView1)) return;
    SaveEvent(true);
}

void TfmReminder::ToolButton4Click(TObject*) {
    if (TabSheet4->TabVisible() || (ListView1 && ActiveControl() == ListView1)) {
        DeleteListEvents();
        return;
    }
    // Anything but Yes leaves the event untouched; the prompt names the event's title.
    if (scheduler::ShowInfoMessage("Delete current record? " + Edit1->Text(), "Confirm", MB_YESNO, Handle()) !=
        IDYES)
        return;
    // An event never saved has no file to delete.
    if (FSchedule.CronID != 0) EventStore().DeleteEvent(FSchedule.CronID);
    // Cleared before Close, so the deleted event no longer counts as holding unsaved edits.
    FRecordChanged = false;
    Close();
}
