/*
 * Gives the program path from GetModuleFileNameA and the arguments by splitting the process
 * command line anew on each call.
 */
#include "win/Params.h"

#include "rtl/CommandLine.h"

#include <windows.h>

namespace vcl {

std::string ParamStr(int index) {
    if (index == 0) {
        char path[MAX_PATH];
        DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
        // A result of MAX_PATH means the path was cut short, so the empty text is returned.
        return std::string(path, n < MAX_PATH ? n : 0);
    }
    std::vector<std::string> args = SplitCommandLine(GetCommandLineA());
    return index > 0 && index < static_cast<int>(args.size()) ? args[index] : "";
}

int ParamCount() {
    size_t n = SplitCommandLine(GetCommandLineA()).size();
    return n > 0 ? static_cast<int>(n) - 1 : 0;
}

} // namespace vcl
