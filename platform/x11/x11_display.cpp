// The shared X connection, event routing and the small helpers every X11 window uses.
#include "platform/x11/x11_display.h"

#include <GL/glx.h>
#include <X11/Xproto.h>
#include <gio/gio.h>
#include <X11/extensions/Xrandr.h>
#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>

namespace {
// The one X connection and everything kept beside it: the windows that take events,
// the close requests queued for them, the borrowed window, the suspend watch on the
// system bus and the error trap.
struct SX11Connection {
    Display* display = nullptr;
    bool openTried = false;
    Window embedWindow = 0;
    Window embedDrawable = 0;
    std::map<Window, CX11EventTarget*> targets;
    std::deque<Window> posted;

    GDBusConnection* systemBus = nullptr;
    guint sleepSubscription = 0;
    Window sleepWindow = 0;

    int trapDepth = 0;
    int trappedError = 0;
};

SX11Connection& X() {
    static SX11Connection connection;
    return connection;
}

// A failed request (a window that went away under us, a mode the server refuses)
// is the caller's soft failure, never the end of the program.
int RecordError(Display*, XErrorEvent* error) {
    SX11Connection& x = X();
    // The GL library asks the size of the drawable it draws into with no way to see
    // that request fail: once the borrowed window has gone (the daemon destroyed it
    // while a frame was being drawn), the size it goes on with is whatever its stack
    // held, and the buffers it makes from it break the heap. That window going away
    // is how an embedded run ends anyway and leaves nothing of ours on the screen to
    // put back, so the run ends here, before the library uses those numbers.
    if (error->request_code == X_GetGeometry && error->resourceid != 0 &&
        (error->resourceid == x.embedWindow || error->resourceid == x.embedDrawable))
        _exit(0);
    if (x.trapDepth > 0 && x.trappedError == 0) x.trappedError = error->error_code;
    return 0;
}

// The connection itself is gone (the server ended or was killed): nothing of ours
// can be undone on it any more. One line, and the program ends as it always did.
int ConnectionLost(Display*) {
    std::fputs("zenthor3d: lost the connection to the X server\n", stderr);
    std::exit(1);
}

uint64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

Window EventWindow(const XEvent& event) {
    switch (event.type) {
    case DestroyNotify: return event.xdestroywindow.window;
    case ConfigureNotify: return event.xconfigure.window;
    case MapNotify: return event.xmap.window;
    case UnmapNotify: return event.xunmap.window;
    default: return event.xany.window;
    }
}
}  // namespace

Display* X11GetDisplay() {
    SX11Connection& x = X();
    if (!x.display && !x.openTried) {
        x.openTried = true;
        x.display = XOpenDisplay(nullptr);
        if (x.display) {
            XSetErrorHandler(RecordError);
            XSetIOErrorHandler(ConnectionLost);
        }
    }
    return x.display;
}

Display* X11PeekDisplay() { return X().display; }

void X11RegisterWindow(Window window, CX11EventTarget* target) { X().targets[window] = target; }

void X11UnregisterWindow(Window window) {
    SX11Connection& x = X();
    x.targets.erase(window);
    for (auto it = x.posted.begin(); it != x.posted.end();) {
        if (*it == window)
            it = x.posted.erase(it);
        else
            ++it;
    }
}

void X11PostClose(Window window) { X().posted.push_back(window); }

bool X11DispatchOne() {
    SX11Connection& x = X();
    // The bus's notices arrive through GLib's main context. Its work does not count
    // as a message, so a source that is always ready cannot starve the frames.
    if (x.sleepSubscription != 0 && g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
    if (!x.posted.empty()) {
        Window window = x.posted.front();
        x.posted.pop_front();
        auto it = x.targets.find(window);
        if (it != x.targets.end()) it->second->OnPostedClose();
        return true;
    }
    if (!x.display || XPending(x.display) <= 0) return false;
    XEvent event;
    XNextEvent(x.display, &event);
    auto it = x.targets.find(EventWindow(event));
    if (it != x.targets.end()) it->second->OnXEvent(event);
    return true;
}

void X11WaitForEvents(unsigned milliseconds) {
    SX11Connection& x = X();
    Display* display = x.display;
    if (!x.posted.empty()) return;
    if (!display) {
        timespec ts = {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
        return;
    }
    if (XPending(display) > 0) return;
    pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(milliseconds));
}

bool X11WaitForWindowEvent(Window window, int type, unsigned milliseconds) {
    Display* display = X().display;
    if (!display) return false;
    const uint64_t end = NowMs() + milliseconds;
    XEvent event;
    for (;;) {
        if (XCheckTypedWindowEvent(display, window, type, &event)) {
            // Keep it for the window's own handler, which may care too.
            XPutBackEvent(display, &event);
            return true;
        }
        uint64_t now = NowMs();
        if (now >= end) return false;
        XFlush(display);
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, static_cast<int>(end - now < 10 ? end - now : 10));
    }
}

void X11BeginErrorTrap() {
    SX11Connection& x = X();
    if (x.display) XSync(x.display, False);
    if (x.trapDepth++ == 0) x.trappedError = 0;
}

