// The main form's messages: what other processes post to it (come to the front,
// reload the list), the application's activation, and the Esc key that closes
// every window but the list.
#include "unmain.h"

#include "core/Processes.h"
#include "core/Runner.h"

using namespace vcl;

LRESULT TfmReminder::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == UM_DESCRIBESELECTED) {
        FDescribePending = false;
        if (Panel7 && Panel7->Visible()) DescribeSelectedEvent();
        return 0;
    }
    // Posted before showing has finished (or after destruction began), these
    // pass without effect.
    if (FReady) {
        switch (message) {
        case WM_ACTIVATEAPP:
            if (wParam == TRUE && PageControl1->ActivePage() == TabSheet4) {
                LoadPreferences();
                // Working days or holidays changed meanwhile: the list recomputes.
                if (ListView1 && NextRunsStale()) PostMessageA(Handle(), scheduler::UM_RELOADLIST, 0, 0);
            }
            break;
        case scheduler::UM_RESTORE:
            Application->Restore();
            scheduler::ForceForegroundWindow(Handle());
            break;
        // The preferences window asks for these too when it saved working
        // days or holidays.
        case scheduler::UM_RELOADSELECTED:
            FReloadSelected = true;
            ReloadDayTypes();
            RefreshEventList(true, false);
            break;
        case scheduler::UM_RELOADLIST:
            FReloadSelected = false;
            ReloadDayTypes();
            RefreshEventList(true, false);
            break;
        default:
            break;
        }
    }
    return TfmMainNew::WndProc(message, wParam, lParam);
}

void TfmReminder::InstallEscHook() {
    Application->OnMessage = [this](MSG& message, bool& handled) {
        if (message.message != WM_KEYDOWN || message.wParam != VK_ESCAPE) return;
        if (!Active() || PageControl1->ActivePage() == TabSheet4) return;
        handled = true;
        ToolButton10Click(this);
    };
}

void TfmReminder::RemoveEscHook() {
    if (Application) Application->OnMessage = nullptr;
}
