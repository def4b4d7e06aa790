/*
 * The main window builds all its controls in code, wires their events to its handlers, and keeps
 * the BandState that the overview, selection, program and plot units read and write. Clicking a
 * .prn file loads its spectrum and redraws the plot window Form4. Double-click or Save Program
 * runs the exclusion, the channel selection, a save dialog and the program writer, in that order.
 * Preview marks the last program and sets ProgramMarked for one draw only. The two scroll bars
 * hold the excluded range's edges in 0.0001 MHz, kept ordered and on the spectrum's step, and
 * params.cfg is read once, at the end of construction.
 */
#include "Unit1.h"

#include "FrequencyProgram.h"
#include "Overview.h"
#include "OverviewPlot.h"
#include "Params.h"
#include "Unit2.h"
#include "Unit4.h"
#include "msgbx.h"

#include "win/Files.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

using namespace vcl;
using namespace bands;

TForm1* Form1 = nullptr;

namespace {

// Positions of the excluded range's edges, in 0.0001 MHz.
constexpr int EdgeStart = 450000; // 45 MHz: an upper edge without a lower one starts here
constexpr int EdgeStep = 625;     // 0.0625 MHz, the spectrum's step

// Each helper creates a control under parent, places it and sets its text; the height is fixed per
// kind: 13 for labels, 21 for edits and 17 for radio buttons.
TLabel* MakeLabel(TControl* parent, int left, int top, const char* caption) {
    auto* label = new TLabel(parent);
    label->SetBounds(left, top, 0, 13);
    label->SetCaption(caption);
    return label;
}

TEdit* MakeEdit(TControl* parent, int left, int top, int width, const char* text) {
    auto* edit = new TEdit(parent);
    edit->SetBounds(left, top, width, 21);
    edit->SetText(text);
    return edit;
}

TButton* MakeButton(TControl* parent, int left, int top, int width, int height, const char* caption) {
    auto* button = new TButton(parent);
    button->SetBounds(left, top, width, height);
    button->SetCaption(caption);
    return button;
}

TRadioButton* MakeRadio(TControl* parent, int left, int top, int width, const char* caption) {
    auto* radio = new TRadioButton(parent);
    radio->SetBounds(left, top, width, 17);
    radio->SetCaption(caption);
    return radio;
}

TPanel* MakePanel(TControl* parent, int left, int top, int width, int height) {
    auto* panel = new TPanel(parent);
    panel->SetBounds(left, top, width, height);
    return panel;
}

// Scaling to the screen's resolution widens a label sized to its text once
// more, though its font in points was measured at that resolution already:
// measured again, the longest labels no longer reach over the edits beside them.
void FitLabelsToText(TControl* parent) {
    // Recurses into every child, so labels inside the panels are measured too; only labels that
    // size themselves are changed.
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* control = parent->Controls(i);
        if (auto* label = dynamic_cast<TLabel*>(control); label && label->AutoSize()) label->AdjustSize();
        FitLabelsToText(control);
    }
}

// The time of day in the user's short time format, for the program's header.
std::string ShortTimeNow() {
    // The buffer starts empty so the returned text is terminated even if the call writes nothing.
    char text[64] = "";
    GetTimeFormatA(LOCALE_USER_DEFAULT, TIME_NOSECONDS, nullptr, nullptr, text, sizeof text);
    return text;
}

// The nearest multiple of 100, halves to the even one.
double RoundToHundreds(double v) {
    // For example 1250 gives 12.5, which rounds to 12, so 1200; 1350 rounds to 14, so 1400.
    return std::nearbyint(v / 100.0) * 100.0;
}

} // namespace

