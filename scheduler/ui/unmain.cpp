// The main form's construction and life cycle: creation (folders, help,
// settings upgrade, role, preferences, the event named on the command line),
// showing (geometry, runner, services, start-up entries), the timers, closing
// and destruction.
#include "unmain.h"

#include "SaveState.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/DayTypesWin.h"
#include "core/LogsWin.h"
#include "core/Processes.h"
#include "core/Runner.h"
#include "core/SettingsFiles.h"
#include "core/RunnerServices.h"
#include "core/Startup.h"
#include "core/StoredForms.h"

#include "rtl/DateFormat.h"
#include "rtl/FormatSettings.h"
#include "rtl/Paths.h"
#include "win/Files.h"
#include "win/MessageBox.h"
#include "win/Params.h"

#include <algorithm>
#include <cstdlib>
#include <ctime>

using namespace vcl;

namespace {

// Written to the advanced log at the end of FormCreate, as the opening counterpart of the close
// line that FormClose writes.
constexpr char GuiVersionLine[] = "Deskvant GUI Start 4.40";

// Fixes the separators and pictures whatever the user's locale, so dates and times are written and
// parsed in one form, for example 31/12/24 and 14:05:00.
void ForceFormatSettings() {
    FormatSettings.DateSeparator = '/';
    FormatSettings.TimeSeparator = ':';
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ShortDateFormat = "dd/MM/yy";
    FormatSettings.LongDateFormat = "dd/MM/yy";
    FormatSettings.ShortTimeFormat = "HH:mm:ss";
    FormatSettings.LongTimeFormat = "HH:mm:ss";
}

// The user's keys that keep the list window at its designed place.
bool GeometryKeyHeld() {
    // The 0x8000 bit of GetAsyncKeyState is set while the key is down; any one of the Windows,
    // Ctrl, Alt or Shift keys is enough.
    for (int key : {VK_LWIN, VK_RWIN, VK_CONTROL, VK_MENU, VK_SHIFT})
        if (GetAsyncKeyState(key) & 0x8000) return true;
    return false;
}

} // namespace

// The window class name is TfmReminder for every role. sizeable is fixed here and read by
// CreateParams when the window handle is made.
TfmMainNew::TfmMainNew(TComponent* owner, bool sizeable) : TForm(owner, "TfmReminder"), sizeable_(sizeable) {}

void TfmMainNew::CreateParams(TCreateParams& params) {
    TForm::CreateParams(params);
    // The caption, system menu and minimize box are forced on whatever border style the
    // constructor set.
    params.Style |= WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
    // Only the list window sizes; the others keep their designed size.
    if (sizeable_)
        params.Style |= WS_THICKFRAME | WS_MAXIMIZEBOX;
    else
        params.Style &= ~static_cast<DWORD>(WS_THICKFRAME | WS_MAXIMIZEBOX);
}

TfmReminder::TfmReminder(TComponent* owner, const TStartRequest& request)
    : TfmMainNew(owner, request.NoArguments), request_(request) {
    SetBorderStyle(bsSingle);
    SetCaption("Vantick");
    SetClientWidth(682);
    SetClientHeight(466);
    SetKeyPreview(true);

    CreateFrame();
    CreateEventPage();
    CreateSchedulePage();
    CreateAdvancedPage();
    CreateListPage();
    CreatePrefsPage();
    BindPrintCommands();
    for (TTabSheet* page : {TabSheet1, TabSheet3, TabSheet6})
        page->SetPopupMenu(PopupMenu2);

    // Timer1 runs from the start every 500 ms for the clock and the logon test. Timer2 and Timer3
    // start disabled and each turns itself off in its own handler.
    Timer1 = new TTimer(this);
    Timer1->SetInterval(500);
    Timer1->OnTimer = Bind(this, &TfmReminder::Timer1Timer);
    Timer2 = new TTimer(this);
    Timer2->SetEnabled(false);
    Timer2->SetInterval(50);
    Timer2->OnTimer = Bind(this, &TfmReminder::Timer2Timer);
    Timer3 = new TTimer(this);
    Timer3->SetEnabled(false);
    Timer3->SetInterval(100);
    Timer3->OnTimer = Bind(this, &TfmReminder::Timer3Timer);
    HelpRouter1 = new THelpRouter(this);
    OpenDialog1 = new TOpenDialog(this);
    SaveState1 = new TSaveState(this);
    SaveState1->SetVendorName("Quillmoor");
    SaveState1->SetSoftwareName("Deskvant");
    SaveState1->SetKeyName("FormState");

    OnCreate = Bind(this, &TfmReminder::FormCreate);
    OnShow = Bind(this, &TfmReminder::FormShow);
    OnCloseQuery = [this](TObject* sender, bool& canClose) { FormCloseQuery(sender, canClose); };
    OnClose = [this](TObject* sender, TCloseAction& action) { FormClose(sender, action); };
    OnDestroy = Bind(this, &TfmReminder::FormDestroy);
}

