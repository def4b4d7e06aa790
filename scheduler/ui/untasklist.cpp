/*
 * One modal dialog lists rows for the mode set in Mode before it is shown: processes, windows,
 * holidays, events, commands or services. FormShow clears the columns, lets the mode's Show method
 * add columns and rows, sorts four of the modes and focuses any selected row. Processes and
 * services come from the wmic tool writing into a temporary file that is then parsed; processes
 * fall back to PSAPI or Toolhelp. Callers read the answer through the Selected methods, or through
 * FCommandValue, which FormClose fills. LabelFailure explains an empty list.
 */
#include "untasklist.h"

#include "unCalendar.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/DayTypesWin.h"
#include "core/EventList.h"
#include "core/Processes.h"
#include "rtl/FormatSettings.h"
#include "rtl/Numbers.h"
#include "rtl/Strings.h"
#include "widestrings/WideStrings.h"
#include "win/Files.h"

#include <tlhelp32.h>

#include <vector>

namespace scheduler {

namespace {

// Row text offered first in event mode when FWithNone is set.
constexpr char NoneRow[] = "(none)";

// A function of a library found at run time, typed by the caller.
template <class F> F Proc(HMODULE module, const char* name) {
    // Returns null when the library has no such name. The cast goes through a plain function
    // pointer before it reaches the type the caller asks for.
    return reinterpret_cast<F>(reinterpret_cast<void (*)()>(GetProcAddress(module, name)));
}

} // namespace

// Builds every control in code. Panel4 holds three parameter panels of the same size;
// ShowParameterPanel keeps at most one of them visible.
TfmTaskList::TfmTaskList(vcl::TComponent* owner) : TForm(owner, "TfmTaskList") {
    SetCaption("Vantick Task Manager");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(410);
    SetClientHeight(446);
    PageControl1 = new vcl::TPageControl(this);
    PageControl1->SetBounds(8, 8, 394, 390);
    TabSheet1 = new vcl::TTabSheet(PageControl1);
    TabSheet1->SetCaption("Task List");
    Panel2 = new vcl::TPanel(TabSheet1);
    Panel2->SetBevelOuter(vcl::bvNone);
    Panel2->SetAlign(vcl::alClient);
    ListView1 = new vcl::TListView(Panel2);
    ListView1->SetBounds(5, 5, Panel2->Width() - 10, 300);
    ListView1->SetViewStyle(vcl::vsReport);
    ListView1->SetRowSelect(true);
    ListView1->SetMultiSelect(false);
    ListView1->SetHideSelection(false);
    ListView1->OnDblClick = vcl::Bind(this, &TfmTaskList::ListView1DblClick);
    ListView1->OnKeyDown = vcl::Bind(this, &TfmTaskList::ListView1KeyDown);
    ListView1->OnSelectItem = [this](vcl::TObject* s, vcl::TListItem* item, bool selected) {
        ListView1SelectItem(s, item, selected);
    };
    ListView1->OnCompare = [this](vcl::TObject* s, vcl::TListItem* a, vcl::TListItem* b, int data,
                                  int& compare) { ListView1Compare(s, a, b, data, compare); };
    // Says why a source gave nothing; shown only then.
    LabelFailure = new vcl::TLabel(Panel2);
    LabelFailure->SetAutoSize(false);
    LabelFailure->SetWordWrap(true);
    LabelFailure->SetBounds(8, 40, Panel2->Width() - 16, 60);
    LabelFailure->SetVisible(false);

    Panel4 = new vcl::TPanel(Panel2);
    // The parameter area sits 75 pixels above the bottom of the list panel. Command mode shortens
    // the list so that it ends above this area.
    Panel4->SetBounds(5, Panel2->Height() - 75, Panel2->Width() - 10, 70);
    Panel4->SetBevelOuter(vcl::bvNone);
    Panel4->SetVisible(false);
    auto makePanel = [this] {
        auto* p = new vcl::TPanel(Panel4);
        p->SetBounds(0, 0, Panel4->Width(), Panel4->Height());
        p->SetBevelOuter(vcl::bvLowered);
        return p;
    };
    Panel5 = makePanel();
    Label1 = new vcl::TLabel(Panel5);
    Label1->SetCaption("How many Seconds to wait:");
    Label1->SetAutoSize(false); // a label cut to its measured text loses its colon
    Label1->SetBounds(10, 12, 200, 13);
    SpinEdit7 = new vcl::TSpinEdit(Panel5);
    SpinEdit7->SetBounds(10, 32, 80, 21);
    SpinEdit7->SetMinValue(0);
    SpinEdit7->SetMaxValue(9999);
    // Four characters are enough for the largest value, 9999.
    SpinEdit7->SetMaxLength(4);
    SpinEdit7->SetValue(0);
    Panel6 = makePanel();
    Label2 = new vcl::TLabel(Panel6);
    Label2->SetCaption("Click Ok to confirm");
    Label2->SetBounds(10, 24, 200, 13);
    Panel7 = makePanel();
    Label3 = new vcl::TLabel(Panel7);
    Label3->SetCaption("Window Caption:");
    Label3->SetBounds(10, 12, 200, 13);
    Edit1 = new vcl::TEdit(Panel7);
    Edit1->SetBounds(10, 32, Panel7->Width() - 20, 21);

    Button3 = new vcl::TButton(this);
    Button3->SetCaption("&Add...");
    Button3->SetBounds(8, 410, 75, 25);
    Button3->OnClick = vcl::Bind(this, &TfmTaskList::Button3Click);
    Button4 = new vcl::TButton(this);
    Button4->SetCaption("&Delete");
    Button4->SetBounds(88, 410, 75, 25);
    Button4->OnClick = vcl::Bind(this, &TfmTaskList::Button4Click);
    Button5 = new vcl::TButton(this);
    Button5->SetCaption("Import");
    Button5->SetBounds(168, 410, 75, 25);
    Button5->SetVisible(false);
    Button6 = new vcl::TButton(this);
    Button6->SetCaption("Refresh");
    // Refresh takes the same spot as Add. FormShow shows Add only for holidays and Refresh only
    // for processes, windows and services, so the two are never seen together.
    Button6->SetBounds(8, 410, 75, 25);
    Button6->SetVisible(false);
    Button6->OnClick = vcl::Bind(this, &TfmTaskList::Button6Click);
    Button1 = new vcl::TButton(this);
    Button1->SetCaption("&Ok");
    Button1->SetDefault(true);
    // Ok closes the modal dialog with mrOk. Double-clicking a row does the same, except in holiday
    // mode.
    Button1->SetModalResult(vcl::mrOk);
    Button1->SetBounds(246, 410, 75, 25);
    Button2 = new vcl::TButton(this);
    Button2->SetCaption("Cancel");
    Button2->SetCancel(true);
    Button2->SetModalResult(vcl::mrCancel);
    Button2->SetBounds(327, 410, 75, 25);

    FCaptions.SetSorted(true);
    // The list is sorted and ignores duplicates, so two windows with the same title make one row.
    FCaptions.SetDuplicates(vcl::TDuplicates::dupIgnore);
    // The tool runner is held in a member. ListWmic treats a result of 32 or less as a tool that
    // could not be started.
    RunTool = [](const std::string& file, const std::string& params) {
        return RunHiddenAndWait(file, params);
    };
    OnCreate = vcl::Bind(this, &TfmTaskList::FormCreate);
    OnDestroy = vcl::Bind(this, &TfmTaskList::FormDestroy);
    OnShow = vcl::Bind(this, &TfmTaskList::FormShow);
    OnClose = [this](vcl::TObject* s, vcl::TCloseAction& a) { FormClose(s, a); };
    // Scaling runs last, once every control it has to adjust exists.
    ScaleToScreenResolution();
}

void TfmTaskList::FormCreate(vcl::TObject*) {}

void TfmTaskList::FormDestroy(vcl::TObject*) {
    FCaptions.Clear();
}

// ---- rows and answers

void TfmTaskList::AddListItem(const std::string& caption, const std::string& sub0, const std::string& sub1,
                              const std::string& sub2) {
    // Every row gets exactly three sub-items, even empty ones. This is why the code elsewhere can
    // index SubItems()[0] and [1] on any row.
    vcl::TListItem* item = ListView1->Items().Add();
    item->SetCaption(caption);
    item->SubItems().Add(sub0);
    item->SubItems().Add(sub1);
    item->SubItems().Add(sub2);
}

std::string TfmTaskList::SelectedProcessPath() const {
    vcl::TListItem* item = ListView1->Selected();
    // Joins the second sub-item with the caption. Returns an empty text when no row is selected.
    return item ? item->SubItems()[1] + item->Caption() : "";
}

std::string TfmTaskList::SelectedServiceName() const {
    vcl::TListItem* item = ListView1->Selected();
    return item ? item->Caption() : "";
}

std::string TfmTaskList::SelectedWindowCaption() const {
    return SelectedServiceName();
}

void TfmTaskList::SetFailure(const std::string& reason) {
    failure_ = reason;
    LabelFailure->SetCaption(reason);
    // The reason is shown only while the list is empty. Rows hide the label, but failure_ keeps
    // the text for ShowProcessMode.
    LabelFailure->SetVisible(!reason.empty() && ListView1->Items().Count() == 0);
    if (LabelFailure->Visible()) LabelFailure->BringToFront();
}

// While the picker is being shown the list cannot take the focus yet: it gets
// it on activation.
void TfmTaskList::FocusList() {
    // When the list cannot take the focus yet, it is made the active control so it gets the focus
    // once the form is activated.
    if (ListView1->CanFocus())
        ListView1->SetFocus();
    else
        SetActiveControl(ListView1);
}

void TfmTaskList::SelectRow(vcl::TListItem* item) {
    // A null row, as from an empty list, leaves the selection as it is.
    if (!item) return;
    item->SetSelected(true);
    item->SetFocused(true);
    FocusList();
    // False asks for the row to be scrolled fully into view.
    item->MakeVisible(false);
}

// ---- showing

void TfmTaskList::SetUp(const char* caption, const char* tab) {
    SetCaption(caption);
    TabSheet1->SetCaption(tab);
    // Clears only the columns. Each mode then adds its own columns.
    ListView1->Columns().Clear();
}

void TfmTaskList::AddColumn(const char* caption, int width, vcl::TAlignment alignment) {
    vcl::TListColumn* column = ListView1->Columns().Add();
    column->SetCaption(caption);
    column->SetWidth(width);
    column->SetAlignment(alignment);
}

void TfmTaskList::FormShow(vcl::TObject*) {
    // Refresh sorts again only if this show sorted, so the flag is reset before the mode decides.
    sorted_ = false;
    // Stretches the list to 5 pixels above the bottom of its panel. Command mode then shortens it
    // again for the parameter area.
    ListView1->SetHeight(Panel2->Height() - ListView1->Top() - 5);
    Button3->SetVisible(Mode == tlHolidays);
    Button4->SetVisible(Mode == tlHolidays);
    Button6->SetVisible(Mode == tlProcesses || Mode == tlWindows || Mode == tlServices);
    Panel4->SetVisible(false);
    SetFailure("");
    switch (Mode) {
    case tlProcesses:
        ShowProcessMode();
        break;
    case tlWindows:
        ShowWindowMode();
        break;
    case tlHolidays:
        ShowHolidayMode();
        break;
    case tlEvents:
        ShowEventMode();
        break;
    case tlCommands:
        ShowCommandMode();
        break;
    case tlServices:
        ShowServiceMode();
        break;
    }
    // Holidays and commands keep the order they were added in. Sorting commands would change
    // nothing, because their comparison always answers 0.
    if (Mode == tlProcesses || Mode == tlWindows || Mode == tlEvents || Mode == tlServices) {
        sorted_ = true;
        ListView1->AlphaSort();
    }
    // Only event and command modes select a row themselves; that row gets the focus after sorting.
    if (vcl::TListItem* item = ListView1->Selected()) {
        FocusList();
        item->MakeVisible(false);
    }
}

void TfmTaskList::ShowProcessMode() {
    SetUp("Vantick Task Manager", "Process List");
    AddColumn("Process Name", 100);
    AddColumn("PID", 50, vcl::taRightJustify);
    AddColumn("Path", 250);
    ListProcessesWmic();
    // An empty first list gets one more try after 100 ms.
    if (ListView1->Items().Count() == 0) {
        Sleep(100);
        ListProcessesWmic();
    }
    if (ListView1->Items().Count() == 0) {
        // The tool's reason is kept. If the native listing ends with neither rows nor a reason of
        // its own, that reason is shown again. Example: wmic wrote no list and Toolhelp found
        // nothing without setting a reason, so "wrote no list" stays on screen.
        const std::string toolFailure = failure_;
        ListProcessesNative();
        if (ListView1->Items().Count() > 0)
            SetFailure("");
        else if (failure_.empty())
            SetFailure(toolFailure);
    }
}

void TfmTaskList::ShowServiceMode() {
    SetUp("Vantick Service Manager", "Service List");
    AddColumn("Service Name", 130);
    AddColumn("State", 55, vcl::taRightJustify);
    AddColumn("Caption", 250);
    ListServicesWmic();
    // Services have no native fallback. After the retry an empty list shows the tool's reason.
    if (ListView1->Items().Count() == 0) {
        Sleep(100);
        ListServicesWmic();
    }
}

void TfmTaskList::ListProcessesWmic() {
    ListWmic(tlProcesses, "process where(executablepath like \"%\") get executablepath,name,processid");
}

void TfmTaskList::ListServicesWmic() {
    ListWmic(tlServices, "service get caption,name,startmode,state");
}

// The tool writes its list as UTF-16 into a temporary file; the file is
// removed on every way out.
void TfmTaskList::ListWmic(TTaskListMode mode, const std::string& query) {
    // An empty base name means no temporary file could be had. The method stops before running the
    // tool.
    const std::string base = GetTempFileBase();
    if (base.empty()) {
        SetFailure("No temporary file can be made for the list.");
        return;
    }
    const std::string file = base + ".TXT";
    try {
        // A file left over from an earlier run is removed first, so it cannot be read as this
        // run's list.
        if (vcl::FileExists(file)) vcl::DeleteFile(file);
        const int started = RunTool("wmic", "/output:\"" + file + "\" " + query);
        // A missing file is checked once more after 500 ms before the run counts as failed.
        if (!vcl::FileExists(file)) Sleep(500);
        if (vcl::FileExists(file))
            LoadWmicOutput(mode, file);
        else if (started <= 32)
            SetFailure("The system tool wmic could not be started (error " + std::to_string(started) + ").");
        else
            SetFailure("The system tool wmic wrote no list.");
    } catch (const std::exception& e) {
        // An exception only sets the reason. The clean-up below still runs, so the file is removed
        // and the base released on every path.
        SetFailure(e.what());
    }
    if (vcl::FileExists(file)) vcl::DeleteFile(file);
    ReleaseTempFileBase(base);
}

void TfmTaskList::LoadWmicOutput(TTaskListMode mode, const std::string& file) {
    TTaskSource source;
    try {
        vcl::TWideStringList lines;
        lines.LoadFromFile(file);
        std::vector<std::string> ansi;
        for (int i = 0; i < lines.Count(); ++i)
            ansi.push_back(lines.AnsiStrings(i));
        source = ParseWmicLines(mode, ansi);
    } catch (const std::exception& e) {
        // A read or parse error leaves the source without rows and with this text as its reason.
        source.Failure = std::string("The tool's list cannot be read: ") + e.what();
    }
    for (const auto& row : source.Rows)
        AddListItem(row.Caption, row.Sub0, row.Sub1, row.Sub2);
    // Set after the rows are added, so the label's visibility checks the final row count.
    SetFailure(source.Failure);
}

void TfmTaskList::ListProcessesNative() {
    // A negative version code also takes the PSAPI path.
    if (OsVersionCode >= 4 || OsVersionCode < 0)
        ListProcessesPsapi();
    else
        ListProcessesToolhelp();
}

void TfmTaskList::ListProcessesPsapi() {
    // If the library cannot be loaded, nothing is held yet, so the method returns before the guard
    // below exists.
    HMODULE psapi = LoadLibraryA("PSAPI.dll");
    if (!psapi) {
        SetFailure("PSAPI.DLL not found");
        return;
    }
    using EnumProcessesFn = BOOL(WINAPI*)(DWORD*, DWORD, DWORD*);
    using GetModuleFileNameExFn = DWORD(WINAPI*)(HANDLE, HMODULE, LPSTR, DWORD);
    using EnumProcessModulesFn = BOOL(WINAPI*)(HANDLE, HMODULE*, DWORD, DWORD*);
    auto enumProcesses = Proc<EnumProcessesFn>(psapi, "EnumProcesses");
    auto baseName = GetProcAddress(psapi, "GetModuleBaseNameA");
    auto fileNameEx = Proc<GetModuleFileNameExFn>(psapi, "GetModuleFileNameExA");
    auto enumModules = Proc<EnumProcessModulesFn>(psapi, "EnumProcessModules");
    // From here on, every return, including the throw below, frees the library.
    struct Unload {
        HMODULE module;
        ~Unload() { FreeLibrary(module); }
    } unload{psapi};
    if (!enumProcesses || !baseName || !fileNameEx || !enumModules) {
        SetFailure("PSAPI.DLL not found");
        return;
    }
    // Called before any process is opened.
    EnableLogonPrivileges();
    // The buffer grows until the system leaves part of it unused, so that no
    // process is cut off on a busy machine.
    std::vector<DWORD> ids(250);
    DWORD bytes = 0;
    for (;;) {
        if (!enumProcesses(ids.data(), static_cast<DWORD>(ids.size() * sizeof(DWORD)), &bytes))
            throw vcl::Exception("PSAPI.DLL not found");
        // Example: 250 ids are 1000 bytes; a full 1000 bytes may hide more, so the buffer doubles
        // to 500 and the call is repeated, while 812 bytes means 203 ids. Growth stops once the
        // buffer holds 65536 ids or more.
        if (bytes < ids.size() * sizeof(DWORD) || ids.size() >= 65536) break;
        ids.resize(ids.size() * 2);
    }
    ids.resize(bytes / sizeof(DWORD));
    for (DWORD id : ids) {
        HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, id);
        // A process that cannot be opened gives no row and no reason.
        if (!process) continue;
        char path[MAX_PATH] = {};
        HMODULE module = nullptr;
        DWORD needed = 0;
        // The row needs all three calls to succeed. Only one module handle is asked for, and the
        // second file-name call overwrites the first with that module's name.
        if (fileNameEx(process, nullptr, path, MAX_PATH) &&
            enumModules(process, &module, sizeof module, &needed) &&
            fileNameEx(process, module, path, MAX_PATH)) {
            const TTaskRow row = ProcessRow(path, id);
            AddListItem(row.Caption, row.Sub0, row.Sub1, row.Sub2);
        }
        // Closed whether or not the process gave a row.
        CloseHandle(process);
    }
}

