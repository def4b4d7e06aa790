// An event file as the event list and the next-run reader take it: one read
// through the snapshot, every key reader of the event store, the next run.
#include "core/EventKeys.h"
#include "core/IniSnapshot.h"
#include "core/NextRun.h"
#include "core/ScheduleRec.h"

#include "rtl/DateUtils.h"

#include "FuzzSupport.h"

namespace {

class SnapshotIni : public scheduler::TIniContent {
  public:
    explicit SnapshotIni(const scheduler::TIniSnapshot& snapshot) : snapshot_(snapshot) {}
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) override {
        std::string value = snapshot_.ReadString(section, key, def);
        fuzz::Check(value.size() <= 2047, "a profile read gives at most 2047 characters");
        // Whole values are what the store reads again for long ones.
        (void)snapshot_.ReadWholeString(section, key, def);
        return value;
    }
    void WriteString(const std::string&, const std::string&, const std::string&) override {}
    void EraseSection(const std::string&) override {}
    void UpdateFile() override {}

  private:
    const scheduler::TIniSnapshot& snapshot_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    scheduler::TIniSnapshot snapshot;
    snapshot.SetText(text);
    SnapshotIni ini(snapshot);

    scheduler::TScheduleRec schedule;
    scheduler::InitSchedule(schedule);
    scheduler::TEventKeys keys;
    if (scheduler::ReadScheduleKeys(ini, schedule)) scheduler::ReadOtherKeys(ini, schedule, keys);

    scheduler::TDayTypes days;
    days.SetHolidayList(snapshot.ReadWholeString("Preferences", "Holidays", ""));
    auto read = [&](const std::string& key, const std::string& def) {
        return snapshot.ReadString(scheduler::EventInfoSection, key, def);
    };
    for (vcl::TDateTime start :
         {vcl::EncodeDateTime(2025, 3, 12, 12, 0, 0, 0), vcl::EncodeDateTime(9999, 12, 31, 23, 59, 0, 0)})
        (void)scheduler::NextRunFromKeys(read, start, days);
    (void)scheduler::SearchNextRun(schedule, vcl::EncodeDateTime(2024, 2, 29, 23, 59, 30, 0), days);
    return 0;
}
