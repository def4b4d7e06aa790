/*
 * Runs the dialog that follows a newly written frequency program. Each time it is shown, it copies
 * the file name from Form1's save dialog into path_ and shows it in the caption. Either button
 * hides the dialog, and the first one also starts Notepad on that file. The dialog stays on top
 * and is centred on the main form.
 */
#include "msgbx.h"

#include "Unit1.h"

#include <windows.h>

using namespace vcl;

TForm3* Form3 = nullptr;

TForm3::TForm3(TComponent* owner) : TForm(owner, "TForm3") {
    SetCaption("Generate Frequency Program");
    SetBorderStyle(bsDialog);
    SetFormStyle(fsStayOnTop);
    SetPosition(poMainFormCenter);
    SetClientWidth(330);
    SetClientHeight(128);
    int top = 8;
    for (const char* text : {"Please edit headerinformations ", "in generated frequency file!",
                             "You may add most right column to produce light curves",
                             "from frequencies which are protected by ITU"}) {
        auto* label = new TLabel(this);
        label->SetBounds(16, top, 0, 13);
        label->SetCaption(text);
        // Only a text starting with 'i' gets a wider gap after it. The four tops are 8, 24, 48 and
        // 64, so the lines form two pairs.
        top += text[0] == 'i' ? 24 : 16;
    }
    ButtonOpen = new TButton(this);
    ButtonOpen->SetBounds(40, 92, 113, 25);
    ButtonOpen->SetCaption("Edit Now");
    ButtonOpen->OnClick = Bind(this, &TForm3::ButtonOpenClick);
    ButtonLater = new TButton(this);
    ButtonLater->SetBounds(176, 92, 113, 25);
    ButtonLater->SetCaption("Skip Editing");
    ButtonLater->OnClick = Bind(this, &TForm3::ButtonLaterClick);
    ScaleToScreenResolution();
    OnShow = Bind(this, &TForm3::FormShow);
}

void TForm3::FormShow(TObject*) {
    // The name is read again at every show, so it always follows the most recent save.
    path_ = Form1->SaveDialog1->FileName;
    SetCaption(path_ + " generated");
}

void TForm3::ButtonOpenClick(TObject*) {
    // Quoted, so a folder with blanks reaches Notepad as one name.
    std::string command = "notepad.exe \"" + path_ + "\"";
    STARTUPINFOA si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESHOWWINDOW;
    si.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION pi{};
    // CreateProcessA may write into its command-line buffer, which is why the call gets data() of
    // a std::string and not a literal. If Notepad fails to start, nothing is reported and the
    // dialog still hides.
    if (CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
        // Both handles are closed at once, since nothing waits on Notepad.
        CloseHandle(pi.hThread);
        CloseHandle(pi.hProcess);
    }
    Hide();
}

void TForm3::ButtonLaterClick(TObject*) {
    Hide();
}
