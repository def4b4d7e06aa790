// Driving forms of the test process through real window messages.
#pragma once

#include "win/Forms.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace formtest {

// Handles messages until the condition holds or the time is up (long enough for
// a loaded machine; no cost when the condition comes quickly).
inline bool PumpUntil(const std::function<bool()>& done, int milliseconds = 30000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
    for (;;) {
        vcl::Application->ProcessMessages();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

inline void Pump(int milliseconds = 50) {
    PumpUntil([] { return false; }, milliseconds);
}

// A key as the keyboard gives it: key-down and key-up posted to the focused
// window, handled by the application's loop (which translates them into characters).
inline void PressKey(WORD key, bool alt = false) {
    HWND target = GetFocus();
    UINT down = alt ? WM_SYSKEYDOWN : WM_KEYDOWN, up = alt ? WM_SYSKEYUP : WM_KEYUP;
    LPARAM context = alt ? (1 << 29) : 0;
    PostMessageA(target, down, key, 1 | context);
    PostMessageA(target, up, key, static_cast<LPARAM>(0xC0000001u) | context);
    Pump(30);
}

// Holds Shift, Ctrl or Alt in the thread's keyboard state while it lives.
class HeldKeys {
  public:
    explicit HeldKeys(std::initializer_list<BYTE> keys) {
        GetKeyboardState(saved_);
        BYTE state[256];
        GetKeyboardState(state);
        for (BYTE key : keys)
            state[key] = 0x80;
        SetKeyboardState(state);
    }
    ~HeldKeys() { SetKeyboardState(saved_); }
    HeldKeys(const HeldKeys&) = delete;
    HeldKeys& operator=(const HeldKeys&) = delete;

  private:
    BYTE saved_[256];
};

inline void TypeText(HWND wnd, const std::string& text) {
    for (char c : text)
        SendMessageA(wnd, WM_CHAR, static_cast<BYTE>(c), 1);
}

inline std::string ClassOf(HWND wnd) {
    char name[256] = {};
    GetClassNameA(wnd, name, sizeof name);
    return name;
}

inline std::string TextOf(HWND wnd) {
    char text[1024] = {};
    GetWindowTextA(wnd, text, sizeof text);
    return text;
}

} // namespace formtest
