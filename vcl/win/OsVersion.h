// The operating system's version as the system reports it, behind a seam so that
// tests can present any Windows version.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace vcl {

struct TOsVersion {
    // RtlGetVersion (newer systems report their true version only there).
    bool RtlRead = false;
    DWORD RtlMajor = 0, RtlMinor = 0;
    // GetVersionExA with the extended record.
    bool ExRead = false;
    DWORD PlatformId = 0; // VER_PLATFORM_WIN32_WINDOWS (9x) or VER_PLATFORM_WIN32_NT
    DWORD Major = 0, Minor = 0, Build = 0;
    BYTE ProductType = 0;   // VER_NT_WORKSTATION, VER_NT_DOMAIN_CONTROLLER, VER_NT_SERVER
    std::string CSDVersion; // the service-pack text ("A" as its second character: 98 SE)
    bool Wow64 = false;     // a 32-bit process on 64-bit Windows
};

// From the seam when one is in place, else from the system.
TOsVersion ReadOsVersion();

// An empty source restores the system; returns the source that was in place.
using OsVersionSource = std::function<TOsVersion()>;
OsVersionSource SetOsVersionSource(OsVersionSource source);

// Test aid: ReadOsVersion answers this version until the object goes away.
class FixedOsVersion {
  public:
    explicit FixedOsVersion(TOsVersion version);
    ~FixedOsVersion();
    FixedOsVersion(const FixedOsVersion&) = delete;
    FixedOsVersion& operator=(const FixedOsVersion&) = delete;

  private:
    OsVersionSource previous_;
};

} // namespace vcl
