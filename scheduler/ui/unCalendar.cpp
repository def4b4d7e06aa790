/*
 * A borderless, stay-on-top calendar popup that hands back a picked date through Popup, which
 * pumps messages itself until the popup ends. Enter, a click or a double click ends it with mrOk.
 * Escape, focus loss or deactivation ends it with mrCancel, and every ending goes through Finish.
 * Day colours come from DayColor for each day and are rebuilt on showing and after each month
 * change. The destructor clears the global fmCalendar only if it points at this form.
 */
#include "unCalendar.h"

#include "DtFunc97.h"

namespace scheduler {

// Shared instance pointer, reset by the destructor when that instance goes away.
TfmCalendar* fmCalendar = nullptr;

TfmCalendar::TfmCalendar(vcl::TComponent* owner) : TForm(owner, "TfmCalendar") {
    SetCaption("Calendar");
    SetBorderStyle(vcl::bsNone);
    SetFormStyle(vcl::fsStayOnTop);
    SetColor(vcl::clWhite);
    SetClientWidth(229);
    SetClientHeight(165);
    Calendar971 = new TCalendar97(this);
    Calendar971->Colors().SetColorValid(vcl::clBlue);
    const char* days[] = {"Mo", "Tu", "We", "Th", "Fr", "Sa", "Su"};
    // DayNames and MonthNames are indexed from 1, so entry d takes days[d - 1].
    for (int d = 1; d <= 7; ++d) Calendar971->DayNames().SetName(d, days[d - 1]);
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    for (int m = 1; m <= 12; ++m) Calendar971->MonthNames().SetName(m, months[m - 1]);
    Calendar971->SetTabStop(true);
    Calendar971->OnKeyEnter = vcl::Bind(this, &TfmCalendar::Calendar971KeyEnter);
    Calendar971->OnKeyCancel = vcl::Bind(this, &TfmCalendar::Calendar971KeyCancel);
    Calendar971->OnDateClick = vcl::Bind(this, &TfmCalendar::Calendar971DateClick);
    Calendar971->OnDateDblClick = vcl::Bind(this, &TfmCalendar::Calendar971DateDblClick);
    Calendar971->OnKillFocus = vcl::Bind(this, &TfmCalendar::Calendar971KillFocus);
    Calendar971->BeforeNewMonth = [this](vcl::TObject* s, vcl::TDateTime f, vcl::TDateTime l) {
        Calendar971BeforeNewMonth(s, f, l);
    };
    Calendar971->AfterNewMonth = [this](vcl::TObject* s, vcl::TDateTime f, vcl::TDateTime l) {
        Calendar971AfterNewMonth(s, f, l);
    };
    SetActiveControl(Calendar971);
    // The calendar settles its size on its first painting, after showing:
    // the window follows it there too.
    Calendar971->OnResize = [this](vcl::TObject*) {
        // Before showing, FormShow does the fitting, so resizes are followed only while visible.
        if (Visible()) FitToCalendar();
    };
    OnShow = vcl::Bind(this, &TfmCalendar::FormShow);
    OnDeactivate = vcl::Bind(this, &TfmCalendar::FormDeactivate);
}

TfmCalendar::~TfmCalendar() {
    if (fmCalendar == this) fmCalendar = nullptr;
}

// The borderless window moves when dragged at any point.
LRESULT TfmCalendar::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST) {
        LRESULT hit = TForm::WndProc(message, wParam, lParam);
        // Reporting the client area as caption lets Windows drag the window from any inner point;
        // borders and other hit codes pass through unchanged.
        return hit == HTCLIENT ? HTCAPTION : hit;
    }
    return TForm::WndProc(message, wParam, lParam);
}

void TfmCalendar::ColourDays() {
    const vcl::TDateTime date = Calendar971->Date();
    // A zero date means no month is shown yet, so there is nothing to colour.
    if (date == 0) return;
    int year, month, day;
    vcl::DecodeDate(date, year, month, day);
    // DayAttributes is indexed by day number from 1 to the month's length; February 2025, for
    // example, fills entries 1 to 28.
    for (int d = 1; d <= TCalendar97::DaysOfMonth(year, month); ++d)
        Calendar971->DayAttributes[static_cast<size_t>(d)].FontColor =
            Calendar971->DayColor(vcl::EncodeDate(year, month, d));
    Calendar971->Invalidate();
}

void TfmCalendar::FormShow(vcl::TObject*) {
    Calendar971->Colors().SetColorWeekEnd(RGB(0, 0, 255));
    Calendar971->Colors().SetColorDates(vcl::clBlack);
    Calendar971->SetStartOfWeekEnd(6);
    Calendar971->SetWeekEndDays(2);
    Calendar971->SetStartOfWeek(1);
    Calendar971->ResetDayAttributes();
    ColourDays();
    // The calendar sits one pixel in from the corner, which the +2 in FitToCalendar matches on
    // both sides.
    Calendar971->SetBounds(1, 1, Calendar971->Width(), Calendar971->Height());
    Calendar971->SetCloseBox(true);
    FitToCalendar();
    // A result left over from an earlier popup would otherwise end the next Popup loop at once.
    SetModalResult(vcl::mrNone);
}

void TfmCalendar::FitToCalendar() {
    SetClientWidth(Calendar971->Width() + 2);
    SetClientHeight(Calendar971->Height() + 2);
}

void TfmCalendar::Calendar971BeforeNewMonth(vcl::TObject*, vcl::TDateTime, vcl::TDateTime) {
    // Attributes are cleared before the switch so the old month's colours do not carry over.
    Calendar971->ResetDayAttributes();
}

void TfmCalendar::Calendar971AfterNewMonth(vcl::TObject*, vcl::TDateTime, vcl::TDateTime) {
    Calendar971->ResetDayAttributes();
    ColourDays();
}

void TfmCalendar::Finish(vcl::TModalResult result) {
    // Only a visible form records a result, so ending events that arrive after it is hidden change
    // nothing.
    if (!Visible()) return;
    SetModalResult(result);
    Close();
}

void TfmCalendar::Calendar971KeyEnter(vcl::TObject*) {
    Finish(vcl::mrOk);
}

void TfmCalendar::Calendar971DateClick(vcl::TObject*) {
    Finish(vcl::mrOk);
}

void TfmCalendar::Calendar971DateDblClick(vcl::TObject*) {
    Finish(vcl::mrOk);
}

void TfmCalendar::Calendar971KeyCancel(vcl::TObject*) {
    Finish(vcl::mrCancel);
}

void TfmCalendar::Calendar971KillFocus(vcl::TObject*) {
    Finish(vcl::mrCancel);
}

void TfmCalendar::FormDeactivate(vcl::TObject*) {
    Finish(vcl::mrCancel);
}

vcl::TModalResult TfmCalendar::Popup(int left, int top, vcl::TDateTime& date) {
    // The popup keeps its size and only moves to the given point.
    SetBounds(left, top, Width(), Height());
    Calendar971->SetDate(date);
    SetModalResult(vcl::mrNone);
    Show();
    Calendar971->SetFocus();
    // The loop ends once the form hides, a result is set or the application is terminating.
    while (Visible() && ModalResult() == vcl::mrNone && !vcl::Application->Terminated())
        vcl::Application->HandleMessage();
    // Anything but mrOk, including mrNone when the loop ended another way, counts as cancel.
    const vcl::TModalResult result = ModalResult() == vcl::mrOk ? vcl::mrOk : vcl::mrCancel;
    if (Visible()) Hide();
    // The caller's date changes only on OK.
    if (result == vcl::mrOk) date = Calendar971->Date();
    return result;
}

} // namespace scheduler
