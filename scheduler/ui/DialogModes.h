// The dialogs that the program's modes and the main form open, one entry point
// each. The dialogs' own units (calendar, about box, popup reminder, missed
// events) fill these in DialogModes.cpp.
#pragma once

#include <string>

class TfmReminder;

// The shared pop-up date picker (fmCalendar), made once per process for every
// role that can show a window.
void CreateCalendarForm();

// The about box, modal over the owner; trayIconText (mode "B" with a second
// argument) is kept in its hidden label.
void ShowAboutBox(TfmReminder& owner, const std::string& trayIconText = "");

// Mode "O": the missed-events dialog, modal; the program block then notifies the
// runner and ends.
void ShowOverdueDialog(TfmReminder& owner);

// Mode "R", made after the main form: the popup reminder box (TfmReminderBox).
void CreateReminderBox(TfmReminder& owner);

// Mode "R" with the event loaded by the main form: shows the reminder and does
// what its answer asks (delete, snooze, history line, list reload). True when
// the user chose Edit: the main window then runs as the event's editor.
bool RunReminderFlow(TfmReminder& owner);
