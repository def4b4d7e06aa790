/*
 * The main window builds all its controls in the constructor, with design-time pixel positions
 * that are then scaled to the screen, and does the real setup in FormCreate. FormCreate reads
 * fluxview.cfg, applies its plot size and interval, creates the plotter and places the plot window
 * in the lower right corner of the work area. Button1Click is the one plotting path: it reads the
 * chosen light curve into Curve, refreshes the statistics window, builds a PlotRequest and passes
 * it to the plotter together with pointers into Curve's arrays. The timer, the size list and the
 * arrow buttons all update Geometry, re-initialise the plotter where needed and then call
 * Button1Click.
 */
#include "Unit1.h"

#include "Fileselect.h"
#include "Stats.h"

#include "plotkit/Output.h"
#include "plotkit/Plotkit.h"

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <cstdio>

using namespace vcl;

TForm1* Form1 = nullptr;

namespace {

TLabel* MakeLabel(TControl* parent, int left, int top, const char* caption) {
    auto* label = new TLabel(parent);
    label->SetBounds(left, top, 0, 13);
    label->SetCaption(caption);
    return label;
}

TButton* MakeButton(TControl* parent, int left, int top, int width, int height, const char* caption) {
    auto* button = new TButton(parent);
    button->SetBounds(left, top, width, height);
    button->SetCaption(caption);
    return button;
}

// Arrows drawn from the Marlett symbol font, which every Windows (and Wine) has.
TSpeedButton* MakeArrow(TControl* parent, int left, int top, const char* glyph) {
    // A fixed 23 by 22 button with a 14-pixel font, so one glyph fills each arrow button at the
    // same size.
    auto* button = new TSpeedButton(parent);
    button->SetBounds(left, top, 23, 22);
    button->Font().SetName("Marlett");
    button->Font().SetHeight(14);
    button->SetCaption(glyph);
    return button;
}

TRadioButton* MakeRadio(TControl* parent, int top, const char* caption) {
    auto* radio = new TRadioButton(parent);
    radio->SetBounds(8, top, 65, 17);
    radio->SetCaption(caption);
    return radio;
}

// The client height the window was laid out with.
constexpr int kClientHeight = 171;

} // namespace

