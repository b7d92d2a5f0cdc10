// The monotonic clock stands in for both the performance counter and the millisecond timer.
#include <time.h>

#include "platform/clock.h"

namespace {
class CPosixClock : public CClockSource {
public:
    // One tick is a nanosecond, so dividing a difference of two counts by this frequency gives
    // seconds.
    bool QueryPerformanceFrequency(int64_t* frequency) override {
        *frequency = 1000000000;
        return true;
    }
    bool QueryPerformanceCounter(int64_t* count) override {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        *count = static_cast<int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
        return true;
    }
    uint32_t TimeGetTime() override {
        timespec ts;
        clock_gettime(CLOCK_MONOTONIC, &ts);
        // Widening to 64 bits first keeps the product from overflowing; the cast then keeps the
        // low 32 bits, so the value wraps after about 49.7 days. 5 s and 250000000 ns give 5250.
        return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u + ts.tv_nsec / 1000000);
    }
};
}  // namespace

CClockSource& PlatformClockSource() {
    static CPosixClock clock;
    return clock;
}
