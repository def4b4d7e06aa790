/*
 * Wraps the common controls for tabbed pages, toolbars, status bars, progress bars and date-time
 * pickers. Each object keeps its settings in fields and sends them to its window when one exists;
 * without a window most setters only store. The window's WM_COMMAND and WM_NOTIFY messages come
 * back through Notify, which maps them onto the objects' events. Tab pages and toolbar buttons add
 * themselves to a vector in their container, and any change to one rebuilds all of the container's
 * tabs or buttons from that vector in order.
 */
#include "win/ComCtrls.h"

#include "win/ImgList.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

namespace vcl {

namespace {

// Hands out toolbar command ids in turn: the first call returns 0x4001 and each next one adds one.
// After 0xEFFF it starts again at 0x4001, so ids stay in 0x4001..0xEFFF and repeat only after that
// many buttons.
int NewButtonCommand() {
    static int next = 0x4000;
    if (++next > 0xEFFF) next = 0x4001;
    return next;
}

} // namespace

// ---- TTabSheet ----

TTabSheet::TTabSheet(TPageControl* pageControl)
    : TControl(pageControl, pageControl), pageControl_(pageControl) {
    parentColor_ = false;
    color_ = clBtnFace;
    mouseClicks_ = true;
    // Joins the control's page list before the tabs are rebuilt; the first page made becomes the
    // active one because active_ is still null then.
    pageControl_->pages_.push_back(this);
    CreateHandle();
    pageControl_->UpdateTabs();
    if (!pageControl_->active_) pageControl_->SetActivePage(this);
}

TTabSheet::~TTabSheet() {
    if (!Parent()) return; // the page control is going as well
    // Leaves the list and drops itself as active page, leaving none active rather than choosing
    // another, then rebuilds the tabs.
    auto& pages = pageControl_->pages_;
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    if (pageControl_->active_ == this) pageControl_->active_ = nullptr;
    pageControl_->UpdateTabs();
}

void TTabSheet::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = "TTabSheet";
    // Pages are created hidden; only ShowPage shows one, and WS_CLIPCHILDREN keeps the page from
    // painting over its own controls.
    params.Style = (params.Style & ~static_cast<DWORD>(WS_VISIBLE)) | WS_CLIPCHILDREN;
}

void TTabSheet::SetText(const std::string& text) {
    TControl::SetText(text);
    pageControl_->UpdateTabs();
}

void TTabSheet::SetTabVisible(bool value) {
    if (value == tabVisible_) return;
    tabVisible_ = value;
    pageControl_->UpdateTabs();
}

int TTabSheet::PageIndex() const {
    auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

void TTabSheet::SetPageIndex(int index) {
    auto& pages = pageControl_->pages_;
    pages.erase(std::remove(pages.begin(), pages.end(), this), pages.end());
    // The page is removed first, so the index is clamped against the list without it; with three
    // other pages an index of 7 becomes 3, the end.
    index = std::clamp(index, 0, static_cast<int>(pages.size()));
    pages.insert(pages.begin() + index, this);
    pageControl_->UpdateTabs();
}

int TTabSheet::TabIndex() const {
    // Counts only visible tabs before this page: with pages A, hidden B and C, C's tab index is 1,
    // while a hidden page has none (-1).
    if (!tabVisible_) return -1;
    int tab = 0;
    for (TTabSheet* page : pageControl_->pages_) {
        if (page == this) return tab;
        if (page->tabVisible_) ++tab;
    }
    return -1;
}

// ---- TPageControl ----

TPageControl::TPageControl(TControl* parent) : TControl(parent, parent) {
    width_ = 289;
    height_ = 193;
    tabStop_ = true;
    CreateHandle();
}

void TPageControl::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = WC_TABCONTROLA;
    params.SystemClass = true;
    params.Style |= WS_CLIPCHILDREN;
}

