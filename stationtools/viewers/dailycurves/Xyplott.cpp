/*
 * Builds the dailycurves window in code and drives DayPlotter from a timer. The constructor lays
 * out the labels, the Fast check box and the Close button, then reads wwwpar.cfg and sorvanta.cfg,
 * and reading sorvanta.cfg starts the timer. Each tick shows the local time and the plotter's
 * status, and once an image is generated, also the input file and the output name or its error.
 */
#include "Xyplott.h"

#include "win/MessageBox.h"

#include <windows.h>

using namespace vcl;

namespace {

// The user's short date and long time, as the operator reads them.
std::string LocalDateTimeText() {
    char date[128] = "", time[128] = "";
    GetDateFormatA(LOCALE_USER_DEFAULT, DATE_SHORTDATE, nullptr, nullptr, date, sizeof date);
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, sizeof time);
    return std::string(date) + " " + time;
}

dailycurves::CivilDate Today() {
    SYSTEMTIME t;
    GetLocalTime(&t);
    // SYSTEMTIME's WORD fields widen into CivilDate's ints.
    return {t.wYear, t.wMonth, t.wDay};
}

TLabel* MakeLabel(TForm* form, int left, int top, const char* caption) {
    auto* label = new TLabel(form);
    label->SetBounds(left, top, 0, 13);
    label->SetCaption(caption);
    return label;
}

} // namespace

TForm1::TForm1(TComponent* owner) : TForm(owner, "TForm1") {
    SetBounds(207, 173, 366, 144);

    Label1 = MakeLabel(this, 8, 8, "DateTime");
    Label2 = MakeLabel(this, 8, 24, "Status");
    Label3 = new TLabel(this);
    Label3->SetWordWrap(true);
    Label3->SetBounds(8, 40, 342, 13);
    Label3->SetCaption("Filename input");
    Label5 = MakeLabel(this, 8, 56, "Filename output");

    CheckBox1 = new TCheckBox(this);
    CheckBox1->SetBounds(8, 72, 97, 17);
    CheckBox1->SetCaption("Fast");
    CheckBox1->OnClick = Bind(this, &TForm1::CheckBox1Click);

    Label4 = MakeLabel(this, 8, 96, "dailycurves.exe V1.21");

    BitBtn1 = new TBitBtn(this);
    BitBtn1->SetBounds(272, 88, 75, 25);
    BitBtn1->SetKind(bkClose); // the standard Close button: its handler, then the form closes
    BitBtn1->SetCaption("Close");
    BitBtn1->OnClick = Bind(this, &TForm1::BitBtn1Click);
    ScaleToScreenResolution();

    Timer2 = new TTimer(this);
    // The timer stays off until ReadConfigSorvanta has set its interval from the settings.
    Timer2->SetEnabled(false);
    Timer2->SetInterval(1000);
    Timer2->OnTimer = Bind(this, &TForm1::Timer2Timer);

    OnClose = Bind(this, &TForm1::FormClose);

    // ReadConfig fills Settings, including ConfigFilePath, which ReadConfigSorvanta then reads, so
    // the order matters.
    ReadConfig();
    ReadConfigSorvanta();
    plotter_.FirstRun = true;
}

// Each error gets its own modal box, one after another, owned by the application window.
void TForm1::ShowConfigErrors(const std::vector<dailycurves::ConfigError>& errors) {
    for (const dailycurves::ConfigError& error : errors)
        ShowMessageBox(error.text, error.caption, MB_OK, Application->Handle());
}

void TForm1::ReadConfig() {
    // Stopped here and started again only at the end of ReadConfigSorvanta, so no tick renders
    // between the two reads.
    Timer2->SetEnabled(false);
    ShowConfigErrors(dailycurves::ReadConfig(plotter_.Settings));
}

void TForm1::ReadConfigSorvanta() {
    ShowConfigErrors(dailycurves::ReadConfigSorvanta(plotter_.Settings));
    SetCaption(dailycurves::FormCaption(plotter_.Settings));
    Timer2->SetInterval(dailycurves::TimerIntervalMs(plotter_.Settings, false));
    Timer2->SetEnabled(true);
}

void TForm1::Timer2Timer(TObject*) {
    Label1->SetCaption(LocalDateTimeText());
    // Tick gets the local date, not UTC, so the day change follows the local calendar.
    const dailycurves::DayPlotter::TickResult r = plotter_.Tick(Today());
    Label2->SetCaption(r.Status);
    // Without a new image, the file labels keep their last text.
    if (!r.Generated) return;
    Label3->SetCaption(r.InputFile);
    Label5->SetCaption(r.Output.Error.empty() ? r.Output.FileName
                                              : r.Output.FileName + " - not written: " + r.Output.Error);
}

void TForm1::CheckBox1Click(TObject*) {
    // The check box changes only the interval, which TimerIntervalMs derives from the settings and
    // the box.
    Timer2->SetInterval(dailycurves::TimerIntervalMs(plotter_.Settings, CheckBox1->Checked()));
}

void TForm1::FormClose(TObject*, TCloseAction&) {
    // No tick runs once the window is closing.
    Timer2->SetEnabled(false);
}

void TForm1::BitBtn1Click(TObject*) {
    Application->Terminate();
}
