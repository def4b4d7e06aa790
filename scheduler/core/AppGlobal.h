// Process-wide values of the scheduler, set once at start and only read
// afterwards, and the small conversions used all over the program. The user's
// own date and time pictures, kept for display, are vcl::UserPictures.
// The routines that need the system are in AppGlobalWin.h.
#pragma once

#include "rtl/DateUtils.h"

#include <string>

namespace scheduler {

// 'D' when the user's short date picture begins with the day, else 'M'. Read by
// the log stamps and by ParseDateText.
inline char DateOrder = 'D';
// GetOsVersionCode at start (-1 until then), its version text, and whether the
// program runs on 64-bit Windows.
inline int OsVersionCode = -1;
inline std::string OsVersionText;
inline bool Is64BitWindows = false;

// 'D' when the picture's first letter is a d (either case), else 'M'.
char DateOrderOf(const std::string& shortDatePicture);

// Each piece between "~~" on a line of its own, every line begun by a CR
// ("a~~b" gives CR a CR b); at most 251 lines.
std::string TildeToLines(const std::string& text);
// The default (the key names no translation here), its "~~" turned into lines.
std::string GetMessageText(const std::string& key, const std::string& def);
// The first "AMPM" (any case) becomes the system's "tt".
std::string AmPmToTimePicture(const std::string& picture);

// A date-time text written for display, in the user's day and month order; 0
// for an empty text, a marker ('#', '<', '>'), the "9999" sort placeholder, or
// anything that does not read.
vcl::TDateTime ParseDateText(const std::string& text);

inline double FloatValue(double value) {
    return value;
}
// Shortest decimal form with '.'; TextAsFloat raises vcl::EConvertError for a
// text that is no number.
std::string FloatAsText(double value);
double TextAsFloat(const std::string& text);
// 0 (30/12/1899) when the numbers form no date.
vcl::TDateTime SafeEncodeDate(int day, int month, int year);

// The version figures that GetOsVersionCode classifies.
struct TOsVersion {
    bool HasRtl = false; // RtlGetVersion answered
    int RtlMajor = 0;
    int RtlMinor = 0;
    bool HasEx = false; // GetVersionExA answered
    int Platform = 0;   // VER_PLATFORM_WIN32_WINDOWS 1, VER_PLATFORM_WIN32_NT 2
    int Major = 0;
    int Minor = 0;
    std::string ServicePack; // szCSDVersion
    bool Workstation = true; // product type VER_NT_WORKSTATION
};

// 0..3 Windows 95, 98, 98 SE, ME; 4 NT 4 and older; 50..52 2000, XP, 2003;
// 60..65 Vista to 8.1 (even workstation, odd server); 100 / 105 Windows 10
// workstation / server; major * 10 + minor for other NT versions; -1 for
// anything else. The version text records the figures used.
int OsVersionCodeOf(const TOsVersion& version, std::string& versionText);
// "Windows XP" ..., "Windows " + code for codes outside the table, "Unknown" +
// the version text for -1; then " 64bit" or " 32bit".
std::string OsNameOf(int code, bool is64, const std::string& versionText);

} // namespace scheduler
