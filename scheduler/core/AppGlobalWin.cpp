/*
 * Wraps the Windows calls the program needs process-wide: the message box, reserved temporary
 * names, token elevation, WOW64 file-system redirection, locale date and time pictures, and the
 * version figures. LoadWow64Redirection looks up the redirection switches into file-level
 * pointers. DisableWow64Redirection and RevertWow64Redirection use those pointers together with
 * the saved redirection value, so a Revert succeeds only after a successful Disable. InitOsVersion
 * fills OsVersionCode, OsVersionText and Is64BitWindows through GetOsVersionCode, which calls
 * IsWow64 and so loads the switches; GetElevationType and LoadWow64Redirection read OsVersionCode.
 */
#include "core/AppGlobalWin.h"

#include "rtl/Exceptions.h"
#include "win/Files.h"
#include "win/MessageBox.h"

namespace scheduler {

namespace {

using Wow64Disable = BOOL(WINAPI*)(PVOID*);
using Wow64Revert = BOOL(WINAPI*)(PVOID);
using Wow64Query = BOOL(WINAPI*)(HANDLE, PBOOL);
using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);

// Each pointer stays null until LoadWow64Redirection finds its export, and a null pointer makes
// the matching switch report false.
Wow64Disable wow64Disable = nullptr;
Wow64Revert wow64Revert = nullptr;
// True only between a successful Disable and the Revert that undoes it; savedRedirection holds the
// value Disable handed back, which Revert must pass in.
bool redirectionOff = false;
PVOID savedRedirection = nullptr;

// A function-local static, so the query exists before its first use; while it is empty,
// GetOsVersionCode reads the system's own figures.
OsVersionQuery& VersionQuery() {
    static OsVersionQuery query;
    return query;
}

// Only looks in a module already loaded in the process, so a missing module or export gives
// nullptr, and every caller tests the pointer before calling it.
template <typename Fn> Fn SystemFunction(const char* module, const char* name) {
    HMODULE handle = GetModuleHandleA(module);
    return handle ? reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(handle, name))) : nullptr;
}

bool ToSystemTime(vcl::TDateTime moment, SYSTEMTIME& st) {
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0, msec = 0;
    // A moment the decoder rejects gives false, and both formatters then return an empty text.
    try {
        vcl::DecodeDateTime(moment, year, month, day, hour, min, sec, msec);
    } catch (const vcl::Exception&) {
        return false;
    }
    st = {};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    // The day of week is shifted down by one to fit SYSTEMTIME's zero-based day of week.
    st.wDayOfWeek = static_cast<WORD>(vcl::DayOfWeek(moment) - 1);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(min);
    st.wSecond = static_cast<WORD>(sec);
    st.wMilliseconds = static_cast<WORD>(msec);
    return true;
}

std::string LocaleText(LCTYPE type) {
    char buffer[261];
    // On success n counts the terminating null, so n - 1 characters are kept; 0 means failure and
    // gives an empty text.
    int n = GetLocaleInfoA(LOCALE_USER_DEFAULT, type, buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n - 1)) : "";
}

} // namespace

int ShowInfoMessage(const std::string& text, const std::string& caption, UINT flags, HWND owner) {
    return vcl::ShowMessageBox(text, caption, flags | MB_ICONINFORMATION, owner);
}

std::string GetTempDirectory() {
    return vcl::TempDirectory();
}

std::string GetTempFileBase() {
    // The reserved name is cut before its ".tmp": for example "C:\Temp\VT1A2.tmp" gives
    // "C:\Temp\VT1A2". A name without that ending gives empty.
    std::string reserved = vcl::CreateTempFile(GetTempDirectory(), "VT");
    if (!reserved.ends_with(".tmp")) return "";
    return reserved.substr(0, reserved.size() - 4);
}

void ReleaseTempFileBase(const std::string& base) {
    if (!base.empty()) vcl::DeleteFile(base + ".tmp");
}

int GetElevationType() {
    // Systems below version code 60 report 0 without opening the token.
    if (OsVersionCode < 60) return 0;
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return 0;
    TOKEN_ELEVATION_TYPE type{};
    DWORD size = 0;
    BOOL ok = GetTokenInformation(token, TokenElevationType, &type, sizeof type, &size);
    // The token is closed before the result is judged, so neither outcome keeps the handle open.
    CloseHandle(token);
    return ok ? static_cast<int>(type) : 0;
}

bool IsWow64() {
    auto query = SystemFunction<Wow64Query>("kernel32.dll", "IsWow64Process");
    if (!query) return false;
    // The switches are loaded here, so they are ready whenever the system has IsWow64Process.
    LoadWow64Redirection();
    BOOL wow64 = FALSE;
    return query(GetCurrentProcess(), &wow64) && wow64;
}

