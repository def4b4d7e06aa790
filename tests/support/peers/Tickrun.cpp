// Stand-in for the tray runner: a hidden window of class "Tickrun" that appends
// the number of every message meant for it (WM_CLOSE and WM_USER upwards) to
// "Tickrun.messages.txt" beside the program, and records its command line in
// "Tickrun.cmdline.txt". With "/ignoreclose" or a file "Tickrun.ignoreclose"
// beside it, WM_CLOSE is logged but does not close the window.
#include "PeerCommon.h"

namespace {
std::string g_base;
bool g_ignoreClose = false;

LRESULT CALLBACK RunnerProc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_CLOSE || msg >= WM_USER) peer::AppendLine(g_base + ".messages.txt", std::to_string(msg));
    if (msg == WM_CLOSE && g_ignoreClose) return 0;
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(wnd, msg, w, l);
}
} // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int) {
    g_base = peer::SelfBase();
    std::string args = peer::ArgsTail();
    peer::AppendLine(g_base + ".cmdline.txt", args);
    g_ignoreClose = args.find("/ignoreclose") != std::string::npos || peer::Exists(g_base + ".ignoreclose");

    WNDCLASSA wc{};
    wc.lpfnWndProc = RunnerProc;
    wc.hInstance = inst;
    wc.lpszClassName = "Tickrun";
    if (!RegisterClassA(&wc)) return 1;
    HWND wnd = CreateWindowA("Tickrun", "Tickrun", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr, inst,
                             nullptr);
    if (!wnd) return 1;
    MSG m;
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    return 0;
}
