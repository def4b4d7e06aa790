// The plot of fluxview: settings for one drawing, and DrawCurves, which hands
// them to the plotting kit.
#pragma once

#include "FluxData.h"

#include <string>

class TPlotter {
  public:
    // The plot window's place and size follow geometry, which the main window owns.
    explicit TPlotter(const fluxview::PlotGeometry& geometry) : geometry_(geometry) {}

    void Init();
    void DrawCurves();

    void SetPlotTitle(const std::string& s) { PlotTitle = s; }
    void SetPlotNote(const std::string& s) { PlotNote = s; }
    void SetPlotFile(const std::string& s) { PlotFile = s; }
    void SetXAxisName(const std::string& s) { XAxisName = s; }
    void SetYAxisName(const std::string& s) { YAxisName = s; }
    void SetOutputFormat(const std::string& s) { OutputFormat = s; }
    void SetXRange(float from, float to, float step) { XFrom = from, XTo = to, XStep = step; }
    void SetYRange(float from, float to, float step) { YFrom = from, YTo = to, YStep = step; }
    void SetXData(const float* data) { XData = data; }
    void SetYData1(const float* data) { YData1 = data; }
    void SetYData2(const float* data) { YData2 = data; }
    void SetYData3(const float* data) { YData3 = data; }
    void SetCurveThickness(int n) { CurveThickness = n; }
    void SetCurvePoints(int n) { CurvePoints = n; }

    // Texts are kept whole: a plot file name cut to a buffer would name
    // another file.
    std::string PlotTitle, PlotFile, XAxisName, YAxisName, OutputFormat;
    std::string PlotNote; // a line above the title, "" for none
    int WindowWidth = 0, WindowHeight = 0;
    int PageFill = 0;
    int LabelHeight = 50;
    float XFrom = 0, XTo = 0, XStep = 0, YFrom = 0, YTo = 0, YStep = 0;
    const float* XData = nullptr;
    const float* YData1 = nullptr;
    const float* YData2 = nullptr;
    const float* YData3 = nullptr;
    int CurveThickness = 1;
    int CurvePoints = 0;

  private:
    const fluxview::PlotGeometry& geometry_;
};
