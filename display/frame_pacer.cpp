#include "display/frame_pacer.h"

#include <cmath>

#include "platform/message_pump.h"

CFramePacer::CFramePacer(int32_t maxFps) {
    if (maxFps <= 0) return;
    period = 1000.0 / maxFps;
    clock.Start();
}

bool CFramePacer::FrameDue() {
    if (period <= 0.0) return true;
    const double now = clock.GetTime();
    if (now >= next) {
        // Due times follow a fixed grid, so waits rounded up to whole milliseconds
        // do not lower the rate; after a long stall the grid starts again from now
        // instead of catching up with a burst of frames.
        next += period;
        if (next <= now) next = now + period;
        return true;
    }
    WaitForMessages(static_cast<unsigned>(std::ceil(next - now)));
    return false;
}
