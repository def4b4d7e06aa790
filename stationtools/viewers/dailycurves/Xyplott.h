// The window of dailycurves: renders the day's light curves into the web image
// on a timer and shows what it read and wrote.
#pragma once

#include "XyplottCore.h"

#include "win/Buttons.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

class TForm1 : public vcl::TForm {
  public:
    explicit TForm1(vcl::TComponent* owner);

    // Read the settings files and report each path that does not exist, or
    // a file whose text cannot be read.
    void ReadConfig();
    void ReadConfigSorvanta();

    void Timer2Timer(vcl::TObject* sender);
    void CheckBox1Click(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);
    void BitBtn1Click(vcl::TObject* sender);

    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TLabel* Label3;
    vcl::TLabel* Label5;
    vcl::TCheckBox* CheckBox1;
    vcl::TLabel* Label4;
    vcl::TBitBtn* BitBtn1;
    vcl::TTimer* Timer2;

  private:
    void ShowConfigErrors(const std::vector<dailycurves::ConfigError>& errors);

    dailycurves::DayPlotter plotter_;
};
