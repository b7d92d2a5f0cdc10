// The primary display's rectangle through RandR.
#include "platform/x11/x11_screen.h"

#include <X11/extensions/Xrandr.h>

bool X11PrimaryRect(Display* d, int* x, int* y, unsigned* width, unsigned* height) {
    if (!d) return false;
    Window root = DefaultRootWindow(d);
    Window rootReturn;
    unsigned border, depth;
    // Fills the caller's values with the whole root window first; each later return of true
    // without a CRTC found leaves them so.
    if (!XGetGeometry(d, root, &rootReturn, x, y, width, height, &border, &depth)) return false;
    int eventBase, errorBase, major = 0, minor = 0;
    // The two calls below came with RandR 1.3: version 1.2 stops here, 1.3 and later go on.
    if (!XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor) ||
        (major == 1 && minor < 3))
        return true;
    // Reads what the server already knows, without the slow probing of outputs that
    // XRRGetScreenResources may do.
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, root);
    if (!resources) return true;
    RROutput primary = XRRGetOutputPrimary(d, root);
    bool found = false;
    if (primary != 0) {
        XRROutputInfo* output = XRRGetOutputInfo(d, resources, primary);
        // An output without a CRTC shows nothing, so a primary that is switched off falls through
        // to the search below.
        if (output && output->crtc != 0) {
            XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, resources, output->crtc);
            if (crtc && crtc->width > 0 && crtc->height > 0) {
                *x = crtc->x;
                *y = crtc->y;
                *width = crtc->width;
                *height = crtc->height;
                found = true;
            }
            if (crtc) XRRFreeCrtcInfo(crtc);
        }
        if (output) XRRFreeOutputInfo(output);
    }
    // No primary named: the display at the origin is the primary one.
    for (int i = 0; !found && i < resources->ncrtc; ++i) {
        XRRCrtcInfo* crtc = XRRGetCrtcInfo(d, resources, resources->crtcs[i]);
        // A CRTC without outputs is idle and may also report the origin, so it is passed over.
        if (crtc && crtc->noutput > 0 && crtc->x == 0 && crtc->y == 0 && crtc->width > 0 && crtc->height > 0) {
            *x = 0;
            *y = 0;
            *width = crtc->width;
            *height = crtc->height;
            found = true;
        }
        if (crtc) XRRFreeCrtcInfo(crtc);
    }
    // Freed only here, as both lookups above read from it.
    XRRFreeScreenResources(resources);
    return true;
}
