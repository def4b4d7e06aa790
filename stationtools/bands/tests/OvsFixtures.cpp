// ovs_fixtures <folder>: writes the overview spectra of the bandlister tests'
// OVS folder into a folder (scripts/run.sh fills the demo station with them).
#include "Overview.h"
#include "SpectrumFixtures.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: ovs_fixtures <folder>\n");
        return 64;
    }
    for (const auto& [name, level] : bands_test::OvsFolderSpectra()) {
        const std::string path = bands::JoinPath(argv[1], name);
        if (!bands::WriteWholeFile(path, bands_test::SpectrumText(level))) {
            std::fprintf(stderr, "ovs_fixtures: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
