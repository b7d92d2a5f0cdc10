#include "display/frame_clock.h"

#include <cstdint>

#include "platform/clock.h"

void CFrameClock::Start() {
    CClockSource& source = GetClockSource();
    int64_t counts = 0;
    // A counter that claims success with no rate cannot be used: fall back to the timer.
    if (source.QueryPerformanceFrequency(&counts) && counts > 0) {
        frequency = counts;
        usesCounter = 1;
        source.QueryPerformanceCounter(&startCount);
        msPerCount = 1.0 / static_cast<double>(frequency) * 1000.0;
    } else {
        frequency = counts;
        usesCounter = 0;
        startTicks = source.TimeGetTime();
    }
}

double CFrameClock::GetTime() {
    CClockSource& source = GetClockSource();
    if (usesCounter == 1) {
        int64_t now = 0;
        source.QueryPerformanceCounter(&now);
        // Wrapping subtraction: the difference is what matters, not the raw values.
        int64_t diff = static_cast<int64_t>(static_cast<uint64_t>(now) - static_cast<uint64_t>(startCount));
        return static_cast<double>(diff) * msPerCount;
    }
    uint32_t elapsed = source.TimeGetTime() - startTicks;  // right across one wrap of the timer
    return static_cast<double>(elapsed);
}

void CFrameClock::Restart() {
    CClockSource& source = GetClockSource();
    if (usesCounter == 1) {
        source.QueryPerformanceCounter(&startCount);
    } else {
        startTicks = source.TimeGetTime();
    }
}

int32_t CStepTicker::Advance(double step) {
    elapsed += step;
    double whole = (elapsed - consumed) / interval;
    // A quotient the conversion cannot take (no interval, a step backwards, NaN)
    // produces no ticks rather than an undefined count.
    int32_t n = 0;
    if (whole >= 1.0 && whole < 2147483648.0) n = static_cast<int32_t>(whole);
    ticks = n;
    consumed += static_cast<double>(static_cast<uint32_t>(n)) * interval;
    return n;
}
