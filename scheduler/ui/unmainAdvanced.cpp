// The Advanced page (TabSheet6) with its tabs: run as, notifications, date and
// time restrictions, event processing, network drives; the enabling rules run
// when the main page changes; the "On Shutdown Settings" group of the Schedule
// page, whose values are preferences.
#include "unmain.h"

#include "unCalendar.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/EventTexts.h"
#include "core/Preferences.h"
#include "core/Processes.h"
#include "core/ProfileFile.h"
#include "core/Runner.h"
#include "core/ScheduleTypes.h"
#include "core/Startup.h"

#include "rtl/DateUtils.h"
#include "rtl/Numbers.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"

#include <winnetwk.h>

#include <cmath>
#include <vector>

using namespace vcl;

namespace {

// Tests whether the text contains the part anywhere, case-sensitively; the page rules use it to
// classify an event by its type text, so "Run Application" matches any type text that contains
// that phrase.
bool Holds(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// Every box made here is 17 pixels high; only the left, top and width come from the caller.
TCheckBox* NewCheckBox(TControl* parent, const char* caption, int left, int top, int width) {
    auto* box = new TCheckBox(parent);
    box->SetCaption(caption);
    box->SetBounds(left, top, width, 17);
    return box;
}

// The range is set before the starting value, and the height is fixed at 22 pixels.
TSpinEdit* NewSpinEdit(TControl* parent, int left, int top, int width, int low, int high, int value) {
    auto* spin = new TSpinEdit(parent);
    spin->SetBounds(left, top, width, 22);
    spin->SetMinValue(low);
    spin->SetMaxValue(high);
    spin->SetValue(value);
    return spin;
}

// Each picker starts at the current moment. The restriction boxes keep pickers disabled until they
// are ticked, and RestrictionsToControls replaces this value.
TDateTimePicker* NewPicker(TControl* parent, TDateTimeKind kind, int left, int top) {
    auto* picker = new TDateTimePicker(parent);
    picker->SetKind(kind);
    picker->SetBounds(left, top, 110, 21);
    picker->SetDateTime(Now());
    return picker;
}

// The system's network-connection query; mpr.dll is loaded when first needed.
bool QueryDriveConnection(const std::string& drive, std::string& remote) {
    using Fn = DWORD(WINAPI*)(LPCSTR, LPSTR, LPDWORD);
    // The static initializer runs once, on the first call. If mpr.dll or its WNetGetConnectionA
    // export cannot be found, query stays null and every later call returns false without trying
    // again.
    static Fn query = [] {
        HMODULE mpr = LoadLibraryA("mpr.dll");
        return mpr ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(mpr, "WNetGetConnectionA")))
                   : nullptr;
    }();
    if (!query) return false;
    // The buffer is 260 bytes, and its size in bytes goes in as the length. Any failure, including
    // a letter with no connection or a longer remote name, leaves remote untouched and returns
    // false.
    char buffer[260] = {};
    DWORD length = sizeof buffer;
    if (query(drive.c_str(), buffer, &length) != NO_ERROR) return false;
    remote = buffer;
    return true;
}

} // namespace