int X11EndErrorTrap() {
    SX11Connection& x = X();
    if (x.display) XSync(x.display, False);
    int code = x.trappedError;
    if (--x.trapDepth == 0) x.trappedError = 0;
    return code;
}

bool X11PrimaryRect(Display* d, int* x, int* y, unsigned* width, unsigned* height) {
    if (!d) return false;
    Window root = DefaultRootWindow(d);
    Window rootReturn;
    unsigned border, depth;
    if (!XGetGeometry(d, root, &rootReturn, x, y, width, height, &border, &depth)) return false;
    int eventBase, errorBase, major = 0, minor = 0;
    if (!XRRQueryExtension(d, &eventBase, &errorBase) || !XRRQueryVersion(d, &major, &minor) ||
        (major == 1 && minor < 3))
        return true;
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(d, root);
    if (!resources) return true;
    RROutput primary = XRRGetOutputPrimary(d, root);
    bool found = false;
    if (primary != 0) {
        XRROutputInfo* output = XRRGetOutputInfo(d, resources, primary);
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
        if (crtc && crtc->noutput > 0 && crtc->x == 0 && crtc->y == 0 && crtc->width > 0 && crtc->height > 0) {
            *x = 0;
            *y = 0;
            *width = crtc->width;
            *height = crtc->height;
            found = true;
        }
        if (crtc) XRRFreeCrtcInfo(crtc);
    }
    XRRFreeScreenResources(resources);
    return true;
}

XVisualInfo* X11ChooseGLVisual(Display* d, int screen) {
    // Depth of at least 16 bits: GLX prefers the deepest buffer it has, and a
    // shallower one still draws correctly.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1,
                        GLX_BLUE_SIZE, 1, GLX_DEPTH_SIZE, 16, None};
    return glXChooseVisual(d, screen, attributes);
}

bool X11VisualTakesGL(Display* d, VisualID visual) {
    XVisualInfo templ;
    templ.visualid = visual;
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(d, VisualIDMask, &templ, &count);
    if (!info) return false;
    bool ok = false;
    for (int i = 0; i < count && !ok; ++i) {
        int useGL = 0, rgba = 0, doubleBuffer = 0, depth = 0;
        if (glXGetConfig(d, &info[i], GLX_USE_GL, &useGL) != 0 || !useGL) continue;
        glXGetConfig(d, &info[i], GLX_RGBA, &rgba);
        glXGetConfig(d, &info[i], GLX_DOUBLEBUFFER, &doubleBuffer);
        glXGetConfig(d, &info[i], GLX_DEPTH_SIZE, &depth);
        ok = rgba && doubleBuffer && depth > 0;
    }
    XFree(info);
    return ok;
}

namespace {
void OnPrepareForSleep(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                       GVariant* parameters, gpointer) {
    gboolean starting = FALSE;
    if (g_variant_is_of_type(parameters, G_VARIANT_TYPE("(b)"))) g_variant_get(parameters, "(b)", &starting);
    if (!starting) return;  // the resume after a suspend
    SX11Connection& x = X();
    auto it = x.targets.find(x.sleepWindow);
    if (it != x.targets.end()) it->second->OnSuspend();
}
}  // namespace

void X11WatchSuspend(Window window) {
    X11UnwatchSuspend();
    SX11Connection& x = X();
    x.systemBus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, nullptr);
    if (!x.systemBus) return;
    x.sleepWindow = window;
    // Only the login manager's own notice counts, not one from any program on the bus.
    x.sleepSubscription = g_dbus_connection_signal_subscribe(
        x.systemBus, "org.freedesktop.login1", "org.freedesktop.login1.Manager", "PrepareForSleep",
        "/org/freedesktop/login1", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, OnPrepareForSleep, nullptr, nullptr);
}

void X11UnwatchSuspend() {
    SX11Connection& x = X();
    if (x.systemBus && x.sleepSubscription != 0)
        g_dbus_connection_signal_unsubscribe(x.systemBus, x.sleepSubscription);
    x.sleepSubscription = 0;
    x.sleepWindow = 0;
    if (x.systemBus) g_object_unref(x.systemBus);
    x.systemBus = nullptr;
}

void X11SetEmbedWindow(Window window) { X().embedWindow = window; }
Window X11GetEmbedWindow() { return X().embedWindow; }
void X11SetEmbedDrawable(Window drawable) { X().embedDrawable = drawable; }

unsigned CX11Teardown::Push(std::function<void()> undo) {
    if (++lastId == 0) ++lastId;
    entries.push_back({lastId, std::move(undo)});
    listed = 1;
    return lastId;
}

void CX11Teardown::Undo(unsigned entry) {
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->id != entry) continue;
        std::function<void()> undo = std::move(it->undo);
        entries.erase(it);
        // Still listed while it runs: a signal meanwhile must not end the process.
        if (undo) undo();
        listed = entries.empty() ? 0 : 1;
        return;
    }
}

void CX11Teardown::UndoAll() {
    while (!entries.empty()) Undo(entries.back().id);
}

namespace {
// Made before main, so the termination handler never starts its construction.
CX11Teardown teardown;
}  // namespace

CX11Teardown& X11Teardown() { return teardown; }
