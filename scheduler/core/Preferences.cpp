/*
 * Loads and saves the scheduler's preferences file. LoadPreferences reads [Preferences] and the
 * shutdown section into a copy of a TPreferences, turning each stored text into a control state
 * with a per-key default, and replaces the caller's record only when every key has been read.
 * SavePreferences, the shutdown save and the small key writers all go through Commit, which
 * applies a write callback through ChangeSettingsFile and logs a failure. Stored passwords reach
 * the loaded record only as PasswordPlaceholder, and a save writes a password key only when the
 * field differs from it. A failed load sets FileUnread, which stops SavePreferences from writing.
 */
#include "core/Preferences.h"

#include "core/AppGlobalWin.h"
#include "core/EventKeys.h"
#include "core/Processes.h"
#include "core/ProfileFile.h"
#include "core/Scrambler.h"
#include "core/ScramblerWin.h"
#include "core/SettingsFiles.h"

#include "rtl/DateUtils.h"
#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"
#include "rtl/Paths.h"
#include "win/Files.h"
#include "win/IniFiles.h"

#include <algorithm>

namespace scheduler {

namespace {

// The local part of the default SMTPFrom address, which LoadPreferences joins to ComputerName, for
// example "Vantick@PC1".
constexpr char ProductName[] = "Vantick";

// Keys written as "1"/"0" are read back with is1, and keys written as "true"/"false" with isTrue
// or notFalse, so each key must keep the same style on both sides.
std::string Flag10(bool on) {
    return on ? "1" : "0";
}
std::string FlagTrue(bool on) {
    return on ? "true" : "false";
}

// A combo box's index for a stored number: the number when it selects an item,
// -1 (no selection) for a number that selects none, nonNumber for other text.
int ComboIndex(const std::string& text, int itemCount, int nonNumber) {
    int value;
    if (!vcl::TryStrToInt(text, value)) return nonNumber;
    // With the 16 snooze items, "3" gives 3, "16" or "-2" gives -1, and "abc" gives nonNumber.
    return value >= 0 && value < itemCount ? value : -1;
}

// A spin edit's value: a non-number gives the default, any number is brought into the range.
int SpinValue(const std::string& text, int def, int low, int high) {
    int value;
    if (!vcl::TryStrToInt(text, value)) value = def;
    // The default is clamped too, so with def 30 and range 1..3600, "x" gives 30, "0" gives 1 and
    // "9999" gives 3600.
    return std::clamp(value, low, high);
}

// Written through ProfileSafeValue, which keeps a trailing "^ " or "^" + TAB.
std::string ScrambledValue(const std::string& clear) {
    return ScrambleText(clear);
}

int ModifierCode(bool ctrl, bool alt) {
    // The inverse of SetModifier: Ctrl and Alt give 3, Alt alone 2, Ctrl alone 1, neither 0.
    return ctrl && alt ? 3 : alt ? 2 : ctrl ? 1 : 0;
}

// GUIModifier and NewEventModifier: 0 to 3 set both boxes, other numbers change nothing.
void SetModifier(const std::string& text, bool& ctrl, bool& alt) {
    // A non-number becomes 0, which clears both boxes rather than leaving them as they were.
    int code = vcl::StrToIntDef(text, 0);
    if (code < 0 || code > 3) return;
    ctrl = code == 1 || code == 3;
    alt = code == 2 || code == 3;
}

// The moment of saving as a date-time serial, in the user's decimal separator.
std::string SavedMomentText() {
    std::string text = vcl::FloatToStr(vcl::Now());
    char separator[8] = "";
    // GetLocaleInfoA counts the terminating NUL, so a result above 1 means at least one separator
    // character. Only its first character replaces each '.', and on failure the text keeps its
    // '.'.
    if (GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator) > 1)
        std::replace(text.begin(), text.end(), '.', separator[0]);
    return text;
}

// [Preferences] in the order the runner and the older versions share.
void WritePreferencesKeys(TIniContent& ini, const TPreferences& p) {
    // Every value passes through ProfileSafeValue before it reaches the file.
    auto write = [&](const char* key, const std::string& value) {
        ini.WriteString(PreferencesSection, key, ProfileSafeValue(value));
    };
    write("SnoozeDropDown", vcl::IntToStr(p.SnoozeDropDown));
    write("ShowSnooze", Flag10(p.ShowSnooze));
    write("ShowEdit", Flag10(p.ShowEdit));
    write("ShowFade", Flag10(p.ShowFade));
    write("StayOnTop", Flag10(p.StayOnTop));
    write("CentredText", Flag10(p.CentredText));
    write("KeypressDelay", p.KeypressDelay);
    write("DefaultSound", FlagTrue(p.DefaultSound));
    write("ThisSound", FlagTrue(p.ThisSound));
    write("SoundFile", p.SoundFile);
    write("OverdueAlert", FlagTrue(p.OverdueAlert));
    write("OverdueDays", p.OverdueDays);
    write("LogFile", FlagTrue(p.LogFile));
    write("LogFileName", p.LogFileName);
    write("LogFileSizeK", p.LogFileSizeK);
    write("HideTrayIcon", FlagTrue(p.HideTrayIcon));
    write("LogIndividualEvents", Flag10(p.LogIndividualEvents));
    write("ServiceCredentials", FlagTrue(p.ServiceCredentials));
    write("TrayIcon", p.TrayIcon);
    write("LogEventsOnly", FlagTrue(p.LogEventsOnly));
    write("DoNOTStartup", FlagTrue(p.DoNOTStartup));
    write("StartupAllUsers", p.StartupAllUsers ? "1" : "0");
    write("StartBeforeLogon", FlagTrue(p.StartBeforeLogon));
    write("VistaUseHighest", Flag10(p.VistaUseHighest));
    write("AutoRestart", Flag10(p.AutoRestart));
    write("MultiThreaded", FlagTrue(p.MultiThreaded));
    write("GUIModifier", vcl::IntToStr(ModifierCode(p.GUICtrl, p.GUIAlt)));
    write("GUIHotKey", vcl::IntToStr(p.GUIHotKey));
    write("NewEventModifier", vcl::IntToStr(ModifierCode(p.NewEventCtrl, p.NewEventAlt)));
    write("NewEventHotKey", vcl::IntToStr(p.NewEventHotKey));
    write("MinimizeOnRunNow", FlagTrue(p.MinimizeOnRunNow));
    write("HighlightEvents", Flag10(p.HighlightEvents));
    write("TurnOffCaps", FlagTrue(p.TurnOffCaps));
    write("KeyUsername", p.KeyUsername);
    write("KeyPassword", p.KeyPassword);
    write("KeyDomain", p.KeyDomain);
    write("KeyLock", p.KeyLock);
    write("KeysBefore", p.KeysBefore);
    write("CtrlAltDel1", Flag10(p.CtrlAltDel1));
    write("CtrlAltDel2", Flag10(p.CtrlAltDel2));
    write("KeypressDelay2", p.KeypressDelay2);
    write("AutoPrivilege", FlagTrue(p.AutoPrivilege));
    // Only the low seven bits are stored; for example, 0x9F is written as 31.
    write("WorkDays", vcl::IntToStr(p.WorkDays & 0x7F));
    // Stamped with the moment of this save, not with any value held in the record.
    write("PDT", SavedMomentText());
    write("IndexColumn", vcl::IntToStr(p.SortColumn));
    write("IndexDirection", vcl::IntToStr(p.SortDirection));
    write("AutoLogonEnabled", Flag10(p.AutoLogonEnabled));
    // AutoLogonUser, AutoLogonDomain and SMTPLogon are stored scrambled, and LoadPreferences
    // unscrambles them.
    write("AutoLogonUser", ScrambledValue(p.AutoLogonUser));
    // The placeholder means the edit still shows the loaded password unchanged, so the key is not
    // written and the placeholder text never reaches the file.
    if (p.AutoLogonPassword != PasswordPlaceholder)
        write("AutoLogonPassword", ScrambledValue(p.AutoLogonPassword));
    write("AutoLogonDomain", ScrambledValue(p.AutoLogonDomain));
    write("SMTPFromName", p.SMTPFromName);
    write("SMTPFrom", p.SMTPFrom);
    write("SMTPServer", p.SMTPServer);
    write("SMTPPort", p.SMTPPort);
    write("SMTPLogon", ScrambledValue(p.SMTPLogon));
    write("SMTPAuthentication", Flag10(p.SMTPAuthentication));
    write("SMTPTLS", Flag10(p.SMTPTLS));
    if (p.SMTPPassword != PasswordPlaceholder) write("SMTPPassword", ScrambledValue(p.SMTPPassword));
    write("EmailSubjectStart", p.EmailSubjectStart);
    write("EmailSubjectFinish", p.EmailSubjectFinish);
    write("EmailSubjectCriteriaMatch", p.EmailSubjectCriteriaMatch);
    write("EmailSubjectCriteriaNotMatch", p.EmailSubjectCriteriaNotMatch);
    write("EmailSubjectError", p.EmailSubjectError);
    write("SMTPRecipients", p.SMTPRecipients);
    write("SMTPUpdatesRepeat", vcl::IntToStr(p.SMTPUpdatesRepeat));
    write("SMTPSendLogfile", Flag10(p.SMTPSendLogfile));
}

} // namespace

