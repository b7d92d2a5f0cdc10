/*
 * Builds, in Create, the window and GLX context that the benchmarks draw into. Each X object goes
 * into its member as soon as it exists, so the destructor can clear up after a Create that stopped
 * at any step. Swap relies on Create having succeeded, since it uses the stored connection and
 * window without checking them.
 */
#include "tests/bench/render_glx.h"

#include <GL/glx.h>
#include <X11/Xlib.h>

#include <unistd.h>

#include <cstdio>

#include "platform/x11/x11_services.h"

// A null display means the connection was never opened, so nothing else exists. The context is
// released from this thread before it is destroyed, and the connection closes last because the
// other calls go through it.
CBenchWindow::~CBenchWindow() {
    Display* d = static_cast<Display*>(display);
    if (!d) return;
    glXMakeCurrent(d, None, nullptr);
    if (context) glXDestroyContext(d, static_cast<GLXContext>(context));
    if (window) XDestroyWindow(d, window);
    if (colormap) XFreeColormap(d, colormap);
    XCloseDisplay(d);
}

bool CBenchWindow::Create(int width, int height) {
    // A busy shared server now and then refuses a connection: try again briefly.
    Display* d = XOpenDisplay(nullptr);
    // Up to 20 more tries, 50 ms apart: a display that stays away costs about a second of sleep
    // before the failure is reported.
    for (int i = 0; !d && i < 20; ++i) {
        usleep(50000);
        d = XOpenDisplay(nullptr);
    }
    if (!d) {
        std::fprintf(stderr, "bench: cannot open the display\n");
        return false;
    }
    display = d;
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 8, GLX_GREEN_SIZE, 8, GLX_BLUE_SIZE, 8,
                        GLX_DEPTH_SIZE, 24, None};
    XVisualInfo* visual = glXChooseVisual(d, DefaultScreen(d), attributes);
    if (!visual) {
        std::fprintf(stderr, "bench: no double-buffered RGBA visual with depth\n");
        return false;
    }
    Window root = RootWindow(d, visual->screen);
    colormap = XCreateColormap(d, root, visual->visual, AllocNone);
    XSetWindowAttributes set = {};
    // The chosen visual may differ from the root window's, and X refuses a window whose inherited
    // colormap belongs to another visual.
    set.colormap = colormap;
    // Keeps a window manager from intercepting the mapping or changing the size that was asked
    // for.
    set.override_redirect = True;
    window = XCreateWindow(d, root, 0, 0, width, height, 0, visual->depth, InputOutput, visual->visual,
                           CWColormap | CWOverrideRedirect, &set);
    GLXContext c = glXCreateContext(d, visual, nullptr, True);
    XFree(visual);
    if (!c) {
        std::fprintf(stderr, "bench: no GLX context\n");
        return false;
    }
    context = c;
    XMapWindow(d, window);
    XSync(d, False);
    if (!glXMakeCurrent(d, window, c)) {
        std::fprintf(stderr, "bench: cannot make the GLX context current\n");
        return false;
    }
    glViewport(0, 0, width, height);
    SetGLFramebuffers(&PlatformGLFramebuffers());
    return true;
}

void CBenchWindow::Swap() { glXSwapBuffers(static_cast<Display*>(display), window); }
