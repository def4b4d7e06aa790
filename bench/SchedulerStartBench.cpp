// scheduler: the start of scheduler.exe (no argument, six events) until its
// list window is visible, beside a plain Win32 program that makes the same
// windows (windowmix.exe, from the scheduler's windows recorded in this run),
// started by turns; then the end-to-end first load of 10,000 events (the
// window shown, the first rows, the last row) and the program's peak memory.
#include "Bench.h"
#include "EventFiles.h"

#include "Harness.h"

#include <windows.h>

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// The programs measured: this build's, or another build's bin folder named by
// STATION_BENCH_BIN (a Windows path), to measure an older scheduler.exe with
// the same bench.
std::string ProgramsDir() {
    // An empty variable counts as unset.
    const char* other = std::getenv("STATION_BENCH_BIN");
    return other && *other ? other : harness::BinDir();
}
// The caption that both scheduler benchmarks wait for before they stop the clock.
constexpr char ListCaption[] = "Vantick - List";

double Since(Clock::time_point t0) {
    return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Gives the larger of the peak working set and the peak pagefile usage in MiB (bytes / 1048576),
// or 0 if the process can't be opened or the query fails.
double PeakMegabytes(DWORD pid) {
    HANDLE process = OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!process) return 0;
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    double mb = 0;
    if (GetProcessMemoryInfo(process, &counters, sizeof counters))
        mb = std::max(counters.PeakWorkingSetSize, counters.PeakPagefileUsage) / 1048576.0;
    CloseHandle(process);
    return mb;
}

// The visible top-level window of that process with that caption.
HWND ShownWindow(DWORD pid, const std::string& caption) {
    HWND wnd = harness::FindTopWindow(caption, "", pid);
    // A window that is found but hidden counts as not shown yet.
    return wnd && IsWindowVisible(wnd) ? wnd : nullptr;
}

// True for classes that this bench process can look up without a module handle; classes registered
// inside the measured program are not visible here.
bool IsSystemClass(const std::string& cls) {
    WNDCLASSEXA info{};
    info.cbSize = sizeof info;
    return GetClassInfoExA(nullptr, cls.c_str(), &info) != FALSE;
}

// A part that a system control makes for itself (a combo box's edit, a list
// view's header, a tab control's arrows, a tool bar's tips).
bool MadeByItsParent(HWND wnd, HWND parent) {
    const std::string cls = harness::ClassOf(wnd), parentClass = harness::ClassOf(parent);
    // Only a child of a system class is skipped, and only under one of the listed control classes;
    // _stricmp makes the class match ignore case.
    if (!IsSystemClass(cls)) return false;
    for (const char* maker : {"ComboBox", "SysListView32", "SysTabControl32", "SysDateTimePick32",
                              "ToolbarWindow32", "msctls_statusbar32", "ComboBoxEx32", "SysTreeView32"})
        if (_stricmp(parentClass.c_str(), maker) == 0) return true;
    return false;
}

// The windows of a process as windowmix.exe makes them again: the program's
// own top-level windows and every descendant that the program made (not the
// parts that a system control makes for itself).
std::vector<HWND> OwnTopWindows(DWORD pid) {
    // Keeps only the process's top-level windows whose class isn't a system class; RecordWindows
    // walks their descendants.
    std::vector<HWND> tops;
    for (HWND wnd : harness::TopLevelWindows(pid))
        if (!IsSystemClass(harness::ClassOf(wnd))) tops.push_back(wnd);
    return tops;
}

