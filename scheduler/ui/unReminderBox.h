// fmReminderBox: the popup reminder of the "R" mode. It sizes itself to the
// message, stays on top, plays the reminder sound, and for its first seconds
// keeps keys meant for another window away from its buttons.
#pragma once

#include "minmodal/MinModal.h"
#include "rtl/DateUtils.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

#include <functional>
#include <string>

namespace scheduler {

class TEventStore;
class TLogs;

// Results of the box.
inline constexpr int mrReminderOk = 1, mrReminderEdit = 6, mrReminderSnooze = 5;

class TfmReminderBox : public vcl::TForm {
  public:
    explicit TfmReminderBox(vcl::TComponent* owner);

    void FormCreate(vcl::TObject* sender);
    void FormShow(vcl::TObject* sender);
    void FormActivate(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void Button1KeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void Memo1KeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void Timer1Timer(vcl::TObject* sender);

    static void SetTopMost(HWND window, bool on);

    // The sound file played when the box becomes active; none when empty.
    std::string SoundFile;
    int TimerTicks() const { return ticks_; }

    vcl::TLabel* Label1;
    vcl::TImage* Image1;
    vcl::TMemo* colormemo1;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TButton* Button3;
    vcl::TMemo* Memo1;
    vcl::TTimer* Timer1;
    vcl::TMinModal* MinModal1;

  private:
    int ticks_ = 0;
};

// The reminder of the "R" mode for the event loaded by the main window: the box
// with the event's title and message, then Ok, Edit or Snooze as the event
// asks (one-shot reminders deleted, a snoozed copy saved, a history line). The
// box's result: 6 means the caller goes on as the event's editor.
struct TReminderFlow {
    const TEventStore* Store = nullptr; // the main window's store (folder, logs, notification)
    const TLogs* Logs = nullptr;
    vcl::TDateTime CronID = 0;          // the loaded event
    int SnoozeMinutes = 5;
    std::string SoundFile;
    // The box made at start; one of its own when null.
    TfmReminderBox* Box = nullptr;
    // Runs with the box filled, before it is shown (tests answer it here).
    std::function<void(TfmReminderBox&)> BeforeShow;
};
int RunReminderFlow(const TReminderFlow& flow);

// "Scheduler - Reminder (" date and time of the moment in the user's own
// pictures ")".
std::string ReminderCaption(vcl::TDateTime moment);

} // namespace scheduler
