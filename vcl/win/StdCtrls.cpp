/*
 * Implements the standard controls over the system window classes STATIC, EDIT, BUTTON, COMBOBOX,
 * LISTBOX and SCROLLBAR, plus a group box that paints itself. Each control sets its window class
 * and style bits in CreateParams from its fields. Setters that change a style the live window
 * cannot take call RecreateWnd, and BeforeRecreate and AfterRecreate carry check state, items,
 * selection and text limits over to the new window. WM_COMMAND and scroll notifications arrive
 * through Notify, which turns them into Click, OnChange and the other events. The items of combo
 * and list boxes and the lines of a memo are TStrings views that read and write the window itself
 * instead of keeping a copy.
 */
#include "win/StdCtrls.h"

#include "win/Forms.h"

#include <algorithm>
#include <cstdlib>

namespace vcl {

namespace {

// Lone LF or CR become CR LF, as an edit shows line breaks.
std::string AdjustLineBreaks(const std::string& text) {
    std::string result;
    result.reserve(text.size());
    // Example: "a\nb\r\nc\r" becomes "a\r\nb\r\nc\r\n". A CR LF pair is taken as one break by
    // skipping its LF.
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '\r' || c == '\n') {
            result += "\r\n";
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            result += c;
        }
    }
    return result;
}

// A line of a text: its start offset, its length without the break, and the offset just past the
// break, which equals start + length for a last line that has no break.
struct LineSpan {
    size_t start, length, next;
};

// A trailing break adds no empty last line, and empty text gives no lines. "a\r\nb\r\n" yields
// {0,1,3} and {3,1,6}, so its count is 2. "a\n\nb" yields three spans, the middle one empty.
std::vector<LineSpan> SplitLines(const std::string& text) {
    std::vector<LineSpan> spans;
    size_t i = 0, n = text.size();
    while (i < n) {
        size_t j = i;
        while (j < n && text[j] != '\r' && text[j] != '\n')
            ++j;
        size_t next = j;
        if (j < n) {
            next = j + 1;
            if (text[j] == '\r' && next < n && text[next] == '\n') ++next;
        }
        spans.push_back({i, j - i, next});
        i = next;
    }
    return spans;
}

// Items of a combo box or list box, through the control's messages.
class TListItems : public TStrings {
  public:
    // Combo boxes and list boxes use different message numbers for the same operations, so one
    // class serves both through this table.
    struct Messages {
        UINT count, getTextLength, getText, add, insert, remove, reset;
    };
    TListItems(TControl& control, Messages messages) : control_(control), m_(messages) {}

    int Count() const override { return static_cast<int>(Send(m_.count)); }
    std::string Get(int index) const override {
        CheckIndex(index, Count());
        // The length leaves out the terminator, so the buffer gets one more byte for it, and the
        // length returned by the text message trims it back off. A negative error result is
        // clamped to zero.
        LRESULT length = Send(m_.getTextLength, static_cast<WPARAM>(index));
        std::string text(static_cast<size_t>(std::max<LRESULT>(length, 0)) + 1, '\0');
        length = Send(m_.getText, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
        text.resize(static_cast<size_t>(std::max<LRESULT>(length, 0)));
        return text;
    }
    int Add(const std::string& text) override {
        // Returns the index the control gave the string; in a sorted control this need not be the
        // last index.
        return static_cast<int>(Send(m_.add, 0, reinterpret_cast<LPARAM>(text.c_str())));
    }
    void Insert(int index, const std::string& text) override {
        // The index may equal Count, which appends.
        CheckIndex(index, Count() + 1);
        Send(m_.insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.c_str()));
    }
    void Delete(int index) override {
        CheckIndex(index, Count());
        Send(m_.remove, static_cast<WPARAM>(index));
    }
    void Clear() override { Send(m_.reset); }

  private:
    LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        HWND wnd = control_.Handle(); // a control that waits for its window gets it now
        // Without a window every message answers 0, so Count reads 0 and any index then fails
        // CheckIndex.
        return wnd ? SendMessageA(wnd, message, wParam, lParam) : 0;
    }

    TControl& control_;
    Messages m_;
};

const TListItems::Messages kComboMessages{CB_GETCOUNT,     CB_GETLBTEXTLEN, CB_GETLBTEXT,   CB_ADDSTRING,
                                          CB_INSERTSTRING, CB_DELETESTRING, CB_RESETCONTENT};
const TListItems::Messages kListMessages{LB_GETCOUNT,     LB_GETTEXTLEN,   LB_GETTEXT,     LB_ADDSTRING,
                                         LB_INSERTSTRING, LB_DELETESTRING, LB_RESETCONTENT};

// Measures the height of the control's font on its window's device, putting back the device's
// previous font before releasing the device.
int TextHeight(TControl& control) {
    HDC dc = GetDC(control.Handle());
    HGDIOBJ old = SelectObject(dc, control.Font().Handle());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(control.Handle(), dc);
    return tm.tmHeight;
}

} // namespace

// Lines of a memo over its text: every change is one replacement of a range,
// followed by one OnChange.
class TMemoLines : public TStrings {
  public:
    explicit TMemoLines(TMemo& memo) : memo_(memo) {}

