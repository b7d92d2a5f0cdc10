// Translation rules of the X11 back end that need no server.
#include "platform/x11/x11_input.h"

#include <X11/X.h>
#include <X11/keysym.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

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

namespace {
// A window id as daemons write it: decimal or 0x-prefixed hex, nothing after it.
bool ParseWindowId(const char* text, unsigned long* window) {
    if (!text || !*text || *text == '-' || *text == '+') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long long value = std::strtoull(text, &end, 0);
    if (errno != 0 || end == text || *end != '\0' || value == 0 || value > 0xFFFFFFFFull) return false;
    *window = static_cast<unsigned long>(value);
    return true;
}
}  // namespace

EEmbedding FindEmbedding(int argc, const char* const* argv, const char* daemonWindow, unsigned long* window) {
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (std::strcmp(argv[i], "-root") == 0 || std::strcmp(argv[i], "--root") == 0) return EMBED_ROOT;
        if (std::strcmp(argv[i], "-window-id") == 0 || std::strcmp(argv[i], "--window-id") == 0)
            return ParseWindowId(i + 1 < argc ? argv[i + 1] : nullptr, window) ? EMBED_WINDOW : EMBED_BAD;
    }
    if (argc <= 1 && daemonWindow && *daemonWindow)
        return ParseWindowId(daemonWindow, window) ? EMBED_WINDOW : EMBED_BAD;
    return EMBED_NONE;
}
