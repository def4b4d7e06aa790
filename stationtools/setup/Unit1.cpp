/*
 * Builds the installer's window in code: labelled edits for the station values, a drive box, a
 * progress bar, a memo log and the install, help, port and uninstall buttons. A click gathers the
 * edits' raw texts into StationValues and hands them, with the drive, to the StationInstaller. The
 * installer's log and progress callbacks write back into the memo and the bar. While an install or
 * a removal runs, a BusyScope disables the buttons and FormCloseQuery refuses to close the window.
 */
#include "Unit1.h"

#include "win/Canvas.h"
#include "win/MessageBox.h"

using namespace vcl;

namespace {

// Row n's edit sits at kRowTop + n * kRowStep: row 11, the FTP password, is at 8 + 264 = 272. The
// labels take the left column, and the fields start at x 272.
const int kRowTop = 8, kRowStep = 24, kFieldLeft = 272, kFieldWidth = 121;

} // namespace

TForm1::TForm1(TComponent* owner)
    : TForm(owner, "TForm1"),
      installer_(runner_, {[this](const std::string& line) { Log(line); },
                           [this](int position, int maximum) { Progress(position, maximum); }}) {
    SetCaption("Installer Sorvanta applications, tools and examples          (V2.1, 2019-05-26)");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetClientWidth(740);
    SetClientHeight(515);
    Constraints() = {745, 394, 1200, 1200};

    Label1 = new TLabel(this);
    Label1->SetCaption("Select drive to install Sorvanta software");
    Label1->SetBounds(8, kRowTop + 4, 250, 13);
    DriveComboBox1 = new TDriveComboBox(this);
    DriveComboBox1->SetBounds(kFieldLeft, kRowTop, kFieldWidth, 21);
    // Both events update drive_, so the drive is picked up whether the box reports a change or a
    // click.
    DriveComboBox1->OnChange = Bind(this, &TForm1::DriveComboBox1Click);
    DriveComboBox1->OnClick = Bind(this, &TForm1::DriveComboBox1Click);

    Edit1 = AddEdit(1, "Serial port COM1...COM24", "COM11");
    Edit2 = AddEdit(2, "Filename for FIT-files", "XCOUNTRY");
    Edit3 = AddEdit(3, "Title comment application", "XTOWN");
    Edit4 = AddEdit(4, "Instrument location", "XNAME");
    Edit5 = AddEdit(5, "Latitude (>0 => north, - => south)", "-40.5");
    Edit6 = AddEdit(6, "Longitude (>0 => west, - => east)", "-60.2");
    Edit7 = AddEdit(7, "Altitude antenna [m above sealevel]", "430");
    Edit8 = AddEdit(8, "Number of instrument /antenna (00-63)", "01");
    Edit9 = AddEdit(9, "Default pwm-level for gain-control  (50....255)", "120");
    Edit10 = AddEdit(10, "Elevation of your horizon (-10.\xB0 .... 30\xB0)", "4.5");
    Edit11 = AddEdit(11, "FTP login password", "qqqqqqq");
    Edit11->SetPasswordChar('*');

    CheckBox1 = new TCheckBox(this);
    CheckBox1->SetCaption("Create links on the desktop");
    // Row 12, just below the last edit: 8 + 288 + 4 = 300.
    CheckBox1->SetBounds(8, kRowTop + 12 * kRowStep + 4, 250, 17);
    CheckBox1->SetChecked(true);

    Label13 = new TLabel(this);
    Label13->SetCaption("Installation progress");
    Label13->SetBounds(8, 332, 120, 13);
    ProgressBar1 = new TProgressBar(this);
    // Spans from x 8 to the right edge of the field column (272 + 121), so it is 385 wide, like
    // the install button.
    ProgressBar1->SetBounds(8, 348, kFieldLeft + kFieldWidth - 8, 17);
    ProgressBar1->SetSmooth(true);

    Button1 = new TButton(this);
    Button1->SetCaption("Install Sorvanta software and configuration files");
    Button1->Font().SetStyle(fsBold);
    Button1->SetBounds(8, 376, kFieldLeft + kFieldWidth - 8, 33);
    Button1->OnClick = Bind(this, &TForm1::Button1Click);

    Button2 = new TButton(this);
    Button2->SetCaption("Help/Info");
    Button2->SetBounds(8, 417, 120, 25);
    Button2->OnClick = Bind(this, &TForm1::Button2Click);

    Button7 = new TButton(this);
    Button7->SetCaption("Check ports");
    Button7->SetBounds(140, 417, 120, 25);
    Button7->OnClick = Bind(this, &TForm1::Button7Click);

    Button6 = new TBitBtn(this);
    Button6->SetCaption("Uninstall Sorvanta");
    Button6->Font().SetColor(clFuchsia);
    Button6->SetBounds(kFieldLeft, 417, kFieldWidth, 25);
    Button6->OnClick = Bind(this, &TForm1::Button6Click);

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetKind(bkClose);
    BitBtn1->SetCaption("C&lose");
    BitBtn1->SetBounds(kFieldLeft, 482, kFieldWidth, 25);

    Memo1 = new TMemo(this);
    Memo1->SetBounds(404, 8, 328, 499);
    Memo1->SetScrollBars(ssBoth);
    Memo1->SetWordWrap(false);
    ScaleToScreenResolution();
    // The caption is fitted after scaling, so it is measured against the bounds and the font that
    // the scaling left.
    FitInstallCaption();

    OnCreate = Bind(this, &TForm1::FormCreate);
    OnCloseQuery = Bind(this, &TForm1::FormCloseQuery);
}

