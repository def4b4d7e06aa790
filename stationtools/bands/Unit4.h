// The overview spectrum plot window of bandlister. Its surface sits 8 pixels
// into the client area; the mouse over it reads out frequency and level in
// the caption, in the window's client coordinates.
#pragma once

#include "win/CustomControls.h"
#include "win/Forms.h"

class TForm4 : public vcl::TForm {
  public:
    explicit TForm4(vcl::TComponent* owner);

    void PaintBox1Click(vcl::TObject* sender);
    void FormResize(vcl::TObject* sender);
    void FormClick(vcl::TObject* sender);
    void FormDblClick(vcl::TObject* sender);
    void FormMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);

    vcl::TPaintBox* PaintBox1;
};

extern TForm4* Form4;
