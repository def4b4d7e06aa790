// Controls whose painting their class or their program owns: a base for custom
// controls (the month calendar is one) and the paint box.
//
// Everything drawn on Canvas() goes to a picture in memory that the window
// shows: drawing outside Paint appears at the next repaint, and covering and
// uncovering the window neither flickers nor loses it. Paint draws the whole
// control anew when the window is first shown, resized or invalidated.
#pragma once

#include "win/Canvas.h"
#include "win/Controls.h"

namespace vcl {

class TCustomControl : public TControl {
  public:
    ~TCustomControl() override;

    TCanvas& Canvas() { return buffer_.Canvas(); }

  protected:
    // The window class is named after the control's class.
    TCustomControl(TControl* parent, std::string windowClassName);

    using TControl::Paint;
    // Called with the canvas's font set to the control's and its brush to the
    // control's colour.
    virtual void Paint() {}
    // A key that neither the key handlers nor the form took; setting it to 0
    // keeps it from the system.
    virtual void KeyDown(WORD& key, TShiftState shift);
    // Run before the mouse events of the same message.
    virtual void MouseDown(TMouseButton button, TShiftState shift, int x, int y);
    virtual void MouseMove(TShiftState shift, int x, int y);
    virtual void MouseUp(TMouseButton button, TShiftState shift, int x, int y);
    virtual void DblClick() {}

    void CreateParams(TCreateParams& params) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  private:
    void ResizeBuffer();
    void PaintWindow();

    std::string className_;
    TBitmap buffer_;
    bool needsPaint_ = true;
    bool invalidated_ = false;
    bool painting_ = false;
};

// A surface to draw on: OnPaint draws it (on Canvas()) whenever it must be drawn
// anew; drawings made elsewhere stay until drawn over.
class TPaintBox : public TCustomControl {
  public:
    explicit TPaintBox(TControl* parent);

    TNotifyEvent OnPaint;

  protected:
    void Paint() override;
};

} // namespace vcl
