// What scripts/run.sh uses without a display to tell what a program showed:
//   windowprobe <report file> <program> [arguments...]
// Starts the program in the current folder, waits for its main window and for
// its content to settle, and writes the window's class, caption and visible
// controls (a list view as its row count) to the report file, all at once.
// Then it waits for "<report file>.close" (the screenshot is taken meanwhile),
// closes the window and ends the program.
// Exit status: 0 shown, 2 no window in time, 3 the program ended first.
#include "Harness.h"

#include <commctrl.h>

#include <cstdio>

using namespace harness;

namespace {

// The largest visible, captioned top-level window of the process (the class
// library's application window is visible too, but has no size).
struct WindowSearch {
    DWORD pid;
    HWND found;
    long area;
};

// A plain callback: the 32-bit build takes no lambda as a stdcall function.
BOOL CALLBACK KeepLargestWindow(HWND wnd, LPARAM l) {
    auto* s = reinterpret_cast<WindowSearch*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(wnd, &owner);
    if (owner != s->pid || !IsWindowVisible(wnd)) return TRUE;
    if ((GetWindowLongA(wnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return TRUE;
    RECT r{};
    GetWindowRect(wnd, &r);
    const long area = long(r.right - r.left) * long(r.bottom - r.top);
    if (area > s->area) {
        s->found = wnd;
        s->area = area;
    }
    return TRUE;
}

HWND MainWindowOf(DWORD pid) {
    WindowSearch search{pid, nullptr, 0};
    EnumWindows(KeepLargestWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

std::string Describe(HWND wnd) {
    std::string text = "class: " + ClassOf(wnd) + "\ncaption: " + WindowText(wnd) + "\n";
    for (HWND control : Controls(wnd)) {
        if (!IsWindowVisible(control)) continue;
        const std::string cls = ClassOf(control);
        if (cls == WC_LISTVIEWA)
            text += "rows " + cls + ": " + std::to_string(Send(control, LVM_GETITEMCOUNT)) + "\n";
        else
            text += "control " + cls + ": " + WindowText(control) + "\n";
    }
    return text;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: windowprobe <report file> <program> [arguments...]\n");
        return 64;
    }
    const std::string report = argv[1];
    std::vector<std::string> args(argv + 3, argv + argc);
    Program program(argv[2], args);

    HWND wnd = nullptr;
    WaitUntil([&] { return (wnd = MainWindowOf(program.Pid())) != nullptr || !program.Running(); }, 60s, 50ms);
    if (!wnd) {
        if (!program.Running()) {
            std::fprintf(stderr, "windowprobe: %s ended with exit code %lu before it showed a window\n", argv[2],
                         program.ExitCode());
            return 3;
        }
        std::fprintf(stderr, "windowprobe: %s showed no window within 60 s\n", argv[2]);
        return 2;
    }
    // Settled: the same content twice, half a second apart (a program fills its
    // window after showing it).
    std::string text = Describe(wnd), previous;
    for (int i = 0; i < 20 && text != previous; ++i) {
        Sleep(500);
        previous = text;
        text = Describe(wnd);
    }
    const std::string partial = report + ".part";
    WriteFile(partial, text);
    MoveFileExA(partial.c_str(), report.c_str(), MOVEFILE_REPLACE_EXISTING);

    WaitForFile(report + ".close", 120s);
    Post(wnd, WM_CLOSE);
    if (!program.WaitExit(10s)) program.Kill();
    return 0;
}
