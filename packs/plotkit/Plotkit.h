// The plotting kit's routines that fluxview calls, with their names and
// arguments. A plot is one page of 2970 x 2100 units: settings, disini, the
// drawing, disfin, which renders the page to the chosen output:
//   "XWIN"  the kit's own window on the screen (reused from plot to plot)
//   "PNG"   a picture of the window's size, "PDF" and "EPS" an A4 landscape page
// Files are written under a temporary name and renamed over the old file, so
// a plot file is complete or not there at all.
#pragma once

#include "PageModel.h"

#include <ctime>
#include <functional>
#include <string>

namespace plotkit {

void metafl(const char* format);                   // "XWIN", "PNG", "PDF", "EPS"
void window(int x, int y, int width, int height);  // screen window place and size in pixels
void setfil(const char* file);                     // name of the plot file
void filmod(const char* mode);                     // "DELETE" replaces, "KEEP" leaves an existing file
void disini();                                     // begins a page
void winmod(const char* mode);                     // "NONE": disfin returns, the window stays; "STD": waits
void errmod(const char* what, const char* mode);   // ("ALL", "OFF") silences warnings
void pagera();                                     // border around the page
void pagfll(int colorIndex);                       // page colour: 0 black ... 255 white
void hwfont();                                     // the system's sans-serif font
void height(int h);                                // label and title text height
void paghdr(const char* before, const char* after, int corner, int direction); // date and time line
void axspos(int x, int y);                         // lower left corner of the axis system
void axslen(int width, int height);
void name(const char* text, const char* axis);     // axis names, axis "x" or "y"
void titlin(const char* text, int line);           // title lines 1 to 4
void color(const char* name);                      // "black", "white", "red", "green", "blue" ...
void labdig(int digits, const char* axes);         // decimals of the labels
void axsscl(const char* scaling, const char* axes);
void hname(int h);                                 // axis name height
void labels(const char* kind, const char* axes);   // "FLOAT" or "NONE"
void thkcrv(int thickness);
void graf(float xa, float xe, float xorg, float xstep, float ya, float ye, float yorg, float ystep);
void title();
void curve(const float* x, const float* y, int n);
void endgrf();
void disfin();

// The page of the last disfin, and what kept it from its output ("" when it
// got there). The kit reports nothing else to its caller.
const Page& LastPage();
const std::string& LastError();

// The clock of the page header (tests fix it).
void SetClock(std::function<std::time_t()> clock);

} // namespace plotkit