// Builds the Advanced page and the hidden "On Shutdown Settings" group. The shutdown controls are
// filled from the preferences only at the end, once all of them and their handlers exist.
void TfmReminder::CreateAdvancedPage() {
    TabSheet6 = new TTabSheet(PageControl1);
    TabSheet6->SetText("Advanced");

    PageControl3 = new TPageControl(TabSheet6);
    PageControl3->SetAlign(alClient);
    // PageControl3Change applies the enabling rules of whichever sub-tab becomes active.
    PageControl3->OnChange = Bind(this, &TfmReminder::PageControl3Change);
    TabSheet14 = new TTabSheet(PageControl3);
    TabSheet14->SetText("Run as...");
    TabSheet2 = new TTabSheet(PageControl3);
    TabSheet2->SetText("Notifications");
    TabSheet18 = new TTabSheet(PageControl3);
    TabSheet18->SetText("Date/Time Restrictions");
    TabSheet15 = new TTabSheet(PageControl3);
    TabSheet15->SetText("Event Processing");
    TabSheet21 = new TTabSheet(PageControl3);
    TabSheet21->SetText("Network Drives");

    CreateRunAsTab();
    // One handler, bound once, is shared by the plain controls below whose changes need no extra
    // rule.
    const TNotifyEvent changed = Bind(this, &TfmReminder::Edit1Change);

    // Notifications.
    GroupBox14 = new TGroupBox(TabSheet2);
    GroupBox14->SetText("Notification");
    GroupBox14->SetBounds(8, 8, 650, 330);
    CheckBox95 = NewCheckBox(GroupBox14, "Send Email Notification to:", 16, 24, 180);
    CheckBox95->OnClick = Bind(this, &TfmReminder::CheckBox95Click);
    Edit2 = new TEdit(GroupBox14);
    Edit2->SetBounds(200, 22, 430, 21);
    Edit2->OnChange = changed;
    Edit2->OnClick = Bind(this, &TfmReminder::Edit2Click);
    Edit2->OnEnter = Bind(this, &TfmReminder::Edit2Click);
    CheckBox96 = NewCheckBox(GroupBox14, "When Event Starts to Run", 32, 56, 400);
    CheckBox97 = NewCheckBox(GroupBox14, "When Event Finishes (Run Application Events)", 32, 78, 400);
    CheckBox98 = NewCheckBox(GroupBox14, "When Event Error/Failure is Detected", 32, 100, 400);
    CheckBox99 = NewCheckBox(GroupBox14, "When Event Criteria is Matched (Watcher Events)", 32, 122, 400);
    CheckBox100 =
        NewCheckBox(GroupBox14, "When Event Criteria is NOT Matched (Watcher Events)", 32, 144, 400);
    CheckBox101 = NewCheckBox(GroupBox14, "Include last few lines of Event logfile in Email", 32, 166, 400);
    CheckBox109 = NewCheckBox(GroupBox14, "Attach this File to Email", 32, 188, 400);
    CheckBox109->SetVisible(false);
    GroupBox57 = new TGroupBox(GroupBox14);
    GroupBox57->SetText("Run Application Error Conditions");
    GroupBox57->SetBounds(48, 212, 580, 100);
    CheckBox107 = NewCheckBox(GroupBox57, "When Application Fails to Start", 16, 24, 300);
    CheckBox108 = NewCheckBox(GroupBox57, "When Application Exit Code is", 16, 52, 190);
    ComboBox5 = new TComboBox(GroupBox57);
    ComboBox5->SetStyle(csDropDownList);
    ComboBox5->SetBounds(210, 50, 120, 21);
    // The item order is the stored exit-code criterion: 0 Not Equal To, 1 More Than, 2 Less Than,
    // 3 Equal To.
    for (const char* item : {"Not Equal To", "More Than", "Less Than", "Equal To"})
        ComboBox5->Items().Add(item);
    ComboBox5->SetItemIndex(0);
    // The criterion and value stay disabled until CheckBox108 is ticked. CheckBox96Click and
    // AdvancedKeysToControls switch them with that box.
    ComboBox5->SetEnabled(false);
    ComboBox5->OnChange = changed;
    // The exit-code value can range from 0 to 999999999.
    SpinEdit11 = NewSpinEdit(GroupBox57, 340, 50, 100, 0, 999999999, 0);
    SpinEdit11->SetEnabled(false);
    SpinEdit11->OnChange = changed;
    // All of these boxes share one handler. It tells them apart by sender to keep the
    // error-related boxes linked.
    for (TCheckBox* box : {CheckBox96, CheckBox97, CheckBox98, CheckBox99, CheckBox100, CheckBox101,
                           CheckBox107, CheckBox108, CheckBox109})
        box->OnClick = Bind(this, &TfmReminder::CheckBox96Click);

    // Date/Time Restrictions.
    GroupBoxDayTypes = new TGroupBox(TabSheet18);
    GroupBoxDayTypes->SetText("Day Types");
    GroupBoxDayTypes->SetBounds(8, 8, 320, 104);
    CheckBox38 = NewCheckBox(GroupBoxDayTypes, "Working Days", 16, 22, 180);
    CheckBox39 = NewCheckBox(GroupBoxDayTypes, "Non-Working Days", 16, 46, 180);
    CheckBox40 = NewCheckBox(GroupBoxDayTypes, "Holidays", 16, 70, 180);
    // All three day types start ticked, so a new event runs on every kind of day.
    for (TCheckBox* box : {CheckBox38, CheckBox39, CheckBox40}) {
        box->SetChecked(true);
        box->OnClick = changed;
    }
    Button15 = new TButton(GroupBoxDayTypes);
    Button15->SetCaption("Holidays...");
    Button15->SetBounds(210, 66, 90, 25);
    // The preferences' holiday list.
    Button15->OnClick = Bind(this, &TfmReminder::Button14Click);
    GroupBox45 = new TGroupBox(TabSheet18);
    GroupBox45->SetText("Date Range");
    GroupBox45->SetBounds(336, 8, 322, 104);
    CheckBox41 = NewCheckBox(GroupBox45, "Run between Start and End Date", 16, 22, 290);
    CheckBox41->OnClick = Bind(this, &TfmReminder::CheckBox41Click);
    DateTimePicker3 = NewPicker(GroupBox45, dtkDate, 16, 50);
    DateTimePicker4 = NewPicker(GroupBox45, dtkDate, 168, 50);
    SpeedButton13 = new TSpeedButton(GroupBox45);
    SpeedButton13->SetBounds(128, 50, 22, 21);
    SpeedButton13->SetCaption("...");
    SpeedButton13->OnClick = Bind(this, &TfmReminder::SpeedButton13Click);
    SpeedButton14 = new TSpeedButton(GroupBox45);
    SpeedButton14->SetBounds(280, 50, 22, 21);
    SpeedButton14->SetCaption("...");
    SpeedButton14->OnClick = Bind(this, &TfmReminder::SpeedButton14Click);
    GroupBoxTimeRange = new TGroupBox(TabSheet18);
    GroupBoxTimeRange->SetText("Time Range");
    GroupBoxTimeRange->SetBounds(336, 120, 322, 84);
    CheckBox42 = NewCheckBox(GroupBoxTimeRange, "Run between Start and End Time", 16, 22, 290);
    CheckBox42->OnClick = Bind(this, &TfmReminder::CheckBox42Click);
    DateTimePicker5 = NewPicker(GroupBoxTimeRange, dtkTime, 16, 50);
    DateTimePicker6 = NewPicker(GroupBoxTimeRange, dtkTime, 168, 50);
    // The pickers start disabled. CheckBox41Click and CheckBox42Click enable them when their range
    // box is ticked.
    for (TDateTimePicker* picker : {DateTimePicker3, DateTimePicker4, DateTimePicker5, DateTimePicker6}) {
        picker->SetEnabled(false);
        picker->OnChange = changed;
    }
    // The calendar buttons follow the date range box the same way the date pickers do.
    SpeedButton13->SetEnabled(false);
    SpeedButton14->SetEnabled(false);
    GroupBox54 = new TGroupBox(TabSheet18);
    GroupBox54->SetText("Stop event running (Run Application events only)");
    GroupBox54->SetBounds(8, 212, 650, 90);
    CheckBox88 = NewCheckBox(GroupBox54, "Stop the application if it runs for", 16, 24, 230);
    CheckBox88->OnClick = Bind(this, &TfmReminder::CheckBox88Click);
    // The stop limit is split into hours (0 to 999) and minutes (0 to 59). ControlsToAdvancedKeys
    // stores both only when CheckBox88 is ticked.
    SpinEdit16 = NewSpinEdit(GroupBox54, 250, 22, 60, 0, 999, 0);
    auto* hours = new TLabel(GroupBox54);
    hours->SetCaption("hours");
    hours->SetBounds(314, 26, 40, 13);
    SpinEdit17 = NewSpinEdit(GroupBox54, 360, 22, 60, 0, 59, 0);
    auto* minutes = new TLabel(GroupBox54);
    minutes->SetCaption("minutes");
    minutes->SetBounds(424, 26, 60, 13);
    for (TSpinEdit* spin : {SpinEdit16, SpinEdit17}) {
        spin->SetEnabled(false);
        spin->OnChange = changed;
    }
    CheckBox103 = NewCheckBox(GroupBox54, "Do not run event if previous instance of event is still running",
                              16, 56, 420);
    CheckBox103->OnClick = changed;

    // Event Processing.
    GroupBoxMissed = new TGroupBox(TabSheet15);
    GroupBoxMissed->SetText("If Event is missed when computer is off");
    GroupBoxMissed->SetBounds(8, 8, 650, 124);
    const char* missed[] = {"No Action", "Run on Startup", "Run after Logon", "Prompt after Logon"};
    TRadioButton** radios[] = {&RadioButtonMissedNone, &RadioButtonMissedStartup, &RadioButtonMissedLogon,
                               &RadioButtonMissedPrompt};
    // A radio's index is the stored MissedEvent value: 0 none, 1 startup, 2 logon, 3 prompt. The
    // buttons are spaced 24 pixels apart, at tops 22, 46, 70 and 94.
    for (int i = 0; i < 4; ++i) {
        *radios[i] = new TRadioButton(GroupBoxMissed);
        (*radios[i])->SetCaption(missed[i]);
        (*radios[i])->SetBounds(16, 22 + 24 * i, 300, 17);
        (*radios[i])->OnClick = changed;
    }
    // A new event does nothing about runs missed while the computer was off.
    RadioButtonMissedNone->SetChecked(true);
    GroupBoxOnceOnly = new TGroupBox(TabSheet15);
    GroupBoxOnceOnly->SetText("Events scheduled to run Once only");
    GroupBoxOnceOnly->SetBounds(8, 140, 650, 56);
    CheckBox77 = NewCheckBox(GroupBoxOnceOnly,
                             "Delete the completed Event if it is not scheduled to run again", 16, 24, 500);
    CheckBox77->OnClick = changed;

    // Network Drives.
    GroupBox53 = new TGroupBox(TabSheet21);
    GroupBox53->SetText("Network Drive Letters (Run Application events only)");
    GroupBox53->SetBounds(8, 8, 650, 320);
    CheckBox87 = NewCheckBox(GroupBox53, "Map Network Drive Letters", 16, 22, 300);
    CheckBox87->OnClick = Bind(this, &TfmReminder::CheckBox87Click);
    ListView3 = new TListView(GroupBox53);
    ListView3->SetBounds(16, 48, 520, 256);
    ListView3->SetViewStyle(vsReport);
    ListView3->SetCheckboxes(true);
    ListView3->SetRowSelect(true);
    ListView3->SetHideSelection(false);
    TListColumn* letter = ListView3->Columns().Add();
    letter->SetCaption("Letter");
    letter->SetWidth(60);
    TListColumn* share = ListView3->Columns().Add();
    share->SetCaption("Network Share");
    share->SetWidth(400);
    // The list's change event has a different signature from TNotifyEvent, so a lambda forwards it
    // to ListView3Change.
    ListView3->OnChange = [this](TObject* sender, TListItem* item, TItemChange change) {
        ListView3Change(sender, item, change);
    };
    Button23 = new TButton(GroupBox53);
    Button23->SetCaption("Refresh");
    Button23->SetBounds(548, 48, 86, 25);
    Button23->OnClick = Bind(this, &TfmReminder::Button23Click);
    // ListMappedDrives checks this function before calling it, so no drives are listed until this
    // assignment.
    FDriveConnection = QueryDriveConnection;

    // "On Shutdown Settings", shown by the Schedule page for its schedule type.
    // On the schedule groups' panel, under the help text, where the page shows it.
    GroupBox13 = new TGroupBox(Panel4);
    GroupBox13->SetText("On Shutdown Settings");
    GroupBox13->SetBounds(8, 118, 650, 130);
    GroupBox13->SetVisible(false);
    CheckBox91 = NewCheckBox(GroupBox13, "Prompt before running event", 16, 22, 300);
    CheckBox92 = NewCheckBox(GroupBox13, "Continue Windows Shutdown after x Seconds", 16, 46, 290);
    CheckBox92->OnClick = Bind(this, &TfmReminder::CheckBox92Click);
    // The spin defaults, 30 and 10 seconds, match the fallbacks in ShutdownGroupChange.
    SpinEdit9 = NewSpinEdit(GroupBox13, 310, 44, 70, 1, 3600, 30);
    CheckBox93 = NewCheckBox(GroupBox13, "Display Countdown Timer", 32, 70, 290);
    CheckBox106 = NewCheckBox(GroupBox13, "Display Shutdown CANCEL for x Seconds", 16, 96, 290);
    CheckBox106->OnClick = Bind(this, &TfmReminder::CheckBox106Click);
    SpinEdit10 = NewSpinEdit(GroupBox13, 310, 94, 70, 1, 3600, 10);
    // CheckBox92 and CheckBox106 have their own handlers, which also update enabling and then call
    // ShutdownGroupChange. These two boxes and both spins go to ShutdownGroupChange directly.
    for (TCheckBox* box : {CheckBox91, CheckBox93})
        box->OnClick = Bind(this, &TfmReminder::ShutdownGroupChange);
    for (TSpinEdit* spin : {SpinEdit9, SpinEdit10})
        spin->OnChange = Bind(this, &TfmReminder::ShutdownGroupChange);
    // Runs last, so that every control and handler it touches already exists.
    ShutdownPreferencesToControls();
}

