// The program's one X connection and the event routing built on it: the window
// each event goes to, posted close requests, and the window an embedding
// screen-saver daemon hands us. Only platform/x11 includes this. Beside it: the
// error trap (x11_error_trap.h), the primary display's rectangle (x11_screen.h), the
// GL visuals (x11_glx.h), the suspend watch (x11_suspend_watch.h) and the run's
// teardown list (x11_teardown.h).
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// Opened on first use; null when no X server answers. Stays open for the process.
Display* X11GetDisplay();
// The connection when it is already open, without trying to open it.
Display* X11PeekDisplay();

// Receives what the pump takes for one window.
class CX11EventTarget {
public:
    virtual ~CX11EventTarget() {}
    virtual void OnXEvent(const XEvent& event) = 0;
    virtual void OnPostedClose() = 0;
    // The system is about to suspend (only for the window that asked to watch).
    virtual void OnSuspend() {}
};
void X11RegisterWindow(Window window, CX11EventTarget* target);
// Also drops the close requests still queued for the window.
void X11UnregisterWindow(Window window);
// Queues a close request; the pump hands it over before any X event.
void X11PostClose(Window window);
// One queued close request or one X event, dispatched. False when nothing waited.
bool X11DispatchOne();
// Returns when a request or an event waits, or when the time is up.
void X11WaitForEvents(unsigned milliseconds);
// Tells the window's target that the system is about to suspend.
void X11NotifySuspend(Window window);

// Waits (bounded) for an event of the given type on the window, leaving all other
// events queued. True when it came.
bool X11WaitForWindowEvent(Window window, int type, unsigned milliseconds);

// The window the saver draws into instead of a full-screen window of its own
// (root window or a daemon's window); 0 when the saver owns its window.
void X11SetEmbedWindow(Window window);
Window X11GetEmbedWindow();
// The drawable GL draws into inside the borrowed window (the window itself or a
// child of ours in it). Once the server says it is gone, the run ends at once.
void X11SetEmbedDrawable(Window drawable);
Window X11GetEmbedDrawable();