const std::vector<std::string>& SnoozeItems() {
    // SnoozeDropDown stores an index into this list, and the list's size bounds what ComboIndex
    // accepts.
    static const std::vector<std::string> items = {
        "1 minute", "5 minutes", "10 minutes", "15 minutes", "30 minutes", "1 hour", "2 hours", "4 hours",
        "8 hours",  "0.5 days",  "1 day",      "2 days",     "3 days",     "4 days", "1 week",  "2 weeks"};
    return items;
}

const std::vector<std::string>& HotKeyItems() {
    // Item 0 is the empty text, and hotkey indexes default to 0, so a missing or non-number key
    // selects no key.
    static const std::vector<std::string> items = {"",   "F1", "F2", "F3",  "F4",  "F5", "F6",
                                                   "F7", "F8", "F9", "F10", "F11", "F12"};
    return items;
}

const std::vector<std::string>& UpdatesRepeatItems() {
    // The items are not in order of interval, so a stored index must not be compared as a length
    // of time; index 0 is the default.
    static const std::vector<std::string> items = {"Every 24 Hours", "Every 12 Hours", "Every 6 Hours",
                                                   "Every 4 Hours",  "Every 2 Hours",  "Every 1 Hours",
                                                   "Every 48 Hours", "Every 1 Week"};
    return items;
}

