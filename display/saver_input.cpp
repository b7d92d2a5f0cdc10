// The input rules of the saver window, shared by both back ends: which event ends
// the run and what the cursor does.
#include "display/saver_input.h"

#include "base/settings.h"

namespace {
// Pointer position when the window was created; every movement is measured from
// here, so a slow drift past the threshold ends the run too.
int32_t startX = 0;
int32_t startY = 0;
int32_t startPixelsPerInch = SAVER_BASE_DPI;

int64_t Distance(int32_t a, int32_t b) {
    int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    return d < 0 ? -d : d;
}
}  // namespace

bool SaverMovedTooFar(int64_t distance, int32_t pixelsPerInch) {
    if (pixelsPerInch <= 0) pixelsPerInch = SAVER_BASE_DPI;
    // Compared in whole numbers: distance / dpi * 96 > 30, without rounding the threshold.
    return distance * SAVER_BASE_DPI > static_cast<int64_t>(SAVER_MOVE_THRESHOLD) * pixelsPerInch;
}

SSaverReaction SaverWindowReaction(const SSaverEvent& event) {
    SSaverReaction r = {false, false, false, false};
    switch (event.kind) {
    case SAVER_EVENT_CREATE:
        r.hideCursor = true;
        startX = event.pointerX;
        startY = event.pointerY;
        // Pointer positions are physical pixels under per-monitor DPI awareness.
        startPixelsPerInch = event.pixelsPerInch;
        break;
    case SAVER_EVENT_CLOSE_REQUEST:
    case SAVER_EVENT_DESTROY:
        // The run's teardown destroys the window in its own order; here the loop only stops.
        r.showCursor = true;
        KeepRunning = 0;
        break;
    case SAVER_EVENT_FOCUS_LOST:
    case SAVER_EVENT_KEY:
    case SAVER_EVENT_BUTTON:
    case SAVER_EVENT_SUSPEND:
        r.postClose = true;
        break;
    case SAVER_EVENT_CURSOR_SHAPE:
        r.setArrowCursor = true;
        break;
    case SAVER_EVENT_POINTER_MOVE:
        r.postClose = SaverMovedTooFar(Distance(event.pointerX, startX), startPixelsPerInch) ||
                      SaverMovedTooFar(Distance(event.pointerY, startY), startPixelsPerInch);
        break;
    case SAVER_EVENT_FOCUS_GAINED:
    case SAVER_EVENT_SYSTEM_KEY:
    case SAVER_EVENT_OTHER:
        break;
    }
    return r;
}
