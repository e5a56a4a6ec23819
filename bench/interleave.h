// Timing for benchmarks that run the program's way and a baseline turn by
// turn in one run, so that a busy machine slows both alike: wall time and
// this process's CPU time (the client's share) are summed per side.
#pragma once

#include <chrono>
#include <cstdio>
#include <ctime>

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

// Both sides' times, then the ratio line of the wall times.
inline void printRatio(const char* what, const Times& ours, const Times& baseline, double goal)
{
    std::printf("%s: %.1f ms wall, %.1f ms client CPU; baseline %.1f ms wall, %.1f ms client CPU\n", what,
                ours.wall * 1e3, ours.cpu * 1e3, baseline.wall * 1e3, baseline.cpu * 1e3);
    if (baseline.wall > 0) std::printf("ratio %s: %.2fx (goal <= %.1fx)\n", what, ours.wall / baseline.wall, goal);
}

} // namespace benchsupport
