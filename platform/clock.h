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

// The installed source: a test's fake when one is set, else the platform's own.
CClockSource& GetClockSource();
void SetClockSource(CClockSource* source);  // nullptr restores the platform's own
// Each back end defines this.
CClockSource& PlatformClockSource();
