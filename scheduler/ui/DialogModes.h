// The dialog modes of the program start: "B" (about box), "O" (missed events)
// and "R" (popup reminder). The main window is created hidden first; these run
// their dialog and tell the start whether the message loop follows.
#pragma once

#include "unReminderBox.h"

#include "win/Forms.h"

#include <string>

namespace scheduler {

// Caption of the hidden main window in the "B" and "O" modes; no other process
// looks for it.
inline constexpr char OtherModeCaption[] = "Deskvant - Other";

// "B": the about box, modal; the optional second argument names the tray icon
// on a hidden label.
void RunAboutMode(vcl::TForm& mainForm, const std::string& argument);
// "O": the missed-events dialog over the Events folder, modal, then the runner
// is told once more.
void RunOverdueMode(vcl::TForm& mainForm, const std::string& eventsDir);
// "R" with a loaded event: the reminder flow; true when the user chose Edit,
// so that the start goes on with the editor and the message loop.
bool RunReminderMode(const TReminderFlow& flow);

} // namespace scheduler
