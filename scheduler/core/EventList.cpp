#include "core/EventList.h"

#include "core/EventKeys.h"
#include "core/IniSnapshot.h"
#include "core/NextRun.h"

#include "rtl/DateUtils.h"
#include "rtl/Numbers.h"
#include "rtl/Paths.h"
#include "win/IniFiles.h"

#include <thread>

namespace scheduler {

namespace {

constexpr char NeverRunText[] = "01/01/2001 12:00:00";

// One event file's bytes. A file that cannot be opened reads as empty (every
// key its default, as the profile functions give); one too large to hold or
// with a byte-order mark is left to the profile functions.
struct TEventFileText {
    std::string Text;
    bool Profile = false;
};

TEventFileText ReadEventFileText(const std::string& path) {
    TEventFileText file;
    HANDLE handle = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return file;
    LARGE_INTEGER size;
    if (GetFileSizeEx(handle, &size) && size.QuadPart < (64 << 20)) {
        file.Text.resize(static_cast<size_t>(size.QuadPart));
        DWORD read = 0;
        if (!file.Text.empty() &&
            !ReadFile(handle, file.Text.data(), static_cast<DWORD>(file.Text.size()), &read, nullptr))
            read = 0;
        file.Text.resize(read);
    } else {
        file.Profile = true;
    }
    CloseHandle(handle);
    if (HasByteOrderMark(file.Text)) file.Profile = true;
    return file;
}

// The [EventInfo] keys of one event file, read from a single read of the file: a
// list of thousands of events would otherwise open every file once per key.
class TEventFileReader {
  public:
    TEventFileReader(const std::string& path, TEventFileText file) : path_(path), profile_(file.Profile) {
        if (!profile_) snapshot_.SetText(std::move(file.Text));
    }
    explicit TEventFileReader(const std::string& path) : TEventFileReader(path, ReadEventFileText(path)) {}

    std::string Read(const std::string& key, const std::string& def) const {
        return profile_ ? vcl::TIniFile(path_).ReadString(EventInfoSection, key, def)
                        : snapshot_.ReadString(EventInfoSection, key, def);
    }

  private:
    std::string path_;
    TIniSnapshot snapshot_;
    bool profile_ = false;
};

// Reads files on two threads a little ahead of the one that parses them, in
// their order. Each open, size and close is a round trip to the system (under
// Wine to its server); two in flight take little longer than one (more crowd
// each other). The lock and the waits are the system's own: they cost no round
// trip, where a waited event would cost one per file. A side wakes the other
// only when it waits.
class TReadAhead {
  public:
    explicit TReadAhead(std::vector<std::string> paths) : paths_(std::move(paths)), files_(paths_.size()),
                                                          ready_(paths_.size(), 0) {
        // A few files are read in place: threads cost more than they save.
        const unsigned threads = paths_.size() < 8 ? 0 : Threads;
        try {
            for (unsigned t = 0; t < threads; ++t) threads_.emplace_back([this] { Work(); });
        } catch (const std::exception&) {
            // Fewer readers (or none: Take then reads in place) still read every file.
        }
    }
    ~TReadAhead() { Stop(); }
    TReadAhead(const TReadAhead&) = delete;
    TReadAhead& operator=(const TReadAhead&) = delete;

    // The file's bytes; the paths are asked for in their order. A file no
    // reader took yet, or whose read failed, is read here. A path out of that
    // order (rows changed under the caller) stops the readers: it and every
    // later one are read here.
    TEventFileText Take(const std::string& path) {
        const size_t k = taken_;
        if (k >= paths_.size() || paths_[k] != path) {
            if (k < paths_.size()) {
                Stop();
                taken_ = paths_.size();
            }
            return ReadEventFileText(path);
        }
        AcquireSRWLockExclusive(&lock_);
        if (k >= next_) {
            next_ = k + 1; // no reader has it: read here, and no reader will
        } else {
            ++takerWaits_;
            while (ready_[k] == 0) SleepConditionVariableSRW(&done_, &lock_, INFINITE, 0);
            --takerWaits_;
        }
        taken_ = k + 1;
        const bool read = ready_[k] == 1;
        TEventFileText file = std::move(files_[k]);
        const bool wake = readerWaits_ > 0 && next_ < paths_.size() && next_ < taken_ + Ahead;
        ReleaseSRWLockExclusive(&lock_);
        if (wake) WakeAllConditionVariable(&wanted_);
        return read ? std::move(file) : ReadEventFileText(paths_[k]);
    }

