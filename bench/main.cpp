/*
 * Runs or lists the registered benchmarks that the arguments choose. --help or -h prints the usage
 * and exits with 0, --list switches to listing, and every other argument goes to bench::Choose as
 * a name or part of a name. When nothing matches, it names the unmatched argument and exits with
 * 2. Otherwise each chosen entry prints its heading and then runs, in the order Choose returns.
 */
#include "Bench.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

void Usage() {
    std::printf("station_bench [--list] [name or part of names]...\n"
                "  no argument runs every benchmark; a whole name (with or without its\n"
                "  program's \"program: \") runs that one, any other argument every benchmark\n"
                "  whose name holds it; --list names them instead of running them\n");
}

} // namespace

int main(int argc, char** argv) {
    bool list = false;
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            Usage();
            return 0;
        }
        if (argument == "--list")
            list = true;
        else
            arguments.push_back(argument);
    }
    std::string unmatched;
    const std::vector<const bench::Entry*> chosen = bench::Choose(bench::Registry(), arguments, &unmatched);
    if (chosen.empty()) {
        std::printf("no benchmark matched \"%s\"; station_bench --list names them\n", unmatched.c_str());
        return 2;
    }
    for (const bench::Entry* e : chosen) {
        if (list) {
            std::printf("%-34s %s\n", e->FullName().c_str(), e->title.c_str());
            continue;
        }
        std::printf("== %s: %s\n", e->FullName().c_str(), e->title.c_str());
        // Flushed so the heading is out before anything the run prints.
        std::fflush(stdout);
        e->run();
    }
    return 0;
}
