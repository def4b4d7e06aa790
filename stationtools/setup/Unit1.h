// The installer's window: the station values, the drive, and the log of what
// installing or removing a station did. The work itself is StationInstaller's.
#pragma once

#include "StationInstaller.h"

#include "win/Buttons.h"
#include "win/ComCtrls.h"
#include "win/FileCtrl.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

#include <string>

class TForm1 : public vcl::TForm {
  public:
    explicit TForm1(vcl::TComponent* owner);

    void FormCreate(vcl::TObject* sender);
    void FormCloseQuery(vcl::TObject* sender, bool& canClose);
    void DriveComboBox1Click(vcl::TObject* sender);
    void Button1Click(vcl::TObject* sender);
    void Button2Click(vcl::TObject* sender);
    void Button6Click(vcl::TObject* sender);
    void Button7Click(vcl::TObject* sender);

    vcl::TLabel* Label1;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TEdit* Edit1;
    vcl::TEdit* Edit2;
    vcl::TEdit* Edit3;
    vcl::TEdit* Edit4;
    vcl::TEdit* Edit5;
    vcl::TEdit* Edit6;
    vcl::TEdit* Edit7;
    vcl::TEdit* Edit8;
    vcl::TEdit* Edit9;
    vcl::TEdit* Edit10;
    vcl::TEdit* Edit11;
    vcl::TCheckBox* CheckBox1;
    vcl::TLabel* Label13;
    vcl::TProgressBar* ProgressBar1;
    vcl::TMemo* Memo1;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TBitBtn* Button6; // a bit button: its text is coloured
    vcl::TButton* Button7;
    vcl::TBitBtn* BitBtn1;

  private:
    vcl::TEdit* AddEdit(int row, const char* label, const char* text);
    void FitInstallCaption();
    station::StationValues Values();
    void Log(const std::string& line);
    void Progress(int position, int maximum);
    // The runner handles messages while a command runs: no second command may
    // start from a click, and the window stays until the work is done.
    void SetBusy(bool busy);
    class BusyScope;

    char drive_ = 'c';
    bool busy_ = false;
    station::CommandRunner runner_; // the kit is the process's working folder
    station::StationInstaller installer_;
};
