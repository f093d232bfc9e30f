// SPDX-License-Identifier: GPL-3.0-or-later
// The times of one benchmark's iterations, summed up as median, 90th percentile and maximum.
#pragma once

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

class Samples
{
public:
    using Duration = std::chrono::steady_clock::duration;

    // Keeps one iteration's time.
    void add(Duration time) { m_times.push_back(time); }
    bool empty() const { return m_times.empty(); }

    // In milliseconds; 0 when nothing was added.
    double medianMs() const { return percentileMs(50); }
    double percentileMs(int percent) const;
    double maxMs() const;

    // Puts the median, 90th percentile and maximum on the benchmark's line as counters, then
    // record()s the figure.
    void report(benchmark::State &state, const std::string &figure) const;
    // Appends "<figure> <median> <p90> <max> <count>" (milliseconds) to the figures file when one
    // was named. A figures file that cannot be written is reported on standard error.
    void record(const std::string &figure) const;

    // The file report() appends to (bench/run.sh reads it); empty: none.
    static void setFiguresFile(const std::string &path);

private:
    std::vector<Duration> m_times;
};

// Seconds of a duration, for benchmark::State::SetIterationTime.
inline double seconds(Samples::Duration time)
{
    return std::chrono::duration<double>(time).count();
}