void TfmTaskList::ListProcessesToolhelp() {
    using SnapshotFn = HANDLE(WINAPI*)(DWORD, DWORD);
    using WalkFn = BOOL(WINAPI*)(HANDLE, PROCESSENTRY32*);
    HMODULE kernel = GetModuleHandleA("kernel32");
    auto snapshot = Proc<SnapshotFn>(kernel, "CreateToolhelp32Snapshot");
    auto first = Proc<WalkFn>(kernel, "Process32First");
    auto next = Proc<WalkFn>(kernel, "Process32Next");
    // A missing function or a failed snapshot returns without a reason, so ShowProcessMode falls
    // back to the tool's reason.
    if (!snapshot || !first || !next) return;
    HANDLE snap = snapshot(TH32CS_SNAPPROCESS, 0);
    if (snap == INVALID_HANDLE_VALUE) return;
    PROCESSENTRY32 entry{};
    // The size must be set before the first walk call, or the walk fails.
    entry.dwSize = sizeof entry;
    for (BOOL more = first(snap, &entry); more; more = next(snap, &entry)) {
        const TTaskRow row = ProcessRow(entry.szExeFile, entry.th32ProcessID);
        AddListItem(row.Caption, row.Sub0, row.Sub1, row.Sub2);
    }
    CloseHandle(snap);
}

