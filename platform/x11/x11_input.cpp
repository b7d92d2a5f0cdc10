// Translation rules of the X11 back end that need no server.
#include "platform/x11/x11_input.h"

#include <X11/X.h>
#include <X11/keysym.h>

ESaverEventKind SaverKeyEvent(unsigned long keysym, unsigned state) {
    // Alt itself, anything with Alt held, and F10 are menu keys to the system:
    // they do not end the run.
    if (keysym == XK_Alt_L || keysym == XK_Alt_R || keysym == XK_Meta_L || keysym == XK_Meta_R ||
        keysym == XK_F10 || (state & Mod1Mask) != 0)
        return SAVER_EVENT_SYSTEM_KEY;
    return SAVER_EVENT_KEY;
}

ESaverEventKind SaverButtonEvent(unsigned button) {
    // Wheel steps (4 to 7) and the extra buttons are not the three that end a run.
    return button >= Button1 && button <= Button3 ? SAVER_EVENT_BUTTON : SAVER_EVENT_OTHER;
}

bool FocusChangesActivation(int mode, int detail) {
    // Grabs, and focus moving with the pointer or inside the window, are not
    // another program becoming active.
    if (mode != NotifyNormal && mode != NotifyWhileGrabbed) return false;
    return detail != NotifyInferior && detail != NotifyPointer && detail != NotifyPointerRoot &&
           detail != NotifyDetailNone;
}
