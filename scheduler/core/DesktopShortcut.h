// Shell links: the "RunNow" shortcut of an event on the user's desktop, and the
// paths of the shell's special folders.
#pragma once

#include "rtl/Exceptions.h"

#include <string>

namespace scheduler {

class EShortcutError : public vcl::Exception {
    using Exception::Exception;
};

// The file-system path of a special shell folder (CSIDL_DESKTOPDIRECTORY ...);
// empty when the shell has none.
std::string GetShellFolderPath(int csidl);

// The name with every character a file name cannot hold (control characters and
// \ / : * ? " < > |) turned into "_", and trailing blanks and dots dropped.
std::string CleanFileName(const std::string& name);

// Writes a link at linkPath to target with the arguments and working folder;
// nothing else of the link is set. Raises EShortcutError with the shell's text.
void CreateShortcutFile(const std::string& linkPath, const std::string& target, const std::string& arguments,
                        const std::string& workingFolder);

// A link named name + ".lnk" (name cleaned) on the desktop; path receives the
// link file's path before it is written. Raises EShortcutError.
void CreateDesktopShortcut(const std::string& target, const std::string& arguments, const std::string& name,
                           std::string& path, const std::string& workingFolder);

// The event list's shortcut: "RunNow " + title on the desktop, starting
// exeDir + "\Tickfire.exe" with the event file in exeDir. Returns the link's path.
std::string CreateRunNowDesktopShortcut(const std::string& title, const std::string& eventFile,
                                        const std::string& exeDir);

} // namespace scheduler
