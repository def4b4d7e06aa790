// kit_fixtures <folder>: writes the installer tests' kit (a file or two in
// each folder that an installation copies, shellpin and the upload script's
// template) into a folder: scripts/run.sh fills the demo station with it.
#include "SetupFixtures.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: kit_fixtures <folder>\n");
        return 64;
    }
    const std::string folder = argv[1];
    setup_fixtures::MakeKit(folder);
    // The kit's first and last files: a kit without them installs nothing whole.
    for (const char* file :
         {"Application\\sorvanta.exe", "PerlScripts\\ftpupload.pl.src", "Tools\\shellpin.exe"})
        if (!harness::FileExists(folder + "\\" + file)) {
            std::fprintf(stderr, "kit_fixtures: cannot write %s\\%s\n", folder.c_str(), file);
            return 1;
        }
    return 0;
}
