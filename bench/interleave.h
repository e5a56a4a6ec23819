// Timing for benchmarks that run the program's way and a baseline turn by
// turn in one run, so that a busy machine slows both alike: wall time and
// this process's CPU time (the client's share) are summed per side.
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>
#include <iomanip>
#include <locale>
#include <sstream>
#include <string>

#include "baseline_check.h"

namespace benchsupport {

struct Times {
    double wall = 0; // seconds
    double cpu = 0;  // seconds of this process
};

inline double cpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) * 1e-9;
}

// Runs `work` once and adds its wall and CPU time to `into`.
template <typename Work>
void timed(Times& into, Work&& work)
{
    const double cpu0 = cpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    work();
    into.wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    into.cpu += cpuSeconds() - cpu0;
}

// `rounds` turns of both sides, the first side first in even turns and
// second in odd ones, so that neither always runs on a warmer cache.
template <typename Ours, typename Baseline>
void turnByTurn(int rounds, Times& ours, Ours&& oursWork, Times& baseline, Baseline&& baselineWork)
{
    for (int i = 0; i < rounds; ++i) {
        if (i % 2 == 0) {
            timed(ours, oursWork);
            timed(baseline, baselineWork);
        } else {
            timed(baseline, baselineWork);
            timed(ours, oursWork);
        }
    }
}

// A number with `decimals` decimals and a decimal point, whatever the
// process locale (a Hungarian one would write a comma).
inline std::string fixed(double v, int decimals)
{
    std::ostringstream o;
    o.imbue(std::locale::classic());
    o << std::fixed << std::setprecision(decimals) << v;
    return o.str();
}

// Both sides' wall and client CPU times.
inline void printTimes(const char* what, const Times& ours, const Times& baseline)
{
    std::printf("%s: %s ms wall, %s ms client CPU; baseline %s ms wall, %s ms client CPU\n", what,
                fixed(ours.wall * 1e3, 1).c_str(), fixed(ours.cpu * 1e3, 1).c_str(), fixed(baseline.wall * 1e3, 1).c_str(),
                fixed(baseline.cpu * 1e3, 1).c_str());
}

// Both sides' times, then the ratio line of the wall times.
inline void printRatio(const char* what, const Times& ours, const Times& baseline, double goal)
{
    printTimes(what, ours, baseline);
    if (baseline.wall > 0)
        std::printf("ratio %s: %sx (goal <= %sx)\n", what, fixed(ours.wall / baseline.wall, 2).c_str(),
                    fixed(goal, 1).c_str());
}

// Both sides' times and their wall ratio for a figure that is shown for
// information and has no goal (no "ratio" line, so nothing checks it).
inline void printFigure(const char* what, const Times& ours, const Times& baseline)
{
    printTimes(what, ours, baseline);
    if (baseline.wall > 0)
        std::printf("figure %s: %sx (no goal)\n", what, fixed(ours.wall / baseline.wall, 2).c_str());
}

} // namespace benchsupport