void TPageControl::UpdateTabs() {
    // Deletes every tab item and inserts one per visible page in list order, so tab positions
    // match TabIndex; the selection is then set again from active_.
    if (!hwnd_) return;
    SendMessageA(hwnd_, TCM_DELETEALLITEMS, 0, 0);
    int tab = 0;
    for (TTabSheet* page : pages_) {
        if (!page->tabVisible_) continue;
        std::string caption = page->Text();
        TCITEMA item{};
        item.mask = TCIF_TEXT;
        item.pszText = caption.data();
        SendMessageA(hwnd_, TCM_INSERTITEMA, static_cast<WPARAM>(tab++), reinterpret_cast<LPARAM>(&item));
    }
    SendMessageA(hwnd_, TCM_SETCURSEL, static_cast<WPARAM>(active_ ? active_->TabIndex() : -1), 0);
    LayoutPages();
}

void TPageControl::LayoutPages() {
    if (!hwnd_) return;
    RECT r;
    GetClientRect(hwnd_, &r);
    // TCM_ADJUSTRECT with FALSE turns the client rectangle into the display area below the tabs;
    // every page, hidden or not, gets that area, with sizes kept from going negative when the
    // control is too small.
    SendMessageA(hwnd_, TCM_ADJUSTRECT, FALSE, reinterpret_cast<LPARAM>(&r));
    for (TTabSheet* page : pages_)
        page->SetBounds(r.left, r.top, std::max(0, static_cast<int>(r.right - r.left)),
                        std::max(0, static_cast<int>(r.bottom - r.top)));
}

TTabSheet* TPageControl::PageOfTab(int tab) const {
    // The reverse of TabIndex: walks the pages, counting tab down on each visible one, and returns
    // the page where it reaches zero; tab 1 with pages A, hidden B, C gives C.
    if (tab < 0) return nullptr;
    for (TTabSheet* page : pages_)
        if (page->tabVisible_ && tab-- == 0) return page;
    return nullptr;
}

void TPageControl::ShowPage(TTabSheet* page) {
    // Hides every other page that has a window; if the focused window was inside one of them,
    // focus moves to the page control so it is not left on a hidden window.
    HWND focus = GetFocus();
    bool focusLeaves = false;
    for (TTabSheet* other : pages_) {
        if (other == page || !other->hwnd_) continue;
        if (focus && IsChild(other->hwnd_, focus)) focusLeaves = true;
        ShowWindow(other->hwnd_, SW_HIDE);
    }
    if (page && page->hwnd_) {
        SetWindowPos(page->hwnd_, HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    }
    if (focusLeaves && CanFocus()) ::SetFocus(hwnd_);
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // A page of another page control is ignored; null hides all pages and clears the tab
    // selection.
    if (page && page->pageControl_ != this) return;
    active_ = page;
    ShowPage(page);
    if (hwnd_) SendMessageA(hwnd_, TCM_SETCURSEL, static_cast<WPARAM>(page ? page->TabIndex() : -1), 0);
}

int TPageControl::ActivePageIndex() const {
    auto it = std::find(pages_.begin(), pages_.end(), active_);
    return it == pages_.end() ? -1 : static_cast<int>(it - pages_.begin());
}

void TPageControl::SetActivePageIndex(int index) {
    SetActivePage(index >= 0 && index < PageCount() ? pages_[static_cast<size_t>(index)] : nullptr);
}

LRESULT TPageControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // The base handler runs first so the window already has its new size when the pages are laid
    // out again.
    LRESULT result = TControl::WndProc(message, wParam, lParam);
    if (message == WM_SIZE) LayoutPages();
    return result;
}

bool TPageControl::Notify(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_NOTIFY) return false;
    switch (reinterpret_cast<NMHDR*>(lParam)->code) {
    case TCN_SELCHANGING: {
        bool allow = true;
        // Returning TRUE to TCN_SELCHANGING stops the tab change, so a handler that clears allow
        // keeps the current page.
        if (OnChanging) OnChanging(this, allow);
        result = allow ? FALSE : TRUE;
        return true;
    }
    case TCN_SELCHANGE:
        // The tab control has already moved its selection; the selected tab index is mapped back
        // to a page, skipping hidden pages, before it is shown.
        if (TTabSheet* page = PageOfTab(static_cast<int>(SendMessageA(hwnd_, TCM_GETCURSEL, 0, 0)))) {
            active_ = page;
            ShowPage(page);
        }
        if (OnChange) OnChange(this);
        return true;
    default:
        return false;
    }
}

