#include "core/EventStore.h"

#include "core/AppGlobal.h"
#include "core/WholeFiles.h"
#include "core/ScheduleTypes.h"
#include "core/StoredForms.h"
#include "core/mkinifiles.h"
#include "core/ProfileFile.h"

#include "rtl/Numbers.h"
#include "rtl/Paths.h"
#include "rtl/Strings.h"
#include "win/Files.h"
#include "win/IniFiles.h"

#include <windows.h>

namespace scheduler {

namespace {

// An event file's content, read whole once, answering as the profile functions
// answer on the file: in memory, or, for content they decode themselves, by
// them on a copy in the temporary folder (never beside the event, where the
// list and the runner look). Only read.
class LoadedIni : public TIniContent {
  public:
    // Raises vcl::EFCreateError when the copy cannot be made.
    explicit LoadedIni(std::string bytes) {
        if (ProfileReadsBytesAsTheyStand(bytes)) {
            text_.SetText(std::move(bytes));
            return;
        }
        char folder[MAX_PATH], name[MAX_PATH];
        DWORD length = GetTempPathA(sizeof folder, folder);
        if (length == 0 || length >= sizeof folder || !GetTempFileNameA(folder, "evt", 0, name))
            throw vcl::EFCreateError("Cannot create a copy of the event file");
        if (!WriteCopyFile(name, bytes)) {
            DeleteFileA(name); // GetTempFileName made it
            throw vcl::EFCreateError("Cannot write a copy of the event file");
        }
        copy_ = name;
    }
    ~LoadedIni() override {
        if (!copy_.empty()) DeleteFileA(copy_.c_str());
    }
    LoadedIni(const LoadedIni&) = delete;
    LoadedIni& operator=(const LoadedIni&) = delete;

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) override {
        return copy_.empty() ? text_.ReadWholeString(section, key, def)
                             : ReadWholeProfileString(copy_, section, key, def);
    }
    void WriteString(const std::string&, const std::string&, const std::string&) override {
        throw vcl::EFCreateError("A loaded event is not written");
    }
    void EraseSection(const std::string&) override {
        throw vcl::EFCreateError("A loaded event is not written");
    }
    void UpdateFile() override {}

  private:
    TIniSnapshot text_;
    std::string copy_;
};

// The event file read whole, or none and why not (Missing, Writing, Refused).
std::unique_ptr<TIniContent> LoadWhole(const std::string& path, unsigned waitMs, TCommitError& error) {
    std::string bytes;
    bool readOnly = false;
    error = ReadFileWhole(path, bytes, readOnly, GetTickCount(), waitMs);
    if (error != TCommitError::None) return nullptr;
    try {
        return std::make_unique<LoadedIni>(std::move(bytes));
    } catch (const std::exception&) {
        error = TCommitError::Refused;
        return nullptr;
    }
}

// The whole-file writer of the fallback save on content held in memory; it
// never erases a section.
class WholeFileIni : public TIniContent {
  public:
    explicit WholeFileIni(const std::string& bytes) : ini_("") { ini_.SetText(bytes); }
    const TMKIniFile& File() const { return ini_; }

    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) override {
        return ini_.ReadString(section, key, def);
    }
    void WriteString(const std::string& section, const std::string& key, const std::string& value) override {
        ini_.WriteString(section, key, value);
    }
    void EraseSection(const std::string&) override {}
    void UpdateFile() override {}

  private:
    TMKIniFile ini_;
};

std::string CronIDLogText(vcl::TDateTime cronID) {
    try {
        return DateTimeToStoredText(cronID);
    } catch (const std::exception&) {
        return vcl::FloatToStr(cronID);
    }
}

vcl::TDateTime WholeSecond(vcl::TDateTime value) {
    int year, month, day, hour, min, sec, msec;
    vcl::DecodeDateTime(value, year, month, day, hour, min, sec, msec);
    return vcl::EncodeDateTime(year, month, day, hour, min, sec, 0);
}

} // namespace

std::string TEventStore::EventFilePath(vcl::TDateTime cronID) const {
    return EventFileNamePath(CronIDToFileName(cronID) + ".INI");
}

std::string TEventStore::EventFileNamePath(const std::string& fileName) const {
    return vcl::IncludeTrailingPathDelimiter(EventsDir) + fileName;
}

