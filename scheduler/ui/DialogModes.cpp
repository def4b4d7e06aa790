/*
 * Links the main reminder window to the dialogs it opens. The calendar form and the reminder box
 * are created on first need and kept afterwards. The about and overdue dialogs run with data taken
 * from the owner. The reminder flow is built from the owner's event store, logs, current CronID
 * and preferences.
 */
#include "DialogModes.h"

#include "unAbout.h"
#include "unCalendar.h"
#include "unOverdue.h"
#include "unReminderBox.h"
#include "unmain.h"

#include "core/Preferences.h"

namespace {

// Private to this file and created once by CreateReminderBox; RunReminderFlow passes it on as the
// flow's box.
scheduler::TfmReminderBox* fmReminderBox = nullptr;

} // namespace

void CreateCalendarForm() {
    // Creates the form only while the shared pointer is still null, so repeated calls reuse one
    // form.
    if (!scheduler::fmCalendar) scheduler::fmCalendar = vcl::Application->CreateForm<scheduler::TfmCalendar>();
}

void ShowAboutBox(TfmReminder& owner, const std::string& trayIconText) {
    scheduler::RunAboutBox(&owner, trayIconText);
}

void ShowOverdueDialog(TfmReminder& owner) {
    scheduler::RunOverdueDialog(&owner, owner.FEventsDir, &owner.FLogs);
}

void CreateReminderBox(TfmReminder&) {
    if (!fmReminderBox) fmReminderBox = vcl::Application->CreateForm<scheduler::TfmReminderBox>();
}

bool RunReminderFlow(TfmReminder& owner) {
    // The store and preferences are locals, and the flow holds their addresses, so they must
    // outlive the call below.
    const scheduler::TEventStore store = owner.EventStore();
    const scheduler::TPreferencesFile preferences = owner.PreferencesFile();
    scheduler::TReminderFlow flow;
    flow.Store = &store;
    flow.Logs = &owner.FLogs;
    flow.CronID = owner.FSchedule.CronID;
    flow.SnoozeMinutes = preferences.ReadSnoozeMinutes();
    flow.SoundFile = preferences.GetReminderSound();
    flow.Box = fmReminderBox;
    // True only when the flow ends with the edit result.
    return scheduler::RunReminderFlow(flow) == scheduler::mrReminderEdit;
}