// ---- transfer ----

void TfmReminder::AdvancedKeysToControls() {
    // Fills the Advanced tabs from FEventKeys. Notification boxes are set with their click
    // handlers detached, so their linking rules do not rewrite a stored combination.
    const scheduler::TEventKeys& k = FEventKeys;
    CheckBox77->SetChecked(k.AutoDelete);
    TRadioButton* missed[] = {RadioButtonMissedNone, RadioButtonMissedStartup, RadioButtonMissedLogon,
                              RadioButtonMissedPrompt};
    // A stored value outside 0 to 3 leaves the radio selection as it already was.
    if (k.MissedEvent >= 0 && k.MissedEvent <= 3) missed[k.MissedEvent]->SetChecked(true);

    CheckBox87->OnClick = nullptr; // loading a saved list must not replace it with the computer's
    CheckBox87->SetChecked(k.MapDrives);
    CheckBox87->OnClick = Bind(this, &TfmReminder::CheckBox87Click);
    // The stored rows go to text and back through the same list filler used for saved drives. For
    // ListView3 that goes through AddDriveItem, which also selects every row.
    TextToDriveList(scheduler::DriveListToText(k.Drives), ListView3);

    // The boxes' rules settle a user's clicks; a stored combination is shown as it is.
    TCheckBox* notify[] = {CheckBox95,  CheckBox96,  CheckBox97,  CheckBox98, CheckBox99,
                           CheckBox100, CheckBox101, CheckBox107, CheckBox108};
    // Handlers are saved in the same order as notify, so index i restores box i's own handler.
    std::vector<TNotifyEvent> handlers;
    for (TCheckBox* box : notify) {
        handlers.push_back(box->OnClick);
        box->OnClick = nullptr;
    }
    Edit2->SetText(k.NotificationTO);
    CheckBox95->SetChecked(k.EmailNotification);
    CheckBox96->SetChecked(k.NotificationStart);
    CheckBox97->SetChecked(k.NotificationFinish);
    CheckBox98->SetChecked(k.NotificationError);
    CheckBox99->SetChecked(k.NotificationCriteriaMatch);
    CheckBox100->SetChecked(k.NotificationCriteriaNotMatch);
    CheckBox101->SetChecked(k.NotificationLogFiles);
    CheckBox107->SetChecked(k.NotificationErrorStart);
    CheckBox108->SetChecked(k.NotificationErrorExitCode);
    for (size_t i = 0; i < handlers.size(); ++i)
        notify[i]->OnClick = handlers[i];
    // An out-of-range criterion is shown as index 0. For example, a stored 7 displays "Not Equal
    // To".
    ComboBox5->SetItemIndex(k.NotificationErrorExitCodeCriteria >= 0 &&
                                    k.NotificationErrorExitCodeCriteria <= 3
                                ? k.NotificationErrorExitCodeCriteria
                                : 0);
    SpinEdit11->SetText(std::to_string(k.NotificationErrorExitCodeValue));
    // CheckBox108's handler did not run while its state was set, so the criterion controls are
    // enabled here to match the box.
    ComboBox5->SetEnabled(CheckBox108->Checked());
    SpinEdit11->SetEnabled(CheckBox108->Checked());

    CheckBox88->SetChecked(k.StopApplication);
    SpinEdit16->SetText(std::to_string(k.StopHours));
    SpinEdit17->SetText(std::to_string(k.StopMinutes));
    // Called directly so the stop spins' enabling matches CheckBox88. The handler also sets
    // FRecordChanged.
    CheckBox88Click(CheckBox88);
    CheckBox103->SetChecked(k.Stop2ndInstance);
}

