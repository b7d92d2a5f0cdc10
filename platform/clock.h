// Time sources: the high-resolution counter and the millisecond timer.
#pragma once
#include <cstdint>

class CClockSource {
public:
    virtual ~CClockSource() {}
    virtual bool QueryPerformanceFrequency(int64_t* frequency) = 0;
    virtual bool QueryPerformanceCounter(int64_t* count) = 0;
    virtual uint32_t TimeGetTime() = 0;  // milliseconds since system start, wraps at 2^32
};

// The installed source (the back end's, or a test's fake); without one, the
// standard library's monotonic clock in nanoseconds and milliseconds.
CClockSource& GetClockSource();
void SetClockSource(CClockSource* source);  // nullptr: the monotonic clock