// Lays the window out at fixed design pixels, then scales it, places it and reads the settings.
// The order matters: PlaceBelowCentre needs the scaled size, and ReadParams fills edits that must
// already exist.
TForm1::TForm1(TComponent* owner) : TForm(owner, "TForm1") {
    SetCaption("Generate SORVANTA frequency program out of a spectral overview"
               "                                        V2.4");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    Font().SetName("MS Sans Serif");
    Font().SetSize(8);
    SetClientWidth(737);
    SetClientHeight(368);

    // Excluded range.
    TPanel* range = MakePanel(this, 4, 4, 218, 73);
    MakeLabel(range, 6, 4, "Frequency range to exclude:");
    MakeLabel(range, 6, 26, "from");
    MakeLabel(range, 6, 50, "to");
    ScrollBar1 = new TScrollBar(range);
    ScrollBar2 = new TScrollBar(range);
    for (TScrollBar* bar : {ScrollBar1, ScrollBar2}) {
        // Both bars start at NoEdge, their minimum. A small change of 625 is one spectrum step
        // (EdgeStep), and a large change of 25000 is 2.5 MHz.
        bar->SetParams(NoEdge, EdgeScrollMin, EdgeScrollMax);
        bar->SetSmallChange(625);
        bar->SetLargeChange(25000);
    }
    ScrollBar1->SetBounds(34, 24, 104, 16);
    ScrollBar2->SetBounds(34, 48, 104, 16);
    // The edge in MHz beside each bar; empty while that bar marks no edge.
    Label16 = MakeLabel(range, 142, 26, "");
    Label17 = MakeLabel(range, 142, 50, "");

    TPanel* method = MakePanel(this, 4, 81, 218, 54);
    MakeLabel(method, 6, 4, "Channel selection method:");
    RadioButton5 = MakeRadio(method, 8, 20, 200, "Minimum Detection");
    RadioButton6 = MakeRadio(method, 8, 36, 200, "Equally Spaced");
    // Settings reads only RadioButton6, so any other state counts as minimum detection.
    RadioButton5->SetChecked(true);

    // Hidden behind the converter panel.
    TLabel* label5 = MakeLabel(this, 10, 160, "Sweeplength 10...400:");
    TPanel* converter = MakePanel(this, 4, 139, 218, 90);
    label5->SendToBack();
    // Behind the panel it would still paint over the converter buttons (a
    // label's drawing is not clipped by the panel above it): never shown.
    label5->SetVisible(false);
    MakeLabel(converter, 6, 4, "Type of converter:");
    RadioButton1 = MakeRadio(converter, 8, 20, 200, "Direct RX if=rf");
    RadioButton2 = MakeRadio(converter, 8, 36, 200, "Downconverter if=rf-lo (USB)");
    RadioButton3 = MakeRadio(converter, 8, 52, 200, "Downconverter if=lo-rf (LSB)");
    RadioButton4 = MakeRadio(converter, 8, 68, 200, "Upconverter if=rf+lo");
    // Direct reception is the default, which matches Edit4 below being locked at 0.0.
    RadioButton1->SetChecked(true);

    TPanel* settings = MakePanel(this, 4, 233, 218, 131);
    MakeLabel(settings, 6, 8, "Sweeplength 10...400:");
    Edit1 = MakeEdit(settings, 140, 4, 70, "200");
    MakeLabel(settings, 6, 33, "rf-startfrequency [MHz]:");
    Edit2 = MakeEdit(settings, 140, 29, 70, "45.0");
    MakeLabel(settings, 6, 58, "rf-stopfrequency [MHz]:");
    Edit3 = MakeEdit(settings, 140, 54, 70, "870.0");
    MakeLabel(settings, 6, 83, "LO (converter) [MHz]:");
    Edit4 = MakeEdit(settings, 140, 79, 70, "0.0");
    // The LO can be edited only with a converter; RadioButton1Click and RadioButton2Click switch
    // this.
    Edit4->SetReadOnly(true);
    Edit4->Font().SetColor(clGrayText);
    MakeLabel(settings, 6, 108, "Filenumber FRQxxxxx.cfg:");
    Edit5 = MakeEdit(settings, 140, 104, 70, "00001");

    TPanel* graph = MakePanel(this, 226, 4, 207, 48);
    MakeLabel(graph, 6, 4, "Graph:");
    RedrawButton = MakeButton(graph, 4, 20, 60, 23, "Redraw");
    Bautoscale = MakeButton(graph, 66, 20, 60, 23, "Autoscale");
    MakeLabel(graph, 130, 4, "Max:");
    // The plot's level limits; their change handlers store them in PlotMax and PlotMin.
    Edit6 = MakeEdit(graph, 156, 2, 46, "2500");
    MakeLabel(graph, 130, 27, "Min:");
    Edit7 = MakeEdit(graph, 156, 24, 46, "500");
    for (TEdit* edit : {Edit6, Edit7})
        edit->SetColor(clBtnFace);

    FileListBox1 = new TFileListBox(this);
    FileListBox1->SetBounds(438, 56, 297, 285);
    // Only .prn files are listed. Multiple selection serves Integrate and Delete, while a click
    // loads just the focused file.
    FileListBox1->SetMask("*.prn");
    FileListBox1->SetMultiSelect(true);
    DirectoryListBox1 = new TDirectoryListBox(this);
    DirectoryListBox1->SetBounds(226, 56, 207, 285);
    // The drive box drives the folder list and the folder list drives the file list, so changing a
    // folder re-lists its files.
    DirectoryListBox1->SetFileList(FileListBox1);
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->SetBounds(226, 346, 207, 21);
    DriveComboBox1->SetDirList(DirectoryListBox1);

    TPanel* files = MakePanel(this, 438, 4, 128, 48);
    MakeLabel(files, 6, 4, "File(s):");
    Button2 = MakeButton(files, 4, 20, 58, 23, "Integrate");
    Button3 = MakeButton(files, 66, 20, 58, 23, "Delete");

    BSavePrg = MakeButton(this, 570, 4, 95, 46, "Save Program");
    BSavePrg->Font().SetStyle(fsBold);
    Button1 = MakeButton(this, 675, 4, 58, 23, "Help");
    Button4 = MakeButton(this, 675, 29, 58, 23, "Exit");
    Button6 = MakeButton(this, 440, 346, 92, 21, "Preview FrqPrg");
    Button5 = MakeButton(this, 536, 346, 92, 21, "Refresh List");

    // Below the client area: the program writes and reads them, the operator never sees them.
    Label1 = MakeLabel(this, 8, 400, "Overviewfile=nil");
    Label2 = MakeLabel(this, 8, 420, "DeltaF=");
    Label13 = MakeLabel(this, 8, 440, "");
    CheckBoxFocus = new TCheckBox(this);
    CheckBoxFocus->SetBounds(8, 460, 200, 17);
    CheckBoxFocus->SetCaption("Put Plot in Forground");
    TPanel* nonLinear = MakePanel(this, 8, 480, 260, 30);
    MakeLabel(nonLinear, 6, 8, "Nonlinear Start: No. of Channels: ");
    // Edit8 also sits below the client area; its text is the NonLinChans setting.
    Edit8 = MakeEdit(nonLinear, 200, 4, 50, "8");
    // Scaling runs first, and the labels are then measured again for the reason given at
    // FitLabelsToText.
    ScaleToScreenResolution();
    FitLabelsToText(this);

    SaveDialog1 = new TSaveDialog(this);
    SaveDialog1->DefaultExt = ProgramDefaultExt;
    SaveDialog1->FileName = ProgramInitialName;
    SaveDialog1->Title = ProgramDialogTitle;
    // The working folder is the OVS folder the list shows; choosing where to
    // save a program must not move it.
    SaveDialog1->Options |= ofNoChangeDir;

    ScrollBar1->OnChange = Bind(this, &TForm1::ScrollBar1Change);
    ScrollBar2->OnChange = Bind(this, &TForm1::ScrollBar2Change);
    RadioButton1->OnClick = Bind(this, &TForm1::RadioButton1Click);
    // The three converter buttons share one handler, since each only unlocks the LO edit.
    for (TRadioButton* radio : {RadioButton2, RadioButton3, RadioButton4})
        radio->OnClick = Bind(this, &TForm1::RadioButton2Click);
    Edit1->OnExit = Bind(this, &TForm1::Edit1Exit);
    Edit2->OnExit = Bind(this, &TForm1::Edit2Exit);
    Edit3->OnExit = Bind(this, &TForm1::Edit3Exit);
    Edit6->OnChange = Bind(this, &TForm1::Edit6Change);
    Edit7->OnChange = Bind(this, &TForm1::Edit7Change);
    Edit8->OnChange = Bind(this, &TForm1::Edit8Change);
    RedrawButton->OnClick = Bind(this, &TForm1::RedrawButtonClick);
    Bautoscale->OnClick = Bind(this, &TForm1::BautoscaleClick);
    FileListBox1->OnClick = Bind(this, &TForm1::FileListBox1Click);
    FileListBox1->OnDblClick = Bind(this, &TForm1::FileListBox1DblClick);
    FileListBox1->OnKeyDown = Bind(this, &TForm1::FileListBox1KeyDown);
    FileListBox1->OnKeyPress = Bind(this, &TForm1::FileListBox1KeyPress);
    Button2->OnClick = Bind(this, &TForm1::Button2Click);
    Button3->OnClick = Bind(this, &TForm1::Button3Click);
    BSavePrg->OnClick = Bind(this, &TForm1::BSavePrgClick);
    Button1->OnClick = Bind(this, &TForm1::Button1Click);
    Button4->OnClick = Bind(this, &TForm1::Button4Click);
    Button6->OnClick = Bind(this, &TForm1::Button6Click);
    Button5->OnClick = Bind(this, &TForm1::Button5Click);

    // Settings are read last, so their messages appear with the window already placed and every
    // edit in place.
    PlaceBelowCentre();
    ReadParams();
}