// Copies the Advanced tabs back into FEventKeys. It always returns true.
bool TfmReminder::ControlsToAdvancedKeys() {
    scheduler::TEventKeys& k = FEventKeys;
    k.AutoDelete = CheckBox77->Checked();
    // If no missed-event radio is checked, this falls through to 0, the same as "No Action".
    k.MissedEvent = RadioButtonMissedStartup->Checked()  ? 1
                    : RadioButtonMissedLogon->Checked()  ? 2
                    : RadioButtonMissedPrompt->Checked() ? 3
                                                         : 0;
    k.MapDrives = CheckBox87->Checked();
    // The drive rows are rebuilt in list order. An item with no sub-item gets an empty share.
    k.Drives.clear();
    for (int i = 0; i < ListView3->Items().Count(); ++i) {
        TListItem* item = ListView3->Items()[i];
        scheduler::TDriveRow row;
        row.Checked = item->Checked();
        row.Letter = item->Caption();
        row.Share = item->SubItems().Count() > 0 ? item->SubItems()[0] : std::string();
        k.Drives.push_back(row);
    }
    k.EmailNotification = CheckBox95->Checked();
    k.NotificationTO = Edit2->Text();
    k.NotificationStart = CheckBox96->Checked();
    k.NotificationFinish = CheckBox97->Checked();
    k.NotificationCriteriaMatch = CheckBox99->Checked();
    k.NotificationCriteriaNotMatch = CheckBox100->Checked();
    k.NotificationError = CheckBox98->Checked();
    k.NotificationErrorStart = CheckBox107->Checked();
    k.NotificationErrorExitCode = CheckBox108->Checked();
    // An index of -1 (no selection) is stored as 0.
    k.NotificationErrorExitCodeCriteria = ComboBox5->ItemIndex() < 0 ? 0 : ComboBox5->ItemIndex();
    k.NotificationErrorExitCodeValue = SpinEdit11->Value();
    k.NotificationLogFiles = CheckBox101->Checked();
    k.StopApplication = CheckBox88->Checked();
    // With the stop option off, both hours and minutes are stored as 0, whatever the spins show.
    k.StopHours = k.StopApplication ? SpinEdit16->Value() : 0;
    k.StopMinutes = k.StopApplication ? SpinEdit17->Value() : 0;
    k.Stop2ndInstance = CheckBox103->Checked();
    return true;
}

