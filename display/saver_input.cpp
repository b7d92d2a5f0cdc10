// The input rules of the saver window, shared by both back ends: which message ends
// the run, which one is swallowed, and what the cursor does.
#include "display/saver_input.h"

#include "base/settings.h"

namespace {
// Cursor position when the window was created; every movement is measured from
// here, so a slow drift past the threshold ends the run too.
int32_t startX = 0;
int32_t startY = 0;

int64_t Distance(int32_t a, int32_t b) {
    int64_t d = static_cast<int64_t>(a) - static_cast<int64_t>(b);
    return d < 0 ? -d : d;
}
}  // namespace

SSaverReaction SaverWindowReaction(const SSaverEvent& event) {
    SSaverReaction r = {false, false, false, false, true, 0};
    switch (event.message) {
    case SAVER_MSG_CREATE:
        r.hideCursor = true;
        startX = event.cursorX;
        startY = event.cursorY;
        break;
    case SAVER_MSG_CLOSE:
    case SAVER_MSG_DESTROY:
        // No default processing: WM_CLOSE must not destroy the window, the run's
        // teardown does that in its own order.
        r.showCursor = true;
        KeepRunning = 0;
        r.callDefault = false;
        break;
    case SAVER_MSG_ACTIVATE:
        r.postClose = (event.wParam & 0xFFFF) == 0;
        break;
    case SAVER_MSG_ACTIVATEAPP:
        r.postClose = event.wParam == 0;
        break;
    case SAVER_MSG_SETCURSOR:
        r.setArrowCursor = true;
        break;
    case SAVER_MSG_NCACTIVATE:
        if (event.wParam == 0) r.callDefault = false;
        break;
    case SAVER_MSG_KEYDOWN:
    case SAVER_MSG_BUTTONDOWN:
        r.postClose = true;
        break;
    case SAVER_MSG_SYSKEYDOWN:
        break;
    case SAVER_MSG_SYSCOMMAND:
        // The system asking for a screen saver, or Alt+F4, must not disturb the run.
        if (event.wParam == SAVER_SC_SCREENSAVE || event.wParam == SAVER_SC_CLOSE) r.callDefault = false;
        break;
    case SAVER_MSG_MOUSEMOVE:
        r.postClose = Distance(event.cursorX, startX) > SAVER_MOVE_THRESHOLD ||
                      Distance(event.cursorY, startY) > SAVER_MOVE_THRESHOLD;
        break;
    case SAVER_MSG_POWERBROADCAST:
        r.postClose = event.wParam == SAVER_PBT_APMQUERYSUSPEND || event.wParam == SAVER_PBT_APMSUSPEND;
        break;
    case SAVER_MSG_OTHER:
        break;
    }
    return r;
}
