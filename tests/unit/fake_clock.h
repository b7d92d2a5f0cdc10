// A clock the test moves by hand: both the counter and the millisecond timer.
#pragma once
#include <cstdint>

#include "platform/clock.h"

class CFakeClock : public CClockSource {
public:
    bool hasCounter = true;
    int64_t frequency = 1000000;
    int64_t counter = 0;
    uint32_t milliseconds = 0;

    bool QueryPerformanceFrequency(int64_t* f) override {
        *f = hasCounter ? frequency : 0;
        return hasCounter;
    }
    bool QueryPerformanceCounter(int64_t* c) override {
        *c = counter;
        return hasCounter;
    }
    uint32_t TimeGetTime() override { return milliseconds; }

    // Moves both sources to the same moment, ms after system start.
    void Set(uint32_t ms) {
        milliseconds = ms;
        counter = static_cast<int64_t>(ms) * frequency / 1000;
    }
    void Advance(uint32_t ms) { Set(milliseconds + ms); }
};
