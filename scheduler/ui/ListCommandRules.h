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
// treeWidth is 0 while the section browser is hidden. At 96 pixels per inch
// columns 0, 2 and 3 keep their widths (the user may have changed them); above
// they are the designed widths scaled. The title takes the rest of the width,
// but never less than TitleLeast (scaled): in a narrower window the other
// columns give way first, each down to OtherLeast, then the list scrolls.
inline constexpr int TitleLeast = 120, OtherLeast = 80;
TListLayout ListColumnLayout(int ppi, int formWidth, int treeWidth, int scrollBarWidth, int typeWidth,
                             int lastRunWidth, int nextRunWidth);

} // namespace scheduler