TDayTypes TPreferences::DayTypes() const {
    // Builds the day-type filter that the next-run search uses from the work-day mask and the
    // holiday text.
    TDayTypes days;
    days.WorkDays = WorkDays;
    days.SetHolidayList(Holidays);
    return days;
}

std::string DefaultKeyDomain(int platform, int major, int minor) {
    // Examples: (NT, 4, 0) gives "%d"; (any platform, 3, x) gives "%d"; (non-NT, 4, 90) gives
    // "%l"; (NT, 5, 1) gives "%l". Major 4 with minor 0 or 10 counts as old on any platform.
    bool oldFamily = major == 3 || (major == 4 && (minor == 0 || minor == 10)) ||
                     (major == 4 && minor != 90 && platform == VER_PLATFORM_WIN32_NT);
    return oldFamily ? "%d" : "%l";
}

std::string ServiceAccountCaption(const std::string& account) {
    if (account.empty()) return "Always use Service Credentials, even if a user is logged in";
    // The account "SYSTEM" is shown as LocalSystem, and an empty account adds no parentheses.
    if (account == "SYSTEM")
        return "Always use Service Credentials (LocalSystem), even if a user is logged in";
    return "Always use Service Credentials (" + account + "), even if a user is logged in";
}

std::string TrayIconPath(const std::string& trayIcon, const std::string& exeDir) {
    // A leading '.' marks a path relative to the program folder; for example, ".\Icons\a.ico" with
    // exeDir "C:\App" gives "C:\App\Icons\a.ico". Any other text is returned as it stands.
    if (trayIcon.empty() || trayIcon[0] != '.') return trayIcon;
    std::string rest = trayIcon.substr(1);
    if (!rest.empty() && rest[0] == '\\') rest.erase(0, 1);
    return vcl::IncludeTrailingPathDelimiter(exeDir) + rest;
}

TPreferencesFile::TPreferencesFile()
    : ComputerName(LocalComputerName()), RunProgram(&scheduler::RunProgram) {}

std::string TPreferencesFile::FileName() const {
    return vcl::IncludeTrailingPathDelimiter(SettingsDir) + PreferencesFileName;
}

