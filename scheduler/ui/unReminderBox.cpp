/*
 * Builds the reminder box's controls in code and adapts them each time it is shown. The message
 * memo is sized to its text, the buttons are placed below it and the form's height is set to
 * match. On activation the box goes topmost and plays its sound. At first an off-screen memo takes
 * the keys, and a one-second timer moves the focus to the Ok button on its fourth tick, so typing
 * meant for another window beeps instead of pressing a button.
 */
#include "unReminderBox.h"

#include "win/Canvas.h"

#include <mmsystem.h>

#include <algorithm>

namespace scheduler {

TfmReminderBox::TfmReminderBox(vcl::TComponent* owner) : TForm(owner, "TfmReminderBox") {
    SetCaption("Scheduler - Reminder");
    SetBorderStyle(vcl::bsSingle);
    SetBorderIcons(vcl::biSystemMenu | vcl::biMinimize);
    SetKeyPreview(true);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(437);
    SetClientHeight(182);
    Label1 = new vcl::TLabel(this);
    Label1->SetAlignment(vcl::taCenter);
    Label1->SetAutoSize(false);
    Label1->Font().SetColor(vcl::clRed);
    Label1->Font().SetStyle(vcl::fsBold);
    Label1->Font().SetHeight(-16);
    Label1->SetBounds(1, 12, 435, 20);
    Image1 = new vcl::TImage(this);
    Image1->SetBounds(397, 4, 32, 32);
    Image1->SetIcon(LoadIcon(nullptr, IDI_INFORMATION));
    colormemo1 = new vcl::TMemo(this);
    colormemo1->SetReadOnly(true);
    colormemo1->SetTabStop(false);
    colormemo1->SetBounds(16, 44, 405, 80);
    Button1 = new vcl::TButton(this);
    Button1->SetCaption("&Ok");
    // The three buttons close the modal box with the mrReminder constants; the flow treats any
    // other result as Ok.
    Button1->SetModalResult(mrReminderOk);
    Button1->SetBounds(96, 140, 75, 25);
    Button1->OnKeyDown = vcl::Bind(this, &TfmReminderBox::Button1KeyDown);
    Button2 = new vcl::TButton(this);
    Button2->SetCaption("&Edit");
    Button2->SetModalResult(mrReminderEdit);
    Button2->SetBounds(181, 140, 75, 25);
    Button3 = new vcl::TButton(this);
    Button3->SetCaption("&Snooze");
    Button3->SetModalResult(mrReminderSnooze);
    Button3->SetBounds(266, 140, 75, 25);
    // The key sink, outside the visible area.
    Memo1 = new vcl::TMemo(this);
    Memo1->SetWordWrap(false);
    // Top 800 lies below the 182-pixel client area, so this memo can hold the focus without being
    // seen.
    Memo1->SetBounds(16, 800, 100, 20);
    Memo1->OnKeyDown = vcl::Bind(this, &TfmReminderBox::Memo1KeyDown);
    Timer1 = new vcl::TTimer(this);
    Timer1->SetEnabled(false);
    Timer1->SetInterval(1000);
    Timer1->OnTimer = vcl::Bind(this, &TfmReminderBox::Timer1Timer);
    MinModal1 = new vcl::TMinModal(this);
    OnCreate = vcl::Bind(this, &TfmReminderBox::FormCreate);
    OnShow = vcl::Bind(this, &TfmReminderBox::FormShow);
    OnActivate = vcl::Bind(this, &TfmReminderBox::FormActivate);
    OnClose = [this](vcl::TObject* sender, vcl::TCloseAction& action) { FormClose(sender, action); };
    ScaleToScreenResolution();
}

void TfmReminderBox::FormCreate(vcl::TObject*) {}

void TfmReminderBox::FormShow(vcl::TObject*) {
    vcl::Application->SetTitle(Label1->Caption());
    // Measured as the memo writes: its own font, and the width its frame and
    // margins take from the text, so that no line wraps.
    vcl::TBitmap measure(1, 1);
    measure.Canvas().Font().Assign(colormemo1->Font());
    const int h = measure.Canvas().TextHeight("M");
    auto& lines = colormemo1->Lines();
    int w = 0;
    // Only the first 11 lines set the width. An empty memo keeps w at 0 and gets a width of 1 plus
    // its frame.
    for (int i = 0; i < std::min(lines.Count(), 11); ++i) w = std::max(w, measure.Canvas().TextWidth(lines[i]));
    RECT text{};
    SendMessageA(colormemo1->Handle(), EM_GETRECT, 0, reinterpret_cast<LPARAM>(&text));
    // The frame is how much wider the memo is than its formatting rectangle. It is clamped at 0,
    // so the memo is never narrower than the measured text.
    const int frame = std::max(0, colormemo1->Width() - static_cast<int>(text.right - text.left));
    colormemo1->SetWidth(w + 1 + frame);
    colormemo1->SetLeft(Width() / 2 - colormemo1->Width() / 2);
    // Over 9 lines the memo is capped at 11 text heights and gets a vertical scroll bar, with 19
    // more pixels of width. Otherwise it gets one spare line: 3 lines at h = 13 give 52 pixels.
    if (lines.Count() > 9) {
        colormemo1->SetHeight(11 * h);
        colormemo1->SetScrollBars(vcl::ssVertical);
        colormemo1->SetWidth(w + 20 + frame);
    } else {
        colormemo1->SetHeight(h * (lines.Count() + 1));
    }
    // The label spans the form less one pixel on each side, so the centred title stays centred on
    // the form.
    Label1->SetBounds(1, Label1->Top(), Width() - 2, Label1->Height());
    Image1->BringToFront(); // the title's band spans the picture
    const int top = colormemo1->Top() + colormemo1->Height() + 20;
    for (vcl::TButton* b : {Button1, Button2, Button3}) b->SetTop(top);
    // The form's outer height is the buttons' bottom edge plus 50 pixels.
    SetHeight(top + Button1->Height() + 50);
    // The form is not active yet while it is being shown: the sink becomes the
    // control that takes the focus when it is.
    SetActiveControl(Memo1);
    Memo1->SetFocus();
    // Reset on every show, so the focus delay starts over each time the box appears.
    ticks_ = 0;
    Timer1->SetEnabled(true);
}

void TfmReminderBox::SetTopMost(HWND window, bool on) {
    // SWP_NOMOVE, SWP_NOSIZE and SWP_NOACTIVATE limit the call to the z-order; position, size and
    // activation stay as they are.
    SetWindowPos(window, on ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TfmReminderBox::FormActivate(vcl::TObject*) {
    SetTopMost(Handle(), true);
    Repaint();
    // SND_NODEFAULT keeps silence when the file cannot be played, and SND_ASYNC returns at once,
    // so the box paints and takes input while the sound plays.
    if (!SoundFile.empty()) sndPlaySoundA(SoundFile.c_str(), SND_ASYNC | SND_NODEFAULT);
}

void TfmReminderBox::Timer1Timer(vcl::TObject*) {
    ++ticks_;
    // With the 1000 ms interval, the fourth tick comes about four seconds after showing. Until
    // then keys stay with the hidden memo.
    if (ticks_ < 4) return;
    if (Visible()) Button1->SetFocus();
    Timer1->SetEnabled(false);
}

void TfmReminderBox::Memo1KeyDown(vcl::TObject*, WORD& key, vcl::TShiftState shift) {
    // Unmodified letters and digits beep. The key is not cleared, so it still lands in the hidden
    // memo, out of view.
    if (shift & (vcl::ssAlt | vcl::ssShift | vcl::ssCtrl)) return;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) MessageBeep(0);
}

void TfmReminderBox::Button1KeyDown(vcl::TObject*, WORD& key, vcl::TShiftState) {
    // Every key that reaches the Ok button's OnKeyDown is cleared.
    key = 0;
}

void TfmReminderBox::FormClose(vcl::TObject*, vcl::TCloseAction&) {
    // Stops the focus timer so it cannot move the focus on a box that has closed.
    Timer1->SetEnabled(false);
}

} // namespace scheduler
