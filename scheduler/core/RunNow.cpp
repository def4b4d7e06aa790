#include "core/RunNow.h"

#include "core/EventKeys.h"
#include "core/Processes.h"
#include "win/Files.h"
#include "win/IniFiles.h"

namespace scheduler {

void MarkRunNow(const std::string& eventsDir, const std::string& file, int mode) {
    try {
        std::string path = eventsDir + "\\" + file;
        if (!vcl::FileExists(path)) return;
        AddChangedFile(eventsDir, file);
        vcl::TIniFile event(path);
        event.WriteString(EventInfoSection, "ExTime", DefaultCronIDText);
        event.WriteString(EventInfoSection, "Executed", "0");
        if (mode == rnClear || mode == rnRunNow || mode == rnRunThenDelete) {
            event.WriteString(EventInfoSection, RunNowFlagKey, mode == rnClear ? "0" : "1");
            event.WriteString(EventInfoSection, RunNowDeleteKey, mode == rnRunThenDelete ? "1" : "0");
        }
    } catch (...) {
    }
}

void NotifyRunNow(const std::string& eventsDir, const std::string& title) {
    NotifyRunner(eventsDir, false, title);
    if (FindListWindow(title)) {
        WaitPumping(1000);
        PostListReload(title);
    }
}

} // namespace scheduler
