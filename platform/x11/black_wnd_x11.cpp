// The black cover on X11: a plain override-redirect window with a black background
// over the primary display at its current size. The saver window is mapped above it later.
#include <X11/Xutil.h>

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_services.h"

void CX11Windows::DestroyCover(WindowHandle window) {
    Display* display = X11PeekDisplay();
    if (window != 0 && display) {
        X11BeginErrorTrap();
        XDestroyWindow(display, static_cast<Window>(window));
        X11EndErrorTrap();
    }
}

bool CX11Windows::CreateCover(InstanceHandle, WindowHandle* handle) {
    // Inside a daemon's window there is nothing of ours to cover.
    if (X11GetEmbedWindow() != 0) return false;
    Display* display = X11GetDisplay();
    if (!display) return false;
    int screen = DefaultScreen(display);
    Window root = RootWindow(display, screen);
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    if (!X11PrimaryRect(display, &x, &y, &width, &height)) return false;

    XSetWindowAttributes attributes = {};
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.override_redirect = True;
    X11BeginErrorTrap();
    Window window = XCreateWindow(display, root, x, y, width, height, 0, CopyFromParent, InputOutput,
                                  CopyFromParent, CWBackPixel | CWOverrideRedirect, &attributes);
    if (X11EndErrorTrap() != 0 || window == 0) return false;
    XStoreName(display, window, "Black Window");
    XClassHint hint;
    hint.res_name = const_cast<char*>("zenthor3d");
    hint.res_class = const_cast<char*>("Korvello Black Window");
    XSetClassHint(display, window, &hint);
    XMapRaised(display, window);
    XSync(display, False);
    *handle = window;
    return true;
}