vcl::TDateTime TEventStore::FreeCronID(vcl::TDateTime wanted) const {
    vcl::TDateTime cronID = WholeSecond(wanted);
    // Creating the file is the reservation: another scheduler process saving in the
    // same second finds it taken and moves on. A day's worth of seconds is far more
    // than any folder holds names for.
    for (int step = 0; step < 86400; ++step) {
        HANDLE file =
            CreateFileA(EventFilePath(cronID).c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                        nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file != INVALID_HANDLE_VALUE) {
            CloseHandle(file);
            break;
        }
        DWORD error = GetLastError();
        // Another failure (no Events folder) is for the write to report.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) break;
        cronID = WholeSecond(cronID + 1 / vcl::SecsPerDay);
    }
    givenIdentity_ = cronID;
    return cronID;
}

void TEventStore::DropEmptyReservation(const std::string& path) const {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) && data.nFileSizeLow == 0 &&
        data.nFileSizeHigh == 0 && !(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        DeleteFileA(path.c_str());
}

std::unique_ptr<TIniContent> TEventStore::LoadEvent(const std::string& path) const {
    LastReadPath = path;
    return LoadWhole(path, ReadWaitMs, LastReadError);
}

bool TEventStore::ReadSchedule(vcl::TDateTime cronID, TScheduleRec& schedule) const {
    std::string path = EventFilePath(cronID);
    std::unique_ptr<TIniContent> ini = LoadEvent(path);
    if (!ini) {
        if (LastReadError == TCommitError::Missing) schedule.CronID = 0;
        return false;
    }
    try {
        schedule.FileName = vcl::ExtractFileName(path);
        ReadScheduleKeys(*ini, schedule);
    } catch (const std::exception&) {
    }
    return true;
}

bool TEventStore::ReadEventFile(vcl::TDateTime cronID, TScheduleRec& schedule, TEventKeys& keys) const {
    std::string path = EventFilePath(cronID);
    std::unique_ptr<TIniContent> ini = LoadEvent(path);
    if (!ini) {
        if (LastReadError == TCommitError::Missing) schedule.CronID = 0;
        return false;
    }
    try {
        schedule.FileName = vcl::ExtractFileName(path);
        if (!ReadScheduleKeys(*ini, schedule)) return true;
        ReadOtherKeys(*ini, schedule, keys);
    } catch (const std::exception&) {
        return true;
    }
    if (RefersToEvent(schedule.CronType)) {
        std::string reference = keys.RunTaskFileName.empty() ? keys.RunTask1 : keys.RunTaskFileName;
        keys.RunTaskFileName = ResolveEventFileName(reference);
        if (keys.RunTaskFileName.empty()) keys.RunTask1.clear();
    }
    if (keys.MapDrives && keys.Drives.empty() && OsVersionCode >= 60)
        keys.Drives = TextToDriveList(PreferenceDrives);
    return true;
}

bool TEventStore::GetRecord(vcl::TDateTime cronID, TScheduleRec& schedule, TEventKeys& keys) const {
    bool found = ReadEventFile(cronID, schedule, keys);
    if (!found) AdvancedLog("GetRecord Failed=" + EventFilePath(cronID));
    return found;
}

void TEventStore::PrepareIdentity(vcl::TDateTime cronID, TScheduleRec& schedule) const {
    if (cronID != schedule.CronID) {
        schedule.CronID = cronID;
        schedule.FileName.clear();
    }
    if (schedule.CronID == 0) schedule.CronID = FreeCronID(vcl::Now());
    if (schedule.FileName.empty()) schedule.FileName = CronIDToFileName(schedule.CronID) + ".INI";
}

std::string TEventStore::WriteWith(TIniContent& ini, TScheduleRec& schedule, const TEventKeys& keys,
                                   bool mainWriter) const {
    TEventWriteSettings settings;
    settings.OwnerName = UserName;
    int sectionRef;
    if (NewEventMode && vcl::TryStrToInt(NewSectionRef, sectionRef) && sectionRef > 1000)
        settings.SectionRef = vcl::IntToStr(sectionRef);
    settings.EraseExecution = mainWriter;
    WriteEventKeys(ini, schedule, keys, settings);
    if (schedule.RepeatType == rtOnShutdown && SaveShutdownPreferences) SaveShutdownPreferences();
    return EventFilePath(schedule.CronID);
}

