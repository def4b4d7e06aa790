// Small rules of the event list's commands. No Windows header: tested on host.
#pragma once

#include <string>

namespace scheduler {

// The mode letter an editor process is started with for a row's caption; 0
// for a caption that names no editable type.
char EditorLetterOfCaption(const std::string& caption);
// The saved order's Position text of the n-th row (1, 2, ...): at least three digits.
std::string PositionText(int n);
// Rows beyond this many keep their saved position.
inline constexpr int MaxOrderedRows = 1999;
// The row icons that count as enabled for the pop-up menu (1, and 4 for a
// failed last run).
bool IsEnabledIcon(int icon);

} // namespace scheduler

namespace scheduler {

// Where the list's columns and the controls on the page's top row go for a
// form width, at a screen's pixels per inch (the form is designed at 96).
struct TListLayout {
    int TypeWidth, LastRunWidth, NextRunWidth; // columns 0, 2, 3
    int TitleWidth;                            // column 1
    int Right;                                 // the order buttons and the clock end here
};
// What the layout works from. treeWidth is 0 while the section browser is
// hidden. room is the width the columns share: the list's client width, the
// vertical scroll bar's strip too while none shows (0 before the list has a
// size: then it is estimated from the form's width). wanted are the widths
// columns 0, 2 and 3 want at 96 pixels per inch (the designed ones, or what
// the user dragged them to); content the widths that show each column's
// texts whole (0 when not known).
struct TListLayoutInput {
    int ppi = 96, formWidth = 0, treeWidth = 0, scrollBarWidth = 0, room = 0;
    int wanted[3] = {112, 120, 120};
    int content[3] = {};
};
// At 96 pixels per inch columns 0, 2 and 3 keep their wanted widths; above
// they are the designed widths scaled. The title takes the rest of the room,
// so no strip is left unused, but never less than TitleLeast (scaled): in a
// narrower window the other columns give way first, down to what shows their
// texts whole, then each down to OtherLeast, then the list scrolls.
inline constexpr int TitleLeast = 120, OtherLeast = 80;
TListLayout ListColumnLayout(const TListLayoutInput& in);

} // namespace scheduler