// A box is ticked only when the stored value is exactly 1; any other value, such as 2, shows
// unticked.
void TfmReminder::RestrictionsToControls() {
    const scheduler::TScheduleRec& s = FSchedule;
    CheckBox38->SetChecked(s.IncludeWorkDays == 1);
    CheckBox39->SetChecked(s.IncludeNonWorkDays == 1);
    CheckBox40->SetChecked(s.IncludeHolidays == 1);
    const TDateTime now = Now();
    CheckBox41->SetChecked(s.BetweenDate == 1);
    // When a range is off, its pickers show the current moment instead of the stored dates.
    // Ticking the box later starts from today.
    DateTimePicker3->SetDateTime(s.BetweenDate == 1 ? s.BetweenStartDate : now);
    DateTimePicker4->SetDateTime(s.BetweenDate == 1 ? s.BetweenEndDate : now);
    // Called to match the pickers' and buttons' enabling to the box. Like CheckBox42Click below,
    // it also sets FRecordChanged.
    CheckBox41Click(CheckBox41);
    CheckBox42->SetChecked(s.BetweenTime == 1);
    DateTimePicker5->SetDateTime(s.BetweenTime == 1 ? s.BetweenStartTime : now);
    DateTimePicker6->SetDateTime(s.BetweenTime == 1 ? s.BetweenEndTime : now);
    CheckBox42Click(CheckBox42);
}

// Copies the restriction controls into FSchedule and always returns true. When a range box is
// unticked, its stored dates or times are left unchanged.
bool TfmReminder::ControlsToRestrictions() {
    scheduler::TScheduleRec& s = FSchedule;
    s.IncludeWorkDays = CheckBox38->Checked() ? 1 : 0;
    s.IncludeNonWorkDays = CheckBox39->Checked() ? 1 : 0;
    s.IncludeHolidays = CheckBox40->Checked() ? 1 : 0;
    s.BetweenDate = CheckBox41->Checked() ? 1 : 0;
    if (s.BetweenDate) {
        // The whole-day part of the value is kept and the time is dropped. For example, 45000.75
        // becomes 45000.
        s.BetweenStartDate = std::floor(DateTimePicker3->DateTime());
        s.BetweenEndDate = std::floor(DateTimePicker4->DateTime());
    }
    s.BetweenTime = CheckBox42->Checked() ? 1 : 0;
    if (s.BetweenTime) {
        // The time of day cut to hours and minutes.
        auto hourMinute = [](TDateTime value) {
            // Subtracting the floor leaves the fraction of the day, which is always in the range 0
            // to below 1.
            const double day = value - std::floor(value);
            // The fraction times 1440 gives the minutes into the day. The 1e-7 stops a value just
            // below a whole minute from losing that minute, and % 1440 keeps the result within the
            // day. For example, 0.7503 gives 1080 minutes, which is 18:00, and the seconds are
            // dropped.
            const int minutes = static_cast<int>(std::floor(day * 1440.0 + 1e-7)) % 1440;
            return EncodeTime(minutes / 60, minutes % 60, 0, 0);
        };
        s.BetweenStartTime = hourMinute(DateTimePicker5->DateTime());
        s.BetweenEndTime = hourMinute(DateTimePicker6->DateTime());
    }
    return true;
}

// A copy of the preferences is taken first. Setting the controls fires ShutdownGroupChange, which
// would overwrite FPrefs.Shutdown with half-loaded values and set FRecordChanged. Both are put
// back at the end.
void TfmReminder::ShutdownPreferencesToControls() {
    const scheduler::TShutdownPreferences shutdown = FPrefs.Shutdown;
    const bool changed = FRecordChanged;
    CheckBox91->SetChecked(shutdown.Prompt);
    CheckBox92->SetChecked(shutdown.ShutdownDelay);
    SpinEdit9->SetText(std::to_string(shutdown.ShutdownDelaySeconds));
    CheckBox93->SetChecked(shutdown.Timer);
    CheckBox106->OnClick = nullptr; // loading says nothing
    CheckBox106->SetChecked(shutdown.CancelDelay);
    CheckBox106->OnClick = Bind(this, &TfmReminder::CheckBox106Click);
    SpinEdit10->SetText(std::to_string(shutdown.CancelDelaySeconds));
    // The enabling is set here because CheckBox92's handler was not relied on, and CheckBox106's
    // handler was detached while loading.
    SpinEdit9->SetEnabled(CheckBox92->Checked());
    CheckBox93->SetEnabled(CheckBox92->Checked());
    SpinEdit10->SetEnabled(CheckBox106->Checked());
    FPrefs.Shutdown = shutdown;
    FRecordChanged = changed;
}