// Other processes read and save the same file at any moment, and this one may be
// ended half-way: the new content is made in memory, its identity checked
// there, and only a whole, checked copy replaces the file, in this writer's
// turn on it.
TEventStore::TWriteOutcome TEventStore::WriteWhole(TScheduleRec& schedule, const TEventKeys& keys,
                                                   bool mainWriter) const {
    const std::string path = EventFilePath(schedule.CronID);
    // A writer that kept the file past one wait is not waited for again in this save.
    const unsigned wait = turnMissed_ ? 0 : FileTurnWaitMs;
    bool rejected = false;
    TCommitResult result;
    if (mainWriter) {
        TWholeFileChange change;
        change.WaitMs = wait;
        change.Write = [&](TIniContent& ini) {
            std::unique_ptr<TIniContent> wrapped = WrapIni ? WrapIni(ini) : nullptr;
            WriteWith(wrapped ? *wrapped : ini, schedule, keys, true);
        };
        change.Accept = HoldsEventIdentity;
        // An event saved before is never saved onto an empty file: that would
        // lose the keys the save does not write (its section, its place in
        // the list) without a word.
        change.RefuseEmpty = schedule.CronID != givenIdentity_;
        result = ChangeFileWhole(path, change, &rejected);
    } else {
        result = WriteWholeFile(path, schedule, keys, wait, rejected);
    }
    if (result) return TWriteOutcome::Written;
    if (result.Error == TCommitError::Held || result.Error == TCommitError::Writing) turnMissed_ = true;
    if (rejected) {
        // The copy without its identity never reached the disk.
        AdvancedLog("Error - Delete Corrupt Event File");
        LastSaveError = TCommitError::Refused;
        return TWriteOutcome::NoIdentity;
    }
    LastSaveError = result.Error;
    return TWriteOutcome::Failed;
}

// The whole-file writer keeps its own rules; its content is put in place and
// checked as the main writer's is.
TCommitResult TEventStore::WriteWholeFile(const std::string& path, TScheduleRec& schedule,
                                          const TEventKeys& keys, unsigned waitMs, bool& rejected) const {
    rejected = false;
    const DWORD start = GetTickCount();
    TFileTurn turn(path, waitMs);
    if (!turn.Taken()) return {TCommitError::Held};
    std::string bytes;
    bool readOnly = false;
    const TCommitError read = ReadFileWhole(path, bytes, readOnly, start, waitMs);
    if (read != TCommitError::None && read != TCommitError::Missing) return {read};
    if (readOnly) return {TCommitError::ReadOnly};
    if (read == TCommitError::None && bytes.empty() && schedule.CronID != givenIdentity_)
        return {TCommitError::Empty};
    WholeFileIni ini(bytes);
    try {
        WriteWith(ini, schedule, keys, false);
    } catch (const std::exception&) {
        return {TCommitError::Refused};
    }
    LoadedIni written(ini.File().Text());
    if (!HoldsEventIdentity(written)) {
        rejected = true;
        return {TCommitError::Refused};
    }
    if (!ini.File().Modified()) return {};
    return CommitFileBytes(path, ini.File().Text());
}

std::string TEventStore::WriteEventFile(vcl::TDateTime cronID, TScheduleRec& schedule,
                                        const TEventKeys& keys) const {
    PrepareIdentity(cronID, schedule);
    switch (WriteWhole(schedule, keys, true)) {
    case TWriteOutcome::Written:
        return EventFilePath(schedule.CronID);
    case TWriteOutcome::NoIdentity:
        return "";
    case TWriteOutcome::Failed:
        break;
    }
    // Under the identity written: a new event's, not the 0 it came with.
    SystemLog("Error Saving Record Data: " + CronIDLogText(schedule.CronID));
    SystemLog("Trying Alternate Save Routine: " + CronIDLogText(schedule.CronID));
    // The fallback completes the same file, so it keeps the identity just given.
    return WriteAlternate(schedule, keys);
}

