// The picture window on X11: a child that fills the given parent window. The Linux
// program carries no bitmap resources, so it shows a black picture; what matters to
// the preview loop is that the window's destruction with its parent ends it.
#include <map>
#include <memory>

#include "app/splash_wnd.h"
#include "base/settings.h"
#include "base/trail.h"
#include "platform/x11/x11_display.h"

namespace {
class CSplashTarget : public CX11EventTarget {
public:
    explicit CSplashTarget(Window w) : window(w) {}
    void OnXEvent(const XEvent& event) override {
        if (event.type != DestroyNotify || event.xdestroywindow.window != window) return;
        CSplashWnd* self = CSplashWnd::Route(window);
        if (!self) return;
        self->hWnd = 0;
        KeepRunning = 0;
    }
    void OnPostedClose() override {}
    Window window;
};

// Registrations by window; hWnd is cleared once the window is gone, so the
// window id is kept here for the unregistering.
std::map<const CSplashWnd*, std::unique_ptr<CSplashTarget>>& Targets() {
    static std::map<const CSplashWnd*, std::unique_ptr<CSplashTarget>> all;
    return all;
}
}  // namespace

CSplashWnd::~CSplashWnd() {
    // Out of Instances first: a late destroy notice then finds no object.
    LeaveInstances();
    Display* display = X11PeekDisplay();
    auto it = Targets().find(this);
    if (it == Targets().end()) return;
    if (display && hWnd != 0) {
        X11BeginErrorTrap();
        XDestroyWindow(display, static_cast<Window>(hWnd));
        X11EndErrorTrap();
    }
    X11UnregisterWindow(it->second->window);
    Targets().erase(it);
}

bool CSplashWnd::Create(InstanceHandle, WindowHandle parent, int id) {
    return TrailFrame("CSplashWnd::Create", [&]() -> bool {
        bitmapId = id;
        Display* display = X11GetDisplay();
        if (!display || parent == 0) return false;
        XWindowAttributes attributes;
        X11BeginErrorTrap();
        Status got = XGetWindowAttributes(display, static_cast<Window>(parent), &attributes);
        if (X11EndErrorTrap() != 0 || !got) return false;
        clientRect = {0, 0, attributes.width, attributes.height};
        XSetWindowAttributes set = {};
        set.background_pixel = BlackPixel(display, DefaultScreen(display));
        set.event_mask = StructureNotifyMask;
        Creating = this;
        X11BeginErrorTrap();
        Window window = XCreateWindow(display, static_cast<Window>(parent), 0, 0, attributes.width,
                                      attributes.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                      CWBackPixel | CWEventMask, &set);
        int error = X11EndErrorTrap();
        Creating = nullptr;
        if (error != 0 || window == 0) return false;
        XStoreName(display, window, "Splash Window");
        std::unique_ptr<CSplashTarget>& target = Targets()[this];
        if (target) X11UnregisterWindow(target->window);
        target.reset(new CSplashTarget(window));
        X11RegisterWindow(window, target.get());
        hWnd = window;
        XMapWindow(display, window);
        XFlush(display);
        return true;
    });
}
