// A small window of the test harness: what the run command shows until a
// program of the system is named, and proof that Wine draws real text.
#include <windows.h>

namespace {
LRESULT CALLBACK Proc(HWND wnd, UINT msg, WPARAM w, LPARAM l) {
    // The Close button carries IDCANCEL, so its click destroys the window.
    if (msg == WM_COMMAND && LOWORD(w) == IDCANCEL) {
        DestroyWindow(wnd);
        return 0;
    }
    if (msg == WM_DESTROY) {
        // Posting quit makes GetMessageA return 0 and ends the loop below.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(wnd, msg, w, l);
}
} // namespace

int WINAPI WinMain(HINSTANCE inst, HINSTANCE, LPSTR, int show) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Proc;
    wc.hInstance = inst;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    // System colour brushes are given as the colour index plus 1.
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = "TStationHarness";
    RegisterClassA(&wc);
    HWND wnd = CreateWindowA("TStationHarness", "Solar station - test harness", WS_OVERLAPPEDWINDOW, 40, 40, 460,
                             200, nullptr, nullptr, inst, nullptr);
    // A negative height selects by character height: 16 pixels.
    HFONT font = CreateFontA(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, CLEARTYPE_QUALITY, 0, "Tahoma");
    HWND label = CreateWindowA("STATIC", "Solar radio-spectrometer station software\r\nbuilt with mingw-w64, running under Wine",
                               WS_CHILD | WS_VISIBLE, 20, 20, 420, 50, wnd, nullptr, inst, nullptr);
    HWND button = CreateWindowA("BUTTON", "Close", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 180, 100, 90, 28, wnd,
                                reinterpret_cast<HMENU>(IDCANCEL), inst, nullptr);
    SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
    ShowWindow(wnd, show);
    MSG m;
    // Comparing with 0 stops on quit (0) and on failure (-1).
    while (GetMessageA(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
    // The font is freed only after the loop, when the controls using it are gone.
    DeleteObject(font);
    return 0;
}
