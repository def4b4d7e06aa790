// The event-type panels of the Event page: run a program, the watchers,
// enable/disable, the computer actions and e-mail, with their rules.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreateTypePanels() {}

void TfmReminder::TypeKeysToControls() {}

bool TfmReminder::ControlsToTypeKeys() {
    return true;
}

void TfmReminder::LoadMessageText(const std::string&) {}
