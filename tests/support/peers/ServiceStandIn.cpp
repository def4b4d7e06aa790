// Stand-in for the runner's service programs (Ticksvc.exe, TickLogon.exe): a real
// service that answers start, stop, pause, continue and interrogate, and logs
// each control to "<name>.service.txt" beside the program. With a file
// "<name>.stall" beside it, it stays start-pending with a checkpoint that never
// moves, as a hung service does.
#include "PeerCommon.h"

namespace {
SERVICE_STATUS_HANDLE g_handle = nullptr;
SERVICE_STATUS g_status{};
HANDLE g_stop = nullptr;
std::string g_base;

void Report(DWORD state, DWORD checkpoint = 0, DWORD waitHint = 0) {
    g_status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    g_status.dwCurrentState = state;
    g_status.dwControlsAccepted =
        state == SERVICE_START_PENDING ? 0 : SERVICE_ACCEPT_STOP | SERVICE_ACCEPT_PAUSE_CONTINUE;
    g_status.dwWin32ExitCode = NO_ERROR;
    g_status.dwCheckPoint = checkpoint;
    g_status.dwWaitHint = waitHint;
    SetServiceStatus(g_handle, &g_status);
}

DWORD WINAPI Handler(DWORD control, DWORD, LPVOID, LPVOID) {
    peer::AppendLine(g_base + ".service.txt", "control " + std::to_string(control));
    switch (control) {
    case SERVICE_CONTROL_STOP:
    case SERVICE_CONTROL_SHUTDOWN:
        Report(SERVICE_STOP_PENDING, 1, 3000);
        SetEvent(g_stop);
        return NO_ERROR;
    case SERVICE_CONTROL_PAUSE:
        Report(SERVICE_PAUSED);
        return NO_ERROR;
    case SERVICE_CONTROL_CONTINUE:
        Report(SERVICE_RUNNING);
        return NO_ERROR;
    case SERVICE_CONTROL_INTERROGATE:
        SetServiceStatus(g_handle, &g_status);
        return NO_ERROR;
    default:
        return ERROR_CALL_NOT_IMPLEMENTED;
    }
}

void WINAPI ServiceMain(DWORD argc, LPSTR* argv) {
    g_handle = RegisterServiceCtrlHandlerExA(argc > 0 ? argv[0] : "", Handler, nullptr);
    if (!g_handle) return;
    g_stop = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::string args;
    for (DWORD i = 1; i < argc; ++i) args += (i > 1 ? " " : "") + std::string(argv[i]);
    peer::AppendLine(g_base + ".service.txt", "start " + args);
    if (peer::Exists(g_base + ".stall")) {
        Report(SERVICE_START_PENDING, 1, 1000);
        // Until told to stop, which a pending service cannot be, except by the manager's end.
        WaitForSingleObject(g_stop, INFINITE);
    } else {
        Report(SERVICE_RUNNING);
        WaitForSingleObject(g_stop, INFINITE);
    }
    peer::AppendLine(g_base + ".service.txt", "stopped");
    Report(SERVICE_STOPPED);
}
} // namespace

int main() {
    g_base = peer::SelfBase();
    std::string name = g_base.substr(g_base.find_last_of('\\') + 1);
    SERVICE_TABLE_ENTRYA table[] = {{name.data(), ServiceMain}, {nullptr, nullptr}};
    if (!StartServiceCtrlDispatcherA(table)) {
        // Started by hand rather than by the service manager.
        peer::AppendLine(g_base + ".service.txt", "not a service: " + peer::ArgsTail());
        return 1;
    }
    return 0;
}
