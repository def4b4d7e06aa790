// The dialog that reports a generated frequency program and offers to open
// it in Notepad.
#pragma once

#include "win/Forms.h"
#include "win/StdCtrls.h"

class TForm3 : public vcl::TForm {
  public:
    explicit TForm3(vcl::TComponent* owner);

    void FormShow(vcl::TObject* sender);
    void ButtonOpenClick(vcl::TObject* sender);
    void ButtonLaterClick(vcl::TObject* sender);

    vcl::TButton* ButtonOpen;
    vcl::TButton* ButtonLater;

  private:
    std::string path_;
};

extern TForm3* Form3;
