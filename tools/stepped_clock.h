// A clock that moves only when told to, for every run that must not depend on real
// time: the render tool, the benchmarks and the tests. Time is kept in microseconds
// since the start; the performance counter runs at `frequency` counts per second from
// zero, the millisecond timer from `baseMs`, so the liquid surface reseeds the same
// way on every run.
#pragma once
#include <cmath>
#include <cstdint>

#include "platform/clock.h"

class CSteppedClock : public CClockSource {
public:
    bool hasCounter = true;        // false: the counter is missing and the timer is used
    int64_t frequency = 1000000;   // counts per second; 0 reports a counter without a rate
    double micros = 0.0;           // time since the start
    uint32_t baseMs = 100000;      // what the timer reads at the start

    bool QueryPerformanceFrequency(int64_t* f) override {
        *f = hasCounter ? frequency : 0;
        return hasCounter;
    }
    bool QueryPerformanceCounter(int64_t* count) override {
        *count = static_cast<int64_t>(std::llround(micros)) * frequency / 1000000;
        return hasCounter;
    }
    uint32_t TimeGetTime() override { return baseMs + static_cast<uint32_t>(std::llround(micros) / 1000); }

    void Advance(double seconds) { micros += seconds * 1e6; }
    // Puts the timer at `ms` (it wraps at 2^32 as the real one does) and the counter
    // at the same moment.
    void SetMilliseconds(uint32_t ms) {
        baseMs = 0;
        micros = ms * 1000.0;
    }
};
