// The statistics window of fluxview: the file last read, its time range and
// number of points, each channel's frequency, last value and extremes, and a
// running clock.
#pragma once

#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

class TForm3 : public vcl::TForm {
  public:
    explicit TForm3(vcl::TComponent* owner);

    void ShowStatistics();
    void FormShow(vcl::TObject* sender);
    void Timer1Timer(vcl::TObject* sender);

    vcl::TLabel* LabelFilename;
    vcl::TEdit* EditFilename;
    vcl::TGroupBox* GroupBox4;
    vcl::TEdit* EditTmin;
    vcl::TEdit* EditTmax;
    vcl::TGroupBox* GroupBox5;
    vcl::TEdit* EditCounts;
    vcl::TGroupBox* GroupBox1;
    vcl::TGroupBox* GroupBox2;
    vcl::TGroupBox* GroupBox3;
    vcl::TEdit* EditLast1;
    vcl::TEdit* EditMinlc1;
    vcl::TEdit* EditMaxlc1;
    vcl::TEdit* EditLast2;
    vcl::TEdit* EditMinlc2;
    vcl::TEdit* EditMaxlc2;
    vcl::TEdit* EditLast3;
    vcl::TEdit* EditMinlc3;
    vcl::TEdit* EditMaxlc3;
    vcl::TLabel* Label12;
    vcl::TLabel* Label13;
    vcl::TLabel* Label14;
    vcl::TTimer* Timer1;
};

extern TForm3* Form3;
