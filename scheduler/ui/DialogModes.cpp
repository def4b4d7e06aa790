#include "DialogModes.h"

#include "unAbout.h"
#include "unOverdue.h"

#include "core/Runner.h"

namespace scheduler {

void RunAboutMode(vcl::TForm& mainForm, const std::string& argument) {
    mainForm.SetCaption(OtherModeCaption);
    auto about = vcl::MakeForm<TfmAbout>(&mainForm);
    if (!argument.empty()) about->Label2->SetCaption("Tray-Icon " + argument);
    about->ShowModal();
    mainForm.Hide();
}

void RunOverdueMode(vcl::TForm& mainForm, const std::string& eventsDir) {
    mainForm.SetCaption(OtherModeCaption);
    auto overdue = vcl::MakeForm<TfmOverdue>(&mainForm);
    overdue->EventsDir = eventsDir;
    overdue->ShowModal();
    overdue->Hide();
    NotifyRunner(eventsDir, false);
}

bool RunReminderMode(const TReminderFlow& flow) {
    return RunReminderFlow(flow) == mrReminderEdit;
}

} // namespace scheduler