// The plot window takes the work area's top-left corner at this window's
// size: below the centre this window leaves it free. Its bottom stays in the
// work area, above a task bar, so on a small screen it gives way upwards.
// Anything that changes the size (scaling) comes before this.
void TForm1::PlaceBelowCentre() {
    Handle(); // the real size, frame included
    const RECT area = Screen->WorkAreaRect();
    const int w = Width(), h = Height();
    // For example, with a work area of 1920 by 1040 and a 743 by 397 window, left is (1920-743)/2
    // = 588 and top is (1040-397)/2 + 397 = 718. Its bottom would be 1115, past the work area,
    // which is the case MakeFullyVisible then handles.
    SetBounds(area.left + (area.right - area.left - w) / 2, area.top + (area.bottom - area.top - h) / 2 + h,
              w, h);
    MakeFullyVisible();
}

void TForm1::ReadParams() {
    // All messages are shown before the edits are filled. An empty ovsFolder leaves the folder
    // list where it is.
    ParamsResult r = bands::ReadParams(State);
    for (const std::string& message : r.messages)
        ShowMessage(message);
    Edit1->SetText(r.sweepLength);
    Edit2->SetText(r.rfStart);
    Edit3->SetText(r.rfStop);
    Edit4->SetText(r.lo);
    Edit5->SetText(r.fileNumber);
    Edit8->SetText(r.nonLinChans);
    if (!r.ovsFolder.empty()) DirectoryListBox1->SetDirectory(r.ovsFolder);
}

