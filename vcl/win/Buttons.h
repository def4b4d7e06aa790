// Bitmap buttons of the standard kinds and speed buttons. Both draw themselves:
// the glyph left of the caption, the caption in the button's Font().Color(), and
// both greyed while the button is disabled.
#pragma once

#include "win/StdCtrls.h"

namespace vcl {

// The picture of a button: a bitmap whose bottom-left pixel's colour is
// transparent (the class library's rule), or an icon. Empty draws nothing.
class TGlyph {
  public:
    TGlyph() = default;
    ~TGlyph();
    TGlyph(const TGlyph&) = delete;
    TGlyph& operator=(const TGlyph&) = delete;

    // A BITMAP, else an ICON resource of the program (station_resources in
    // CMake compiles them in); false, and the glyph unchanged, when there is none.
    bool LoadFromResourceName(const std::string& name);
    // Copies the picture; the caller keeps its own.
    void Assign(HBITMAP bitmap);
    void Assign(HICON icon);
    void Clear();
    bool Empty() const { return !bitmap_ && !icon_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    // Draws at (x, y), embossed in the system's grey when disabled.
    void Draw(HDC dc, int x, int y, bool enabled) const;

    std::function<void()> OnChange;

  private:
    void Changed();
    HBITMAP bitmap_ = nullptr;
    HICON icon_ = nullptr;
    COLORREF transparent_ = 0;
    int width_ = 0, height_ = 0;
};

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
    // Gives the kind's caption ("&Close", "OK" ...), glyph, modal result and
    // default or cancel role.
    void SetKind(TBitBtnKind kind);
    // The close kind runs OnClick, then closes its form.
    void Click() override;
    TGlyph& Glyph() { return glyph_; }

  protected:
    DWORD ButtonStyle() const override { return BS_OWNERDRAW; }
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    void FontChanged() override { Invalidate(); }

  private:
    TBitBtnKind kind_ = bkCustom;
    TGlyph glyph_;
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
    // Flat: no frame until pressed or down.
    bool Flat() const { return flat_; }
    void SetFlat(bool value);
    void Click() override;
    TGlyph& Glyph() { return glyph_; }

  protected:
    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    bool Notify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) override;
    bool DialogChar(char key) override;
    void FontChanged() override { Invalidate(); }

  private:
    bool down_ = false, allowAllUp_ = false, flat_ = false, pressed_ = false;
    int groupIndex_ = 0;
    TGlyph glyph_;
};

} // namespace vcl
