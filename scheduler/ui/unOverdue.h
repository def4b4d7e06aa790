// fmOverdue: the missed-events dialog of the "O" mode. It lists the still
// missed events of the PromptAfterLogon section of Overdue.flg, empties that
// section, and lets the user run or dismiss them; the program ends when the
// list is empty.
#pragma once

#include "unOverdueRules.h"

#include "core/Logs.h"

#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/ListViews.h"
#include "win/StdCtrls.h"

#include <functional>
#include <string>

namespace scheduler {

class TfmOverdue : public vcl::TForm {
  public:
    explicit TfmOverdue(vcl::TComponent* owner);

    void FormShow(vcl::TObject* sender);
    void FormActivate(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void Button1Click(vcl::TObject* sender); // Dismiss
    void Button2Click(vcl::TObject* sender); // Run
    void Button3Click(vcl::TObject* sender); // Dismiss All
    void Button4Click(vcl::TObject* sender); // Run All

    // Reads and empties the section of the letter, listing its valid entries.
    void LoadOverdueSection(const std::string& letter);
    TOverdueEntry ReadOverdueEntry(const std::string& key, const std::string& letter) const;
    void AddOverdueItem(const std::string& cronID, const std::string& title, const std::string& eventFile,
                        const std::string& dueText);
    // Waits while dispatching messages.
    static void OverdueWaitPumping(int milliseconds);
    static bool OverduePumpOneMessage(bool* quit);

    std::string EventsDir;
    // The system log, told when a key cannot be removed (none: not told).
    const TLogs* Logs = nullptr;
    // Ends the program (the dialog's last row is gone); tests replace it.
    std::function<void()> Terminate;

    vcl::TListView* ListView1;
    vcl::TPanel* Panel1;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TButton* Button3;
    vcl::TButton* Button4;

  private:
    std::string FlagFilePath() const;
    bool RemoveOverdueKey(const std::string& section, const std::string& key) const;
    void CloseAndTerminate();
    void FocusList();
    void SelectFirst();
};

// The dialog over the Events folder, modal over the owner.
void RunOverdueDialog(vcl::TForm* owner, const std::string& eventsDir, const TLogs* logs);

} // namespace scheduler
