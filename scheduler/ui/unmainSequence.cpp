// The sequence page (Panel18 of the Event page): the steps of a sequence of
// events.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreateSequencePanel() {}

void TfmReminder::SequenceToControls() {}

bool TfmReminder::ControlsToSequence() {
    return true;
}
