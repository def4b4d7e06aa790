/*
 * Gathers the version from RtlGetVersion, GetVersionExA and IsWow64Process into one record, each
 * part flagged only when its call succeeded, unless a source function is installed. FixedOsVersion
 * installs one that returns a fixed record and restores the previous source when destroyed.
 */
#include "win/OsVersion.h"

namespace vcl {

namespace {

OsVersionSource& Source() {
    // Allocated once and never destroyed, so it stays usable from other static destructors.
    static auto* source = new OsVersionSource;
    return *source;
}

TOsVersion SystemVersion() {
    TOsVersion version;
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOW*);
    // Looked up at run time, so when the export is absent, RtlRead stays false; a return of 0 is
    // success.
    if (HMODULE ntdll = GetModuleHandleA("ntdll.dll"))
        if (auto rtlGetVersion = reinterpret_cast<RtlGetVersionFn>(
                reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")))) {
            OSVERSIONINFOW info{};
            info.dwOSVersionInfoSize = sizeof info;
            if (rtlGetVersion(&info) == 0) {
                version.RtlRead = true;
                version.RtlMajor = info.dwMajorVersion;
                version.RtlMinor = info.dwMinorVersion;
            }
        }
    OSVERSIONINFOEXA info{};
    info.dwOSVersionInfoSize = sizeof info;
    // The extended record is passed through the plain pointer type; its size field tells the call
    // which form it got.
    if (GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
        version.ExRead = true;
        version.PlatformId = info.dwPlatformId;
        version.Major = info.dwMajorVersion;
        version.Minor = info.dwMinorVersion;
        version.Build = info.dwBuildNumber;
        version.ProductType = info.wProductType;
        version.CSDVersion = info.szCSDVersion;
    }
    using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, BOOL*);
    // Also looked up at run time; Wow64 is set only when the call succeeds and reports true.
    if (auto isWow64 = reinterpret_cast<IsWow64ProcessFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "IsWow64Process")))) {
        BOOL wow64 = FALSE;
        version.Wow64 = isWow64(GetCurrentProcess(), &wow64) && wow64;
    }
    return version;
}

} // namespace

TOsVersion ReadOsVersion() {
    if (const OsVersionSource& source = Source()) return source();
    return SystemVersion();
}

OsVersionSource SetOsVersionSource(OsVersionSource source) {
    OsVersionSource previous = std::move(Source());
    Source() = std::move(source);
    return previous;
}

FixedOsVersion::FixedOsVersion(TOsVersion version) {
    previous_ = SetOsVersionSource([version] { return version; });
}

FixedOsVersion::~FixedOsVersion() {
    SetOsVersionSource(std::move(previous_));
}

} // namespace vcl
