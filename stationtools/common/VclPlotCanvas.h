// The plot canvas over a canvas of the class-library stand-in (a paint box's
// surface, a bitmap).
#pragma once

#include "PlotCanvas.h"

#include "win/Canvas.h"

namespace station {

class VclPlotCanvas : public PlotCanvas {
  public:
    explicit VclPlotCanvas(vcl::TCanvas& canvas) : canvas_(canvas) {}

    void SetPenColour(PlotColour colour) override;
    void SetBrushColour(PlotColour colour) override;
    void SetFontSize(int points) override;
    void FillRect(int left, int top, int right, int bottom) override;
    void MoveTo(int x, int y) override;
    void LineTo(int x, int y) override;
    void SetPixel(int x, int y, PlotColour colour) override;
    void WriteText(int x, int y, const std::string& text) override;
    int TextWidth(const std::string& text) override;
    int TextHeight(const std::string& text) override;

  private:
    vcl::TCanvas& canvas_;
};

} // namespace station