// The edit texts are passed as typed; any parsing is left to the data units.
ProgramSettings TForm1::Settings() {
    ProgramSettings p;
    p.sweepLength = Edit1->Text();
    p.rfStart = Edit2->Text();
    p.rfStop = Edit3->Text();
    p.lo = Edit4->Text();
    p.lowerEdge = ScrollBar1->Position();
    p.upperEdge = ScrollBar2->Position();
    // The first checked button of 2, 3 and 4 wins; with none checked the converter is Direct.
    p.converter = RadioButton2->Checked()   ? Converter::Usb
                  : RadioButton3->Checked() ? Converter::Lsb
                  : RadioButton4->Checked() ? Converter::Up
                                            : Converter::Direct;
    p.method = RadioButton6->Checked() ? Method::EquallySpaced : Method::MinimumDetection;
    return p;
}

std::string TForm1::SelectedPath() {
    return FileListBox1->FileName();
}

void TForm1::Redraw() {
    // Drawing goes through the plot window's click handler and does nothing while Form4 is null.
    if (Form4) Form4->PaintBox1Click(this);
}

void TForm1::FileListBox1Click(TObject*) {
    const std::string path = SelectedPath();
    std::string problem;
    // A .prn file is read into State, its maximum is shown in Label13, and the plot window is
    // shown and redrawn. The reader's message is kept for the check below.
    if (HasPrnExtension(path)) {
        OverviewReport r = ReadOverview(State, path);
        Label13->SetCaption(r.maxLabel);
        Form4->Show();
        Redraw();
        problem = r.message;
    }
    // Checked in every case: a click beside the spectra says that none is loaded.
    if (State.LastPoint == LastOvsIndex)
        Label1->SetCaption(EntriesText(LastOvsIndex));
    else
        ShowMessage(problem.empty() ? MissingPointsText(State.LastPoint) : problem);
}

