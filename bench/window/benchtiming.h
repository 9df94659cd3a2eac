/*
 * Reduces timing samples to a median and keeps Qt's events flowing until a condition holds.
 */
#pragma once
// Timing helpers the window benchmarks share.

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

namespace benchtiming {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    // There must be at least one value; of four, index 2, the upper middle one, is taken.
    return values[values.size() / 2];
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void RunEvents(const std::function<bool()>& until) {
    // With no events pending this spins instead of sleeping, so the condition is noticed promptly.
    while (!until()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

}  // namespace benchtiming
