// What the window units share among themselves and nothing else uses.
#pragma once

#include <windows.h>

namespace vcl {

struct TCreateParams;

// Posted to a form that Release frees.
constexpr UINT WM_VCL_RELEASE = WM_APP + 0x1F00;

// The key-down that the message loop already handled before dispatching it, so
// that the control does not handle it again when it arrives.
void MarkPreprocessed(const MSG* message);
bool IsPreprocessed(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

// The window procedure of every window of this layer (own classes and subclassed ones).
LRESULT CALLBACK ControlProc(HWND wnd, UINT message, WPARAM wParam, LPARAM lParam);

// Registers a class of this layer once per process.
void RegisterOwnClass(const TCreateParams& params);

} // namespace vcl
