// Platforms without the kit's window: the screen output is refused.
#include "Output.h"

namespace plotkit {

std::string ShowPageWindow(const Page&, int, int, int, int, WindowMode) {
    return "no plot window on this platform";
}

void PageWindowFrame(int& width, int& height) {
    width = height = 0;
}

} // namespace plotkit
