// Timer, panel, bevel, image and splitter.
#pragma once

#include "win/Controls.h"

namespace vcl {

// WM_TIMER on the program's one thread: OnTimer runs from the message loop every
// Interval milliseconds while Enabled. Setting Interval or Enabled starts the
// count again.
class TTimer : public TComponent {
  public:
    explicit TTimer(TComponent* owner);
    ~TTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    unsigned Interval() const { return interval_; }
    void SetInterval(unsigned milliseconds);

    TNotifyEvent OnTimer;

  private:
    friend LRESULT CALLBACK TimerWindowProc(HWND, UINT, WPARAM, LPARAM);
    void Update();

    bool enabled_ = true;
    unsigned interval_ = 1000;
    UINT_PTR id_;
    bool running_ = false;
};

enum TPanelBevel { bvNone, bvLowered, bvRaised, bvSpace };

class TPanel : public TControl {
  public:
    explicit TPanel(TControl* parent);

    void SetText(const std::string& text) override;
    TPanelBevel BevelOuter() const { return bevelOuter_; }
    void SetBevelOuter(TPanelBevel value);
    TPanelBevel BevelInner() const { return bevelInner_; }
    void SetBevelInner(TPanelBevel value);
    int BevelWidth() const { return bevelWidth_; }
    void SetBevelWidth(int value);
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int value);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment value);

  protected:
    void CreateParams(TCreateParams& params) override;
    void Paint(HDC dc) override;
    RECT AlignRect() override;

  private:
    void Changed();

    TPanelBevel bevelOuter_ = bvRaised, bevelInner_ = bvNone;
    int bevelWidth_ = 1, borderWidth_ = 0;
    TAlignment alignment_ = taCenter;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine, bsSpacer };
enum TBevelStyle { bsLowered, bsRaised };

// Lines only; it lies behind the controls placed over it.
class TBevel : public TControl {
  public:
    explicit TBevel(TControl* parent);

    TBevelShape Shape() const { return shape_; }
    void SetShape(TBevelShape value);
    TBevelStyle Style() const { return style_; }
    void SetStyle(TBevelStyle value);

  protected:
    void CreateParams(TCreateParams& params) override;
    void Paint(HDC dc) override;
    bool StaysBehind() const override { return true; }
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    TBevelShape shape_ = bsBox;
    TBevelStyle style_ = bsLowered;
};

// An icon or a bitmap, which the image owns.
class TImage : public TControl {
  public:
    explicit TImage(TControl* parent);
    ~TImage() override;

    void SetIcon(HICON icon);
    void SetBitmap(HBITMAP bitmap);
    // A .ico or .bmp file; false when it cannot be read.
    bool LoadFromFile(const std::string& path);
    void Clear();
    HICON Icon() const { return icon_; }
    HBITMAP Bitmap() const { return bitmap_; }
    bool Stretch() const { return stretch_; }
    void SetStretch(bool value);
    bool Center() const { return center_; }
    void SetCenter(bool value);

  protected:
    void CreateParams(TCreateParams& params) override;
    void Paint(HDC dc) override;

  private:
    SIZE PictureSize() const;

    HICON icon_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    bool stretch_ = false, center_ = false;
};

// Dragging it resizes the control aligned on the same side just before it.
class TSplitter : public TControl {
  public:
    explicit TSplitter(TControl* parent);

    int MinSize() const { return minSize_; }
    void SetMinSize(int value) { minSize_ = value; }

    TNotifyEvent OnMoved;

  protected:
    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    TControl* FindSizedControl() const;

    int minSize_ = 30;
    TControl* sized_ = nullptr;
    POINT start_{};
    int startSize_ = 0;
};

} // namespace vcl
