// What scripts/run.sh uses without a display to tell what a program showed:
//   windowprobe <report file> <program> [arguments...]
// Starts the program in the current folder, waits for its windows and for
// their content to settle, and writes each window's class, caption and
// visible controls (a list view or list box as its row count, a list box's
// first rows too) to the report file, all at once, the largest window first.
// Then it waits for "<report file>.close" (the screenshot is taken meanwhile),
// closes the windows and ends the program.
// Exit status: 0 shown, 2 no window in time, 3 the program ended first.
#include "Harness.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

using namespace harness;

namespace {

// The visible, captioned top-level windows of the process, the largest first
// (the class library's application window is visible too, but has no size).
struct WindowSearch {
    DWORD pid;
    std::vector<std::pair<long, HWND>> found;
};

// A plain callback: the 32-bit build takes no lambda as a stdcall function.
BOOL CALLBACK KeepWindow(HWND wnd, LPARAM l) {
    auto* s = reinterpret_cast<WindowSearch*>(l);
    DWORD owner = 0;
    GetWindowThreadProcessId(wnd, &owner);
    if (owner != s->pid || !IsWindowVisible(wnd)) return TRUE;
    if ((GetWindowLongA(wnd, GWL_STYLE) & WS_CAPTION) != WS_CAPTION) return TRUE;
    RECT r{};
    GetWindowRect(wnd, &r);
    const long area = long(r.right - r.left) * long(r.bottom - r.top);
    if (area > 0) s->found.emplace_back(area, wnd);
    return TRUE;
}

std::vector<HWND> WindowsOf(DWORD pid) {
    WindowSearch search{pid, {}};
    EnumWindows(KeepWindow, reinterpret_cast<LPARAM>(&search));
    std::stable_sort(search.found.begin(), search.found.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    std::vector<HWND> windows;
    for (const auto& f : search.found)
        windows.push_back(f.second);
    return windows;
}

// A row of another process's list box. Asked for in wide characters (the
// list boxes are Unicode windows, and across processes the narrow query gives
// their wide text), into room for any row of a file or folder list whatever
// the length query answered (a busy program's answer may be 0).
std::string ListBoxRow(HWND list, LRESULT row) {
    DWORD_PTR length = 0;
    if (!SendMessageTimeoutW(list, LB_GETTEXTLEN, static_cast<WPARAM>(row), 0, SMTO_ABORTIFHUNG, 5000, &length) ||
        length >= 1024)
        return "?";
    wchar_t wide[4096] = {};
    DWORD_PTR copied = 0;
    if (!SendMessageTimeoutW(list, LB_GETTEXT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(wide),
                             SMTO_ABORTIFHUNG, 5000, &copied))
        return "?";
    wide[4095] = L'\0';
    char narrow[8192] = {};
    WideCharToMultiByte(CP_ACP, 0, wide, -1, narrow, sizeof narrow - 1, nullptr, nullptr);
    return narrow;
}

std::string Describe(HWND wnd) {
    std::string text = "class: " + ClassOf(wnd) + "\ncaption: " + WindowText(wnd) + "\n";
    for (HWND control : Controls(wnd)) {
        if (!IsWindowVisible(control)) continue;
        const std::string cls = ClassOf(control);
        if (cls == WC_LISTVIEWA) {
            text += "rows " + cls + ": " + std::to_string(Send(control, LVM_GETITEMCOUNT)) + "\n";
        } else if (cls == "ListBox") {
            // A list box as its row count and its first rows.
            const LRESULT rows = Send(control, LB_GETCOUNT);
            text += "rows " + cls + ": " + std::to_string(rows);
            for (LRESULT i = 0; i < rows && i < 8; ++i)
                text += (i ? " | " : ": ") + ListBoxRow(control, i);
            text += "\n";
        } else {
            text += "control " + cls + ": " + WindowText(control) + "\n";
        }
    }
    return text;
}

// Every window, the largest first; the others after a blank line each.
std::string DescribeAll(const std::vector<HWND>& windows) {
    std::string text;
    for (HWND wnd : windows)
        text += (text.empty() ? "" : "\n") + Describe(wnd);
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
    // In the current folder (a station folder of the operator's own), not the program's.
    char folder[MAX_PATH] = "";
    GetCurrentDirectoryA(sizeof folder, folder);
    Program program(argv[2], args, folder);

    std::vector<HWND> windows;
    WaitUntil([&] { return !(windows = WindowsOf(program.Pid())).empty() || !program.Running(); }, 60s, 50ms);
    if (windows.empty()) {
        if (!program.Running()) {
            std::fprintf(stderr, "windowprobe: %s ended with exit code %lu before it showed a window\n", argv[2],
                         program.ExitCode());
            return 3;
        }
        std::fprintf(stderr, "windowprobe: %s showed no window within 60 s\n", argv[2]);
        return 2;
    }
    // Settled: the same windows and content twice, half a second apart (a
    // program fills its windows after showing them, and may show more).
    std::string text = DescribeAll(windows), previous;
    for (int i = 0; i < 20 && text != previous; ++i) {
        Sleep(500);
        previous = text;
        windows = WindowsOf(program.Pid());
        text = DescribeAll(windows);
    }
    const std::string partial = report + ".part";
    WriteFile(partial, text);
    MoveFileExA(partial.c_str(), report.c_str(), MOVEFILE_REPLACE_EXISTING);

    WaitForFile(report + ".close", 120s);
    // The largest window first; a program whose main window is another one
    // gets the others closed too.
    for (HWND wnd : windows) {
        Post(wnd, WM_CLOSE);
        if (program.WaitExit(5s)) return 0;
    }
    if (!program.WaitExit(5s)) program.Kill();
    return 0;
}