std::string TEventStore::WriteEventFileAlternate(vcl::TDateTime cronID, TScheduleRec& schedule,
                                                 const TEventKeys& keys) const {
    PrepareIdentity(cronID, schedule);
    return WriteAlternate(schedule, keys);
}

std::string TEventStore::WriteAlternate(TScheduleRec& schedule, const TEventKeys& keys) const {
    switch (WriteWhole(schedule, keys, false)) {
    case TWriteOutcome::Written:
        return EventFilePath(schedule.CronID);
    case TWriteOutcome::NoIdentity:
        return "";
    case TWriteOutcome::Failed:
        break;
    }
    SystemLog("Error Saving Record Data ALTERNATE: " + CronIDLogText(schedule.CronID));
    return "";
}

bool TEventStore::HasCronID(const std::string& path) {
    TCommitError error;
    std::unique_ptr<TIniContent> ini = path.empty() ? nullptr : LoadWhole(path, FileTurnWaitMs, error);
    return ini && HoldsEventIdentity(*ini);
}

void TEventStore::DeleteCorruptEventFile(const std::string& path) const {
    if (!path.empty() && vcl::DeleteFile(path)) AdvancedLog("Error - Delete Corrupt Event File");
}

bool TEventStore::SaveEvent(vcl::TDateTime cronID, TScheduleRec& schedule, const TEventKeys& keys,
                            bool notify) const {
    turnMissed_ = false;
    // The identity was checked on the copy before it replaced the file: the file
    // itself may already be another process's newer save, which is left alone.
    std::string path = WriteEventFile(cronID, schedule, keys);
    if (path.empty()) {
        // A name reserved for a write that failed must not stay behind as an
        // empty file; an event saved before keeps its file, whatever it holds now.
        if (schedule.CronID == givenIdentity_) DropEmptyReservation(EventFilePath(schedule.CronID));
        path = WriteEventFile(cronID, schedule, keys);
        if (path.empty() && schedule.CronID == givenIdentity_)
            DropEmptyReservation(EventFilePath(schedule.CronID));
    }
    bool saved = !path.empty();
    if (saved) {
        LastSaveError = TCommitError::None;
        // From now on the event holds its identity, and a save needs it.
        if (schedule.CronID == givenIdentity_) givenIdentity_ = 0;
    }
    bool prefsSaved = SaveChangedPreferences && SaveChangedPreferences();
    if (!prefsSaved && notify) Notify();
    return saved;
}

bool TEventStore::SaveNewEvent(vcl::TDateTime moment, TScheduleRec& schedule, const TEventKeys& keys,
                               bool notify) const {
    schedule.CronID = FreeCronID(moment);
    schedule.FileName = CronIDToFileName(schedule.CronID) + ".INI";
    return SaveEvent(schedule.CronID, schedule, keys, notify);
}

bool TEventStore::SaveAsNewEvent(TScheduleRec& schedule, const TEventKeys& keys) const {
    return SaveNewEvent(vcl::Now() + vcl::EncodeTime(0, 1, 0, 0), schedule, keys, true);
}

bool TEventStore::SaveSnoozedCopy(TScheduleRec& schedule, TEventKeys& keys, int snoozeMinutes) const {
    vcl::TDateTime now = vcl::Now();
    int year, month, day, hour, min, sec, msec;
    vcl::DecodeDateTime(now + snoozeMinutes / vcl::MinsPerDay, year, month, day, hour, min, sec, msec);
    // A one-shot reminder code would show the copy at once: the copy is a plain Once event.
    schedule.RepeatType = rtOnce;
    schedule.Date = vcl::EncodeDate(year, month, day);
    schedule.TimeHH = static_cast<uint8_t>(hour);
    schedule.TimeMM = static_cast<uint8_t>(min);
    schedule.Executed = 0;
    schedule.ExTime = NeverRunTime;
    if (schedule.TaskName.find("Snoozed") == std::string::npos) schedule.TaskName += "(Snoozed)";
    keys.AutoDelete = true;
    return SaveNewEvent(now, schedule, keys, true);
}

