// The whole-file writer's round trip: whatever file it is given, a value it
// writes reads back whole through the profile functions' rules, and the keys it
// did not write read as before.
#include "core/IniSnapshot.h"
#include "core/mkinifiles.h"

#include "FuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <map>
#include <vector>

namespace {

const char* const Sections[] = {"EventInfo", "Network", "EventExecution"};
const char* const Keys[] = {"CronID", "CronType", "TaskName", "Text", "Drives", "Enabled", "RunAsPassword"};
// The marker contains control bytes, so an absent key reads as this marker rather than as an empty
// string.
constexpr char Unset[] = "\x01unset\x01";

// This is the value a read is expected to return: the written value with every CR and LF replaced
// by a space.
std::string AsProfileReads(std::string value) {
    for (char& c : value)
        if (c == '\r' || c == '\n') c = ' ';
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // Writes are keyed by (section, key) index pair. A later draw for the same pair overwrites the
    // earlier one, so only the last value is expected to read back.
    std::map<std::pair<int, int>, std::string> writes;
    const int count = input.ConsumeIntegralInRange(1, 4);
    for (int i = 0; i < count; ++i) {
        int section = input.ConsumeIntegralInRange(0, 2);
        int key = input.ConsumeIntegralInRange(0, 6);
        writes[{section, key}] = input.ConsumeRandomLengthString(300);
    }
    // Whatever bytes remain become the file's prior contents, which are snapshotted before the
    // writer touches the file.
    const std::string before = input.ConsumeRemainingBytesAsString();
    const std::string path = fuzz::WriteScratch("roundtrip.INI", before);

    scheduler::TIniSnapshot old;
    old.SetText(before);
    {
        scheduler::TMKIniFile ini(path);
        for (const auto& [at, value] : writes)
            ini.WriteString(Sections[at.first], Keys[at.second], scheduler::ProfileSafeValue(value));
        ini.UpdateFile();
    }
    scheduler::TIniSnapshot now;
    now.SetText(fuzz::ReadScratch(path));
    // All 21 section and key pairs are checked. A written key must match its flattened value; any
    // other key is compared with the old snapshot only when it was set before.
    for (int s = 0; s < 3; ++s)
        for (int k = 0; k < 7; ++k) {
            auto written = writes.find({s, k});
            std::string value = now.ReadWholeString(Sections[s], Keys[k], Unset);
            if (written != writes.end()) {
                fuzz::Check(value == AsProfileReads(written->second), "a written value reads back whole");
            } else {
                std::string was = old.ReadWholeString(Sections[s], Keys[k], Unset);
                if (was != Unset) fuzz::Check(value == was, "a key not written reads as before");
            }
        }
    return 0;
}