// Removes the hook installed in FormCreate and closes the mutex handle if one was opened.
TfmReminder::~TfmReminder() {
    RemoveEscHook();
    if (mutex_) CloseHandle(mutex_);
}

void TfmReminder::FormCreate(TObject*) {
    // 1. Esc closes every window but the list; the stored forms of dates.
    InstallEscHook();
    ForceFormatSettings();

    // 2. Designed at 96 dpi.
    ScaleForScreen();

    // 3.
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    scheduler::InitOsVersion();
    // FReady becomes true only at the end of FormShow and is cleared in FormDestroy.
    FClosing = false;
    FNewEventMode = false;
    FNewSectionRef.clear();
    FPrefsChanged = false;
    FRecordChanged = false;
    FReady = false;
    FTitle = scheduler::ProductTitle;

    // 4.-9. Folders, help, the process's mutex, logs.
    FolderSteps();

    // 7. The editor's starting values.
    OpenDialog1->InitialDir = FExeDir;
    FSchedule = scheduler::TScheduleRec{};
    scheduler::InitSchedule(FSchedule);
    InitEditorControls();

    // 10.
    UpgradeSettings();
    scheduler::ForceForegroundWindow(Handle());
    {
        scheduler::TStartup startup;
        SetUpStartup(startup);
        // The startup object lives only for this block; it gets the folders and logs, then handles
        // the first-install step with the first command-line argument.
        startup.RunFirstInstall(request_.FirstArgument);
    }

    // 11.
    PageControl2->SetActivePage(TabSheet7);
    PageControl3->SetActivePage(TabSheet14->TabVisible() ? TabSheet14 : TabSheet15);
    SetCaption(FTitle);
    const bool infoPanel = PreferencesFile().LoadEventInfoPanel();
    Panel7->SetVisible(infoPanel);
    EventInformation1->SetChecked(infoPanel);

    // 12. The role, and the event named on the command line.
    FSchedule.CronID = 0;
    FEventFileName.clear();
    FLoadProblem.clear();
    if (request_.LoadEvent) {
        TDateTime cronID = 0;
        const scheduler::TEventStore store = EventStore();
        // The argument must yield a CronID that parses as a date-time other than 0. Anything else
        // is noted, and Timer3 reports it once the window is up.
        if (TryStrToDateTime(store.ReadCronID(request_.EventArgument), cronID) && cronID != 0) {
            FSchedule.CronID = cronID;
            // The event file's name is the CronID's file name plus .INI.
            FEventFileName = scheduler::CronIDToFileName(cronID) + ".INI";
        } else {
            NoteLoadProblem(store);
        }
    }
    ApplyRole();

    // 13.
    LoadPreferences();

    // 14.
    if (PageControl1->ActivePage() == TabSheet4) {
        // Only when the list page is active: the list view is built now, and Timer2 fills it 50 ms
        // later once the window is visible.
        CreateListView();
        SetActiveControl(ListView1);
        Timer2->SetEnabled(true);
    }

    // 15. A complaint only when the probe fails twice, the second time with waits.
    if (TabSheet4->TabVisible() && !scheduler::CheckEventsFolderAccess(FEventsDir, false) &&
        !scheduler::CheckEventsFolderAccess(FEventsDir, true)) {
        FLogs.WriteSystemLog("Read/Write Permissions Problem on Events Folder: " + FEventsDir);
        scheduler::ShowInfoMessage(
            "Vantick does not have full read/write access to folder:\r\n\r\n" + FLongDir +
                "\\Events\r\n\r\nThis folder is used to store Vantick event files. Without "
                "read/write access Vantick may not be able to run or manage your scheduled jobs.\r\n\r\n"
                "Please check the file security permissions on this folder are set to either \"Full "
                "Control\" or \"Change\". For assistance please email us.",
            "Information", MB_OK, Handle());
    }

    // 16.
    if (FSchedule.CronID != 0) GetRecord();

    // 17.
    FLogs.WriteAdvancedLog(GuiVersionLine);
    // Cleared so that whatever the steps above set does not count as unsaved edits. A missing
    // events folder still forces one save of the preferences.
    FRecordChanged = false;
    FPrefsChanged = false;
    if (FEventsDirWasMissing) SavePreferences();

    // 18.
    ComboBox9->SetDropDownCount(ComboBox9->Items().Count());
}

