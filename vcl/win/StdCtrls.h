// Label, edit, memo, button, check box, radio button, combo box, list box, group
// box and scroll bar.
//
// Setting Text or Checked from code fires OnChange or OnClick when the value
// changes; setting ItemIndex fires nothing; a radio button fires only when it is
// turned on, and turning one on turns its siblings (same parent) off.
#pragma once

#include "win/Controls.h"

#include <memory>

namespace vcl {

class TLabel : public TControl {
  public:
    explicit TLabel(TControl* parent);

    void SetText(const std::string& text) override;
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);
    // '&' marks the mnemonic (Alt+letter focuses FocusControl) unless switched off.
    bool ShowAccelChar() const { return showAccelChar_; }
    void SetShowAccelChar(bool value);
    TControl* FocusControl() const { return focusControl_; }
    void SetFocusControl(TControl* control) { focusControl_ = control; }
    // Fits the size to the text in the label's font (the width stays with WordWrap).
    void AdjustSize();

  protected:
    void CreateParams(TCreateParams& params) override;
    bool DialogChar(char key) override;
    void FontChanged() override { AdjustSize(); }

  private:
    void UpdateStyle();

    bool autoSize_ = true, wordWrap_ = false, showAccelChar_ = true;
    TAlignment alignment_ = taLeftJustify;
    TControl* focusControl_ = nullptr;
};

// What edits and memos share: text with a change event, selection, read-only.
class TCustomEdit : public TControl {
  public:
    void SetText(const std::string& text) override;
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool value);
    // 0 is no limit.
    int MaxLength() const { return maxLength_; }
    void SetMaxLength(int value);
    int SelStart() const;
    void SetSelStart(int value);
    int SelLength() const;
    void SetSelLength(int value);
    std::string SelText() const;
    void SetSelText(const std::string& text);
    void SelectAll();
    void Clear() { SetText(""); }
    // Entering by keyboard selects the whole text (single-line edits).
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool value) { autoSelect_ = value; }

    TNotifyEvent OnChange;

  protected:
    explicit TCustomEdit(TControl* parent);
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool WantsChars() const override { return true; }
    void DoEnter() override;
    void AfterRecreate() override;
    void Change();

    bool readOnly_ = false;
    int maxLength_ = 0;
    bool autoSelect_ = true;
};

class TEdit : public TCustomEdit {
  public:
    explicit TEdit(TControl* parent);
    // '\0' shows the text; any other character stands for every typed one.
    char PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char value);

  protected:
    void CreateParams(TCreateParams& params) override;

  private:
    char passwordChar_ = '\0';
};

enum TScrollStyle { ssNone, ssHorizontal, ssVertical, ssBoth };

class TMemo : public TCustomEdit {
  public:
    explicit TMemo(TControl* parent);
    ~TMemo() override;

    // The lines of the text (CR LF apart; wrapping does not make lines). Every
    // change through them fires OnChange once.
    TStrings& Lines() { return *lines_; }
    TScrollStyle ScrollBars() const { return scrollBars_; }
    void SetScrollBars(TScrollStyle value);
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool value);
    // Enter starts a new line (else it reaches the default button); Tab is typed
    // into the text (else it moves the focus).
    bool WantReturns() const { return wantReturns_; }
    void SetWantReturns(bool value) { wantReturns_ = value; }
    bool WantTabs() const { return wantTabs_; }
    void SetWantTabs(bool value) { wantTabs_ = value; }

  protected:
    void CreateParams(TCreateParams& params) override;
    bool WantsKey(WORD key) const override;
    void DoEnter() override;

  private:
    friend class TMemoLines;
    std::unique_ptr<TStrings> lines_;
    TScrollStyle scrollBars_ = ssNone;
    bool wordWrap_ = true, wantReturns_ = true, wantTabs_ = false;
};

class TButton : public TControl {
  public:
    explicit TButton(TControl* parent);

    // Enter clicks the default button, Esc the cancel button, wherever the focus is.
    bool Default() const { return default_; }
    void SetDefault(bool value);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool value) { cancel_ = value; }
    // Set on the button's form when clicked.
    int ModalResult() const { return modalResult_; }
    void SetModalResult(int value) { modalResult_ = value; }
    void Click() override;

  protected:
    // The system button's style (a push button, or owner-drawn).
    virtual DWORD ButtonStyle() const { return default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON; }
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool DialogChar(char key) override;
    bool DialogKey(WORD key, bool focused) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

    bool default_ = false, cancel_ = false;

  private:
    void DrawDisabledCaption(HDC dc);
    int modalResult_ = 0;
};

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TControl {
  public:
    explicit TCheckBox(TControl* parent);

    bool Checked() const { return State() == cbChecked; }
    void SetChecked(bool value) { SetState(value ? cbChecked : cbUnchecked); }
    TCheckBoxState State() const;
    // Fires OnClick when the state changes.
    void SetState(TCheckBoxState value);
    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool value);
    // taRightJustify (the default) puts the text right of the box.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool DialogChar(char key) override;
    void BeforeRecreate() override;
    void AfterRecreate() override;

  private:
    bool allowGrayed_ = false;
    TAlignment alignment_ = taRightJustify;
    TCheckBoxState saved_ = cbUnchecked;
};