bool TForm1::ComputeProgram() {
    // The exclusion is applied to State before the selection, which works on the points it leaves.
    // Label2 changes only when a program was computed.
    ApplyExclusion(State, ScrollBar1->Position(), ScrollBar2->Position());
    Selection selection = SelectChannels(State, Settings());
    if (selection.computed) Label2->SetCaption(selection.deltaLabel);
    if (!selection.message.empty()) ShowMessage(selection.message);
    return selection.computed;
}

void TForm1::Generate() {
    // Cleared on entry and again on success, so no redraw from here draws the program marked; in
    // this file only PreviewProgram sets it.
    State.ProgramMarked = false;
    if (!HasPrnExtension(SelectedPath())) return;
    // Label1 shows the zero-entry text before computing; a later click on a file restores the full
    // count.
    Label1->SetCaption(EntriesText(0));
    // Each failure ends the run quietly or with one message: no .prn selected, no program
    // computed, the dialog cancelled, or the write failed.
    if (!ComputeProgram()) return;
    // The proposed name comes from State and the file number in Edit5.
    SaveDialog1->FileName = ProposedProgramName(State, Edit5->Text());
    if (!SaveDialog1->Execute()) return;
    WriteResult r =
        WriteFrequencyProgram(State, SaveDialog1->FileName, Settings(), Edit5->Text(), ShortTimeNow());
    if (!r.written) {
        ShowMessage(r.message);
        return;
    }
    Redraw();
    Form3->Show();
    State.ProgramMarked = false;
}

void TForm1::FileListBox1DblClick(TObject*) {
    Generate();
}

void TForm1::BSavePrgClick(TObject*) {
    Generate();
}

void TForm1::PreviewProgram() {
    // With a .prn selected the program is computed again first. Without one, the program already
    // in State is marked as it stands.
    if (HasPrnExtension(SelectedPath())) {
        Label1->SetCaption(EntriesText(0));
        if (!ComputeProgram()) return;
    }
    if (!MarkProgram(State, Settings().converter)) return;
    // The flag is set only around this one draw, so later redraws show the program unmarked.
    State.ProgramMarked = true;
    Redraw();
    State.ProgramMarked = false;
}

void TForm1::Button6Click(TObject*) {
    PreviewProgram();
}

void TForm1::RefreshFileList() {
    // The row is put back only if it is still inside the re-read list; for example row 5 is not
    // restored in a list now holding 4 files.
    const int row = FileListBox1->ItemIndex();
    FileListBox1->Update();
    DirectoryListBox1->Update();
    if (row >= 0 && row < FileListBox1->Items().Count()) FileListBox1->SetItemIndex(row);
}

void TForm1::Button5Click(TObject*) {
    RefreshFileList();
}

