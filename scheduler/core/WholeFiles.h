// Files changed whole: the event files, Preferences.ini and Sections.ini, the
// files Backup and Restore put in place and the exported list. Other scheduler
// processes and the tray runner read them at any moment, and a process may be
// ended at any moment: a change is therefore made on a copy beside the file and
// moved over it in one step, so that the file is always either the old one or
// the new one. The copy is read back and held against what was meant before it
// moves (a full disk cuts a write short without a word), and the processes of
// this program that change one file take turns on it.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace scheduler {

// An INI file's content opened for one operation (an event, Preferences.ini,
// Sections.ini). Reads follow the system's INI rules
// (missing key: the default; blanks and one pair of enclosing quotes dropped);
// a write that cannot be made raises.
class TIniContent {
  public:
    virtual ~TIniContent() = default;
    virtual std::string ReadString(const std::string& section, const std::string& key,
                                   const std::string& def) = 0;
    virtual void WriteString(const std::string& section, const std::string& key,
                             const std::string& value) = 0;
    virtual void EraseSection(const std::string& section) = 0;
    virtual void UpdateFile() = 0;
};

// Why a change of a file was not made.
enum class TCommitError {
    None,     // it was made
    Missing,  // the file is not there
    Held,     // another program holds the file open (or one of ours kept its turn past the wait)
    NoRoom,   // the disk is full: what was written did not read back whole
    Refused,  // the folder or the file cannot be written
    ReadOnly, // the file is marked read-only
    Writing,  // another program kept the file open for writing through the whole wait
    Empty,    // an event's file holds nothing: nobody writes it, a wait brings nothing
};

// What a change came to; true when it was made.
struct TCommitResult {
    TCommitError Error = TCommitError::None;
    explicit operator bool() const { return Error == TCommitError::None; }
};

// What a change was made on: an event file of the Events folder, or another
// file (Preferences.ini, Sections.ini, a backup's copy, Overdue.flg).
enum class TFileKind { Event, Other };

// The reason in an operator's words, for a message that names the file.
std::string CommitErrorText(TCommitError error, TFileKind kind = TFileKind::Event);

// A system error that says another program holds the file: a wait may pass it.
bool IsHeldError(unsigned long error);

// The file is marked read-only (false when it is not there): the system's move
// would replace it all the same, which no change may.
bool IsMarkedReadOnly(const std::string& path);

// How long a move waits for a reader that holds the file open.
inline constexpr unsigned CommitWaitMs = 1000;
// The pause between two tries on a file that another program holds: a failed
// open costs its holder nothing, a read that gets in shuts its next write out.
inline constexpr unsigned HeldRetryMs = 10;

// Tries again, HeldRetryMs apart, while the try comes back Held, until waitMs
// have passed since start (a GetTickCount value); what the last try gave.
TCommitError RetryWhileHeld(unsigned long start, unsigned waitMs,
                            const std::function<TCommitError()>& attempt);

// How long a change waits for another of this program's processes to finish
// its change of the same file.
inline constexpr unsigned FileTurnWaitMs = 5000;

// The turn of one writer on one file: a lock named after the file's full
// path, shared by this program's processes (the tray runner writes in place and
// takes no turn). A writer ended while it held the turn hands it on.
class TFileTurn {
  public:
    TFileTurn(const std::string& path, unsigned waitMs);
    ~TFileTurn();
    TFileTurn(const TFileTurn&) = delete;
    TFileTurn& operator=(const TFileTurn&) = delete;
    bool Taken() const { return taken_; }

  private:
    void* lock_ = nullptr;
    bool taken_ = false;
};
// The name of the lock of a file.
std::string FileTurnName(const std::string& path);

// The file's bytes: None, Missing (bytes empty), Held or Refused. A
// change also tells a file marked read-only, which it must not replace (the
// system's move would). The file is read only while no other program has it
// open for writing (Held then): the profile functions rewrite a file in place,
// and a reader meanwhile would see it empty or cut.
TCommitError ReadWholeFileBytes(const std::string& path, std::string& bytes, bool* readOnly = nullptr);

// The file's bytes as a change or a load builds on them: read again while
// another program has it open for writing, for waitMs from start (a
// GetTickCount value), then Writing. What a read gets is what the last writer
// left: no writer has the file open meanwhile, so it is never cut, and an empty
// one is empty for good. A missing file is Missing, one marked read-only is read.
TCommitError ReadFileWhole(const std::string& path, std::string& bytes, bool& readOnly, unsigned long start,
                           unsigned waitMs);

// The profile functions read these bytes as they stand (no byte-order mark, no
// NUL, a code page of one byte per character): they can be read and changed in
// memory. Other content is left to the profile functions, on a copy.
bool ProfileReadsBytesAsTheyStand(const std::string& bytes);

// A file made afresh (or emptied) holding exactly the bytes, for the profile
// functions to read or change; a file the write cut short is removed. False
// when it could not be made whole.
bool WriteCopyFile(const std::string& path, const std::string& bytes);

// Puts the bytes in place of the file: written to a new temporary beside
// it in one write, read back and held against the bytes (NoRoom when they
// differ), flushed and moved over the file as CommitTempFile does. The
// temporary never stays behind.
TCommitResult CommitFileBytes(const std::string& path, const std::string& bytes);

// One change of a profile file's content, made whole in its writer's turn.
struct TWholeFileChange {
    // Makes the change on the file's content as the profile functions would
    // make it; raises when a value cannot be formed or written.
    std::function<void(TIniContent&)> Write;
    // Looks at the changed content before it replaces the file; false: the
    // change is dropped (Refused, and *rejected set).
    std::function<bool(TIniContent&)> Accept;
    bool MustExist = false; // Missing for a file that is not there
    // An event's file read empty is refused at once (Empty): a change on it
    // would leave a file of its own keys only. A new event's file, reserved
    // empty, and a settings file are changed as they are.
    bool RefuseEmpty = false;
    unsigned WaitMs = FileTurnWaitMs; // for the turn, and for a file that is being written
};
// The content is changed in memory with exactly the bytes of the profile
// functions and put in place with CommitFileBytes; a file they decode
// themselves (a byte-order mark) or a code page of more than one byte per
// character is changed through them on the temporary, each key read back.
// Nothing is written when no value changed.
TCommitResult ChangeFileWhole(const std::string& path, const TWholeFileChange& change,
                              bool* rejected = nullptr);

// The temporary beside a file: its name, this process and a count, then
// ".tmp", which neither the list nor the runner takes for an event ("*.INI").
std::string TempPathBeside(const std::string& path);

// Flushes the temporary to disk and moves it over the file in one step,
// retrying for CommitWaitMs while the file is held open. On failure the
// temporary is removed and the result says why.
TCommitResult CommitTempFile(const std::string& temp, const std::string& path);

// Removes a temporary quietly (nothing for an empty path).
void RemoveTempFile(const std::string& temp);

// Writes [EventInfo] keys into an existing event file, whole as above; Missing
// when the file is missing, Empty when it holds nothing.
TCommitResult WriteEventFileKeys(const std::string& path,
                                 const std::vector<std::pair<std::string, std::string>>& values);

// Removes the temporaries in the folder that belong to processes that no longer
// run (a save ended half-way); those of running processes stay.
void RemoveLeftoverTemporaries(const std::string& eventsDir);

} // namespace scheduler
