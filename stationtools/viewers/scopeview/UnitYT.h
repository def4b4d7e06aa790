// scopeview's plot window: the spectrum as yellow dots over frequency, on a
// surface 8 pixels into the client area.
#pragma once

#include "win/CustomControls.h"
#include "win/Forms.h"

class TForm2 : public vcl::TForm {
  public:
    explicit TForm2(vcl::TComponent* owner);

    void PaintBox1Click(vcl::TObject* sender);
    void FormResize(vcl::TObject* sender);
    void FormClick(vcl::TObject* sender);

    vcl::TPaintBox* PaintBox1;
};

extern TForm2* Form2;