void TForm1::FileListBox1KeyPress(TObject*, char& key) {
    // Keys r and u refresh and p previews; F5 refreshes through KeyDown, since it sends no
    // character.
    if (key == 'r' || key == 'u') RefreshFileList();
    if (key == 'p') PreviewProgram();
}

void TForm1::FileListBox1KeyDown(TObject*, WORD& key, TShiftState) {
    if (key == VK_F5) RefreshFileList();
}

void TForm1::Button2Click(TObject*) {
    std::vector<std::string> selected;
    // Gathers the names of all selected rows in list order, for the integration to use together
    // with the current folder. The list is re-read only when a file was written.
    for (int i = 0; i < FileListBox1->Items().Count(); ++i)
        if (FileListBox1->Selected(i)) selected.push_back(FileListBox1->Items()[i]);
    IntegrateResult r = IntegrateSelected(State, selected, FileListBox1->Directory());
    if (!r.message.empty()) ShowMessage(r.message);
    if (r.written) FileListBox1->Update();
}

void TForm1::Button3Click(TObject*) {
    // -2 means no row was selected. Otherwise it ends as the row above the last deleted one.
    int remembered = -2;
    for (int i = 0; i < FileListBox1->Items().Count(); ++i) {
        if (!FileListBox1->Selected(i)) continue;
        // A file that cannot be deleted stays listed; nothing is reported.
        ::DeleteFileA(JoinPath(FileListBox1->Directory(), FileListBox1->Items()[i]).c_str());
        remembered = i - 1;
    }
    if (remembered == -2) return; // no row selected: nothing to delete
    FileListBox1->Update();
    if (FileListBox1->Items().Count() == 0) return;
    // For example, deleting rows 2 and 5 leaves remembered at 4, and row 4 of the new list is
    // selected. Deleting row 0 alone gives -1, which is raised to 0; a value past the shorter list
    // is lowered to its last row.
    const int row = std::min(std::max(remembered, 0), FileListBox1->Items().Count() - 1);
    FileListBox1->SetItemIndex(row);
    FileListBox1->SetSelected(row, true);
    // Loads the newly selected file, as a click would.
    FileListBox1Click(FileListBox1);
}

void TForm1::RangeCheck(TEdit* edit, long low, long high, const char* message, const char* lowText,
                        const char* highText) {
    // Values are compared as the whole numbers AtoL returns. For example 1000 shows the message
    // with 1000 and puts "400" in the edit. The text is read again before the low check, so a
    // value reset to the maximum is not then tested against the minimum with its old number.
    long value = AtoL(edit->Text());
    if (value > high) {
        ShowMessage(Format(message, static_cast<int>(value)));
        edit->SetText(highText);
        edit->SetFocus();
    }
    value = AtoL(edit->Text());
    if (value < low) {
        ShowMessage(Format(message, static_cast<int>(value)));
        edit->SetText(lowText);
        edit->SetFocus();
    }
}

void TForm1::Edit1Exit(TObject*) {
    RangeCheck(Edit1, 10, 400, "Sweeplength = %i not allowed.\n Enter value from 10 to 400", "10", "400");
}

void TForm1::Edit2Exit(TObject*) {
    // The start and stop frequencies are checked only for direct reception; with a converter they
    // are left as typed.
    if (!RadioButton1->Checked()) return;
    RangeCheck(Edit2, 45, 870,
               "rf-startfrequency %i MHz not allowed.\n Enter value from 45.0 MHz to 870.0 MHz", "45.0",
               "870.0");
}

void TForm1::Edit3Exit(TObject*) {
    if (!RadioButton1->Checked()) return;
    RangeCheck(Edit3, 45, 870,
               "rf-stopfrequency %i MHz not allowed.\n Enter value from 45.0 MHz to 870.0 MHz", "45.0",
               "870.0");
}

void TForm1::Edit6Change(TObject*) {
    // PlotMax is stored on every keystroke. A redraw follows only with a positive maximum, a
    // spectrum loaded, the plot visible and the minimum below the maximum, so an inverted pair
    // typed halfway is not drawn.
    State.PlotMax = AtoF(Edit6->Text());
    if (State.PlotMax > 0 && State.LastPoint > 0 && Form4 && Form4->Visible() &&
        AtoF(Edit7->Text()) < AtoF(Edit6->Text()))
        Redraw();
}

