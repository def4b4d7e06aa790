// The section browser beside the event list: the tree of sections, its pop-up
// menu, renaming, dropping rows onto sections and the section filter.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreateSectionBrowser() {}

bool TfmReminder::EventMatchesSection(const scheduler::TEventInfo&) const {
    // Until the section browser exists no filter is ever active.
    return true;
}

std::string TfmReminder::SelectedSectionRef() const {
    return "";
}
