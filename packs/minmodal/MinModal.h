// The minimizer for modal windows: minimising the form it is put on minimises
// the whole application (every form, the task bar's button), and restoring the
// application brings the form back with the others.
#pragma once

#include "win/Forms.h"

namespace vcl {

class TMinModal : public TComponent {
  public:
    // Works on the form that owns it.
    explicit TMinModal(TComponent* owner);
    ~TMinModal() override;

  private:
    static LRESULT CALLBACK FormProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR data);
    HWND form_ = nullptr;
};

} // namespace vcl