// Writes one line per window, "parent owner class style exstyle x y w h text", where parent and
// owner are the line indexes of windows written earlier, or -1; count comes back as the number of
// lines. WinMain in windowmix reads the lines back in the same order.
std::string RecordWindows(DWORD pid, int& count) {
    std::vector<HWND> tops = OwnTopWindows(pid);
    std::map<HWND, int> index;
    std::string out;
    count = 0;
    auto add = [&](HWND wnd, int parent, int owner) {
        RECT r{};
        GetWindowRect(wnd, &r);
        // A child's screen rectangle becomes coordinates in its parent's client area, which is
        // what CreateWindowEx expects; top-level windows keep screen coordinates. The RECT is
        // passed as its two POINTs.
        if (parent >= 0) MapWindowPoints(nullptr, GetParent(wnd), reinterpret_cast<POINT*>(&r), 2);
        std::string text = harness::WindowText(wnd);
        // Line breaks are replaced because each record must stay on one line, and the reader takes
        // the rest of the line as the text.
        std::replace(text.begin(), text.end(), '\n', ' ');
        std::replace(text.begin(), text.end(), '\r', ' ');
        char line[512];
        std::snprintf(line, sizeof line, "%d %d %s %lu %lu %ld %ld %ld %ld ", parent, owner,
                      harness::ClassOf(wnd).c_str(),
                      static_cast<unsigned long>(GetWindowLongA(wnd, GWL_STYLE)),
                      static_cast<unsigned long>(GetWindowLongA(wnd, GWL_EXSTYLE)), r.left, r.top,
                      r.right - r.left, r.bottom - r.top);
        out += line + text + "\n";
        // Maps the window to its line index, so its children and the windows it owns can refer to
        // it.
        index[wnd] = count++;
    };
    // Owners before the windows they own: the application's window first.
    std::stable_sort(tops.begin(), tops.end(), [](HWND a, HWND b) {
        // True only when a is unowned and b is owned, so the stable sort moves unowned windows to
        // the front and keeps the enumeration order otherwise.
        return GetWindow(a, GW_OWNER) == nullptr && GetWindow(b, GW_OWNER);
    });
    std::vector<HWND> stack;
    for (HWND top : tops) {
        HWND owner = GetWindow(top, GW_OWNER);
        // An owner that isn't among the windows already written gets -1.
        add(top, -1, index.count(owner) ? index[owner] : -1);
        // Depth first, children in their z order.
        std::vector<std::pair<HWND, HWND>> pending;
        for (HWND c = GetWindow(top, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
            pending.push_back({c, top});
        // Children are collected in z order and then reversed, so pop_back takes the topmost child
        // first.
        std::reverse(pending.begin(), pending.end());
        while (!pending.empty()) {
            auto [wnd, parent] = pending.back();
            pending.pop_back();
            // A skipped window's children are never queued, so its whole subtree is left out.
            if (MadeByItsParent(wnd, parent)) continue;
            // The parent was written before its children were queued, so index[parent] already
            // holds its line.
            add(wnd, index[parent], -1);
            std::vector<std::pair<HWND, HWND>> children;
            for (HWND c = GetWindow(wnd, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
                children.push_back({c, wnd});
            // Children go on in reverse order, so the next pop takes the first child: a
            // depth-first, pre-order walk.
            pending.insert(pending.end(), children.rbegin(), children.rend());
        }
    }
    return out;
}

// The Run values the scheduler's start writes, put back afterwards.
class KeepRunValues {
  public:
    // Reads the Tickrun value under Run for HKCU and then HKLM; the destructor relies on this same
    // order of roots.
    KeepRunValues() {
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE})
            values_.push_back(Read(root));
    }
    ~KeepRunValues() {
        int i = 0;
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            HKEY key;
            // A root that can't be opened for writing is left as it is.
            if (RegOpenKeyExA(root, Run, 0, KEY_SET_VALUE, &key) != ERROR_SUCCESS) continue;
            const auto& [had, value] = values_[static_cast<size_t>(i++)];
            // A value that was there is written back, and one that wasn't is deleted.
            if (had)
                RegSetValueExA(key, "Tickrun", 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                               static_cast<DWORD>(value.size() + 1));
            else
                RegDeleteValueA(key, "Tickrun");
            RegCloseKey(key);
        }
    }

  private:
    static constexpr const char* Run = "Software\\Microsoft\\Windows\\CurrentVersion\\Run";
    static std::pair<bool, std::string> Read(HKEY root) {
        char buffer[1024] = {};
        DWORD size = sizeof buffer;
        // Accepts only the string type; any failure, a missing value included, reads as absent,
        // and the destructor then deletes the value.
        if (RegGetValueA(root, Run, "Tickrun", RRF_RT_REG_SZ, nullptr, buffer, &size) != ERROR_SUCCESS)
            return {false, ""};
        return {true, buffer};
    }
    std::vector<std::pair<bool, std::string>> values_;
};

struct Start {
    // 0 means the window never showed; callers only take positive times.
    double seconds = 0;
};

// The clock starts before the process is created, so the launch counts. If mix is given, windows
// must be given too, because both are filled together.
Start TimeStart(const std::string& exe, const std::vector<std::string>& args, const std::string& dir,
                const std::string& caption, std::string* mix = nullptr, int* windows = nullptr) {
    const auto t0 = Clock::now();
    harness::Program program(exe, args, dir);
    Start s;
    if (!harness::WaitUntil([&] { return ShownWindow(program.Pid(), caption) != nullptr; },
                            harness::ProgramWait, std::chrono::milliseconds(2))) {
        std::printf("  %s did not show \"%s\"\n", exe.c_str(), caption.c_str());
        return s;
    }
    s.seconds = Since(t0);
    // The time is already taken, so this one-second wait before recording isn't part of the
    // measurement.
    if (mix) {
        // Once its first load is done: the windows as they stay.
        Sleep(1000);
        *mix = RecordWindows(program.Pid(), *windows);
    }
    return s;
}

HWND ListViewOf(HWND form) {
    return harness::FindControl(form, WC_LISTVIEWA);
}

int RowCount(HWND list) {
    DWORD_PTR count = 0;
    // Gives -1 if the list view doesn't answer within 30 s, or if none was found.
    if (!SendMessageTimeoutA(list, LVM_GETITEMCOUNT, 0, 0, SMTO_NORMAL, 30000, &count)) return -1;
    return static_cast<int>(count);
}

std::string StatusNote(HWND form) {
    HWND bar = harness::FindControl(form, STATUSCLASSNAMEA);
    if (!bar) return "";
    DWORD_PTR length = 0;
    // Asks for the text length of status bar part 3; the length is in LOWORD. Any text means
    // "busy", no status bar means "", and no answer means "?", which keeps the row loop waiting.
    if (!SendMessageTimeoutA(bar, SB_GETTEXTLENGTHA, 3, 0, SMTO_NORMAL, 30000, &length)) return "?";
    return LOWORD(length) ? "busy" : "";
}

} // namespace

