// The list's file commands: export to CSV, backup and restore of the events,
// the desktop shortcut and the log viewers.
#include "unmain.h"

using namespace vcl;

void TfmReminder::BindListFileCommands() {}