namespace {

BOOL CALLBACK CaptionEnumProc(HWND window, LPARAM data) {
    char title[80] = {};
    // Titles are cut to 79 characters. Windows without a title are skipped, and returning TRUE
    // keeps the enumeration going.
    GetWindowTextA(window, title, sizeof title);
    if (title[0]) reinterpret_cast<vcl::TStringList*>(data)->Add(title);
    return TRUE;
}

} // namespace

void TfmTaskList::CollectWindowCaptions() {
    // Cleared first, so each collection holds only the windows open now, each title once and in
    // order.
    FCaptions.Clear();
    EnumWindows(CaptionEnumProc, reinterpret_cast<LPARAM>(&FCaptions));
}

void TfmTaskList::AddCaptionRows() {
    for (int i = 0; i < FCaptions.Count(); ++i)
        AddListItem(FCaptions[i], "", "", "");
}

void TfmTaskList::ShowWindowMode() {
    SetUp("Vantick Window Manager", "Window Caption List");
    AddColumn("Window Caption", 335);
    CollectWindowCaptions();
    AddCaptionRows();
}

void TfmTaskList::AddHolidayItems() {
    // Each holiday piece becomes a row: its value formatted as a long date is the caption, and its
    // text is the first sub-item.
    for (const auto& [value, text] : HolidayPieces(ReadHolidays(SettingsDir)))
        AddListItem(FormatDateText(vcl::UserPictures.LongDateFormat, value), text, "", "");
}

