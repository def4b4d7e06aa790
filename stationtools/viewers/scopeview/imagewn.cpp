/*
 * Builds the file window and ties it to the plot window through the globals ImageForm and Form2. A
 * click on a spectrum file reads it with scope::ReadSpectrumFile into Data, which the plot window
 * draws from, puts the report's figures into the labels and the range edit, and redraws the plot.
 * The range edit writes Data.PlotRange, Save BMP copies the plot surface into a bitmap file, and
 * Delete removes the selected files and reads the row that moves into their place. Form2 must be
 * set before a file click, Save BMP or Delete runs; only Edit1Change checks it.
 */
#include "imagewn.h"

#include "UnitYT.h"

#include "win/Canvas.h"
#include "win/Files.h"

#include <windows.h>

#include <algorithm>

using namespace vcl;

TImageForm* ImageForm = nullptr;

namespace {

TLabel* MakeLabel(TControl* parent, int left, int top, const char* caption) {
    auto* label = new TLabel(parent);
    label->SetBounds(left, top, 0, 13);
    label->SetCaption(caption);
    return label;
}

// Every button sits in one column at x 584 with the size 75 x 25; only its top differs.
TButton* MakeButton(TControl* parent, int top, const char* caption) {
    auto* button = new TButton(parent);
    button->SetBounds(584, top, 75, 25);
    button->SetCaption(caption);
    return button;
}

// The radio buttons share x 560 and the size 110 x 17, 16 pixels apart.
TRadioButton* MakeRadio(TControl* parent, int top, const char* caption) {
    auto* radio = new TRadioButton(parent);
    radio->SetBounds(560, top, 110, 17);
    radio->SetCaption(caption);
    return radio;
}

} // namespace

TImageForm::TImageForm(TComponent* owner) : TForm(owner, "TImageForm") {
    SetCaption("XY-Plotter for *.txt, *.csv and *.prn files");
    SetClientWidth(674);
    SetClientHeight(362);

    FileListBox1 = new TFileListBox(this);
    FileListBox1->SetBounds(204, 10, 349, 311);
    FileListBox1->SetMask("*.prn;*.txt;*.csv");
    // Multi-select is what lets Button3Click delete several files in one pass.
    FileListBox1->SetMultiSelect(true);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->SetBounds(6, 10, 187, 308);
    // The drive box feeds the directory list, which feeds the file list, so a change of drive or
    // folder refills the files shown.
    DirectoryListBox1->SetFileList(FileListBox1);
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->SetBounds(6, 333, 547, 21);
    DriveComboBox1->SetDirList(DirectoryListBox1);

    // Rows, Min and Max in that order from the top; ReadSpectrumFile replaces these captions with
    // the report's labels.
    Label2 = MakeLabel(this, 560, 8, "Rows:");
    Label4 = MakeLabel(this, 560, 24, "Min:");
    Label3 = MakeLabel(this, 560, 40, "Max:");
    MakeLabel(this, 560, 60, "Plottrange");
    Edit1 = new TEdit(this);
    Edit1->SetBounds(560, 72, 81, 21);
    // 500 is the range only until the first file read puts the report's value here.
    Edit1->SetText("500");
    MakeLabel(this, 560, 104, "Local oscillator");
    Edit2 = new TEdit(this);
    Edit2->SetBounds(560, 120, 81, 21);
    Edit2->SetText("0.0");
    MakeLabel(this, 643, 128, "MHz");
    RadioButton1 = MakeRadio(this, 152, "RF=LO+IF");
    RadioButton2 = MakeRadio(this, 168, "RF=LO-IF");
    RadioButton3 = MakeRadio(this, 184, "RF=IF-LO");
    // LO+IF is also what ReadSpectrumFile picks when neither of the other two buttons is checked.
    RadioButton1->SetChecked(true);

    Button4 = MakeButton(this, 200, "Reload List");
    Button3 = MakeButton(this, 232, "Delete File(s)");
    Button1 = MakeButton(this, 264, "Help");
    Button2 = MakeButton(this, 296, "Save BMP");
    // Stays off until a file has been read, since ReadSpectrumFile is what enables it.
    Button2->SetEnabled(false);
    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetKind(bkClose);
    BitBtn1->SetBounds(584, 328, 75, 25);
    BitBtn1->SetCaption("&Exit");

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->FileName = "spectrum.bmp";
    SaveDialog1->Filter = "Bitmap|*.bmp";
    // Deleting files works in the folder the lists show; saving must not move it.
    SaveDialog1->Options |= ofNoChangeDir;

    FileListBox1->OnClick = Bind(this, &TImageForm::FileListBox1Click);
    Edit1->OnChange = Bind(this, &TImageForm::Edit1Change);
    Button1->OnClick = Bind(this, &TImageForm::Button1Click);
    Button2->OnClick = Bind(this, &TImageForm::Button2Click);
    Button3->OnClick = Bind(this, &TImageForm::Button3Click);
    Button4->OnClick = Bind(this, &TImageForm::Button4Click);

    // Scaling changes the size, so it must run before the placing, which reads Width and Height.
    ScaleToScreenResolution();
    PlaceAtRightEdge();
}