    // Lines are split again from the window text on every call and nothing is cached, so an index
    // always refers to the text as it is now.
    int Count() const override { return static_cast<int>(SplitLines(memo_.WindowText()).size()); }
    std::string Get(int index) const override {
        std::string text = memo_.WindowText();
        auto spans = SplitLines(text);
        CheckIndex(index, static_cast<int>(spans.size()));
        const LineSpan& span = spans[static_cast<size_t>(index)];
        return text.substr(span.start, span.length);
    }
    void Put(int index, const std::string& line) override {
        std::string text = memo_.WindowText();
        auto spans = SplitLines(text);
        CheckIndex(index, static_cast<int>(spans.size()));
        const LineSpan& span = spans[static_cast<size_t>(index)];
        // Only the characters of the line are replaced; its line break stays.
        Replace(span.start, span.start + span.length, line);
    }
    void Insert(int index, const std::string& line) override {
        std::string text = memo_.WindowText();
        auto spans = SplitLines(text);
        CheckIndex(index, static_cast<int>(spans.size()) + 1);
        // Inserting before an existing line puts the new line and a CR LF at that line's start.
        // Index 1 of "a\r\nb" inserts "x\r\n" at offset 3, giving "a\r\nx\r\nb".
        if (static_cast<size_t>(index) < spans.size()) {
            Replace(spans[static_cast<size_t>(index)].start, spans[static_cast<size_t>(index)].start,
                    line + "\r\n");
        } else if (text.empty() || text.back() == '\n' || text.back() == '\r') {
            Replace(text.size(), text.size(), line + "\r\n");
        } else {
            Replace(text.size(), text.size(), "\r\n" + line);
        }
    }
    void Delete(int index) override {
        auto spans = SplitLines(memo_.WindowText());
        CheckIndex(index, static_cast<int>(spans.size()));
        const LineSpan& span = spans[static_cast<size_t>(index)];
        // Replacing up to next also removes the line's break. Deleting a last line that has no
        // break keeps the break before it: index 1 of "a\r\nb" gives "a\r\n".
        Replace(span.start, span.next, "");
    }
    void Clear() override { memo_.SetText(""); }
    std::string Text() const override { return memo_.WindowText(); }
    void SetText(const std::string& text) override { memo_.SetText(AdjustLineBreaks(text)); }

  private:
    // Does nothing without a window. quiet_ makes Notify ignore the EN_CHANGE that the edit sends
    // during the replacement, so OnChange runs once, through Change, after the new text is in
    // place. FALSE means the replacement cannot be undone.
    void Replace(size_t from, size_t to, const std::string& text) {
        if (!memo_.HandleAllocated()) return;
        memo_.quiet_ = true;
        SendMessageA(memo_.Handle(), EM_SETSEL, from, to);
        SendMessageA(memo_.Handle(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
        memo_.quiet_ = false;
        memo_.Change();
    }

    TMemo& memo_;
};

// ---- TLabel ----

TLabel::TLabel(TControl* parent) : TControl(parent, parent) {
    mouseClicks_ = true;
    width_ = 65;
    height_ = 13;
    // Labels measure their text without a window: theirs is made with its
    // final text and place, when first needed or when the form shows.
    DeferHandle();
    // AdjustSize does nothing unless AutoSize is on.
    AdjustSize();
}

void TLabel::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "STATIC";
    params.SystemClass = true;
    // SS_NOTIFY lets the static report clicks. SS_NOPREFIX shows '&' literally when accelerator
    // characters are off.
    params.Style |= SS_NOTIFY | (showAccelChar_ ? 0 : SS_NOPREFIX);
    switch (alignment_) {
    case taLeftJustify:
        // Only left alignment has a style without wrapping; centred and right-aligned statics
        // always wrap.
        params.Style |= wordWrap_ ? SS_LEFT : SS_LEFTNOWORDWRAP;
        break;
    case taCenter:
        params.Style |= SS_CENTER;
        break;
    case taRightJustify:
        params.Style |= SS_RIGHT;
        break;
    }
}

// Rewrites only the type and prefix bits of the live window, taken from CreateParams, so the other
// style bits the window holds are kept. Without a window the style comes with its creation.
void TLabel::UpdateStyle() {
    if (hwnd_) {
        TCreateParams params;
        CreateParams(params);
        LONG_PTR style =
            GetWindowLongPtrA(hwnd_, GWL_STYLE) & ~static_cast<LONG_PTR>(SS_TYPEMASK | SS_NOPREFIX);
        SetWindowLongPtrA(hwnd_, GWL_STYLE, style | (params.Style & (SS_TYPEMASK | SS_NOPREFIX)));
        Invalidate();
    }
    AdjustSize();
}

void TLabel::SetText(const std::string& text) {
    TControl::SetText(text);
    AdjustSize();
}

void TLabel::SetAutoSize(bool value) {
    autoSize_ = value;
    AdjustSize();
}

void TLabel::SetWordWrap(bool value) {
    wordWrap_ = value;
    UpdateStyle();
}

void TLabel::SetAlignment(TAlignment value) {
    alignment_ = value;
    UpdateStyle();
}

void TLabel::SetShowAccelChar(bool value) {
    showAccelChar_ = value;
    UpdateStyle();
}

// One memory device for measuring texts: a window's device costs a call to the
// server under Wine each time, and labels measure themselves at every change.
static HDC MeasuringDC() {
    static HDC dc = CreateCompatibleDC(nullptr);
    return dc;
}

// With word wrap the width stays and only the height follows the text; without it both follow the
// text. Empty text measures "W" for one line's height but is given zero width.
void TLabel::AdjustSize() {
    if (!autoSize_) return;
    HDC dc = MeasuringDC();
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    std::string text = Text();
    // With word wrap, DT_CALCRECT breaks lines at the given right edge. With zero width and no
    // wrap, it widens the rectangle to fit the text.
    RECT r{0, 0, wordWrap_ ? Width() : 0, 0};
    UINT flags =
        DT_CALCRECT | DT_EXPANDTABS | (wordWrap_ ? DT_WORDBREAK : 0) | (showAccelChar_ ? 0 : DT_NOPREFIX);
    if (text.empty()) {
        DrawTextA(dc, "W", 1, &r, flags);
        r.right = r.left;
    } else {
        DrawTextA(dc, text.c_str(), -1, &r, flags);
    }
    SelectObject(dc, old);
    // A glyph's ink may reach a pixel past its advance (Wine's "t" does), and the
    // static control clips there: a label sized to its text keeps that room.
    const int inkSlack = text.empty() ? 0 : 2;
    int width = wordWrap_ ? Width() : static_cast<int>(r.right - r.left) + inkSlack;
    int left = Left();
    // A right-aligned label that does not wrap keeps its right edge: with Left 100, Width 80 and a
    // new width of 50, Left becomes 130.
    if (alignment_ == taRightJustify && !wordWrap_) left += Width() - width;
    TControl::SetBounds(left, Top(), width, static_cast<int>(r.bottom - r.top));
}

// Moves focus to FocusControl when the key matches the caption's accelerator; the label itself
// never takes focus.
bool TLabel::DialogChar(char key) {
    if (!focusControl_ || !showAccelChar_ || !IsAccel(key, Text()) || !focusControl_->CanFocus())
        return false;
    focusControl_->SetFocus();
    return true;
}

// ---- TCustomEdit, TEdit, TMemo ----

TCustomEdit::TCustomEdit(TControl* parent) : TControl(parent, parent) {
    tabStop_ = true;
    parentColor_ = false;
    color_ = clWindow;
    mouseClicks_ = true;
}

void TCustomEdit::SetText(const std::string& text) {
    // Setting the text it already has is a no-op and fires no event. Otherwise the window text is
    // set through SetWindowTextQuiet, and Change fires OnChange once here.
    if (Text() == text) return;
    SetWindowTextQuiet(text);
    Change();
}

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

bool TCustomEdit::Notify(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_CHANGE) {
        // While quiet_ is set, the notification is consumed without an event.
        if (!quiet_) Change();
        return true;
    }
    return false;
}