void LoadWow64Redirection() {
    // Codes 0 to 3 leave both pointers null, so Disable and Revert report false there.
    if (OsVersionCode >= 0 && OsVersionCode <= 3) return; // Windows 9x
    wow64Disable = SystemFunction<Wow64Disable>("kernel32.dll", "Wow64DisableWow64FsRedirection");
    wow64Revert = SystemFunction<Wow64Revert>("kernel32.dll", "Wow64RevertWow64FsRedirection");
}

bool DisableWow64Redirection() {
    // The outcome is recorded so that Revert refuses unless this call succeeded.
    redirectionOff = wow64Disable && wow64Disable(&savedRedirection);
    return redirectionOff;
}

bool RevertWow64Redirection() {
    // When the system refuses the revert, redirectionOff stays true and a later call can try again
    // with the same saved value.
    if (!wow64Revert || !redirectionOff || !wow64Revert(savedRedirection)) return false;
    redirectionOff = false;
    return true;
}

std::string GetLocaleShortDate() {
    return LocaleText(LOCALE_SSHORTDATE);
}

std::string GetLocaleTimeFormat() {
    return LocaleText(LOCALE_STIMEFORMAT);
}

std::string FormatDateText(const std::string& picture, vcl::TDateTime moment) {
    SYSTEMTIME st;
    if (!ToSystemTime(moment, st)) return "";
    char buffer[261];
    // The English LCID makes day and month names come out in English whatever the user's locale.
    // An empty picture passes nullptr, so the locale's default date format applies.
    const LCID english = MAKELCID(LANG_ENGLISH, SORT_DEFAULT);
    int n =
        GetDateFormatA(english, 0, &st, picture.empty() ? nullptr : picture.c_str(), buffer, sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n - 1)) : "";
}

std::string FormatTimeText(const std::string& picture, vcl::TDateTime moment) {
    SYSTEMTIME st;
    if (!ToSystemTime(moment, st)) return "";
    char buffer[261];
    // Unlike FormatDateText, this uses the user's locale, so the AM/PM marker follows it.
    int n = GetTimeFormatA(LOCALE_USER_DEFAULT, 0, &st, picture.empty() ? nullptr : picture.c_str(), buffer,
                           sizeof buffer);
    return n > 0 ? std::string(buffer, static_cast<size_t>(n - 1)) : "";
}

TOsVersion QueryOsVersion() {
    TOsVersion v;
    // RtlGetVersion returns 0 on success; only then are HasRtl and its figures set.
    if (auto rtlGetVersion = SystemFunction<RtlGetVersionFn>("ntdll.dll", "RtlGetVersion")) {
        OSVERSIONINFOW info{};
        info.dwOSVersionInfoSize = sizeof info;
        if (rtlGetVersion(&info) == 0) {
            v.HasRtl = true;
            v.RtlMajor = static_cast<int>(info.dwMajorVersion);
            v.RtlMinor = static_cast<int>(info.dwMinorVersion);
        }
    }
    // The extended size is passed so that GetVersionExA also fills the product type and the
    // service pack text; HasEx stays false when the call fails.
    OSVERSIONINFOEXA ex{};
    ex.dwOSVersionInfoSize = sizeof ex;
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&ex))) {
        v.HasEx = true;
        v.Platform = static_cast<int>(ex.dwPlatformId);
        v.Major = static_cast<int>(ex.dwMajorVersion);
        v.Minor = static_cast<int>(ex.dwMinorVersion);
        v.ServicePack = ex.szCSDVersion;
        v.Workstation = ex.wProductType == VER_NT_WORKSTATION;
    }
    return v;
}

OsVersionQuery SetOsVersionQuery(OsVersionQuery query) {
    // The current query is moved out and returned, then the new one takes its place. Passing an
    // empty query therefore brings back the system's figures.
    OsVersionQuery previous = std::move(VersionQuery());
    VersionQuery() = std::move(query);
    return previous;
}

int GetOsVersionCode(bool& is64, std::string& versionText) {
    // An empty query falls back to QueryOsVersion on every call, so nothing is cached here.
    TOsVersion v = VersionQuery() ? VersionQuery()() : QueryOsVersion();
    int code = OsVersionCodeOf(v, versionText);
    // is64 is left untouched when GetVersionExA failed; otherwise it is true under WOW64 or when
    // this build has 8-byte pointers.
    if (v.HasEx) is64 = IsWow64() || sizeof(void*) == 8;
    return code;
}

std::string GetOsName() {
    bool is64 = false;
    std::string text;
    int code = GetOsVersionCode(is64, text);
    return OsNameOf(code, is64, text);
}

void InitOsVersion() {
    bool is64 = false;
    std::string text;
    // This runs while OsVersionCode still holds its earlier value, which LoadWow64Redirection
    // reads when GetOsVersionCode calls IsWow64.
    OsVersionCode = GetOsVersionCode(is64, text);
    OsVersionText = text;
    Is64BitWindows = is64;
}

} // namespace scheduler
