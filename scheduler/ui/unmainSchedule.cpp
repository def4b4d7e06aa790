// The Schedule page (TabSheet3): the schedule-type combo and the groups each
// schedule type shows, their handlers, and the transfer of the schedule record
// to and from them.
#include "unmain.h"

#include "DialogModes.h"
#include "ScheduleRules.h"
#include "unCalendar.h"

#include "core/ScheduleTypes.h"

#include "rtl/DateUtils.h"
#include "rtl/Numbers.h"

using namespace vcl;

namespace {

// The combo item that hides every schedule group, as an empty selection does.
constexpr char DoNotSchedule[] = "(do not schedule)";

// The builders below set parent, caption and bounds. Heights are fixed: 17 for radios, 13 for
// labels, and 21 for spins and pickers.
TGroupBox* MakeGroup(TControl* parent, const std::string& caption, int left, int top, int width, int height) {
    auto* group = new TGroupBox(parent);
    group->SetCaption(caption);
    group->SetBounds(left, top, width, height);
    return group;
}

TRadioButton* MakeRadio(TControl* parent, const std::string& caption, int left, int top, int width) {
    auto* radio = new TRadioButton(parent);
    radio->SetCaption(caption);
    radio->SetBounds(left, top, width, 17);
    return radio;
}

TLabel* MakeLabel(TControl* parent, const std::string& caption, int left, int top, int width) {
    auto* label = new TLabel(parent);
    label->SetCaption(caption);
    label->SetBounds(left, top, width, 13);
    return label;
}

// Sets the spin's range. SpinEdit4 passes 0..0 because it shows the items AM and PM instead of
// numbers.
TSpinEdit* MakeSpin(TControl* parent, int left, int top, int width, int low, int high) {
    auto* spin = new TSpinEdit(parent);
    spin->SetBounds(left, top, width, 21);
    spin->SetMinValue(low);
    spin->SetMaxValue(high);
    return spin;
}

// An up-down date picker with no drop-down calendar. The page's "..." buttons open the shared
// calendar instead.
TDateTimePicker* MakeDatePicker(TControl* parent, int left, int top) {
    auto* picker = new TDateTimePicker(parent);
    picker->SetBounds(left, top, 110, 21);
    picker->SetKind(dtkDate);
    picker->SetDateMode(dmUpDown);
    return picker;
}

// The "What's this?" button beside a list field.
TToolBar* MakeHelpBar(TControl* parent, TToolButton*& button) {
    // The caller places the bar. The button comes back through the reference parameter so the
    // caller can set its OnClick.
    auto* bar = new TToolBar(parent);
    bar->SetAlign(alNone);
    bar->SetShowCaptions(true);
    bar->SetButtonSize(22, 22);
    bar->SetBounds(0, 0, 24, 24);
    button = new TToolButton(bar);
    button->SetCaption("?");
    button->SetHint("What's this?");
    return bar;
}

// Checks a radio button and runs its handler, also when it was checked already,
// so that the groups it governs always follow it.
void CheckRadio(TRadioButton* radio) {
    // An unchecked radio runs its handler through SetChecked. A checked one does not, so its
    // handler is called directly.
    if (radio->Checked()) {
        if (radio->OnClick) radio->OnClick(radio);
    } else {
        radio->SetChecked(true);
    }
}

// Pads single digits with a leading zero: 7 gives "07" and 12 gives "12".
std::string TwoDigits(int n) {
    return n < 10 ? "0" + IntToStr(n) : IntToStr(n);
}

} // namespace