void TfmTaskList::ShowHolidayMode() {
    SetUp("Vantick Holiday Manager", "Holiday List");
    AddColumn("Holidays", 335);
    AddHolidayItems();
}

void TfmTaskList::AddEventItems() {
    // The "(none)" row comes before the EventList check, so it appears even when there is no event
    // list.
    if (FWithNone) AddListItem(NoneRow, "", "", "");
    if (!EventList) return;
    for (const TEventInfo& row : EventList->EventRows)
        AddListItem(row.TypeName + ": " + row.TaskName, row.FileName, row.CronType, row.CronID);
}

void TfmTaskList::ShowEventMode() {
    SetUp("Vantick Events", "Events List");
    AddColumn("Events", 335);
    if (EventList) {
        // The rows are loaded only for this fill and cleared once copied, so EventList keeps none
        // of them in between.
        EventList->EventRows.clear();
        EventList->LoadEventRowsForPicker();
    }
    AddEventItems();
    if (EventList) EventList->EventRows.clear();
    vcl::TListItem* chosen = nullptr;
    if (!FPreselect.empty())
        for (int i = 0; i < ListView1->Items().Count(); ++i)
            if (ListView1->Items()[i]->SubItems()[0] == FPreselect) chosen = ListView1->Items()[i];
    // After FormShow sorts, the "(NONE)" caption stays ahead of any caption starting with a letter
    // or digit, because '(' is 0x28, below '0' (0x30) and 'A' (0x41).
    if (!chosen && ListView1->Items().Count() > 0) chosen = ListView1->Items()[0];
    SelectRow(chosen);
}

