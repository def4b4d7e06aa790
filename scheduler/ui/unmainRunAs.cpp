// The "Run as..." tab of the Advanced page: the user the event runs as, the
// test logon and the user rights.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreateRunAsTab() {}

void TfmReminder::RunAsKeysToControls() {}

bool TfmReminder::ControlsToRunAsKeys() {
    return true;
}

void TfmReminder::RunRightsProgram(bool, const std::string&, const std::string&) {}
