/*
 * Walks folders for TFileFind. Execute resets the flags and counters, then searches either the
 * folder named in FileName or the root of each available drive in DriveList. SearchFolder first
 * reports every sub-folder and recurses into it, then reports the files matching the mask. It
 * calls ProcessMessages between entries. Aborted, set by a handler or by StopOnFirstMatch, ends
 * every level of the walk.
 */
#include "core/FileFind.h"

#include "rtl/Paths.h"

#include <cctype>

namespace scheduler {

namespace {

constexpr char AllDrives[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

std::string WithDelimiter(const std::string& folder) {
    return folder.empty() || folder.back() == '\\' ? folder : folder + "\\";
}

// A drive that holds a readable root folder; the current folder is not changed.
bool DriveAvailable(char drive) {
    std::string root = std::string(1, drive) + ":\\";
    UINT type = GetDriveTypeA(root.c_str());
    if (type == DRIVE_UNKNOWN || type == DRIVE_NO_ROOT_DIR) return false;
    UINT oldMode = SetErrorMode(SEM_FAILCRITICALERRORS); // no "insert a disk" box for an empty drive
    bool ready = GetFileAttributesA(root.c_str()) != INVALID_FILE_ATTRIBUTES;
    SetErrorMode(oldMode);
    return ready;
}

} // namespace

void TFileFind::Execute() {
    Finished = false;
    Aborted = false;
    lastMatch_.clear();
    folderCount_ = 0;
    fileCount_ = 0;
    totalSize_ = 0;

    std::string mask = vcl::ExtractFileName(FileName);
    // A FileName with a folder searches only there: "C:\Events\*.INI" gives folder "C:\Events" and
    // mask "*.INI".
    if (!vcl::ExtractFilePath(FileName).empty()) {
        SearchFolder(vcl::ExtractFileDir(FileName), mask);
    } else {
        std::string drives = DriveList.empty() ? AllDrives : DriveList;
        for (char letter : drives) {
            if (Aborted) break;
            // Non-letters are skipped and lower case is raised, so "c" walks 'C'. A letter listed
            // twice is walked twice.
            if (!std::isalpha(static_cast<unsigned char>(letter))) continue;
            char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
            if (!DriveAvailable(drive)) continue;
            if (OnChangeDrive) OnChangeDrive(*this, drive);
            SearchFolder(std::string(1, drive) + ":\\", mask);
        }
    }
    // An aborted walk leaves Finished false.
    if (!Aborted) Finished = true;
}

void TFileFind::SearchFolder(const std::string& folder, const std::string& mask) {
    if (OnChangeDirectory) OnChangeDirectory(*this, folder);
    if (Aborted) return;
    // A root such as "C:\" already ends in '\' and is kept as it is.
    const std::string base = WithDelimiter(folder);

    // Sub-folders first, so that they are reported and entered before the matches of their parent.
    vcl::TSearchRec rec;
    // The first pass lists every entry, not just the mask's, so that sub-folders are found
    // whatever the mask is.
    if (vcl::FindFirst(base + "*.*", vcl::faAnyFile, rec) == 0) {
        do {
            if ((rec.Attr & vcl::faDirectory) && rec.Name != "." && rec.Name != "..") {
                lastMatch_ = base + rec.Name;
                if (OnMatch) OnMatch(*this, rec, base, rec.Name);
                // Recursion happens for ssEntireDisk and ssCurrentDirAndBelow. The folder is
                // counted after its subtree, and it also becomes LastMatch.
                if (SearchScope != ssCurrentDir && !Aborted) SearchFolder(base + rec.Name, mask);
                ++folderCount_;
            }
            Idle();
        } while (!Aborted && vcl::FindNext(rec) == 0);
        vcl::FindClose(rec);
    }
    // An abort inside a sub-folder also skips the file pass of every parent.
    if (Aborted) return;

    vcl::TSearchRec match;
    if (vcl::FindFirst(base + mask, vcl::faAnyFile, match) == 0) {
        do {
            // Folders matching the mask are skipped here because the first pass already reported
            // them.
            if (match.Attr & vcl::faDirectory) continue;
            lastMatch_ = base + match.Name;
            ++fileCount_;
            totalSize_ += match.Size;
            if (OnMatch) OnMatch(*this, match, base, match.Name);
            // With StopOnFirstMatch the first file is still counted and reported before the walk
            // stops.
            if (StopOnFirstMatch)
                Aborted = true;
            else
                Idle();
        } while (!Aborted && vcl::FindNext(match) == 0);
        vcl::FindClose(match);
    }
}

void TFileFind::Idle() {
    if (ProcessMessages) ProcessMessages();
}

} // namespace scheduler
