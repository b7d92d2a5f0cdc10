// The saver window's events in the program's own terms, and what the window does
// about one. The back ends translate their native events into SSaverEvent and carry
// out the SSaverReaction; which event ends a run is the core's rule
// (display/saver_input.h), and which native messages also get the system's default
// handling is the back end's own business.
#pragma once
#include <cstdint>

enum ESaverEventKind {
    SAVER_EVENT_CREATE,        // the window appears; the pointer position is given
    SAVER_EVENT_CLOSE_REQUEST, // the window is asked to close
    SAVER_EVENT_DESTROY,       // the window is going away
    SAVER_EVENT_FOCUS_LOST,    // the window or the program stopped being the active one
    SAVER_EVENT_FOCUS_GAINED,
    SAVER_EVENT_CURSOR_SHAPE,  // the system asks which pointer shape to show
    SAVER_EVENT_KEY,           // any ordinary key
    SAVER_EVENT_SYSTEM_KEY,    // keys with Alt, and F10: menu keys, not a reason to end
    SAVER_EVENT_BUTTON,        // left, right or middle button
    SAVER_EVENT_POINTER_MOVE,  // the pointer moved; the pointer position is given
    SAVER_EVENT_SUSPEND,       // the system asks to suspend, or is about to
    SAVER_EVENT_OTHER,
};

struct SSaverEvent {
    ESaverEventKind kind;
    int32_t pointerX;  // screen position of the pointer, for SAVER_EVENT_CREATE
    int32_t pointerY;  // and SAVER_EVENT_POINTER_MOVE
    // For SAVER_EVENT_CREATE: pixels per logical inch of the monitor the window is on,
    // in the units the pointer positions come in (96 at 100 %, 144 at 150 %).
    // 0 or less when the back end does not know: taken as 96.
    int32_t pixelsPerInch = 0;
};

struct SSaverReaction {
    bool hideCursor;      // hide the pointer over the window
    bool showCursor;      // show it again
    bool setArrowCursor;  // the arrow is the shape to show
    bool postClose;       // queue a close request for the window; never close in place
};