void TCustomEdit::SetReadOnly(bool value) {
    readOnly_ = value;
    if (hwnd_) SendMessageA(hwnd_, EM_SETREADONLY, value, 0);
}

void TCustomEdit::SetMaxLength(int value) {
    maxLength_ = value;
    if (hwnd_) SendMessageA(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(value), 0);
}

// Reads character offsets from the window; without a window the start reads 0.
int TCustomEdit::SelStart() const {
    DWORD start = 0, end = 0;
    if (hwnd_)
        SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomEdit::SetSelStart(int value) {
    // Puts the caret at one offset by collapsing the selection there.
    if (hwnd_) SendMessageA(hwnd_, EM_SETSEL, static_cast<WPARAM>(value), value);
}

int TCustomEdit::SelLength() const {
    DWORD start = 0, end = 0;
    if (hwnd_)
        SendMessageA(hwnd_, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

// Keeps the start and makes the selection value characters long; without a window nothing is sent.
void TCustomEdit::SetSelLength(int value) {
    int start = SelStart();
    if (hwnd_) SendMessageA(hwnd_, EM_SETSEL, static_cast<WPARAM>(start), start + value);
}

std::string TCustomEdit::SelText() const {
    std::string text = WindowText();
    // The start is clamped to the text length so substr cannot throw, and substr itself caps the
    // length.
    size_t start = std::min(static_cast<size_t>(SelStart()), text.size());
    return text.substr(start, static_cast<size_t>(SelLength()));
}

void TCustomEdit::SetSelText(const std::string& text) {
    // TRUE lets the user undo the replacement.
    if (hwnd_) SendMessageA(hwnd_, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(text.c_str()));
}

void TCustomEdit::SelectAll() {
    // The range 0 to -1 selects all of the text.
    if (hwnd_) SendMessageA(hwnd_, EM_SETSEL, 0, -1);
}

void TCustomEdit::DoEnter() {
    // GetKeyState is negative while the left button is down, so focusing by a mouse click leaves
    // the caret where the user clicked instead of selecting everything.
    if (autoSelect_ && GetKeyState(VK_LBUTTON) >= 0) SelectAll();
    TControl::DoEnter();
}

void TCustomEdit::AfterRecreate() {
    // The limit is held by the window, so each new window is given maxLength_ again.
    SendMessageA(hwnd_, EM_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

TEdit::TEdit(TControl* parent) : TCustomEdit(parent) {
    width_ = 121;
    height_ = 21;
    CreateHandle();
    // A limit of 0 raises the edit's default text limit to the system maximum.
    SendMessageA(hwnd_, EM_LIMITTEXT, 0, 0);
}

void TEdit::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "EDIT";
    params.SystemClass = true;
    // ES_PASSWORD is set only when PasswordChar is nonzero.
    params.Style |=
        ES_AUTOHSCROLL | ES_LEFT | (readOnly_ ? ES_READONLY : 0) | (passwordChar_ ? ES_PASSWORD : 0);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TEdit::SetPasswordChar(char value) {
    passwordChar_ = value;
    if (hwnd_) {
        // Sending 0 shows the characters as they are; the invalidation repaints the text with the
        // new character.
        SendMessageA(hwnd_, EM_SETPASSWORDCHAR, static_cast<BYTE>(value), 0);
        Invalidate();
    }
}

// lines_ is a view over this memo's own window text.
TMemo::TMemo(TControl* parent) : TCustomEdit(parent), lines_(std::make_unique<TMemoLines>(*this)) {
    width_ = 185;
    height_ = 89;
    autoSelect_ = false;
    CreateHandle();
    SendMessageA(hwnd_, EM_LIMITTEXT, 0, 0);
}

TMemo::~TMemo() = default;

void TMemo::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "EDIT";
    params.SystemClass = true;
    // Without word wrap the edit scrolls horizontally. ES_WANTRETURN makes Enter insert a line
    // break instead of going to the dialog.
    params.Style |= ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | (wordWrap_ ? 0 : ES_AUTOHSCROLL) |
                    (readOnly_ ? ES_READONLY : 0) |
                    ((scrollBars_ == ssVertical || scrollBars_ == ssBoth) ? WS_VSCROLL : 0) |
                    ((scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) ? WS_HSCROLL : 0);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TMemo::SetScrollBars(TScrollStyle value) {
    // These style bits are fixed when the window is made, so a change needs a new window.
    if (value == scrollBars_) return;
    scrollBars_ = value;
    RecreateWnd();
}

void TMemo::SetWordWrap(bool value) {
    if (value == wordWrap_) return;
    wordWrap_ = value;
    RecreateWnd();
}

bool TMemo::WantsKey(WORD key) const {
    // Return and Tab go to the memo only when WantReturns or WantTabs says so; every other key is
    // left to dialog handling.
    if (key == VK_RETURN) return wantReturns_;
    if (key == VK_TAB) return wantTabs_;
    return false;
}

// Calls TControl::DoEnter directly, skipping the select-all that TCustomEdit does on entering.
void TMemo::DoEnter() {
    TControl::DoEnter();
}

// ---- TButton ----

TButton::TButton(TControl* parent) : TControl(parent, parent) {
    width_ = 75;
    height_ = 25;
    tabStop_ = true;
    CreateHandle();
}

void TButton::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SystemClass = true;
    params.Style |= ButtonStyle();
}

void TButton::SetDefault(bool value) {
    default_ = value;
    // The TRUE in lParam repaints the button, so the default border appears or goes at once.
    if (hwnd_) SendMessageA(hwnd_, BM_SETSTYLE, ButtonStyle(), TRUE);
}

void TButton::Click() {
    // A nonzero ModalResult is passed to the parent form before the base Click runs.
    if (modalResult_ != 0)
        if (TForm* form = ParentForm()) form->SetModalResult(modalResult_);
    TControl::Click();
}

bool TButton::Notify(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        Click();
        return true;
    }
    return false;
}

bool TButton::DialogChar(char key) {
    // An accelerator character presses the button only when it can take focus.
    if (!IsAccel(key, Text()) || !CanFocus()) return false;
    Click();
    return true;
}

bool TButton::DialogKey(WORD key, bool focused) {
    if (!CanFocus()) return false;
    // Enter clicks the focused button, or a default button wherever the focus is; Escape clicks a
    // cancel button. A button that cannot take focus ignores both.
    if ((key == VK_RETURN && (focused || default_)) || (key == VK_ESCAPE && cancel_)) {
        Click();
        return true;
    }
    return false;
}

// Wine draws a disabled push button's caption through a one-bit bitmap whose
// glyphs are hinted wider than the text it measured for it: a bold caption loses
// its last letter, however wide the button. The layer draws that caption again,
// etched as the system does, in the button's own font.
LRESULT TButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The redraw follows only messages after which the system may have painted the caption; every
    // other message passes straight through.
    if (message != WM_PAINT && message != WM_PRINTCLIENT && message != WM_ENABLE && message != WM_SETTEXT &&
        message != WM_SETFONT && message != BM_SETSTYLE)
        return TControl::WndProc(message, wParam, lParam);
    // The system handles the message first, and the caption is drawn over its result.
    const LRESULT result = TControl::WndProc(message, wParam, lParam);
    // Only a visible, disabled button that the system draws itself gets the caption drawn again.
    if (!hwnd_ || ButtonStyle() == BS_OWNERDRAW || IsWindowEnabled(hwnd_) || !IsWindowVisible(hwnd_))
        return result;
    if (message == WM_PRINTCLIENT) {
        // WM_PRINTCLIENT carries the target device in wParam; for the other messages the caption
        // goes on the window's own device.
        DrawDisabledCaption(reinterpret_cast<HDC>(wParam));
    } else {
        HDC dc = GetDC(hwnd_);
        DrawDisabledCaption(dc);
        ReleaseDC(hwnd_, dc);
    }
    return result;
}

void TButton::DrawDisabledCaption(HDC dc) {
    RECT inner{};
    GetClientRect(hwnd_, &inner);
    InflateRect(&inner, -3, -3); // within the frame and a default button's border
    if (inner.right <= inner.left || inner.bottom <= inner.top) return;
    // Filling the face first erases the caption the system drew.
    FillRect(dc, &inner, GetSysColorBrush(COLOR_BTNFACE));
    const std::string caption = Text();
    if (caption.empty()) return;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageA(hwnd_, WM_GETFONT, 0, 0)));
    const int mode = SetBkMode(dc, TRANSPARENT);
    const COLORREF color = GetTextColor(dc);
    const UINT flags = DT_SINGLELINE | DT_CENTER | DT_VCENTER | DT_NOCLIP;
    // Etched look: a highlight copy one pixel right and down, then the gray copy over it in place.
    RECT light = inner;
    OffsetRect(&light, 1, 1);
    SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
    DrawTextA(dc, caption.c_str(), -1, &light, flags);
    SetTextColor(dc, GetSysColor(COLOR_GRAYTEXT));
    DrawTextA(dc, caption.c_str(), -1, &inner, flags);
    SetTextColor(dc, color);
    SetBkMode(dc, mode);
    SelectObject(dc, old);
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TControl* parent) : TControl(parent, parent) {
    width_ = 97;
    height_ = 17;
    tabStop_ = true;
    CreateHandle();
}

