// A frame cap for the saver loop. The animation runs on measured time, so a cap
// only changes how often a frame is drawn. The time until the next frame is spent
// waiting for messages, never spinning: input still ends the run at once.
#pragma once
#include <cstdint>

#include "display/frame_clock.h"

class CFramePacer {
public:
    explicit CFramePacer(int32_t maxFps);  // 0 or less: no cap
    // True when a frame may be drawn now. Otherwise it waits for messages until the
    // frame is due (or a message comes) and returns false; the caller pumps again.
    bool FrameDue();

private:
    CFrameClock clock;
    double period = 0.0;  // milliseconds between frames, 0 without a cap
    double next = 0.0;    // when the next frame is due, on the clock above
};