bool TPageControl::DialogChar(char key) {
    for (TTabSheet* page : pages_) {
        // Switches to the first visible page whose caption has the key as accelerator, asking
        // OnChanging first; the key counts as handled even when the change is refused.
        if (!page->tabVisible_ || !IsAccel(key, page->Text()) || !CanFocus()) continue;
        bool allow = true;
        if (OnChanging) OnChanging(this, allow);
        if (allow) {
            SetActivePage(page);
            if (OnChange) OnChange(this);
            SetFocus();
        }
        return true;
    }
    return false;
}

// ---- TToolButton, TToolBar ----

TToolButton::TToolButton(TToolBar* toolBar)
    : TComponent(toolBar), toolBar_(toolBar), command_(NewButtonCommand()) {
    toolBar_->buttons_.push_back(this);
    toolBar_->Rebuild();
}

TToolButton::~TToolButton() {
    // A null toolBar_ means the toolbar is being destroyed, so there is no list to leave or window
    // to rebuild.
    if (!toolBar_) return;
    auto& buttons = toolBar_->buttons_;
    buttons.erase(std::remove(buttons.begin(), buttons.end(), this), buttons.end());
    toolBar_->Rebuild();
}

void TToolButton::SetCaption(const std::string& caption) {
    caption_ = caption;
    toolBar_->Rebuild();
}

void TToolButton::SetImageIndex(int index) {
    imageIndex_ = index;
    toolBar_->Rebuild();
}

void TToolButton::SetStyle(TToolButtonStyle style) {
    style_ = style;
    toolBar_->Rebuild();
}

bool TToolButton::Down() const {
    // While the toolbar has a window, the checked state is read from it, since a click can toggle
    // a check button there; otherwise the stored down_ is returned.
    if (toolBar_ && toolBar_->HandleAllocated())
        return SendMessageA(toolBar_->Handle(), TB_ISBUTTONCHECKED, static_cast<WPARAM>(command_), 0) != 0;
    return down_;
}

void TToolButton::SetDown(bool value) {
    down_ = value;
    if (toolBar_->HandleAllocated())
        SendMessageA(toolBar_->Handle(), TB_CHECKBUTTON, static_cast<WPARAM>(command_), value);
}

void TToolButton::SetEnabled(bool value) {
    enabled_ = value;
    if (toolBar_->HandleAllocated())
        SendMessageA(toolBar_->Handle(), TB_ENABLEBUTTON, static_cast<WPARAM>(command_), value);
}

void TToolButton::SetVisible(bool value) {
    visible_ = value;
    if (toolBar_->HandleAllocated())
        SendMessageA(toolBar_->Handle(), TB_HIDEBUTTON, static_cast<WPARAM>(command_), !value);
}

void TToolButton::Click() {
    if (enabled_ && OnClick) OnClick(this);
}

