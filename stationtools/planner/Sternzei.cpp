/*
 * The window is built in code at fixed unscaled pixel bounds and then scaled as a whole.
 * FormCreate reads the settings, builds the planner with the local clock and the locale-formatted
 * stamp, and runs one tick and one save at once. After that the timer drives Tick about once a
 * second. Each tick writes the date and time, then either the event texts or a problem text in the
 * events' frame. A settings or series problem is shown first, then a failed write, then the times.
 */
#include "Sternzei.h"

#include <windows.h>

using namespace vcl;

namespace {

// Hands the planner the computer's local time field by field; the planner takes these fields as UT
// when it works out the Sun's events.
planner::ClockTime LocalClock() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
}

// The user's short date and long time: the stamp in the schedule file's
// header is for people, so it follows the locale (the stand-in's formats never do).
std::string LocalStamp() {
    // Both buffers start empty. A null SYSTEMTIME asks Windows to format the current local date
    // and time.
    char date[128] = "", time[128] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, sizeof time);
    return std::string(date) + " " + time;
}

TLabel* MakeLabel(TForm* form, int left, int top, const char* caption) {
    auto* label = new TLabel(form);
    label->SetBounds(left, top, 0, 13);
    label->SetCaption(caption);
    return label;
}

} // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner, "TForm1") {
    SetCaption("Automatic Scheduler - V1.0");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetBounds(200, 150, Width(), Height());
    SetClientWidth(324);
    SetClientHeight(105);

    Bevel1 = new TBevel(this);
    Bevel1->SetBounds(4, 4, 128, 22);
    Bevel2 = new TBevel(this);
    Bevel2->SetBounds(136, 4, 184, 22);
    Bevel3 = new TBevel(this);
    Bevel3->SetBounds(4, 30, 236, 70);

    Label1 = MakeLabel(this, 10, 9, "Date");
    Label2 = MakeLabel(this, 142, 9, "Local time");
    for (TLabel* label : {Label1, Label2}) {
        label->Font().SetName("Courier New");
        label->Font().SetStyle(fsBold);
    }
    Label9 = MakeLabel(this, 10, 35, "Sunrise");
    Label3 = MakeLabel(this, 10, 51, "Transit");
    Label10 = MakeLabel(this, 10, 67, "Sunset");
    Label4 = MakeLabel(this, 10, 83, "Monitoring");

    Button1 = new TButton(this);
    Button1->SetBounds(245, 34, 75, 25);
    Button1->SetCaption("Save now");
    Button1->OnClick = Bind(this, &TForm1::Button1Click);
    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetBounds(245, 62, 75, 25);
    BitBtn1->SetKind(bkClose);
    BitBtn1->SetCaption("Close");
    BitBtn1->OnClick = Bind(this, &TForm1::BitBtn1Click);
    // Runs after every control has its unscaled bounds, so all of them are scaled together. The
    // timer is made afterwards and has no bounds.
    ScaleToScreenResolution();

    Timer1 = new TTimer(this);
    // Stays off until FormCreate, because Timer1Timer dereferences planner_, which does not exist
    // yet.
    Timer1->SetEnabled(false);
    Timer1->OnTimer = Bind(this, &TForm1::Timer1Timer);

    OnCreate = Bind(this, &TForm1::FormCreate);
}

void TForm1::FormCreate(TObject*) {
    Timer1->SetInterval(999);
    Timer1->SetEnabled(true);
    // Must come before the planner is made, since the planner is built from settings_.
    ReadSchedulerConfig();
    planner_ = std::make_unique<planner::ObservationPlanner>(settings_, LocalClock, LocalStamp);
    // Fills the labels at once instead of a second later. The save that follows writes the
    // schedule on start and shows a failed write.
    Timer1Timer(this);
    Button1Click(this);
}

void TForm1::ReadSchedulerConfig() {
    settings_ = planner::ReadSchedulerConfig("autosched.cfg");
    const bool monitoring = settings_.monitoring == 1;
    // The monitoring row adds 16 unscaled pixels to both the window and the event frame (136
    // against 120, 70 against 54). This matches the 16-pixel row spacing from Label10 at 67 to
    // Label4 at 83.
    SetHeight(ScreenScaled(monitoring ? 136 : 120));
    Bevel3->SetHeight(ScreenScaled(monitoring ? 70 : 54));
    Label4->SetVisible(monitoring);
}

void TForm1::Timer1Timer(TObject*) {
    const planner::ObservationPlanner::TickView view = planner_->Tick();
    Label1->SetCaption(view.date);
    Label2->SetCaption(view.time);
    if (!view.problem.empty()) {
        ShowProblem(view.problem);
    } else if (!view.writeProblem.empty()) {
        // The acquisition program runs an old schedule: that outweighs the times.
        ShowProblem(view.writeProblem);
    } else if (view.events) {
        // One line each, but for the text of a day without sunrise, which
        // takes the transit's row as well.
        const bool twoRows = view.events->transit.empty();
        Label9->SetWordWrap(twoRows);
        // Bevel3 is 236 wide and the label starts at 10, so a width of 224 (unscaled) keeps the
        // wrapped text inside the frame.
        if (twoRows) Label9->SetWidth(Bevel3->Width() - ScreenScaled(12));
        Label9->SetCaption(view.events->sunrise);
        // Hiding the transit label frees its row for the second line of the sunrise text.
        Label3->SetVisible(!twoRows);
        Label3->SetCaption(view.events->transit);
        Label10->SetCaption(view.events->sunset);
        Label4->SetCaption(view.events->monitor);
    }
}

// The reason in place of the events, wrapped inside their frame: a window
// program has no console to print it to.
void TForm1::ShowProblem(const std::string& text) {
    // Label3 keeps whatever visibility the last event display gave it. Its caption is emptied
    // below instead.
    Label9->SetWordWrap(true);
    Label9->SetWidth(Bevel3->Width() - ScreenScaled(12));
    Label9->SetCaption(text);
    for (TLabel* label : {Label3, Label10, Label4})
        label->SetCaption("");
}

void TForm1::Button1Click(TObject*) {
    // SaveNow also returns false when nothing was computed yet or there is no path. Then
    // WriteProblem is empty and the labels are left as they are.
    if (!planner_->SaveNow() && !planner_->WriteProblem().empty()) ShowProblem(planner_->WriteProblem());
}

void TForm1::BitBtn1Click(TObject*) {
    Close();
}
