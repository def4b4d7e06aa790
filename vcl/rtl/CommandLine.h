// Splitting a command line into arguments as the class library does: blanks
// separate arguments, a double quote switches quoting on and off and is dropped,
// a backslash is an ordinary character, and "" alone is an empty argument.
#pragma once

#include <string>
#include <vector>

namespace vcl {

// Every argument, the program itself first.
std::vector<std::string> SplitCommandLine(const std::string& commandLine);

} // namespace vcl
