// A program in front that stops reading its messages: hung_front <ready file>.
// Shows its window, waits until it is the foreground window, creates the ready
// file and then sleeps without taking a message until the test ends it (it runs
// in the test's kill-on-close job).
#include <windows.h>

#include <string>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    WNDCLASSA wc{};
    wc.lpfnWndProc = DefWindowProcA;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HungFront";
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
    if (!RegisterClassA(&wc)) return 3;
    HWND wnd = CreateWindowA("HungFront", "Hung in front", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100, 100, 400,
                             300, nullptr, nullptr, wc.hInstance, nullptr);
    if (!wnd) return 3;
    // Bounded, so that a start that never gets the foreground ends with a word
    // (the test waits as long for the ready file).
    const DWORD start = GetTickCount();
    while (GetForegroundWindow() != wnd && GetTickCount() - start < 90000) {
        SetForegroundWindow(wnd);
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        Sleep(10);
    }
    if (GetForegroundWindow() != wnd) return 4;
    HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (ready == INVALID_HANDLE_VALUE) return 3;
    CloseHandle(ready);
    Sleep(INFINITE);
    return 0;
}
