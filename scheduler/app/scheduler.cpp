// scheduler: every window of the scheduler is a process of its own, and the
// command line chooses which (the list, an event's editor, the preferences ...)
// or which short job the process does before it ends (the about box, the missed
// events, a reminder, the first-run install, the uninstall clean-up).
#include "DialogModes.h"
#include "ModeLetters.h"
#include "unmain.h"

#include "core/AppGlobal.h"
#include "core/AppGlobalWin.h"
#include "core/Processes.h"
#include "core/Runner.h"

#include "rtl/FormatSettings.h"
#include "rtl/Paths.h"
#include "win/Files.h"
#include "win/Params.h"

#include <windows.h>

#include <chrono>
#include <thread>

using namespace vcl;

namespace {

std::string LocaleText(LCTYPE type) {
    char buffer[128] = {};
    if (!GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer)) return "";
    return buffer;
}

// Every stored date and number is written in one form, whatever the user's
// locale says; the user's own pictures are kept for what the windows display.
void ForceFormatSettings() {
    UserPictures.ShortDateFormat = scheduler::GetLocaleShortDate();
    UserPictures.TimeFormat = scheduler::GetLocaleTimeFormat();
    UserPictures.LongDateFormat = LocaleText(LOCALE_SLONGDATE);
    UserPictures.LongTimeFormat = LocaleText(LOCALE_STIMEFORMAT);
    scheduler::DateOrder = scheduler::DateOrderOf(UserPictures.ShortDateFormat);

    FormatSettings.DateSeparator = '/';
    FormatSettings.TimeSeparator = ':';
    FormatSettings.DecimalSeparator = '.';
    FormatSettings.ShortDateFormat = "dd/MM/yy";
    FormatSettings.LongDateFormat = "dd/MM/yy";
    FormatSettings.ShortTimeFormat = "HH:mm:ss";
    FormatSettings.LongTimeFormat = "HH:mm:ss";
}

// A plain second start brings the running list window forward instead of
// opening another. The message is posted; the window is forced to the front
// only when it answers, so a hung list window cannot hang this start.
bool HandOverToListWindow() {
    const std::string caption = std::string(scheduler::ProductTitle) + scheduler::ListCaptionSuffix;
    HWND list = FindWindowA(nullptr, caption.c_str());
    if (!list) return false;
    PostMessageA(list, scheduler::UM_RESTORE, 0, 0);
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutA(list, WM_NULL, 0, 0, SMTO_ABORTIFHUNG | SMTO_BLOCK, 2000, &answer))
        scheduler::ForceForegroundWindow(list);
    return true;
}

std::vector<std::string> Arguments() {
    std::vector<std::string> args;
    for (int i = 1; i <= ParamCount(); ++i)
        args.push_back(ParamStr(i));
    return args;
}

// The runner may still be closing after the requests; waits a little for it.
bool RunnerGone() {
    for (int waited = 0; waited < 5000; waited += 100) {
        if (!scheduler::FindRunnerWindow()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return !scheduler::FindRunnerWindow();
}

// An uninstaller runs this unattended: what could not be removed goes to the
// system log only, and the process always ends.
void Uninstall(TfmReminder& form) {
    std::vector<std::string> failures = form.UninstallEverything();
    if (!RunnerGone()) failures.insert(failures.begin(), "The Vantick Tray-Icon did not close");
    for (const std::string& failure : failures)
        form.FLogs.WriteSystemLog("Uninstall: " + failure);
}

// The forms go while everything they use still exists: left to the end of the
// process, they would outlive parts of the runtime.
void FreeForms() {
    while (Application->ComponentCount() > 0)
        Application->Components(Application->ComponentCount() - 1)->Free();
}

int Run() {
    ForceFormatSettings();
    const std::vector<std::string> args = Arguments();
    const bool runnerBeside = FileExists(ExtractFilePath(ParamStr(0)) + "Tickrun.exe");
    const TStartRequest request = ReadStartRequest(args, runnerBeside);

    // The running list did the start-up work when it started. A window made
    // here, even one never shown, would take the foreground from the list it
    // was just given to, and leave nothing in front when this process ends.
    if (args.empty() && HandOverToListWindow()) return 0;

    bool done = false;

    RECT cascade{};
    HWND other = FindWindowA("TfmReminder", nullptr);
    const bool haveCascade = other && GetWindowRect(other, &cascade);

    Application->Initialize();
    Application->SetTitle("Scheduler");

    if (request.Mode == TStartMode::Install) {
        TfmReminder* form = Application->CreateForm<TfmReminder>(request);
        form->InstallServicesAtFirstRun();
        FreeForms();
        return 0;
    }

    TfmReminder* form = Application->CreateForm<TfmReminder>(request);
    switch (request.Mode) {
    case TStartMode::About:
    case TStartMode::Overdue:
        break; // their dialogs are made when shown
    case TStartMode::Reminder:
        CreateReminderBox(*form);
        break;
    default:
        CreateCalendarForm();
        break;
    }

    if (haveCascade) {
        form->SetLeft(cascade.left + 10);
        form->SetTop(cascade.top + 30);
    } else {
        // Centred on the part of the screen a task bar leaves.
        const RECT area = Screen->WorkAreaRect();
        form->SetLeft(area.left + (area.right - area.left) / 2 - form->Width() / 2);
        form->SetTop(area.top + (area.bottom - area.top) / 2 - form->Height() / 2);
    }

    switch (request.Mode) {
    case TStartMode::About:
        form->SetCaption("Deskvant - Other");
        ShowAboutBox(*form, request.EventArgument);
        form->SetVisible(false);
        Application->Terminate();
        done = true;
        break;
    case TStartMode::Overdue:
        form->SetCaption("Deskvant - Other");
        ShowOverdueDialog(*form);
        form->SetVisible(false);
        form->NotifyRunner();
        Application->Terminate();
        done = true;
        break;
    case TStartMode::Uninstall:
        Uninstall(*form);
        Application->Terminate();
        done = true;
        break;
    default:
        break;
    }

    if (request.Mode == TStartMode::Reminder && form->FSchedule.CronID != 0) {
        if (RunReminderFlow(*form)) {
            CreateCalendarForm();
            Application->Run();
        }
    } else if (!done) {
        Application->Run();
    }
    FreeForms();
    return 0;
}

} // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    // Whatever goes wrong while the process starts ends it without a word.
    try {
        return Run();
    } catch (...) {
        return 0;
    }
}