void TCheckBox::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SystemClass = true;
    // BS_AUTO3STATE adds the grayed state. BS_LEFTTEXT puts the caption left of the box when
    // Alignment is taLeftJustify.
    params.Style |=
        (allowGrayed_ ? BS_AUTO3STATE : BS_AUTOCHECKBOX) | (alignment_ == taLeftJustify ? BS_LEFTTEXT : 0);
}

TCheckBoxState TCheckBox::State() const {
    // While the window exists its check is the true state; saved_ stands in without a window and
    // across a re-creation.
    if (!hwnd_) return saved_;
    LRESULT check = SendMessageA(hwnd_, BM_GETCHECK, 0, 0);
    return check == BST_CHECKED ? cbChecked : check == BST_INDETERMINATE ? cbGrayed : cbUnchecked;
}

void TCheckBox::SetState(TCheckBoxState value) {
    // Setting the current state does nothing. Otherwise the window is updated and Click fires, as
    // it would after a user's click.
    if (State() == value) return;
    saved_ = value;
    if (hwnd_)
        SendMessageA(hwnd_, BM_SETCHECK,
                     value == cbChecked  ? BST_CHECKED
                     : value == cbGrayed ? BST_INDETERMINATE
                                         : BST_UNCHECKED,
                     0);
    Click();
}

