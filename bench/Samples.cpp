// SPDX-License-Identifier: GPL-3.0-or-later
// The times of one benchmark's iterations, summed up as median, 90th percentile and maximum.
#include "Samples.h"

#include <algorithm>
#include <cstdio>
#include <fstream>

namespace {
// Shared by every Samples object and set only through setFiguresFile; while it is empty, record()
// writes nothing.
std::string figuresFile;

double toMs(Samples::Duration time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}
}

double Samples::percentileMs(int percent) const
{
    if (m_times.empty())
        return 0;
    // Sorts a copy, so m_times keeps the order the iterations were added in.
    std::vector<Duration> sorted = m_times;
    std::sort(sorted.begin(), sorted.end());
    // Nearest rank; for 50 % of an even count, the mean of the two middle values.
    if (percent == 50 && sorted.size() % 2 == 0)
        return (toMs(sorted[sorted.size() / 2 - 1]) + toMs(sorted[sorted.size() / 2])) / 2;
    // Rank is n*percent/100 rounded up, never below 1; with ten samples, p90 gives (900+99)/100 =
    // 9, the ninth smallest.
    const std::size_t rank = std::max<std::size_t>(1, (sorted.size() * std::size_t(percent) + 99) / 100);
    // The min keeps a percent above 100 on the largest sample.
    return toMs(sorted[std::min(rank, sorted.size()) - 1]);
}

double Samples::maxMs() const
{
    return m_times.empty() ? 0 : toMs(*std::max_element(m_times.begin(), m_times.end()));
}

void Samples::report(benchmark::State &state, const std::string &figure) const
{
    state.counters["median_ms"] = medianMs();
    state.counters["p90_ms"] = percentileMs(90);
    state.counters["max_ms"] = maxMs();
    record(figure);
}

void Samples::record(const std::string &figure) const
{
    if (figuresFile.empty())
        return;
    // Append mode adds one line per call; a file that fails to open leaves the stream failed,
    // which the check below reports.
    std::ofstream out(figuresFile, std::ios::app);
    out << figure << ' ' << medianMs() << ' ' << percentileMs(90) << ' ' << maxMs() << ' ' << m_times.size() << '\n';
    if (!out)
        std::fprintf(stderr, "cannot append to the figures file %s\n", figuresFile.c_str());
}

void Samples::setFiguresFile(const std::string &path)
{
    figuresFile = path;
}
