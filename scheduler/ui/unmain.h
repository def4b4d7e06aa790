// The scheduler's main form. One class serves every window of the program (the
// event list, an event's editor, the preferences, all pages, the editor behind a
// reminder); the role comes from the command line. Its code is split by page and
// concern over the files unmain*.cpp (see docs/ARCHITECTURE.md, "Scheduler
// windows"): each page declares its controls in its own group below and creates
// them in its own file.
#pragma once

#include "ModeLetters.h"

#include "core/EventKeys.h"
#include "core/Logs.h"
#include "core/Preferences.h"
#include "core/ScheduleRec.h"
#include "core/EventRows.h"
#include "core/EventList.h"
#include "core/EventStore.h"

#include "helprouter/HelpRouter.h"
#include "spin/Spin.h"
#include "win/Buttons.h"
#include "win/ComCtrls.h"
#include "win/Dialogs.h"
#include "win/ExtCtrls.h"
#include "win/ImgList.h"
#include "win/Forms.h"
#include "win/ListViews.h"
#include "win/Menus.h"
#include "win/StdCtrls.h"
#include "win/TreeViews.h"
#include "rtl/StringList.h"

#include <windows.h>

#include <memory>
#include <utility>
#include <string>
#include <vector>

class TSaveState;
namespace scheduler {
class TStartup;
class TRunnerServices;
} // namespace scheduler

// The main form's base: a caption, system menu and minimise box always; a
// sizing frame only for a plain start (the list window), so that windows
// started with arguments keep their designed size.
class TfmMainNew : public vcl::TForm {
  public:
    TfmMainNew(vcl::TComponent* owner, bool sizeable);

  protected:
    void CreateParams(vcl::TCreateParams& params) override;

  private:
    bool sizeable_;
};

class TfmReminder : public TfmMainNew {
  public:
    // The request is fixed for the life of the form: it is the process's role.
    TfmReminder(vcl::TComponent* owner, const TStartRequest& request);
    ~TfmReminder() override;

    // ---- life cycle (unmain.cpp) ----
    void FormCreate(vcl::TObject* sender);
    void FormShow(vcl::TObject* sender);
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void FormDestroy(vcl::TObject* sender);
    void Timer1Timer(vcl::TObject* sender);
    void Timer2Timer(vcl::TObject* sender);
    void Timer3Timer(vcl::TObject* sender);

    // ---- roles (unmainRoles.cpp) ----
    TWindowRole Role() const { return request_.Role; }
    const TStartRequest& Request() const { return request_; }
    // 1 list, 2 editor, 3 preferences: tool buttons and menu items per mode.
    void SetWindowMode(int mode);
    bool IsListWindow() const; // the caption holds " - List"

    // ---- frame: menus, tool bar, status bar, commands (unmainFrame.cpp) ----
    void ToolButton2Click(vcl::TObject* sender);  // New Event
    void ToolButton3Click(vcl::TObject* sender);  // Save and Exit
    void ToolButton8Click(vcl::TObject* sender);  // Show All Events List
    void ToolButton10Click(vcl::TObject* sender); // Exit
    void ToolButton13Click(vcl::TObject* sender); // About
    void ToolButton14Click(vcl::TObject* sender); // Help
    void ToolButton16Click(vcl::TObject* sender); // Preferences
    void Preferences1Click(vcl::TObject* sender);
    void Exit1Click(vcl::TObject* sender);
    void Edit1Change(vcl::TObject* sender); // the editors' shared change handler
    // Brings the window of that caption to the front, or starts it with the letter.
    void ShowOtherWindow(const std::string& caption, const std::string& letter);
    // Another process of the program in the role of the letter.
    void RunSchedulerWindow(const std::string& letter, const std::string& argument);
    // The help topic of the current page, and the router's fallback to WinHelp.
    std::string CurrentHelpTopic() const;
    bool ShowHelpTopic(const std::string& topic);
    void SayHelpNotShown(const std::string& firstFile);
    // A document or web address opened with its associated program; when
    // nothing opens it, a box says so, naming it.
    void OpenOrSay(const std::string& file, const std::string& showCode = "");

    // ---- messages: WndProc, Esc (unmainMessages.cpp) ----

    // ---- runner, services and start-up entries (unmainStartup.cpp) ----
    // The "INSTALL" start: creates and starts the runner's services.
    void InstallServicesAtFirstRun();
    // "/UNINSTALL": services, the runner's window, start-up entries. The
    // returned lines say what could not be removed (empty when all went).
    std::vector<std::string> UninstallEverything();

    // ---- All Events page: the event list (unmainList.cpp) ----
    void CreateListView();
    // Brings the list in step with the Events folder: unchanged files are not
    // read again (unless rereadAll), changed ones rewrite their row, rows of
    // vanished files go. False when more files remain than the quick pass reads.
    bool RefreshEventList(bool loadAll, bool rereadAll);
    // One pass of it, while FRefreshBusy is held; rewriteAll rewrites every
    // item read, changed or not.
    bool RefreshEventListOnce(bool loadAll, bool rereadAll, bool rewriteAll = false);
    void AddListColumns();
    void AddListRow(const scheduler::TEventInfo& row);
    void SortEventList();
    int ListView1Compare(vcl::TListItem* a, vcl::TListItem* b) const;
    void ListView1ColumnClick(vcl::TObject* sender, vcl::TListColumn* column);
    void ListView1Click(vcl::TObject* sender);
    void ListView1AdvancedCustomDrawItem(vcl::TListItem* item);
    void SelectAll1Click(vcl::TObject* sender);
    // Selects the (first) row of that file; false when none.
    bool SelectRowByFileName(const std::string& fileName);
    // Selects the row of FSelectedCronID (row 0 when none is remembered).
    void ReselectByCronID();
    void UpdateStatusBar();
    // RefreshEventList(false, true), then the rest when the quick pass stopped early.
    void ReloadEventList();
    void ListView1DblClick(vcl::TObject* sender);
    void ListView1KeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void ListView1SelectItem(vcl::TObject* sender, vcl::TListItem* item, bool selected);
    void StatusBar1DblClick(vcl::TObject* sender);
    // Title column and the order buttons and clock after the form's width.
    void LayoutListColumns();
    // The width that shows column 0, 2 or 3 whole, caption and cells.
    int ListColumnContentWidth(int column);
    void Splitter1Moved(vcl::TObject* sender);
    // The information panel's two lines for the selected row.
    void DescribeSelectedEvent();
    // The same, once the messages already queued (the rest of a selection's
    // changes) are handled: a posted UM_DESCRIBESELECTED.
    void DescribeWhenSettled();
    static constexpr UINT UM_DESCRIBESELECTED = WM_APP + 0x101;
    void EventInformation1Click(vcl::TObject* sender);

    // ---- list commands (unmainListCommands.cpp) ----
    void BindListCommands();
    // The list's Delete over the selected rows (the editor's Delete runs it in the list role).
    void DeleteListEvents();
    void Open1Click(vcl::TObject* sender);   // Edit
    void Delete2Click(vcl::TObject* sender); // Delete (asks first)
    void DeleteAll1Click(vcl::TObject* sender);
    void CopyEvent1Click(vcl::TObject* sender); // Duplicate
    void EnableEvent1Click(vcl::TObject* sender);
    void DisableEvent1Click(vcl::TObject* sender);
    void ToggleEvent1Click(vcl::TObject* sender);
    void PopupMenu1Popup(vcl::TObject* sender);
    void RefreshList1Click(vcl::TObject* sender);
    void ListAllEvents1Click(vcl::TObject* sender);
    void ListCurrentUserEvents1Click(vcl::TObject* sender);
    // The list filter: "All Events" or the current user's only.
    void ShowListFor(bool currentUserOnly);
    // Run Now: the selected rows in the list, the edited event in an editor.
    void RunNow(vcl::TObject* sender);
    void SpeedButton8Click(vcl::TObject* sender); // Move Event Up
    void SpeedButton9Click(vcl::TObject* sender); // Move Event Down
    void BitBtn4Click(vcl::TObject* sender);      // Save Event Order
    void RadioButton8Click(vcl::TObject* sender);
    void RadioButton9Click(vcl::TObject* sender);
    void SaveEventOrder();

