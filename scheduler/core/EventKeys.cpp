/*
 * Moves an event between its INI content and two records: TScheduleRec for the schedule and
 * TEventKeys for everything else, all under [EventInfo] except the drive list under [Network].
 * KeyWriter and KeyReader turn each field into its stored text and back, so the writing and
 * reading functions only list keys in order. WriteEventKeys writes the common keys, then
 * WriteTypeKeys adds the keys of the event's CronType. ReadScheduleKeys decides whether the
 * content holds an event at all and must run first; ReadOtherKeys then resets the keys and fills
 * them for the CronType already read into the schedule.
 */
#include "core/EventKeys.h"

#include "core/IniSnapshot.h"
#include "core/Scrambler.h"
#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"

#include "rtl/Exceptions.h"
#include "rtl/Numbers.h"

namespace scheduler {

namespace {

// Stores field values as [EventInfo] text in the shared content; nothing reaches the file until
// the caller's UpdateFile.
class KeyWriter {
  public:
    explicit KeyWriter(TIniContent& ini) : ini_(ini) {}

    // Readers get the value back as written: one the profile functions would trim
    // or unquote goes between quotes.
    void Text(const char* key, const std::string& value) {
        ini_.WriteString(EventInfoSection, key, ProfileSafeValue(value));
    }
    // The quotes are added here without ProfileSafeValue, so the value is always stored quoted
    // whatever it holds.
    void Quoted(const char* key, const std::string& value) {
        ini_.WriteString(EventInfoSection, key, "\"" + value + "\"");
    }
    void Int(const char* key, int64_t value) { Text(key, vcl::IntToStr(value)); }
    // Flags are always stored as "1" or "0", which the reader's IntIs1, IntNot0 and TextNot0 all
    // read back the same way.
    void Flag(const char* key, bool on) { Text(key, on ? "1" : "0"); }
    void Lines(const char* key, const std::vector<std::string>& lines) { Text(key, LinesToText(lines)); }
    // A scrambled blank, TAB or Ctrl+Z ends the value in "^" and that character.
    void Scrambled(const char* key, const std::string& value) { Text(key, ScrambleText(value)); }
    void Decimal(const char* key, double value) { Text(key, FloatToStoredText(value)); }

    // Date, ExTime and StartDate: a value that cannot be stored is left out.
    void DateKey(const char* key, vcl::TDateTime value, bool withTime) {
        // Any std::exception from formatting or writing is swallowed, so the key is simply absent
        // and a later read keeps the field's prior value.
        try {
            Text(key, withTime ? DateTimeToStoredText(value) : DateToStoredText(value));
        } catch (const std::exception&) {
        }
    }

  private:
    TIniContent& ini_;
};

// Reads [EventInfo] text with a default for a missing key; the typed readers fall back to their
// default instead of raising on bad text.
class KeyReader {
  public:
    explicit KeyReader(TIniContent& ini) : ini_(ini) {}

    std::string Text(const char* key, const char* def = "") {
        return ini_.ReadString(EventInfoSection, key, def);
    }
    // Unlike Text, a key that is present but empty also yields the default.
    std::string NonEmpty(const char* key, const char* def) {
        std::string value = Text(key, def);
        return value.empty() ? def : value;
    }
    // A value that is no whole number reads as the default.
    int Int(const char* key, int def) {
        int value;
        // The default is passed as text, so a missing key and a key that is no whole number both
        // end at def.
        return TryStoredTextToInt(Text(key, vcl::IntToStr(def).c_str()), value) ? value : def;
    }
    // IntIs1 and IntNot0 differ for other numbers: a stored "2" reads false here and true in
    // IntNot0.
    bool IntIs1(const char* key, bool def) { return Int(key, def ? 1 : 0) == 1; }
    bool IntNot0(const char* key, bool def) { return Int(key, def ? 1 : 0) != 0; }
    // Compares text, not numbers: any stored text other than exactly "0", including text that is
    // no number, counts as on.
    bool TextNot0(const char* key, const char* def) { return Text(key, def) != "0"; }
    bool TextIs1(const char* key, const char* def) { return Text(key, def) == "1"; }
    // Only the first character counts, so "2x" gives '2'; an empty value gives '\0', which no
    // caller accepts as a choice.
    char FirstChar(const char* key, const char* def) {
        std::string value = Text(key, def);
        return value.empty() ? '\0' : value[0];
    }
    std::string Scrambled(const char* key) { return UnscrambleText(Text(key)); }
    std::vector<std::string> Lines(const char* key) { return TextToLines(Text(key)); }

