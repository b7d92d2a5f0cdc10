// Millisecond clock over the platform counter (or timer), and the fixed-interval ticker.
#pragma once
#include <cstdint>

class CFrameClock {
public:
    void Start();
    double GetTime();  // milliseconds since the start point
    void Restart();

    int64_t frequency = 0;
    double msPerCount = 0.0;
    uint32_t startTicks = 0;
    int64_t startCount = 0;
    int32_t usesCounter = 0;
};

struct CStepTicker {
    double elapsed = 0.0;
    double consumed = 0.0;
    double interval = 1.0;
    int32_t ticks = 0;

    int32_t Advance(double step);
};