TToolBar::TToolBar(TControl* parent) : TControl(parent, parent) {
    // Defaults to the parent's client width and is aligned to the top; the button structure size
    // is sent before any buttons are added.
    width_ = parent ? parent->ClientWidth() : 150;
    height_ = 29;
    CreateHandle();
    SendMessageA(hwnd_, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
    SendMessageA(hwnd_, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
    SetAlign(alTop);
}

TToolBar::~TToolBar() {
    // The buttons, owned as components, are deleted by the TComponent base destructor, which runs
    // after this body; clearing their back-pointer first makes their destructors skip Rebuild.
    for (TToolButton* button : buttons_)
        button->toolBar_ = nullptr;
}

void TToolBar::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = TOOLBARCLASSNAMEA;
    params.SystemClass = true;
    params.Style |= TBSTYLE_TOOLTIPS | CCS_NODIVIDER | CCS_NORESIZE | CCS_NOPARENTALIGN;
    if (flat_) params.Style |= TBSTYLE_FLAT;
}

void TToolBar::SetFlat(bool value) {
    if (flat_ == value) return;
    flat_ = value;
    if (!hwnd_) return;
    // The window's style too: the common controls keep a copy of their own.
    auto style = static_cast<DWORD>(GetWindowLongPtrA(hwnd_, GWL_STYLE));
    style = value ? style | TBSTYLE_FLAT : style & ~static_cast<DWORD>(TBSTYLE_FLAT);
    SetWindowLongPtrA(hwnd_, GWL_STYLE, static_cast<LONG_PTR>(style));
    SendMessageA(hwnd_, TB_SETSTYLE, 0, static_cast<LPARAM>(style));
    Invalidate();
}

void TToolBar::SetImages(TImageList* images) {
    images_ = images;
    // The image list's handle is given to the window, then the buttons are rebuilt because image
    // indexes are used only while an image list is set.
    SendMessageA(hwnd_, TB_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images ? images->Handle() : nullptr));
    Rebuild();
}

void TToolBar::SetShowCaptions(bool value) {
    showCaptions_ = value;
    Rebuild();
}

void TToolBar::SetButtonSize(int width, int height) {
    buttonWidth_ = width;
    buttonHeight_ = height;
    Rebuild();
}

void TToolBar::Rebuild() {
    if (!hwnd_) return;
    // Deletes button 0 until none are left, then adds one TBBUTTON per TToolButton in list order.
    while (SendMessageA(hwnd_, TB_BUTTONCOUNT, 0, 0) > 0)
        SendMessageA(hwnd_, TB_DELETEBUTTON, 0, 0);
    std::vector<TBBUTTON> list;
    for (const TToolButton* button : buttons_) {
        TBBUTTON item{};
        bool separator = button->style_ == tbsSeparator || button->style_ == tbsDivider;
        // For a separator iBitmap holds its width in pixels; other buttons show their image only
        // when an image list is set and the index is not negative.
        item.iBitmap =
            separator ? 8 : (images_ && button->imageIndex_ >= 0 ? button->imageIndex_ : I_IMAGENONE);
        item.idCommand = button->command_;
        item.fsState = static_cast<BYTE>((button->enabled_ ? TBSTATE_ENABLED : 0) |
                                         (button->down_ ? TBSTATE_CHECKED : 0) |
                                         (button->visible_ ? 0 : TBSTATE_HIDDEN));
        item.fsStyle = static_cast<BYTE>(separator                    ? BTNS_SEP
                                         : button->style_ == tbsCheck ? BTNS_CHECK
                                                                      : BTNS_BUTTON);
        // Captions go in only when ShowCaptions is on and the button is not a separator; -1 gives
        // the button no text.
        item.iString = showCaptions_ && !separator ? reinterpret_cast<INT_PTR>(button->caption_.c_str()) : -1;
        list.push_back(item);
    }
    if (!list.empty())
        SendMessageA(hwnd_, TB_ADDBUTTONSA, list.size(), reinterpret_cast<LPARAM>(list.data()));
    if (!showCaptions_) SendMessageA(hwnd_, TB_SETBUTTONSIZE, 0, MAKELPARAM(buttonWidth_, buttonHeight_));
    Invalidate();
}

TToolButton* TToolBar::FindButton(int command) const {
    for (TToolButton* button : buttons_)
        if (button->command_ == command) return button;
    return nullptr;
}

RECT TToolBar::ButtonRect(const TToolButton* button) const {
    RECT r{};
    if (!hwnd_ || !button) return r;
    LRESULT index = SendMessageA(hwnd_, TB_COMMANDTOINDEX, static_cast<WPARAM>(button->command_), 0);
    if (index >= 0 && button->visible_)
        SendMessageA(hwnd_, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&r));
    return r;
}

