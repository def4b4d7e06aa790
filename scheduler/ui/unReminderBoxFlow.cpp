// The reminder of the "R" mode, on the event's records.
#include "unReminderBox.h"

#include "ChangeFailures.h"

#include "core/AppGlobalWin.h"
#include "core/EventStore.h"
#include "core/Runner.h"
#include "core/ScheduleTypes.h"
#include "rtl/FormatSettings.h"

namespace scheduler {

std::string ReminderCaption(vcl::TDateTime moment) {
    return "Scheduler - Reminder (" + FormatDateText(vcl::UserPictures.ShortDateFormat, moment) + " " +
           FormatTimeText(AmPmToTimePicture(vcl::UserPictures.TimeFormat), moment) + ")";
}

int RunReminderFlow(const TReminderFlow& flow) {
    const TEventStore& store = *flow.Store;
    TScheduleRec schedule;
    TEventKeys keys;
    if (!store.ReadEventFile(flow.CronID, schedule, keys) && store.LastReadError != TCommitError::Missing) {
        // Not read whole: nothing of it is shown, deleted or copied.
        if (flow.Logs)
            flow.Logs->WriteSystemLog("Error Loading Event File: " + store.LastReadPath + ": " +
                                      LoadFailureReason(store.LastReadError));
        ShowInfoMessage("The reminder was not shown.\r\r" +
                            LoadFailureText(store.LastReadPath, store.LastReadError),
                        "Information", MB_OK, nullptr);
        return mrReminderOk;
    }

    vcl::FormPtr<TfmReminderBox> own;
    if (!flow.Box) own = vcl::MakeForm<TfmReminderBox>(nullptr);
    TfmReminderBox* box = flow.Box ? flow.Box : own.get();
    box->SoundFile = flow.SoundFile;
    box->Label1->SetCaption(schedule.TaskName);
    box->SetCaption(ReminderCaption(vcl::Now()));
    for (const auto& line : keys.Text) box->colormemo1->Lines().Add(line);

    // The runner shows a reminder due by Run Now with the type 98 and keeps the
    // real type aside: no snooze, and the real type goes back into the file.
    TFailedChanges failed;
    if (schedule.RepeatType == rtRunnerMarker) {
        box->Button3->SetEnabled(false);
        if (schedule.KeepRunNow == KeepRunNowNone) {
            schedule.RepeatType = rtOneShotReminder;
        } else {
            try {
                const uint8_t kept = schedule.KeepRunNow;
                TCommitResult result = store.WriteRepeatType(kept, schedule.CronID, schedule);
                schedule.RepeatType = kept;
                if (result) result = store.WriteKeepRunNow(KeepRunNowNone, schedule.CronID, schedule);
                if (!result) failed.Add(store.EventFilePath(schedule.CronID), schedule.TaskName, result.Error);
            } catch (...) {
            }
        }
    }

    if (flow.BeforeShow) flow.BeforeShow(*box);
    int result = box->ShowModal();
    if (result != mrReminderEdit && result != mrReminderSnooze) result = mrReminderOk;
    own.reset();
    // Said once the reminder has been seen: the event keeps the runner's mark.
    const std::string heading = "These events could not be set back to their schedule:";
    if (flow.Logs)
        failed.Report(*flow.Logs, "Error Restoring Schedule Of Event File: ", heading, nullptr);
    else
        failed.Show(heading, nullptr);

    PostListReload();
    if (flow.Logs) flow.Logs->WriteHistoryLine("4", schedule.TaskName);

    if (result == mrReminderEdit) {
        if (schedule.RepeatType == rtOneShotReminder) store.DeleteEvent(schedule.CronID);
        return result;
    }
    if (schedule.RepeatType == rtOneShotReminder ||
        (schedule.RepeatType == rtOnce && keys.AutoDelete))
        store.DeleteEvent(schedule.CronID);
    if (result == mrReminderSnooze) store.SaveSnoozedCopy(schedule, keys, flow.SnoozeMinutes);
    return result;
}

} // namespace scheduler
