// Printing of events: the Action menu's "Print &Setup" and "&Print".
#include "unmain.h"

using namespace vcl;

void TfmReminder::BindPrintCommands() {}