bool TToolBar::Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    if (message == WM_COMMAND) {
        TToolButton* button = FindButton(LOWORD(wParam));
        if (!button) return false;
        // A check button's down_ is synchronised from the window before OnClick runs, so the
        // handler sees the new state.
        if (button->style_ == tbsCheck) button->down_ = button->Down();
        button->Click();
        return true;
    }
    if (message != WM_NOTIFY) return false;
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (header->code != TTN_GETDISPINFOA && header->code != TTN_GETDISPINFOW) return false;
    TToolButton* button = FindButton(static_cast<int>(header->idFrom));
    if (!button) return false;
    // The hint is copied into tip_, a member, because the tooltip reads the text through the
    // returned pointer after Notify returns.
    tip_ = button->hint_;
    if (header->code == TTN_GETDISPINFOA) {
        auto* info = reinterpret_cast<NMTTDISPINFOA*>(lParam);
        info->lpszText = tip_.data();
    } else {
        auto* info = reinterpret_cast<NMTTDISPINFOW*>(lParam);
        // The wide request gets the text converted into its own fixed buffer, cut at that buffer's
        // size.
        MultiByteToWideChar(CP_ACP, 0, tip_.c_str(), -1, info->szText,
                            static_cast<int>(std::size(info->szText)));
        info->lpszText = info->szText;
    }
    result = 0;
    return true;
}

// ---- TStatusBar ----

void TStatusPanel::SetText(const std::string& text) {
    text_ = text;
    for (int i = 0; i < bar_.PanelCount(); ++i)
        if (bar_.Panels(i) == this) bar_.UpdateText(i);
}

void TStatusPanel::SetWidth(int width) {
    width_ = width;
    bar_.UpdatePanels();
}

void TStatusPanel::SetBevel(TStatusPanelBevel bevel) {
    bevel_ = bevel;
    bar_.UpdatePanels();
}

TStatusBar::TStatusBar(TControl* parent) : TControl(parent, parent) {
    width_ = parent ? parent->ClientWidth() : 150;
    height_ = 19;
    CreateHandle();
    SetAlign(alBottom);
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = STATUSCLASSNAMEA;
    params.SystemClass = true;
    params.Style |= CCS_NORESIZE | CCS_NOPARENTALIGN | (sizeGrip_ ? SBARS_SIZEGRIP : 0);
}

TStatusPanel* TStatusBar::AddPanel() {
    panels_.push_back(std::unique_ptr<TStatusPanel>(new TStatusPanel(*this)));
    UpdatePanels();
    return panels_.back().get();
}

void TStatusBar::ClearPanels() {
    panels_.clear();
    UpdatePanels();
}