void TCheckBox::SetAllowGrayed(bool value) {
    if (value == allowGrayed_) return;
    allowGrayed_ = value;
    RecreateWnd();
}

void TCheckBox::SetAlignment(TAlignment value) {
    if (value == alignment_) return;
    alignment_ = value;
    RecreateWnd();
}

void TCheckBox::BeforeRecreate() {
    // Captures the check before the window goes, so that AfterRecreate can set it on the new one.
    saved_ = State();
}

void TCheckBox::AfterRecreate() {
    SendMessageA(hwnd_, BM_SETCHECK,
                 saved_ == cbChecked  ? BST_CHECKED
                 : saved_ == cbGrayed ? BST_INDETERMINATE
                                      : BST_UNCHECKED,
                 0);
}

bool TCheckBox::Notify(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
        // The auto style has already changed the check by the time this arrives, so saved_ follows
        // the window.
        saved_ = State();
        Click();
        return true;
    }
    return false;
}

bool TCheckBox::DialogChar(char key) {
    if (!IsAccel(key, Text()) || !CanFocus()) return false;
    // Takes focus first, then flips the check through SetChecked.
    SetFocus();
    SetChecked(!Checked());
    return true;
}

// ---- TRadioButton ----

TRadioButton::TRadioButton(TControl* parent) : TControl(parent, parent) {
    width_ = 113;
    height_ = 17;
    CreateHandle();
}

void TRadioButton::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "BUTTON";
    params.SystemClass = true;
    // BS_RADIOBUTTON is not an auto style, so the button never checks itself; SetChecked keeps the
    // window and the group in step.
    params.Style |= BS_RADIOBUTTON;
}

void TRadioButton::SetChecked(bool value) {
    if (value == checked_) return;
    checked_ = value;
    if (hwnd_) SendMessageA(hwnd_, BM_SETCHECK, value ? BST_CHECKED : BST_UNCHECKED, 0);
    // Only the checked button of a group is a tab stop, so Tab enters a group at the current
    // choice.
    SetTabStop(value);
    if (!value) return;
    // The group is every TRadioButton with the same parent. Checking one unchecks the others
    // directly, without firing their Click.
    if (TControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i) {
            auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i));
            if (sibling && sibling != this && sibling->checked_) {
                sibling->checked_ = false;
                if (sibling->hwnd_) SendMessageA(sibling->hwnd_, BM_SETCHECK, BST_UNCHECKED, 0);
                sibling->SetTabStop(false);
            }
        }
    // Click fires only for the button that became checked.
    Click();
}

bool TRadioButton::Notify(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message != WM_COMMAND) return false;
    if (HIWORD(wParam) == BN_CLICKED) {
        SetChecked(true);
        return true;
    }
    if (HIWORD(wParam) == BN_DOUBLECLICKED) {
        if (OnDblClick) OnDblClick(this);
        return true;
    }
    return false;
}

bool TRadioButton::DialogChar(char key) {
    if (!IsAccel(key, Text()) || !CanFocus()) return false;
    SetFocus();
    SetChecked(true);
    return true;
}

