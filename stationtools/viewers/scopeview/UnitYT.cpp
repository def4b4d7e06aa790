#include "UnitYT.h"

#include "ScopeCore.h"
#include "VclPlotCanvas.h"
#include "imagewn.h"

#include "win/Dialogs.h"
#include "win/Files.h"

using namespace vcl;

TForm2* Form2 = nullptr;

namespace {
// The surface sits this far right of and below the client area's corner.
constexpr int SurfaceOffset = 8;
} // namespace

TForm2::TForm2(TComponent* owner) : TForm(owner, "TForm2") {
    SetCaption("Scope S=g(f)");
    SetCursor(crCross);
    // At the screen's top-left corner, moved onto the work area; wherever that
    // corner lies, the plot ends 5 pixels left of the file window and 50 below
    // its top.
    const RECT area = Screen->WorkAreaRect();
    SetBounds(0, 0, ImageForm->Left() - 5 - area.left, ImageForm->Top() + 50 - area.top);
    MakeFullyVisible();
    PaintBox1 = new TPaintBox(this);
    PaintBox1->SetBounds(SurfaceOffset, SurfaceOffset, ClientWidth(), ClientHeight());
    PaintBox1->SetCursor(crCross);
    PaintBox1->OnPaint = Bind(this, &TForm2::PaintBox1Click);
    PaintBox1->OnClick = Bind(this, &TForm2::PaintBox1Click);
    OnResize = Bind(this, &TForm2::FormResize);
    OnClick = Bind(this, &TForm2::FormClick);
    Show();
}

void TForm2::PaintBox1Click(TObject*) {
    const std::string path = ImageForm->FileListBox1->FileName();
    station::VclPlotCanvas canvas(PaintBox1->Canvas());
    scope::DrawScopePlot(canvas, ImageForm->Data, ClientWidth(), ClientHeight(),
                         !path.empty() && FileExists(path), path,
                         [this](const std::string& text) { SetCaption(text); });
}

void TForm2::FormResize(TObject*) {
    PaintBox1->SetBounds(SurfaceOffset, SurfaceOffset, ClientWidth(), ClientHeight());
    SetBounds(0, 0, Width(), Height());
    MakeFullyVisible();
    PaintBox1->Invalidate();
}

void TForm2::FormClick(TObject*) {
    ShowMessage(scope::ScopeHelp);
}