// ---- page rules ----

void TfmReminder::PageControl1Change(TObject*) {
    // A window with all pages starts on another page: its list is made when
    // its tab is first shown, or the page would show no events at all.
    if (PageControl1->ActivePage() == TabSheet4 && !ListView1) {
        // The list and its timer start only once, the first time the list tab is shown while
        // ListView1 does not exist yet.
        CreateListView();
        Timer2->SetEnabled(true);
    }
    if (PageControl1->ActivePage() == TabSheet6) {
        const std::string type = ComboBox8->Text();
        const bool nt = scheduler::IsNtFamily();
        // Rules for the Run As controls, from the event type, the idle criteria text and the OS
        // family.
        const bool reminder = Holds(type, "Reminder");
        // 1. Nobody is logged on to see or to be idle.
        CheckBox71->SetEnabled(!((Holds(ComboBox9->Text(), "Idle") && nt) ||
                                 (Holds(type, "Logoff") && FEventKeys.Logoff) || reminder));
        // 2.
        RadioButtonMissedStartup->SetEnabled(!reminder);
        CheckBox69->SetEnabled(!reminder);
        // A reminder cannot keep CheckBox69 selected, so RadioButton33 is checked in its place.
        if (reminder && CheckBox69->Checked()) RadioButton33->SetChecked(true);
        // 3.
        if (!nt) {
            CheckBox69->SetEnabled(false);
            RadioButton35->SetEnabled(false);
            RadioButton33->SetChecked(true);
        }
        // 4.
        const bool runAs = nt && Holds(type, "Run Application");
        RadioButton35->SetEnabled(runAs);
        if (!runAs && RadioButton35->Checked()) RadioButton33->SetChecked(true);
        // 5.
        UpdateRunAsControls();
    }
    // The active sub-tab's rules run after every main-page change, whichever page became active.
    PageControl3Change(PageControl3);
}

// Only the active sub-tab's controls are updated; each tab gets its rules when it is shown.
// FRecordChanged is saved and restored because CheckBox88Click sets it.
void TfmReminder::PageControl3Change(TObject*) {
    const bool changed = FRecordChanged;
    const std::string type = ComboBox8->Text();
    const bool runApplication = Holds(type, "Run Application");
    TTabSheet* page = PageControl3->ActivePage();
    if (page == TabSheet2) {
        CheckBox97->SetEnabled(runApplication);
        CheckBox107->SetEnabled(runApplication);
        CheckBox108->SetEnabled(runApplication);
        CheckBox99->SetEnabled(Holds(type, "Watcher"));
        CheckBox100->SetEnabled(Holds(type, "Watcher"));
    } else if (page == TabSheet21) {
        GroupBox53->SetEnabled(runApplication);
        CheckBox87->SetEnabled(runApplication);
    } else if (page == TabSheet18) {
        CheckBox88->SetEnabled(runApplication);
        // A non-Run Application event cannot keep the stop option, so it is unticked before the
        // spins are synced.
        if (!runApplication) CheckBox88->SetChecked(false);
        CheckBox88Click(CheckBox88);
        CheckBox103->SetEnabled(runApplication);
    }
    FRecordChanged = changed;
}

// ---- Notifications ----

void TfmReminder::CheckBox95Click(TObject*) {
    // The tick is undone with the SMTP message whenever Edit47 is empty while the window is
    // visible. Otherwise, off the list page, focus moves to an empty address box. Any
    // std::exception, such as one from setting focus, is swallowed.
    FRecordChanged = true;
    try {
        if (CheckBox95->Checked() && Edit47->Text().empty() && Visible()) {
            CheckBox95->SetChecked(false);
            scheduler::ShowInfoMessage("To send Email Notifications requires a SMTP Server, defined in View "
                                       "- Preferences - Email Setup",
                                       "Information", MB_OK, Handle());
        } else if (PageControl1->ActivePage() != TabSheet4 && Visible() && Edit2->Text().empty()) {
            Edit2->SetFocus();
        }
    } catch (const std::exception&) {
    }
}

void TfmReminder::Edit2Click(TObject*) {
    FRecordChanged = true;
    // An empty address is pre-filled from Edit51 when Edit51 has text.
    if (!Edit51->Text().empty() && Edit2->Text().empty()) Edit2->SetText(Edit51->Text());
    if (!CheckBox95->Checked()) {
        CheckBox95->SetChecked(true); // its click runs CheckBox95Click
        if (PageControl1->ActivePage() != TabSheet4 && Visible()) Edit2->SetFocus();
    }
}