void TfmTaskList::ShowCommandMode() {
    SetUp("Vantick Commands", "Commands List");
    AddColumn("Commands", 335);
    Panel4->SetVisible(true);
    // The list ends 10 pixels above the parameter area.
    ListView1->SetHeight(Panel4->Top() - 10 - ListView1->Top());
    for (const auto& command : SequenceCommands())
        AddListItem(command.Name, command.Code, "", "");
    vcl::TListItem* chosen = ListView1->Items().Count() > 0 ? ListView1->Items()[0] : nullptr;
    if (!FPreselect.empty()) {
        for (int i = 0; i < ListView1->Items().Count(); ++i)
            if (ListView1->Items()[i]->SubItems()[0] == FPreselect) chosen = ListView1->Items()[i];
        // The preset value goes to the field of the preselected code's parameter. A code that is
        // not a number becomes 0.
        if (!FPresetValue.empty()) PresetCommandValue(vcl::StrToIntDef(FPreselect, 0), FPresetValue);
    }
    SelectRow(chosen);
}

void TfmTaskList::PresetCommandValue(int code, const std::string& value) {
    // The parameter kind of the code decides which field receives the value. cpNone leaves both
    // fields as they are.
    switch (CommandParameterOf(code)) {
    case cpSeconds:
        SpinEdit7->SetText(value);
        break;
    case cpCaption:
        Edit1->SetText(value);
        break;
    case cpNone:
        break;
    }
}

