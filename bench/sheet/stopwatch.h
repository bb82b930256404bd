// Elapsed time by the performance counter, and the samples of one figure.
#pragma once
#include <windows.h>

#include <string>
#include <vector>

// Milliseconds between two QueryPerformanceCounter readings.
double MillisecondsBetween(LONGLONG start, LONGLONG end);
LONGLONG CounterNow();

// One measured figure: its samples in milliseconds, one per run.
struct Figure {
    std::string name;
    double budgetMs = 0;            // 0: no budget
    std::vector<double> samples;
    std::vector<double> floorSamples;  // the platform's floor, empty where none applies
};

double Median(std::vector<double> samples);
double Worst(const std::vector<double>& samples);