STATION_BENCH("scheduler", "start until shown",
              "start until the list window shows, beside the same windows made plainly") {
    namespace fs = std::filesystem;
    harness::Sandbox box;
    const std::string exe = box.Copy(ProgramsDir() + "\\scheduler.exe");
    box.CopyPeer("Tickrun.exe");
    const std::string mixExe = box.Copy(harness::BinDir() + "\\windowmix.exe");
    std::size_t bytes = 0;
    const fs::path made = bench::WriteEventFolder("station_bench_start_events", 6, bytes);
    fs::rename(made, fs::path(box.Path("Events")));
    // Declared before the runner and the starts, so it is destroyed after them and puts the Run
    // values back last.
    KeepRunValues keep;
    // The runner runs, as at a station: the start finds it.
    harness::Program runner(box.Path("Tickrun.exe"), {}, box.Dir());
    // Waits until the runner's window exists, so every start finds the runner running.
    harness::WaitUntil([] { return harness::FindTopWindow("", "Tickrun") != nullptr; });

    std::string mix;
    int windows = 0;
    // The warm-up's time is discarded; only its window record is used.
    TimeStart(exe, {}, box.Dir(), ListCaption, &mix, &windows); // a warm-up that records the windows
    const std::string mixFile = box.Path("windowmix.txt");
    std::ofstream(mixFile, std::ios::binary) << mix;

    // Starting at 1e300 lets the first successful turn win; failed turns (0 s) are never taken. If
    // every turn fails, 1e300 is printed.
    Start best{1e300}, bestMix{1e300};
    for (int turn = 0; turn < 5; ++turn) {
        Start s = TimeStart(exe, {}, box.Dir(), ListCaption);
        if (s.seconds > 0 && s.seconds < best.seconds) best = s;
        Start m = TimeStart(mixExe, {mixFile}, box.Dir(), "Window mix - List");
        if (m.seconds > 0 && m.seconds < bestMix.seconds) bestMix = m;
    }
    std::printf(
        "  scheduler.exe start: %.3f s; the same %d windows made plainly: %.3f s; ratio %.2f (goal at most "
        "2)\n",
        best.seconds, windows, bestMix.seconds, best.seconds / bestMix.seconds);
}