// Arrow keys move through the parent's focusable radio buttons in control order and wrap around.
// With three buttons, Right from the last goes to the first, and Left from the first goes to the
// last.
bool TRadioButton::DialogArrow(WORD key) {
    TControl* parent = Parent();
    if (!parent) return false;
    std::vector<TRadioButton*> group;
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* button = dynamic_cast<TRadioButton*>(parent->Controls(i)); button && button->CanFocus())
            group.push_back(button);
    auto it = std::find(group.begin(), group.end(), this);
    if (it == group.end()) return false;
    size_t n = group.size(), index = static_cast<size_t>(it - group.begin());
    // Any key other than Right or Down moves backward.
    bool forward = key == VK_RIGHT || key == VK_DOWN;
    TRadioButton* next = group[forward ? (index + 1) % n : (index + n - 1) % n];
    next->SetFocus();
    next->SetChecked(true);
    return true;
}

// ---- TComboBox ----

TComboBox::TComboBox(TControl* parent)
    : TControl(parent, parent), items_(std::make_unique<TListItems>(*this, kComboMessages)) {
    width_ = 145;
    height_ = 21;
    tabStop_ = true;
    parentColor_ = false;
    color_ = clWindow;
    // Programs set the style (or sorting) next, which would make the window again.
    DeferHandle();
}

TComboBox::~TComboBox() = default;

