#include "DialogModes.h"

#include "unmain.h"

void CreateCalendarForm() {}

void ShowAboutBox(TfmReminder&, const std::string&) {}

void ShowOverdueDialog(TfmReminder&) {}

void CreateReminderBox(TfmReminder&) {}

bool RunReminderFlow(TfmReminder&) {
    // Until the reminder box exists, the event opens in its editor.
    return true;
}
