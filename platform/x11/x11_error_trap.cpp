// The X error handlers and the trap that turns a failed request into the caller's
// soft failure.
#include "platform/x11/x11_error_trap.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/x11/x11_display.h"

namespace {
int trapDepth = 0;
int trappedError = 0;

// A failed request (a window that went away under us, a mode the server refuses)
// is the caller's soft failure, never the end of the program.
int RecordError(Display*, XErrorEvent* error) {
    // The GL library asks the size of the drawable it draws into with no way to see
    // that request fail: once the borrowed window has gone (the daemon destroyed it
    // while a frame was being drawn), the size it goes on with is whatever its stack
    // held, and the buffers it makes from it break the heap. That window going away
    // is how an embedded run ends anyway and leaves nothing of ours on the screen to
    // put back, so the run ends here, before the library uses those numbers.
    if (error->request_code == X_GetGeometry && error->resourceid != 0 &&
        (error->resourceid == X11GetEmbedWindow() || error->resourceid == X11GetEmbedDrawable()))
        _exit(0);
    if (trapDepth > 0 && trappedError == 0) trappedError = error->error_code;
    return 0;
}

// The connection itself is gone (the server ended or was killed): nothing of ours
// can be undone on it any more. One line, and the program ends as it always did.
int ConnectionLost(Display*) {
    std::fputs("zenthor3d: lost the connection to the X server\n", stderr);
    std::exit(1);
}
}  // namespace

void X11InstallErrorHandlers() {
    XSetErrorHandler(RecordError);
    XSetIOErrorHandler(ConnectionLost);
}

void X11BeginErrorTrap() {
    if (Display* display = X11PeekDisplay()) XSync(display, False);
    if (trapDepth++ == 0) trappedError = 0;
}

int X11EndErrorTrap() {
    if (Display* display = X11PeekDisplay()) XSync(display, False);
    int code = trappedError;
    if (--trapDepth == 0) trappedError = 0;
    return code;
}