void TComboBox::AfterDeferredCreate() {
    // Once the deferred window exists it is resized, because a combo box window's height includes
    // its dropped list.
    SetWindowPos(hwnd_, nullptr, 0, 0, Width(), DroppedHeight(), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TComboBox::DroppedHeight() const {
    int item = hwnd_ ? static_cast<int>(SendMessageA(hwnd_, CB_GETITEMHEIGHT, 0, 0)) : 14;
    // The window height is the edit height, plus DropDownCount item heights, plus 2. Height 21
    // with 8 items of 16 pixels gives 21 + 128 + 2 = 151. Without a window an item height of 14 is
    // assumed, and both count and item height are taken as at least 1.
    return height_ + std::max(dropDownCount_, 1) * std::max(item, 1) + 2;
}

void TComboBox::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "COMBOBOX";
    params.SystemClass = true;
    // csDropDownList gets a list-only style; any other style gets an editable field that scrolls
    // horizontally.
    params.Style |= WS_VSCROLL |
                    (style_ == csDropDownList ? CBS_DROPDOWNLIST : (CBS_DROPDOWN | CBS_AUTOHSCROLL)) |
                    (sorted_ ? CBS_SORT : 0);
    params.Height = DroppedHeight();
}

void TComboBox::SetBounds(int left, int top, int width, int height) {
    // height_ is set before the base call so that DroppedHeight uses the new edit height, and set
    // again afterward so that Height keeps the edit's height rather than the dropped height passed
    // down.
    height_ = height;
    // The window's height is that of the list dropped down.
    TControl::SetBounds(left, top, width, hwnd_ ? DroppedHeight() : height);
    height_ = height;
}

void TComboBox::SetDropDownCount(int count) {
    dropDownCount_ = count;
    if (hwnd_)
        SetWindowPos(hwnd_, nullptr, 0, 0, Width(), DroppedHeight(),
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

int TComboBox::ItemIndex() const {
    return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, CB_GETCURSEL, 0, 0)) : -1;
}

void TComboBox::SetItemIndex(int index) {
    if (!hwnd_ && index < 0) return; // a window still to be made shows no item anyway
    // Handle() makes a deferred window, so a selection set before the form shows is kept.
    if (HWND wnd = Handle()) SendMessageA(wnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

std::string TComboBox::Text() const {
    // A list-only combo has no edit field, so its text is the selected item's text, or empty when
    // nothing is selected.
    if (style_ != csDropDownList) return WindowText();
    int index = ItemIndex();
    return index < 0 ? std::string() : items_->Get(index);
}

void TComboBox::SetText(const std::string& text) {
    if (Text() == text) return;
    if (style_ == csDropDownList) {
        // In list-only style the text selects the item that matches it, or clears the selection
        // when nothing matches or there is no window yet.
        LRESULT index = hwnd_ ? SendMessageA(hwnd_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                             reinterpret_cast<LPARAM>(text.c_str()))
                              : CB_ERR;
        SetItemIndex(index == CB_ERR ? -1 : static_cast<int>(index));
    } else {
        SetWindowTextQuiet(text);
    }
    // OnChange fires once here, even when the text matched no item.
    if (OnChange) OnChange(this);
}

bool TComboBox::DroppedDown() const {
    return hwnd_ && SendMessageA(hwnd_, CB_GETDROPPEDSTATE, 0, 0);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    if (style == style_) return;
    style_ = style;
    RecreateWnd();
}

void TComboBox::SetSorted(bool value) {
    if (value == sorted_) return;
    sorted_ = value;
    RecreateWnd();
}

void TComboBox::BeforeRecreate() {
    // The items and selection are lost with the old window. The selected item's text, or the edit
    // text when nothing is selected, is kept so the selection can be found again in a list that
    // may now be sorted.
    savedItems_ = items_->ToStringList();
    int index = ItemIndex();
    savedIndex_ = index;
    text_ = index >= 0 ? items_->Get(index) : WindowText();
}

void TComboBox::AfterRecreate() {
    for (const std::string& item : savedItems_)
        items_->Add(item);
    if (savedIndex_ >= 0) {
        // The selection is found again by its text, since sorting may have moved the item.
        LRESULT index = SendMessageA(hwnd_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(text_.c_str()));
        SetItemIndex(index == CB_ERR ? -1 : static_cast<int>(index));
    } else if (style_ == csDropDown) {
        SetWindowTextQuiet(text_);
    }
    savedItems_.Clear();
}

bool TComboBox::Notify(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message != WM_COMMAND) return false;
    switch (HIWORD(wParam)) {
    case CBN_SELCHANGE: {
        int index = ItemIndex();
        // The edit field does not yet show the new item when CBN_SELCHANGE arrives, so it is set
        // here for Text to read.
        if (style_ == csDropDown && index >= 0) SetWindowTextQuiet(items_->Get(index));
        Click();
        // OnSelect takes precedence; OnChange fires only when OnSelect is not set.
        if (OnSelect)
            OnSelect(this);
        else if (OnChange)
            OnChange(this);
        return true;
    }
    case CBN_EDITCHANGE:
        if (!quiet_ && OnChange) OnChange(this);
        return true;
    case CBN_DROPDOWN:
        if (OnDropDown) OnDropDown(this);
        return true;
    // Focus is reported from the combo's notification, because the window that receives focus may
    // be the combo's own edit child.
    case CBN_SETFOCUS:
        NotifyFocused();
        return true;
    default:
        return false;
    }
}

bool TComboBox::WantsKey(WORD key) const {
    // Return and Escape go to the combo only while its list is open; otherwise they reach the
    // dialog.
    return (key == VK_RETURN || key == VK_ESCAPE) && DroppedDown();
}

// ---- TListBox ----

TListBox::TListBox(TControl* parent)
    : TControl(parent, parent), items_(std::make_unique<TListItems>(*this, kListMessages)) {
    width_ = 121;
    height_ = 97;
    tabStop_ = true;
    parentColor_ = false;
    color_ = clWindow;
    CreateHandle();
}

TListBox::~TListBox() = default;

void TListBox::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "LISTBOX";
    params.SystemClass = true;
    // LBS_NOINTEGRALHEIGHT keeps the window exactly at the height it was given. LBS_EXTENDEDSEL
    // allows Shift and Ctrl selection.
    params.Style |= LBS_NOTIFY | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | (multiSelect_ ? LBS_EXTENDEDSEL : 0) |
                    (sorted_ ? LBS_SORT : 0);
    params.ExStyle |= WS_EX_CLIENTEDGE;
}

int TListBox::ItemIndex() const {
    if (!hwnd_) return -1;
    // With multiple selection, ItemIndex is the focused caret item, which need not be selected.
    return static_cast<int>(SendMessageA(hwnd_, multiSelect_ ? LB_GETCARETINDEX : LB_GETCURSEL, 0, 0));
}

void TListBox::SetItemIndex(int index) {
    if (!hwnd_) return;
    if (multiSelect_)
        SendMessageA(hwnd_, LB_SETCARETINDEX, static_cast<WPARAM>(index), FALSE);
    else
        SendMessageA(hwnd_, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

bool TListBox::Selected(int index) const {
    if (!hwnd_) return false;
    if (multiSelect_) return SendMessageA(hwnd_, LB_GETSEL, static_cast<WPARAM>(index), 0) > 0;
    return index == ItemIndex();
}

void TListBox::SetSelected(int index, bool value) {
    if (!hwnd_) return;
    // LB_SETSEL takes the flag in wParam and the index in lParam, the reverse of the other
    // messages. An index of -1 there applies to every item.
    if (multiSelect_)
        SendMessageA(hwnd_, LB_SETSEL, value, index);
    else if (value)
        SetItemIndex(index);
    else if (index == ItemIndex())
        SetItemIndex(-1);
}

int TListBox::SelCount() const {
    if (!hwnd_) return 0;
    if (multiSelect_) return static_cast<int>(SendMessageA(hwnd_, LB_GETSELCOUNT, 0, 0));
    return ItemIndex() >= 0 ? 1 : 0;
}

int TListBox::TopIndex() const {
    return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, LB_GETTOPINDEX, 0, 0)) : 0;
}

void TListBox::SetTopIndex(int index) {
    if (hwnd_) SendMessageA(hwnd_, LB_SETTOPINDEX, static_cast<WPARAM>(index), 0);
}

void TListBox::SetMultiSelect(bool value) {
    if (value == multiSelect_) return;
    multiSelect_ = value;
    RecreateWnd();
}

void TListBox::SetSorted(bool value) {
    if (value == sorted_) return;
    sorted_ = value;
    RecreateWnd();
}

void TListBox::BeforeRecreate() {
    savedItems_ = items_->ToStringList();
    savedIndex_ = ItemIndex();
}

void TListBox::AfterRecreate() {
    for (const std::string& item : savedItems_)
        items_->Add(item);
    // The index is restored only while it is in range; after a change to sorting it may name a
    // different item.
    if (savedIndex_ >= 0 && savedIndex_ < items_->Count()) SetItemIndex(savedIndex_);
    savedItems_.Clear();
}

bool TListBox::Notify(UINT message, WPARAM wParam, LPARAM, LRESULT&) {
    if (message != WM_COMMAND) return false;
    switch (HIWORD(wParam)) {
    case LBN_SELCHANGE:
        Click();
        return true;
    case LBN_DBLCLK:
        if (OnDblClick) OnDblClick(this);
        return true;
    default:
        return false;
    }
}

// ---- TGroupBox ----

TGroupBox::TGroupBox(TControl* parent) : TControl(parent, parent) {
    width_ = 185;
    height_ = 105;
    mouseClicks_ = true;
    CreateHandle();
}

void TGroupBox::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    // A window class of the library's own, drawn by Paint. WS_CLIPCHILDREN stops that painting
    // from covering child controls.
    params.WinClassName = "TGroupBox";
    params.Style |= WS_CLIPCHILDREN;
}

