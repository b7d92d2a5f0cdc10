// Display modes on X11 through XRandR. A mode is taken only when the screen offers
// its size and its depth is the screen's own (given either as the X depth or as the
// bits per pixel of that depth's pixel format, as the settings store it); anything
// else fails, and the run reports it.
#include <X11/extensions/Xrandr.h>

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_services.h"
#include "platform/x11/x11_teardown.h"

namespace {
bool DepthMatches(Display* display, int screen, int32_t depth) {
    int screenDepth = DefaultDepth(display, screen);
    if (depth == screenDepth) return true;
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    bool match = false;
    for (int i = 0; formats && i < count; ++i)
        if (formats[i].depth == screenDepth && formats[i].bits_per_pixel == depth) match = true;
    if (formats) XFree(formats);
    return match;
}
}  // namespace

bool CX11ModeSwitch::Set(int32_t width, int32_t height, int32_t depth) {
    // A daemon's window is not ours to resize the screen for.
    if (X11GetEmbedWindow() != 0) return true;
    Display* display = X11GetDisplay();
    if (!display) return false;
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    if (!DepthMatches(display, screen, depth)) return false;
    int eventBase, errorBase;
    if (!XRRQueryExtension(display, &eventBase, &errorBase)) return false;

    X11BeginErrorTrap();
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, root);
    if (X11EndErrorTrap() != 0 || !config) {
        if (config) XRRFreeScreenConfigInfo(config);
        return false;
    }
    int count = 0;
    XRRScreenSize* sizes = XRRConfigSizes(config, &count);
    Rotation rotation = RR_Rotate_0;
    SizeID current = XRRConfigCurrentConfiguration(config, &rotation);
    int chosen = -1;
    for (int i = 0; i < count && chosen < 0; ++i)
        if (sizes[i].width == width && sizes[i].height == height) chosen = i;
    bool ok = false;
    if (chosen >= 0) {
        if (!switched) {
            savedSize = current;
            savedRotation = rotation;
        }
        X11BeginErrorTrap();
        Status status = chosen == current ? RRSetConfigSuccess
                                          : XRRSetScreenConfig(display, config, root, static_cast<SizeID>(chosen),
                                                               rotation, CurrentTime);
        ok = X11EndErrorTrap() == 0 && status == RRSetConfigSuccess;
    }
    XRRFreeScreenConfigInfo(config);
    if (ok && !switched) {
        switched = true;
        undo = X11Teardown().Push([this] { PutBack(); });
    }
    return ok;
}

void CX11ModeSwitch::Restore() {
    if (switched) X11Teardown().Undo(undo);
}

void CX11ModeSwitch::PutBack() {
    switched = false;
    undo = 0;
    Display* display = X11PeekDisplay();
    if (!display) return;
    Window root = DefaultRootWindow(display);
    X11BeginErrorTrap();
    XRRScreenConfiguration* config = XRRGetScreenInfo(display, root);
    if (config) {
        Rotation rotation;
        if (XRRConfigCurrentConfiguration(config, &rotation) != savedSize || rotation != savedRotation)
            XRRSetScreenConfig(display, config, root, savedSize, savedRotation, CurrentTime);
        XRRFreeScreenConfigInfo(config);
    }
    X11EndErrorTrap();
}

CDisplayModeSwitch& PlatformDisplayModeSwitch() {
    static CX11ModeSwitch modes;
    return modes;
}