void TfmReminder::CheckBox96Click(TObject* sender) {
    FRecordChanged = true;
    // CheckBox107 copies its state into CheckBox98. Ticking CheckBox108 ticks CheckBox98 and
    // enables the exit-code controls. CheckBox98 copies into an enabled CheckBox107 and, when
    // unticked, unticks an enabled CheckBox108.
    if (sender == CheckBox107) {
        CheckBox98->SetChecked(CheckBox107->Checked());
    } else if (sender == CheckBox108) {
        if (CheckBox108->Checked()) CheckBox98->SetChecked(true);
        ComboBox5->SetEnabled(CheckBox108->Checked());
        SpinEdit11->SetEnabled(CheckBox108->Checked());
    } else if (sender == CheckBox98) {
        if (CheckBox107->Enabled()) CheckBox107->SetChecked(CheckBox98->Checked());
        if (CheckBox108->Enabled() && !CheckBox98->Checked()) CheckBox108->SetChecked(false);
    }
    // After any box is ticked, focus goes to an empty address box, but only off the list page
    // while the window is visible.
    auto* box = dynamic_cast<TCheckBox*>(sender);
    if (box && box->Checked() && PageControl1->ActivePage() != TabSheet4 && Visible() &&
        Edit2->Text().empty())
        Edit2->SetFocus();
}

// ---- Date/Time Restrictions ----

void TfmReminder::CheckBox41Click(TObject*) {
    FRecordChanged = true;
    const bool on = CheckBox41->Checked();
    // The explicit initializer_list gives the pickers and speed buttons the common type TControl*.
    for (TControl* control :
         std::initializer_list<TControl*>{DateTimePicker3, DateTimePicker4, SpeedButton13, SpeedButton14})
        control->SetEnabled(on);
}

void TfmReminder::CheckBox42Click(TObject*) {
    FRecordChanged = true;
    DateTimePicker5->SetEnabled(CheckBox42->Checked());
    DateTimePicker6->SetEnabled(CheckBox42->Checked());
}

namespace {

// The pop-up calendar under the button (right edges aligned); the picker takes
// the chosen date. A click while it is open only closes it.
bool PopupCalendarUnder(TControl* button, TDateTimePicker* picker) {
    // Returns true only when a date was chosen and put in the picker. There is no calendar form, a
    // click that hides an open calendar, and a cancelled popup all give false.
    scheduler::TfmCalendar* calendar = scheduler::fmCalendar;
    if (!calendar) return false;
    if (calendar->Visible()) {
        calendar->Hide();
        return false;
    }
    // The button's bottom-left corner, from its parent's client coordinates to screen coordinates.
    POINT below = button->Parent()->ClientToScreen(POINT{button->Left(), button->Top() + button->Height()});
    TDateTime date = Date();
    // Right-aligns the calendar with the button. For example, with below.x 500, a button width of
    // 22 and a calendar width of 200, left is 500 + 22 - 200 - 1 = 321.
    const int left = below.x + button->Width() - calendar->Calendar971->Width() - 1;
    // The popup starts on today's date and is opened one pixel below the button. Only an mrOk
    // result gives the picker a date.
    if (calendar->Popup(left, below.y + 1, date) != mrOk) return false;
    picker->SetDate(date);
    return true;
}

} // namespace

void TfmReminder::SpeedButton13Click(TObject*) {
    // The record counts as changed only when a date was actually taken.
    if (PopupCalendarUnder(SpeedButton13, DateTimePicker3)) FRecordChanged = true;
}

void TfmReminder::SpeedButton14Click(TObject*) {
    if (PopupCalendarUnder(SpeedButton14, DateTimePicker4)) FRecordChanged = true;
}

void TfmReminder::CheckBox88Click(TObject*) {
    FRecordChanged = true;
    SpinEdit16->SetEnabled(CheckBox88->Checked());
    SpinEdit17->SetEnabled(CheckBox88->Checked());
}

// ---- Network Drives ----

void TfmReminder::CheckBox87Click(TObject*) {
    FRecordChanged = true;
    // Ticking the box refreshes the list from the computer's mappings. Unticking it leaves the
    // rows as they are.
    if (CheckBox87->Checked()) Button23Click(Button23);
}

void TfmReminder::Button23Click(TObject*) {
    FRecordChanged = true;
    TStringList drives;
    // The list is cleared only when at least one mapped drive is found; otherwise the existing
    // rows stay.
    if (ListMappedDrives(drives) > 0) {
        ListView3->Items().Clear();
        for (int i = 0; i < drives.Count(); ++i) {
            const std::string& line = drives[i];
            // Each line is split at its first '='. A line without '=' becomes a letter with an
            // empty share. Every row found this way is added ticked.
            const size_t equals = line.find('=');
            AddDriveItem(line.substr(0, equals), equals == std::string::npos ? "" : line.substr(equals + 1),
                         "1");
        }
    }
    // Vista and later show no drives mapped in another logon session: the saved list stands in.
    if (scheduler::OsVersionCode >= 60 && ListView3->Items().Count() == 0) {
        const std::string saved = ReadSavedDrives();
        if (!saved.empty()) TextToDriveList(saved, ListView3);
    }
}

// Asks about each letter from A: to Z: and adds "X:=share" for each connected one. It returns the
// count, which is 0 when FDriveConnection is not set.
int TfmReminder::ListMappedDrives(TStringList& list) {
    list.Clear();
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string drive = std::string(1, letter) + ":";
        std::string remote;
        if (FDriveConnection && FDriveConnection(drive, remote)) list.Add(drive + "=" + remote);
    }
    return list.Count();
}

void TfmReminder::AddDriveItem(const std::string& drive, const std::string& remote,
                               const std::string& check) {
    // Any check text other than "0" ticks the row. Every added row is also selected.
    TListItem* item = ListView3->Items().Add();
    item->SetCaption(drive);
    item->SubItems().Add(remote);
    item->SetChecked(check != "0");
    item->SetSelected(true);
}