// Builds TabSheet3: the schedule-type combo and, on Panel4, groups that overlap in four rows.
// ComboBox9Change decides which groups show. Within a row, a radio pair swaps the date for the day
// list, or the time for the hour and minute lists.
void TfmReminder::CreateSchedulePage() {
    TabSheet3 = new TTabSheet(PageControl1);
    TabSheet3->SetText("Schedule");

    Label30 = new TLabel(TabSheet3);
    Label30->SetCaption("Schedule Type:");
    Label30->SetBounds(8, 12, 90, 13);
    ComboBox9 = new TComboBox(TabSheet3);
    ComboBox9->SetStyle(csDropDownList);
    ComboBox9->SetBounds(100, 8, 220, 21);
    // The items come from RepeatTypeEditorItems. ComboBox9Change and SelectScheduleType map
    // between these texts and repeat codes.
    for (const std::string& item : scheduler::RepeatTypeEditorItems()) ComboBox9->Items().Add(item);
    ComboBox9->OnChange = Bind(this, &TfmReminder::ComboBox9Change);

    Panel4 = new TPanel(TabSheet3);
    Panel4->SetBounds(0, 36, 674, 300);
    Panel4->SetBevelOuter(bvNone);

    // The two switches; a schedule type shows them while the user may choose.
    Panel12 = new TPanel(Panel4);
    Panel12->SetBounds(8, 0, 330, 24);
    Panel12->SetBevelOuter(bvNone);
    RadioButton12 = MakeRadio(Panel12, "Specific Time", 0, 4, 110);
    // Specific Time and Date are the initial choices of the two pairs.
    RadioButton12->SetChecked(true);
    RadioButton12->OnClick = Bind(this, &TfmReminder::RadioButton12Click);
    RadioButton11 = MakeRadio(Panel12, "Select Hours and Minutes", 120, 4, 200);
    RadioButton11->OnClick = Bind(this, &TfmReminder::RadioButton11Click);
    Panel11 = new TPanel(Panel4);
    Panel11->SetBounds(348, 0, 300, 24);
    Panel11->SetBevelOuter(bvNone);
    RadioButton10 = MakeRadio(Panel11, "Date", 0, 4, 80);
    RadioButton10->SetChecked(true);
    RadioButton10->OnClick = Bind(this, &TfmReminder::RadioButton10Click);
    RadioButton6 = MakeRadio(Panel11, "Select Days", 90, 4, 120);
    RadioButton6->OnClick = Bind(this, &TfmReminder::RadioButton6Click);

    // First row: the date, or the day list in its place.
    GroupBox10 = MakeGroup(Panel4, "Date", 8, 30, 300, 52);
    DateTimePicker1 = MakeDatePicker(GroupBox10, 12, 20);
    DateTimePicker1->OnChange = Bind(this, &TfmReminder::Edit1Change);
    SpeedButton7 = new TSpeedButton(GroupBox10);
    SpeedButton7->SetBounds(124, 20, 23, 21);
    SpeedButton7->SetCaption("...");
    SpeedButton7->SetHint("Calendar");
    SpeedButton7->OnClick = Bind(this, &TfmReminder::SpeedButton7Click);
    Button9 = new TButton(GroupBox10);
    Button9->SetCaption("&Today");
    Button9->SetBounds(156, 18, 75, 25);
    Button9->OnClick = Bind(this, &TfmReminder::Button9Click);

    // Sits at the same top as GroupBox10, so only one of the two shows at a time.
    GroupBox6 = MakeGroup(Panel4,
                          "Choose day from drop down list, or enter specific dates separated by commas", 8, 30,
                          658, 52);
    RadioButton1 = MakeRadio(GroupBox6, "Dates", 12, 22, 56);
    // Typed dates are the default over the ordinal choice "The".
    RadioButton1->SetChecked(true);
    RadioButton1->OnClick = Bind(this, &TfmReminder::RadioButton1Click);
    Edit16 = new TEdit(GroupBox6);
    Edit16->SetBounds(70, 20, 250, 21);
    Edit16->OnChange = Bind(this, &TfmReminder::Edit16Change);
    Edit16->OnExit = Bind(this, &TfmReminder::Edit16Exit);
    ToolBar8 = MakeHelpBar(GroupBox6, ToolButton19);
    // The help bar sits 2 pixels past the edit's right edge and 1 pixel above its top.
    ToolBar8->SetBounds(Edit16->Left() + Edit16->Width() + 2, Edit16->Top() - 1, 24, 24);
    KeepBeside(ToolBar8, Edit16);
    ToolButton19->OnClick = Bind(this, &TfmReminder::ToolButton19Click);
    RadioButton7 = MakeRadio(GroupBox6, "The", 356, 22, 44);
    RadioButton7->OnClick = Bind(this, &TfmReminder::RadioButton7Click);
    ComboBox10 = new TComboBox(GroupBox6);
    ComboBox10->SetStyle(csDropDownList);
    ComboBox10->SetBounds(402, 20, 80, 21);
    // ComboBox10 starts with the base ordinals. ComboBox11Change may append ExtraOrdinalItems and
    // later trim the list back to this count.
    for (const std::string& item : scheduler::SpecialMonth1Items()) ComboBox10->Items().Add(item);
    ComboBox10->OnChange = Bind(this, &TfmReminder::Edit1Change);
    // Both combos stay disabled until RadioButton7 is chosen.
    ComboBox10->SetEnabled(false);
    ComboBox11 = new TComboBox(GroupBox6);
    ComboBox11->SetStyle(csDropDownList);
    ComboBox11->SetBounds(488, 20, 130, 21);
    for (const std::string& item : scheduler::SpecialMonth2Items()) ComboBox11->Items().Add(item);
    ComboBox11->OnChange = Bind(this, &TfmReminder::ComboBox11Change);
    ComboBox11->SetEnabled(false);
    // Kept from an older design: hidden, and their buttons do nothing.
    SpinEdit13 = MakeSpin(GroupBox6, 620, 20, 30, 1, 31);
    SpinEdit13->SetVisible(false);
    Button3 = new TButton(GroupBox6);
    Button3->SetCaption("<< Add");
    Button3->SetVisible(false);

    // Second row: the time, or the hour list in its place.
    GroupBox11 = MakeGroup(Panel4, "Time", 8, 88, 300, 52);
    Label31 = MakeLabel(GroupBox11, "HH", 12, 24, 20);
    // Hours run 0..23 in 24-hour form. SpinEdit18Change keeps the AM/PM selector in step.
    SpinEdit18 = MakeSpin(GroupBox11, 34, 20, 44, 0, 23);
    SpinEdit18->OnChange = Bind(this, &TfmReminder::SpinEdit18Change);
    SpinEdit18->OnExit = Bind(this, &TfmReminder::SpinEdit18Exit);
    Label32 = MakeLabel(GroupBox11, "MM", 84, 24, 22);
    SpinEdit19 = MakeSpin(GroupBox11, 108, 20, 44, 0, 59);
    SpinEdit19->OnChange = Bind(this, &TfmReminder::Edit1Change);
    SpinEdit19->OnExit = Bind(this, &TfmReminder::SpinEdit19Exit);
    Label33 = MakeLabel(GroupBox11, "AM/PM", 158, 24, 40);
    // An item spin that shows AM or PM rather than a number.
    SpinEdit4 = MakeSpin(GroupBox11, 198, 20, 44, 0, 0);
    {
        TStringList amPm;
        amPm.Add("AM");
        amPm.Add("PM");
        SpinEdit4->SetItems(amPm);
    }
    SpinEdit4->SetText("AM");
    SpinEdit4->OnChange = Bind(this, &TfmReminder::SpinEdit4Change);
    Button8 = new TButton(GroupBox11);
    Button8->SetCaption("&Now");
    Button8->SetBounds(248, 18, 44, 25);
    Button8->OnClick = Bind(this, &TfmReminder::Button8Click);

    // Sits at the same top as GroupBox11, so it replaces the time when hour lists are chosen.
    GroupBox8 = MakeGroup(Panel4,
                          "Choose hours from drop down list, or enter specific hours separated by commas", 8, 88,
                          658, 52);
    ComboBox19 = new TComboBox(GroupBox8);
    ComboBox19->SetStyle(csDropDownList);
    ComboBox19->SetBounds(12, 20, 160, 21);
    // Each HourPresets entry adds one item here. ComboBox19Change reads the same vector by index,
    // so the items and entries line up.
    for (const auto& preset : scheduler::HourPresets()) ComboBox19->Items().Add(preset.Item);
    ComboBox19->OnChange = Bind(this, &TfmReminder::ComboBox19Change);
    Edit17 = new TEdit(GroupBox8);
    Edit17->SetBounds(180, 20, 440, 21);
    Edit17->OnChange = Bind(this, &TfmReminder::Edit17Change);
    Edit17->OnExit = Bind(this, &TfmReminder::Edit17Exit);
    ToolBar7 = MakeHelpBar(GroupBox8, ToolButton18);
    ToolBar7->SetBounds(Edit17->Left() + Edit17->Width() + 2, Edit17->Top() - 1, 24, 24);
    KeepBeside(ToolBar7, Edit17);
    ToolButton18->OnClick = Bind(this, &TfmReminder::ToolButton19Click);
    // The hidden radio pairs in GroupBox8 and GroupBox9 still decide HoursRepeatType and
    // MinsRepeatType when the record is written.
    RadioButton2 = MakeRadio(GroupBox8, "Every Hour", 0, 0, 90);
    RadioButton2->SetChecked(true);
    RadioButton2->SetVisible(false);
    RadioButton2->OnClick = Bind(this, &TfmReminder::RadioButton2Click);
    RadioButton3 = MakeRadio(GroupBox8, "Selected Hours", 0, 0, 90);
    RadioButton3->SetVisible(false);
    RadioButton3->OnClick = Bind(this, &TfmReminder::RadioButton3Click);
    SpinEdit14 = MakeSpin(GroupBox8, 0, 0, 30, 0, 23);
    SpinEdit14->SetVisible(false);
    // A spin left empty reads 0 on exit.
    SpinEdit14->OnExit = [this](TObject*) {
        if (SpinEdit14->Text().empty()) SpinEdit14->SetText("0");
    };
    Button1 = new TButton(GroupBox8);
    Button1->SetCaption("<< &Add");
    Button1->SetVisible(false);

    // Third row: the minute list.
    GroupBox9 = MakeGroup(Panel4,
                          "Choose minutes from drop down list, or enter specific minutes separated by commas", 8,
                          146, 658, 52);
    ComboBox20 = new TComboBox(GroupBox9);
    ComboBox20->SetStyle(csDropDownList);
    ComboBox20->SetBounds(12, 20, 160, 21);
    for (const auto& preset : scheduler::MinutePresets()) ComboBox20->Items().Add(preset.Item);
    ComboBox20->OnChange = Bind(this, &TfmReminder::ComboBox20Change);
    Edit18 = new TEdit(GroupBox9);
    Edit18->SetBounds(180, 20, 440, 21);
    Edit18->OnChange = Bind(this, &TfmReminder::Edit18Change);
    Edit18->OnExit = Bind(this, &TfmReminder::Edit18Exit);
    ToolBar6 = MakeHelpBar(GroupBox9, ToolButton17);
    ToolBar6->SetBounds(Edit18->Left() + Edit18->Width() + 2, Edit18->Top() - 1, 24, 24);
    KeepBeside(ToolBar6, Edit18);
    ToolButton17->OnClick = Bind(this, &TfmReminder::ToolButton19Click);
    RadioButton4 = MakeRadio(GroupBox9, "Every Minute", 0, 0, 90);
    RadioButton4->SetChecked(true);
    RadioButton4->SetVisible(false);
    RadioButton4->OnClick = Bind(this, &TfmReminder::RadioButton4Click);
    RadioButton5 = MakeRadio(GroupBox9, "Selected Minutes", 0, 0, 90);
    RadioButton5->SetVisible(false);
    RadioButton5->OnClick = Bind(this, &TfmReminder::RadioButton5Click);
    SpinEdit15 = MakeSpin(GroupBox9, 0, 0, 30, 0, 59);
    SpinEdit15->SetVisible(false);
    SpinEdit15->OnExit = [this](TObject*) {
        if (SpinEdit15->Text().empty()) SpinEdit15->SetText("0");
    };
    Button2 = new TButton(GroupBox9);
    Button2->SetCaption("<< &Add");
    Button2->SetVisible(false);

    // Fourth row: days of the week, months, or every x days.
    GroupBox4 = MakeGroup(Panel4, "Daily", 8, 204, 658, 46);
    // DayChecks run Mon..Sun. GetCheckBits packs them in this order.
    const char* days[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    for (int i = 0; i < 7; ++i) {
        auto* box = new TCheckBox(GroupBox4);
        box->SetCaption(days[i]);
        box->SetBounds(12 + i * 64, 20, 56, 17);
        box->OnClick = Bind(this, &TfmReminder::Edit1Change);
        DayChecks.push_back(box);
    }
    // Shares the fourth row with GroupBox4. All twelve months start checked.
    GroupBox7 = MakeGroup(Panel4, "Months", 8, 204, 658, 46);
    const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    for (int i = 0; i < 12; ++i) {
        auto* box = new TCheckBox(GroupBox7);
        box->SetCaption(months[i]);
        box->SetBounds(12 + i * 53, 20, 48, 17);
        box->SetChecked(true);
        box->OnClick = Bind(this, &TfmReminder::Edit1Change);
        MonthChecks.push_back(box);
    }
    GroupBox34 = MakeGroup(Panel4, "Days and Start Date", 8, 204, 658, 52);
    Label34 = MakeLabel(GroupBox34, "Run Event every ", 12, 24, 100);
    // The day count runs 1..365, defaults to 14, and is checked against the same range on save.
    SpinEdit5 = MakeSpin(GroupBox34, 112, 20, 50, 1, 365);
    SpinEdit5->SetText("14");
    SpinEdit5->OnChange = Bind(this, &TfmReminder::Edit1Change);
    Label35 = MakeLabel(GroupBox34, "Days,  Starting", 168, 24, 90);
    DateTimePicker2 = MakeDatePicker(GroupBox34, 262, 20);
    DateTimePicker2->OnChange = Bind(this, &TfmReminder::Edit1Change);
    SpeedButton4 = new TSpeedButton(GroupBox34);
    SpeedButton4->SetBounds(374, 20, 23, 21);
    SpeedButton4->SetCaption("...");
    SpeedButton4->SetHint("Calendar");
    SpeedButton4->OnClick = Bind(this, &TfmReminder::SpeedButton4Click);
    Button10 = new TButton(GroupBox34);
    Button10->SetCaption("&Today");
    Button10->SetBounds(404, 18, 75, 25);
    Button10->OnClick = Bind(this, &TfmReminder::Button10Click);

    // The trigger types: a help text and, for some, one setting.
    GroupBox32 = MakeGroup(Panel4, "", 8, 30, 658, 80);
    // A label sized to its text's own extent loses a letter where a line
    // breaks: the text wraps within the group's width instead.
    Label64 = new TLabel(GroupBox32);
    // Word wrap needs AutoSize off and fixed bounds, so the text wraps within 630 pixels.
    Label64->SetAutoSize(false);
    Label64->SetBounds(12, 16, 630, 60);
    Label64->SetWordWrap(true);
    // The delay and idle groups share top 118. ComboBox9Change shows at most one of them, chosen
    // by code.
    GroupBox49 = MakeGroup(Panel4, "Delay launch for x seconds", 8, 118, 300, 52);
    SpinEdit7 = MakeSpin(GroupBox49, 12, 20, 70, 0, 3600);
    SpinEdit7->SetText("0");
    SpinEdit7->OnChange = Bind(this, &TfmReminder::Edit1Change);
    GroupBox31 = MakeGroup(Panel4, "How many minutes idle time to wait", 8, 118, 300, 52);
    // Idle minutes run 1..4320, with a default of 1.
    SpinEdit26 = MakeSpin(GroupBox31, 12, 20, 70, 1, 4320);
    SpinEdit26->SetText("1");
    SpinEdit26->OnChange = Bind(this, &TfmReminder::Edit1Change);

    // Nothing shows until a schedule type is chosen.
    HideScheduleGroups();
}

// GroupBox13 is checked for null here and in ComboBox9Change, so the page works whether or not
// that group exists.
void TfmReminder::HideScheduleGroups() {
    for (TControl* group : std::initializer_list<TControl*>{Panel11, Panel12, GroupBox4, GroupBox7, GroupBox10,
                                                             GroupBox11, GroupBox6, GroupBox8, GroupBox9,
                                                             GroupBox34, GroupBox32, GroupBox31, GroupBox49})
        group->SetVisible(false);
    if (GroupBox13) GroupBox13->SetVisible(false);
}

void TfmReminder::ComboBox9Change(TObject*) {
    FRecordChanged = true;
    const std::string type = ComboBox9->Text();
    // An empty type or the do-not-schedule item hides every group, and nothing more happens.
    if (type.empty() || type == DoNotSchedule) {
        HideScheduleGroups();
        return;
    }
    Panel4->BringToFront();
    // Everything is hidden first, so each case shows only its own groups.
    HideScheduleGroups();
    const int code = scheduler::RepeatTypeFromCombo(type);
    switch (code) {
    case scheduler::rtOnce:
        // The radio panels are shown only while CheckRadio runs, because the radio handlers act
        // only when their panel is visible. For Once, hiding both panels afterwards leaves the
        // Date and Time groups with no switches.
        Panel11->Show();
        Panel12->Show();
        GroupBox10->Show();
        GroupBox11->Show();
        // A new reminder that runs once need not stay behind.
        if (FNewEventMode && ComboBox8->Text() == "Popup Reminder" && CheckBox77 && !CheckBox77->Checked())
            CheckBox77->SetChecked(true);
        // Specific Time and Date are forced, so GroupBox10 and GroupBox11 are the groups that
        // remain.
        CheckRadio(RadioButton12);
        CheckRadio(RadioButton10);
        Panel11->Hide();
        Panel12->Hide();
        break;
    case scheduler::rtEveryHour:
        Panel12->Show();
        GroupBox11->Show();
        CheckRadio(RadioButton11); // shows the lists and defaults their presets
        // The switch panel is hidden afterwards, leaving just the hour and minute lists.
        Panel12->Hide();
        break;
    case scheduler::rtEveryDay:
        Panel12->Show();
        GroupBox4->Show();
        GroupBox11->Show();
        // A daily schedule with no day checked gets all seven days.
        if (GetDayBits() == 0) SetAllDayChecks(true);
        // Panel12 stays visible, so daily schedules can switch between a time and hour lists.
        // Every x days does the same.
        CheckRadio(RadioButton12);
        break;
    case scheduler::rtEveryXDays:
        Panel12->Show();
        GroupBox11->Show();
        GroupBox34->Show();
        CheckRadio(RadioButton12);
        break;
    case scheduler::rtEveryMonth:
        Panel11->Show();
        Panel12->Show();
        GroupBox7->Show();
        GroupBox10->Show();
        GroupBox11->Show();
        CheckRadio(RadioButton12);
        // Monthly starts on the day list, GroupBox6. The date/day switch is hidden afterwards,
        // while the time switch stays.
        CheckRadio(RadioButton6);
        Panel11->Hide();
        break;
    case scheduler::rtEveryYear:
        Panel11->Show();
        Panel12->Show();
        GroupBox10->Show();
        GroupBox11->Show();
        CheckRadio(RadioButton12);
        CheckRadio(RadioButton10);
        Panel11->Hide();
        Panel12->Hide();
        break;
    default:
        // Every minute and the trigger types: a help text, and the setting some take.
        Label64->SetCaption(scheduler::ScheduleHelpText(code));
        GroupBox32->Show();
        // Shutdown also shows GroupBox13 when it exists. Logon and wakeup show the delay, and idle
        // and cease-idle show the idle minutes.
        if (code == scheduler::rtOnShutdown && GroupBox13) GroupBox13->Show();
        if (code == scheduler::rtOnLogon || code == scheduler::rtOnWakeup) GroupBox49->Show();
        if (code == scheduler::rtOnIdle || code == scheduler::rtOnCeaseIdle) GroupBox31->Show();
        break;
    }
}

// Selects the combo item for a repeat code and then runs ComboBox9Change, which also marks the
// record changed. A code with a name but no editor item clears the selection. A code with neither
// leaves the combo as it was.
void TfmReminder::SelectScheduleType(int repeatType) {
    const std::string item = scheduler::RepeatTypeEditorItem(repeatType);
    if (!item.empty())
        ComboBox9->SetItemIndex(ComboBox9->Items().IndexOf(item));
    else if (!scheduler::RepeatTypeName(repeatType).empty())
        ComboBox9->SetItemIndex(-1); // a type the combo does not offer ("Every Week")
    ComboBox9Change(ComboBox9);
}

// ---- radio pairs ----

void TfmReminder::RadioButton10Click(TObject*) {
    // This pair acts only while Panel11 is visible. With the panel hidden, a check changes no
    // group and the record stays unmarked. RadioButton12 and RadioButton11 follow the same rule
    // with Panel12.
    if (!RadioButton10->Checked() || !Panel11->Visible()) return;
    FRecordChanged = true;
    GroupBox10->Show();
    GroupBox6->Hide();
}

void TfmReminder::RadioButton6Click(TObject*) {
    if (!RadioButton6->Checked() || !Panel11->Visible()) return;
    FRecordChanged = true;
    GroupBox10->Hide();
    GroupBox6->Show();
}

void TfmReminder::RadioButton12Click(TObject*) {
    if (!RadioButton12->Checked() || !Panel12->Visible()) return;
    FRecordChanged = true;
    GroupBox11->Show();
    GroupBox8->Hide();
    GroupBox9->Hide();
}

// Choosing lists fills any list that is still empty with no preset chosen from preset 1. For
// example, an empty hours edit with ComboBox19 at -1 or 0 gets HourPresets()[1].
void TfmReminder::RadioButton11Click(TObject*) {
    if (!RadioButton11->Checked() || !Panel12->Visible()) return;
    FRecordChanged = true;
    GroupBox11->Hide();
    GroupBox8->Show();
    GroupBox9->Show();
    if (ComboBox19->ItemIndex() <= 0 && Edit17->Text().empty()) {
        ComboBox19->SetItemIndex(1);
        ComboBox19Change(ComboBox19);
    }
    if (ComboBox20->ItemIndex() <= 0 && Edit18->Text().empty()) {
        ComboBox20->SetItemIndex(1);
        ComboBox20Change(ComboBox20);
    }
}

// Typed dates and the ordinal pair exclude each other. Only the chosen side's controls are
// enabled.
void TfmReminder::RadioButton1Click(TObject*) {
    if (!RadioButton1->Checked()) return;
    FRecordChanged = true;
    SpinEdit13->SetEnabled(true);
    Button3->SetEnabled(true);
    Edit16->SetEnabled(true);
    ComboBox10->SetEnabled(false);
    ComboBox11->SetEnabled(false);
}

void TfmReminder::RadioButton7Click(TObject*) {
    if (!RadioButton7->Checked()) return;
    FRecordChanged = true;
    SpinEdit13->SetEnabled(false);
    Button3->SetEnabled(false);
    Edit16->SetEnabled(false);
    ComboBox10->SetEnabled(true);
    ComboBox11->SetEnabled(true);
}

// Every Hour disables the hidden spin and add button, and Selected Hours enables them. The minute
// pair below works the same way.
void TfmReminder::RadioButton2Click(TObject*) {
    if (!RadioButton2->Checked()) return;
    FRecordChanged = true;
    SpinEdit14->SetEnabled(false);
    Button1->SetEnabled(false);
}

void TfmReminder::RadioButton3Click(TObject*) {
    if (!RadioButton3->Checked()) return;
    FRecordChanged = true;
    SpinEdit14->SetEnabled(true);
    Button1->SetEnabled(true);
}

void TfmReminder::RadioButton4Click(TObject*) {
    if (!RadioButton4->Checked()) return;
    FRecordChanged = true;
    SpinEdit15->SetEnabled(false);
    Button2->SetEnabled(false);
}

void TfmReminder::RadioButton5Click(TObject*) {
    if (!RadioButton5->Checked()) return;
    FRecordChanged = true;
    SpinEdit15->SetEnabled(true);
    Button2->SetEnabled(true);
}

// ---- time fields ----

void TfmReminder::SpinEdit18Change(TObject*) {
    FRecordChanged = true;
    int hour;
    // Each hour that parses sets the selector. Text that is not a number, such as an empty field
    // mid-edit, leaves it alone.
    if (TryStrToInt(SpinEdit18->Text(), hour)) SpinEdit4->SetText(scheduler::AmPmOfHour(hour));
}

void TfmReminder::SpinEdit4Change(TObject*) {
    FRecordChanged = true;
    int hour;
    // Without an hour there is nothing to move: the hour's own change sets the selector again.
    if (!TryStrToInt(SpinEdit18->Text(), hour)) return;
    const int moved = scheduler::HourForAmPm(hour, SpinEdit4->Text() == "PM");
    // Writing the hour runs SpinEdit18Change, which sets the selector from the new hour. When the
    // hour already fits, nothing is written, so the round of changes ends.
    if (moved != hour) SpinEdit18->SetText(IntToStr(moved));
}

void TfmReminder::SpinEdit18Exit(TObject*) {
    // An empty hour becomes 0 on exit, while an empty minute becomes 1.
    if (SpinEdit18->Text().empty()) SpinEdit18->SetText("0");
}

void TfmReminder::SpinEdit19Exit(TObject*) {
    if (SpinEdit19->Text().empty()) SpinEdit19->SetText("1");
}

// ---- lists and presets ----

void TfmReminder::Edit16Change(TObject*) {
    FRecordChanged = true;
    // Any change selects typed dates, including text set by ScheduleToControls.
    if (!RadioButton1->Checked()) RadioButton1->SetChecked(true);
}

void TfmReminder::Edit17Change(TObject*) {
    FRecordChanged = true;
    // Typing makes the list the user's own; a preset's writing does not.
    if (!Edit17->Focused()) return;
    // Preset 0 is selected and Selected Hours is checked. Edit18Change does the same with the
    // minute combo.
    ComboBox19->SetItemIndex(0);
    RadioButton3->SetChecked(true);
}

void TfmReminder::Edit18Change(TObject*) {
    FRecordChanged = true;
    if (!Edit18->Focused()) return;
    ComboBox20->SetItemIndex(0);
    RadioButton5->SetChecked(true);
}

// On exit the list is normalised within 1..31. Hours use 0..23 and minutes use 0..59.
void TfmReminder::Edit16Exit(TObject*) {
    Edit16->SetText(scheduler::NormaliseNumberList(Edit16->Text(), 1, 31));
}

void TfmReminder::Edit17Exit(TObject*) {
    Edit17->SetText(scheduler::NormaliseNumberList(Edit17->Text(), 0, 23));
}

void TfmReminder::Edit18Exit(TObject*) {
    Edit18->SetText(scheduler::NormaliseNumberList(Edit18->Text(), 0, 59));
}

void TfmReminder::ComboBox19Change(TObject*) {
    FRecordChanged = true;
    const int index = ComboBox19->ItemIndex();
    // The check skips no selection and items beyond the preset table.
    if (index < 0 || index >= static_cast<int>(scheduler::HourPresets().size())) return;
    const scheduler::TListPreset& preset = scheduler::HourPresets()[static_cast<size_t>(index)];
    // A preset without a list opens the edit for typing. One with a list writes it, which
    // Edit17Change ignores because the edit lacks focus, and its Every flag picks the hidden
    // radio.
    if (!preset.List) {
        Edit17->SetEnabled(true);
        RadioButton3->SetChecked(true);
        return;
    }
    Edit17->SetText(preset.List);
    (preset.Every ? RadioButton2 : RadioButton3)->SetChecked(true);
}

void TfmReminder::ComboBox20Change(TObject*) {
    FRecordChanged = true;
    const int index = ComboBox20->ItemIndex();
    if (index < 0 || index >= static_cast<int>(scheduler::MinutePresets().size())) return;
    const scheduler::TListPreset& preset = scheduler::MinutePresets()[static_cast<size_t>(index)];
    // Minute presets write their list if they have one and always set the hidden radio. Unlike
    // hours, they enable no edit.
    if (preset.List) Edit18->SetText(preset.List);
    (preset.Every ? RadioButton4 : RadioButton5)->SetChecked(true);
}

void TfmReminder::ComboBox11Change(TObject*) {
    FRecordChanged = true;
    const int base = static_cast<int>(scheduler::SpecialMonth1Items().size());
    // Day kinds that take extra ordinals append them once. Other kinds trim the list back and
    // select item 0. For example, with 5 base items a count of 7 is cut back to 5.
    if (scheduler::DayKindTakesExtraOrdinals(ComboBox11->ItemIndex())) {
        if (ComboBox10->Items().Count() <= base)
            for (const std::string& item : scheduler::ExtraOrdinalItems()) ComboBox10->Items().Add(item);
    } else if (ComboBox10->Items().Count() > base) {
        while (ComboBox10->Items().Count() > base) ComboBox10->Items().Delete(ComboBox10->Items().Count() - 1);
        ComboBox10->SetItemIndex(0);
    }
}

// ---- dates and times ----

void TfmReminder::SetScheduleDate(TDateTime dateTime) {
    DateTimePicker1->SetDateTime(dateTime);
}

// Only the time of day is used: 9:05 gives "09" and "05".
void TfmReminder::SetScheduleTime(TDateTime dateTime) {
    int hour, minute, second, msec;
    DecodeTime(dateTime, hour, minute, second, msec);
    SpinEdit18->SetText(TwoDigits(hour));
    SpinEdit19->SetText(TwoDigits(minute));
}

// The Today and Now buttons set their field and mark the record changed.
void TfmReminder::Button9Click(TObject*) {
    DateTimePicker1->SetDate(Now());
    FRecordChanged = true;
}

void TfmReminder::Button10Click(TObject*) {
    DateTimePicker2->SetDate(Now());
    FRecordChanged = true;
}

void TfmReminder::Button8Click(TObject*) {
    SetScheduleTime(Now());
    FRecordChanged = true;
}

namespace {

// The shared calendar under a group's calendar button, right edges aligned; a
// second press closes it. True with the chosen date in date.
bool PopupScheduleCalendar(const TPanel& page, const TGroupBox& group, const TSpeedButton& button,
                           TDateTime& date) {
    // A single calendar form is created on first use and shared, so an already visible calendar
    // counts as a second press.
    CreateCalendarForm();
    scheduler::TfmCalendar* calendar = scheduler::fmCalendar;
    if (calendar->Visible()) {
        calendar->Hide();
        return false;
    }
    // The point under the button's bottom-left corner is found through its group's offset within
    // the page.
    const POINT at = page.ClientToScreen(
        POINT{group.Left() + button.Left(), group.Top() + button.Top() + button.Height()});
    date = Date();
    // Moving left by the calendar's width, less the button's, lines up the right edges. For
    // example, a button at x 500 that is 23 wide and a 200-wide calendar open at 322. Only mrOk
    // counts as a choice.
    return calendar->Popup(at.x + button.Width() - calendar->Calendar971->Width() - 1, at.y + 1, date) == mrOk;
}

} // namespace

// A closed or cancelled calendar leaves the date and the change flag as they were.
void TfmReminder::SpeedButton7Click(TObject*) {
    TDateTime date;
    if (!PopupScheduleCalendar(*Panel4, *GroupBox10, *SpeedButton7, date)) return;
    DateTimePicker1->SetDate(date);
    FRecordChanged = true;
}

void TfmReminder::SpeedButton4Click(TObject*) {
    TDateTime date;
    if (!PopupScheduleCalendar(*Panel4, *GroupBox34, *SpeedButton4, date)) return;
    DateTimePicker2->SetDate(date);
    FRecordChanged = true;
}

void TfmReminder::ToolButton19Click(TObject*) {
    ShowHelpTopic("Scheduling");
}

// ---- check-box groups as bit sets ----

uint16_t TfmReminder::GetCheckBits(const std::vector<TCheckBox*>& boxes) {
    // Collects the states in vector order, so the order of DayChecks and MonthChecks fixes the bit
    // order BitsOfChecks produces.
    std::vector<bool> checked;
    for (const TCheckBox* box : boxes) checked.push_back(box->Checked());
    return scheduler::BitsOfChecks(checked);
}

// Clears every box, then checks those that ChecksOfBits marks. Each change runs the box's OnClick.
void TfmReminder::SetCheckBits(const std::vector<TCheckBox*>& boxes, uint16_t bits) {
    for (TCheckBox* box : boxes) box->SetChecked(false);
    const std::vector<bool> checked = scheduler::ChecksOfBits(bits, static_cast<int>(boxes.size()));
    for (size_t i = 0; i < boxes.size(); ++i)
        if (checked[i]) boxes[i]->SetChecked(true);
}

uint16_t TfmReminder::GetDayBits() const {
    return GetCheckBits(DayChecks);
}

uint16_t TfmReminder::GetMonthBits() const {
    return GetCheckBits(MonthChecks);
}

void TfmReminder::SetDayChecks(uint16_t bits) {
    SetCheckBits(DayChecks, bits);
}

void TfmReminder::SetMonthChecks(uint16_t bits) {
    // FRecordChanged is saved and restored around the month boxes' OnClick handlers, so loading
    // months does not mark the record changed.
    const bool changed = FRecordChanged;
    SetCheckBits(MonthChecks, bits);
    FRecordChanged = changed;
}

// ComboBox9Change uses this for a daily schedule with no day checked.
void TfmReminder::SetAllDayChecks(bool checked) {
    for (TCheckBox* box : DayChecks) box->SetChecked(checked);
}

void TfmReminder::SetAllMonthChecks(bool checked) {
    for (TCheckBox* box : MonthChecks) box->SetChecked(checked);
}

// ---- the schedule record ----

void TfmReminder::ScheduleToControls() {
    // Loads FSchedule into the page in order. First the event and schedule types, so their
    // handlers show the right groups. Then the values, then the radios, then the ordinal and
    // preset combos, and finally the restrictions. Anything that throws leaves the steps already
    // done in place.
    const scheduler::TScheduleRec& s = FSchedule;
    try {
        // 1. The event type (its panel with it).
        const int type = ComboBox8->Items().IndexOf(scheduler::CronTypeEditorItem(s.CronType));
        if (type >= 0) {
            ComboBox8->SetItemIndex(type);
            ShowTypePanel(TypePanel(s.CronType));
        }
        // 2.
        SpinEdit18->SetText("00");
        SpinEdit19->SetText("00");
        // Hour and minute read 00 while SelectScheduleType rebuilds the groups. The stored time is
        // written afterwards.
        SelectScheduleType(s.RepeatType);
        SetScheduleDate(s.Date);
        DateTimePicker2->SetDateTime(s.StartDate);
        SpinEdit5->SetText(IntToStr(s.EveryXDays));
        // 3.
        SpinEdit18->SetText(TwoDigits(s.TimeHH));
        SpinEdit19->SetText(TwoDigits(s.TimeMM));
        // The day bits are set after the schedule type, so a daily type's all-days default is
        // replaced by the stored days.
        SetDayChecks(s.MultiDays);
        Edit1->SetText(s.TaskName);
        // Enabled 1 checks the box, and any other value clears it.
        CheckBox1->SetChecked(s.Enabled == 1);
        SetMonthChecks(s.MultiMonths);
        Edit16->SetText(s.SelectedDays);
        Edit17->SetText(s.SelectedHours);
        Edit18->SetText(s.SelectedMins);
        // 4. What stays on screen: 9, not 09.
        SpinEdit18->SetText(IntToStr(s.TimeHH));
        SpinEdit19->SetText(IntToStr(s.TimeMM));
        SpinEdit26->SetText(s.IdleMins);
        SpinEdit7->SetText(s.LaunchDelay);
        // 5.
        CheckRadio(s.DateType != 0 ? RadioButton6 : RadioButton10);
        // CheckRadio runs each handler even when its radio is already checked, so the groups
        // follow the stored choice. A nonzero stored type selects the second radio of its pair.
        CheckRadio(s.TimeType != 0 ? RadioButton11 : RadioButton12);
        CheckRadio(s.MonthRepeatType != 0 ? RadioButton7 : RadioButton1);
        CheckRadio(s.HoursRepeatType != 0 ? RadioButton3 : RadioButton2);
        CheckRadio(s.MinsRepeatType != 0 ? RadioButton5 : RadioButton4);
        // 6.
        if (s.SpecialMonth2 < ComboBox11->Items().Count()) ComboBox11->SetItemIndex(s.SpecialMonth2);
        // ComboBox11 takes its stored index first, and its handler runs before ComboBox10 is set,
        // so an index into the extra ordinals is valid. An out-of-range stored index leaves the
        // combo's current item.
        ComboBox11Change(ComboBox11);
        if (s.SpecialMonth1 < ComboBox10->Items().Count()) ComboBox10->SetItemIndex(s.SpecialMonth1);
        if (s.HoursDropDown < ComboBox19->Items().Count()) ComboBox19->SetItemIndex(s.HoursDropDown);
        if (s.MinutesDropDown < ComboBox20->Items().Count()) ComboBox20->SetItemIndex(s.MinutesDropDown);
        // When every hour or every minute is stored, the presets are forced to items 1 and 2,
        // whatever index was saved.
        if (RadioButton2->Checked()) ComboBox19->SetItemIndex(1);
        if (RadioButton4->Checked()) ComboBox20->SetItemIndex(2);
        // 7., 8. The day types and the date and time ranges.
        RestrictionsToControls();
    } catch (const std::exception&) {
        // What was set stays; the rest of the controls keep their values.
    }
}

namespace {

// A whole number within low..high from a field, or the reason it is not one.
bool TakeNumber(const std::string& text, int low, int high, const std::string& what, int& value,
                std::string& problem) {
    // Parses and range-checks one field. For example, hour "24" fails with "The hour must be a
    // whole number from 0 to 23."
    if (TryStrToInt(text, value) && value >= low && value <= high) return true;
    problem = "The " + what + " must be a whole number from " + IntToStr(low) + " to " + IntToStr(high) + ".";
    return false;
}

int IndexOrZero(const TComboBox* combo) {
    return combo->ItemIndex() < 0 ? 0 : combo->ItemIndex();
}

} // namespace

// Writes the page back into FSchedule. If the hour, minute or day count is out of range, it
// returns false with FSaveProblem set and keeps the fields already written. Otherwise it returns
// ControlsToRestrictions' result.
bool TfmReminder::ControlsToSchedule() {
    scheduler::TScheduleRec& s = FSchedule;
    // 1. A new event's identity and file name come from the store when it is written.
    // 2.
    s.CronType = scheduler::CronTypeFromEditorItem(ComboBox8->Text());
    // 3. The one-shot reminder and the internal codes stay; so does a schedule
    // type the combo does not offer ("Every Week"), which would otherwise turn
    // into "Once".
    if (s.RepeatType != scheduler::rtOneShotReminder && s.RepeatType < scheduler::InternalCodeFloor) {
        const bool offered = ComboBox9->Items().IndexOf(scheduler::RepeatTypeEditorItem(s.RepeatType)) >= 0;
        // The combo's type replaces the stored one only when the combo has a selection or offers
        // the stored type.
        if (ComboBox9->ItemIndex() >= 0 || offered)
            s.RepeatType = scheduler::RepeatTypeFromCombo(ComboBox9->Text());
    }
    // A code above InternalCodeFloor moves into CronType, and the repeat type becomes not
    // scheduled.
    if (s.RepeatType > scheduler::InternalCodeFloor) {
        s.CronType = s.RepeatType;
        s.RepeatType = scheduler::rtNotScheduled;
    }
    // 4.
    s.DateType = RadioButton10->Checked() ? 0 : 1;
    // 0 means the Date or Specific Time radio and 1 means the other. ScheduleToControls reads them
    // back the same way.
    s.TimeType = RadioButton12->Checked() ? 0 : 1;
    // 5.
    if (RadioButton5->Checked() && Edit18->Text().empty()) Edit18->SetText("0");

    // 6. The fields of the schedule type.
    int hour = 0, minute = 0;
    // takeTime stops at the first bad field, so a bad hour leaves the minute unread and
    // FSaveProblem naming the hour.
    auto takeTime = [&] {
        return TakeNumber(SpinEdit18->Text(), 0, 23, "hour", hour, FSaveProblem) &&
               TakeNumber(SpinEdit19->Text(), 0, 59, "minute", minute, FSaveProblem);
    };
    // Holds the list-based fields shared by hourly, daily and monthly types. A combo with no
    // selection is stored as 0.
    auto commonBlock = [&] {
        if (!takeTime()) return false;
        s.SelectedHours = Edit17->Text();
        s.SelectedMins = Edit18->Text();
        s.TimeHH = static_cast<uint8_t>(hour);
        s.TimeMM = static_cast<uint8_t>(minute);
        s.MonthRepeatType = RadioButton1->Checked() ? 0 : 1;
        s.HoursRepeatType = RadioButton2->Checked() ? 0 : 1;
        s.MinsRepeatType = RadioButton4->Checked() ? 0 : 1;
        s.SpecialMonth1 = static_cast<uint8_t>(IndexOrZero(ComboBox10));
        s.SpecialMonth2 = static_cast<uint8_t>(IndexOrZero(ComboBox11));
        s.HoursDropDown = static_cast<uint8_t>(IndexOrZero(ComboBox19));
        s.MinutesDropDown = static_cast<uint8_t>(IndexOrZero(ComboBox20));
        return true;
    };
    switch (s.RepeatType) {
    // These types store only the date and the time.
    case scheduler::rtOnce:
    case scheduler::rtEveryYear:
    case scheduler::rtNotScheduled:
    case scheduler::rtOneShotReminder:
        s.Date = DateTimePicker1->DateTime();
        if (!takeTime()) return false;
        s.TimeHH = static_cast<uint8_t>(hour);
        s.TimeMM = static_cast<uint8_t>(minute);
        break;
    case scheduler::rtEveryHour:
        if (!commonBlock()) return false;
        break;
    case scheduler::rtEveryDay:
    case scheduler::rtEveryWeek:
    case scheduler::rtEveryXDays: {
        s.Date = DateTimePicker1->DateTime();
        s.StartDate = DateTimePicker2->DateTime();
        int every;
        if (!TakeNumber(SpinEdit5->Text(), 1, 365, "number of days", every, FSaveProblem)) return false;
        s.EveryXDays = every;
        s.MultiMonths = GetMonthBits();
        s.MultiDays = GetDayBits();
        if (!commonBlock()) return false;
        break;
    }
    case scheduler::rtEveryMonth:
        s.Date = DateTimePicker1->DateTime();
        s.MultiMonths = GetMonthBits();
        // An empty day list with typed dates chosen is stored as "01".
        s.SelectedDays = Edit16->Text().empty() && RadioButton1->Checked() ? "01" : Edit16->Text();
        if (!commonBlock()) return false;
        break;
    // Idle minutes and launch delay are stored as the spins' text, with no range check here.
    case scheduler::rtOnIdle:
    case scheduler::rtOnCeaseIdle:
        s.IdleMins = SpinEdit26->Text();
        break;
    case scheduler::rtOnLogon:
    case scheduler::rtOnWakeup:
        s.LaunchDelay = SpinEdit7->Text();
        break;
    default:
        break;
    }

    // 7.
    s.TaskName = Edit1->Text();
    // Saving resets the executed flag and last-run time, so an edited event counts as never run.
    s.Executed = 0;
    s.ExTime = scheduler::NeverRunTime;
    s.Enabled = CheckBox1->Checked() ? 1 : 0;
    return ControlsToRestrictions();
}
