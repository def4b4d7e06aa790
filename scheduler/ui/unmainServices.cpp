// The Services tab of the preferences: install, start, stop and remove the
// runner's services, and their status lines.
#include "unmain.h"

#include "core/AppGlobalWin.h"
#include "core/RunnerServices.h"

using namespace vcl;

namespace {

TButton* AddServiceButton(TControl* parent, const std::string& caption, int left, int top) {
    auto* button = new TButton(parent);
    button->SetCaption(caption);
    // Every service button has a size of 110 by 25.
    button->SetBounds(left, top, 110, 25);
    return button;
}

// Runs one of the page's commands: its message first, then the status lines
// when it asks for them. A refused connection raises to the application's
// error box, which shows the system's message.
void RunServicesCommand(TfmReminder& form,
                        scheduler::TServiceCommandResult (scheduler::TRunnerServices::*command)()) {
    // The result lives outside the block, so the services object is destroyed before any message
    // box or refresh.
    scheduler::TServiceCommandResult result;
    {
        scheduler::TRunnerServices services;
        form.SetUpRunnerServices(services);
        Screen->SetCursor(crHourGlass);
        // The hourglass is reset on both paths. Any exception is then rethrown unchanged.
        try {
            result = (services.*command)();
        } catch (...) {
            Screen->SetCursor(crDefault);
            throw;
        }
        Screen->SetCursor(crDefault);
    }
    // A message is shown only when the command returned one. The status lines are refreshed only
    // when the result asks for it.
    if (!result.Message.empty())
        scheduler::ShowInfoMessage(result.Message, "Information", MB_OK, form.Handle());
    if (result.Refresh) form.RefreshServiceStatus();
}

} // namespace

void TfmReminder::CreateServicesTab() {
    Label22 = new TLabel(TabSheet13);
    Label22->SetBounds(16, 16, 500, 13);
    // Both status lines read "Unknown" until the first refresh.
    Label22->SetCaption(std::string(scheduler::MainServicePrefix) + "Unknown");
    Label90 = new TLabel(TabSheet13);
    Label90->SetBounds(16, 40, 500, 13);
    Label90->SetCaption(std::string(scheduler::LogonServicePrefix) + "Unknown");

    Button4 = AddServiceButton(TabSheet13, "Install Service", 16, 80);
    Button5 = AddServiceButton(TabSheet13, "Remove Service", 136, 80);
    Button6 = AddServiceButton(TabSheet13, "Start Service", 16, 120);
    Button7 = AddServiceButton(TabSheet13, "Stop Service", 136, 120);
    Button4->OnClick = Bind(this, &TfmReminder::Button4Click);
    Button5->OnClick = Bind(this, &TfmReminder::Button5Click);
    Button6->OnClick = Bind(this, &TfmReminder::Button6Click);
    Button7->OnClick = Bind(this, &TfmReminder::Button7Click);

    auto* credentials = new TGroupBox(TabSheet13);
    credentials->SetText("Service Credentials");
    credentials->SetBounds(8, 164, 650, 72);
    RadioButton13 = new TRadioButton(credentials);
    RadioButton13->SetCaption("Always Use Service Account Credentials, Even When User Is Logged In. ");
    RadioButton13->SetBounds(12, 20, 620, 17);
    RadioButton14 = new TRadioButton(credentials);
    RadioButton14->SetCaption("When Computer Is Logged In Use The Logged In User Account Credentials.");
    RadioButton14->SetBounds(12, 44, 620, 17);
    // The second choice, using the logged-in user's credentials, is the default.
    RadioButton14->SetChecked(true);
}

void TfmReminder::RefreshServiceStatus() {
    scheduler::TRunnerServices services;
    SetUpRunnerServices(services);
    // Both labels are updated before the connection is checked, so they show whatever the query
    // produced, even when it failed.
    const scheduler::TServiceStatusLines lines = services.RefreshServiceStatus();
    Label22->SetCaption(lines.Main);
    Label90->SetCaption(lines.Logon);
    if (lines.Connected) return;

    // Elevation is offered only when the services object allows it, and only a Yes hands the work
    // over.
    if (services.ShouldOfferElevation() &&
        scheduler::ShowInfoMessage(scheduler::ServicesAdminQuestion, "Information", MB_YESNO, Handle()) == IDYES) {
        // Pending preference changes are saved first. FPrefsChanged is then cleared, so the form
        // no longer marks them as pending.
        if (FPrefsChanged) SavePreferences();
        services.StartServiceAdministration();
        // The elevated companion does the service work; this window has no more to do.
        FPrefsChanged = false;
        Application->Terminate();
    }
    // This no-access message appears whenever the query did not connect, including after the
    // elevation answer.
    scheduler::ShowInfoMessage(scheduler::ServicesNoAccessMessage, "Information", MB_OK, Handle());
}

void TfmReminder::Button4Click(TObject*) {
    RunServicesCommand(*this, &scheduler::TRunnerServices::InstallServices);
}

void TfmReminder::Button5Click(TObject*) {
    RunServicesCommand(*this, &scheduler::TRunnerServices::RemoveServices);
}

void TfmReminder::Button6Click(TObject*) {
    RunServicesCommand(*this, &scheduler::TRunnerServices::StartServices);
}

void TfmReminder::Button7Click(TObject*) {
    RunServicesCommand(*this, &scheduler::TRunnerServices::StopServices);
}