void TfmReminder::FormShow(TObject*) {
    // 1.
    Timer3->SetEnabled(true);

    // 2. The list window's saved geometry, unless a modifier key is held.
    if (IsListWindow() && !GeometryKeyHeld()) {
        SaveState1->Load();
        // After the saved geometry loads, the width is raised to the tree's width plus 548 when it
        // is smaller.
        if (TreeView1->Visible() && Width() < TreeView1->Width() + 548) SetWidth(TreeView1->Width() + 548);
    }

    // 3. Never beyond the right or bottom edge of the screen's work area (a
    // task bar would cover the bottom); a window taller than 10 pixels below
    // the area's top can fit goes as high as it fits, never above the top.
    const RECT area = Screen->WorkAreaRect();
    // A window that hangs over the right edge moves to 10 pixels inside the area's top-left
    // corner. For example, area right 1920, left 1500 and width 700 give left 10 and top 10.
    if (Left() + Width() > area.right) {
        SetLeft(area.left + 10);
        SetTop(area.top + 10);
    }
    // With area top 0 and bottom 1040, a 900-pixel window at top 200 moves to min(10, 140) = 10. A
    // 1100-pixel window gives min(10, -60) = -60, which the max raises to 0.
    if (Top() + Height() > area.bottom)
        SetTop(std::max<int>(area.top, std::min<int>(area.top + 10, area.bottom - Height())));

    // 4., 6., 10.-13. The editor pages and what this version of Windows cannot do there.
    PrepareEditorOnShow();
    PreparePrefsOnShow();
    FRecordChanged = false;

    // 5.-7., 9. The runner, the services and the start-up entries.
    try {
        StartRunnerIfMissing();
    } catch (const std::exception&) {
    }
    KeepServicesAndStartupCurrent();

    // 8.
    ApplyRoleMenusOnShow();
    KeepClockOffTabs();
    FFilterActive = false;
    FSelectedCronID.clear();

    RemoveServicesOnFlag();

    // 14.
    FRecordChanged = false;
    FPrefsChanged = false;
    FPrefs.AutoLogonChanged = false;
    // Set only here, after every show step has run.
    FReady = true;
    Application->SetTitle(Caption());
    scheduler::ForceForegroundWindow(Handle());
}

void TfmReminder::Timer1Timer(TObject*) {
    UpdateClock();
    PollLogonTest();
}

void TfmReminder::Timer2Timer(TObject*) {
    // While the window is hidden the timer stays enabled and tries again on its next tick.
    if (!Visible()) return;
    Screen->SetCursor(crHourGlass);
    try {
        // Panel 3 is written only when the bar has more than three panels.
        if (StatusBar1->PanelCount() > 3) StatusBar1->Panels(3)->SetText("Reading Events...");
        Timer2->SetEnabled(false);
        // If the first refresh fails, a second one runs with the selection cleared;
        // FClearSelection is true only around that call.
        if (!RefreshEventList(false, false)) {
            FClearSelection = true;
            RefreshEventList(true, false);
            FClearSelection = false;
        }
    } catch (...) {
        // On an exception the cursor, timer and status text are restored as on success, then the
        // exception goes on to the caller.
        Screen->SetCursor(crDefault);
        Timer2->SetEnabled(false);
        if (StatusBar1->PanelCount() > 3) StatusBar1->Panels(3)->SetText("");
        throw;
    }
    Screen->SetCursor(crDefault);
    Timer2->SetEnabled(false);
    if (StatusBar1->PanelCount() > 3) StatusBar1->Panels(3)->SetText("");
}

