// The pump of the saver and preview loops over the shared X connection.
#include <errno.h>
#include <sched.h>
#include <time.h>

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_services.h"

bool CX11MessagePump::PumpOne() { return X11DispatchOne(); }

void CX11MessagePump::Wait(unsigned milliseconds) { X11WaitForEvents(milliseconds); }

void CX11MessagePump::Sleep(unsigned milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    // The nanosecond part must stay below one second: 1500 ms becomes 1 s and 500000000 ns.
    timespec ts = {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    // An interrupted nanosleep stores the time left in ts, so the loop sleeps only the remainder,
    // not the whole period again.
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

CMessagePump& PlatformMessagePump() {
    static CX11MessagePump pump;
    return pump;
}
