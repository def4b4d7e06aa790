/*
 * Subclasses the owning form's window so that its minimize command minimises the whole application
 * instead. The subclass id is the component's address, through which the callback clears form_
 * when the window is destroyed first.
 */
#include "minmodal/MinModal.h"

#include <commctrl.h>

namespace vcl {

TMinModal::TMinModal(TComponent* owner) : TComponent(owner) {
    if (auto* form = dynamic_cast<TForm*>(owner)) {
        form_ = form->Handle();
        SetWindowSubclass(form_, &FormProc, reinterpret_cast<UINT_PTR>(this), 0);
    }
}

TMinModal::~TMinModal() {
    // This is skipped when WM_NCDESTROY has already removed the subclass and cleared form_.
    if (form_ && IsWindow(form_)) RemoveWindowSubclass(form_, &FormProc, reinterpret_cast<UINT_PTR>(this));
}

LRESULT CALLBACK TMinModal::FormProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                     DWORD_PTR) {
    // The low four bits of the command are used by the system, so they are masked off before
    // comparing.
    if (message == WM_SYSCOMMAND && (wParam & 0xFFF0) == SC_MINIMIZE) {
        try {
            Application->Minimize();
        } catch (...) {
            HandleException();
        }
        return 0;
    }
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(wnd, &FormProc, id);
        reinterpret_cast<TMinModal*>(id)->form_ = nullptr;
    }
    return DefSubclassProc(wnd, message, wParam, lParam);
}

} // namespace vcl