void TfmReminder::Timer3Timer(TObject*) {
    // Disabled first, so a message box shown below cannot let the timer fire a second time while
    // it pumps messages.
    Timer3->SetEnabled(false);
    // A reported load problem takes the place of the snoozed-source offer.
    if (SayLoadProblem()) return;
    OfferSnoozedSourceEdit();
}

void TfmReminder::FormCloseQuery(TObject*, bool& canClose) {
    canClose = true;
    // Checked even when the record has no changes; a refusal keeps the window open.
    if (PrefsRefuseClose()) {
        canClose = false;
        return;
    }
    if (!FRecordChanged) return;
    // Any std::exception while asking lets the window close, and the unsaved record is dropped.
    try {
        if (PasswordMismatchRefusesClose()) {
            canClose = false;
            return;
        }
        int answer = scheduler::ShowInfoMessage("Save current record before exiting? ", "Confirm",
                                                MB_YESNOCANCEL, Handle());
        // Yes saves, Cancel keeps the window open, and No closes without saving.
        if (answer == IDYES) {
            // A save that failed has said why; the window stays with the changes.
            Save1Click(this);
            // Closing is allowed only if Save1Click left FRecordChanged false.
            canClose = !FRecordChanged;
        } else if (answer == IDCANCEL) {
            canClose = false;
        }
    } catch (const std::exception&) {
        canClose = true;
    }
}

void TfmReminder::FormClose(TObject*, TCloseAction&) {
    // Each step has its own try, so a failed preferences save still lets the geometry be saved and
    // the close line be logged.
    try {
        if (FPrefsChanged) SavePreferences();
    } catch (const std::exception&) {
    }
    try {
        // Geometry is saved only for the list window, matching the load in FormShow.
        if (IsListWindow()) SaveState1->Save();
    } catch (const std::exception&) {
    }
    FLogs.WriteAdvancedLog("Deskvant GUI Close");
}

void TfmReminder::FormDestroy(TObject*) {
    // Cleared first, before the event and section lists are released.
    FReady = false;
    FEventList.reset();
    FSectionList.Clear();
}

std::string TfmReminder::ProgramFile() const {
    // A program file given in the start request wins; otherwise the running executable's path from
    // ParamStr(0) is used.
    return request_.ProgramFile.empty() ? ParamStr(0) : request_.ProgramFile;
}

void TfmReminder::KeepBeside(TControl* toolBar, TControl* edit) {
    // The pairs are used only by ScaleForScreen, so they must be registered before it runs.
    besideEdits_.emplace_back(toolBar, edit);
}

void TfmReminder::KeepAtPageTop(TControl* control) {
    atPageTop_.push_back(control);
}

void TfmReminder::ScaleForScreen() {
    const int dpi = Screen->PixelsPerInch();
    // At 96 dpi or below nothing changes. At 144 dpi everything scales by 144/96 = 1.5, then the
    // registered controls are put back at the page top or beside their edits.
    if (dpi <= 96) return;
    ScaleBy(dpi, 96);
    for (TControl* control : atPageTop_)
        control->SetTop(PageControl1->Top() + 1);
    // Each bar sits 1 pixel above its edit and 2 pixels past its right edge: an edit at left 100
    // and width 150 gives a bar at left 252.
    for (auto [bar, edit] : besideEdits_) {
        bar->SetTop(edit->Top() - 1);
        bar->SetLeft(edit->Left() + edit->Width() + 2);
    }
}

