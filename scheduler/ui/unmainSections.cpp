// The section browser beside the event list: the tree of sections, its pop-up
// menu, renaming, dropping rows onto sections and the section filter.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreateSectionBrowser() {}
