/*
 * Builds the about dialog in code, with every position fixed in client pixels, and an OK button
 * that closes it with mrOk. The version and operating-system name are filled in by FormShow each
 * time the dialog is shown. RunAboutBox creates the dialog over its owner, puts any tray-icon text
 * on the hidden label and runs it modally.
 */
#include "unAbout.h"

#include "core/AppGlobalWin.h"

namespace scheduler {

TfmAbout::TfmAbout(vcl::TComponent* owner) : TForm(owner, "TfmAbout") {
    SetCaption("About");
    SetBorderStyle(vcl::bsDialog);
    SetColor(vcl::clWhite);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(295);
    SetClientHeight(222);
    ProgramIcon = new vcl::TImage(this);
    ProgramIcon->SetBounds(16, 16, 32, 32);
    ProgramIcon->SetIcon(LoadIcon(nullptr, IDI_APPLICATION));
    ProductName = new vcl::TLabel(this);
    ProductName->SetBounds(64, 16, 200, 20);
    ProductName->Font().SetSize(12);
    ProductName->Font().SetStyle(vcl::fsBold);
    ProductName->SetCaption("Vantick ");
    Label4 = new vcl::TLabel(this);
    Label4->SetBounds(64, 44, 200, 13);
    Label6 = new vcl::TLabel(this);
    Label6->SetBounds(64, 64, 220, 13);
    Label1 = new vcl::TLabel(this);
    Label1->SetBounds(64, 84, 220, 13);
    Label2 = new vcl::TLabel(this);
    Label2->SetBounds(64, 104, 220, 13);
    // This label stays hidden; RunAboutBox only sets its caption.
    Label2->SetVisible(false);
    Label5 = new vcl::TLabel(this);
    Label5->SetBounds(16, 132, 263, 40);
    Label5->SetWordWrap(true);
    Label5->SetCaption("Event scheduler of the solar radio-spectrometer station.");
    OKButton = new vcl::TButton(this);
    OKButton->SetCaption("OK");
    OKButton->SetBounds(110, 184, 75, 25);
    OKButton->SetDefault(true);
    OKButton->SetModalResult(vcl::mrOk);
    OnShow = vcl::Bind(this, &TfmAbout::FormShow);
    // Scaling comes last, so every control placed above is resized with the form.
    ScaleToScreenResolution();
}

void TfmAbout::FormShow(vcl::TObject*) {
    Label4->SetCaption(VersionText);
    Label6->SetCaption(GetOsName());
}

void RunAboutBox(vcl::TForm* owner, const std::string& trayIconText) {
    auto about = vcl::MakeForm<TfmAbout>(owner);
    // An empty text leaves the caption unset.
    if (!trayIconText.empty()) about->Label2->SetCaption("Tray-Icon " + trayIconText);
    about->ShowModal();
}

} // namespace scheduler