// Geometry is sized from the full screen, not the work area; the work area is only given to it in
// FormCreate.
TForm1::TForm1(TComponent* owner)
    : TForm(owner, "TForm1"), Geometry(Screen->Width(), Screen->Height()),
      Curve(std::make_unique<fluxview::CurveData>()) {
    // Set before any control exists, so code that reads the global during construction already
    // finds this window.
    Form1 = this;
    SetCaption(std::string(fluxview::kApplicationTitle) + std::string(13, ' ') + "DUNO/VESK/V1.2");
    SetBorderStyle(bsSingle);
    SetBorderIcons(biSystemMenu | biMinimize);
    SetLeft(226);
    SetTop(200);
    SetClientWidth(315);
    SetClientHeight(kClientHeight);

    Button2 = MakeButton(this, 8, 8, 57, 25, "Open...");
    Button2->OnClick = Bind(this, &TForm1::Button2Click);
    Button1 = MakeButton(this, 8, 40, 57, 25, "RePlot");
    // Starts disabled and is enabled by Button2Click; ComboBox1Change replots only while it is
    // enabled, so a size change made before a file can be chosen draws nothing.
    Button1->SetEnabled(false);
    Button1->OnClick = Bind(this, &TForm1::Button1Click);
    Button4 = MakeButton(this, 72, 8, 57, 25, "Statistics");
    Button4->OnClick = Bind(this, &TForm1::Button4Click);
    Button5 = MakeButton(this, 72, 40, 57, 25, "Exit");
    Button5->OnClick = Bind(this, &TForm1::Button5Click);

    GroupBox1 = new TGroupBox(this);
    GroupBox1->SetBounds(144, 8, 169, 57);
    GroupBox1->SetCaption("Plot Size");
    ComboBox1 = new TComboBox(GroupBox1);
    ComboBox1->SetStyle(csDropDownList);
    ComboBox1->SetBounds(8, 20, 81, 21);
    for (const auto& size : fluxview::kPlotSizes)
        ComboBox1->Items().Add(size.text);
    // A placeholder: FormCreate replaces it with Config.PlotSizeIndex.
    ComboBox1->SetItemIndex(2);
    ComboBox1->OnChange = Bind(this, &TForm1::ComboBox1Change);
    Label4 = MakeLabel(GroupBox1, 104, 16, "h=");
    Label5 = MakeLabel(GroupBox1, 104, 32, "w=");

    GroupBox2 = new TGroupBox(this);
    GroupBox2->SetBounds(0, 72, 97, 97);
    GroupBox2->SetCaption("AutoPlot");
    Label1 = MakeLabel(GroupBox2, 9, 20, "Plot Interval");
    CSpinEdit1 = new TCSpinEdit(GroupBox2);
    CSpinEdit1->SetBounds(8, 35, 49, 22);
    // These limits match the clamp in CSpinEdit1Change; FormCreate then overwrites the value of 10
    // with Config.PlotInterval.
    CSpinEdit1->SetMinValue(1);
    CSpinEdit1->SetMaxValue(600);
    CSpinEdit1->SetValue(10);
    CSpinEdit1->OnChange = Bind(this, &TForm1::CSpinEdit1Change);
    Label2 = MakeLabel(GroupBox2, 61, 44, "sec.");
    Button3 = MakeButton(GroupBox2, 8, 64, 57, 17, "Run");
    Button3->OnClick = Bind(this, &TForm1::Button3Click);

    GroupBox3 = new TGroupBox(this);
    GroupBox3->SetBounds(104, 72, 81, 97);
    GroupBox3->SetCaption("Output");
    RadioButton1 = MakeRadio(GroupBox3, 16, "Screen");
    RadioButton2 = MakeRadio(GroupBox3, 32, "PDF");
    RadioButton3 = MakeRadio(GroupBox3, 48, "EPS");
    RadioButton4 = MakeRadio(GroupBox3, 64, "PNG");
    // Button1Click falls back to the screen when no other output is checked.
    RadioButton1->SetChecked(true);

    GroupBox4 = new TGroupBox(this);
    GroupBox4->SetBounds(192, 72, 121, 97);
    GroupBox4->SetCaption("Change Plot Position");
    SpeedButton1 = MakeArrow(GroupBox4, 50, 26, "5"); // up
    SpeedButton1->OnClick = Bind(this, &TForm1::SpeedButton1Click);
    SpeedButton2 = MakeArrow(GroupBox4, 50, 45, "6"); // down
    SpeedButton2->OnClick = Bind(this, &TForm1::SpeedButton2Click);
    SpeedButton3 = MakeArrow(GroupBox4, 74, 48, "4"); // right
    SpeedButton3->OnClick = Bind(this, &TForm1::SpeedButton3Click);
    SpeedButton4 = MakeArrow(GroupBox4, 26, 48, "3"); // left
    SpeedButton4->OnClick = Bind(this, &TForm1::SpeedButton4Click);
    CheckBox1 = new TCheckBox(GroupBox4);
    CheckBox1->SetBounds(24, 72, 57, 17);
    CheckBox1->SetCaption("Coarse");
    CheckBox1->OnClick = Bind(this, &TForm1::CheckBox1Click);

    // Beyond the visible client area, as the window was designed.
    Label3 = MakeLabel(this, 128, 272, "Thickness Curve");
    // Edit2 sits below the 171-pixel client area, so it is never seen; its text "2" is the curve
    // thickness that Button1Click passes to MakePlotRequest.
    Edit2 = new TEdit(this);
    Edit2->SetBounds(128, 288, 41, 21);
    Edit2->SetText("2");
    PlotMessage = new TLabel(this);
    // Placed just below the designed client height; ShowPlotMessage enlarges the window to uncover
    // it.
    PlotMessage->SetBounds(8, kClientHeight + 2, 299, 13);
    PlotMessage->SetWordWrap(true);
    PlotMessage->SetShowAccelChar(false); // paths may hold '&'
    PlotMessage->Hide();
    // Runs after every control exists, so all of them are scaled; WidenToCaption runs after it
    // because it works on the scaled width.
    ScaleToScreenResolution();
    WidenToCaption(); // the long caption outgrows the scaled width at large fonts

    Timer1 = new TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->OnTimer = Bind(this, &TForm1::Timer1Timer);

    OnCreate = Bind(this, &TForm1::FormCreate);
    OnShow = Bind(this, &TForm1::FormShow);
}

