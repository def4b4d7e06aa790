// windowmix: the baseline of the scheduler's start. It makes the windows that a
// started scheduler.exe had (classes, styles, places, texts, parents; written
// by station_bench into the file named on the command line), one font on each,
// with plain Win32 calls and nothing else, then shows its main window.
#include <windows.h>

#include <commctrl.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// One line of the file written by RecordWindows; parent and owner are indexes of earlier records,
// or -1.
struct Record {
    int parent = -1, owner = -1;
    std::string cls;
    DWORD style = 0, exStyle = 0;
    int x = 0, y = 0, w = 0, h = 0;
    std::string text;
};

// The window procedure of every class registered here: closing any such window ends the message
// loop.
LRESULT CALLBACK MainProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CLOSE) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(wnd, message, wParam, lParam);
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR line, int) {
    // Registers the common control classes, so that recorded controls can be made by their class
    // names.
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                             ICC_TAB_CLASSES | ICC_PROGRESS_CLASS | ICC_UPDOWN_CLASS |
                                             ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&icc);
    std::string path = line;
    // Strips the quotes when the whole command line is a quoted path; the first and last
    // characters are dropped.
    if (path.size() >= 2 && path.front() == '"') path = path.substr(1, path.size() - 2);
    std::ifstream in(path);
    std::vector<Record> records;
    for (std::string text; std::getline(in, text);) {
        std::istringstream fields(text);
        Record r;
        // The fields come in RecordWindows' order; the rest of the line is the text, and the
        // separating space is removed, so an empty text stays empty.
        fields >> r.parent >> r.owner >> r.cls >> r.style >> r.exStyle >> r.x >> r.y >> r.w >> r.h;
        std::getline(fields, r.text);
        if (!r.text.empty() && r.text.front() == ' ') r.text.erase(0, 1);
        records.push_back(r);
    }
    std::set<std::string> registered;
    // One font, 11 logical units high as a character height (the sign is negative), set on every
    // window made.
    HFONT font = CreateFontA(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "MS Sans Serif");
    std::vector<HWND> made(records.size());
    HWND main = nullptr;
    for (size_t i = 0; i < records.size(); ++i) {
        const Record& r = records[i];
        WNDCLASSEXA existing{};
        existing.cbSize = sizeof existing;
        // A class this process doesn't know is registered once with MainProc; the set stops a
        // second registration when the first one failed.
        if (!GetClassInfoExA(nullptr, r.cls.c_str(), &existing) && registered.insert(r.cls).second) {
            WNDCLASSEXA wc{};
            wc.cbSize = sizeof wc;
            wc.style = CS_DBLCLKS;
            wc.lpfnWndProc = MainProc;
            wc.hInstance = instance;
            wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
            wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
            wc.lpszClassName = r.cls.c_str();
            RegisterClassExA(&wc);
        }
        // A child takes its recorded parent; an owned top-level window passes its owner as
        // hWndParent. Indexes point to earlier records, so made is already filled; a failed
        // creation gives nullptr.
        HWND parent = r.parent >= 0  ? made[static_cast<size_t>(r.parent)]
                      : r.owner >= 0 ? made[static_cast<size_t>(r.owner)]
                                     : nullptr;
        const bool top = r.parent < 0;
        DWORD style = r.style;
        // Top-level windows are made hidden; only main is shown at the end.
        if (top) style &= ~WS_VISIBLE;
        // Children get distinct ids 100 + i.
        HMENU id = (style & WS_CHILD) ? reinterpret_cast<HMENU>(static_cast<INT_PTR>(100 + i)) : nullptr;
        made[i] = CreateWindowExA(r.exStyle, r.cls.c_str(), r.text.c_str(), style, r.x, r.y, r.w, r.h, parent,
                                  id, instance, nullptr);
        if (made[i]) SendMessageA(made[i], WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
        // The main window is the first top-level record that was visible; recording puts unowned
        // windows first.
        if (top && (r.style & WS_VISIBLE) && !main) main = made[i];
    }
    if (main) {
        // The caption that TimeStart waits for.
        SetWindowTextA(main, "Window mix - List");
        ShowWindow(main, SW_SHOW);
        UpdateWindow(main);
    }
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
    return 0;
}
