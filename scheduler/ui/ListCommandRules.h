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
