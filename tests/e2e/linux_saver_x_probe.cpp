// Test helper for the Linux saver suite, talking to the test's own X server.
//   linux_saver_x_probe add-modes WIDTHxHEIGHT...  gives the screen's one output extra
//       modes, so a run can switch to a size the server would otherwise not offer
//       (kept until the server resets: start it with -noreset);
//   linux_saver_x_probe cursor  prints "hidden" when the cursor shown now has no
//       visible pixel, else "visible";
//   linux_saver_x_probe sleep|wake  plays the login manager on the (test's own)
//       system bus and announces a suspend, or the resume after one;
//   linux_saver_x_probe give-back key|click|move  sends that input to a running saver
//       and prints the milliseconds until no window of the saver is mapped any more
//       (the screen is the user's again), or "never" after 10 s.
#include <gio/gio.h>
// After GLib: X's macros would clash with its names.
#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <X11/Xutil.h>
#include <poll.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
int AddModes(Display* display, int count, char** sizes) {
    Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResources(display, root);
    if (!resources || resources->noutput < 1) {
        std::fprintf(stderr, "no RandR output\n");
        return 1;
    }
    RROutput output = resources->outputs[0];
    int status = 0;
    for (int i = 0; i < count; ++i) {
        unsigned width = 0, height = 0;
        if (std::sscanf(sizes[i], "%ux%u", &width, &height) != 2 || width == 0 || height == 0) {
            std::fprintf(stderr, "bad size %s\n", sizes[i]);
            status = 1;
            continue;
        }
        std::string name = std::string(sizes[i]) + "_test";
        XRRModeInfo mode;
        std::memset(&mode, 0, sizeof mode);
        mode.width = width;
        mode.height = height;
        // A plausible 60 Hz timing; Xvfb only needs the numbers to be consistent.
        mode.hTotal = width + 160;
        mode.vTotal = height + 30;
        mode.hSyncStart = width + 16;
        mode.hSyncEnd = width + 96;
        mode.vSyncStart = height + 3;
        mode.vSyncEnd = height + 7;
        mode.dotClock = static_cast<unsigned long>(mode.hTotal) * mode.vTotal * 60;
        mode.name = const_cast<char*>(name.c_str());
        mode.nameLength = static_cast<unsigned>(name.size());
        RRMode id = XRRCreateMode(display, root, &mode);
        XRRAddOutputMode(display, output, id);
    }
    // A mode made by a client goes with its connection unless the client's
    // resources are kept: programs started later must still find the sizes.
    XSetCloseDownMode(display, RetainPermanent);
    XSync(display, False);
    XRRFreeScreenResources(resources);
    return status;
}

int CursorState(Display* display) {
    int eventBase, errorBase;
    if (!XFixesQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "no XFixes\n");
        return 1;
    }
    XFixesCursorImage* image = XFixesGetCursorImage(display);
    if (!image) return 1;
    bool visible = false;
    for (unsigned long i = 0; i < static_cast<unsigned long>(image->width) * image->height; ++i)
        if ((image->pixels[i] >> 24) != 0) visible = true;  // any pixel with alpha
    XFree(image);
    std::printf("%s\n", visible ? "visible" : "hidden");
    return 0;
}
// Mapped top-level windows whose class starts with "Korvello".
int SaverWindowsMapped(Display* display) {
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, root, &root, &parent, &children, &count)) return 0;
    int mapped = 0;
    for (unsigned i = 0; i < count; ++i) {
        XClassHint hint = {nullptr, nullptr};
        XWindowAttributes attributes;
        if (XGetClassHint(display, children[i], &hint)) {
            bool ours = hint.res_class && std::strncmp(hint.res_class, "Korvello", 8) == 0;
            if (ours && XGetWindowAttributes(display, children[i], &attributes) &&
                attributes.map_state != IsUnmapped)
                ++mapped;
            if (hint.res_name) XFree(hint.res_name);
            if (hint.res_class) XFree(hint.res_class);
        }
    }
    if (children) XFree(children);
    return mapped;
}

// A window may go between the look at the tree and the look at the window.
int IgnoreXError(Display*, XErrorEvent*) { return 0; }

int GiveBack(Display* display, const char* input) {
    XSetErrorHandler(IgnoreXError);
    int unused;
    if (!XTestQueryExtension(display, &unused, &unused, &unused, &unused)) {
        std::fprintf(stderr, "no XTest\n");
        return 1;
    }
    if (SaverWindowsMapped(display) == 0) {
        std::fprintf(stderr, "no saver window is mapped\n");
        return 1;
    }
    Window root = DefaultRootWindow(display);
    // Every unmap or destroy of a top-level window wakes the wait below.
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);
    auto sent = std::chrono::steady_clock::now();
    if (std::strcmp(input, "key") == 0) {
        KeyCode code = XKeysymToKeycode(display, XK_a);
        XTestFakeKeyEvent(display, code, True, CurrentTime);
        XTestFakeKeyEvent(display, code, False, CurrentTime);
    } else if (std::strcmp(input, "click") == 0) {
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
    } else {
        XTestFakeRelativeMotionEvent(display, 200, 200, CurrentTime);
    }
    XFlush(display);
    for (;;) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
        }
        if (SaverWindowsMapped(display) == 0) break;
        double waited = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
        if (waited > 10000.0) {
            std::printf("never\n");
            return 0;
        }
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        poll(&fd, 1, 5);
    }
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
    std::printf("%.0f\n", ms);
    return 0;
}

int AnnounceSleep(bool starting) {
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (!bus) {
        std::fprintf(stderr, "no system bus: %s\n", error ? error->message : "?");
        if (error) g_error_free(error);
        return 1;
    }
    // DBUS_NAME_FLAG_DO_NOT_QUEUE; 1 = now the primary owner.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
        g_variant_new("(su)", "org.freedesktop.login1", 4u), G_VARIANT_TYPE("(u)"), G_DBUS_CALL_FLAGS_NONE, -1,
        nullptr, &error);
    guint32 owned = 0;
    if (reply) {
        g_variant_get(reply, "(u)", &owned);
        g_variant_unref(reply);
    }
    int status = 1;
    if (owned == 1 && g_dbus_connection_emit_signal(bus, nullptr, "/org/freedesktop/login1",
                                                    "org.freedesktop.login1.Manager", "PrepareForSleep",
                                                    g_variant_new("(b)", starting ? TRUE : FALSE), &error) &&
        g_dbus_connection_flush_sync(bus, nullptr, &error))
        status = 0;
    if (status != 0) std::fprintf(stderr, "could not announce: %s\n", error ? error->message : "name not owned");
    if (error) g_error_free(error);
    g_object_unref(bus);
    return status;
}
}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s add-modes WxH... | cursor | sleep | wake | give-back key|click|move\n",
                     argv[0]);
        return 2;
    }
    if (std::strcmp(argv[1], "sleep") == 0) return AnnounceSleep(true);
    if (std::strcmp(argv[1], "wake") == 0) return AnnounceSleep(false);
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "no display\n");
        return 1;
    }
    int status = 2;
    if (std::strcmp(argv[1], "add-modes") == 0) status = AddModes(display, argc - 2, argv + 2);
    if (std::strcmp(argv[1], "cursor") == 0) status = CursorState(display);
    if (std::strcmp(argv[1], "give-back") == 0 && argc == 3) status = GiveBack(display, argv[2]);
    XCloseDisplay(display);
    return status;
}
