// The command line of the scheduler: which role a process plays, and the texts
// that follow from it (the editor's caption, the help topic of an event type).
// Platform-free, so that the table is tested on every target.
#pragma once

#include <string>
#include <vector>

// The roles of the main form.
enum class TWindowRole {
    List,           // the event list
    Editor,         // one event of the type of the mode letter
    NewEvent,       // a new event
    Preferences,    // the preferences, optionally on their Services page
    AllPages,       // every page
    ReminderEditor, // the editor behind a popup reminder
};

// What the process does besides running its window.
enum class TStartMode {
    Window,    // runs the message loop with the main window in its role
    Install,   // "INSTALL": installs and starts the runner's services, ends
    Uninstall, // "/UNINSTALL": services, runner and start-up entries removed, ends
    About,     // "B": the about box, ends
    Overdue,   // "O": the missed-events dialog, ends
    Reminder,  // "R": the popup reminder first
};

struct TStartRequest {
    TStartMode Mode = TStartMode::Window;
    TWindowRole Role = TWindowRole::List;
    char Letter = '0';         // the first character of the first argument; '0' for none
    std::string FirstArgument; // as given
    std::string EventArgument; // the second argument: event file, section reference, "S" ...
    bool LoadEvent = false;    // exactly two arguments: the second names an event file
    bool ServicesPage = false; // "P S"
    bool NoArguments = true;   // a plain start: the list window, sizeable; may hand over
};

// The request of the arguments (without the program's own name).
// runnerBesideProgram: "Tickrun.exe" lies beside the running program, which
// "/UNINSTALL" needs to be taken as such.
TStartRequest ReadStartRequest(const std::vector<std::string>& args, bool runnerBesideProgram);

// The item of the event-type combo box that an editor letter selects ("T":
// "Run Application"; "N": "Run Application"; "R": "Popup Reminder"); empty for
// other letters.
std::string EventTypeOfLetter(char letter);

// "Vantick - Event 20250301120000": the title, " - Event " and the event file's
// name without its folder and without ".INI". Every finder of an editor window
// makes its caption this way.
std::string EditorCaption(const std::string& title, const std::string& eventFile);

// The help topic of the Event page for the event type's combo text.
std::string HelpTopicOfEventType(const std::string& eventType);