    // The field is changed only when the text parses; otherwise it keeps whatever the caller put
    // there.
    void Date(const char* key, const char* def, vcl::TDateTime& field) {
        vcl::TDateTime value;
        if (TryStoredTextToDateTime(Text(key, def), value)) field = value;
    }
    // Range values: decimal numbers; anything else leaves the field as it was.
    void Decimal(const char* key, vcl::TDateTime& field) {
        // A missing key is looked up as "01/01/2001"; the field changes only when the text parses
        // as a decimal.
        double value;
        if (TryStoredTextToFloat(Text(key, "01/01/2001"), value)) field = value;
    }

  private:
    TIniContent& ini_;
};

// The shared reference keys, written for the same types that RefersToEvent lists.
void WriteReference(KeyWriter& w, const TEventKeys& k) {
    w.Text("RunTask1", k.RunTask1);
    w.Text("RunTaskFileName", k.RunTaskFileName);
}

// Adds only the keys of the schedule's CronType; a type with no case here writes no type keys.
void WriteTypeKeys(KeyWriter& w, const TScheduleRec& s, const TEventKeys& k) {
    switch (s.CronType) {
    case ctPopupReminder:
        // A reminder's title is stored from the schedule's TaskName, not from TEventKeys::Subject,
        // and the reader does not read it back.
        w.Text("Subject", s.TaskName);
        w.Lines("Text", k.Text);
        // BalloonStyle, OriginalEventFile and SnoozedEvent are reset on every save whatever the
        // content held.
        w.Text("BalloonStyle", "");
        w.Text("OriginalEventFile", "");
        w.Text("SnoozedEvent", "0");
        break;
    case ctRunApplication:
        w.Quoted("ProgramName", k.ProgramName);
        w.Quoted("Params", k.Params);
        w.Quoted("WorkingDir", k.WorkingDir);
        w.Text("SendKeys", k.SendKeys);
        w.Int("Action2", k.Action2);
        break;
    case ctWindowWatcher:
        w.Text("WindowTitle", k.WindowTitle);
        w.Int("Action1", k.Action1);
        w.Text("SendKeys1", k.SendKeys1);
        WriteReference(w, k);
        w.Int("WindowCriteria", k.WindowCriteria);
        w.Flag("WindowNotExists", k.WindowNotExists);
        w.Flag("WindowOnce", k.WindowOnce);
        break;
    case ctFileWatcher:
        w.Text("WatchFilename", k.WatchFilename);
        w.Int("Criteria", k.Criteria);
        // CriteriaMatch is always reset to "0" on a save.
        w.Text("CriteriaMatch", "0");
        WriteReference(w, k);
        w.Flag("ContinueProcessing", k.ContinueProcessing);
        w.Flag("FirstOccurance", k.FirstOccurance);
        break;
    case ctProcessWatcher:
        w.Text("Processname", k.Processname);
        w.Int("ProcessCriteria", k.ProcessCriteria);
        w.Int("ProcessAction", k.ProcessAction);
        WriteReference(w, k);
        break;
    case ctServiceWatcher:
        w.Text("Servicename", k.Servicename);
        w.Int("ServiceCriteria", k.ServiceCriteria);
        w.Int("ServiceAction", k.ServiceAction);
        WriteReference(w, k);
        break;
    case ctSendEmail:
        w.Text("FromName", k.FromName);
        w.Text("From", k.From);
        w.Text("Recipients", k.Recipients);
        w.Text("Subject", k.Subject);
        w.Lines("EmailMessage", k.EmailMessage);
        w.Text("Attachments", k.Attachments);
        break;
    case ctWakeup:
        w.Flag("WakeupRemote", k.WakeupRemote);
        w.Text("WakeupComputers", k.WakeupComputers);
        break;
    case ctShutdownRestart:
        w.Flag("ShutdownComputer", k.ShutdownComputer);
        w.Text("ComputerName", k.ComputerName);
        w.Int("ShutdownType", k.ShutdownType);
        w.Flag("Restart", k.Restart);
        w.Flag("PowerOff", k.PowerOff);
        w.Flag("Force", k.Force);
        break;
    case ctLogoffLogon:
        w.Flag("Logoff", k.Logoff);
        w.Scrambled("Username", k.Username);
        w.Scrambled("Password", k.Password);
        w.Scrambled("Domain", k.Domain);
        w.Flag("LogoffAgain", k.LogoffAgain);
        break;
    case ctLockUnlock:
        w.Flag("Lock", k.Lock);
        w.Scrambled("Username", k.Username);
        w.Scrambled("Password", k.Password);
        break;
    case ctEnableDisable:
        w.Flag("EnableEvent", k.EnableEvent);
        WriteReference(w, k);
        break;
    case ctSequence:
        w.Text("Sequence", SequenceListToText(k.Sequence));
        break;
    default:
        break;
    }
}

// Mirror of WriteTypeKeys, keyed on the CronType that ReadScheduleKeys stored in the schedule;
// keys of other types keep the defaults set by ReadOtherKeys.
void ReadTypeKeys(KeyReader& r, TScheduleRec& s, TEventKeys& k) {
    auto readReference = [&] {
        k.RunTask1 = r.Text("RunTask1");
        k.RunTaskFileName = r.Text("RunTaskFileName");
    };
    switch (s.CronType) {
    case ctPopupReminder:
        k.Text = r.Lines("Text");
        k.BalloonStyle = r.TextIs1("BalloonStyle", "0");
        break;
    case ctRunApplication:
        k.ProgramName = r.Text("ProgramName");
        k.Params = r.Text("Params");
        k.WorkingDir = r.Text("WorkingDir");
        k.SendKeys = r.Text("SendKeys");
        k.Action2 = r.Int("Action2", 0);
        break;
    case ctWindowWatcher:
        k.WindowTitle = r.Text("WindowTitle");
        k.Action1 = r.Int("Action1", 0);
        k.SendKeys1 = r.Text("SendKeys1");
        readReference();
        k.WindowOnce = r.IntIs1("WindowOnce", false);
        k.WindowCriteria = r.Int("WindowCriteria", 0);
        k.WindowNotExists = r.IntIs1("WindowNotExists", false);
        // WindowNotExists wins over the stored criteria: with it on, WindowCriteria is 1 whatever
        // the key held.
        if (k.WindowNotExists) k.WindowCriteria = 1;
        break;
    case ctFileWatcher:
        k.WatchFilename = r.Text("WatchFilename");
        k.Criteria = r.Int("Criteria", 0);
        readReference();
        k.FirstOccurance = r.IntIs1("FirstOccurance", true);
        k.ContinueProcessing = r.IntIs1("ContinueProcessing", true);
        break;
    case ctProcessWatcher:
        k.Processname = r.Text("Processname");
        k.ProcessCriteria = r.Int("ProcessCriteria", 0);
        k.ProcessAction = r.Int("ProcessAction", 0);
        readReference();
        break;
    case ctServiceWatcher:
        k.Servicename = r.Text("Servicename");
        k.ServiceCriteria = r.Int("ServiceCriteria", 0);
        k.ServiceAction = r.Int("ServiceAction", 0);
        readReference();
        break;
    case ctSendEmail:
        k.FromName = r.Text("FromName");
        k.From = r.Text("From");
        k.Recipients = r.Text("Recipients");
        k.Subject = r.Text("Subject");
        k.EmailMessage = r.Lines("EmailMessage");
        k.Attachments = r.Text("Attachments");
        break;
    case ctWakeup:
        // A missing WakeupRemote means on; any stored text but exactly "1" means off.
        k.WakeupRemote = r.TextIs1("WakeupRemote", "1");
        k.WakeupComputers = r.Text("WakeupComputers");
        break;
    case ctShutdownRestart:
        k.ShutdownType = r.Int("ShutdownType", 0);
        k.ShutdownComputer = r.IntNot0("ShutdownComputer", false);
        k.ComputerName = r.Text("ComputerName");
        k.Restart = r.IntIs1("Restart", false);
        // Restart and PowerOff override the stored ShutdownType in this order, so with both on
        // ShutdownType ends as 1: Restart sets 0, then PowerOff sets 1.
        if (k.Restart) k.ShutdownType = 0;
        k.PowerOff = r.IntIs1("PowerOff", false);
        if (k.PowerOff) k.ShutdownType = 1;
        k.Force = r.IntIs1("Force", false);
        break;
    case ctLogoffLogon:
        // Missing Logoff means on; only an exact "0" turns it off.
        k.Logoff = r.TextNot0("Logoff", "1");
        k.Username = r.Scrambled("Username");
        k.Password = r.Scrambled("Password");
        k.Domain = r.Scrambled("Domain");
        k.LogoffAgain = r.TextIs1("LogoffAgain", "0");
        break;
    case ctLockUnlock:
        k.Lock = r.TextNot0("Lock", "1");
        k.Username = r.Scrambled("Username");
        k.Password = r.Scrambled("Password");
        break;
    case ctEnableDisable:
        k.EnableEvent = r.TextNot0("EnableEvent", "1");
        readReference();
        break;
    case ctSequence:
        k.Sequence = TextToSequenceList(r.Text("Sequence"));
        break;
    default:
        break;
    }
}

} // namespace

// A missing CronID reads as "0" and so counts as no identity.
bool HoldsEventIdentity(TIniContent& ini) {
    return ini.ReadString(EventInfoSection, "CronID", "0") != "0";
}

// The types whose read and write include RunTask1 and RunTaskFileName.
bool RefersToEvent(int cronType) {
    return cronType == ctWindowWatcher || cronType == ctFileWatcher || cronType == ctEnableDisable ||
           cronType == ctProcessWatcher || cronType == ctServiceWatcher;
}

// Writes into the content the caller holds; keys not listed here are left as they were, except
// [EventExecution] when EraseExecution is set.
void WriteEventKeys(TIniContent& ini, const TScheduleRec& s, const TEventKeys& k,
                    const TEventWriteSettings& settings) {
    KeyWriter w(ini);
    w.Text("CronID", DateTimeToStoredText(s.CronID));
    w.Int("CronType", s.CronType);
    w.Int("RepeatType", s.RepeatType);
    w.Int("KeepRunNow", s.KeepRunNow);
    // This first flush puts CronID, CronType, RepeatType and KeepRunNow in the file before any
    // other key is written.
    ini.UpdateFile();

    w.DateKey("Date", s.Date, false);
    w.Int("TimeHH", s.TimeHH);
    w.Int("TimeMM", s.TimeMM);
    w.Int("MultiDays", s.MultiDays);
    w.Int("MultiHoursAM", s.MultiHoursAM);
    w.Int("MultiHoursPM", s.MultiHoursPM);
    w.Int("MultiMins", s.MultiMins);
    w.Text("MonthDays", s.MonthDays);
    w.Text("TaskName", s.TaskName);
    w.Int("Executed", s.Executed);
    w.Int("Enabled", s.Enabled);
    w.DateKey("ExTime", s.ExTime, true);
    w.Int("MultiMonths", s.MultiMonths);
    w.Text("SelectedDays", s.SelectedDays);
    w.Text("SelectedHours", s.SelectedHours);
    w.Text("SelectedMins", s.SelectedMins);
    w.Int("DateType", s.DateType);
    w.Int("TimeType", s.TimeType);
    w.Int("MonthRepeatType", s.MonthRepeatType);
    w.Int("HoursRepeatType", s.HoursRepeatType);
    w.Int("MinsRepeatType", s.MinsRepeatType);
    w.Int("SpecialMonth1", s.SpecialMonth1);
    w.Int("SpecialMonth2", s.SpecialMonth2);
    w.Int("HoursDropDown", s.HoursDropDown);
    w.Int("MinutesDropDown", s.MinutesDropDown);
    w.Text("IdleMins", s.IdleMins);
    w.Text("LaunchDelay", s.LaunchDelay);
    w.Text("OwnerName", settings.OwnerName);
    w.DateKey("StartDate", s.StartDate, false);
    w.Int("EveryXDays", s.EveryXDays);
    // NextRun and LastSuccess are blanked on every save.
    w.Text("NextRun", "");
    w.Text("LastSuccess", "");
    if (!settings.SectionRef.empty()) w.Text("SectionRef", settings.SectionRef);
    // Erasing the runner's section makes the saved event start with no recorded execution state.
    if (settings.EraseExecution) ini.EraseSection(EventExecutionSection);

    w.Flag("AutoDelete", k.AutoDelete);
    w.Flag("RunLoggedOn", k.RunLoggedOn);
    w.Flag("RunUserOnly", k.RunUserOnly);
    // RunUserName is written only while RunUserOnly is on; an earlier value stays in the file
    // otherwise.
    if (k.RunUserOnly) w.Text("RunUserName", k.RunUserName);
    w.Flag("RunLoggedOff", k.RunLoggedOff);
    w.Int("UseCredentials", k.UseCredentials);
    // The run-as credentials are stored scrambled, and only for UseCredentials 2.
    if (k.UseCredentials == 2) {
        w.Scrambled("RunAsUserName", k.RunAsUserName);
        w.Scrambled("RunAsPassword", k.RunAsPassword);
        w.Scrambled("RunAsDomain", k.RunAsDomain);
    }
    w.Flag("LoadProfile", k.LoadProfile);
    w.Flag("RunAsInteract", k.RunAsInteract);
    // ServiceCredentials is stored from UseCredentials, and ReadOtherKeys rebuilds UseCredentials
    // 1 from this flag.
    w.Flag("ServiceCredentials", k.UseCredentials == 1);
    // An out-of-range MissedEvent leaves the key as it was in the content.
    if (k.MissedEvent >= 0 && k.MissedEvent <= 3) w.Int("MissedEvent", k.MissedEvent);
    w.Flag("MapDrives", k.MapDrives);
    w.Flag("EmailNotification", k.EmailNotification);
    w.Text("NotificationTO", k.NotificationTO);
    w.Flag("NotificationStart", k.NotificationStart);
    w.Flag("NotificationFinish", k.NotificationFinish);
    w.Flag("NotificationCriteriaMatch", k.NotificationCriteriaMatch);
    w.Flag("NotificationCriteriaNotMatch", k.NotificationCriteriaNotMatch);
    w.Flag("NotificationError", k.NotificationError);
    w.Flag("NotificationErrorStart", k.NotificationErrorStart);
    w.Flag("NotificationErrorExitCode", k.NotificationErrorExitCode);
    w.Int("NotificationErrorExitCodeCriteria", k.NotificationErrorExitCodeCriteria);
    w.Int("NotificationErrorExitCodeValue", k.NotificationErrorExitCodeValue);
    w.Flag("NotificationLogFiles", k.NotificationLogFiles);
    w.Int("IncludeWorkDays", s.IncludeWorkDays);
    w.Int("IncludeNonWorkDays", s.IncludeNonWorkDays);
    w.Int("IncludeHolidays", s.IncludeHolidays);
    w.Int("BetweenDate", s.BetweenDate);
    w.Int("BetweenTime", s.BetweenTime);
    w.Decimal("BetweenStartDate", s.BetweenStartDate);
    w.Decimal("BetweenEndDate", s.BetweenEndDate);
    w.Decimal("BetweenStartTime", s.BetweenStartTime);
    w.Decimal("BetweenEndTime", s.BetweenEndTime);
    w.Flag("StopApplication", k.StopApplication);
    // For StopHours 2 and StopMinutes 30 with StopApplication on this stores "2,30"; with it off,
    // "0,0" whatever the fields hold.
    w.Text("StopTimer",
           k.StopApplication ? vcl::IntToStr(k.StopHours) + "," + vcl::IntToStr(k.StopMinutes) : "0,0");
    w.Flag("Stop2ndInstance", k.Stop2ndInstance);

    WriteTypeKeys(w, s, k);
    // The drive list lives in [Network] and is written only while MapDrives is on.
    if (k.MapDrives) ini.WriteString(NetworkSection, DrivesKey, DriveListToText(k.Drives));
    ini.UpdateFile();
}

// Must run before ReadOtherKeys, whose type keys depend on the CronType read here.
bool ReadScheduleKeys(TIniContent& ini, TScheduleRec& s) {
    KeyReader r(ini);
    // A record that already has a CronID keeps it and the file's CronID is not read; a missing key
    // reads as DefaultCronIDText, and unparsable text makes the whole read fail.
    if (s.CronID == 0 && !TryStoredTextToDateTime(r.Text("CronID", DefaultCronIDText), s.CronID)) {
        s.CronID = 0;
        return false;
    }
    // The narrowing casts keep the low 8 or 16 bits, so a stored CronType of 300 becomes 44.
    s.CronType = static_cast<uint8_t>(r.Int("CronType", ctNone));
    // A missing CronType reads as ctNone, so the file holds no event and the identity is cleared.
    if (s.CronType == ctNone) {
        s.CronID = 0;
        return false;
    }
    s.RepeatType = static_cast<uint8_t>(r.Int("RepeatType", rtNotScheduled));
    s.KeepRunNow = static_cast<uint8_t>(r.Int("KeepRunNow", KeepRunNowNone));
    r.Date("Date", "01/01/2001", s.Date);
    s.TimeHH = static_cast<uint8_t>(r.Int("TimeHH", 0));
    s.TimeMM = static_cast<uint8_t>(r.Int("TimeMM", 0));
    s.MultiDays = static_cast<uint16_t>(r.Int("MultiDays", 0));
    s.MultiHoursAM = static_cast<uint16_t>(r.Int("MultiHoursAM", 0));
    s.MultiHoursPM = static_cast<uint16_t>(r.Int("MultiHoursPM", 0));
    s.MultiMins = static_cast<uint16_t>(r.Int("MultiMins", 0));
    s.MonthDays = r.Text("MonthDays");
    s.MultiMonths = static_cast<uint16_t>(r.Int("MultiMonths", 4095));
    s.SelectedDays = r.Text("SelectedDays");
    s.SelectedHours = r.Text("SelectedHours");
    s.SelectedMins = r.Text("SelectedMins");
    s.DateType = static_cast<uint8_t>(r.Int("DateType", 0));
    s.TimeType = static_cast<uint8_t>(r.Int("TimeType", 0));
    s.MonthRepeatType = static_cast<uint8_t>(r.Int("MonthRepeatType", 0));
    s.HoursRepeatType = static_cast<uint8_t>(r.Int("HoursRepeatType", 0));
    s.MinsRepeatType = static_cast<uint8_t>(r.Int("MinsRepeatType", 0));
    s.HoursDropDown = static_cast<uint8_t>(r.Int("HoursDropDown", 0));
    s.MinutesDropDown = static_cast<uint8_t>(r.Int("MinutesDropDown", 0));
    s.SpecialMonth1 = static_cast<uint8_t>(r.Int("SpecialMonth1", 0));
    s.SpecialMonth2 = static_cast<uint8_t>(r.Int("SpecialMonth2", 0));
    // NonEmpty so that an empty IdleMins reads as "1" and an empty LaunchDelay as "0".
    s.IdleMins = r.NonEmpty("IdleMins", "1");
    s.LaunchDelay = r.NonEmpty("LaunchDelay", "0");
    s.TaskName = r.Text("TaskName");
    s.Executed = static_cast<uint8_t>(r.Int("Executed", 0));
    // A missing ExTime reads as the stored form of an event that never ran.
    r.Date("ExTime", DefaultCronIDText, s.ExTime);
    s.Enabled = static_cast<uint8_t>(r.Int("Enabled", 1));
    r.Date("StartDate", "01/01/2001", s.StartDate);
    s.EveryXDays = r.Int("EveryXDays", 14);
    return true;
}

// Reads the non-schedule keys and the day-type and range keys; the CronType must already be in the
// schedule.
void ReadOtherKeys(TIniContent& ini, TScheduleRec& s, TEventKeys& k) {
    KeyReader r(ini);
    // The reset makes every key this read skips keep the TEventKeys defaults, not values from an
    // earlier event.
    k = TEventKeys();
    k.AutoDelete = r.IntIs1("AutoDelete", false);
    k.RunLoggedOn = r.IntIs1("RunLoggedOn", true);
    k.RunUserOnly = r.IntIs1("RunUserOnly", false);
    if (k.RunUserOnly) k.RunUserName = r.Text("RunUserName");
    k.RunLoggedOff = r.IntIs1("RunLoggedOff", true);
    char credentials = r.FirstChar("UseCredentials", "0");
    // Only the first character of UseCredentials is used: "2" or "2x" give 2, "1" gives 1,
    // anything else 0.
    k.UseCredentials = credentials == '1' ? 1 : credentials == '2' ? 2 : 0;
    if (k.UseCredentials == 2) {
        k.RunAsUserName = r.Scrambled("RunAsUserName");
        k.RunAsPassword = r.Scrambled("RunAsPassword");
        k.RunAsDomain = r.Scrambled("RunAsDomain");
    }
    k.LoadProfile = r.TextNot0("LoadProfile", "1");
    k.RunAsInteract = r.TextNot0("RunAsInteract", "1");
    // ServiceCredentials decides 1: set, it turns any UseCredentials into 1 (even 2, after the
    // run-as keys were read); unset, a stored 1 becomes 0 and 2 stays.
    if (r.IntIs1("ServiceCredentials", false))
        k.UseCredentials = 1;
    else if (k.UseCredentials == 1)
        k.UseCredentials = 0;
    char missed = r.FirstChar("MissedEvent", "0");
    // The first character decides: "3" gives 3, "12" gives 1, "7" or empty give 0.
    k.MissedEvent = missed >= '0' && missed <= '3' ? missed - '0' : 0;
    s.IncludeWorkDays = r.IntNot0("IncludeWorkDays", true) ? 1 : 0;
    s.IncludeNonWorkDays = r.IntNot0("IncludeNonWorkDays", true) ? 1 : 0;
    s.IncludeHolidays = r.IntNot0("IncludeHolidays", true) ? 1 : 0;
    s.BetweenDate = r.IntNot0("BetweenDate", false) ? 1 : 0;
    s.BetweenTime = r.IntNot0("BetweenTime", false) ? 1 : 0;
    // The range bounds are read only while their range is on; otherwise the schedule's fields keep
    // the values they had.
    if (s.BetweenDate) {
        r.Decimal("BetweenStartDate", s.BetweenStartDate);
        r.Decimal("BetweenEndDate", s.BetweenEndDate);
    }
    if (s.BetweenTime) {
        r.Decimal("BetweenStartTime", s.BetweenStartTime);
        r.Decimal("BetweenEndTime", s.BetweenEndTime);
    }
    k.MapDrives = r.TextNot0("MapDrives", "0");
    // The [Network] drive list is read only while MapDrives is on, the key matching how
    // WriteEventKeys stores it.
    if (k.MapDrives) k.Drives = TextToDriveList(ini.ReadString(NetworkSection, DrivesKey, ""));
    k.EmailNotification = r.TextNot0("EmailNotification", "0");
    k.NotificationTO = r.Text("NotificationTO");
    k.NotificationStart = r.TextNot0("NotificationStart", "0");
    k.NotificationFinish = r.TextNot0("NotificationFinish", "0");
    k.NotificationCriteriaMatch = r.TextNot0("NotificationCriteriaMatch", "0");
    k.NotificationCriteriaNotMatch = r.TextNot0("NotificationCriteriaNotMatch", "0");
    k.NotificationError = r.TextNot0("NotificationError", "0");
    k.NotificationErrorStart = r.TextNot0("NotificationErrorStart", "0");
    k.NotificationErrorExitCode = r.TextNot0("NotificationErrorExitCode", "0");
    k.NotificationErrorExitCodeCriteria = r.Int("NotificationErrorExitCodeCriteria", 0);
    k.NotificationErrorExitCodeValue = r.Int("NotificationErrorExitCodeValue", 0);
    k.NotificationLogFiles = r.TextNot0("NotificationLogFiles", "0");
    k.StopApplication = r.IntNot0("StopApplication", false);
    if (k.StopApplication) {
        // With StopApplication on, a missing StopTimer reads as "0": no comma, so zero minutes.
        std::string timer = r.Text("StopTimer", "0");
        size_t comma = timer.find(',');
        // Text without a comma is taken as minutes only, leaving StopHours at the reset value 0.
        if (comma == std::string::npos) {
            k.StopMinutes = vcl::StrToIntDef(timer, 0);
        } else {
            // Hours come before the first comma and minutes up to the next one: "1,5,9" gives 1
            // hour and 5 minutes; bad parts read as 0.
            std::string minutes = timer.substr(comma + 1);
            k.StopHours = vcl::StrToIntDef(timer.substr(0, comma), 0);
            k.StopMinutes = vcl::StrToIntDef(minutes.substr(0, minutes.find(',')), 0);
        }
    }
    k.Stop2ndInstance = r.IntNot0("Stop2ndInstance", false);
    // The type keys come last, reusing this reader and the CronType that ReadScheduleKeys put in
    // the schedule.
    ReadTypeKeys(r, s, k);
}

} // namespace scheduler
