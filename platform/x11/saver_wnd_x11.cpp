// The saver window on X11: an override-redirect window over the primary display with a
// blank cursor. X events become saver events for the core's sink, and the reaction it
// answers is carried out here; a close is queued and handled by the pump, so the
// frame loop stops before it draws again.
#include <X11/Xatom.h>

#include <algorithm>
#include <vector>

#include "platform/saver_event.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_glx.h"
#include "platform/x11/x11_input.h"
#include "platform/x11/x11_screen.h"
#include "platform/x11/x11_services.h"
#include "platform/x11/x11_suspend_watch.h"
#include "platform/x11/x11_teardown.h"

namespace {
const char* const CLASS_NAME = "Korvello OpenGL Window";
const char* const TITLE = "OpenGL Window";

Cursor blankCursor = 0;

SSaverEvent MakeEvent(ESaverEventKind kind) {
    SSaverEvent event = {kind, 0, 0};
    return event;
}

// Screen position of the pointer, asked of the server: motion events may be stale
// by the time they are read, and the rule measures from one fixed point.
SSaverEvent PointerEvent(Display* display, ESaverEventKind kind) {
    SSaverEvent event = MakeEvent(kind);
    Window root, child;
    int rootX = 0, rootY = 0, winX, winY;
    unsigned mask;
    if (XQueryPointer(display, DefaultRootWindow(display), &root, &child, &rootX, &rootY, &winX, &winY, &mask)) {
        event.pointerX = rootX;
        event.pointerY = rootY;
    }
    return event;
}

Cursor BlankCursor(Display* display, Window window) {
    if (blankCursor == 0) {
        static const char bits[1] = {0};
        Pixmap pixmap = XCreateBitmapFromData(display, window, bits, 1, 1);
        XColor black = {};
        blankCursor = XCreatePixmapCursor(display, pixmap, pixmap, &black, &black, 0, 0);
        XFreePixmap(display, pixmap);
    }
    return blankCursor;
}

// The X side of one saver window. The core's rules stay behind the sink.
class CSaverTarget : public CX11EventTarget {
public:
    explicit CSaverTarget(CSaverEventSink& events) : events(events) {}
    CSaverEventSink& events;  // also told the new size when the daemon's window changes
    Window window = 0;
    Window glWindow = 0;   // the window GL draws into (a child when embedding needs one)
    bool embedded = false;
    bool gone = false;     // destroyed by someone else (the embedding daemon)
    unsigned undo = 0;     // the teardown's entry for this window

    // What the window changed on the screen, undone: our own window destroyed (its
    // destroy handling runs now; the cursor goes with the window), or the borrowed
    // window left with its own background instead of our last frame.
    void PutBack() {
        Display* display = X11PeekDisplay();
        if (!display || gone) return;
        X11BeginErrorTrap();
        if (embedded) {
            if (glWindow != window) XDestroyWindow(display, glWindow);
            XClearWindow(display, window);
        } else {
            gone = true;
            events.OnSaverEvent(MakeEvent(SAVER_EVENT_DESTROY));
            XDestroyWindow(display, window);
        }
        X11EndErrorTrap();
    }

    void Apply(const SSaverReaction& reaction) {
        Display* display = X11PeekDisplay();
        if (!display || embedded || gone) return;
        if (reaction.hideCursor) XDefineCursor(display, window, BlankCursor(display, window));
        if (reaction.showCursor) XUndefineCursor(display, window);
        if (reaction.postClose) X11PostClose(window);
        XFlush(display);
    }

    void Send(SSaverEvent event) { Apply(events.OnSaverEvent(event)); }

    void OnPostedClose() override { Send(MakeEvent(SAVER_EVENT_CLOSE_REQUEST)); }

    void OnSuspend() override { Send(MakeEvent(SAVER_EVENT_SUSPEND)); }

    void OnXEvent(const XEvent& event) override {
        Display* display = X11PeekDisplay();
        if (embedded) {
            OnEmbeddedEvent(event);
            return;
        }
        switch (event.type) {
        case KeyPress:
            Send(MakeEvent(SaverKeyEvent(XLookupKeysym(const_cast<XKeyEvent*>(&event.xkey), 0), event.xkey.state)));
            break;
        case ButtonPress:
            Send(MakeEvent(SaverButtonEvent(event.xbutton.button)));
            break;
        case MotionNotify:
            Send(PointerEvent(display, SAVER_EVENT_POINTER_MOVE));
            break;
        case FocusIn:
        case FocusOut:
            if (!FocusChangesActivation(event.xfocus.mode, event.xfocus.detail)) break;
            Send(MakeEvent(event.type == FocusIn ? SAVER_EVENT_FOCUS_GAINED : SAVER_EVENT_FOCUS_LOST));
            break;
        case DestroyNotify:
            if (event.xdestroywindow.window == window && !gone) {
                gone = true;
                Send(MakeEvent(SAVER_EVENT_DESTROY));
            }
            break;
        default:
            break;
        }
    }

