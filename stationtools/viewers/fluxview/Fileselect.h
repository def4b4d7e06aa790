// The file-selection window of fluxview: the kind of light-curve file, the
// light-curve folder and its files (a click draws the file), or in its second
// mode the folder for the plot files.
#pragma once

#include "win/FileCtrl.h"
#include "win/Forms.h"
#include "win/StdCtrls.h"

class TForm2 : public vcl::TForm {
  public:
    explicit TForm2(vcl::TComponent* owner);

    void ComboBox1Change(vcl::TObject* sender);
    void ComboBox2Change(vcl::TObject* sender);
    void DirectoryListBox1Change(vcl::TObject* sender);
    void DirectoryListBox2Change(vcl::TObject* sender);
    void FileListBox1Click(vcl::TObject* sender);
    void FormCreate(vcl::TObject* sender);
    void FormClose(vcl::TObject* sender, vcl::TCloseAction& action);

    vcl::TLabel* Label1;
    vcl::TComboBox* ComboBox1;
    vcl::TLabel* Label4;
    vcl::TComboBox* ComboBox2;
    vcl::TFileListBox* FileListBox1;
    vcl::TDirectoryListBox* DirectoryListBox1;
    vcl::TDriveComboBox* DriveComboBox1;
    vcl::TDirectoryListBox* DirectoryListBox2;
    vcl::TDriveComboBox* DriveComboBox2;
    vcl::TLabel* Label3;
    vcl::TLabel* Label6;
    vcl::TLabel* Label2;
    vcl::TLabel* Label7;
    vcl::TLabel* Label5;
    vcl::TLabel* Label8;
};

extern TForm2* Form2;
