// Starting programs and waiting without freezing the window: further processes
// of the scheduler (one per window), the tray runner and its companions, the
// shell for documents and web addresses, and tools whose output is read. Also
// the window and name utilities that go with them.
#pragma once

#include "core/Logs.h"

#include <windows.h>

#include <string>

namespace scheduler {

// Show codes, a text whose first character counts: "0" normal, "1" minimised,
// "2" maximised, "3" hidden; anything else (the empty text too) is normal.
int ShowValueOf(const std::string& showCode);

// A new process from the command line "file" [blank params]: no inherited
// handles, a new console, the parent's environment and folder. Both handles
// are closed at once. True when the process was created.
bool StartProcess(const std::string& file, const std::string& params, int show);

// The one routine that starts the runner, the companions, the program itself,
// and opens documents and web addresses. A program file (".exe", ".com") is
// started as a process (99 on success); everything else, and a program that
// could not be started, goes to the shell's default verb, whose result is
// returned (above 32 means success). A document is never run as a program,
// whatever its content. WOW64 file-system redirection is off for the call.
int RunProgram(const std::string& file, const std::string& params, const std::string& showCode);

// Whether RunProgram starts the file as a process before asking the shell.
bool IsProgramFile(const std::string& file);

// What to tell the user when RunProgram opened nothing (a result of 32 or
// less): the file or web address, and why, as far as the shell says.
std::string NotOpenedText(const std::string& file, int result);

// The shell executes the file without error boxes; 33 on success, else the
// system's error code. With wait, up to 60 waits of 500 ms for the process to
// end, dispatching the window's messages between them (a WM_QUIT ends the wait
// and stays for the message loop). The process handle goes to *process, still
// open, when asked for (the caller closes it; null when the shell gave none);
// otherwise it is closed here.
int ShellExecuteAndWait(const std::string& file, const std::string& params, const std::string& folder,
                        int show, bool wait, HANDLE* process = nullptr);
// Hidden, waiting, no working folder.
int RunHiddenAndWait(const std::string& file, const std::string& params);

// Brings the window to the front against the system's foreground lock,
// restoring it when minimised; true when it is the foreground window after.
// Never waits on the program in front for longer than a moment, whether it
// has stopped reading its messages or stalls when it loses the activation;
// what was left waiting on such a program moves nothing when it comes back.
bool ForceForegroundWindow(HWND window);

// Takes one message of the thread's queue, if any, and translates and
// dispatches it; false when the queue was empty. A WM_QUIT is not dispatched:
// it is posted again for the message loop, and *quit (when given) is set.
bool PumpOneMessage(bool* quit = nullptr);
// Pumps messages with a 1 ms sleep between them until ms milliseconds of the
// multimedia timer have passed (at least one pass, also for 0 or less), or
// until a WM_QUIT is taken (posted again, so the program still ends).
void WaitPumping(int ms);

// Empty when the system cannot tell.
std::string CurrentUserName();
std::string LocalComputerName();
// The short (8.3) form of the path; the path unchanged when there is none.
std::string ShortPathOf(const std::string& path);
// Each component spelled as on disk, the drive letter upper-cased, a folder
// with a trailing '\'; empty when a component is missing (or a file stands in
// the middle of the path). A path that is not "X:\..." comes back unchanged.
std::string TrueCasePath(const std::string& path);

// An argument made of user text (an address, a user or domain name) between
// double quotes, so that a blank cannot split it; a double quote inside, which
// the readers' rules cannot carry, is dropped.
std::string QuoteArgument(const std::string& text);

// Starts another process of the program in the role of the letter: exeFile
// with "letter argument", then, when that fails, runningProgram with the
// letter and the argument each in double quotes. Both attempts are traced in
// the advanced log ("RunScheduler1=", "RunScheduler2="). The last result of
// RunProgram is returned.
int RunScheduler(const std::string& exeFile, const std::string& letter, const std::string& argument,
                 const TLogs& logs, const std::string& runningProgram);
// The same, the running program being this process's file.
int RunScheduler(const std::string& exeFile, const std::string& letter, const std::string& argument,
                 const TLogs& logs);

// Enables (or disables) the named privilege in the process's own token; the
// result of the adjustment (false when the token or the name cannot be had, or
// the token does not hold the privilege).
bool SetTokenPrivilege(const std::string& privilege, bool enable);
// The privileges a logon test and the process list need, each tried in turn;
// failures are ignored (an ordinary user holds few of them).
void EnableLogonPrivileges();

} // namespace scheduler