    // Inside a daemon's window no input is ours to judge; the daemon ends us.
    void OnEmbeddedEvent(const XEvent& event) {
        Display* display = X11PeekDisplay();
        if (event.type == ConfigureNotify && event.xconfigure.window == window) {
            int w = event.xconfigure.width, h = event.xconfigure.height;
            if (glWindow != window) XResizeWindow(display, glWindow, w, h);
            events.OnSaverResized(SWindowSize{w, h});
        } else if (event.type == DestroyNotify && event.xdestroywindow.window == window) {
            // The daemon ended the window: the run ends. Nothing of ours is left to
            // show a cursor over, so the reaction is not carried out.
            gone = true;
            events.OnSaverEvent(MakeEvent(SAVER_EVENT_DESTROY));
        }
    }
};

// Every saver window made and not yet destroyed. Found by either handle the core
// may hold: the window's own, or the one GL draws into.
std::vector<CSaverTarget*>& Targets() {
    static std::vector<CSaverTarget*> all;
    return all;
}

CSaverTarget* TargetOf(WindowHandle handle) {
    if (handle == 0) return nullptr;
    for (CSaverTarget* t : Targets())
        if (t->window == handle || t->glWindow == handle) return t;
    return nullptr;
}

// A GL-capable window: the full-screen saver window, or a child of a daemon's window
// whose own visual cannot take a context.
Window MakeGLWindow(Display* display, Window parent, int x, int y, int width, int height, bool overrideRedirect,
                    long events) {
    int screen = DefaultScreen(display);
    XVisualInfo* visual = X11ChooseGLVisual(display, screen);
    if (!visual) return 0;
    XSetWindowAttributes attributes = {};
    attributes.colormap = XCreateColormap(display, RootWindow(display, screen), visual->visual, AllocNone);
    attributes.background_pixel = BlackPixel(display, screen);
    attributes.border_pixel = 0;
    attributes.override_redirect = overrideRedirect ? True : False;
    attributes.event_mask = events;
    X11BeginErrorTrap();
    Window window = XCreateWindow(display, parent, x, y, width, height, 0, visual->depth, InputOutput, visual->visual,
                                  CWColormap | CWBackPixel | CWBorderPixel | CWOverrideRedirect | CWEventMask,
                                  &attributes);
    XFree(visual);
    if (X11EndErrorTrap() != 0) return 0;
    return window;
}

void NameWindow(Display* display, Window window) {
    XStoreName(display, window, TITLE);
    XClassHint hint;
    hint.res_name = const_cast<char*>("zenthor3d");
    hint.res_class = const_cast<char*>(CLASS_NAME);
    XSetClassHint(display, window, &hint);
}
}  // namespace

void CX11Windows::DestroySaver(WindowHandle handle) {
    CSaverTarget* target = TargetOf(handle);
    if (!target) return;
    Display* display = X11PeekDisplay();
    if (!target->embedded && target->window != 0) X11UnwatchSuspend();
    X11Teardown().Undo(target->undo);
    if (display) {
        X11UnregisterWindow(target->window);
        if (target->glWindow != target->window) X11UnregisterWindow(target->glWindow);
        XSync(display, False);
    }
    Targets().erase(std::find(Targets().begin(), Targets().end(), target));
    delete target;
}

bool CX11Windows::CreateSaver(InstanceHandle, CSaverEventSink& events, WindowHandle* handle, SWindowSize* size) {
    Display* display = X11GetDisplay();
    if (!display) return false;
    // One window per sink.
    for (CSaverTarget* t : Targets())
        if (&t->events == &events) return false;

    Window embed = X11GetEmbedWindow();
    if (embed != 0) {
        XWindowAttributes attributes;
        X11BeginErrorTrap();
        Status got = XGetWindowAttributes(display, embed, &attributes);
        XSelectInput(display, embed, StructureNotifyMask);
        if (X11EndErrorTrap() != 0 || !got) return false;
        CSaverTarget* target = new CSaverTarget(events);
        Targets().push_back(target);
        target->embedded = true;
        target->window = embed;
        target->glWindow = embed;
        X11RegisterWindow(embed, target);
        target->undo = X11Teardown().Push([target] { target->PutBack(); });
        // Known to the core from here on, so that its teardown puts the window back.
        *handle = embed;
        if (!X11VisualTakesGL(display, XVisualIDFromVisual(attributes.visual))) {
            Window child = MakeGLWindow(display, embed, 0, 0, attributes.width, attributes.height, false, 0);
            if (child == 0) return false;
            target->glWindow = child;
            XMapWindow(display, child);
            XSync(display, False);
        }
        *handle = target->glWindow;
        X11SetEmbedDrawable(target->glWindow);
        *size = {attributes.width, attributes.height};
        return true;
    }

    // The primary display's size now, after any mode switch of this run.
    Window root = DefaultRootWindow(display);
    int x = 0, y = 0;
    unsigned width = 0, height = 0;
    if (!X11PrimaryRect(display, &x, &y, &width, &height)) return false;

    const long mask = KeyPressMask | ButtonPressMask | PointerMotionMask | FocusChangeMask | StructureNotifyMask;
    Window window = MakeGLWindow(display, root, x, y, static_cast<int>(width), static_cast<int>(height), true,
                                 mask);
    if (window == 0) return false;
    NameWindow(display, window);
    *size = {static_cast<int32_t>(width), static_cast<int32_t>(height)};
    CSaverTarget* target = new CSaverTarget(events);
    Targets().push_back(target);
    target->window = window;
    target->glWindow = window;
    X11RegisterWindow(window, target);
    *handle = window;
    target->undo = X11Teardown().Push([target] { target->PutBack(); });

    target->Send(PointerEvent(display, SAVER_EVENT_CREATE));

    X11WatchSuspend(window);
    XMapRaised(display, window);
    // Focus can only go to a viewable window.
    X11WaitForWindowEvent(window, MapNotify, 2000);
    X11BeginErrorTrap();
    XSetInputFocus(display, window, RevertToParent, CurrentTime);
    X11EndErrorTrap();
    return true;
}

CWindowSystem& PlatformWindowSystem() {
    static CX11Windows windows;
    return windows;
}
