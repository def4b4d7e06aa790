// scheduler: loading the event list (search, every file read, next runs) against
// reading the same files' bytes. The ratio is what counts.
#include "Bench.h"

#include "core/EventList.h"
#include "core/StoredForms.h"

#include "rtl/DateUtils.h"
#include "rtl/Paths.h"
#include "win/Files.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace {

// An event file as the editor writes it: the common keys, then a program's.
std::string EventText(int i, vcl::TDateTime cronID) {
    const int types[] = {0, 1, 1, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13};
    const int schedules[] = {0, 1, 2, 3, 5, 6, 7, 8, 16, 17, 10, 3, 2};
    const int cronType = types[i % 13];
    const int repeatType = schedules[(i / 13) % 13];
    std::string t = "[EventInfo]\r\n";
    auto key = [&](const char* name, const std::string& value) {
        t += std::string(name) + "=" + value + "\r\n";
    };
    key("CronID", scheduler::DateTimeToStoredText(cronID));
    key("CronType", std::to_string(cronType));
    key("RepeatType", std::to_string(repeatType));
    key("KeepRunNow", "99");
    key("Date", "15/06/25");
    key("TimeHH", std::to_string(i % 24));
    key("TimeMM", std::to_string(i % 60));
    key("MultiDays", "31");
    key("MultiHoursAM", "0");
    key("MultiHoursPM", "0");
    key("MultiMins", "0");
    key("MonthDays", "");
    key("TaskName", "Station job " + std::to_string(i));
    key("Executed", "0");
    key("Enabled", i % 10 ? "1" : "0");
    key("ExTime", "11/03/25 08:05:00");
    key("MultiMonths", "4095");
    key("SelectedDays", "1,15");
    key("SelectedHours", "01,07,13,19");
    key("SelectedMins", "01,16,31,46");
    for (const char* name : {"DateType", "TimeType", "MonthRepeatType", "HoursRepeatType", "MinsRepeatType"})
        key(name, i % 2 ? "1" : "0");
    for (const char* name : {"SpecialMonth1", "SpecialMonth2", "HoursDropDown", "MinutesDropDown"})
        key(name, "0");
    key("IdleMins", "1");
    key("LaunchDelay", "0");
    key("OwnerName", "observer");
    key("StartDate", "01/01/25");
    key("EveryXDays", "14");
    key("NextRun", "");
    key("LastSuccess", "1");
    key("SectionRef", "0");
    for (const char* name : {"AutoDelete",
                             "RunUserOnly",
                             "UseCredentials",
                             "MissedEvent",
                             "MapDrives",
                             "EmailNotification",
                             "NotificationStart",
                             "NotificationFinish",
                             "NotificationCriteriaMatch",
                             "NotificationCriteriaNotMatch",
                             "NotificationError",
                             "NotificationErrorStart",
                             "NotificationErrorExitCode",
                             "NotificationErrorExitCodeCriteria",
                             "NotificationErrorExitCodeValue",
                             "NotificationLogFiles",
                             "BetweenDate",
                             "BetweenTime",
                             "StopApplication",
                             "Stop2ndInstance"})
        key(name, "0");
    for (const char* name : {"RunLoggedOn", "RunLoggedOff", "LoadProfile", "RunAsInteract", "IncludeWorkDays",
                             "IncludeNonWorkDays", "IncludeHolidays"})
        key(name, "1");
    for (const char* name :
         {"RunUserName", "RunAsUserName", "RunAsPassword", "RunAsDomain", "NotificationTO"})
        key(name, "");
    key("ServiceCredentials", "0");
    key("StopTimer", "0,0");
    key("ProgramName", "\"C:\\SORVANTA-01\\Tools\\makecurves.bat\"");
    key("Params", "\"/day /upload\"");
    key("WorkingDir", "\"C:\\SORVANTA-01\\Tools\"");
    key("SendKeys", "");
    key("Action2", "3");
    key("RunTask1", "");
    key("RunTaskFileName", "");
    key("Subject", "Check the receiver~~Look at the day's light curves~~");
    return t;
}

void LoadList(int count) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("station_bench_events_" + std::to_string(count));
    fs::remove_all(dir);
    fs::create_directories(dir);
    // One file per event, named from its CronID as the editor names them (two
    // CronIDs can share a name: the later one moves on).
    const vcl::TDateTime first = vcl::EncodeDateTime(2024, 1, 1, 0, 0, 0, 0);
    std::set<std::string> names;
    std::size_t bytes = 0;
    for (int i = 0, k = 0; i < count; ++k) {
        vcl::TDateTime cronID = first + k * (61 / 86400.0);
        std::string name = scheduler::CronIDToFileName(cronID) + ".INI";
        if (!names.insert(name).second) continue;
        std::string text = EventText(i++, cronID);
        bytes += text.size();
        std::ofstream(dir / name, std::ios::binary) << text;
    }
    const std::string folder = dir.string();

    std::size_t sink = 0;
    double raw = bench::Seconds([&] {
        std::vector<char> buffer(1 << 16);
        vcl::TSearchRec rec;
        if (vcl::FindFirst(folder + "\\*.INI", vcl::faAnyFile, rec) != 0) return;
        do {
            std::FILE* f = std::fopen((folder + "\\" + rec.Name).c_str(), "rb");
            if (!f) continue;
            std::size_t n;
            while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
                sink += n;
            std::fclose(f);
        } while (vcl::FindNext(rec) == 0);
        vcl::FindClose(rec);
    });

    std::size_t shown = 0;
    double load = bench::Seconds([&] {
        scheduler::TEventList list;
        list.EventsDir = folder;
        list.FindAllEventFiles();
        for (const std::string& line : list.FoundFiles) {
            std::string path, stamp;
            scheduler::TEventList::SplitFoundFile(line, path, stamp);
            scheduler::TEventInfo row;
            row.FileName = vcl::ExtractFileName(path);
            row.FileStamp = stamp;
            list.EventRows.push_back(row);
        }
        list.FillEventRows(true);
        shown = 0;
        for (const auto& row : list.EventRows)
            shown += !row.TypeName.empty();
    });

    std::printf("  %d event files, %.1f MB: read bytes %.3f s, load list %.3f s (%zu rows), ratio %.1f\n",
                count, bytes / 1e6, raw, load, shown, load / raw);
    if (sink == 0) std::printf("  (nothing read)\n");
    fs::remove_all(dir);
}

} // namespace

STATION_BENCH("scheduler: load a list of 1,000 events") {
    LoadList(1000);
}

STATION_BENCH("scheduler: load a list of 10,000 events") {
    LoadList(10000);
}