  private:
    static constexpr unsigned Threads = 2;
    static constexpr size_t Ahead = 64;

    void Stop() {
        AcquireSRWLockExclusive(&lock_);
        stop_ = true;
        ReleaseSRWLockExclusive(&lock_);
        WakeAllConditionVariable(&wanted_);
        for (std::thread& thread : threads_) thread.join();
        threads_.clear();
    }

    void Work() {
        for (;;) {
            AcquireSRWLockExclusive(&lock_);
            ++readerWaits_;
            while (!stop_ && next_ < paths_.size() && next_ >= taken_ + Ahead)
                SleepConditionVariableSRW(&wanted_, &lock_, INFINITE, 0);
            --readerWaits_;
            if (stop_ || next_ >= paths_.size()) {
                ReleaseSRWLockExclusive(&lock_);
                return;
            }
            const size_t k = next_++;
            ReleaseSRWLockExclusive(&lock_);

            TEventFileText file;
            unsigned char state = 1;
            try {
                file = ReadEventFileText(paths_[k]);
            } catch (const std::exception&) {
                state = 2; // read again in place, where its failure counts
            }
            AcquireSRWLockExclusive(&lock_);
            files_[k] = std::move(file);
            ready_[k] = state;
            const bool wake = takerWaits_ > 0;
            ReleaseSRWLockExclusive(&lock_);
            if (wake) WakeAllConditionVariable(&done_);
        }
    }

