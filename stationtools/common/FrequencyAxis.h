// The frequency axis that bandlister's overview plot and scopeview's plot
// share: 17 ticks with the values of the plotted array, the axis title, the
// file's name over the plot and the window's caption.
#pragma once

#include "PlotCanvas.h"

#include <functional>
#include <string>
#include <vector>

namespace station {

// Ticks along y from xLeft to xRight, labelled with values of the array up to
// lastIndex (element 1 at the first tick, element (lastIndex - 1) * i / 16 at
// tick i); a label is left out where it would crowd the one before. The
// caption becomes "Intensity of " and the path, and "File->" with the file's
// name is centred on nameCentre at the top. Leaves the font at size 9.
void DrawFrequencyAxis(PlotCanvas& canvas, int y, int xLeft, int xRight, const std::vector<double>& values,
                       int lastIndex, const std::string& path,
                       const std::function<void(const std::string&)>& setCaption, int nameCentre);

// The name of a file without its folder ('\\', '/' or a drive's ':').
std::string FileNameOf(const std::string& path);

} // namespace station
