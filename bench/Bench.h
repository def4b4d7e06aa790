// A small benchmark runner: each benchmark registers itself and prints its own
// figures. Run all with `station_bench`, or some with `station_bench <name>...`.
#pragma once

#include <algorithm>
#include <chrono>
#include <ctime>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#endif

namespace bench {

// A benchmark: the program it measures, its short name (unique within the
// program) and a line that says what it times.
struct Entry {
    std::string program, name, title;
    std::function<void()> run;
    std::string FullName() const { return program + ": " + name; }
};

inline std::vector<Entry>& Registry() {
    static std::vector<Entry> entries;
    return entries;
}

struct Register {
    Register(std::string program, std::string name, std::string title, std::function<void()> run) {
        Registry().push_back({std::move(program), std::move(name), std::move(title), std::move(run)});
    }
};

// The benchmarks the arguments choose, in the registry's order (all of them
// for none). An argument that is a whole name, with or without its program's
// "program: ", chooses that benchmark alone, even where another's name holds
// it; any other argument every benchmark whose full name holds it. The first
// argument that chose nothing goes to unmatched (the result is then empty).
inline std::vector<const Entry*> Choose(const std::vector<Entry>& entries, const std::vector<std::string>& arguments,
                                        std::string* unmatched = nullptr) {
    std::vector<bool> chosen(entries.size(), arguments.empty());
    for (const std::string& argument : arguments) {
        const auto whole = [&](const Entry& e) { return e.name == argument || e.FullName() == argument; };
        const bool anyWhole = std::any_of(entries.begin(), entries.end(), whole);
        bool matched = false;
        for (size_t i = 0; i < entries.size(); ++i)
            if (anyWhole ? whole(entries[i]) : entries[i].FullName().find(argument) != std::string::npos)
                chosen[i] = matched = true;
        if (!matched) {
            if (unmatched) *unmatched = argument;
            return {};
        }
    }
    std::vector<const Entry*> result;
    for (size_t i = 0; i < entries.size(); ++i)
        if (chosen[i]) result.push_back(&entries[i]);
    return result;
}

// Seconds taken by fn, best of `repeat` runs.
inline double Seconds(const std::function<void()>& fn, int repeat = 3) {
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        fn();
        double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        if (s < best) best = s;
    }
    return best;
}

// Best wall-clock seconds of a and of b, run by turns: on a busy machine
// the load drifts, and a ratio of two figures taken minutes apart tells the
// drift as much as the work.
inline std::pair<double, double> SecondsByTurns(const std::function<void()>& a, const std::function<void()>& b,
                                                int repeat = 5) {
    double bestA = 1e300, bestB = 1e300;
    for (int i = 0; i < repeat; ++i) {
        bestA = std::min(bestA, Seconds(a, 1));
        bestB = std::min(bestB, Seconds(b, 1));
    }
    return {bestA, bestB};
}

// CPU time of the whole process so far, all threads, in seconds: on a busy
// machine it tells what the work costs when the wall clock does not.
inline double ProcessCpuSeconds() {
#ifdef _WIN32
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) return 0;
    auto seconds = [](const FILETIME& t) {
        return (static_cast<unsigned long long>(t.dwHighDateTime) << 32 | t.dwLowDateTime) * 1e-7;
    };
    return seconds(kernel) + seconds(user);
#else
    return static_cast<double>(std::clock()) / CLOCKS_PER_SEC;
#endif
}

// CPU seconds of the process taken by fn, least of `repeat` runs.
inline double CpuSeconds(const std::function<void()>& fn, int repeat = 3) {
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        const double t0 = ProcessCpuSeconds();
        fn();
        const double s = ProcessCpuSeconds() - t0;
        if (s < best) best = s;
    }
    return best;
}

} // namespace bench

#define STATION_BENCH_CAT2(a, b) a##b
#define STATION_BENCH_CAT(a, b) STATION_BENCH_CAT2(a, b)
#define STATION_BENCH(program, name, title)                                                                     \
    static void STATION_BENCH_CAT(bench_fn_, __LINE__)();                                                       \
    static bench::Register STATION_BENCH_CAT(bench_reg_, __LINE__)(program, name, title,                          \
                                                                   STATION_BENCH_CAT(bench_fn_, __LINE__));     \
    static void STATION_BENCH_CAT(bench_fn_, __LINE__)()
