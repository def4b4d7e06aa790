// The Services tab of the preferences: install, start, stop and remove the
// runner's services, and their status lines.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreateServicesTab() {}
