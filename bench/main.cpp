#include "Bench.h"

#include <cstdio>
#include <cstring>

int main(int argc, char** argv) {
    int ran = 0;
    for (const auto& e : bench::Registry()) {
        bool wanted = argc < 2;
        for (int i = 1; i < argc; ++i) wanted = wanted || e.name.find(argv[i]) != std::string::npos;
        if (!wanted) continue;
        std::printf("== %s\n", e.name.c_str());
        std::fflush(stdout);
        e.run();
        ++ran;
    }
    if (ran == 0) std::printf("no benchmark matched\n");
    return 0;
}
