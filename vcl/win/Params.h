// The process's command line, split by the class library's rules
// (rtl/CommandLine.h).
#pragma once

#include <string>

namespace vcl {

// ParamStr(0) is the program file's full path; an index past the last argument
// gives the empty text.
std::string ParamStr(int index);
int ParamCount();

} // namespace vcl
