// The main window of fluxview: plot size, auto-plot, output choice and the
// plot window's moves; it owns the program's settings and light-curve data.
#pragma once

#include "FluxData.h"
#include "Plottunit.h"

#include "spin/CSpin.h"
#include "win/Buttons.h"
#include "win/ExtCtrls.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

#include <memory>

namespace fluxview {
constexpr const char* kApplicationTitle = "Lightcurve Plotter";
}

class TForm1 : public vcl::TForm {
  public:
    explicit TForm1(vcl::TComponent* owner);

    void FormCreate(vcl::TObject* sender);
    void Button1Click(vcl::TObject* sender);
    void Button2Click(vcl::TObject* sender);
    void Button3Click(vcl::TObject* sender);
    void Button4Click(vcl::TObject* sender);
    void Button5Click(vcl::TObject* sender);
    void ComboBox1Change(vcl::TObject* sender);
    void CSpinEdit1Change(vcl::TObject* sender);
    void Timer1Timer(vcl::TObject* sender);
    void SpeedButton1Click(vcl::TObject* sender);
    void SpeedButton2Click(vcl::TObject* sender);
    void SpeedButton3Click(vcl::TObject* sender);
    void SpeedButton4Click(vcl::TObject* sender);
    void CheckBox1Click(vcl::TObject* sender);
    void FormShow(vcl::TObject* sender);

    void ReadPlotConfig();
    // True when the chosen file was read.
    bool ReadLightCurve();

    vcl::TButton* Button2;
    vcl::TButton* Button1;
    vcl::TButton* Button4;
    vcl::TButton* Button5;
    vcl::TGroupBox* GroupBox1;
    vcl::TComboBox* ComboBox1;
    vcl::TLabel* Label4;
    vcl::TLabel* Label5;
    vcl::TGroupBox* GroupBox2;
    vcl::TLabel* Label1;
    vcl::TCSpinEdit* CSpinEdit1;
    vcl::TLabel* Label2;
    vcl::TButton* Button3;
    vcl::TGroupBox* GroupBox3;
    vcl::TRadioButton* RadioButton1;
    vcl::TRadioButton* RadioButton2;
    vcl::TRadioButton* RadioButton3;
    vcl::TRadioButton* RadioButton4;
    vcl::TGroupBox* GroupBox4;
    vcl::TSpeedButton* SpeedButton1;
    vcl::TSpeedButton* SpeedButton2;
    vcl::TSpeedButton* SpeedButton3;
    vcl::TSpeedButton* SpeedButton4;
    vcl::TCheckBox* CheckBox1;
    vcl::TLabel* Label3;
    vcl::TEdit* Edit2;
    vcl::TTimer* Timer1;
    // Under the groups while fluxview.cfg could not be read, or a plot could
    // not be written or shown: what failed.
    vcl::TLabel* PlotMessage;

    // Program-wide state, read by the file-selection and statistics windows.
    fluxview::PlotConfig Config;
    std::string UnitName = "ADU";
    fluxview::PlotGeometry Geometry;
    std::unique_ptr<fluxview::CurveData> Curve;
    std::unique_ptr<TPlotter> Plotter;
    bool FirstOpen = true;

  private:
    void ShowPlotSize();
    // Shows the settings message, if any, with the failure of the last plot.
    void ShowPlotMessage(const std::string& plotFailure);

    // Stays for the whole run, as the defaults do.
    std::string settingsMessage_;
};

extern TForm1* Form1;
