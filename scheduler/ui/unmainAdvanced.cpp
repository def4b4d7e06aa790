// The Advanced page (TabSheet6) with its tabs: run as, notifications, date and
// time restrictions, event processing, network drives; the enabling rules run
// when the main page changes; the test logon's poll.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreateAdvancedPage() {
    TabSheet6 = new TTabSheet(PageControl1);
    TabSheet6->SetText("Advanced");

    PageControl3 = new TPageControl(TabSheet6);
    PageControl3->SetAlign(alClient);
    PageControl3->OnChange = Bind(this, &TfmReminder::PageControl3Change);
    TabSheet14 = new TTabSheet(PageControl3);
    TabSheet14->SetText("Run as...");
    TabSheet2 = new TTabSheet(PageControl3);
    TabSheet2->SetText("Notifications");
    TabSheet18 = new TTabSheet(PageControl3);
    TabSheet18->SetText("Date/Time Restrictions");
    TabSheet15 = new TTabSheet(PageControl3);
    TabSheet15->SetText("Event Processing");
    TabSheet21 = new TTabSheet(PageControl3);
    TabSheet21->SetText("Network Drives");

    CreateRunAsTab();
}

void TfmReminder::AdvancedKeysToControls() {}

bool TfmReminder::ControlsToAdvancedKeys() {
    return true;
}

void TfmReminder::RestrictionsToControls() {}

bool TfmReminder::ControlsToRestrictions() {
    return true;
}

void TfmReminder::PageControl1Change(TObject*) {
    PageControl3Change(PageControl3);
}

void TfmReminder::PageControl3Change(TObject*) {}

void TfmReminder::PollLogonTest() {}

void TfmReminder::OfferSnoozedSourceEdit() {}
