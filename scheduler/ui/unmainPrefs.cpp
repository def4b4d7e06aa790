// The Preferences page (TabSheet5) and its tabs: every control of a
// preferences key, moved to and from TPreferences in one place each way, the
// page's handlers and the Services tab.
#include "unmain.h"

using namespace vcl;

void TfmReminder::CreatePrefsPage() {
    TabSheet5 = new TTabSheet(PageControl1);
    TabSheet5->SetText("Preferences");

    PageControl2 = new TPageControl(TabSheet5);
    PageControl2->SetAlign(alClient);
    PageControl2->OnChange = Bind(this, &TfmReminder::PageControl2Change);
    TabSheet7 = new TTabSheet(PageControl2);
    TabSheet7->SetText("Events");
    TabSheet8 = new TTabSheet(PageControl2);
    TabSheet8->SetText("Startup/Logging");
    TabSheet9 = new TTabSheet(PageControl2);
    TabSheet9->SetText("Email Setup");
    TabSheet10 = new TTabSheet(PageControl2);
    TabSheet10->SetText("Email Notifications");
    TabSheet11 = new TTabSheet(PageControl2);
    TabSheet11->SetText("Work Days");
    TabSheet12 = new TTabSheet(PageControl2);
    TabSheet12->SetText("Logon Keypresses");
    TabSheet19 = new TTabSheet(PageControl2);
    TabSheet19->SetText("Auto Logon Computer");
    TabSheet19->SetTabVisible(false);
    TabSheet13 = new TTabSheet(PageControl2);
    TabSheet13->SetText("Services");
    TabSheet16 = new TTabSheet(PageControl2);
    TabSheet16->SetText("Remote Desktop");

    CheckBox9 = new TCheckBox(TabSheet7);
    CheckBox9->SetCaption("Display Snooze Button");
    CheckBox9->SetBounds(16, 16, 200, 17);
    Button6 = new TButton(TabSheet13);
    Button6->SetCaption("Start Service");
    Button6->SetBounds(16, 120, 110, 25);

    CreateServicesTab();
}

void TfmReminder::PreferencesToControls() {}

void TfmReminder::ControlsToPreferences() {}

void TfmReminder::PreparePrefsOnShow() {}

void TfmReminder::SwitchStartAtLogonOn() {
    FPrefs.DoNOTStartup = false;
    FPrefsChanged = true;
    PreferencesToControls();
}

void TfmReminder::PageControl2Change(TObject*) {}
