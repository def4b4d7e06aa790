/*
 * Lays out the rename dialog in code: one edit for the new name, which has the focus on opening,
 * with Ok as the default button and Cancel as the cancel button, so Enter and Esc close the modal
 * dialog with mrOk or mrCancel.
 */
#include "unRename.h"

using namespace vcl;

TfmRename::TfmRename(TComponent* owner) : TForm(owner, "TfmRename") {
    SetCaption("Rename");
    SetBorderStyle(bsDialog);
    SetClientWidth(249);
    SetClientHeight(81);
    SetPosition(poOwnerFormCenter);

    Label1 = new TLabel(this);
    Label1->SetCaption("New Name:");
    Label1->SetBounds(8, 12, 60, 13);
    Edit1 = new TEdit(this);
    Edit1->SetBounds(72, 8, 169, 21);
    Label1->SetFocusControl(Edit1);
    Button1 = new TButton(this);
    Button1->SetCaption("&Ok");
    Button1->SetBounds(86, 44, 75, 25);
    Button1->SetDefault(true);
    Button1->SetModalResult(mrOk);
    Button2 = new TButton(this);
    Button2->SetCaption("&Cancel");
    Button2->SetBounds(166, 44, 75, 25);
    Button2->SetCancel(true);
    Button2->SetModalResult(mrCancel);
    SetActiveControl(Edit1);
    ScaleToScreenResolution();
}
