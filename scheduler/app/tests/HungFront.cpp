// A program in front that holds whoever deals with it:
//   hung_front <ready file>                 stops reading its messages;
//   hung_front <ready file> <stalled file>  answers every message (WM_NULL too)
//                                           but stalls once it is deactivated,
//                                           creating the stalled file first;
//   ... <stalled file> <go-on file> <recovered file>  the same stall, until the
//                                           test creates the go-on file; then it
//                                           creates the recovered file and goes
//                                           on answering.
// Shows its window, waits until it is the foreground window, creates the ready
// file and then holds until the test ends it (it runs in the test's
// kill-on-close job).
#include <windows.h>

namespace {

const char* stalledFile = nullptr;
const char* goOnFile = nullptr;
const char* recoveredFile = nullptr;
bool armed = false;

void CreateMarker(const char* path) {
    HANDLE file = CreateFileA(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
}

LRESULT CALLBACK WindowProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    bool deactivated =
        (message == WM_NCACTIVATE && !wParam) || (message == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE);
    if (armed && deactivated) {
        armed = false;
        CreateMarker(stalledFile);
        // The test decides when the stall ends; without a go-on file it never does.
        while (!goOnFile || GetFileAttributesA(goOnFile) == INVALID_FILE_ATTRIBUTES)
            Sleep(10);
        LRESULT result = DefWindowProcA(wnd, message, wParam, lParam);
        CreateMarker(recoveredFile);
        return result;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3 && argc != 5) return 2;
    if (argc >= 3) stalledFile = argv[2];
    if (argc == 5) {
        goOnFile = argv[3];
        recoveredFile = argv[4];
    }
    WNDCLASSA wc{};
    wc.lpfnWndProc = WindowProc;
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
    if (!stalledFile) {
        CreateMarker(argv[1]);
        Sleep(INFINITE);
    }
    armed = true;
    CreateMarker(argv[1]);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
