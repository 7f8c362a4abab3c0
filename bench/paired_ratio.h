// A measured piece of work against its floor, timed in turns within one run, so that
// what the machine does meanwhile weighs on both alike.
#pragma once

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <functional>
#include <vector>

namespace calend::bench {

inline double secondsOf(const std::function<void()> &work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// One iteration runs the floor and the measured work back to back, in turn one of
// them first; the iteration time is the measured work's. `prepare` runs untimed
// before each pair, so both meet the heap in the same state. Counters: the medians of
// each side (floor_ms, measured_ms) and of their ratios (ratio), and the best of each
// side against the other's best (best_ratio: the cost when nothing gets in its way).
inline void pairedRatio(benchmark::State &state, const std::function<void()> &floor,
                        const std::function<void()> &measured, const std::function<void()> &prepare = {})
{
    std::vector<double> floors;
    std::vector<double> measures;
    std::vector<double> ratios;
    for ([[maybe_unused]] auto _ : state) {
        const bool floorFirst = floors.size() % 2 == 0;
        if (prepare)
            prepare();
        double floorTime = floorFirst ? secondsOf(floor) : 0;
        const double measuredTime = secondsOf(measured);
        if (!floorFirst)
            floorTime = secondsOf(floor);
        state.SetIterationTime(measuredTime);
        floors.push_back(floorTime);
        measures.push_back(measuredTime);
        ratios.push_back(measuredTime / floorTime);
    }
    state.counters["floor_ms"] = median(floors) * 1e3;
    state.counters["measured_ms"] = median(measures) * 1e3;
    state.counters["ratio"] = median(ratios);
    if (!floors.empty())
        state.counters["best_ratio"] = *std::min_element(measures.begin(), measures.end()) /
                                       *std::min_element(floors.begin(), floors.end());
}

} // namespace calend::bench
