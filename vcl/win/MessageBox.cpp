/*
 * Sends every message box through one replaceable handler and falls back to MessageBoxA when the
 * handler is empty. ScriptedMessageBoxes installs a handler for its lifetime and puts back the one
 * it replaced, so instances nest.
 */
#include "win/MessageBox.h"

namespace vcl {

namespace {

MessageBoxHandler& Handler() {
    static MessageBoxHandler handler;
    return handler;
}

} // namespace

int ShowMessageBox(const std::string& text, const std::string& caption, UINT flags, HWND owner) {
    if (const MessageBoxHandler& handler = Handler())
        return handler(MessageBoxCall{text, caption, flags, owner});
    return MessageBoxA(owner, text.c_str(), caption.c_str(), flags);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler) {
    MessageBoxHandler previous = std::move(Handler());
    Handler() = std::move(handler);
    return previous;
}

int DefaultButton(UINT flags) {
    static const std::vector<int> buttons[] = {
        {IDOK},        {IDOK, IDCANCEL},    {IDABORT, IDRETRY, IDIGNORE},       {IDYES, IDNO, IDCANCEL},
        {IDYES, IDNO}, {IDRETRY, IDCANCEL}, {IDCANCEL, IDTRYAGAIN, IDCONTINUE},
    };
    UINT set = flags & MB_TYPEMASK;
    // The type bits pick the button set and the default-button bits a position in it.
    // MB_YESNOCANCEL | MB_DEFBUTTON2 gives set 3, index 1, IDNO; anything out of range falls back
    // to the first entry.
    const std::vector<int>& choice = set < std::size(buttons) ? buttons[set] : buttons[0];
    size_t index = (flags & MB_DEFMASK) >> 8;
    return index < choice.size() ? choice[index] : choice[0];
}

ScriptedMessageBoxes::ScriptedMessageBoxes(std::vector<int> answers) : answers_(std::move(answers)) {
    previous_ = SetMessageBoxHandler([this](const MessageBoxCall& call) {
        calls_.push_back(call);
        return next_ < answers_.size() ? answers_[next_++] : DefaultButton(call.Flags);
    });
}

ScriptedMessageBoxes::~ScriptedMessageBoxes() {
    SetMessageBoxHandler(std::move(previous_));
}

} // namespace vcl