void TfmTaskList::ShowParameterPanel(vcl::TPanel* panel) {
    for (vcl::TPanel* p : {Panel5, Panel6, Panel7})
        p->SetVisible(p == panel);
    // A null panel hides all three.
    if (panel) panel->BringToFront();
}

// ---- handlers

void TfmTaskList::ListView1SelectItem(vcl::TObject*, vcl::TListItem* item, bool selected) {
    // Runs only for commands and only when a row becomes selected, not deselected.
    if (Mode != tlCommands || !item || !selected) return;
    const int code = vcl::StrToIntDef(item->SubItems()[0], 0);
    // A code that is not a number reads as 0 and is ignored, so the last valid code stays in
    // FCommandCode for FormClose.
    if (code == 0) return;
    FCommandCode = code;
    const TParameterPanel panel = ParameterPanelOf(code);
    // Panels 5 and 7 take their label from the code. Panel 6 keeps its fixed text, and any other
    // number leaves the panels as they are.
    switch (panel.Panel) {
    case 5:
        Label1->SetCaption(panel.Label);
        ShowParameterPanel(Panel5);
        break;
    case 6:
        ShowParameterPanel(Panel6);
        break;
    case 7:
        Label3->SetCaption(panel.Label);
        ShowParameterPanel(Panel7);
        break;
    default:
        break;
    }
}

