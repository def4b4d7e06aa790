/*
 * Runs the plot window for the overview spectrum. A paint box is placed SurfaceOffset pixels into
 * the client area. A click on it, a click on the form and a resize all lead to PaintBox1Click.
 * That method collects the selected file, the sweep length and the two scroll-bar edges from Form1
 * into an OverviewView, then passes it with Form1->State to DrawOverviewPlot. Mouse moves show
 * frequency and level in the caption, and a double click shows the plot help. Form1 must exist
 * before this constructor runs.
 */
#include "Unit4.h"

#include "OverviewPlot.h"
#include "Unit1.h"
#include "VclPlotCanvas.h"

#include "win/Files.h"

using namespace vcl;

TForm4* Form4 = nullptr;

namespace {
// The surface sits this far right of and below the client area's corner.
constexpr int SurfaceOffset = 8;
} // namespace

TForm4::TForm4(TComponent* owner) : TForm(owner, "TForm4") {
    SetCaption(bands::OverviewPlotCaption);
    SetCursor(crCross);
    // The plot window takes the main window's current width and height.
    SetBounds(0, 0, Form1->Width(), Form1->Height());
    MakeFullyVisible();
    PaintBox1 = new TPaintBox(this);
    // The surface starts at (8, 8) but is as large as the whole client area, so it reaches 8
    // pixels past the right and bottom edges.
    PaintBox1->SetBounds(SurfaceOffset, SurfaceOffset, ClientWidth(), ClientHeight());
    PaintBox1->SetCursor(crCross);
    PaintBox1->OnClick = Bind(this, &TForm4::PaintBox1Click);
    PaintBox1->OnDblClick = Bind(this, &TForm4::FormDblClick);
    // The plot's arithmetic counts in the window's client coordinates.
    PaintBox1->OnMouseMove = [this](TObject* sender, TShiftState shift, int x, int y) {
        // For example, a move at surface point (42, 17) reaches FormMouseMove as (50, 25).
        FormMouseMove(sender, shift, x + SurfaceOffset, y + SurfaceOffset);
    };
    OnClick = Bind(this, &TForm4::FormClick);
    OnDblClick = Bind(this, &TForm4::FormDblClick);
    OnMouseMove = Bind(this, &TForm4::FormMouseMove);
    OnResize = Bind(this, &TForm4::FormResize);
}

void TForm4::PaintBox1Click(TObject*) {
    // Bounds are set again because a resize also arrives here, so the surface follows the new
    // client size.
    PaintBox1->SetBounds(SurfaceOffset, SurfaceOffset, ClientWidth(), ClientHeight());
    bands::OverviewView view;
    view.clientWidth = ClientWidth();
    view.clientHeight = ClientHeight();
    view.path = Form1->SelectedPath();
    // An empty path skips FileExists and counts as a missing file.
    view.fileExists = !view.path.empty() && FileExists(view.path);
    view.sweepLength = Form1->Edit1->Text();
    view.lowerEdge = Form1->ScrollBar1->Position();
    view.upperEdge = Form1->ScrollBar2->Position();
    station::VclPlotCanvas canvas(PaintBox1->Canvas());
    // The drawing code sets the window caption through this callback.
    bands::DrawOverviewPlot(canvas, Form1->State, view,
                            [this](const std::string& text) { SetCaption(text); });
    // When CheckBoxFocus is unchecked, a visible main window is raised again after each redraw. A
    // hidden main window is not shown.
    if (!Form1->CheckBoxFocus->Checked() && Form1->Visible()) {
        Form1->Show();
        Form1->BringToFront();
    }
}

void TForm4::FormResize(TObject* sender) {
    PaintBox1Click(sender);
}

void TForm4::FormClick(TObject* sender) {
    PaintBox1Click(sender);
}

void TForm4::FormDblClick(TObject*) {
    ShowMessage(bands::OverviewPlotHelp);
}

void TForm4::FormMouseMove(TObject*, TShiftState, int x, int y) {
    // The readout uses the surface's size, not the client's, together with Form1's plot limits.
    SetCaption(bands::OverviewCaption(x, y, PaintBox1->Width(), PaintBox1->Height(), Form1->State.PlotMax,
                                      Form1->State.PlotMin));
}