void TGroupBox::SetText(const std::string& text) {
    TControl::SetText(text);
    Invalidate();
}

void TGroupBox::Paint(HDC dc) {
    HGDIOBJ old = SelectObject(dc, Font().Handle());
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    RECT frame = ClientRect();
    // The frame's top edge runs through the middle of the caption.
    frame.top += tm.tmHeight / 2;
    DrawEdge(dc, &frame, EDGE_ETCHED, BF_RECT);
    std::string text = Text();
    if (!text.empty()) {
        // The caption starts 8 pixels in. DT_CALCRECT widens the empty rectangle to the text, one
        // pixel is added on each side, and the opaque background hides the frame line behind the
        // caption.
        RECT r{8, 0, 8, 0};
        DrawTextA(dc, text.c_str(), -1, &r, DT_CALCRECT | DT_SINGLELINE);
        r.left -= 1;
        r.right += 1;
        SetBkMode(dc, OPAQUE);
        SetBkColor(dc, ColorToRGB(EffectiveColor()));
        SetTextColor(dc, Enabled() ? ColorToRGB(Font().Color()) : GetSysColor(COLOR_GRAYTEXT));
        DrawTextA(dc, text.c_str(), -1, &r, DT_SINGLELINE | DT_CENTER);
    }
    SelectObject(dc, old);
}

RECT TGroupBox::AlignRect() {
    RECT r = ClientRect();
    // Children are laid out below the caption's full height and 2 pixels inside the edges.
    r.top += TextHeight(*this);
    InflateRect(&r, -2, -2);
    return r;
}

bool TGroupBox::DialogChar(char key) {
    if (!IsAccel(key, Text())) return false;
    std::vector<TControl*> list;
    // The accelerator focuses the first tab stop inside the group; with none, the key is left for
    // other controls.
    CollectTabStops(list);
    if (list.empty()) return false;
    list.front()->SetFocus();
    return true;
}

// ---- TScrollBar ----

TScrollBar::TScrollBar(TControl* parent, TScrollBarKind kind) : TControl(parent, parent), kind_(kind) {
    width_ = kind == sbHorizontal ? 121 : 16;
    height_ = kind == sbHorizontal ? 16 : 121;
    tabStop_ = true;
    CreateHandle();
    UpdateInfo();
}

void TScrollBar::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "SCROLLBAR";
    params.SystemClass = true;
    params.Style |= kind_ == sbHorizontal ? SBS_HORZ : SBS_VERT;
}

void TScrollBar::SetKind(TScrollBarKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    RecreateWnd();
}

void TScrollBar::UpdateInfo() {
    if (!hwnd_) return;
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    info.fMask = SIF_RANGE | SIF_POS | SIF_PAGE;
    info.nMin = min_;
    info.nMax = max_;
    // A negative page size is sent as 0.
    info.nPage = static_cast<UINT>(std::max(pageSize_, 0));
    info.nPos = position_;
    SetScrollInfo(hwnd_, SB_CTL, &info, TRUE);
}

void TScrollBar::SetParams(int position, int min, int max) {
    // The position is clamped into the range, so SetParams(150, 0, 100) gives 100. OnChange fires
    // only when the position changed, after the window has been updated.
    if (max < min) throw EInvalidOperation("Scroll bar property out of range");
    position = std::clamp(position, min, max);
    bool changed = position != position_;
    min_ = min;
    max_ = max;
    position_ = position;
    UpdateInfo();
    if (changed && OnChange) OnChange(this);
}

void TScrollBar::SetPageSize(int value) {
    pageSize_ = value;
    UpdateInfo();
}

bool TScrollBar::Notify(UINT message, WPARAM wParam, LPARAM, LRESULT& result) {
    if (message != WM_HSCROLL && message != WM_VSCROLL) return false;
    int position = position_;
    TScrollCode code = scEndScroll;
    // The thumb messages carry only a 16-bit position in wParam, so the tracking position is read
    // in full from the control.
    auto track = [this] {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_TRACKPOS;
        GetScrollInfo(hwnd_, SB_CTL, &info);
        return info.nTrackPos;
    };
    switch (LOWORD(wParam)) {
    case SB_LINEUP:
        code = scLineUp, position -= smallChange_;
        break;
    case SB_LINEDOWN:
        code = scLineDown, position += smallChange_;
        break;
    case SB_PAGEUP:
        code = scPageUp, position -= largeChange_;
        break;
    case SB_PAGEDOWN:
        code = scPageDown, position += largeChange_;
        break;
    case SB_THUMBPOSITION:
        code = scPosition, position = track();
        break;
    case SB_THUMBTRACK:
        code = scTrack, position = track();
        break;
    case SB_TOP:
        code = scTop, position = min_;
        break;
    case SB_BOTTOM:
        code = scBottom, position = max_;
        break;
    // Other codes, such as SB_ENDSCROLL, keep the position and report scEndScroll.
    default:
        break;
    }
    // Line and page steps are clamped: position 5 with SmallChange 10 and Min 0 gives 0.
    position = std::clamp(position, min_, max_);
    // OnScroll sees the clamped position before SetPosition applies it.
    if (OnScroll) OnScroll(this, code, position);
    SetPosition(position);
    result = 0;
    return true;
}

} // namespace vcl
