// The performance counter and the multimedia millisecond timer.
#include <windows.h>

#include "platform/clock.h"
#include "platform/win32/win32_services.h"

namespace {
class CWinClock : public CClockSource {
public:
    // The leading :: reaches the system function instead of this method of the same name. A failed
    // call that writes nothing yields 0, from the preset value.
    bool QueryPerformanceFrequency(int64_t* frequency) override {
        LARGE_INTEGER value;
        value.QuadPart = 0;
        BOOL ok = ::QueryPerformanceFrequency(&value);
        *frequency = value.QuadPart;
        return ok != 0;
    }
    bool QueryPerformanceCounter(int64_t* count) override {
        LARGE_INTEGER value;
        value.QuadPart = 0;
        BOOL ok = ::QueryPerformanceCounter(&value);
        *count = value.QuadPart;
        return ok != 0;
    }
    // Wraps to 0 after 2^32 ms, about 49.7 days; an unsigned difference of two readings stays
    // right across one wrap.
    uint32_t TimeGetTime() override { return ::timeGetTime(); }
};
}  // namespace

CClockSource& PlatformClockSource() {
    static CWinClock clock;
    return clock;
}
