/*
 * Routes a component's help requests to HTML Help or WinHelp through one process-wide HelpSystem,
 * a pair of function objects that may each be empty. SystemHelp binds the pair to the system's
 * entry points when their libraries load, and SetHelpSystem swaps in another pair that every
 * router uses from its next call on. Each show call first checks that the help file exists, then
 * picks the system by help type and records whether a window came up. CloseHelp, which the
 * destructor also runs, closes only the systems this router recorded as shown.
 */
#include "helprouter/HelpRouter.h"

namespace vcl {

namespace {

// These are HTML Help command codes as plain values; the tests compare against the same numbers.
constexpr UINT HH_DISPLAY_TOPIC = 0x0000, HH_DISPLAY_TOC = 0x0001, HH_CLOSE_ALL = 0x0012;

HelpSystem& CurrentHelp() {
    // The object is created on first use and never deleted, so it stays valid for routers
    // destroyed late in process exit.
    static auto* system = new HelpSystem(SystemHelp());
    return *system;
}

HWND ForegroundOwner() {
    HWND active = GetActiveWindow();
    // Without an active window the desktop serves as the owner, so the show calls always pass a
    // window.
    return active ? active : GetDesktopWindow();
}

} // namespace

HelpSystem SystemHelp() {
    using HtmlHelpFn = HWND(WINAPI*)(HWND, LPCSTR, UINT, DWORD_PTR);
    using WinHelpFn = BOOL(WINAPI*)(HWND, LPCSTR, UINT, ULONG_PTR);
    HelpSystem system;
    // Loaded once and kept: help windows live in the process.
    if (HMODULE hh = LoadLibraryA("hhctrl.ocx"))
        if (auto fn = reinterpret_cast<HtmlHelpFn>(reinterpret_cast<void*>(GetProcAddress(hh, "HtmlHelpA"))))
            system.HtmlHelp = [fn](HWND caller, const std::string& file, UINT command, DWORD_PTR data) {
                // An empty file name is passed as a null pointer; CloseHelp's HH_CLOSE_ALL call
                // with "" relies on this.
                return fn(caller, file.empty() ? nullptr : file.c_str(), command, data);
            };
    if (HMODULE user = LoadLibraryA("user32.dll"))
        if (auto fn = reinterpret_cast<WinHelpFn>(reinterpret_cast<void*>(GetProcAddress(user, "WinHelpA"))))
            system.WinHelp = [fn](HWND caller, const std::string& file, UINT command, ULONG_PTR data) {
                return fn(caller, file.empty() ? nullptr : file.c_str(), command, data) != FALSE;
            };
    return system;
}

HelpSystem SetHelpSystem(HelpSystem system) {
    // The current pair is moved out before it is replaced, and returning it lets a caller put it
    // back later, as the tests do.
    HelpSystem previous = std::move(CurrentHelp());
    CurrentHelp() = std::move(system);
    return previous;
}

THelpRouter::THelpRouter(TComponent* owner) : TComponent(owner) {}

THelpRouter::~THelpRouter() {
    CloseHelp();
}

bool THelpRouter::HtmlHelpAvailable() {
    return static_cast<bool>(CurrentHelp().HtmlHelp);
}

// A missing file is not handed on: WinHelp would answer with a box of its own.
bool THelpRouter::FileExists() const {
    DWORD attributes = GetFileAttributesA(helpFile_.c_str());
    // Directories count as missing, as do empty names.
    return !helpFile_.empty() && attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool THelpRouter::ShowTopic(const std::string& topic) {
    const HelpSystem& help = CurrentHelp();
    if (!FileExists()) return false;
    if (helpType_ == htHtmlHelp) {
        if (!help.HtmlHelp) return false;
        // A topic without a dot becomes a page: "Reminder" yields "file::/Reminder.htm". A topic
        // such as "a.html" is used as given.
        std::string page = topic.find('.') == std::string::npos ? topic + ".htm" : topic;
        HWND window = help.HtmlHelp(ForegroundOwner(), helpFile_ + "::/" + page, HH_DISPLAY_TOPIC, 0);
        // The flag is kept across calls so CloseHelp knows HTML Help has a window to close; a
        // failed call never clears it.
        htmlShown_ = htmlShown_ || window;
        return window != nullptr;
    }
    if (!help.WinHelp) return false;
    // This is a WinHelp JI macro with an empty first argument. For example, "Sequence_of_Events"
    // gives JI(`',`Sequence_of_Events').
    std::string jump = "JI(`',`" + topic + "')";
    bool shown =
        help.WinHelp(ForegroundOwner(), helpFile_, HELP_COMMAND, reinterpret_cast<ULONG_PTR>(jump.c_str()));
    winHelpShown_ = winHelpShown_ || shown;
    return shown;
}

bool THelpRouter::ShowContents() {
    const HelpSystem& help = CurrentHelp();
    if (!FileExists()) return false;
    if (helpType_ == htHtmlHelp) {
        if (!help.HtmlHelp) return false;
        HWND window = help.HtmlHelp(ForegroundOwner(), helpFile_, HH_DISPLAY_TOC, 0);
        htmlShown_ = htmlShown_ || window;
        return window != nullptr;
    }
    if (!help.WinHelp) return false;
    bool shown = help.WinHelp(ForegroundOwner(), helpFile_, HELP_FINDER, 0);
    winHelpShown_ = winHelpShown_ || shown;
    return shown;
}

void THelpRouter::CloseHelp() {
    const HelpSystem& help = CurrentHelp();
    // HTML Help closes all its windows with a null caller and file. WinHelp is told to quit for
    // this router's current file.
    if (htmlShown_ && help.HtmlHelp) help.HtmlHelp(nullptr, "", HH_CLOSE_ALL, 0);
    if (winHelpShown_ && help.WinHelp) help.WinHelp(ForegroundOwner(), helpFile_, HELP_QUIT, 0);
    htmlShown_ = winHelpShown_ = false;
}

} // namespace vcl
