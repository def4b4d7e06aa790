// The spin edit of the C++ sample components: the same control as TSpinEdit.
#pragma once

#include "spin/Spin.h"

namespace vcl {

class TCSpinEdit : public TSpinEdit {
  public:
    using TSpinEdit::TSpinEdit;
};

} // namespace vcl