bool TPreferencesFile::LoadPreferences(TPreferences& prefs) const {
    try {
        TProfileFile ini;
        // Only an unreadable file sets FileUnread; the other fields of prefs are left as they
        // were.
        if (!ini.Load(FileName())) {
            prefs.FileUnread = true;
            return false;
        }
        // Work on a copy so that an exception part way through leaves prefs untouched.
        TPreferences p = prefs;
        auto read = [&](const char* key, const std::string& def) {
            return ini.ReadString(PreferencesSection, key, def);
        };
        // "1" ticks, "true" ticks, "false" clears: every other text gives the other state.
        auto is1 = [&](const char* key, const char* def) { return read(key, def) == "1"; };
        auto isTrue = [&](const char* key, const char* def) { return read(key, def) == "true"; };
        auto notFalse = [&](const char* key, const char* def) { return read(key, def) != "false"; };
        // An edit that keeps what it held when the stored text is empty.
        auto textUnlessEmpty = [&](std::string& field, const char* key, const std::string& def) {
            std::string value = read(key, def);
            if (!value.empty()) field = value;
        };
        // An edit that shows its default for an empty text.
        auto textOrDefault = [&](const char* key, const std::string& def) {
            std::string value = read(key, def);
            return value.empty() ? def : value;
        };

        // A missing key selects item 1, a non-number selects item 1, and an out-of-range number
        // gives -1.
        p.SnoozeDropDown = ComboIndex(read("SnoozeDropDown", "1"), static_cast<int>(SnoozeItems().size()), 1);
        p.ShowSnooze = is1("ShowSnooze", "1");
        p.ShowEdit = is1("ShowEdit", "1");
        p.ShowFade = is1("ShowFade", "1");
        p.StayOnTop = is1("StayOnTop", "0");
        p.CentredText = is1("CentredText", "1");
        textUnlessEmpty(p.KeypressDelay, "KeypressDelay", "1");
        // With notFalse, a missing key or any text other than "false" ticks the box.
        p.DefaultSound = notFalse("DefaultSound", "true");
        p.ThisSound = isTrue("ThisSound", "false");
        textUnlessEmpty(p.SoundFile, "SoundFile", "");
        p.OverdueAlert = notFalse("OverdueAlert", "true");
        textUnlessEmpty(p.OverdueDays, "OverdueDays", "3");
        // With isTrue and default "true", a missing key ticks the box, but any stored text other
        // than "true" clears it.
        p.LogFile = isTrue("LogFile", "true");
        textUnlessEmpty(p.LogFileName, "LogFileName",
                        vcl::IncludeTrailingPathDelimiter(LongDir) + "LogFile.TXT");
        textUnlessEmpty(p.LogFileSizeK, "LogFileSizeK", "64");
        p.HideTrayIcon = isTrue("HideTrayIcon", "false");
        p.LogIndividualEvents = is1("LogIndividualEvents", "1");
        p.ServiceCredentials = isTrue("ServiceCredentials", "false");
        p.FlatButtons = notFalse("FlatButtons", "true");
        p.ServiceAccount = read("ServiceAccount", "");
        p.TrayIcon = read("TrayIcon", "");
        // An icon whose file cannot be found, after a leading '.' is resolved against ExeDir, is
        // dropped so that the default icon is used.
        if (!p.TrayIcon.empty() && !vcl::FileExists(TrayIconPath(p.TrayIcon, ExeDir))) p.TrayIcon.clear();
        p.LogEventsOnly = isTrue("LogEventsOnly", "true");
        p.DoNOTStartup = isTrue("DoNOTStartup", "false");
        p.StartupAllUsers = is1("StartupAllUsers", "1");
        p.StartBeforeLogon = isTrue("StartBeforeLogon", "false");
        p.VistaUseHighest = is1("VistaUseHighest", "0");
        p.AutoRestart = is1("AutoRestart", "1");
        // With notFalse and default "false", a missing key clears the box, but any other stored
        // text ticks it; MinimizeOnRunNow behaves the same way.
        p.MultiThreaded = notFalse("MultiThreaded", "false");
        SetModifier(read("GUIModifier", "0"), p.GUICtrl, p.GUIAlt);
        p.GUIHotKey = ComboIndex(read("GUIHotKey", "0"), static_cast<int>(HotKeyItems().size()), 0);
        SetModifier(read("NewEventModifier", "0"), p.NewEventCtrl, p.NewEventAlt);
        p.NewEventHotKey = ComboIndex(read("NewEventHotKey", "0"), static_cast<int>(HotKeyItems().size()), 0);
        p.MinimizeOnRunNow = notFalse("MinimizeOnRunNow", "false");
        p.HighlightEvents = is1("HighlightEvents", "1");
        p.TurnOffCaps = isTrue("TurnOffCaps", "true");
        p.KeyUsername = textOrDefault("KeyUsername", "%u");
        p.KeyPassword = textOrDefault("KeyPassword", "%p");
        TOsVersion version = QueryOsVersion();
        // Without the extended version data, the RTL version numbers are used and treated as the
        // NT platform.
        p.KeyDomain = textOrDefault(
            "KeyDomain", version.HasEx
                             ? DefaultKeyDomain(version.Platform, version.Major, version.Minor)
                             : DefaultKeyDomain(VER_PLATFORM_WIN32_NT, version.RtlMajor, version.RtlMinor));
        p.KeyLock = textOrDefault("KeyLock", "{ENTER}");
        // The LegalNotice hook, when set, replaces the system query. KeysBefore uses read, not
        // textOrDefault, so a stored empty text stays empty.
        bool legalNotice = LegalNotice ? LegalNotice() : HasLegalNotice();
        p.KeysBefore = read("KeysBefore", legalNotice ? "{ENTER}" : "");
        p.CtrlAltDel1 = is1("CtrlAltDel1", "1");
        p.CtrlAltDel2 = is1("CtrlAltDel2", "0");
        textUnlessEmpty(p.KeypressDelay2, "KeypressDelay2", "10");
        p.AutoPrivilege = isTrue("AutoPrivilege", "true");
        // A non-number gives 31, and the number is cut to 16 bits before it is kept.
        p.WorkDays = static_cast<uint16_t>(vcl::StrToIntDef(read("WorkDays", "31"), 31));
        p.Holidays = ini.ReadWholeString(PreferencesSection, "Holidays", "");
        // A missing key gives -1 through the key default, but a stored non-number gives 0.
        p.SortColumn = vcl::StrToIntDef(read("IndexColumn", "-1"), 0);
        p.SortDirection = vcl::StrToIntDef(read("IndexDirection", "0"), 0);
        p.AutoLogonEnabled = is1("AutoLogonEnabled", "0");
        std::string stored = read("AutoLogonUser", "");
        if (!stored.empty()) p.AutoLogonUser = UnscrambleText(stored);
        stored = read("AutoLogonPassword", "");
        // The real password is kept apart from the edit, which shows only the placeholder when
        // something is stored. SavePreferences replaces the stored copy only when a new password
        // was typed.
        p.StoredAutoLogonPassword = UnscrambleText(stored);
        p.AutoLogonPassword = stored.empty() ? "" : PasswordPlaceholder;
        stored = read("AutoLogonDomain", "");
        if (!stored.empty()) p.AutoLogonDomain = UnscrambleText(stored);
        p.SMTPFromName = read("SMTPFromName", "");
        p.SMTPFrom = read("SMTPFrom", std::string(ProductName) + "@" + ComputerName);
        p.SMTPServer = read("SMTPServer", "");
        // Normalised through a number, so "0587" becomes "587" and a non-number becomes "25".
        p.SMTPPort = vcl::IntToStr(vcl::StrToIntDef(read("SMTPPort", "25"), 25));
        p.SMTPLogon = UnscrambleText(read("SMTPLogon", ""));
        p.SMTPAuthentication = is1("SMTPAuthentication", "0");
        p.SMTPTLS = is1("SMTPTLS", "0");
        // The SMTP password itself is never read here; only whether one is stored decides between
        // the placeholder and the empty text.
        p.SMTPPassword = read("SMTPPassword", "").empty() ? "" : PasswordPlaceholder;
        p.EmailSubjectStart = textOrDefault("EmailSubjectStart", "Event Start SUCCESS: {EVENTNAME}");
        p.EmailSubjectFinish = textOrDefault("EmailSubjectFinish", "Event FINISHED: {EVENTNAME}");
        p.EmailSubjectCriteriaMatch =
            textOrDefault("EmailSubjectCriteriaMatch", "Event Criteria MATCHED: {EVENTNAME}");
        p.EmailSubjectCriteriaNotMatch =
            textOrDefault("EmailSubjectCriteriaNotMatch", "Event Criteria NOT MATCHED: {EVENTNAME}");
        p.EmailSubjectError = textOrDefault("EmailSubjectError", "Event ERROR/FAILED: {EVENTNAME}");
        p.SMTPRecipients = read("SMTPRecipients", "");
        int repeat =
            ComboIndex(read("SMTPUpdatesRepeat", "0"), static_cast<int>(UpdatesRepeatItems().size()), 0);
        // An out-of-range index, which ComboIndex gives as -1, falls back to the first item.
        p.SMTPUpdatesRepeat = repeat < 0 ? 0 : repeat;
        p.SMTPSendLogfile = is1("SMTPSendLogfile", "0");

        auto shutdown = [&](const char* key, const char* def) {
            return ini.ReadString(OnShutdownSection, key, def);
        };
        // In the shutdown section, any text other than "0" ticks a box, so a missing key falls
        // back to its listed default.
        p.Shutdown.Prompt = shutdown("Prompt", "1") != "0";
        p.Shutdown.ShutdownDelay = shutdown("ShutdownDelay", "0") != "0";
        // Both delays are held to 1..3600 seconds, with a non-number giving 30 or 10.
        p.Shutdown.ShutdownDelaySeconds = SpinValue(shutdown("ShutdownDelaySeconds", "30"), 30, 1, 3600);
        p.Shutdown.Timer = shutdown("Timer", "1") != "0";
        p.Shutdown.CancelDelay = shutdown("CancelDelay", "1") != "0";
        p.Shutdown.CancelDelaySeconds = SpinValue(shutdown("CancelDelaySeconds", "10"), 10, 1, 3600);

        // Keep the startup choices as they were read, apart from the fields that the dialog edits.
        p.LoadedStartup = !p.DoNOTStartup;
        p.LoadedBeforeLogon = p.StartBeforeLogon;
        p.PrefsChanged = false;
        p.FileUnread = false;
        prefs = std::move(p);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool TPreferencesFile::SavePreferences(TPreferences& p, TCommitError* why) const {
    AdvancedLog("SavePreferences");
    bool saved = false;
    // Set first so that a save refused because of FileUnread still reports a reason; Commit
    // overwrites it when it runs.
    if (why) *why = TCommitError::Refused;
    // No save may write its values over settings that were never read.
    if (!p.FileUnread) saved = Commit([&](TIniContent& ini) { WritePreferencesKeys(ini, p); }, why);
    if (saved) {
        if (p.AutoLogonPassword != PasswordPlaceholder) p.StoredAutoLogonPassword = p.AutoLogonPassword;
        // The tool reads the auto-logon keys just written; after a failed write it
        // would apply stale ones, so the choice waits for a save that succeeds.
        try {
            // Runs only after a successful save and only when the choice changed. Any exception
            // from the tool is swallowed, so the save still counts as done.
            if (p.AutoLogonChanged && RunProgram)
                RunProgram(vcl::IncludeTrailingPathDelimiter(ProgramDir) + "tickcmd.exe",
                           p.AutoLogonEnabled ? "AUTOLOGON ENABLE" : "AUTOLOGON DISABLE", "3");
        } catch (const std::exception&) {
        }
        // Cleared only after success, so a failed save leaves the change pending for the next
        // save.
        p.AutoLogonChanged = false;
    }
    // Cleared, and the runner notified, even when nothing was written.
    p.PrefsChanged = false;
    Notify();
    return saved;
}

bool TPreferencesFile::SaveShutdownPreferences(const TShutdownPreferences& s, TCommitError* why) const {
    AdvancedLog("SaveShutdownPreferences");
    // Unlike SavePreferences, this does not check FileUnread and writes the six keys in any case.
    const bool saved = Commit(
        [&](TIniContent& ini) {
            auto write = [&](const char* key, const std::string& value) {
                ini.WriteString(OnShutdownSection, key, ProfileSafeValue(value));
            };
            write("Prompt", Flag10(s.Prompt));
            write("ShutdownDelay", Flag10(s.ShutdownDelay));
            write("ShutdownDelaySeconds", vcl::IntToStr(s.ShutdownDelaySeconds));
            write("Timer", Flag10(s.Timer));
            write("CancelDelay", Flag10(s.CancelDelay));
            write("CancelDelaySeconds", vcl::IntToStr(s.CancelDelaySeconds));
        },
        why);
    Notify();
    return saved;
}

int TPreferencesFile::ReadSnoozeMinutes() const {
    // Read straight from the file at each call; a non-number or unreadable file gives 5.
    return vcl::StrToIntDef(ReadKey("Snooze", "5"), 5);
}

bool TPreferencesFile::LoadEventInfoPanel() const {
    // Only the text "1" shows the panel; a missing key or unreadable file gives "1".
    return ReadKey("EventInfoPanel", "1") == "1";
}

bool TPreferencesFile::SaveEventInfoPanel(bool visible) const {
    return WriteKeys({{"EventInfoPanel", Flag10(visible)}});
}

bool TPreferencesFile::SaveEventTreeState(bool visible, int width) const {
    // A hidden tree writes no width, so the last width saved while visible is not replaced.
    if (!visible) return WriteKeys({{"EventTreeVisible", "0"}});
    return WriteKeys({{"EventTreeVisible", "1"}, {"EventTreeWidth", vcl::IntToStr(width)}});
}

bool TPreferencesFile::SaveSortColumn(int column, int direction) const {
    // Writes the same IndexColumn and IndexDirection keys that SavePreferences writes from
    // SortColumn and SortDirection.
    return WriteKeys({{"IndexColumn", vcl::IntToStr(column)}, {"IndexDirection", vcl::IntToStr(direction)}});
}

bool TPreferencesFile::UseDefaultSound() const {
    // The same rule as the DefaultSound box in LoadPreferences: only "false" turns the default
    // off.
    return ReadKey("DefaultSound", "true") != "false";
}

std::string TPreferencesFile::GetReminderSound() const {
    // The default sound wins; otherwise SoundFile is used only when ThisSound is exactly "true",
    // and otherwise no sound.
    if (UseDefaultSound()) return DefaultReminderSound;
    if (ReadKey("ThisSound", "false") == "true") return ReadKey("SoundFile", "");
    return "";
}

std::string TPreferencesFile::ReadDefaultPath(int kind) const {
    // Only kind 1 has a stored folder; every other kind gives the empty text.
    if (kind != 1) return "";
    try {
        return vcl::TIniFile(FileName()).ReadString(DefaultPathsSection, "RunApplication", "");
    } catch (const std::exception&) {
        return "";
    }
}

bool TPreferencesFile::WriteDefaultPath(int kind, const std::string& folder) const {
    // Kinds other than 1 write nothing and report failure.
    if (kind != 1) return false;
    return Commit([&](TIniContent& ini) {
        ini.WriteString(DefaultPathsSection, "RunApplication", ProfileSafeValue(folder));
    });
}

std::string TPreferencesFile::ReadKey(const std::string& key, const std::string& def) const {
    // Opens the file afresh at each call, so it sees what the last Commit wrote; any exception
    // gives def.
    try {
        return vcl::TIniFile(FileName()).ReadString(PreferencesSection, key, def);
    } catch (const std::exception&) {
        return def;
    }
}

bool TPreferencesFile::WriteKeys(const std::vector<std::pair<std::string, std::string>>& values) const {
    // All pairs go into a single commit, so they are written together or not at all.
    return Commit([&](TIniContent& ini) {
        for (const auto& [key, value] : values)
            ini.WriteString(PreferencesSection, key, ProfileSafeValue(value));
    });
}

bool TPreferencesFile::Commit(const std::function<void(TIniContent&)>& write, TCommitError* why) const {
    const TCommitResult result = ChangeSettingsFile(FileName(), write);
    // why receives the result's error on success and failure alike; a failure is logged with the
    // file name when Logs is set.
    if (why) *why = result.Error;
    if (!result && Logs) Logs->WriteSystemLog(PreferencesNotSavedLogText(FileName(), result.Error));
    return static_cast<bool>(result);
}

void TPreferencesFile::AdvancedLog(const std::string& text) const {
    // A null Logs makes every log call do nothing.
    if (Logs) Logs->WriteAdvancedLog(text);
}

void TPreferencesFile::Notify() const {
    // Without a NotifyRunner hook, saves still succeed, but nothing is told of them.
    if (NotifyRunner) NotifyRunner();
}

} // namespace scheduler