class TRadioButton : public TControl {
  public:
    explicit TRadioButton(TControl* parent);

    bool Checked() const { return checked_; }
    // Turning it on turns the siblings off and fires OnClick; turning it off fires nothing.
    void SetChecked(bool value);

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool DialogChar(char key) override;
    // The arrows move to the next or previous radio button of the parent (round
    // the group) and check it.
    bool DialogArrow(WORD key) override;

  private:
    bool checked_ = false;
};

enum TComboBoxStyle { csDropDown, csDropDownList };

class TComboBox : public TControl {
  public:
    explicit TComboBox(TControl* parent);
    ~TComboBox() override;

    TStrings& Items() { return *items_; }
    int ItemIndex() const;
    void SetItemIndex(int index);
    // A drop-down list reads the selected item, "" when none; setting the text
    // selects the item of that text (none when absent).
    std::string Text() const override;
    void SetText(const std::string& text) override;
    TComboBoxStyle Style() const { return style_; }
    void SetStyle(TComboBoxStyle style);
    int DropDownCount() const { return dropDownCount_; }
    void SetDropDownCount(int count);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    bool DroppedDown() const;
    void SetBounds(int left, int top, int width, int height) override;

    // A choice in the list fires OnClick, then OnSelect (or OnChange when there is
    // no OnSelect); typing into a drop-down fires OnChange.
    TNotifyEvent OnChange, OnSelect, OnDropDown;

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool WantsKey(WORD key) const override;
    bool WantsChars() const override { return true; }
    void BeforeRecreate() override;
    void AfterRecreate() override;
    void AfterDeferredCreate() override;

  private:
    int DroppedHeight() const;

    std::unique_ptr<TStrings> items_;
    TComboBoxStyle style_ = csDropDown;
    int dropDownCount_ = 8;
    bool sorted_ = false;
    TStringList savedItems_;
    int savedIndex_ = -1;
};

class TListBox : public TControl {
  public:
    explicit TListBox(TControl* parent);
    ~TListBox() override;

    TStrings& Items() { return *items_; }
    // The selected row (with MultiSelect: the row with the focus frame); -1 when none.
    int ItemIndex() const;
    void SetItemIndex(int index);
    bool MultiSelect() const { return multiSelect_; }
    void SetMultiSelect(bool value);
    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    bool Selected(int index) const;
    void SetSelected(int index, bool value);
    int SelCount() const;
    int TopIndex() const;
    void SetTopIndex(int index);
    void Clear() { items_->Clear(); }

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool WantsChars() const override { return true; }
    void BeforeRecreate() override;
    void AfterRecreate() override;

  private:
    std::unique_ptr<TStrings> items_;
    bool multiSelect_ = false, sorted_ = false;
    TStringList savedItems_;
    int savedIndex_ = -1;
};

class TGroupBox : public TControl {
  public:
    explicit TGroupBox(TControl* parent);
    void SetText(const std::string& text) override;

  protected:
    void CreateParams(TCreateParams& params) override;
    void Paint(HDC dc) override;
    RECT AlignRect() override;
    bool DialogChar(char key) override;
};

enum TScrollBarKind { sbHorizontal, sbVertical };
enum TScrollCode {
    scLineUp,
    scLineDown,
    scPageUp,
    scPageDown,
    scPosition,
    scTrack,
    scTop,
    scBottom,
    scEndScroll
};
using TScrollEvent = std::function<void(TObject* sender, TScrollCode code, int& position)>;

// Positions are 32-bit, also while the thumb is dragged.
class TScrollBar : public TControl {
  public:
    explicit TScrollBar(TControl* parent, TScrollBarKind kind = sbHorizontal);

    TScrollBarKind Kind() const { return kind_; }
    void SetKind(TScrollBarKind kind);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int value) { SetParams(position_, value, max_); }
    void SetMax(int value) { SetParams(position_, min_, value); }
    // Fires OnChange when the position changes; it is kept within Min..Max.
    void SetPosition(int value) { SetParams(value, min_, max_); }
    void SetParams(int position, int min, int max);
    int SmallChange() const { return smallChange_; }
    void SetSmallChange(int value) { smallChange_ = value; }
    int LargeChange() const { return largeChange_; }
    void SetLargeChange(int value) { largeChange_ = value; }
    int PageSize() const { return pageSize_; }
    void SetPageSize(int value);

    TNotifyEvent OnChange;
    TScrollEvent OnScroll;

  protected:
    void CreateParams(TCreateParams& params) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void AfterRecreate() override { UpdateInfo(); }

  private:
    void UpdateInfo();

    TScrollBarKind kind_;
    int min_ = 0, max_ = 100, position_ = 0, smallChange_ = 1, largeChange_ = 1, pageSize_ = 0;
};

} // namespace vcl