void TfmTaskList::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    // Runs on every close, Cancel included, and only for commands. The field read matches the
    // parameter kind of the last selected code.
    if (Mode != tlCommands) return;
    switch (CommandParameterOf(FCommandCode)) {
    case cpSeconds:
        FCommandValue = SpinEdit7->Text();
        break;
    case cpCaption:
        FCommandValue = Edit1->Text();
        break;
    case cpNone:
        FCommandValue.clear();
        break;
    }
}

void TfmTaskList::ListView1DblClick(vcl::TObject*) {
    if (Mode != tlHolidays) SetModalResult(vcl::mrOk);
}

void TfmTaskList::ListView1KeyDown(vcl::TObject*, WORD& key, vcl::TShiftState) {
    if (key == VK_DELETE && Mode == tlHolidays) {
        Button4Click(this);
        // Clearing the key stops any further handling of the Delete press.
        key = 0;
    }
}

void TfmTaskList::ListView1Compare(vcl::TObject*, vcl::TListItem* item1, vcl::TListItem* item2, int,
                                   int& compare) {
    if (Mode == tlHolidays) {
        // Holidays compare by the number in sub-item 0, and text that is not a number counts as 0.
        // Example: 2.5 sorts before 10, although the text "10" comes before "2.5".
        const double a = vcl::StrToFloatDef(item1->SubItems()[0], 0),
                     b = vcl::StrToFloatDef(item2->SubItems()[0], 0);
        compare = a < b ? -1 : (a > b ? 1 : 0);
        return;
    }
    if (Mode == tlCommands) {
        compare = 0;
        return;
    }
    // Other modes compare captions after upper-casing. Example: "notepad.exe" against
    // "Explorer.EXE" compares "NOTEPAD.EXE" with "EXPLORER.EXE" and answers 1.
    const std::string a = vcl::AnsiUpperCase(item1->Caption()), b = vcl::AnsiUpperCase(item2->Caption());
    compare = a < b ? -1 : (a > b ? 1 : 0);
}

void TfmTaskList::Button3Click(vcl::TObject*) {
    if (!fmCalendar) return;
    // A second click while the calendar is open only closes it.
    if (fmCalendar->Visible()) {
        fmCalendar->Hide();
        return;
    }
    const POINT corner = Button3->Parent()->ClientToScreen(POINT{Button3->Left(), Button3->Top()});
    vcl::TDateTime date = vcl::Date();
    // The calendar opens just above the button, its bottom 2 pixels over the button's top. Any
    // answer but Ok adds nothing.
    if (fmCalendar->Popup(corner.x + 1, corner.y - fmCalendar->Calendar971->Height() - 2, date) != vcl::mrOk)
        return;
    AddListItem(FormatDateText(vcl::UserPictures.LongDateFormat, date), FloatAsText(date), "", "");
    // The new date's number in sub-item 0 places it in date order through ListView1Compare.
    ListView1->AlphaSort();
}

void TfmTaskList::Button4Click(vcl::TObject*) {
    // Nothing happens when no row is selected.
    if (vcl::TListItem* item = ListView1->Selected()) item->Delete();
}

void TfmTaskList::Button6Click(vcl::TObject*) {
    // The list to refresh is found from the tab caption, not from Mode. Holiday, event and command
    // captions contain none of the three words, so refresh leaves those lists as they are.
    const std::string tab = TabSheet1->Caption();
    SetFailure("");
    if (tab.find("Process") != std::string::npos) {
        ListView1->Items().Clear();
        // Refresh runs the tool once, without the retry or the native fallback that FormShow uses.
        ListProcessesWmic();
    } else if (tab.find("Service") != std::string::npos) {
        ListView1->Items().Clear();
        ListServicesWmic();
    } else if (tab.find("Window") != std::string::npos) {
        ListView1->Items().Clear();
        CollectWindowCaptions();
        AddCaptionRows();
    }
    // Sorts again only when FormShow sorted this list.
    if (sorted_) ListView1->AlphaSort();
}

} // namespace scheduler
