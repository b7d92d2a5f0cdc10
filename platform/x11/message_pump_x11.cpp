// The pump of the saver and preview loops over the shared X connection.
#include <errno.h>
#include <sched.h>
#include <time.h>

#include "platform/message_pump.h"
#include "platform/x11/x11_display.h"

bool PumpOneMessage() { return X11DispatchOne(); }

void WaitForMessages(unsigned milliseconds) { X11WaitForEvents(milliseconds); }

void PlatformSleep(unsigned milliseconds) {
    if (milliseconds == 0) {
        sched_yield();
        return;
    }
    timespec ts = {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}
