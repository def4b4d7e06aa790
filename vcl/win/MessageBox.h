// The one message box of a program, behind a seam: tests put a handler in place
// that records what would have been shown and answers for the user.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace vcl {

struct MessageBoxCall {
    std::string Text;
    std::string Caption;
    UINT Flags;
    HWND Owner;
};

// Shows the system's message box (or asks the handler) and returns the button
// pressed: IDOK, IDYES, IDNO ...
int ShowMessageBox(const std::string& text, const std::string& caption, UINT flags, HWND owner = nullptr);

// An empty handler restores the system's box; returns the handler that was in place.
using MessageBoxHandler = std::function<int(const MessageBoxCall&)>;
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// The button that Enter presses in a box of these flags (the default button).
int DefaultButton(UINT flags);

// Test aid: while it lives, every box is recorded and answered with the next
// scripted button, or with the default button once the script has run out.
class ScriptedMessageBoxes {
  public:
    explicit ScriptedMessageBoxes(std::vector<int> answers = {});
    ~ScriptedMessageBoxes();
    ScriptedMessageBoxes(const ScriptedMessageBoxes&) = delete;
    ScriptedMessageBoxes& operator=(const ScriptedMessageBoxes&) = delete;

    void Answer(int button) { answers_.push_back(button); }
    const std::vector<MessageBoxCall>& Calls() const { return calls_; }

  private:
    std::vector<int> answers_;
    size_t next_ = 0;
    std::vector<MessageBoxCall> calls_;
    MessageBoxHandler previous_;
};

} // namespace vcl
