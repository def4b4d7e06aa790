// fmAbout: the about box of the "B" mode.
#pragma once

#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

#include <string>

namespace scheduler {

inline constexpr char VersionText[] = "Version 4.40";

class TfmAbout : public vcl::TForm {
  public:
    explicit TfmAbout(vcl::TComponent* owner);

    void FormShow(vcl::TObject* sender);

    vcl::TImage* ProgramIcon;
    vcl::TLabel* ProductName;
    vcl::TLabel* Label4; // version
    vcl::TLabel* Label6; // Windows name
    vcl::TLabel* Label1;
    vcl::TLabel* Label2; // hidden; the "B" mode names the tray icon here
    vcl::TLabel* Label5;
    vcl::TButton* OKButton;
};

// The about box, modal over the owner; the tray icon's name (the "B" mode's
// second argument) goes to the hidden label.
void RunAboutBox(vcl::TForm* owner, const std::string& trayIconText);

} // namespace scheduler
