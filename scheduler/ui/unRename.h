// fmRename: the small dialog that asks for a section's caption.
#pragma once

#include "win/Forms.h"
#include "win/StdCtrls.h"

class TfmRename : public vcl::TForm {
  public:
    explicit TfmRename(vcl::TComponent* owner);

    vcl::TLabel* Label1;
    vcl::TEdit* Edit1;
    vcl::TButton* Button1; // "&Ok", modal result 1
    vcl::TButton* Button2; // "&Cancel", modal result 2
};
