#include "VclPlotCanvas.h"

namespace station {

// Plot colours and the stand-in's colours share the system's 0x00BBGGRR layout.
static vcl::TColor ToColor(PlotColour colour) {
    // Only the low 24 bits pass, so any top byte a caller sets is dropped.
    return static_cast<vcl::TColor>(colour & 0xFFFFFF);
}

void VclPlotCanvas::SetPenColour(PlotColour colour) {
    canvas_.Pen().SetColor(ToColor(colour));
}
void VclPlotCanvas::SetBrushColour(PlotColour colour) {
    // The style is forced to solid on every call, whatever style the shared canvas held before.
    canvas_.Brush().SetStyle(vcl::bsSolid);
    canvas_.Brush().SetColor(ToColor(colour));
}
void VclPlotCanvas::SetFontSize(int points) {
    canvas_.Font().SetSize(points);
}
void VclPlotCanvas::FillRect(int left, int top, int right, int bottom) {
    canvas_.FillRect(RECT{left, top, right, bottom});
}
void VclPlotCanvas::MoveTo(int x, int y) {
    canvas_.MoveTo(x, y);
}
void VclPlotCanvas::LineTo(int x, int y) {
    canvas_.LineTo(x, y);
}
void VclPlotCanvas::SetPixel(int x, int y, PlotColour colour) {
    canvas_.SetPixel(x, y, ToColor(colour));
}
void VclPlotCanvas::WriteText(int x, int y, const std::string& text) {
    canvas_.TextOut(x, y, text);
}
int VclPlotCanvas::TextWidth(const std::string& text) {
    return canvas_.TextWidth(text);
}
int VclPlotCanvas::TextHeight(const std::string& text) {
    return canvas_.TextHeight(text);
}

} // namespace station
