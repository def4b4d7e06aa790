// Event files for the list benchmarks: a folder of event files as the editor
// writes them, named from their CronIDs.
#pragma once

#include "core/StoredForms.h"

#include "rtl/DateUtils.h"
#include "win/Files.h"

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace bench {

// An event file as the editor writes it: the common keys, then a program's.
inline std::string EventText(int i, vcl::TDateTime cronID) {
    // types is indexed by i mod 13 and schedules by (i / 13) mod 13, so the CronType and
    // RepeatType pairs recur every 169 events. For example, i = 14 gives CronType 1 and RepeatType
    // 1.
    const int types[] = {0, 1, 1, 1, 2, 3, 7, 8, 9, 10, 11, 12, 13};
    const int schedules[] = {0, 1, 2, 3, 5, 6, 7, 8, 16, 17, 10, 3, 2};
    const int cronType = types[i % 13];
    const int repeatType = schedules[(i / 13) % 13];
    std::string t = "[EventInfo]\r\n";
    // Each key appends name=value and a CRLF; an empty value still writes "name=".
    auto key = [&](const char* name, const std::string& value) {
        t += std::string(name) + "=" + value + "\r\n";
    };
    // The stored CronID comes from the same cronID the caller builds the file name from, so the
    // key and the name agree.
    key("CronID", scheduler::DateTimeToStoredText(cronID));
    key("CronType", std::to_string(cronType));
    key("RepeatType", std::to_string(repeatType));
    key("KeepRunNow", "99");
    key("Date", "15/06/25");
    // Hour and minute are i mod 24 and i mod 60; for example, i = 75 gives 3 and 15.
    key("TimeHH", std::to_string(i % 24));
    key("TimeMM", std::to_string(i % 60));
    key("MultiDays", "31");
    key("MultiHoursAM", "0");
    key("MultiHoursPM", "0");
    key("MultiMins", "0");
    key("MonthDays", "");
    key("TaskName", "Station job " + std::to_string(i));
    key("Executed", "0");
    // Every i divisible by 10, i = 0 included, writes an event with Enabled=0.
    key("Enabled", i % 10 ? "1" : "0");
    key("ExTime", "11/03/25 08:05:00");
    key("MultiMonths", "4095");
    key("SelectedDays", "1,15");
    key("SelectedHours", "01,07,13,19");
    key("SelectedMins", "01,16,31,46");
    // Odd i writes 1 for these five keys and even i writes 0.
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
    // The double quotes are part of the stored values.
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

// A fresh folder of count event files; bytes gets their total size.
inline std::filesystem::path WriteEventFolder(const std::string& name, int count, std::size_t& bytes) {
    namespace fs = std::filesystem;
    // The folder is removed and made again, so it holds only the files written below.
    fs::path dir = fs::temp_directory_path() / name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    // One file per event, named from its CronID as the editor names them (two
    // CronIDs can share a name: the later one moves on).
    const vcl::TDateTime first = vcl::EncodeDateTime(2024, 1, 1, 0, 0, 0, 0);
    std::set<std::string> names;
    bytes = 0;
    // i counts files written and k counts CronIDs tried, each one 61/86400.0 later than the last.
    // On a name collision k moves on but i does not, so the loop ends with exactly count files.
    for (int i = 0, k = 0; i < count; ++k) {
        vcl::TDateTime cronID = first + k * (61 / 86400.0);
        std::string file = scheduler::CronIDToFileName(cronID) + ".INI";
        // A name already taken is skipped before i advances, so event number i is written under
        // the next CronID that gives a new name.
        if (!names.insert(file).second) continue;
        std::string text = EventText(i++, cronID);
        bytes += text.size();
        // The temporary ofstream is destroyed at the end of the statement, which closes the file
        // before the next one is written.
        std::ofstream(dir / file, std::ios::binary) << text;
    }
    return dir;
}

// Reads every event file of the folder raw, as the yardstick of the loaders;
// the bytes read.
inline std::size_t ReadEventFolderRaw(const std::string& folder) {
    std::size_t bytes = 0;
    std::vector<char> buffer(1 << 16);
    vcl::TSearchRec rec;
    // A nonzero FindFirst result returns 0 at once, without calling FindClose.
    if (vcl::FindFirst(folder + "\\*.INI", vcl::faAnyFile, rec) != 0) return 0;
    do {
        std::FILE* f = std::fopen((folder + "\\" + rec.Name).c_str(), "rb");
        // A file that will not open is skipped. continue in a do-while jumps to the FindNext test,
        // so the search still moves on.
        if (!f) continue;
        std::size_t n;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), f)) > 0)
            bytes += n;
        std::fclose(f);
    } while (vcl::FindNext(rec) == 0);
    vcl::FindClose(rec);
    // Only bytes are counted and nothing is parsed; the benches set their loaders' times against
    // this figure.
    return bytes;
}

} // namespace bench
