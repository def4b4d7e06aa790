// Event list loading: the search of the Events folder (FileFind1) and the two
// loaders that turn event files into TEventInfo rows: FillEventRows for the
// event list, which fills rows already made for the files found, and
// LoadEventRowsForPicker for the picker dialog, which makes its own. Both
// decide which files are shown, skipped or (internal events) deleted.
#pragma once

#include "core/DayTypes.h"
#include "core/EventRows.h"
#include "core/FileFind.h"

#include <functional>
#include <string>
#include <vector>

namespace scheduler {

class TEventList {
  public:
    TEventList();
    TEventList(const TEventList&) = delete;
    TEventList& operator=(const TEventList&) = delete;

    std::string EventsDir;
    // FEventRows: the rows of one load.
    std::vector<TEventInfo> EventRows;
    // FFoundFiles: one line per file the search found: folder and name, "|", the
    // packed last-write stamp as a decimal integer. Empty between loads.
    std::vector<std::string> FoundFiles;
    // FClosing, the window's exit flag: a search stops and the loaders do nothing.
    bool Closing = false;
    // Working days and holidays, for the next runs.
    TDayTypes Days;
    // The runner notification after an internal event was deleted.
    std::function<void()> NotifyRunner;
    // The search: the current folder only, every match reported to FileFind1Match.
    TFileFind FileFind1;

    // The match handler: adds a found file to FoundFiles (folders are not added);
    // while Closing is set it stops the search instead.
    void FileFind1Match(TFileFind& sender, const vcl::TSearchRec& searchRec, const std::string& path,
                        const std::string& fileName);

    // FoundFiles := every "*.INI" of EventsDir; := the matches of one mask there;
    // := every "*.INI" of another folder (FileName goes back to EventsDir after).
    // An error stops the search (Aborted and Finished) and is not passed on.
    void FindAllEventFiles();
    void FindEventFiles(const std::string& mask);
    void FindEventFilesIn(const std::string& folder);

    // Reads every row whose Current is clear and whose file exists. Files of
    // CronType 99 or RepeatType 98 leave their row as it is; an internal event
    // is deleted unless it is marked Run Now, and its row (like every row without
    // a caption) gets Current set, so it is not shown. Without all, the pass
    // stops after the first row read beyond index 50 and answers false; else
    // true. A row whose file cannot be read gets Current set and the pass goes
    // on. FoundFiles is emptied at the end.
    bool FillEventRows(bool all);
    // Finds every event file and appends one picker row per file shown.
    void LoadEventRowsForPicker();

    // Splits a FoundFiles line at its first "|" into the path and the stamp.
    static void SplitFoundFile(const std::string& line, std::string& path, std::string& stamp);

  private:
    void RunSearch(const std::string& fileName);
    // Deletes the internal event's file that was found (never a file named from
    // its CronID, which need not be this one) unless its RunNowFlag is "1"; the
    // runner is told then, also when the deletion failed.
    void DeleteUnlessRunNow(const std::string& runNowFlag, const std::string& path) const;
};

} // namespace scheduler