void TForm1::Edit7Change(TObject*) {
    State.PlotMin = AtoF(Edit7->Text());
    if (State.PlotMax > 0 && State.LastPoint > 0 && Form4 && Form4->Visible() &&
        AtoF(Edit6->Text()) > AtoF(Edit7->Text()))
        Redraw();
}

void TForm1::Edit8Change(TObject*) {
    // The text is stored as typed, negative values included; the clamp in ReadParams applies only
    // when the file is read.
    State.NonLinChans = AtoL(Edit8->Text());
}

void TForm1::RadioButton1Click(TObject*) {
    // Direct reception has no LO, so it is reset to 0.0 and locked.
    Edit4->SetText("0.0");
    Edit4->Font().SetColor(clGrayText);
    Edit4->SetReadOnly(true);
}

void TForm1::RadioButton2Click(TObject*) {
    Edit4->SetReadOnly(false);
    Edit4->Font().SetColor(clWindowText);
    // The focus moves to the LO edit so its value can be entered straight away.
    Edit4->SetFocus();
}

void TForm1::ScrollBar1Change(TObject*) {
    const int p = ScrollBar1->Position();
    // A lower edge at NoEdge while an upper edge is set jumps to EdgeStart, so an upper edge never
    // stands alone. The upper edge is then raised to meet the lower one if it lies below it.
    if (p <= NoEdge) {
        Label16->SetCaption("");
        if (ScrollBar2->Position() > NoEdge) ScrollBar1->SetPosition(EdgeStart);
    } else {
        Label16->SetCaption(Format("%8.4f MHz", static_cast<double>(Single(p)) * 0.0001));
    }
    if (ScrollBar2->Position() < ScrollBar1->Position()) ScrollBar2->SetPosition(ScrollBar1->Position());
    // The edge is snapped down to the spectrum's step; for example 452000 loses 452000 % 625 = 125
    // and becomes 451875, shown as 45.1875 MHz.
    ScrollBar1->SetPosition(ScrollBar1->Position() - ScrollBar1->Position() % EdgeStep);
    Redraw();
}

void TForm1::ScrollBar2Change(TObject*) {
    const int p = ScrollBar2->Position();
    // Setting an upper edge while the lower bar marks none starts the lower edge at 45 MHz. A
    // lower edge above the upper one is pulled down to it, and the position is then snapped to the
    // step as in ScrollBar1Change.
    if (p <= NoEdge) {
        Label17->SetCaption("");
    } else {
        if (ScrollBar1->Position() == NoEdge) ScrollBar1->SetPosition(EdgeStart);
        Label17->SetCaption(Format("%8.4f MHz", static_cast<double>(Single(p)) * 0.0001));
    }
    if (ScrollBar2->Position() < ScrollBar1->Position()) ScrollBar1->SetPosition(ScrollBar2->Position());
    ScrollBar2->SetPosition(ScrollBar2->Position() - ScrollBar2->Position() % EdgeStep);
    Redraw();
}

void TForm1::RedrawButtonClick(TObject*) {
    // Shows the plot window again even if it was closed, then draws it.
    Form4->Show();
    Redraw();
}

void TForm1::BautoscaleClick(TObject*) {
    // For example a LevelMax of 2437 rounds to 2400, giving 2500, and a LevelMin of 612 rounds to
    // 600, giving 500. This leaves a margin of at least 50 on each side.
    Edit6->SetText(Format("%.15g", RoundToHundreds(State.LevelMax) + 100.0));
    Edit7->SetText(Format("%.15g", RoundToHundreds(State.LevelMin) - 100.0));
}

void TForm1::Button1Click(TObject*) {
    Help->Show();
}

void TForm1::Button4Click(TObject*) {
    Close();
}
