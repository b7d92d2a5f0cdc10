// The shared X connection and the routing of its events to the windows that take them.
#include "platform/x11/x11_display.h"

#include <poll.h>
#include <time.h>

#include <cstdint>
#include <deque>
#include <map>

#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_suspend_watch.h"

namespace {
// The one X connection and what is kept beside it: the windows that take events,
// the close requests queued for them and the borrowed window.
struct SX11Connection {
    Display* display = nullptr;
    // Set before the first attempt, so a failed open is never repeated: later calls get null at
    // once.
    bool openTried = false;
    Window embedWindow = 0;
    Window embedDrawable = 0;
    // Targets are borrowed, not owned: each must be unregistered before it is destroyed, or the
    // next event for its window calls through a dead pointer.
    std::map<Window, CX11EventTarget*> targets;
    std::deque<Window> posted;
};

SX11Connection& X() {
    static SX11Connection connection;
    return connection;
}

// Counts on the monotonic clock, so setting the system time cannot stretch or cut a wait. 12 s and
// 345678901 ns give 12345.
uint64_t NowMs() {
    timespec ts;
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<uint64_t>(ts.tv_sec) * 1000u + static_cast<uint64_t>(ts.tv_nsec) / 1000000u;
}

// In these four structure events xany.window overlays the window the notice was selected on, which
// may be a parent. The window that changed is in a field of its own, and routing goes by that one.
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
        if (x.display) X11InstallErrorHandlers();
    }
    return x.display;
}

Display* X11PeekDisplay() { return X().display; }

void X11RegisterWindow(Window window, CX11EventTarget* target) { X().targets[window] = target; }

void X11UnregisterWindow(Window window) {
    SX11Connection& x = X();
    x.targets.erase(window);
    for (auto it = x.posted.begin(); it != x.posted.end();) {
        // Goes on after a match, since one window may have been queued several times.
        if (*it == window)
            it = x.posted.erase(it);
        else
            ++it;
    }
}

void X11PostClose(Window window) { X().posted.push_back(window); }

bool X11DispatchOne() {
    SX11Connection& x = X();
    // The bus's notices do not count as a message, so a source that is always ready
    // cannot starve the frames.
    X11DispatchSuspendNotices();
    if (!x.posted.empty()) {
        Window window = x.posted.front();
        // Taken off before the target is called: the handler may unregister its window, which
        // edits both containers. Neither iterator nor queue entry is used after the call.
        x.posted.pop_front();
        auto it = x.targets.find(window);
        if (it != x.targets.end()) it->second->OnPostedClose();
        return true;
    }
    // XNextEvent blocks on an empty queue, so XPending has to report an event first.
    if (!x.display || XPending(x.display) <= 0) return false;
    XEvent event;
    XNextEvent(x.display, &event);
    auto it = x.targets.find(EventWindow(event));
    // An event for an unregistered window is dropped, yet still counts as one dispatched.
    if (it != x.targets.end()) it->second->OnXEvent(event);
    return true;
}

void X11WaitForEvents(unsigned milliseconds) {
    SX11Connection& x = X();
    Display* display = x.display;
    if (!x.posted.empty()) return;
    if (!display) {
        // 1500 ms becomes 1 s and 500000000 ns; tv_nsec must stay below one second.
        timespec ts = {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
        nanosleep(&ts, nullptr);
        return;
    }
    // Events Xlib has already read no longer show on the socket, so poll alone would sleep past
    // them. XPending also flushes our requests, whose answers may be what we wait for.
    if (XPending(display) > 0) return;
    pollfd fd = {ConnectionNumber(display), POLLIN, 0};
    poll(&fd, 1, static_cast<int>(milliseconds));
}

void X11NotifySuspend(Window window) {
    SX11Connection& x = X();
    auto it = x.targets.find(window);
    if (it != x.targets.end()) it->second->OnSuspend();
}

bool X11WaitForWindowEvent(Window window, int type, unsigned milliseconds) {
    Display* display = X().display;
    if (!display) return false;
    const uint64_t end = NowMs() + milliseconds;
    XEvent event;
    for (;;) {
        // The check takes the event out of the queue. It comes before the time test, so even a
        // wait of 0 ms looks once.
        if (XCheckTypedWindowEvent(display, window, type, &event)) {
            // Keep it for the window's own handler, which may care too.
            XPutBackEvent(display, &event);
            return true;
        }
        uint64_t now = NowMs();
        if (now >= end) return false;
        XFlush(display);
        pollfd fd = {ConnectionNumber(display), POLLIN, 0};
        // Sleeps in slices of at most 10 ms: with 25 ms left and a quiet socket, about 10, 10 and
        // 5.
        poll(&fd, 1, static_cast<int>(end - now < 10 ? end - now : 10));
    }
}

void X11SetEmbedWindow(Window window) { X().embedWindow = window; }
Window X11GetEmbedWindow() { return X().embedWindow; }
void X11SetEmbedDrawable(Window drawable) { X().embedDrawable = drawable; }
Window X11GetEmbedDrawable() { return X().embedDrawable; }