void TForm1::FormShow(TObject*) {
    MakeFullyVisible();
}

// The settings message comes first, then the plot failure on a new line. The early return skips
// the resize and MakeFullyVisible when nothing would change: the first call from FormCreate, with
// no settings problem, finds an empty caption on a hidden label and returns at once, and so does
// every successful timer plot.
void TForm1::ShowPlotMessage(const std::string& plotFailure) {
    std::string text = settingsMessage_;
    if (!text.empty() && !plotFailure.empty()) text += "\n";
    text += plotFailure;
    if (text == PlotMessage->Caption() && PlotMessage->Visible() == !text.empty()) return;
    PlotMessage->SetCaption(text);
    PlotMessage->SetVisible(!text.empty());
    // An empty text restores the designed height; otherwise the client grows to the label's bottom
    // plus 4 scaled pixels, and never shrinks below the designed height.
    const int designed = ScreenScaled(kClientHeight);
    SetClientHeight(text.empty()
                        ? designed
                        : std::max(designed, PlotMessage->Top() + PlotMessage->Height() + ScreenScaled(4)));
    MakeFullyVisible();
}

// A problem reading the file is kept in settingsMessage_, so ShowPlotMessage still shows it after
// later plots.
void TForm1::ReadPlotConfig() {
    std::string problem;
    Config = fluxview::ReadPlotConfig("fluxview.cfg", &problem);
    if (!problem.empty()) settingsMessage_ = "fluxview.cfg: " + problem + ": the default settings are used.";
    char start[MAX_PATH] = "";
    const DWORD n = GetCurrentDirectoryA(sizeof start, start);
    // A return of 0 means the call failed, and a value of MAX_PATH or more means the folder did
    // not fit the buffer. In both cases the folders stay exactly as read from the file.
    if (n == 0 || n >= sizeof start) return;
    Config.CurveDir = fluxview::FromFolder(start, Config.CurveDir);
    Config.PlotOutputDir = fluxview::FromFolder(start, Config.PlotOutputDir);
}

void TForm1::ShowPlotSize() {
    Label4->SetCaption("h=" + std::to_string(Geometry.PlotHeight()) + " px");
    Label5->SetCaption("w=" + std::to_string(Geometry.PlotWidth()) + " px");
}

// The order matters: the configuration comes before its values are used, and the size is set
// before the plotter is built from Geometry. The window frame and the work area are both given to
// Geometry before PlaceInLowerRightCorner, and Init runs last, after the placement.
void TForm1::FormCreate(TObject*) {
    ReadPlotConfig();
    ShowPlotMessage("");
    ComboBox1->SetItemIndex(Config.PlotSizeIndex);
    Geometry.SetSize(Config.PlotSizeIndex);
    ShowPlotSize();
    CSpinEdit1->SetValue(Config.PlotInterval);
    // Called directly so the timer interval follows the configured value after it is clamped; a
    // configured 0, for example, gives 1 second.
    CSpinEdit1Change(CSpinEdit1);
    Plotter = std::make_unique<TPlotter>(Geometry);
    // The whole plot window on the desktop: its frame lies inside the corner too.
    plotkit::PageWindowFrame(Geometry.FrameWidth, Geometry.FrameHeight);
    const RECT area = Screen->WorkAreaRect();
    Geometry.SetWorkArea(area.left, area.top, area.right, area.bottom);
    Geometry.PlaceInLowerRightCorner();
    Plotter->Init();
}

bool TForm1::ReadLightCurve() {
    // With no selection window the path is empty, so the read fails and MakePlotRequest reports
    // that no file was chosen.
    return fluxview::ReadLightCurve(Form2 ? Form2->FileListBox1->FileName() : "", *Curve);
}