    const std::vector<std::string> paths_;
    std::vector<TEventFileText> files_;
    std::vector<unsigned char> ready_; // 0 not yet, 1 read, 2 failed
    size_t next_ = 0;                  // the next file a reader takes
    size_t taken_ = 0;                 // the next path Take expects (only Take's thread moves it)
    bool stop_ = false;
    int readerWaits_ = 0, takerWaits_ = 0;
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE wanted_ = CONDITION_VARIABLE_INIT, done_ = CONDITION_VARIABLE_INIT;
    std::vector<std::thread> threads_;
};

} // namespace

TEventList::TEventList() {
    FileFind1.SearchScope = ssCurrentDir;
    FileFind1.StopOnFirstMatch = false;
    FileFind1.OnMatch = [this](TFileFind& sender, const vcl::TSearchRec& rec, const std::string& path,
                               const std::string& name) { FileFind1Match(sender, rec, path, name); };
}

void TEventList::FileFind1Match(TFileFind& sender, const vcl::TSearchRec& searchRec, const std::string& path,
                                const std::string& fileName) {
    if (Closing) {
        sender.Aborted = true;
        sender.Finished = true;
        return;
    }
    if (searchRec.Attr & vcl::faDirectory) return;
    // The list compares stamps to see which files changed since it read them;
    // with the packed time's two-second steps a file written again just after
    // the list read it would look unchanged.
    FoundFiles.push_back(path + fileName + "|" + std::to_string(searchRec.LastWrite));
}

void TEventList::RunSearch(const std::string& fileName) {
    FoundFiles.clear();
    try {
        FileFind1.FileName = fileName;
        FileFind1.Execute();
    } catch (const std::exception&) {
        FileFind1.Aborted = true;
        FileFind1.Finished = true;
    }
}

void TEventList::FindAllEventFiles() {
    RunSearch(vcl::IncludeTrailingPathDelimiter(EventsDir) + "*.INI");
}

void TEventList::FindEventFiles(const std::string& mask) {
    RunSearch(vcl::IncludeTrailingPathDelimiter(EventsDir) + mask);
}

void TEventList::FindEventFilesIn(const std::string& folder) {
    RunSearch(vcl::IncludeTrailingPathDelimiter(folder) + "*.INI");
    FileFind1.FileName = vcl::IncludeTrailingPathDelimiter(EventsDir) + "*.INI";
}

void TEventList::SplitFoundFile(const std::string& line, std::string& path, std::string& stamp) {
    size_t bar = line.find('|');
    path = line.substr(0, bar);
    stamp = bar == std::string::npos ? "" : line.substr(bar + 1);
}

void TEventList::DeleteUnlessRunNow(const std::string& runNowFlag, const std::string& path) const {
    if (runNowFlag == "1") return;
    vcl::DeleteFile(path);
    if (NotifyRunner) NotifyRunner();
}

bool TEventList::FillEventRows(bool all) {
    if (Closing) return true;
    bool complete = true;
    const std::string folder = vcl::IncludeTrailingPathDelimiter(EventsDir);
    std::vector<std::string> paths;
    for (const TEventInfo& row : EventRows)
        if (!row.Current) paths.push_back(folder + row.FileName);
    TReadAhead files(std::move(paths));
    for (size_t index = 0; index < EventRows.size() && !Closing; ++index) {
        TEventInfo& row = EventRows[index];
        if (row.Current) continue;
        try {
            // A file gone since the search reads as empty: no CronType, no row.
            // Rows changed under the pass (messages let through by the runner's
            // notification) put the reads out of step: the rest are read here.
            const std::string path = folder + row.FileName;
            const TEventFileReader file(path, files.Take(path));
            auto read = [&](const std::string& key, const std::string& def) { return file.Read(key, def); };
            std::string cronID = read("CronID", "0");
            std::string cronType = read("CronType", "99");
            std::string repeatType = read("RepeatType", "99");
            if (cronType == "99" || repeatType == "98") continue;
            std::string exTime = read("ExTime", NeverRunText);
            std::string taskName = read("TaskName", "");
            std::string position = read("Position", "998");
            std::string ownerName = read("OwnerName", "");
            std::string enabled = read("Enabled", "1");
            std::string lastSuccess = read("LastSuccess", "1");
            if (lastSuccess.empty()) lastSuccess = "1";
            std::string sectionRef = read("SectionRef", "0");
            if (sectionRef.empty()) sectionRef = "0";

            std::string caption = ListTypeCaption(cronType);
            std::string lastRun, nextRun;
            if (!caption.empty()) {
                try {
                    lastRun = FormatStoredDate(exTime, true);
                    nextRun = FormatStoredDate(NextRunFromKeys(read, vcl::Now(), Days), true);
                } catch (const std::exception&) {
                }
            }

            if (caption.empty()) {
                row.Current = 1;
            } else {
                row.CronID = cronID;
                row.TypeName = caption;
                row.CronType = vcl::IntToStr(vcl::StrToIntDef(cronType, 1));
                row.TaskName = taskName;
                row.LastRun = lastRun;
                row.NextRun = nextRun;
                row.Position = position;
                row.RepeatType = repeatType;
                row.OwnerName = ownerName;
                row.Enabled = enabled;
                row.LastSuccess = lastSuccess;
                row.SectionRef = sectionRef;
                row.Current = 0;
            }
            // Last, since telling the runner may let messages through.
            if (IsInternalCronType(cronType)) DeleteUnlessRunNow(read("RunNowFlag", "0"), path);
        } catch (const std::exception&) {
            // One file that cannot be read must not keep the others from the list.
            if (index < EventRows.size()) EventRows[index].Current = 1;
        }
        if (!all && index > 50) {
            complete = false;
            break;
        }
    }
    FoundFiles.clear();
    return complete;
}

void TEventList::LoadEventRowsForPicker() {
    if (Closing) return;
    FindAllEventFiles();
    // The runner notification may let messages through: walk a copy of the lines.
    const std::vector<std::string> found = FoundFiles;
    for (const std::string& line : found) {
        if (Closing) break;
        try {
            std::string path, stamp;
            SplitFoundFile(line, path, stamp);
            if (!vcl::FileExists(path)) continue;
            const TEventFileReader file(path);
            auto read = [&](const std::string& key, const std::string& def) { return file.Read(key, def); };
            TEventInfo row;
            row.CronID = read("CronID", "0");
            row.CronType = read("CronType", "99");
            row.RepeatType = read("RepeatType", "99");
            row.LastSuccess = read("LastSuccess", "1");
            row.SectionRef = read("SectionRef", "0");
            if (row.SectionRef.empty()) row.SectionRef = "0";
            if (row.CronType == "99" || row.RepeatType == "98") continue;
            row.TaskName = read("TaskName", "");
            row.TypeName = ListTypeCaption(row.CronType);
            if (IsInternalCronType(row.CronType)) DeleteUnlessRunNow(read("RunNowFlag", "0"), path);
            if (row.TypeName.empty()) continue;
            row.FileName = vcl::ExtractFileName(path);
            row.FileStamp = stamp;
            EventRows.push_back(std::move(row));
        } catch (const std::exception&) {
            // As in the list: the next file is read all the same.
        }
    }
    FoundFiles.clear();
}

} // namespace scheduler
