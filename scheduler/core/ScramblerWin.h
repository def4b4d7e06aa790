// Whether Windows shows a legal notice before logon, which decides the default
// keypresses that a scheduler-managed logon sends.
#pragma once

namespace scheduler {

// True when the Winlogon key holds "LegalNoticeCaption" and a "LegalNoticeText"
// that is not empty. The key is opened for reading only, so an ordinary user
// gets the answer too; any failure answers false. Follows OsVersionCode for the
// key of Windows 9x.
bool HasLegalNotice();

// The Winlogon key below HKEY_LOCAL_MACHINE on the NT family and on Windows 9x.
inline constexpr char WinlogonKeyNT[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Winlogon";
inline constexpr char WinlogonKey9x[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Winlogon";

} // namespace scheduler
