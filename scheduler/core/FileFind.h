// TFileFind: walks folders and reports matching files to a handler, letting the
// application handle its messages between entries so that a window stays alive
// during a long search. The main window uses it on the Events folder only.
#pragma once

#include "win/Files.h"

#include <cstdint>
#include <functional>
#include <string>

namespace scheduler {

enum TSearchScope { ssEntireDisk, ssCurrentDir, ssCurrentDirAndBelow };

class TFileFind {
  public:
    // path is the folder with its closing '\'; fileName is the name inside it.
    using TMatchEvent = std::function<void(TFileFind& sender, const vcl::TSearchRec& searchRec,
                                           const std::string& path, const std::string& fileName)>;
    using TChangeDriveEvent = std::function<void(TFileFind& sender, char newDrive)>;
    using TChangeDirectoryEvent = std::function<void(TFileFind& sender, const std::string& newDirectory)>;

    // Drive letters walked when FileName has no folder; every letter when empty.
    std::string DriveList;
    // Sub-folders are entered except with ssCurrentDir.
    TSearchScope SearchScope = ssEntireDisk;
    // The mask, optionally with a folder in front ("C:\Events\*.INI").
    std::string FileName;
    bool StopOnFirstMatch = true;
    // Raised for every matching file and for every sub-folder (before it is entered).
    TMatchEvent OnMatch;
    TChangeDriveEvent OnChangeDrive; // upper-case letter
    TChangeDirectoryEvent OnChangeDirectory;
    // Lets the application handle its pending messages; called between entries.
    std::function<void()> ProcessMessages;

    // Set to stop the walk (a handler may set it); Finished is set when a walk
    // ends without being stopped.
    bool Aborted = false;
    bool Finished = false;

    const std::string& LastMatch() const { return lastMatch_; }
    int FolderCount() const { return folderCount_; }
    int FileCount() const { return fileCount_; }
    int64_t TotalSize() const { return totalSize_; }

    // Runs a search; the flags, LastMatch and the counters start afresh.
    void Execute();

  private:
    void SearchFolder(const std::string& folder, const std::string& mask);
    void Idle();

    std::string lastMatch_;
    int folderCount_ = 0;
    int fileCount_ = 0;
    int64_t totalSize_ = 0;
};

} // namespace scheduler
