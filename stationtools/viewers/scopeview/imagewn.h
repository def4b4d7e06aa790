// scopeview's file window: the folder and file lists, the figures of the file
// read, the plot range, the converter's LO and rule, and the commands.
#pragma once

#include "ScopeCore.h"

#include "win/Buttons.h"
#include "win/Dialogs.h"
#include "win/FileCtrl.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

class TImageForm : public vcl::TForm {
  public:
    explicit TImageForm(vcl::TComponent* owner);

    void FileListBox1Click(vcl::TObject* sender);
    void Edit1Change(vcl::TObject* sender);
    void Button1Click(vcl::TObject* sender);
    void Button2Click(vcl::TObject* sender);
    void Button3Click(vcl::TObject* sender);
    void Button4Click(vcl::TObject* sender);
    // Reads the file into Data and shows its figures.
    void ReadSpectrumFile(const std::string& path);
    // Right edge of the screen, 33 pixels above its bottom.
    void PlaceAtRightEdge();

    scope::ScopeData Data;

    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TFileListBox* FileListBox1;
    vcl::TLabel* Label2;
    vcl::TLabel* Label3;
    vcl::TLabel* Label4;
    vcl::TEdit* Edit1;
    vcl::TEdit* Edit2;
    vcl::TRadioButton* RadioButton1;
    vcl::TRadioButton* RadioButton2;
    vcl::TRadioButton* RadioButton3;
    vcl::TButton* Button1;
    vcl::TButton* Button2;
    vcl::TButton* Button3;
    vcl::TButton* Button4;
    vcl::TBitBtn* BitBtn1;
    vcl::TSaveDialog* SaveDialog1;
};

extern TImageForm* ImageForm;
