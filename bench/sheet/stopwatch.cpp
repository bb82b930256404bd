/*
 * Reads the performance counter, turns two readings into milliseconds, and reduces a figure's
 * samples to a median and a worst value, both 0 without samples.
 */
#include "bench/sheet/stopwatch.h"

#include <algorithm>

double MillisecondsBetween(LONGLONG start, LONGLONG end)
{
    LARGE_INTEGER frequency = {};
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(end - start) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

LONGLONG CounterNow()
{
    LARGE_INTEGER now = {};
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    const std::size_t middle = samples.size() / 2;
    // Samples 1, 2, 4, 9 give (2 + 4) / 2 = 3; an odd count gives the middle one.
    return samples.size() % 2 != 0 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double Worst(const std::vector<double>& samples)
{
    return samples.empty() ? 0 : *std::max_element(samples.begin(), samples.end());
}
