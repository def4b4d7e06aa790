// The process-wide routines of AppGlobal that call the system: the one message
// box, temporary names, token elevation, WOW64 redirection, locale pictures and
// formatting, and the Windows version.
#pragma once

#include "core/AppGlobal.h"

#include <windows.h>

#include <functional>
#include <string>

namespace scheduler {

// The program's one message box: the style is the flags plus the information
// icon; the answer is the button pressed (IDOK, IDYES ...).
int ShowInfoMessage(const std::string& text, const std::string& caption, UINT flags, HWND owner = nullptr);

// The system's temporary folder with its trailing '\'.
std::string GetTempDirectory();
// A unique base name in the temporary folder, for a file the caller names by
// appending an extension (".TXT"). The system picks the name and reserves it
// with an empty file base + ".tmp", so that no other caller gets it; the caller
// removes that with ReleaseTempFileBase when done. Empty when the folder takes
// no new file.
std::string GetTempFileBase();
void ReleaseTempFileBase(const std::string& base);

// 0 before Windows Vista (OsVersionCode below 60) or when the token cannot be
// read; else the own token's elevation type: 1 default, 2 full, 3 limited.
int GetElevationType();

// Whether the process runs under WOW64; loads the redirection switches when the
// system can answer.
bool IsWow64();
void LoadWow64Redirection();
// File-system redirection of the calling thread off and back on; false when the
// system has no such switch or refuses. Revert only undoes a Disable.
bool DisableWow64Redirection();
bool RevertWow64Redirection();

// The user's short date and time pictures from the locale.
std::string GetLocaleShortDate();
std::string GetLocaleTimeFormat();
// The date of the moment in the picture, with English names; the time of the
// moment in the picture, for the user's locale ("tt" is the AM/PM marker).
// Empty when the system refuses the picture.
std::string FormatDateText(const std::string& picture, vcl::TDateTime moment);
std::string FormatTimeText(const std::string& picture, vcl::TDateTime moment);

// The figures of RtlGetVersion and GetVersionExA.
TOsVersion QueryOsVersion();
// Seam: tests give the figures of systems that Wine does not pretend to be. An
// empty query restores the system's; returns the query that was in place.
using OsVersionQuery = std::function<TOsVersion()>;
OsVersionQuery SetOsVersionQuery(OsVersionQuery query);

// The code of OsVersionCodeOf for the figures of the query. is64 (64-bit
// Windows: under WOW64, or a 64-bit process) is set only when the version was read.
int GetOsVersionCode(bool& is64, std::string& versionText);
// "Windows 10 64bit" ... for a fresh GetOsVersionCode.
std::string GetOsName();
// At start: OsVersionCode, OsVersionText and Is64BitWindows.
void InitOsVersion();

} // namespace scheduler