// The plot is made even when the read fails, so the plot itself shows the failure. The statistics
// are refreshed from the same read.
void TForm1::Button1Click(TObject*) {
    const bool read = ReadLightCurve();
    if (Form3) Form3->ShowStatistics();
    fluxview::Output output = fluxview::Output::Screen;
    if (RadioButton2->Checked())
        output = fluxview::Output::Pdf;
    else if (RadioButton3->Checked())
        output = fluxview::Output::Eps;
    else if (RadioButton4->Checked())
        output = fluxview::Output::Png;
    // The request carries only numbers and text; the curve arrays go to the plotter as raw
    // pointers into Curve's vectors, so these must not change before DrawCurves.
    const fluxview::PlotRequest r = fluxview::MakePlotRequest(*Curve, Curve->CurveFile, read, UnitName,
                                                              Config.PlotOutputDir, output, Edit2->Text());
    TPlotter& p = *Plotter;
    p.SetCurvePoints(r.points);
    p.SetXData(Curve->CurveTime.data());
    p.SetYData1(Curve->CurveValue1.data());
    p.SetYData2(Curve->CurveValue2.data());
    p.SetYData3(Curve->CurveValue3.data());
    p.SetXRange(r.xFrom, r.xTo, r.xStep);
    p.SetPlotTitle(r.title);
    p.SetPlotNote(r.note);
    p.SetXAxisName(r.xName);
    p.SetYAxisName(r.yName);
    p.SetPlotFile(r.file);
    p.SetCurveThickness(r.thickness);
    p.SetYRange(r.yFrom, r.yTo, r.yStep);
    p.SetCurvePoints(r.points);
    p.SetOutputFormat(r.format);
    p.DrawCurves();
    // LastError is empty after a plot that worked, so a successful plot clears an earlier failure
    // but leaves the settings message in place.
    std::string failed = plotkit::LastError();
    if (!failed.empty()) failed[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(failed[0])));
    ShowPlotMessage(failed);
}

void TForm1::Button2Click(TObject*) {
    Form2->Show();
    Button2->SetEnabled(false);
    Button1->SetEnabled(true);
    // The folder captions are copied only on the first opening, so folders chosen later in the
    // selection window are not overwritten.
    if (FirstOpen) {
        FirstOpen = false;
        Form2->Label2->SetCaption(Config.CurveDir);
        Form2->Label5->SetCaption(Config.PlotOutputDir);
    }
}

void TForm1::Button3Click(TObject*) {
    if (Timer1->Enabled()) {
        Timer1->SetEnabled(false);
        Button3->SetCaption("Run");
    } else {
        Timer1->SetEnabled(true);
        Button3->SetCaption("Stop");
    }
}

void TForm1::Button4Click(TObject*) {
    Form3->Show();
}
void TForm1::Button5Click(TObject*) {
    Close();
}

// The plotter must be re-initialised for the new size before any replot.
void TForm1::ComboBox1Change(TObject*) {
    Geometry.SetSize(ComboBox1->ItemIndex());
    ShowPlotSize();
    Plotter->Init();
    if (Button1->Enabled()) Button1Click(nullptr);
}

// While a value is being typed it may lie outside 1..600 (or be "-"); the
// timer keeps to the range the edit will settle on.
void TForm1::CSpinEdit1Change(TObject*) {
    // The value is clamped before the cast, so the interval can never come from a negative number:
    // 0 becomes 1000 ms and 700 becomes 600000 ms.
    Timer1->SetInterval(static_cast<unsigned>(std::clamp(CSpinEdit1->Value(), 1, 600)) * 1000u);
}

void TForm1::Timer1Timer(TObject*) {
    Button1Click(nullptr);
    Form3->ShowStatistics();
}

// Each arrow moves the window by Geometry's current step, re-initialises the plotter and replots,
// even if RePlot is still disabled.
void TForm1::SpeedButton1Click(TObject*) {
    Geometry.MoveUp();
    Plotter->Init();
    Button1Click(nullptr);
}

void TForm1::SpeedButton2Click(TObject*) {
    Geometry.MoveDown();
    Plotter->Init();
    Button1Click(nullptr);
}

void TForm1::SpeedButton3Click(TObject*) {
    Geometry.MoveRight();
    Plotter->Init();
    Button1Click(nullptr);
}

void TForm1::SpeedButton4Click(TObject*) {
    Geometry.MoveLeft();
    Plotter->Init();
    Button1Click(nullptr);
}

// Changes only the step used by the next move; nothing is redrawn.
void TForm1::CheckBox1Click(TObject*) {
    Geometry.SetCoarse(CheckBox1->Checked());
}
