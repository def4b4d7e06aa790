// bandlister's help window: a short manual in a read-only memo.
#pragma once

#include "win/Forms.h"
#include "win/StdCtrls.h"

class THelp : public vcl::TForm {
  public:
    explicit THelp(vcl::TComponent* owner);
    vcl::TMemo* Memo1;
};

extern THelp* Help;