void TStatusBar::UpdatePanels() {
    if (!hwnd_) return;
    // Switches the window between simple mode, one part showing simpleText_, and parts; in simple
    // mode no parts are set.
    SendMessageA(hwnd_, SB_SIMPLE, simplePanel_, 0);
    if (simplePanel_) {
        SendMessageA(hwnd_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
        return;
    }
    std::vector<int> edges;
    int position = 0;
    // Right edges are running sums of every width but the last, and the last part gets -1 so it
    // reaches the right side: widths 50, 100, 70 give 50, 150, -1, the last width unused.
    for (size_t i = 0; i + 1 < panels_.size(); ++i)
        edges.push_back(position += panels_[i]->width_);
    edges.push_back(-1);
    SendMessageA(hwnd_, SB_SETPARTS, edges.size(), reinterpret_cast<LPARAM>(edges.data()));
    for (int i = 0; i < PanelCount(); ++i)
        UpdateText(i);
    // With no panels there is still one part, whose text is cleared.
    if (panels_.empty()) SendMessageA(hwnd_, SB_SETTEXTA, 0, reinterpret_cast<LPARAM>(""));
}

void TStatusBar::UpdateText(int index) {
    if (!hwnd_ || simplePanel_) return;
    const TStatusPanel& panel = *panels_[static_cast<size_t>(index)];
    // pbNone draws no border, pbRaised a raised one, and any other bevel the default sunken one;
    // the flag is ORed with the part index.
    WPARAM flags = panel.bevel_ == pbNone ? SBT_NOBORDERS : panel.bevel_ == pbRaised ? SBT_POPOUT : 0;
    SendMessageA(hwnd_, SB_SETTEXTA, static_cast<WPARAM>(index) | flags,
                 reinterpret_cast<LPARAM>(panel.text_.c_str()));
}

void TStatusBar::SetSimplePanel(bool value) {
    simplePanel_ = value;
    UpdatePanels();
}

void TStatusBar::SetSimpleText(const std::string& text) {
    simpleText_ = text;
    // Sent at once only in simple mode; otherwise the text is kept for when simple mode is turned
    // on.
    if (simplePanel_ && hwnd_)
        SendMessageA(hwnd_, SB_SETTEXTA, SB_SIMPLEID, reinterpret_cast<LPARAM>(simpleText_.c_str()));
}

void TStatusBar::SetSizeGrip(bool value) {
    sizeGrip_ = value;
    if (!hwnd_) return;
    LONG_PTR style = GetWindowLongPtrA(hwnd_, GWL_STYLE);
    SetWindowLongPtrA(hwnd_, GWL_STYLE, value ? (style | SBARS_SIZEGRIP) : (style & ~SBARS_SIZEGRIP));
    SetWindowPos(hwnd_, nullptr, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
}

bool TStatusBar::Notify(UINT message, WPARAM, LPARAM lParam, LRESULT&) {
    if (message != WM_NOTIFY) return false;
    switch (reinterpret_cast<NMHDR*>(lParam)->code) {
    case NM_CLICK:
        Click();
        return true;
    case NM_DBLCLK:
        if (OnDblClick) OnDblClick(this);
        return true;
    default:
        return false;
    }
}

// ---- TProgressBar ----

TProgressBar::TProgressBar(TControl* parent) : TControl(parent, parent) {
    width_ = 150;
    height_ = 16;
    CreateHandle();
    SendMessageA(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
}

void TProgressBar::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = PROGRESS_CLASSA;
    params.SystemClass = true;
    params.Style |= smooth_ ? PBS_SMOOTH : 0;
}

void TProgressBar::SetMin(int value) {
    min_ = value;
    if (hwnd_) SendMessageA(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
}

void TProgressBar::SetMax(int value) {
    max_ = value;
    if (hwnd_) SendMessageA(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
}

int TProgressBar::Position() const {
    return hwnd_ ? static_cast<int>(SendMessageA(hwnd_, PBM_GETPOS, 0, 0)) : min_;
}

void TProgressBar::SetPosition(int value) {
    // Clamped into min_..max_, or to min_ alone when max_ is below min_: with 0..100, 150 sets
    // 100. Without a window the value is dropped, and Position then returns min_.
    if (hwnd_)
        SendMessageA(hwnd_, PBM_SETPOS, static_cast<WPARAM>(std::clamp(value, min_, std::max(min_, max_))),
                     0);
}

void TProgressBar::SetSmooth(bool value) {
    if (value == smooth_) return;
    // The smooth style is fixed at creation, so the window is recreated; the position is saved
    // first for AfterRecreate.
    saved_ = Position();
    smooth_ = value;
    RecreateWnd();
}

void TProgressBar::AfterRecreate() {
    SendMessageA(hwnd_, PBM_SETRANGE32, static_cast<WPARAM>(min_), max_);
    SendMessageA(hwnd_, PBM_SETPOS, static_cast<WPARAM>(saved_), 0);
}

// ---- TDateTimePicker ----

TDateTimePicker::TDateTimePicker(TControl* parent) : TControl(parent, parent) {
    width_ = 186;
    height_ = 21;
    tabStop_ = true;
    parentColor_ = false;
    color_ = clWindow;
    CreateHandle();
}

void TDateTimePicker::CreateParams(TCreateParams& params) {
    TControl::CreateParams(params);
    params.WinClassName = DATETIMEPICK_CLASSA;
    params.SystemClass = true;
    if (kind_ == dtkTime)
        params.Style |= DTS_TIMEFORMAT | DTS_UPDOWN;
    else
        params.Style |= (dateFormat_ == dfLong ? DTS_LONGDATEFORMAT : DTS_SHORTDATEFORMAT) |
                        (dateMode_ == dmUpDown ? DTS_UPDOWN : 0);
}

TDateTime TDateTimePicker::DateTime() const {
    SYSTEMTIME st{};
    // Yields 0 when there is no window or the control holds no valid time.
    if (!hwnd_ || SendMessageA(hwnd_, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID)
        return 0;
    return EncodeDateTime(st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds);
}

void TDateTimePicker::SetDateTime(TDateTime value) {
    int year, month, day, hour, minute, second, msec;
    DecodeDateTime(value, year, month, day, hour, minute, second, msec);
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(month);
    st.wDay = static_cast<WORD>(day);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = static_cast<WORD>(second);
    st.wMilliseconds = static_cast<WORD>(msec);
    st.wDayOfWeek = static_cast<WORD>(DayOfWeek(value) - 1);
    if (!hwnd_) return;
    // quiet_ makes Notify skip OnChange for change notifications sent during this set, so only
    // user edits fire it.
    quiet_ = true;
    SendMessageA(hwnd_, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
    quiet_ = false;
}

TDateTime TDateTimePicker::Date() const {
    return std::trunc(DateTime());
}

void TDateTimePicker::SetDate(TDateTime value) {
    TDateTime current = DateTime();
    // Keeps the current time of day: setting 45000.7 when the control holds 44000.25 gives
    // 45000.25.
    SetDateTime(std::trunc(value) + (current - std::trunc(current)));
}

TDateTime TDateTimePicker::Time() const {
    TDateTime current = DateTime();
    return current - std::trunc(current);
}

void TDateTimePicker::SetTime(TDateTime value) {
    // Keeps the current date and takes only the fraction of value, made positive: -1.25 gives
    // fraction -0.25 and time 0.25.
    SetDateTime(std::trunc(DateTime()) + std::fabs(value - std::trunc(value)));
}

void TDateTimePicker::SetKind(TDateTimeKind kind) {
    if (kind == kind_) return;
    kind_ = kind;
    // The kind and formats are window styles set in CreateParams, so each change recreates the
    // window.
    RecreateWnd();
}

void TDateTimePicker::SetDateMode(TDTDateMode mode) {
    if (mode == dateMode_) return;
    dateMode_ = mode;
    RecreateWnd();
}

void TDateTimePicker::SetDateFormat(TDTDateFormat format) {
    if (format == dateFormat_) return;
    dateFormat_ = format;
    RecreateWnd();
}

void TDateTimePicker::SetFormat(const std::string& format) {
    format_ = format;
    if (hwnd_)
        SendMessageA(hwnd_, DTM_SETFORMATA, 0,
                     reinterpret_cast<LPARAM>(format_.empty() ? nullptr : format_.c_str()));
}

void TDateTimePicker::AfterRecreate() {
    // A nonzero saved_ is put back on the new window, and a custom format is applied again.
    if (saved_ != 0) SetDateTime(saved_);
    if (!format_.empty()) SetFormat(format_);
}

bool TDateTimePicker::Notify(UINT message, WPARAM, LPARAM lParam, LRESULT& result) {
    if (message != WM_NOTIFY) return false;
    if (reinterpret_cast<NMHDR*>(lParam)->code != DTN_DATETIMECHANGE) return false;
    if (!quiet_ && OnChange) OnChange(this);
    result = 0;
    return true;
}

bool TDateTimePicker::WantsKey(WORD key) const {
    // Return and Escape are wanted only while the drop-down calendar is open, since
    // DTM_GETMONTHCAL gives no handle otherwise.
    return (key == VK_RETURN || key == VK_ESCAPE) && hwnd_ && SendMessageA(hwnd_, DTM_GETMONTHCAL, 0, 0);
}

} // namespace vcl
