#include "core/EventList.h"

#include "core/EventKeys.h"
#include "core/IniSnapshot.h"
#include "core/NextRun.h"

#include "rtl/DateUtils.h"
#include "rtl/Numbers.h"
#include "rtl/Paths.h"
#include "win/IniFiles.h"

namespace scheduler {

namespace {

constexpr char NeverRunText[] = "01/01/2001 12:00:00";

// The [EventInfo] keys of one event file, read from a single read of the file: a
// list of thousands of events would otherwise open every file once per key. A
// file that cannot be read gives every default, as the profile functions do; one
// with a byte-order mark is left to them.
class TEventFileReader {
  public:
    explicit TEventFileReader(const std::string& path) : path_(path) {
        std::string text;
        HANDLE file =
            CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) return;
        LARGE_INTEGER size;
        if (GetFileSizeEx(file, &size) && size.QuadPart < (64 << 20)) {
            text.resize(static_cast<size_t>(size.QuadPart));
            DWORD read = 0;
            if (!text.empty() &&
                !ReadFile(file, text.data(), static_cast<DWORD>(text.size()), &read, nullptr))
                read = 0;
            text.resize(read);
        } else {
            profile_ = true; // too large to hold: ask the system key by key
        }
        CloseHandle(file);
        if (HasByteOrderMark(text)) profile_ = true;
        if (!profile_) snapshot_.SetText(std::move(text));
    }

    std::string Read(const std::string& key, const std::string& def) const {
        return profile_ ? vcl::TIniFile(path_).ReadString(EventInfoSection, key, def)
                        : snapshot_.ReadString(EventInfoSection, key, def);
    }

  private:
    std::string path_;
    TIniSnapshot snapshot_;
    bool profile_ = false;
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
    for (size_t index = 0; index < EventRows.size() && !Closing; ++index) {
        TEventInfo& row = EventRows[index];
        if (row.Current) continue;
        try {
            // A file gone since the search reads as empty: no CronType, no row.
            const std::string path = folder + row.FileName;
            const TEventFileReader file(path);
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
