#include "Bench.h"

#include <cstdio>
#include <cstring>
#include <set>
#include <string>

namespace {

void Usage() {
    std::printf("station_bench [--list] [name or part of names]...\n"
                "  no argument runs every benchmark; a whole name runs that one, a part of\n"
                "  names (when it is no whole name) every benchmark whose name holds it\n");
}

} // namespace

int main(int argc, char** argv) {
    const auto& registry = bench::Registry();
    std::set<std::string> chosen;
    bool anyArgument = false;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--list") {
            for (const auto& e : registry)
                std::printf("%s\n", e.name.c_str());
            return 0;
        }
        if (argument == "--help" || argument == "-h") {
            Usage();
            return 0;
        }
        anyArgument = true;
        // A whole name is that benchmark alone, even where it is part of another's.
        bool whole = false;
        for (const auto& e : registry)
            whole = whole || e.name == argument;
        int matched = 0;
        for (const auto& e : registry)
            if (whole ? e.name == argument : e.name.find(argument) != std::string::npos) {
                chosen.insert(e.name);
                ++matched;
            }
        if (matched == 0) {
            std::printf("no benchmark matched \"%s\"; station_bench --list names them\n", argument.c_str());
            return 2;
        }
    }
    for (const auto& e : registry) {
        if (anyArgument && !chosen.count(e.name)) continue;
        std::printf("== %s\n", e.name.c_str());
        std::fflush(stdout);
        e.run();
    }
    return 0;
}
