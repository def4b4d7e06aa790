/*
 * The small conversions declared in AppGlobal.h: turning "~~" texts into lines, reading display
 * dates in the user's day and month order, float text through vcl, and sorting the Windows version
 * figures into a code that OsNameOf names. Only ParseDateText reads shared state (DateOrder);
 * OsVersionCodeOf fills the version text that OsNameOf shows for code -1.
 */
#include "core/AppGlobal.h"

#include "rtl/DateFormat.h"
#include "rtl/Numbers.h"
#include "rtl/Strings.h"

namespace scheduler {

char DateOrderOf(const std::string& shortDatePicture) {
    return !shortDatePicture.empty() && (shortDatePicture[0] == 'd' || shortDatePicture[0] == 'D') ? 'D'
                                                                                                   : 'M';
}

std::string TildeToLines(const std::string& text) {
    std::string out;
    size_t from = 0;
    // Trace "a~~b": first pass adds CR a and jumps past the "~~" to 3; second finds none and adds
    // CR b. A trailing "~~" ends the loop, so "a~~" gives only CR a, and an empty text gives "".
    for (int lines = 0; lines < 251 && from < text.size(); ++lines) {
        size_t sep = text.find("~~", from);
        size_t to = sep == std::string::npos ? text.size() : sep;
        out += '\r';
        out.append(text, from, to - from);
        from = sep == std::string::npos ? text.size() : sep + 2;
    }
    return out;
}

std::string GetMessageText(const std::string& /*key*/, const std::string& def) {
    // Texts without "~~" come back unchanged, with no leading CR.
    return def.find("~~") == std::string::npos ? def : TildeToLines(def);
}

std::string AmPmToTimePicture(const std::string& picture) {
    // The search runs on an upper-cased copy, but the cut is made in the picture itself: "hh:mm
    // AmPm" gives "hh:mm tt".
    size_t at = vcl::UpperCase(picture).find("AMPM");
    if (at == std::string::npos) return picture;
    return picture.substr(0, at) + "tt" + picture.substr(at + 4);
}

vcl::TDateTime ParseDateText(const std::string& text) {
    if (text.empty()) return 0;
    char first = text[0];
    // These leading characters give 0 before any parsing is tried.
    if (first == '#' || first == '<' || first == '>' || first == '9') return 0;
    std::string ordered = text;
    // Month-first texts get their first two slash fields swapped, so "03/12/25 12:00" becomes
    // "12/03/25 12:00"; fewer than two slashes leaves the text as it is.
    if (DateOrder == 'M') {
        size_t a = text.find('/');
        size_t b = a == std::string::npos ? a : text.find('/', a + 1);
        if (b != std::string::npos)
            ordered = text.substr(a + 1, b - a - 1) + "/" + text.substr(0, a) + text.substr(b);
    }
    vcl::TDateTime value = 0;
    return vcl::TryStrToDateTime(ordered, value) ? value : 0;
}

std::string FloatAsText(double value) {
    return vcl::FloatToStr(value);
}

double TextAsFloat(const std::string& text) {
    return vcl::StrToFloat(text);
}

vcl::TDateTime SafeEncodeDate(int day, int month, int year) {
    vcl::TDateTime date = 0;
    // The day, month, year arguments are handed on as year, month, day.
    return vcl::TryEncodeDate(year, month, day, date) ? date : 0;
}

int OsVersionCodeOf(const TOsVersion& v, std::string& versionText) {
    versionText.clear();
    if (v.HasRtl)
        versionText += " RTL:" + std::to_string(v.RtlMajor) + "." + std::to_string(v.RtlMinor) + " ";
    // Even then the text may already hold the RTL figures.
    if (!v.HasEx) return -1;
    int major = v.Major;
    int minor = v.Minor;
    // Without a manifest the extended call reports 6.2 on every newer system.
    if (v.HasRtl && v.RtlMajor > 9) {
        major = v.RtlMajor;
        minor = v.RtlMinor;
    }
    int code = -1;
    if (v.Platform == 1 && major == 4) {
        if (minor == 0)
            code = 0;
        else if (minor == 10)
            code = v.ServicePack.size() >= 2 && v.ServicePack[1] == 'A' ? 2 : 1;
        else if (minor == 90)
            code = 3;
    } else if (v.Platform == 2) {
        // A server adds 1 to the Vista-to-8.1 codes and 5 to Windows 10: 6.1 on a server gives 63,
        // 10.0 gives 105.
        int server = v.Workstation ? 0 : 1;
        if (major <= 4)
            code = 4;
        else if (major == 5 && minor <= 2)
            code = 50 + minor;
        else if (major == 6 && minor == 0)
            code = 60 + server;
        else if (major == 6 && minor == 1)
            code = 62 + server;
        else if (major == 6 && (minor == 2 || minor == 3))
            code = 64 + server;
        else if (major == 10)
            code = 100 + 5 * server;
        else
            code = major * 10 + minor;
    }
    // The figures actually used end the text, whatever the code.
    versionText += " " + std::to_string(major) + "." + std::to_string(minor);
    return code;
}

std::string OsNameOf(int code, bool is64, const std::string& versionText) {
    std::string name;
    switch (code) {
    case -1:
        name = "Unknown" + versionText;
        break;
    case 0:
        name = "Windows 95";
        break;
    case 1:
        name = "Windows 98";
        break;
    case 2:
        name = "Windows 98SE";
        break;
    case 3:
        name = "Windows ME";
        break;
    case 4:
        name = "Windows NT";
        break;
    case 50:
        name = "Windows 2000";
        break;
    case 51:
        name = "Windows XP";
        break;
    case 52:
        name = "Windows 2003";
        break;
    case 60:
        name = "Windows Vista";
        break;
    case 61:
        name = "Windows Server 2008";
        break;
    case 62:
        name = "Windows 7";
        break;
    case 63:
        name = "Windows Server 2008 R2";
        break;
    case 64:
        name = "Windows 8";
        break;
    case 65:
        name = "Windows Server 2012";
        break;
    case 100:
        name = "Windows 10";
        break;
    case 105:
        name = "Windows Server 10";
        break;
    default:
        name = "Windows " + std::to_string(code);
        break;
    }
    // The bitness is added to every name, "Unknown" included.
    return name + (is64 ? " 64bit" : " 32bit");
}

} // namespace scheduler
