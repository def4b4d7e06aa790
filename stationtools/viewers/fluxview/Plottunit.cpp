/*
 * Init takes the plot window's size from the shared geometry, and DrawCurves hands the stored
 * settings to the plotting kit in one pass, drawing three curves in red, green and blue over one
 * time array. Init goes first so the size is current, and the data pointers must stay valid
 * through the call.
 */
#include "Plottunit.h"

#include "plotkit/Plotkit.h"

void TPlotter::Init() {
    WindowWidth = geometry_.PlotWidth();
    WindowHeight = geometry_.PlotHeight();
    LabelHeight = 50;
}

void TPlotter::DrawCurves() {
    using namespace plotkit;
    // Screen and PNG output get page fill 255 and black text; other formats get fill 0 and white.
    const bool screenColours = OutputFormat == "XWIN" || OutputFormat == "PNG";
    metafl(OutputFormat.c_str());
    window(geometry_.PlotX, geometry_.PlotY, WindowWidth, WindowHeight);
    setfil(PlotFile.c_str());
    filmod("DELETE");
    disini();
    winmod("NONE");
    errmod("ALL", "OFF");
    pagera();
    PageFill = screenColours ? 255 : 0;
    pagfll(PageFill);
    hwfont();
    height(LabelHeight);
    paghdr("VESK", "Sorvanta", 1, 1);
    axspos(350, 1800);
    axslen(2200, 1600);
    name(XAxisName.c_str(), "x");
    name(YAxisName.c_str(), "y");
    titlin(PlotNote.c_str(), 3);
    titlin(PlotTitle.c_str(), 4);
    color(screenColours ? "black" : "white");
    labdig(1, "x");
    axsscl("LIN", "y");
    labdig(1, "y");
    hname(55);
    labels("FLOAT", "y");
    thkcrv(CurveThickness);
    graf(XFrom, XTo, XFrom, XStep, YFrom, YTo, YFrom, YStep);
    title();
    color("red");
    curve(XData, YData1, CurvePoints);
    color("green");
    curve(XData, YData2, CurvePoints);
    color("blue");
    curve(XData, YData3, CurvePoints);
    endgrf();
    disfin();
}
