/*
 * Builds the statistics window in code: a file name, the time range, the point count and, per
 * channel, the last, minimum and maximum values. ShowStatistics fills these from Form1's Curve and
 * UnitName and from the name selected in Form2's file list each time the window is shown, so Form1
 * and its Curve must exist by then. A timer meanwhile keeps a clock label current.
 */
#include "Stats.h"

#include "Fileselect.h"
#include "FluxData.h"
#include "Unit1.h"

#include <windows.h>

#include <cstdio>

using namespace vcl;

TForm3* Form3 = nullptr;

namespace {

TLabel* MakeLabel(TControl* parent, int left, int top, const char* caption) {
    auto* label = new TLabel(parent);
    label->SetBounds(left, top, 0, 13);
    label->SetCaption(caption);
    return label;
}

// An edit with its caption on the left.
TEdit* MakeEdit(TControl* parent, int left, int top, int width, const char* caption) {
    // The caption is placed at a fixed x of 6 and 4 pixels lower than the edit, whatever left the
    // edit gets.
    MakeLabel(parent, 6, top + 4, caption);
    auto* edit = new TEdit(parent);
    edit->SetBounds(left, top, width, 21);
    return edit;
}

TGroupBox* MakeGroup(TControl* parent, int left, int top, int width, int height, const char* caption) {
    auto* group = new TGroupBox(parent);
    group->SetBounds(left, top, width, height);
    group->SetCaption(caption);
    return group;
}

// The format takes the value first and then the unit's text: "%6.2f %s" with 7.5 and ADU gives "
// 7.50 ADU"; a format with only one conversion ignores the unit.
std::string Format(const char* format, double value, const std::string& unit = "") {
    char text[128];
    std::snprintf(text, sizeof text, format, value, unit.c_str());
    return text;
}

} // namespace

TForm3::TForm3(TComponent* owner) : TForm(owner, "TForm3") {
    Form3 = this;
    SetCaption("Statistics");
    SetBorderStyle(bsDialog);
    SetLeft(836);
    SetTop(27);
    SetClientWidth(393);
    SetClientHeight(212);

    LabelFilename = MakeLabel(this, 8, 16, "File:");
    EditFilename = new TEdit(this);
    EditFilename->SetBounds(32, 8, 201, 21);
    EditFilename->SetText("File Name");

    GroupBox4 = MakeGroup(this, 8, 32, 121, 73, "Time");
    EditTmin = MakeEdit(GroupBox4, 32, 18, 81, "min");
    EditTmax = MakeEdit(GroupBox4, 32, 44, 81, "max");
    GroupBox5 = MakeGroup(this, 136, 32, 121, 73, "Counts");
    EditCounts = new TEdit(GroupBox5);
    EditCounts->SetBounds(16, 18, 81, 21);

    GroupBox1 = MakeGroup(this, 8, 112, 121, 97, "Freq1");
    GroupBox2 = MakeGroup(this, 136, 112, 121, 97, "Freq2");
    GroupBox3 = MakeGroup(this, 264, 112, 121, 97, "Freq3");
    // Pointers to the member fields, so the loop below stores each new edit in its field; rows are
    // channels, and columns are last, min and max.
    TEdit** edits[3][3] = {{&EditLast1, &EditMinlc1, &EditMaxlc1},
                           {&EditLast2, &EditMinlc2, &EditMaxlc2},
                           {&EditLast3, &EditMinlc3, &EditMaxlc3}};
    TGroupBox* groups[3] = {GroupBox1, GroupBox2, GroupBox3};
    for (int c = 0; c < 3; ++c) {
        *edits[c][0] = MakeEdit(groups[c], 32, 18, 81, "last");
        *edits[c][1] = MakeEdit(groups[c], 32, 44, 81, "min");
        *edits[c][2] = MakeEdit(groups[c], 32, 69, 81, "max");
    }

    Label12 = MakeLabel(this, 280, 61, "hh:mm:ss");
    Label12->Font().SetName("Lucida Console");
    Label12->Font().SetStyle(fsBold);
    Label12->Font().SetHeight(15);
    // Beyond the visible client area, as the window was designed.
    Label13 = MakeLabel(this, 32, 232, "");
    Label14 = MakeLabel(this, 32, 248, "");
    ScaleToScreenResolution();

    Timer1 = new TTimer(this);
    // A tick every 333 ms, three a second, so the shown time trails the clock by at most about a
    // third of a second.
    Timer1->SetInterval(333);
    Timer1->OnTimer = Bind(this, &TForm3::Timer1Timer);
    Timer1->SetEnabled(true);
    OnShow = Bind(this, &TForm3::FormShow);
}

void TForm3::ShowStatistics() {
    const fluxview::CurveData& d = *Form1->Curve;
    const std::string& unit = Form1->UnitName;
    // The name shown is the file list's current selection, not the file stored in the curve data;
    // without Form2 it is empty.
    EditFilename->SetText(fluxview::FileNameOnly(Form2 ? Form2->FileListBox1->FileName() : ""));
    TGroupBox* groups[3] = {GroupBox1, GroupBox2, GroupBox3};
    TEdit* edits[3][3] = {{EditLast1, EditMinlc1, EditMaxlc1},
                          {EditLast2, EditMinlc2, EditMaxlc2},
                          {EditLast3, EditMinlc3, EditMaxlc3}};
    for (int c = 0; c < 3; ++c) {
        groups[c]->SetCaption(Format("%6.2f MHz", d.CurveFreq[c]));
        edits[c][0]->SetText(Format("%6.2f %s", d.CurveLast[c], unit));
        edits[c][1]->SetText(Format("%6.2f %s", d.CurveMin[c], unit));
        edits[c][2]->SetText(Format("%6.2f %s", d.CurveMax[c], unit));
    }
    GroupBox4->SetCaption("Time");
    EditTmin->SetText(Format("%6.2f UT", d.TimeMin));
    EditTmax->SetText(Format("%6.2f UT", d.TimeMax));
    GroupBox5->SetCaption("Data Points");
    EditCounts->SetText(std::to_string(d.PointCount));
    // The screen's width and height go into the two labels placed below the client area.
    Label13->SetCaption(std::to_string(Screen->Width()));
    Label14->SetCaption(std::to_string(Screen->Height()));
}

// Designed for a wide screen at the right of it: on a smaller screen, or
// scaled for large fonts, it would reach beyond the edge.
void TForm3::FormShow(TObject*) {
    MakeFullyVisible();
    ShowStatistics();
}

void TForm3::Timer1Timer(TObject*) {
    char time[64] = "";
    // With null time and format, Windows formats the current local time in the user's default
    // format.
    GetTimeFormatA(LOCALE_USER_DEFAULT, 0, nullptr, nullptr, time, sizeof time);
    Label12->SetCaption(time);
}
