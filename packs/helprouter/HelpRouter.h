// The help router: shows a topic of the program's help file through HTML Help
// or WinHelp. Both are looked for at run time, so a system without either only
// shows no help.
#pragma once

#include "win/Classes.h"

#include <windows.h>

#include <functional>
#include <string>

namespace vcl {

enum THelpType { htHtmlHelp, htWinHelp };

// The two help systems as the router calls them; an empty one is missing.
struct HelpSystem {
    std::function<HWND(HWND caller, const std::string& file, UINT command, DWORD_PTR data)> HtmlHelp;
    std::function<bool(HWND caller, const std::string& file, UINT command, ULONG_PTR data)> WinHelp;
};
// The system's own: HtmlHelpA of hhctrl.ocx and WinHelpA of user32, each when present.
HelpSystem SystemHelp();
// Test seam: the help systems of every router; returns the ones in place.
HelpSystem SetHelpSystem(HelpSystem system);

class THelpRouter : public TComponent {
  public:
    explicit THelpRouter(TComponent* owner);
    ~THelpRouter() override;

    THelpType HelpType() const { return helpType_; }
    void SetHelpType(THelpType type) { helpType_ = type; }
    const std::string& HelpFile() const { return helpFile_; }
    void SetHelpFile(const std::string& file) { helpFile_ = file; }

    // Whether the system can show HTML Help at all.
    static bool HtmlHelpAvailable();
    // Shows the topic ("Reminder": the page Reminder.htm of a compiled HTML help
    // file, the topic of that name of a WinHelp file); false when it cannot be
    // shown (no help system, no help file).
    bool ShowTopic(const std::string& topic);
    // Shows the help file's contents: the table of contents of HTML Help, the
    // finder of WinHelp; false as for ShowTopic.
    bool ShowContents();
    // Closes the help windows this router opened.
    void CloseHelp();

  private:
    bool FileExists() const;
    THelpType helpType_ = htHtmlHelp;
    std::string helpFile_;
    bool htmlShown_ = false, winHelpShown_ = false;
};

} // namespace vcl