bool TfmReminder::LoadPreferences() {
    // Loaded into a copy, so a failed load leaves FPrefs unchanged.
    scheduler::TPreferences prefs = FPrefs;
    if (!PreferencesFile().LoadPreferences(prefs)) {
        // Whatever the file holds stays: no save may overwrite what was not read.
        FPrefsLoaded = false;
        return false;
    }
    FPrefs = prefs;
    FPrefsLoaded = true;
    FHighlightEvents = FPrefs.HighlightEvents;
    FLogs.AdvancedLog = FPrefs.AdvancedLog();
    UseDayTypes(FPrefs.DayTypes());
    PreferencesToControls();
    // Values just loaded do not count as changes.
    FPrefsChanged = false;
    return true;
}

bool TfmReminder::SavePreferences() {
    // Without a successful load nothing is written. The reason is kept in FPrefsSaveError, and the
    // change flag is cleared so FormClose does not try again.
    if (!FPrefsLoaded) {
        FLogs.WriteSystemLog("Preferences not saved: " + PreferencesFile().FileName() + " could not be read");
        FPrefsSaveError = "the file could not be read";
        FPrefsChanged = false;
        return false;
    }
    ControlsToPreferences();
    scheduler::TCommitError why = scheduler::TCommitError::None;
    const bool saved = PreferencesFile().SavePreferences(FPrefs, &why);
    FPrefsSaveError = saved ? "" : scheduler::CommitErrorText(why, scheduler::TFileKind::Other);
    // The change flag follows what the preferences object reports after the save, not simply
    // false.
    FPrefsChanged = FPrefs.PrefsChanged;
    if (saved) {
        // Only the work days come from the saved preferences; the other day types stay as the list
        // has them.
        scheduler::TDayTypes days = FEventList->Days;
        days.WorkDays = FPrefs.WorkDays;
        UseDayTypes(days);
    }
    return saved;
}

void TfmReminder::UseDayTypes(const scheduler::TDayTypes& days) {
    // With no list, or the same days, nothing changes; each real change raises FDayTypesVersion by
    // one.
    if (!FEventList || FEventList->Days == days) return;
    FEventList->Days = days;
    ++FDayTypesVersion;
}

void TfmReminder::ReloadDayTypes() {
    UseDayTypes(scheduler::ReadDayTypes(FSettingsDir));
}

// A fresh store is built on each call from the window's current fields, so later changes of folder
// or new-event mode are picked up. Its NotifyRunner captures this window, so the store must not
// outlive it.
scheduler::TEventStore TfmReminder::EventStore() const {
    scheduler::TEventStore store;
    store.EventsDir = FEventsDir;
    store.UserName = FUserName;
    store.NewEventMode = FNewEventMode;
    store.NewSectionRef = FNewSectionRef;
    store.Logs = &FLogs;
    store.NotifyRunner = [this] { NotifyRunner(); };
    return store;
}

void TfmReminder::SetUpStartup(scheduler::TStartup& startup) const {
    startup.ProgramDir = FProgramDir;
    startup.SettingsDir = FSettingsDir;
    startup.ExeDir = ExtractFileDir(ProgramFile());
    startup.Logs = &FLogs;
}

void TfmReminder::SetUpRunnerServices(scheduler::TRunnerServices& services) const {
    services.ProgramDir = FProgramDir;
    services.EventsDir = FEventsDir;
    services.ExeDir = ExtractFileDir(ProgramFile());
    services.Logs = &FLogs;
}

// Built fresh on each call like EventStore; its runner notification also captures this window.
scheduler::TPreferencesFile TfmReminder::PreferencesFile() const {
    scheduler::TPreferencesFile file;
    file.SettingsDir = FSettingsDir;
    file.ProgramDir = FProgramDir;
    file.ExeDir = FExeDir;
    file.LongDir = FLongDir;
    file.Logs = &FLogs;
    file.NotifyRunner = [this] { NotifyRunner(); };
    return file;
}

void TfmReminder::NotifyRunner() const {
    // Passes the events folder, the new-event mode and the title to the shared runner
    // notification.
    scheduler::NotifyRunner(FEventsDir, FNewEventMode, FTitle);
}