// Only the window made with its frame has its real size; placed earlier, the
// form would go by a default size and lie mostly off the screen. Anything
// that changes the size (scaling) comes before this. The 33 pixels above the
// screen's bottom leave room for a task bar; a higher one (the work area
// ends above it) lifts the window onto the work area.
void TImageForm::PlaceAtRightEdge() {
    // Asking for the handle creates the window, so Width and Height below are its real size.
    Handle();
    // On a 1024 x 768 screen the right edge lands at 1024 and the bottom at 768 - 33 = 735.
    SetBounds(Screen->Width() - Width(), Screen->Height() - Height() - 33, Width(), Height());
    MakeFullyVisible();
}

void TImageForm::ReadSpectrumFile(const std::string& path) {
    // Button 2 gives LO - IF, button 3 gives IF - LO, and anything else gives LO + IF.
    const scope::Conversion conversion = RadioButton2->Checked()   ? scope::Conversion::LoMinusIf
                                         : RadioButton3->Checked() ? scope::Conversion::IfMinusLo
                                                                   : scope::Conversion::LoPlusIf;
    scope::ReadReport r = scope::ReadSpectrumFile(Data, path, Edit2->Text(), conversion);
    Label4->SetCaption(r.minLabel);
    Label3->SetCaption(r.maxLabel);
    Label2->SetCaption(r.rowsLabel);
    // The range arrives already formatted, e.g. "  11.0" for a file whose levels span 10 dB.
    Edit1->SetText(r.plotRange);
    Edit1->Repaint();
    // Enabled after any read, even one that found no rows.
    Button2->SetEnabled(true);
}

void TImageForm::FileListBox1Click(TObject*) {
    const std::string path = FileListBox1->FileName();
    // Files that are not .prn, .txt or .csv leave Data and the plot as they were.
    if (!scope::IsSpectrumFile(path)) return;
    ReadSpectrumFile(path);
    // Calls the paint handler directly, so the plot is redrawn at once with the new Data.
    Form2->PaintBox1Click(this);
}

void TImageForm::Edit1Change(TObject*) {
    // A range of 0 or less is stored but not drawn; the next paint draws with it raised to 1.
    Data.PlotRange = scope::AtoF(Edit1->Text());
    if (Data.PlotRange > 0 && Data.ScopeRows > 0 && Form2 && Form2->Visible()) Form2->PaintBox1Click(this);
}

void TImageForm::Button1Click(TObject*) {
    ShowMessage(scope::ScopeHelp);
}

void TImageForm::Button2Click(TObject*) {
    TPaintBox* surface = Form2->PaintBox1;
    try {
        // The plot window's client area as it shows: its colour, and the
        // surface 8 pixels in, cut at the bitmap's edges.
        TBitmap bitmap(surface->Width(), surface->Height());
        TCanvas& canvas = bitmap.Canvas();
        canvas.Brush().SetColor(Form2->Color());
        // The fill gives the strip above and left of the surface the plot window's own colour.
        canvas.FillRect(RECT{0, 0, bitmap.Width(), bitmap.Height()});
        const int left = surface->Left(), top = surface->Top();
        // With the surface at 8, 8 and 400 x 300, w = 392 and h = 292; its last 8 columns and rows
        // fall outside the bitmap, and max keeps the rectangle from turning negative when the
        // surface is smaller than its offset.
        const int w = std::max(bitmap.Width() - left, 0), h = std::max(bitmap.Height() - top, 0);
        canvas.CopyRect(RECT{left, top, left + w, top + h}, surface->Canvas(), RECT{0, 0, w, h});
        SaveDialog1->Title = "Save Paintbox as bmp-file";
        // A cancelled dialog writes nothing.
        if (!SaveDialog1->Execute()) return;
        const std::string& name = SaveDialog1->FileName;
        // An existing file is deleted first; if that fails, the throw ends in the error message
        // below.
        if (FileExists(name) && !::DeleteFileA(name.c_str())) throw EFCreateError("Cannot replace " + name);
        bitmap.SaveToFile(name);
        MessageBeep(0);
    } catch (const std::exception&) {
        ShowMessage("Error: Bitmap saving");
    }
}

void TImageForm::Button3Click(TObject*) {
    // -2 marks "nothing selected", apart from the -1 that a selected row 0 gives.
    int remembered = -2;
    for (int i = 0; i < FileListBox1->Items().Count(); ++i) {
        if (!FileListBox1->Selected(i)) continue;
        // A file that cannot be deleted stays listed; nothing is reported.
        std::string folder = FileListBox1->Directory();
        if (!folder.empty() && folder.back() != '\\') folder += '\\';
        ::DeleteFileA((folder + FileListBox1->Items()[i]).c_str());
        // The row above the last deleted one: deleting rows 3 and 5 remembers 4.
        remembered = i - 1;
    }
    if (remembered == -2) return; // no row selected: nothing to delete
    // Refills the list from the folder, so the deleted files leave it.
    FileListBox1->Update();
    if (FileListBox1->Items().Count() == 0) return;
    // Clamped into the shorter list: -1 becomes 0, and 4 in a 3-row list becomes 2.
    const int row = std::min(std::max(remembered, 0), FileListBox1->Items().Count() - 1);
    FileListBox1->SetItemIndex(row);
    FileListBox1->SetSelected(row, true);
    const std::string path = FileListBox1->FileName();
    if (!scope::IsSpectrumFile(path)) return;
    ReadSpectrumFile(path);
    // Invalidate repaints through OnPaint, which is the same handler a click calls.
    Form2->PaintBox1->Invalidate();
}

void TImageForm::Button4Click(TObject*) {
    DirectoryListBox1->Update();
    FileListBox1->Update();
}
