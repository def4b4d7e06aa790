// fmCalendar: the borderless pop-up month calendar that the date buttons open
// under themselves and poll for the chosen date.
#pragma once

#include "DtCal97.h"

#include "win/Forms.h"

namespace scheduler {

class TfmCalendar : public vcl::TForm {
  public:
    explicit TfmCalendar(vcl::TComponent* owner);
    ~TfmCalendar() override;

    void FormShow(vcl::TObject* sender);
    // The window: the calendar and one pixel round it.
    void FitToCalendar();
    void FormDeactivate(vcl::TObject* sender);
    void Calendar971KeyEnter(vcl::TObject* sender);
    void Calendar971KeyCancel(vcl::TObject* sender);
    void Calendar971DateClick(vcl::TObject* sender);
    void Calendar971DateDblClick(vcl::TObject* sender);
    void Calendar971KillFocus(vcl::TObject* sender);
    void Calendar971BeforeNewMonth(vcl::TObject* sender, vcl::TDateTime firstDay, vcl::TDateTime lastDay);
    void Calendar971AfterNewMonth(vcl::TObject* sender, vcl::TDateTime firstDay, vcl::TDateTime lastDay);

    // The caller's use: the calendar at a screen point with a date, shown without
    // being modal; messages are processed until it is hidden or answers. mrOk
    // with the chosen date in date, else mrCancel.
    vcl::TModalResult Popup(int left, int top, vcl::TDateTime& date);

    TCalendar97* Calendar971;

  protected:
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void ColourDays();
    void Finish(vcl::TModalResult result);
};

// The one shared instance; the program creates it at start.
extern TfmCalendar* fmCalendar;

} // namespace scheduler
