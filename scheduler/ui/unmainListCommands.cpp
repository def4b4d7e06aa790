// The event list's commands: edit, delete, duplicate, enable and disable, run
// now, the filters, refresh, the event order and the pop-up menu.
#include "unmain.h"

using namespace vcl;

void TfmReminder::BindListCommands() {}

void TfmReminder::DeleteListEvents() {}