// The bold caption measured in its font: a button narrower than its text cuts
// the last letters, and more of them while it is disabled during the install,
// whose grey text is drawn one pixel wider. The log beside it gives way.
void TForm1::FitInstallCaption() {
    const int kFrameAndInset = 16; // the button's frame, its inner margin and the grey text's offset
    // A 1x1 bitmap gives a canvas to measure on, carrying the button's bold font.
    TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(Button1->Font());
    const int needed = measure.Canvas().TextWidth(Button1->Caption()) + kFrameAndInset;
    // The button is only ever widened, never narrowed.
    if (needed <= Button1->Width()) return;
    Button1->SetWidth(needed);
    // With a 400 px text the button needs 416 and ends at 8 + 416 = 424. An 8 px gap brings that
    // to 432, which is 28 past the memo's left edge at 404, so the memo moves to 432 and shrinks
    // to 300 wide, keeping its right edge.
    const int overlap = Button1->Left() + needed + 8 - Memo1->Left();
    if (overlap > 0)
        Memo1->SetBounds(Memo1->Left() + overlap, Memo1->Top(), Memo1->Width() - overlap, Memo1->Height());
}

// Row 1 puts the label at top 36 and the edit at 32; SetFocusControl ties the label's accelerator
// to its edit.
TEdit* TForm1::AddEdit(int row, const char* label, const char* text) {
    int top = kRowTop + row * kRowStep;
    TLabel* caption = new TLabel(this);
    caption->SetCaption(label);
    caption->SetBounds(8, top + 4, 250, 13);
    TEdit* edit = new TEdit(this);
    edit->SetBounds(kFieldLeft, top, kFieldWidth, 21);
    edit->SetText(text);
    caption->SetFocusControl(edit);
    return edit;
}

void TForm1::FormCreate(TObject*) {
    Memo1->Lines().Clear();
    Memo1->Lines().Add(station::kLogTitle);
    // Drive c is preferred. If SetDrive throws EInvalidOperation, the box keeps its own drive, and
    // drive_ copies whatever the box shows.
    try {
        DriveComboBox1->SetDrive('c');
    } catch (const EInvalidOperation&) {
        // No drive c: the box stays on the working folder's drive.
    }
    drive_ = DriveComboBox1->Drive();
}

void TForm1::FormCloseQuery(TObject*, bool& canClose) {
    // While busy_ is set the window cannot close, and its Close button is disabled too.
    canClose = !busy_;
}

void TForm1::DriveComboBox1Click(TObject*) {
    drive_ = DriveComboBox1->Drive();
}

// These are the raw edit texts, not parsed or trimmed; the installer does the checking, such as
// FitNameProblem on the FIT name.
station::StationValues TForm1::Values() {
    station::StationValues v;
    v.serialPort = Edit1->Text();
    v.fitName = Edit2->Text();
    v.titleComment = Edit3->Text();
    v.location = Edit4->Text();
    v.latitude = Edit5->Text();
    v.longitude = Edit6->Text();
    v.altitude = Edit7->Text();
    v.instrument = Edit8->Text();
    v.agcLevel = Edit9->Text();
    v.horizon = Edit10->Text();
    v.ftpPassword = Edit11->Text();
    return v;
}

void TForm1::Log(const std::string& line) {
    Memo1->Lines().Add(line);
}

void TForm1::Progress(int position, int maximum) {
    ProgressBar1->SetMax(maximum);
    ProgressBar1->SetPosition(position);
}

void TForm1::SetBusy(bool busy) {
    busy_ = busy;
    for (TControl* button :
         {static_cast<TControl*>(Button1), static_cast<TControl*>(Button2), static_cast<TControl*>(Button6),
          static_cast<TControl*>(Button7), static_cast<TControl*>(BitBtn1)})
        button->SetEnabled(!busy);
}

// Keeps the window busy while one piece of work runs, also when it ends in an exception.
class TForm1::BusyScope {
  public:
    explicit BusyScope(TForm1& form) : form_(form) { form_.SetBusy(true); }
    // Re-enables the buttons when the scope ends, also when Install or Uninstall throws.
    ~BusyScope() { form_.SetBusy(false); }
    BusyScope(const BusyScope&) = delete;
    BusyScope& operator=(const BusyScope&) = delete;

  private:
    TForm1& form_;
};

void TForm1::Button1Click(TObject*) {
    // A click that arrives while work is running is dropped, not queued.
    if (busy_) return;
    BusyScope busy(*this);
    // The result shows only in the log; the return value is not used.
    installer_.Install(Values(), drive_, CheckBox1->Checked());
}

void TForm1::Button2Click(TObject*) {
    for (const std::string& line : station::HelpLines())
        Memo1->Lines().Add(line);
}

void TForm1::Button6Click(TObject*) {
    if (busy_) return;
    // Only Yes goes on; No and Cancel both return without removing anything.
    if (ShowMessageBox(station::UninstallQuestion(Edit8->Text()), "Warning", MB_YESNOCANCEL, Handle()) !=
        IDYES)
        return;
    BusyScope busy(*this);
    // The removal uses the same edit text that the question named.
    installer_.Uninstall(Edit8->Text(), drive_);
}

void TForm1::Button7Click(TObject*) {
    installer_.StartPortProbe();
}