TCommitResult TEventStore::WriteEventEnabled(vcl::TDateTime cronID, bool enable, bool notify) const {
    TCommitResult result{TCommitError::Refused};
    try {
        std::vector<std::pair<std::string, std::string>> values = {{"Enabled", enable ? "1" : "0"},
                                                                   {"NextRun", ""}};
        if (enable) values.emplace_back("CriteriaMatch", "0");
        result = WriteEventFileKeys(EventFilePath(cronID), values);
    } catch (const std::exception&) {
    }
    if (notify) Notify();
    return result;
}

TCommitResult TEventStore::WriteRepeatType(uint8_t value, vcl::TDateTime cronID,
                                           TScheduleRec& schedule) const {
    TCommitResult result{TCommitError::Refused};
    try {
        result = WriteEventFileKeys(EventFilePath(cronID), {{"RepeatType", vcl::IntToStr(value)}});
        if (result) schedule.RepeatType = value;
    } catch (const std::exception&) {
    }
    return result;
}

TCommitResult TEventStore::WriteKeepRunNow(uint8_t value, vcl::TDateTime cronID,
                                           TScheduleRec& schedule) const {
    TCommitResult result{TCommitError::Refused};
    try {
        result = WriteEventFileKeys(EventFilePath(cronID), {{"KeepRunNow", vcl::IntToStr(value)}});
        if (result) schedule.KeepRunNow = value;
    } catch (const std::exception&) {
    }
    return result;
}

void TEventStore::ReadEventNameAndType(const std::string& fileName, std::string& title,
                                       std::string& cronType) const {
    if (std::unique_ptr<TIniContent> ini = LoadEvent(EventFileNamePath(fileName))) {
        title = ini->ReadString(EventInfoSection, "TaskName", "");
        cronType = ini->ReadString(EventInfoSection, "CronType", "");
    }
}

bool TEventStore::ReadEventKeys(const std::string& fileName, std::vector<std::string>& texts) const {
    std::unique_ptr<TIniContent> ini = LoadEvent(EventFileNamePath(fileName));
    if (!ini) return false;
    for (auto& text : texts)
        if (!text.empty()) text = ini->ReadString(EventInfoSection, text, "");
    return true;
}

std::string TEventStore::ReadCronID(const std::string& fileName) const {
    std::string name = fileName;
    if (name.size() < 4 || name[name.size() - 4] != '.') name += ".INI";
    std::unique_ptr<TIniContent> ini = LoadEvent(EventFileNamePath(name));
    return ini ? ini->ReadString(EventInfoSection, "CronID", "") : "";
}

std::string TEventStore::ResolveEventFileName(const std::string& reference) const {
    if (!reference.empty() && vcl::FileExists(EventFileNamePath(reference))) return reference;
    std::string name = CronTextToFileName(reference) + ".INI";
    return vcl::FileExists(EventFileNamePath(name)) ? name : "";
}

std::string TEventStore::RunTaskCaption(const std::string& fileName) const {
    if (fileName.empty()) return "(none)";
    std::string title, cronType;
    ReadEventNameAndType(fileName, title, cronType);
    return CronTypeShortName(vcl::StrToIntDef(cronType, ctNone)) + ": " + title;
}

void TEventStore::DeleteEvent(vcl::TDateTime cronID) const {
    std::string path = EventFilePath(cronID);
    if (vcl::FileExists(path)) vcl::DeleteFile(path);
    Notify();
}

void TEventStore::DeleteEventAndLog(const std::string& fileName) const {
    std::string path = EventFileNamePath(fileName);
    if (vcl::FileExists(path) && !vcl::DeleteFile(path)) return;
    std::string log = path + EventLogSuffix;
    if (vcl::FileExists(log)) vcl::DeleteFile(log);
}

void TEventStore::DeleteUnlessRunNow(vcl::TDateTime cronID) const {
    // A file that cannot be read whole is kept: it may be marked.
    std::unique_ptr<TIniContent> ini = LoadEvent(EventFilePath(cronID));
    if (ini && ini->ReadString(EventInfoSection, "RunNowFlag", "0") != "1") DeleteEvent(cronID);
}

void TEventStore::Notify() const {
    if (NotifyRunner) NotifyRunner();
}

void TEventStore::SystemLog(const std::string& text) const {
    if (Logs) Logs->WriteSystemLog(text);
}

void TEventStore::AdvancedLog(const std::string& text) const {
    if (Logs) Logs->WriteAdvancedLog(text);
}

} // namespace scheduler
