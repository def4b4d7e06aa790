/*
 * Marks an event file for the runner and then notifies it. MarkRunNow writes the keys and
 * NotifyRunNow posts the messages, so the caller runs them in that order.
 */
#include "core/RunNow.h"

#include "core/WholeFiles.h"
#include "core/EventKeys.h"
#include "core/Processes.h"
#include "win/Files.h"

namespace scheduler {

TCommitResult MarkRunNow(const std::string& eventsDir, const std::string& file, int mode) {
    try {
        std::string path = eventsDir + "\\" + file;
        if (!vcl::FileExists(path)) return {TCommitError::Missing};
        AddChangedFile(eventsDir, file);
        std::vector<std::pair<std::string, std::string>> values = {{"ExTime", DefaultCronIDText},
                                                                   {"Executed", "0"}};
        // Any other mode value only resets ExTime and Executed; rnRunThenDelete, for example,
        // writes RunNowFlag "1" and RunNowDelete "1".
        if (mode == rnClear || mode == rnRunNow || mode == rnRunThenDelete) {
            values.emplace_back(RunNowFlagKey, mode == rnClear ? "0" : "1");
            values.emplace_back(RunNowDeleteKey, mode == rnRunThenDelete ? "1" : "0");
        }
        return WriteEventFileKeys(path, values);
    } catch (...) {
    }
    // Any exception from the checks or writes ends here as Refused.
    return {TCommitError::Refused};
}

void NotifyRunNow(const std::string& eventsDir, const std::string& title) {
    NotifyRunner(eventsDir, false, title);
    if (FindListWindow(title)) {
        WaitPumping(1000);
        PostListReload(title);
    }
}

} // namespace scheduler