STATION_BENCH("scheduler", "program lists",
              "the program lists 10,000 events (shown, first rows, last row, peak memory)") {
    namespace fs = std::filesystem;
    harness::Sandbox box;
    const std::string exe = box.Copy(ProgramsDir() + "\\scheduler.exe");
    box.CopyPeer("Tickrun.exe");
    std::size_t bytes = 0;
    // Writes 10,000 event files and notes their total size in bytes.
    const fs::path made = bench::WriteEventFolder("station_bench_program_events", 10000, bytes);
    fs::rename(made, fs::path(box.Path("Events")));
    std::size_t sink = 0;
    // A plain read of the same folder, used as the yardstick for the program's load; sink keeps
    // the read's result in use.
    const double raw = bench::Seconds([&] { sink += bench::ReadEventFolderRaw(box.Path("Events")); });
    KeepRunValues keep;
    harness::Program runner(box.Path("Tickrun.exe"), {}, box.Dir());
    harness::WaitUntil([] { return harness::FindTopWindow("", "Tickrun") != nullptr; });

    const auto t0 = Clock::now();
    harness::Program program(exe, {}, box.Dir());
    HWND form = nullptr;
    // The assignment inside the predicate keeps the handle that was found.
    harness::WaitUntil([&] { return (form = ShownWindow(program.Pid(), ListCaption)) != nullptr; },
                       harness::ProgramWait, std::chrono::milliseconds(2));
    if (!form) {
        std::printf("  the list window did not show; the program's windows:\n");
        // On failure, prints the windows that did appear instead.
        for (HWND wnd : OwnTopWindows(program.Pid()))
            std::printf("    \"%s\" (%s)%s\n", harness::WindowText(wnd).c_str(), harness::ClassOf(wnd).c_str(),
                        IsWindowVisible(wnd) ? " shown" : "");
        return;
    }
    const double shown = Since(t0);
    HWND list = ListViewOf(form);
    double first = 0, last = 0;
    int rows = 0;
    // Polls for at most 300 s from the start. first is when at least 52 rows exist, and last is
    // when all 10,000 exist and the status part is empty; a -1 from RowCount is below both. For
    // example, shown at 0.8 s, 52 rows at 1.1 s, done at 4.8 s and a 2.0 s raw read print 0.300,
    // 4.000 and 2.00 x. If the time runs out, last stays 0.
    while (Since(t0) < 300) {
        rows = RowCount(list);
        if (rows >= 52 && first == 0) first = Since(t0);
        if (rows >= 10000 && StatusNote(form).empty()) {
            last = Since(t0);
            break;
        }
        Sleep(2);
    }
    std::printf(
        "  %d event files, %.1f MB, raw read %.3f s; window shown %.3f s after the start, first 52 rows "
        "%.3f s after it, all %d rows %.3f s after it (%.2f x the raw read); peak memory %.1f MB\n",
        10000, bytes / 1e6, raw, shown, first - shown, rows, last - shown, (last - shown) / raw,
        PeakMegabytes(program.Pid()));
}
