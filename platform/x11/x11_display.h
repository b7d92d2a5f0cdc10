// The program's one X connection and the little window system built on it: event
// routing per window, posted close requests, the GL-capable visual, and the window
// an embedding screen-saver daemon hands us. Only platform/x11 includes this.
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <csignal>
#include <functional>
#include <vector>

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

// Asks the login manager to tell the window when the system is about to suspend.
// Without a system bus (or without the login manager) nothing is ever told.
void X11WatchSuspend(Window window);
void X11UnwatchSuspend();

// Waits (bounded) for an event of the given type on the window, leaving all other
// events queued. True when it came.
bool X11WaitForWindowEvent(Window window, int type, unsigned milliseconds);

// Errors of X requests never end the program: the handler records them. Trap
// around a request sequence to learn whether one of them failed.
void X11BeginErrorTrap();
int X11EndErrorTrap();  // syncs; the first error code seen since the trap began, or 0

// The primary display's rectangle on the screen, as the system's screen metrics give
// it: the primary output's CRTC (or the CRTC at the origin) when RandR knows one,
// else the whole root window. False without a display.
bool X11PrimaryRect(Display* display, int* x, int* y, unsigned* width, unsigned* height);

// A double-buffered RGBA visual with a depth buffer (caller frees with XFree), or null.
XVisualInfo* X11ChooseGLVisual(Display* display, int screen);
// Whether windows of this visual can take such a context.
bool X11VisualTakesGL(Display* display, VisualID visual);

// The window the saver draws into instead of a full-screen window of its own
// (root window or a daemon's window); 0 when the saver owns its window.
void X11SetEmbedWindow(Window window);
Window X11GetEmbedWindow();
// The drawable GL draws into inside the borrowed window (the window itself or a
// child of ours in it). Once the server says it is gone, the run ends at once.
void X11SetEmbedDrawable(Window drawable);

// The global effects of a run (a saver window on screen or in a borrowed window, a
// switched display mode), each listed with the action that undoes it. The run's own
// teardown undoes them one by one; whatever is still listed at the end is undone
// newest first. While anything is listed a termination signal only ends the frame
// loop, so the teardown can run; otherwise the signal ends the process at once.
class CX11Teardown {
public:
    // Lists an effect; the number names it for Undo (never 0).
    unsigned Push(std::function<void()> undo);
    // Runs the action of that effect now and takes it off the list; nothing when it
    // is no longer listed.
    void Undo(unsigned entry);
    // Every action still listed, newest first.
    void UndoAll();
    // Safe in a signal handler.
    bool Pending() const { return listed != 0; }

private:
    struct SEntry {
        unsigned id;
        std::function<void()> undo;
    };
    std::vector<SEntry> entries;
    unsigned lastId = 0;
    volatile sig_atomic_t listed = 0;
};
CX11Teardown& X11Teardown();