    // ---- section browser (unmainSections.cpp) ----
    void CreateSectionBrowser();
    // Whether a row passes the section filter.
    bool EventMatchesSection(const scheduler::TEventInfo& row) const;
    // The reference of the section selected in the section browser ("" for none).
    std::string SelectedSectionRef() const;
    // Fills an empty, visible tree (fixed nodes, then Sections.ini's sections by
    // caption), resets stale section references of the rows, collapses the tree
    // and selects its first node.
    void RebuildSectionTree();
    // Filters or unfilters the list for the selected node.
    void ApplySectionFilter();
    // Rows without a reference show "0"; a reference that names no known
    // section becomes "0" in the row and in its event file.
    void ResetStaleSectionRefs();
    // The caption dialog over the selected node's caption ("" when none).
    std::string AskSectionCaption();
    // A change of Sections.ini that was not made: a line in the system log and
    // a box that says what and why.
    void SaySectionsNotChanged(const std::string& what, scheduler::TCommitError error);
    void EventCategoriesList1Click(vcl::TObject* sender);
    void ToolButton25Click(vcl::TObject* sender);
    void TreeView1MouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x,
                            int y);
    void TreeView1Change(vcl::TObject* sender, vcl::TTreeNode* node);
    void TreeView1DragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState state,
                           bool& accept);
    void TreeView1DragDrop(vcl::TObject* sender, vcl::TObject* source, int x, int y);
    void PopupMenu3Popup(vcl::TObject* sender);
    void NewSection1Click(vcl::TObject* sender);
    void Rename1Click(vcl::TObject* sender);
    void Delete3Click(vcl::TObject* sender);

    // ---- export, backup, restore, shortcut, logs (unmainListFiles.cpp) ----
    void BindListFileCommands();
    void ToolButton6Click(vcl::TObject* sender); // Export List to File
    void ExportEventList1Click(vcl::TObject* sender);
    // The list's rows in displayed order as CSV; false when the file could not be written.
    bool ExportListToCsv(const std::string& path);
    void BackupEvents1Click(vcl::TObject* sender);
    void RestoreEvents1Click(vcl::TObject* sender);
    // Whether the folder is the Events folder itself (compared as canonical paths).
    bool IsEventsFolder(const std::string& folder) const;
    void CreateRunNowDesktopShortcut1Click(vcl::TObject* sender);
    // Opens the log of the selected row (list page) or of the edited event.
    void ViewEventLog1Click(vcl::TObject* sender);
    void EventLogfile1Click(vcl::TObject* sender);

    // ---- Event page (unmainEditor.cpp) ----
    void ComboBox8Change(vcl::TObject* sender);
    // FSchedule and FEventKeys to every page's controls, and back; each page
    // moves its own keys (ScheduleToControls, TypeKeysToControls, ...).
    void RecordToControls();
    bool ControlsToRecord();
    // Loads the event FSchedule.CronID into the controls; false when it cannot.
    // A file that is there but cannot be read whole loads nothing and leaves
    // FLoadProblem: the window then saves nothing (no defaults over the
    // event, no new event in its place), says so once shown and closes.
    bool GetRecord();
    // After a load through the store failed: FLoadProblem from its reason (a
    // missing file is no problem: the event is gone).
    void NoteLoadProblem(const scheduler::TEventStore& store);
    // Says FLoadProblem and closes the window (a list window stays); false when there is none.
    bool SayLoadProblem();
    // Saves the controls as the event FSchedule.CronID (with runner notice when
    // notify); false when the save failed.
    bool SaveEvent(bool notify);
    void Save1Click(vcl::TObject* sender);
    // Shows that type panel alone below the header (none: the header alone).
    void ShowTypePanel(vcl::TPanel* panel);
    // The panel of an event type (CronType); nullptr when it has none or is not made yet.
    vcl::TPanel* TypePanel(int cronType) const;
    // Delete: the list's Delete in the list roles, else the edited event, then closing.
    void ToolButton4Click(vcl::TObject* sender);

    // ---- Schedule page (unmainSchedule.cpp) ----
    void ComboBox9Change(vcl::TObject* sender);
    void ScheduleToControls();
    bool ControlsToSchedule();
    void HideScheduleGroups();
    // Selects the combo's item of that schedule type (none for a type without
    // one, such as "Every Week") and lays the page out.
    void SelectScheduleType(int repeatType);
    void RadioButton10Click(vcl::TObject* sender); // "Date"
    void RadioButton6Click(vcl::TObject* sender);  // "Select Days"
    void RadioButton12Click(vcl::TObject* sender); // "Specific Time"
    void RadioButton11Click(vcl::TObject* sender); // "Select Hours and Minutes"
    void RadioButton1Click(vcl::TObject* sender);  // "Dates"
    void RadioButton7Click(vcl::TObject* sender);  // "The"
    void RadioButton2Click(vcl::TObject* sender);  // "Every Hour"
    void RadioButton3Click(vcl::TObject* sender);  // "Selected Hours"
    void RadioButton4Click(vcl::TObject* sender);  // "Every Minute"
    void RadioButton5Click(vcl::TObject* sender);  // "Selected Minutes"
    void SpinEdit18Change(vcl::TObject* sender);
    void SpinEdit4Change(vcl::TObject* sender);
    void SpinEdit18Exit(vcl::TObject* sender);
    void SpinEdit19Exit(vcl::TObject* sender);
    void Edit16Change(vcl::TObject* sender);
    void Edit17Change(vcl::TObject* sender);
    void Edit18Change(vcl::TObject* sender);
    void Edit16Exit(vcl::TObject* sender);
    void Edit17Exit(vcl::TObject* sender);
    void Edit18Exit(vcl::TObject* sender);
    void ComboBox19Change(vcl::TObject* sender);
    void ComboBox20Change(vcl::TObject* sender);
    void ComboBox11Change(vcl::TObject* sender);
    void Button8Click(vcl::TObject* sender);      // "&Now"
    void Button9Click(vcl::TObject* sender);      // "&Today" of "Date"
    void Button10Click(vcl::TObject* sender);     // "&Today" of the start date
    void SpeedButton7Click(vcl::TObject* sender); // calendar of "Date"
    void SpeedButton4Click(vcl::TObject* sender); // calendar of the start date
    void ToolButton19Click(vcl::TObject* sender); // "What's this?" of the three lists
    void SetScheduleDate(vcl::TDateTime dateTime);
    void SetScheduleTime(vcl::TDateTime dateTime);
    // Check-box groups as bit sets (bit 0 the first box); Set... clears the group first.
    static uint16_t GetCheckBits(const std::vector<vcl::TCheckBox*>& boxes);
    static void SetCheckBits(const std::vector<vcl::TCheckBox*>& boxes, uint16_t bits);
    uint16_t GetDayBits() const;
    uint16_t GetMonthBits() const;
    void SetDayChecks(uint16_t bits);
    void SetMonthChecks(uint16_t bits); // keeps FRecordChanged as it was
    void SetAllDayChecks(bool checked);
    void SetAllMonthChecks(bool checked);

    // ---- event-type pages (unmainTypes.cpp) ----
    void CreateTypePanels();
    void TypeKeysToControls();
    bool ControlsToTypeKeys();
    void LoadMessageText(const std::string& text);
    // The logon or unlock page of the chosen type holds a confirmation that
    // differs from its password: says so, empties both and focuses the password.
    bool TypePasswordsMismatch();
    // The watchers' consistency rules: an action the criteria rule out is
    // corrected, with a message.
    void ValidateWatcherActions();
    // "Choose Event...": the picked event goes into the display and the hidden
    // link fields; the edited event itself is refused.
    void ChooseRunEvent(vcl::TEdit* display);
    // The system tool the picker runs for processes and services; the picker's
    // own when empty (tests give fixture output here).
    std::function<int(const std::string& file, const std::string& params)> PickerTool;
    // Handlers of the type pages.
    void SpeedButton1Click(vcl::TObject* sender);
    void ToolButton1Click(vcl::TObject* sender);
    void Edit3Exit(vcl::TObject* sender);
    void Edit5Change(vcl::TObject* sender);
    void ComboBox7Change(vcl::TObject* sender);
    void ComboBox7Exit(vcl::TObject* sender);
    void ToolButton7Click(vcl::TObject* sender);
    void ToolButton12Click(vcl::TObject* sender);
    void ToolButton24Click(vcl::TObject* sender);
    void ComboBox2Change(vcl::TObject* sender);
    void ComboBox3Change(vcl::TObject* sender);
    void ComboBox4Change(vcl::TObject* sender);
    void ComboBox16Change(vcl::TObject* sender);
    void ComboBox18Change(vcl::TObject* sender);
    void ComboBox23Change(vcl::TObject* sender);
    void CheckBox68Click(vcl::TObject* sender);
    void RadioButton25Click(vcl::TObject* sender);
    void RadioButton26Click(vcl::TObject* sender);
    void Button19Click(vcl::TObject* sender);
    void Button20Click(vcl::TObject* sender);
    void Button21Click(vcl::TObject* sender);
    void Button22Click(vcl::TObject* sender);
    void Button24Click(vcl::TObject* sender);
    void RadioButton15Click(vcl::TObject* sender);
    void RadioButton16Click(vcl::TObject* sender);
    void ComboBox25Change(vcl::TObject* sender);
    void CheckBox65Click(vcl::TObject* sender);
    void CheckBox66Click(vcl::TObject* sender);
    void RadioButton19Click(vcl::TObject* sender);
    void RadioButton20Click(vcl::TObject* sender);
    void Edit26Exit(vcl::TObject* sender);
    void RadioButton21Click(vcl::TObject* sender);
    void RadioButton22Click(vcl::TObject* sender);
    void Edit29Exit(vcl::TObject* sender);
    void RadioButton23Click(vcl::TObject* sender);
    void RadioButton24Click(vcl::TObject* sender);
    void Edit55Click(vcl::TObject* sender);
    void Edit45Exit(vcl::TObject* sender);
    void ToolButton21Click(vcl::TObject* sender);

    // ---- sequence page (unmainSequence.cpp) ----
    void CreateSequencePanel();
    void SequenceToControls();
    bool ControlsToSequence();
    void Button17Click(vcl::TObject* sender); // Add Event
    void Button18Click(vcl::TObject* sender); // Add Command
    void ListView2DblClick(vcl::TObject* sender);
    void ListView2KeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void BitBtn1Click(vcl::TObject* sender); // Move Event Up
    void BitBtn2Click(vcl::TObject* sender); // Move Event Down
    void BitBtn3Click(vcl::TObject* sender); // Delete Event
    // Links the "Wait until previous application closes" steps again (also
    // after another page's "Choose Event...").
    void RelinkWaitSteps();

    // ---- Advanced page (unmainAdvanced.cpp) ----
    void PageControl1Change(vcl::TObject* sender);
    void PageControl3Change(vcl::TObject* sender);
    // The advanced tabs' keys; the restrictions are the schedule's date and time ranges.
    void AdvancedKeysToControls();
    bool ControlsToAdvancedKeys();
    void RestrictionsToControls();
    bool ControlsToRestrictions();
    // The "On Shutdown Settings" group shows FPrefs.Shutdown; its handlers keep
    // FPrefs.Shutdown current, so saving the preferences needs no step back.
    void ShutdownPreferencesToControls();
    void CheckBox95Click(vcl::TObject* sender);
    void Edit2Click(vcl::TObject* sender);
    void CheckBox96Click(vcl::TObject* sender);
    void CheckBox41Click(vcl::TObject* sender);
    void CheckBox42Click(vcl::TObject* sender);
    void SpeedButton13Click(vcl::TObject* sender);
    void SpeedButton14Click(vcl::TObject* sender);
    void CheckBox88Click(vcl::TObject* sender);
    void CheckBox87Click(vcl::TObject* sender);
    void Button23Click(vcl::TObject* sender);
    void ListView3Change(vcl::TObject* sender, vcl::TListItem* item, vcl::TItemChange change);
    void CheckBox92Click(vcl::TObject* sender);
    void CheckBox106Click(vcl::TObject* sender);
    void ShutdownGroupChange(vcl::TObject* sender); // the group's other boxes and spin edits
    // Fills the list with "X:=remote" for every drive letter that is a network
    // connection; the number of lines.
    int ListMappedDrives(vcl::TStringList& list);
    void AddDriveItem(const std::string& drive, const std::string& remote, const std::string& check);
    // [Network] Drives of Preferences.ini beside the running program ("" when missing).
    std::string ReadSavedDrives();
    void TextToDriveList(const std::string& text, vcl::TListView* view);

    // ---- run-as tab (unmainRunAs.cpp) ----
    void CreateRunAsTab();
    void RunAsKeysToControls();
    bool ControlsToRunAsKeys();
    // Starts the rights companion to grant or remove the user's rights (the
    // preferences' buttons use it too).
    void RunRightsProgram(bool grant, const std::string& user, const std::string& domain);
    void RadioButton33Click(vcl::TObject* sender);
    void RadioButton35Click(vcl::TObject* sender);
    void CheckBox69xxClick(vcl::TObject* sender);
    void CheckBox70Click(vcl::TObject* sender);
    void CheckBox71Click(vcl::TObject* sender);
    void CheckBox76Click(vcl::TObject* sender);
    void Button11Click(vcl::TObject* sender); // Test Logon as User... / Cancel Test...
    void Button25Click(vcl::TObject* sender);
    void UpdateRunAsControls();

    // ---- printing (unmainPrint.cpp) ----
    void BindPrintCommands();
    void PrintSetup1Click(vcl::TObject* sender);
    void Print1Click(vcl::TObject* sender);

    // ---- Preferences (unmain.cpp: file; unmainPrefs.cpp: page) ----
    void PageControl2Change(vcl::TObject* sender);
    // Preferences.ini into FPrefs and the page's controls; false when the file
    // could not be read, and then nothing is ever saved over it.
    bool LoadPreferences();
    // The page's controls into FPrefs, then Preferences.ini; false when not
    // saved (FPrefsSaveError says why).
    bool SavePreferences();
    // The working days and holidays every next run is computed with
    // (FEventList->Days). A change makes the list's next runs stale: its next
    // refresh reads and rewrites every row.
    void UseDayTypes(const scheduler::TDayTypes& days);
    // The day types Preferences.ini holds now (another window may have saved them).
    void ReloadDayTypes();
    bool NextRunsStale() const { return FListDayTypes != FDayTypesVersion; }
    // FPrefs to the page's controls and back.
    void PreferencesToControls();
    void ControlsToPreferences();
    // SavePreferences, and a message when the file did not take the values.
    bool SavePreferencesOrSay();
    // At closing: unsaved preferences are saved; a save that fails (or
    // auto-logon passwords that differ) keeps the window open unless the user
    // chooses to lose the changes.
    bool PrefsRefuseClose();
    // The page's handlers.
    void SpinEdit1Change(vcl::TObject* sender); // every stored control: only marks the change
    void CheckBox32Click(vcl::TObject* sender);
    void CheckBox33Click(vcl::TObject* sender);
    void SpeedButton2Click(vcl::TObject* sender);
    void SpeedButton3Click(vcl::TObject* sender);
    void SpeedButton10Click(vcl::TObject* sender);
    void CheckBox64Click(vcl::TObject* sender);
    void CheckBox73Click(vcl::TObject* sender);
    void CheckBox74Click(vcl::TObject* sender);
    void RadioButton38Click(vcl::TObject* sender);
    void RadioButton39Click(vcl::TObject* sender);
    void CheckBox48Click(vcl::TObject* sender); // also CheckBox94
    void Edit12DblClick(vcl::TObject* sender);  // also SpeedButton12
    void Logfile1Click(vcl::TObject* sender);
    void CheckBox84Click(vcl::TObject* sender);
    void CheckBox82Click(vcl::TObject* sender);
    void Edit51DblClick(vcl::TObject* sender);
    void Button16Click(vcl::TObject* sender);
    void Button14Click(vcl::TObject* sender);
    void CheckBox49Click(vcl::TObject* sender);
    void CheckBox80Click(vcl::TObject* sender);
    void CheckBox47Click(vcl::TObject* sender);
    void Edit43Exit(vcl::TObject* sender); // also Edit49
    void CheckBox79MouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x,
                           int y); // also CheckBox102
    void oggleAutoLogonTab2Click(vcl::TObject* sender);
    void Button12Click(vcl::TObject* sender);
    void Button13Click(vcl::TObject* sender);
    // The Help menu's contents and the maker's web pages.
    void Contents1Click(vcl::TObject* sender);
    void OnlineQuillmoorHomepage1Click(vcl::TObject* sender);
    void OnlineTechnicalSupport1Click(vcl::TObject* sender);
    void OnlineFAQ1Click(vcl::TObject* sender);
    // The tray icon's file in Image1; false when it has no icon.
    bool ShowTrayIcon(const std::string& path);
    // The runner hears that its tray icon changed, or is started when missing.
    void TellRunnerTrayChanged();

    // ---- Services tab (unmainServices.cpp) ----
    void CreateServicesTab();
    void Button4Click(vcl::TObject* sender); // Install Service
    void Button5Click(vcl::TObject* sender); // Remove Service
    void Button6Click(vcl::TObject* sender); // Start Service
    void Button7Click(vcl::TObject* sender); // Stop Service
    // The two status lines; a refused connection offers the elevated companion.
    void RefreshServiceStatus();

    // ==== fields shared by the pages ====
    std::string FTitle;       // "Vantick", the head of every caption
    std::string FExeDir;      // the program's folder (short form once created)
    std::string FLongDir;     // the program's folder as the user knows it
    std::string FProgramDir;  // where the runner and its companions lie
    std::string FSettingsDir; // where Preferences.ini and Sections.ini lie
    std::string FEventsDir;   // FProgramDir + "\Events"
    std::string FExeFile;     // FProgramDir + "\" + the program file's name
    std::string FLogFile;     // the system log; empty while logging is off
    scheduler::TLogs FLogs;
    scheduler::TScheduleRec FSchedule;
    scheduler::TEventKeys FEventKeys;
    std::string FEventFileName; // the current event file, "" for none
    std::string FNewSectionRef; // the section a new event goes to ("N" with a reference)
    scheduler::TPreferences FPrefs;
    bool FPrefsLoaded = false; // Preferences.ini was read: saving over it keeps its keys
    // Why the last SavePreferences failed ("" when it did not); for the page's messages.
    std::string FPrefsSaveError;
    bool FRecordChanged = false;
    bool FPrefsChanged = false;
    bool FNewEventMode = false;
    bool FReady = false;
    bool FClosing = false;
    bool FReloadSelected = false;
    bool FRefreshBusy = false;
    bool FFilterActive = false;
    bool FClearSelection = false;
    bool FHighlightEvents = true;
    bool FLogonTestRunning = false;
    int FLogonTestTicks = 0;
    bool FEventsDirWasMissing = false;
    std::string FUserName;
    std::string FSelectedCronID;
    // FEventRows, FFoundFiles and the working days and holidays (FHolidays) are
    // the event list's: FEventList->EventRows, ->FoundFiles, ->Days.
    std::unique_ptr<scheduler::TEventList> FEventList;
    vcl::TStringList FSectionList;

    // The event store over the form's folders, user and logs.
    scheduler::TEventStore EventStore() const;
    // The preferences file over the form's folders and logs.
    scheduler::TPreferencesFile PreferencesFile() const;
    // The start-up entries and the runner's services over the form's folders and logs.
    void SetUpStartup(scheduler::TStartup& startup) const;
    void SetUpRunnerServices(scheduler::TRunnerServices& services) const;
    // Posts to the runner, writes Update.flg and tells the list window.
    void NotifyRunner() const;

    // The form is designed at 96 dpi and scaled to the screen at creation; a
    // page registers here what must keep its place against another control
    // after scaling: a browse tool bar 1 pixel above and 2 right of its edit, an
    // order button on the page control's top edge.
    void KeepBeside(vcl::TControl* toolBar, vcl::TControl* edit);
    void KeepAtPageTop(vcl::TControl* control);

    // ==== frame controls (unmainFrame.cpp) ====
    vcl::TMainMenu* MainMenu1;
    // Action menu
    vcl::TMenuItem* Action1;
    vcl::TMenuItem* NewEvent1;
    vcl::TMenuItem* EditEvent1;
    vcl::TMenuItem* DuplicateEvent1;
    vcl::TMenuItem* Save2;        // "Sa&ve" F3
    vcl::TMenuItem* SaveandExit1; // "&Save and Exit" F4
    vcl::TMenuItem* Delete1;      // "&Delete"
    vcl::TMenuItem* RunEventNow1; // "&Run Event Now"
    vcl::TMenuItem* N1;           // separator before the list's file commands
    vcl::TMenuItem* ExportEventList1;
    vcl::TMenuItem* BackupEvents1;
    vcl::TMenuItem* RestoreEvents1;
    vcl::TMenuItem* N2; // separator before printing
    vcl::TMenuItem* PrintSetup1;
    vcl::TMenuItem* Print1;
    vcl::TMenuItem* N3;           // separator before the preferences
    vcl::TMenuItem* Preferences2; // "Pre&ferences..."
    vcl::TMenuItem* N4;           // separator before Exit
    vcl::TMenuItem* Exit1;
    // View menu
    vcl::TMenuItem* View1;
    vcl::TMenuItem* ViewAllEventsList1; // "View &All Events List"
    vcl::TMenuItem* N5;                 // separator before "Refresh &List"
    vcl::TMenuItem* RefreshList2;       // "Refresh &List" F5
    vcl::TMenuItem* ListAllEvents1;
    vcl::TMenuItem* ListCurrentUserEvents1;
    vcl::TMenuItem* N6;
    vcl::TMenuItem* EventInformation1;
    vcl::TMenuItem* EventCategoriesList1; // "Event Section Browser"
    vcl::TMenuItem* EventLogfile1;
    vcl::TMenuItem* Logfile1; // "System Logfile"
    vcl::TMenuItem* Columns1; // hidden
    vcl::TMenuItem* ScheduleType1;
    // Help menu
    vcl::TMenuItem* Help1;
    vcl::TMenuItem* Help2; // "&Help" F1
    vcl::TMenuItem* Contents1;
    vcl::TMenuItem* N7;
    vcl::TMenuItem* OnlineHomepage1;
    vcl::TMenuItem* OnlineForumSupport1;
    vcl::TMenuItem* OnlineFAQ1;
    vcl::TMenuItem* N8;
    vcl::TMenuItem* About1;
    // The editor pages' pop-up menu
    vcl::TPopupMenu* PopupMenu2;
    vcl::TMenuItem* ShowAllEvents1; // "Show &All Events"
    vcl::TMenuItem* DeleteandExit1; // "&Delete and Exit"
    vcl::TMenuItem* Help3;          // "Help..."
    // The invisible menu of keyboard-only commands
    vcl::TMenuItem* HiddenMenu1;
    vcl::TMenuItem* oggleAutoLogonTab2; // "Toggle Auto Logon Tab" Ctrl+Alt+A
    vcl::TToolBar* ToolBar1;
    vcl::TImageList* ImageList1;
    vcl::TToolButton* ToolButton2;  // New Event
    vcl::TToolButton* ToolButton22; // Edit Event
    vcl::TToolButton* ToolButton23; // Duplicate Event
    vcl::TToolButton* ToolButton3;  // Save and Exit
    vcl::TToolButton* ToolButton4;  // Delete
    vcl::TToolButton* ToolButton5;  // Run Now
    vcl::TToolButton* ToolButton6;  // Export List to File
    vcl::TToolButton* ToolButtonSep1;
    vcl::TToolButton* ToolButton8;  // Show All Events List
    vcl::TToolButton* ToolButton16; // Preferences
    vcl::TToolButton* ToolButtonSep2;
    vcl::TToolButton* ToolButton14; // Help
    vcl::TToolButton* ToolButton10; // Exit
    vcl::TStatusBar* StatusBar1;
    vcl::TPageControl* PageControl1;
    vcl::TTimer* Timer1; // 500 ms: clock and the logon-test poll
    vcl::TTimer* Timer2; // 50 ms: the list's first load
    vcl::TTimer* Timer3; // 100 ms once, after showing
    vcl::THelpRouter* HelpRouter1;
    vcl::TOpenDialog* OpenDialog1;
    TSaveState* SaveState1;

    // ==== Event page, TabSheet1 (unmainEditor.cpp) ====
    vcl::TTabSheet* TabSheet1;
    vcl::TPanel* Panel2; // header: event type and title
    vcl::TLabel* Label1;
    vcl::TComboBox* ComboBox8; // event type
    vcl::TLabel* Label2;
    vcl::TEdit* Edit1;         // title
    vcl::TCheckBox* CheckBox1; // "Event is &Enabled"
    // The type panels below the header, one per event type, made by the type
    // pages (Panel18 by the sequence page).
    vcl::TPanel* Panel9 = nullptr;  // Run Application
    vcl::TPanel* Panel3 = nullptr;  // Popup Reminder
    vcl::TPanel* Panel10 = nullptr; // Window Watcher
    vcl::TPanel* Panel20 = nullptr; // Process Watcher
    vcl::TPanel* Panel6 = nullptr;  // File Watcher
    vcl::TPanel* Panel15 = nullptr; // Service Watcher
    vcl::TPanel* Panel14 = nullptr; // Shutdown/Restart Computer
    vcl::TPanel* Panel13 = nullptr; // Logoff/Logon Computer
    vcl::TPanel* Panel17 = nullptr; // Lock/Unlock Computer
    vcl::TPanel* Panel22 = nullptr; // Wakeup Computer
    vcl::TPanel* Panel21 = nullptr; // Send Email
    vcl::TPanel* Panel18 = nullptr; // Sequence of Events
    vcl::TPanel* Panel19 = nullptr; // Enable/Disable Event
    // Why the last save did not happen, for its message.
    std::string FSaveProblem;
    // Why the event named on the command line was not loaded; empty when it was.
    std::string FLoadProblem;
    // (the editor's controls follow here)

    // ==== event-type pages (unmainTypes.cpp) ====
    // The event that a watcher runs or Enable/Disable switches: its CronID text
    // and file name, shared by those pages.
    vcl::TEdit* HiddenEdit5;
    vcl::TEdit* HiddenEdit6;
    // Run Application, Panel9
    vcl::TEdit* Edit3;               // "Application"
    vcl::TSpeedButton* SpeedButton1; // "Find File"
    vcl::TEdit* Edit4;               // "Parameters"
    vcl::TEdit* Edit21;              // "Working Dir"
    vcl::TEdit* Edit5;               // "Sendkeys"
    vcl::TComboBox* ComboBox7;       // "State"
    // Popup Reminder, Panel3
    vcl::TMemo* colormemo1;
    vcl::TCheckBox* CheckBox104; // "Display message in Balloon style"
    vcl::TLabel* Label120;
    vcl::TImage* Image2;
    // Window Watcher, Panel10
    vcl::TEdit* Edit7; // window caption
    vcl::TToolBar* ToolBar12;
    vcl::TToolButton* ToolButton12; // "Find Window"
    vcl::TComboBox* ComboBox23;     // criteria
    vcl::TComboBox* ComboBox2;      // action
    vcl::TLabel* LabelWindowKeys;   // "Sendkeys"
    vcl::TEdit* Edit8;
    vcl::TLabel* LabelWindowRunEvent; // "Run Event"
    vcl::TEdit* Edit58;
    vcl::TButton* Button21;
    vcl::TGroupBox* GroupBox26;       // "Perform Action For"
    vcl::TRadioButton* RadioButton17; // every window
    vcl::TRadioButton* RadioButton18; // first window only
    vcl::TCheckBox* CheckBox68;       // hidden: "Perform action if window does NOT exist"
    // Process Watcher, Panel20
    vcl::TEdit* Edit37;
    vcl::TToolBar* ToolBar7;
    vcl::TToolButton* ToolButton7; // "Find Process"
    vcl::TComboBox* ComboBox18;    // criteria
    vcl::TComboBox* ComboBox16;    // action
    vcl::TEdit* Edit57;
    vcl::TButton* Button20;
    // Service Watcher, Panel15
    vcl::TEdit* Edit61;
    vcl::TToolBar* ToolBar24;
    vcl::TToolButton* ToolButton24; // "Find Service"
    vcl::TComboBox* ComboBox4;      // criteria
    vcl::TComboBox* ComboBox3;      // action
    vcl::TEdit* Edit62;
    vcl::TButton* Button24;
    // File Watcher, Panel6
    vcl::TEdit* Edit6;
    vcl::TToolBar* ToolBar1File;
    vcl::TToolButton* ToolButton1; // "Find File"
    vcl::TComboBox* ComboBox1;     // criteria
    vcl::TEdit* Edit56;
    vcl::TButton* Button19;
    vcl::TGroupBox* GroupBox35;       // "Run Event For"
    vcl::TRadioButton* RadioButton25; // every occurrence
    vcl::TRadioButton* RadioButton26; // first occurrence
    vcl::TCheckBox* CheckBox11;       // "Disable this event after FIRST matching criteria"
    // Enable/Disable Event, Panel19
    vcl::TRadioButton* RadioButton31; // "Enable Event"
    vcl::TRadioButton* RadioButton32; // "Disable Event"
    vcl::TEdit* Edit59;
    vcl::TButton* Button22;
    // Shutdown/Restart Computer, Panel14
    vcl::TGroupBox* GroupBox12;
    vcl::TRadioButton* RadioButton15; // local
    vcl::TRadioButton* RadioButton16; // remote
    vcl::TEdit* Edit20;
    vcl::TComboBox* ComboBox25; // shutdown type
    vcl::TCheckBox* CheckBox65; // hidden: restart
    vcl::TCheckBox* CheckBox66; // hidden: power off
    vcl::TCheckBox* CheckBox67; // "Force open applications to close"
    // Logoff/Logon Computer, Panel13
    vcl::TGroupBox* GroupBox20;
    vcl::TRadioButton* RadioButton19;      // logoff
    vcl::TRadioButton* RadioButton20;      // logon
    std::vector<vcl::TLabel*> LogonLabels; // "Username" ... "(optional)"
    vcl::TEdit* Edit24;                    // user
    vcl::TEdit* Edit25;                    // password
    vcl::TEdit* Edit26;                    // confirmation
    vcl::TEdit* Edit30;                    // domain
    vcl::TGroupBox* GroupBox30;            // the logon note
    vcl::TCheckBox* CheckBox75;            // hidden: logoff and logon again
    // Lock/Unlock Computer, Panel17
    vcl::TGroupBox* GroupBox21;
    vcl::TRadioButton* RadioButton21;       // lock
    vcl::TRadioButton* RadioButton22;       // unlock
    std::vector<vcl::TLabel*> UnlockLabels; // "Username", "Password", "Confirm Password"
    vcl::TEdit* Edit27;                     // user
    vcl::TEdit* Edit28;                     // password
    vcl::TEdit* Edit29;                     // confirmation
    vcl::TGroupBox* GroupBox25;             // the unlock note
    // Wakeup Computer, Panel22
    vcl::TGroupBox* GroupBox50;
    vcl::TRadioButton* RadioButton23; // local
    vcl::TRadioButton* RadioButton24; // remote
    vcl::TEdit* Edit55;
    // Send Email, Panel21
    vcl::TEdit* Edit13; // "From NAME"
    vcl::TEdit* Edit45; // "From EMAIL"
    vcl::TEdit* Edit53; // "To Email"
    vcl::TEdit* Edit54; // "Subject"
    vcl::TMemo* Memo7;  // "Message"
    vcl::TEdit* Edit46; // "Attachment"
    vcl::TToolBar* ToolBar21;
    vcl::TToolButton* ToolButton21; // browse for attachments
    // While the keys are moved into the controls, the rules keep still.
    bool FTypeKeysLoading = false;

    // ==== sequence page (unmainSequence.cpp) ====
    vcl::TListView* ListView2; // the steps: caption; file or "sss", number or code, parameter
    vcl::TButton* Button17;    // "Add E&vent..."
    vcl::TButton* Button18;    // "Add &Command..."
    vcl::TBitBtn* BitBtn1;     // up
    vcl::TBitBtn* BitBtn2;     // down
    vcl::TBitBtn* BitBtn3;     // delete
    // Kept hidden, without effect: an older way of adding events.
    vcl::TSpeedButton* SpeedButton11;
    vcl::TComboBox* ComboBox14;
    vcl::TEdit* SpinEdit24;            // a spin edit
    vcl::TLabel* LabelSequenceSeconds; // "Seconds"

    // ==== Schedule page, TabSheet3 (unmainSchedule.cpp) ====
    vcl::TTabSheet* TabSheet3;
    vcl::TLabel* Label30;
    vcl::TComboBox* ComboBox9; // schedule type
    // "On Shutdown Settings": on this page, made by the advanced tabs (its values are preferences).
    vcl::TGroupBox* GroupBox13 = nullptr;
    vcl::TPanel* Panel4;  // the groups below the combo
    vcl::TPanel* Panel11; // "Date" / "Select Days"
    vcl::TRadioButton* RadioButton10;
    vcl::TRadioButton* RadioButton6;
    vcl::TPanel* Panel12; // "Specific Time" / "Select Hours and Minutes"
    vcl::TRadioButton* RadioButton12;
    vcl::TRadioButton* RadioButton11;
    vcl::TGroupBox* GroupBox10; // "Date"
    vcl::TDateTimePicker* DateTimePicker1;
    vcl::TSpeedButton* SpeedButton7;
    vcl::TButton* Button9;
    vcl::TGroupBox* GroupBox11; // "Time"
    vcl::TLabel* Label31;
    vcl::TLabel* Label32;
    vcl::TLabel* Label33;
    vcl::TSpinEdit* SpinEdit18;      // HH
    vcl::TSpinEdit* SpinEdit19;      // MM
    vcl::TSpinEdit* SpinEdit4;       // AM/PM
    vcl::TButton* Button8;           // "&Now"
    vcl::TGroupBox* GroupBox6;       // the day list
    vcl::TRadioButton* RadioButton1; // "Dates"
    vcl::TEdit* Edit16;
    vcl::TRadioButton* RadioButton7; // "The"
    vcl::TComboBox* ComboBox10;      // ordinal
    vcl::TComboBox* ComboBox11;      // day kind
    vcl::TToolBar* ToolBar8;
    vcl::TToolButton* ToolButton19;
    vcl::TSpinEdit* SpinEdit13; // hidden, as "<< Add"
    vcl::TButton* Button3;
    vcl::TGroupBox* GroupBox8; // the hour list
    vcl::TComboBox* ComboBox19;
    vcl::TEdit* Edit17;
    vcl::TToolBar* ToolBarFindProcess;
    vcl::TToolButton* ToolButton18;
    vcl::TRadioButton* RadioButton2; // hidden: "Every Hour"
    vcl::TRadioButton* RadioButton3; // hidden: "Selected Hours"
    vcl::TSpinEdit* SpinEdit14;
    vcl::TButton* Button1;
    vcl::TGroupBox* GroupBox9; // the minute list
    vcl::TComboBox* ComboBox20;
    vcl::TEdit* Edit18;
    vcl::TToolBar* ToolBar6;
    vcl::TToolButton* ToolButton17;
    vcl::TRadioButton* RadioButton4; // hidden: "Every Minute"
    vcl::TRadioButton* RadioButton5; // hidden: "Selected Minutes"
    vcl::TSpinEdit* SpinEdit15;
    vcl::TButton* Button2;
    vcl::TGroupBox* GroupBox4;                // "Daily"
    std::vector<vcl::TCheckBox*> DayChecks;   // CheckBox13 .. CheckBox19, Mon .. Sun
    vcl::TGroupBox* GroupBox7;                // "Months"
    std::vector<vcl::TCheckBox*> MonthChecks; // CheckBox52 .. CheckBox63, Jan .. Dec
    vcl::TGroupBox* GroupBox34;               // "Days and Start Date"
    vcl::TLabel* Label34;
    vcl::TSpinEdit* SpinEdit5; // every x days
    vcl::TLabel* Label35;
    vcl::TDateTimePicker* DateTimePicker2;
    vcl::TSpeedButton* SpeedButton4;
    vcl::TButton* Button10;
    vcl::TGroupBox* GroupBox32; // the help text of the trigger types
    vcl::TLabel* Label64;
    vcl::TGroupBox* GroupBox49; // "Delay launch for x seconds"
    vcl::TSpinEdit* SpinEdit7;
    vcl::TGroupBox* GroupBox31; // "How many minutes idle time to wait"
    vcl::TSpinEdit* SpinEdit26;
    // (the schedule page's controls follow here)

    // ==== Advanced page, TabSheet6 (unmainAdvanced.cpp) ====
    vcl::TTabSheet* TabSheet6;
    vcl::TPageControl* PageControl3;
    vcl::TTabSheet* TabSheet14; // "Run as..."
    vcl::TTabSheet* TabSheet2;  // "Notifications"
    vcl::TTabSheet* TabSheet18; // "Date/Time Restrictions"
    vcl::TTabSheet* TabSheet15; // "Event Processing"
    vcl::TTabSheet* TabSheet21; // "Network Drives"
    // "Delete the completed Event if it is not scheduled to run again" (also set by the Schedule page).
    vcl::TCheckBox* CheckBox77 = nullptr;
    // Notifications
    vcl::TGroupBox* GroupBox14;
    vcl::TCheckBox* CheckBox95; // "Send Email Notification to:"
    vcl::TEdit* Edit2;          // recipients
    vcl::TCheckBox* CheckBox96;
    vcl::TCheckBox* CheckBox97;
    vcl::TCheckBox* CheckBox98;
    vcl::TCheckBox* CheckBox99;
    vcl::TCheckBox* CheckBox100;
    vcl::TCheckBox* CheckBox101;
    vcl::TCheckBox* CheckBox109; // hidden
    vcl::TGroupBox* GroupBox57;  // "Run Application Error Conditions"
    vcl::TCheckBox* CheckBox107;
    vcl::TCheckBox* CheckBox108;
    vcl::TComboBox* ComboBox5;
    vcl::TSpinEdit* SpinEdit11;
    // Date/Time Restrictions
    vcl::TGroupBox* GroupBoxDayTypes;
    vcl::TCheckBox* CheckBox38; // "Working Days"
    vcl::TCheckBox* CheckBox39; // "Non-Working Days"
    vcl::TCheckBox* CheckBox40; // "Holidays"
    vcl::TButton* Button15;     // "Holidays...": the preferences' holiday handler
    vcl::TGroupBox* GroupBox45; // "Date Range"
    vcl::TCheckBox* CheckBox41;
    vcl::TDateTimePicker* DateTimePicker3;
    vcl::TDateTimePicker* DateTimePicker4;
    vcl::TSpeedButton* SpeedButton13;
    vcl::TSpeedButton* SpeedButton14;
    vcl::TGroupBox* GroupBoxTimeRange;
    vcl::TCheckBox* CheckBox42;
    vcl::TDateTimePicker* DateTimePicker5;
    vcl::TDateTimePicker* DateTimePicker6;
    vcl::TGroupBox* GroupBox54; // "Stop event running (Run Application events only)"
    vcl::TCheckBox* CheckBox88;
    vcl::TSpinEdit* SpinEdit16; // hours
    vcl::TSpinEdit* SpinEdit17; // minutes
    vcl::TCheckBox* CheckBox103;
    // Event Processing
    vcl::TGroupBox* GroupBoxMissed;
    vcl::TRadioButton* RadioButtonMissedNone;    // MissedEvent 0
    vcl::TRadioButton* RadioButtonMissedStartup; // 1 "Run on Startup"
    vcl::TRadioButton* RadioButtonMissedLogon;   // 2
    vcl::TRadioButton* RadioButtonMissedPrompt;  // 3
    vcl::TGroupBox* GroupBoxOnceOnly;
    // Network Drives
    vcl::TGroupBox* GroupBox53;
    vcl::TCheckBox* CheckBox87; // "Map Network Drive Letters"
    vcl::TListView* ListView3;
    vcl::TButton* Button23; // "Refresh"
    // The network-connection query of one drive ("X:"); WNetGetConnectionA unless replaced.
    std::function<bool(const std::string& drive, std::string& remote)> FDriveConnection;
    // On Shutdown Settings (GroupBox13 on the Schedule page)
    vcl::TCheckBox* CheckBox91; // "Prompt before running event"
    vcl::TCheckBox* CheckBox92; // "Continue Windows Shutdown after x Seconds"
    vcl::TSpinEdit* SpinEdit9;
    vcl::TCheckBox* CheckBox93;  // "Display Countdown Timer"
    vcl::TCheckBox* CheckBox106; // "Display Shutdown CANCEL for x Seconds"
    vcl::TSpinEdit* SpinEdit10;
    // (the advanced tabs' controls follow here)

    // ==== run-as tab (unmainRunAs.cpp) ====
    vcl::TGroupBox* GroupBox37;       // "Credentials"
    vcl::TRadioButton* RadioButton33; // logged-in user, else service credentials
    vcl::TRadioButton* CheckBox69;    // always service credentials
    vcl::TRadioButton* RadioButton35; // always this user
    vcl::TLabel* Label67;
    vcl::TEdit* Edit11; // user name
    vcl::TLabel* Label68;
    vcl::TEdit* Edit19; // password, "Unchanged!" while the kept one stands
    vcl::TLabel* Label69;
    vcl::TEdit* Edit38; // domain
    // Hidden, "Keep This": the kept password is FKeptRunAsPassword, never a window text.
    vcl::TLabel* Label70;
    vcl::TCheckBox* CheckBox12;   // "Load profile settings for user"
    vcl::TCheckBox* CheckBox86;   // "Interact with desktop if logged in"
    vcl::TButton* Button11;       // "Test Logon as User..."
    vcl::TButton* Button25;       // "Running while logged out? More Info..."
    vcl::TCheckBox* CheckBox69xx; // hidden
    vcl::TGroupBox* GroupBox38;   // "Run event when users are logged in or out"
    vcl::TCheckBox* CheckBox70;   // "Any user is logged in OR"
    vcl::TCheckBox* CheckBox76;   // "This user is logged in"
    vcl::TEdit* Edit35;           // that user
    vcl::TCheckBox* CheckBox71;   // "No users are logged in OR"
    // The run-as password as loaded or last saved, in clear (it never reaches a control).
    std::string FKeptRunAsPassword;
    // What a running test logon leaves behind: the answer's flag files and the
    // test event (it holds the password). Cleared at every ending, and when the
    // window goes while a test runs.
    struct TLogonTestLeftovers {
        std::string EventsDir;
        std::string TestEventFile; // path of the test event; "" for a local test
        void Clear();
        ~TLogonTestLeftovers();
    };
    TLogonTestLeftovers FLogonTest;
    // The logon itself, for the local way; LogonUserA unless replaced. Answers
    // the system's error code (0 for success).
    std::function<DWORD(const std::string& user, const std::string& domain, const std::string& password)>
        FLogonUser;
    // Ends a running test with the message (none when empty).
    void EndLogonTest(const std::string& message);

    // ==== printing (unmainPrint.cpp) ====

    // ==== All Events page, TabSheet4 (unmainList.cpp) ====
    vcl::TTabSheet* TabSheet4;
    vcl::TTreeView* TreeView1; // the section browser
    vcl::TSplitter* Splitter1;
    vcl::TPanel* Panel7;                 // the event information panel
    vcl::TListView* ListView1 = nullptr; // made by CreateListView in the list roles
    vcl::TPopupMenu* PopupMenu1;
    vcl::TImageList* ImageList3; // the row icons, 12 x 12
    int FSortColumn = -1;        // -1 the saved order
    int FSortDirection = 0;
    vcl::TMemo* Memo1;               // the information text, in Panel7
    vcl::TPanel* Panel8;             // the clock
    vcl::TBitBtn* BitBtn4;           // "Save Event Order" (hidden)
    vcl::TSpeedButton* SpeedButton8; // "Move Event Up" (hidden)
    vcl::TSpeedButton* SpeedButton9; // "Move Event Down" (hidden)
    // A refresh asked for while one ran: one more follows it, so that a change
    // another process announced is never left out.
    bool FRefreshPending = false;
    // One of them asked for every file to be read again (Refresh List).
    bool FRefreshPendingReread = false;
    // Versions of the day types: the one in use, and the one the list's next
    // runs were last all computed with.
    unsigned FDayTypesVersion = 0;
    unsigned FListDayTypes = 0;
    // Widths of columns 0, 2 and 3: those the layout last gave them, and those
    // they want (the designed ones, or what the user dragged them to), so that
    // columns that gave way in a narrow window grow back in a wider one.
    int FListColumnsGiven[3] = {};
    int FListColumnsWanted[3] = {};
    // A description of the selection is posted and not yet made.
    bool FDescribePending = false;
    // (the list's controls follow here)

    // ==== list commands (unmainListCommands.cpp) ====
    // PopupMenu1's items.
    vcl::TMenuItem* NewEvent2;
    vcl::TMenuItem* ViewEventLogfile1;
    vcl::TMenuItem* Open1;
    vcl::TMenuItem* RunNow2;
    vcl::TMenuItem* CopyEvent1;
    vcl::TMenuItem* Delete2;
    vcl::TMenuItem* DeleteAll1;
    vcl::TMenuItem* CreateDesktopShortcut1;
    vcl::TMenuItem* N11;
    vcl::TMenuItem* ToggleEvent1;
    vcl::TMenuItem* EnableEvent1;
    vcl::TMenuItem* DisableEvent1;
    vcl::TMenuItem* RefreshList1;
    vcl::TMenuItem* SelectAll1;
    // "Display Scheduled Tasks  For:" (hidden).
    vcl::TPanel* Panel1;
    vcl::TRadioButton* RadioButton8; // "Current User Only"
    vcl::TRadioButton* RadioButton9; // "Local Computer"

    // ==== section browser (unmainSections.cpp) ====
    vcl::TPopupMenu* PopupMenu3;
    vcl::TMenuItem* NewEvent3;      // "&New Event..."
    vcl::TMenuItem* NewSection1;    // "New Section..."
    vcl::TMenuItem* Rename1;        // "Rename" F2
    vcl::TMenuItem* Delete3;        // "Delete" Del
    vcl::TToolButton* ToolButton25; // hidden, disabled: rebuilds the tree
    // Fills the tree once the list window shows, and resets stale references
    // once the first load has listed the rows.
    vcl::TTimer* SectionStartTimer;
    bool FSectionBusy = false; // a section command changes the tree: no filtering
    int FLastFilterTag = 0;    // the tag the list was last filtered for
    bool FSectionRefsChecked = false;
    int FLastSectionRef = 1000; // the last section reference handed out in this process

    // ==== export, backup, restore, shortcut, logs (unmainListFiles.cpp) ====

    // ==== Preferences page, TabSheet5 (unmainPrefs.cpp) ====
    vcl::TTabSheet* TabSheet5;
    vcl::TPageControl* PageControl2;
    vcl::TTabSheet* TabSheet7;  // "Events"
    vcl::TTabSheet* TabSheet8;  // "Startup/Logging"
    vcl::TTabSheet* TabSheet9;  // "Email Setup"
    vcl::TTabSheet* TabSheet10; // "Email Notifications"
    vcl::TTabSheet* TabSheet11; // "Work Days"
    vcl::TTabSheet* TabSheet12; // "Logon Keypresses"
    vcl::TTabSheet* TabSheet19; // "Auto Logon Computer"
    vcl::TTabSheet* TabSheet13; // "Services"
    vcl::TTabSheet* TabSheet16; // "Remote Desktop"
    vcl::TCheckBox* CheckBox9;  // the page's first focus: CheckBox43 "Display Snooze Button"
    vcl::TButton* Button6;      // "Start Service": the Services page's first focus
    // "Start BEFORE logon (Windows 9x only)", also set by the Event page.
    vcl::TCheckBox* CheckBox74 = nullptr;
    // "Events"
    vcl::TCheckBox* CheckBox43;  // "Display Snooze Button"
    vcl::TCheckBox* CheckBox44;  // "Display Edit Button"
    vcl::TCheckBox* CheckBox45;  // "Display Fade Effects"
    vcl::TCheckBox* CheckBox46;  // "Stay On Top"
    vcl::TCheckBox* CheckBox105; // "Centred Text"
    vcl::TComboBox* ComboBox24;  // the reminder's default snooze
    vcl::TEdit* SpinEdit2;       // spin edit: keypress delay, 0-59
    vcl::TCheckBox* CheckBox32;  // "Play default sound, or"
    vcl::TCheckBox* CheckBox33;  // "Play this sound"
    vcl::TEdit* Edit9;           // the sound file
    vcl::TSpeedButton* SpeedButton2;
    vcl::TCheckBox* CheckBox34; // "Notify overdue reminders up to"
    vcl::TEdit* SpinEdit3;      // spin edit: days, 1-15
    vcl::TCheckBox* CheckBox22; // GUI hot key "Ctrl"
    vcl::TCheckBox* CheckBox23; // GUI hot key "Alt"
    vcl::TComboBox* ComboBox21;
    vcl::TCheckBox* CheckBox24; // new-event hot key "Ctrl"
    vcl::TCheckBox* CheckBox25; // new-event hot key "Alt"
    vcl::TComboBox* ComboBox22;
    vcl::TCheckBox* CheckBox79;  // "Enable Multi-Threading"
    vcl::TCheckBox* CheckBox102; // "Use Event Highlighting in GUI"
    vcl::TCheckBox* CheckBox35;  // Minimize Vantick when using "Run Now"
    // "Startup/Logging"
    vcl::TImage* Image1; // "Use this Tray-Icon"
    vcl::TSpeedButton* SpeedButton10;
    vcl::TCheckBox* CheckBox64;       // "Hide Tray-Icon (Vantick will still be running)"
    vcl::TCheckBox* CheckBox73;       // "Do NOT start Vantick automatically on logon"
    vcl::TRadioButton* RadioButton38; // "Vantick runs for ALL users of this computer"
    vcl::TRadioButton* RadioButton39; // "Vantick runs for current user only"
    vcl::TCheckBox* CheckBox48;       // "Use Admin credentials if available ..."
    vcl::TCheckBox* CheckBox94;       // "Automatic restart on unexpected error"
    vcl::TCheckBox* CheckBox36;       // "Log all events to this logfile"
    vcl::TEdit* Edit12;               // the system logfile
    vcl::TSpeedButton* SpeedButton3;
    vcl::TSpeedButton* SpeedButton12;
    vcl::TEdit* SpinEdit8;      // spin edit: logfile size in K, 0-1024
    vcl::TCheckBox* CheckBox81; // "Create individual event logfiles"
    vcl::TCheckBox* CheckBox72; // "Do not log advanced info"
    // "Email Setup"
    vcl::TEdit* Edit47;         // "SMTP Server"
    vcl::TEdit* Edit48;         // "Port No."
    vcl::TEdit* Edit50;         // "Login"
    vcl::TEdit* Edit49;         // "Password"
    vcl::TEdit* Edit52;         // "From EMAIL"
    vcl::TEdit* Edit10;         // "From NAME"
    vcl::TEdit* Edit51;         // "To Email"
    vcl::TCheckBox* CheckBox84; // "My SMTP Server Requires Authentication"
    vcl::TCheckBox* CheckBox85; // "Logon using Secure Password Authentication (TLS/SSL)"
    vcl::TButton* Button16;     // "Send Test Email"
    vcl::TCheckBox* CheckBox82; // "Send Regular Vantick Status Emails" (hidden)
    vcl::TCheckBox* CheckBox83; // "Attach Vantick Logfile" (hidden)
    vcl::TComboBox* ComboBox26; // how often status e-mails go (hidden with them)
    // "Email Notifications": the subjects
    vcl::TEdit* Edit14;
    vcl::TEdit* Edit15;
    vcl::TEdit* Edit22;
    vcl::TEdit* Edit60;
    vcl::TEdit* Edit23;
    // "Work Days"
    vcl::TCheckBox* CheckBox26; // "Mon" .. CheckBox31 "Sat"
    vcl::TCheckBox* CheckBox27;
    vcl::TCheckBox* CheckBox28;
    vcl::TCheckBox* CheckBox29;
    vcl::TCheckBox* CheckBox30;
    vcl::TCheckBox* CheckBox31;
    vcl::TCheckBox* CheckBox37; // "Sun"
    vcl::TButton* Button14;     // "Holidays..."
    // "Logon Keypresses"
    vcl::TCheckBox* CheckBox49; // "Send Ctrl+Alt+Delete" above the keys
    vcl::TEdit* Edit36;         // keys before the logon dialog
    vcl::TCheckBox* CheckBox80; // "Send Ctrl+Alt+Delete" below them
    vcl::TEdit* Edit31;         // user name keys
    vcl::TEdit* Edit32;         // password keys
    vcl::TEdit* Edit33;         // domain keys
    vcl::TEdit* Edit34;         // keys after the logon
    vcl::TEdit* SpinEdit25;     // spin edit: 1-3600
    vcl::TCheckBox* CheckBox2;  // "Turn off Caps Lock before Sendkeys"
    // "Auto Logon Computer"
    vcl::TCheckBox* CheckBox47; // "Enable MS Windows Automatic Logon using credentials below"
    vcl::TEdit* Edit41;         // "Username"
    vcl::TEdit* Edit42;         // "Password"
    vcl::TEdit* Edit43;         // "Confirm Password"
    vcl::TEdit* Edit44;         // "Domain"
    // "Remote Desktop"
    vcl::TGroupBox* GroupBox41; // "User Privileges"
    vcl::TEdit* Edit39;         // "Username"
    vcl::TEdit* Edit40;         // "Domain"
    vcl::TButton* Button12;     // "Enable privileges for this user"
    vcl::TButton* Button13;     // "Remove privileges for this user"
    vcl::TCheckBox* CheckBox21; // grant to every TS/RDC user
    // Set while PreferencesToControls runs: the handlers then only follow the
    // values with the controls' states, and touch no registry value or file.
    bool FLoadingPrefs = false;
    // (the preferences' controls follow here)

    // ==== Services tab (unmainServices.cpp) ====
    vcl::TLabel* Label22;             // "Vantick Service: ..."
    vcl::TLabel* Label90;             // "Vantick LOGON Service: ..."
    vcl::TButton* Button4;            // "Install Service"
    vcl::TButton* Button5;            // "Remove Service"
    vcl::TButton* Button7;            // "Stop Service"
    vcl::TRadioButton* RadioButton13; // always the service account's credentials
    vcl::TRadioButton* RadioButton14; // the logged-in user's credentials when logged in

  protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    // Construction, one per page or concern, in the order the pages lie.
    void CreateFrame();        // unmainFrame.cpp
    void CreateEventPage();    // unmainEditor.cpp
    void CreateSchedulePage(); // unmainSchedule.cpp
    void CreateAdvancedPage(); // unmainAdvanced.cpp
    void CreateListPage();     // unmainList.cpp
    void CreatePrefsPage();    // unmainPrefs.cpp
    // Selects, focuses and shows that row alone and remembers its CronID.
    void SelectListItem(vcl::TListItem* item); // unmainList.cpp

  public:
    // Creation and show-time steps that belong to a page, each in its page's file
    // (tests run them on a form that is not shown).
    // Editor combos on their first items, pickers today, start time a minute ago.
    void InitEditorControls(); // unmainEditor.cpp
    // When shown: type 9 shown as 8, the watcher fields, empty type panel and
    // schedule groups hidden, the balloon option hidden, the options that this
    // version of Windows cannot do disabled, the run-as user filled in.
    void PrepareEditorOnShow(); // unmainEditor.cpp
    // What this version of Windows cannot do, on the preferences page.
    void PreparePrefsOnShow(); // unmainPrefs.cpp
    // The runner is not started at logon and the user asked to start it: the
    // page's start-up switch is turned on as by a click.
    void SwitchStartAtLogonOn(); // unmainPrefs.cpp
    // Whether a confirm-password edit of the event page keeps the window open
    // (and reports the mismatch).
    bool PasswordMismatchRefusesClose(); // unmainEditor.cpp
    // The menu items that the window's role leaves out when it shows.
    void ApplyRoleMenusOnShow(); // unmainRoles.cpp

  private:
    // unmain.cpp
    void ScaleForScreen();
    // The running program file, or the one the request names.
    std::string ProgramFile() const;
    // Hooks of the timers, each in the file of its page.
    void KeepClockOffTabs();       // unmainList.cpp
    void UpdateClock();            // unmainList.cpp: the status bar's clock
    void PollLogonTest();          // unmainAdvanced.cpp: the test logon's answer
    void OfferSnoozedSourceEdit(); // unmainAdvanced.cpp: after showing
    // unmainRoles.cpp
    void ApplyRole();
    void SelectEventTypeOfLetter();
    // unmainFrame.cpp
    void LoadToolGlyphs();
    // unmainMessages.cpp
    void InstallEscHook();
    void RemoveEscHook();
    // unmainStartup.cpp
    void FolderSteps();
    void StartRunnerIfMissing();
    void KeepServicesAndStartupCurrent();
    void RemoveServicesOnFlag();
    void UpgradeSettings();

    TStartRequest request_;
    std::vector<std::pair<vcl::TControl*, vcl::TControl*>> besideEdits_;
    std::vector<vcl::TControl*> atPageTop_;
    HANDLE mutex_ = nullptr;
};
