// What the saver window does with each message: the rules that end a saver run.
// The back ends translate native events into SSaverEvent and carry out the reaction.
#pragma once
#include <cstdint>

enum ESaverMessage {
    SAVER_MSG_CREATE,
    SAVER_MSG_CLOSE,
    SAVER_MSG_DESTROY,
    SAVER_MSG_ACTIVATE,       // wParam low word: 0 = inactive
    SAVER_MSG_ACTIVATEAPP,    // wParam: 0 = another application becomes active
    SAVER_MSG_SETCURSOR,
    SAVER_MSG_NCACTIVATE,     // wParam: 0 = FALSE
    SAVER_MSG_KEYDOWN,        // any ordinary key
    SAVER_MSG_SYSKEYDOWN,     // keys with Alt, and F10: not a reason to end
    SAVER_MSG_BUTTONDOWN,     // left, right or middle button
    SAVER_MSG_SYSCOMMAND,     // wParam: the command
    SAVER_MSG_MOUSEMOVE,
    SAVER_MSG_POWERBROADCAST, // wParam: the power event
    SAVER_MSG_OTHER,
};

constexpr uintptr_t SAVER_SC_SCREENSAVE = 0xF140;
constexpr uintptr_t SAVER_SC_CLOSE = 0xF060;
constexpr uintptr_t SAVER_PBT_APMQUERYSUSPEND = 0;
constexpr uintptr_t SAVER_PBT_APMSUSPEND = 4;
constexpr int32_t SAVER_MOVE_THRESHOLD = 30;

struct SSaverEvent {
    ESaverMessage message;
    uintptr_t wParam;
    int32_t cursorX;  // screen position of the cursor (GetCursorPos), read for
    int32_t cursorY;  // SAVER_MSG_CREATE and SAVER_MSG_MOUSEMOVE
};

struct SSaverReaction {
    bool hideCursor;      // ShowCursor(FALSE)
    bool showCursor;      // ShowCursor(TRUE)
    bool setArrowCursor;  // SetCursor(arrow)
    bool postClose;       // post WM_CLOSE to the window
    bool callDefault;     // return DefWindowProcA's result
    intptr_t result;      // returned when callDefault is false
};

// Decides the reaction; records the start position at SAVER_MSG_CREATE and clears
// KeepRunning at SAVER_MSG_CLOSE and SAVER_MSG_DESTROY.
SSaverReaction SaverWindowReaction(const SSaverEvent& event);
