// The main window of bandlister: the OVS file list, the settings of the
// program to compute, the excluded range and the plot limits. It reads its
// controls into the data units and shows what they report.
#pragma once

#include "BandData.h"
#include "ChannelSelection.h"

#include "win/Dialogs.h"
#include "win/ExtCtrls.h"
#include "win/FileCtrl.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

constexpr const char* kBandlisterTitle = "Generate Frequency Program (Sorvanta)";

class TForm1 : public vcl::TForm {
  public:
    explicit TForm1(vcl::TComponent* owner);

    void FileListBox1Click(vcl::TObject* sender);
    void FileListBox1DblClick(vcl::TObject* sender);
    void FileListBox1KeyDown(vcl::TObject* sender, WORD& key, vcl::TShiftState shift);
    void FileListBox1KeyPress(vcl::TObject* sender, char& key);
    void BSavePrgClick(vcl::TObject* sender);
    void Button1Click(vcl::TObject* sender);
    void Button2Click(vcl::TObject* sender);
    void Button3Click(vcl::TObject* sender);
    void Button4Click(vcl::TObject* sender);
    void Button5Click(vcl::TObject* sender);
    void Button6Click(vcl::TObject* sender);
    void Edit1Exit(vcl::TObject* sender);
    void Edit2Exit(vcl::TObject* sender);
    void Edit3Exit(vcl::TObject* sender);
    void Edit6Change(vcl::TObject* sender);
    void Edit7Change(vcl::TObject* sender);
    void Edit8Change(vcl::TObject* sender);
    void RadioButton1Click(vcl::TObject* sender);
    void RadioButton2Click(vcl::TObject* sender);
    void ScrollBar1Change(vcl::TObject* sender);
    void ScrollBar2Change(vcl::TObject* sender);
    void RedrawButtonClick(vcl::TObject* sender);
    void BautoscaleClick(vcl::TObject* sender);

    // The spectrum, the kept points and the last program; the plot reads them.
    bands::BandState State;
    // The controls as the data units take them.
    bands::ProgramSettings Settings();
    // The selected file with its folder; empty when no row has the focus.
    std::string SelectedPath();

    vcl::TScrollBar* ScrollBar1;
    vcl::TScrollBar* ScrollBar2;
    vcl::TLabel* Label16;
    vcl::TLabel* Label17;
    vcl::TRadioButton* RadioButton1;
    vcl::TRadioButton* RadioButton2;
    vcl::TRadioButton* RadioButton3;
    vcl::TRadioButton* RadioButton4;
    vcl::TRadioButton* RadioButton5;
    vcl::TRadioButton* RadioButton6;
    vcl::TEdit* Edit1;
    vcl::TEdit* Edit2;
    vcl::TEdit* Edit3;
    vcl::TEdit* Edit4;
    vcl::TEdit* Edit5;
    vcl::TEdit* Edit6;
    vcl::TEdit* Edit7;
    vcl::TEdit* Edit8;
    vcl::TButton* RedrawButton;
    vcl::TButton* Bautoscale;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TButton* Button3;
    vcl::TButton* Button4;
    vcl::TButton* Button5;
    vcl::TButton* Button6;
    vcl::TButton* BSavePrg;
    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TFileListBox* FileListBox1;
    vcl::TLabel* Label1;
    vcl::TLabel* Label2;
    vcl::TLabel* Label13;
    vcl::TCheckBox* CheckBoxFocus;
    vcl::TSaveDialog* SaveDialog1;

  private:
    void ReadParams();
    void Generate();
    // Centred on the screen, then moved down by its own height, off the plot.
    void PlaceBelowCentre();
    void PreviewProgram();
    void RefreshFileList();
    // Excluded range and selection as the data units run them before a
    // program; false (the message shown) when no program can be computed.
    bool ComputeProgram();
    void RangeCheck(vcl::TEdit* edit, long low, long high, const char* message, const char* lowText,
                    const char* highText);
    void Redraw();
};

extern TForm1* Form1;
