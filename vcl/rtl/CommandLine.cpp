/*
 * Splits a command line into arguments, honoring double quotes. Every character code at or below a
 * space counts as a blank, so tabs and control characters also separate arguments.
 */
#include "rtl/CommandLine.h"

namespace vcl {

std::vector<std::string> SplitCommandLine(const std::string& commandLine) {
    auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= ' '; };
    std::vector<std::string> args;
    size_t i = 0, n = commandLine.size();
    while (true) {
        while (i < n && isBlank(commandLine[i]))
            ++i;
        if (i == n) return args;
        std::string arg;
        bool quoted = false;
        // Inside quotes blanks join the argument and each quote is dropped, so a"b c"d yields the
        // single argument ab cd.
        for (; i < n && (quoted || !isBlank(commandLine[i])); ++i) {
            if (commandLine[i] == '"')
                quoted = !quoted;
            else
                arg += commandLine[i];
        }
        args.push_back(arg);
    }
}

} // namespace vcl
