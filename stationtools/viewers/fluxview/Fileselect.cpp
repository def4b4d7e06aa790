/*
 * Builds the file-selection dialog in code and switches it between two modes with the Input/Output
 * list. In input mode, a drive list drives a folder list, which refills the file list under the
 * mask the unit list sets. In output mode, a second drive and folder pair, laid over the same
 * place, picks where plots go. Each handler writes its choice straight into Form1 (CurveDir,
 * PlotOutputDir, UnitName), so Form1 must exist before this form is made, and a click on a file
 * calls Form1's draw handler.
 */
#include "Fileselect.h"

#include "FluxData.h"
#include "Unit1.h"

#include <windows.h>

using namespace vcl;

TForm2* Form2 = nullptr;

namespace {

TLabel* MakeLabel(TControl* parent, int left, int top, const char* caption) {
    auto* label = new TLabel(parent);
    label->SetBounds(left, top, 0, 13);
    label->SetCaption(caption);
    return label;
}

// False for an empty path without asking Windows, for a missing path, and for a path that names a
// file rather than a folder.
bool FolderExists(const std::string& path) {
    if (path.empty()) return false;
    const DWORD a = GetFileAttributesA(path.c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// Adds a backslash unless one already ends the folder: D:\out gives D:\out\, and an empty folder
// gives a lone backslash.
std::string WithSeparator(const std::string& folder) {
    return !folder.empty() && folder.back() == '\\' ? folder : folder + "\\";
}

} // namespace

TForm2::TForm2(TComponent* owner) : TForm(owner, "TForm2") {
    Form2 = this;
    SetCaption("Select Sorvanta Lightcurve File");
    SetBorderStyle(bsDialog);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetLeft(555);
    SetTop(50);
    SetClientWidth(444);
    SetClientHeight(254);

    Label1 = MakeLabel(this, 0, 6, "Filetype:");
    ComboBox1 = new TComboBox(this);
    ComboBox1->SetStyle(csDropDownList);
    ComboBox1->SetBounds(40, 0, 49, 21);
    ComboBox1->Items().Add("SFU");
    ComboBox1->Items().Add("ADU");
    // ADU is the starting type; the call to ComboBox1Change at the end of the constructor applies
    // its mask and unit.
    ComboBox1->SetItemIndex(1);
    ComboBox1->OnChange = Bind(this, &TForm2::ComboBox1Change);
    Label4 = MakeLabel(this, 231, 6, "Select Input/Output:");
    ComboBox2 = new TComboBox(this);
    ComboBox2->SetStyle(csDropDownList);
    ComboBox2->SetBounds(330, 0, 111, 21);
    ComboBox2->Items().Add("Input File");
    ComboBox2->Items().Add("Output Folder");
    ComboBox2->SetItemIndex(0);
    ComboBox2->OnChange = Bind(this, &TForm2::ComboBox2Change);

    FileListBox1 = new TFileListBox(this);
    FileListBox1->SetBounds(0, 24, 257, 195);
    FileListBox1->OnClick = Bind(this, &TForm2::FileListBox1Click);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->SetBounds(256, 24, 185, 177);
    DirectoryListBox1->SetFileList(FileListBox1);
    DirectoryListBox1->OnChange = Bind(this, &TForm2::DirectoryListBox1Change);
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->SetBounds(256, 200, 185, 21);
    DriveComboBox1->SetDirList(DirectoryListBox1);
    // Shares the bounds of the first folder list and drive list; ComboBox2Change keeps only one
    // pair visible.
    DirectoryListBox2 = new TDirectoryListBox(this);
    DirectoryListBox2->SetBounds(256, 24, 185, 177);
    DirectoryListBox2->OnChange = Bind(this, &TForm2::DirectoryListBox2Change);
    DriveComboBox2 = new TDriveComboBox(this);
    DriveComboBox2->SetBounds(256, 200, 185, 21);
    DriveComboBox2->SetDirList(DirectoryListBox2);

    Label3 = MakeLabel(this, 16, 88, "Select Directory for Output");
    Label3->Font().SetHeight(19);
    Label6 = MakeLabel(this, 0, 224, "In:");
    Label2 = MakeLabel(this, 24, 224, "-");
    Label7 = MakeLabel(this, 0, 240, "Out:");
    Label5 = MakeLabel(this, 24, 240, "-");
    Label8 = MakeLabel(this, 8, 288, "");
    ScaleToScreenResolution();
    // "Filetype:" measures wider in this font than the combo's place allows for.
    const int labelEnd = Label1->Left() + Label1->Width() + ScreenScaled(3);
    // Only ever moves the combo right, after scaling, to just past the label's right edge plus a
    // scaled gap.
    if (ComboBox1->Left() < labelEnd) ComboBox1->SetLeft(labelEnd);

    OnCreate = Bind(this, &TForm2::FormCreate);
    OnClose = Bind(this, &TForm2::FormClose);
    OnShow = [this](TObject*) { MakeFullyVisible(); };
    // Runs the type handler once so the mask and Form1's UnitName agree with the preselected item
    // before the form is shown.
    ComboBox1Change(this);
}

void TForm2::FormCreate(TObject*) { ComboBox2Change(this); }

void TForm2::ComboBox1Change(TObject*) {
    switch (ComboBox1->ItemIndex()) {
    case 0:
        FileListBox1->SetMask("LC*SFU*.txt");
        Form1->UnitName = "SFU";
        break;
    case 1:
        FileListBox1->SetMask("LC*ADU*.txt");
        Form1->UnitName = "ADU";
        break;
    }
}

void TForm2::ComboBox2Change(TObject*) {
    fluxview::PlotConfig& c = Form1->Config;
    if (ComboBox2->ItemIndex() == 0) {
        DirectoryListBox2->Hide();
        DriveComboBox2->Hide();
        DirectoryListBox1->Show();
        DriveComboBox1->Show();
        FileListBox1->Show();
        Label1->Show();
        ComboBox1->Show();
        Label3->Hide();
        // A configured folder that is not there leaves the list where it is.
        if (FolderExists(fluxview::FolderPart(c.CurveDir)) && FolderExists(c.CurveDir))
            DirectoryListBox1->SetDirectory(c.CurveDir);
    } else if (ComboBox2->ItemIndex() == 1) {
        DirectoryListBox1->Hide();
        DriveComboBox1->Hide();
        FileListBox1->Hide();
        DirectoryListBox2->Show();
        DriveComboBox2->Show();
        Label1->Hide();
        ComboBox1->Hide();
        Label3->Show();
        Label8->SetCaption(fluxview::FolderPart(c.PlotOutputDir));
        if (FolderExists(fluxview::FolderPart(c.PlotOutputDir))) {
            DirectoryListBox2->SetDirectory(fluxview::FolderPart(c.PlotOutputDir));
        } else {
            // A stored folder that is missing is replaced by the list's current folder, so the
            // setting names a folder the list shows.
            c.PlotOutputDir = WithSeparator(DirectoryListBox2->Directory());
            DirectoryListBox2->SetDirectory(DirectoryListBox2->Directory());
        }
    }
}

void TForm2::DirectoryListBox1Change(TObject*) {
    Form1->Config.CurveDir = DirectoryListBox1->Directory();
    Label2->SetCaption(DirectoryListBox1->Directory());
}

void TForm2::DirectoryListBox2Change(TObject*) {
    Form1->Config.PlotOutputDir = WithSeparator(DirectoryListBox2->Directory());
    Label5->SetCaption(DirectoryListBox2->Directory());
}

void TForm2::FileListBox1Click(TObject*) {
    Label2->SetCaption(FileListBox1->FileName());
    // Form1's draw handler is called with a null sender, so each click draws the chosen file at
    // once.
    Form1->Button1Click(nullptr);
}

// Re-enables Form1's Button2 whenever this dialog closes.
void TForm2::FormClose(TObject*, TCloseAction&) { Form1->Button2->SetEnabled(true); }
