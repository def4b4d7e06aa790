// Bitmap buttons of the standard kinds and speed buttons.
#pragma once

#include "win/StdCtrls.h"

namespace vcl {

enum TBitBtnKind {
    bkCustom,
    bkOK,
    bkCancel,
    bkHelp,
    bkYes,
    bkNo,
    bkClose,
    bkAbort,
    bkRetry,
    bkIgnore,
    bkAll
};

class TBitBtn : public TButton {
  public:
    explicit TBitBtn(TControl* parent);

    TBitBtnKind Kind() const { return kind_; }
    // Gives the kind's caption ("&Close", "OK" ...), modal result and default or cancel role.
    void SetKind(TBitBtnKind kind);
    // The close kind runs OnClick, then closes its form.
    void Click() override;

  private:
    TBitBtnKind kind_ = bkCustom;
};

// A button that never takes the focus; with a GroupIndex it stays down until
// another button of its group (same parent) goes down.
class TSpeedButton : public TControl {
  public:
    explicit TSpeedButton(TControl* parent);

    bool Down() const { return down_; }
    void SetDown(bool value);
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int value) { groupIndex_ = value; }
    bool AllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool value) { allowAllUp_ = value; }
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    void Click() override;

  protected:
    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool DialogChar(char key) override;

  private:
    bool down_ = false, allowAllUp_ = false, flat_ = false, pressed_ = false;
    int groupIndex_ = 0;
};

} // namespace vcl