std::string TfmReminder::ReadSavedDrives() {
    // The preferences file is taken from the program's own folder; the whole value comes from the
    // Network section, or empty when absent.
    const std::string file = ExtractFileDir(ProgramFile()) + "\\" + scheduler::PreferencesFileName;
    return scheduler::ReadWholeProfileString(file, "Network", scheduler::DrivesKey, "");
}

// Replaces the view's rows with the parsed text. ListView3 rows go through AddDriveItem and so are
// selected; other views get plain rows.
void TfmReminder::TextToDriveList(const std::string& text, TListView* view) {
    view->Items().Clear();
    for (const scheduler::TDriveRow& row : scheduler::TextToDriveList(text)) {
        if (view == ListView3) {
            AddDriveItem(row.Letter, row.Share, row.Checked ? "1" : "0");
        } else {
            TListItem* item = view->Items().Add();
            item->SetCaption(row.Letter);
            item->SubItems().Add(row.Share);
            item->SetChecked(row.Checked);
        }
    }
}

void TfmReminder::ListView3Change(TObject*, TListItem*, TItemChange) {
    // Any item change marks the record changed, including rows added by a refresh or by loading.
    FRecordChanged = true;
}

// ---- On Shutdown Settings ----

void TfmReminder::CheckBox92Click(TObject* sender) {
    // The delay seconds and countdown box apply only while the delay box is ticked.
    SpinEdit9->SetEnabled(CheckBox92->Checked());
    CheckBox93->SetEnabled(CheckBox92->Checked());
    ShutdownGroupChange(sender);
}

void TfmReminder::CheckBox106Click(TObject* sender) {
    SpinEdit10->SetEnabled(CheckBox106->Checked());
    ShutdownGroupChange(sender);
    // The warning appears only when the box is unticked by a click on the visible edit window.
    // Loading detaches this handler.
    if (!CheckBox106->Checked() && !IsListWindow() && Visible())
        scheduler::ShowInfoMessage("It is recommended to keep this option switched on for this version of MS "
                                   "Windows otherwise your event may be prevented from running.",
                                   "Information", MB_OK, Handle());
}

void TfmReminder::ShutdownGroupChange(TObject*) {
    // Copies the whole group into the preferences on every change. Text that is not a number in a
    // spin falls back to 30 or 10 seconds.
    FRecordChanged = true;
    scheduler::TShutdownPreferences& shutdown = FPrefs.Shutdown;
    shutdown.Prompt = CheckBox91->Checked();
    shutdown.ShutdownDelay = CheckBox92->Checked();
    shutdown.ShutdownDelaySeconds = StrToIntDef(SpinEdit9->Text(), 30);
    shutdown.Timer = CheckBox93->Checked();
    shutdown.CancelDelay = CheckBox106->Checked();
    shutdown.CancelDelaySeconds = StrToIntDef(SpinEdit10->Text(), 10);
}

// ---- the test logon's answer, and the snoozed copy's offer ----

void TfmReminder::PollLogonTest() {
    // Each call counts one tick and shows the ticks left. For example, tick 5 shows "Cancel
    // Test...25". After 30 ticks the test ends as failed.
    if (!FLogonTestRunning) return;
    ++FLogonTestTicks;
    Button11->SetCaption("Cancel Test..." + std::to_string(30 - FLogonTestTicks));
    // The timeout is checked before the flag files, and the success flag before the failure flag,
    // so success wins if both files exist.
    if (FLogonTestTicks > 30)
        EndLogonTest("Logon Failed");
    else if (scheduler::FlagFileExists(FEventsDir, scheduler::LogonOkFlagFile))
        EndLogonTest("Logon Successful");
    else if (scheduler::FlagFileExists(FEventsDir, scheduler::LogonFailedFlagFile))
        EndLogonTest("Logon Failed");
}

void TfmReminder::OfferSnoozedSourceEdit() {
    // Only a popup reminder opened with "E" as its first argument is offered the original.
    if (FSchedule.CronType != scheduler::ctPopupReminder || request_.NoArguments ||
        request_.FirstArgument != "E")
        return;
    // The task name is matched against "SNOOZED" after upper-casing, so any case matches.
    if (UpperCase(FSchedule.TaskName).find("SNOOZED") == std::string::npos) return;
    // The event's own file name is used, or the window's event file when that is empty.
    const std::string current = FSchedule.FileName.empty() ? FEventFileName : FSchedule.FileName;
    std::vector<std::string> keys = {"OriginalEventFile", "SnoozedEvent"};
    // On success, the two entries hold the read values in key order: the original file, then the
    // snoozed flag.
    if (!EventStore().ReadEventKeys(current, keys)) return;
    const std::string& original = keys[0];
    // Only a file of the Events folder, and one argument on the command line.
    if (keys[1] != "1" || original.empty() || original.find_first_of("\\/:\"") != std::string::npos ||
        !FileExists(FEventsDir + "\\" + original))
        return;
    if (scheduler::ShowInfoMessage(
            "You are editing the (Snoozed) version of this Reminder, would you prefer to "
            "edit the original event?\r\n\r\nClick Yes to edit original event, click No "
            "to continue editing this event.",
            "Confirm", MB_YESNO, Handle()) != IDYES)
        return;
    // An open editor for the original is found by its caption and restored and brought forward.
    // Otherwise a new editor window is started for the original.
    if (HWND editor = FindWindowA(nullptr, EditorCaption(FTitle, original).c_str())) {
        PostMessageA(editor, scheduler::UM_RESTORE, 0, 0);
        scheduler::ForceForegroundWindow(editor);
    } else {
        RunSchedulerWindow("E", original);
    }
    // After a Yes, this window closes whichever way the original was opened.
    Close();
}
