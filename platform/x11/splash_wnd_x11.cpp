// The picture window on X11: a child that fills the given parent window with the
// preview picture scaled to its size, repainted on every expose. The preview loop
// ends when the window goes with its parent.
#include <cstdlib>
#include <map>
#include <memory>

#include "display/splash_wnd.h"
#include "base/settings.h"
#include "platform/x11/preview_picture.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_services.h"

namespace {
// The picture as an image of the window's visual; null when the visual is not
// a true-colour one (the window then keeps its black background).
XImage* MakeImage(Display* display, Visual* visual, int depth, const SRgbImage& picture) {
    if (visual->c_class != TrueColor || picture.width < 1 || depth < 15) return nullptr;
    char* pixels = static_cast<char*>(std::calloc(static_cast<size_t>(picture.width) * picture.height, 4));
    if (!pixels) return nullptr;
    XImage* image = XCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, 0, pixels,
                                 static_cast<unsigned>(picture.width), static_cast<unsigned>(picture.height), 32, 0);
    if (!image) {
        std::free(pixels);
        return nullptr;
    }
    // Each channel placed by the visual's own mask.
    auto place = [](unsigned long mask, uint8_t value) {
        if (mask == 0) return 0ul;
        int shift = 0, bits = 0;
        while (!((mask >> shift) & 1)) ++shift;
        while ((mask >> (shift + bits)) & 1) ++bits;
        unsigned long v = bits >= 8 ? static_cast<unsigned long>(value) << (bits - 8) : value >> (8 - bits);
        return (v << shift) & mask;
    };
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            const uint8_t* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
            XPutPixel(image, x, y, place(visual->red_mask, p[0]) | place(visual->green_mask, p[1]) |
                                       place(visual->blue_mask, p[2]));
        }
    return image;
}

class CSplashTarget : public CX11EventTarget {
public:
    explicit CSplashTarget(Window w) : window(w) {}
    ~CSplashTarget() override {
        if (image) XDestroyImage(image);
        Display* display = X11PeekDisplay();
        if (gc && display) XFreeGC(display, gc);
    }
    void OnXEvent(const XEvent& event) override {
        if (event.type == Expose && event.xexpose.window == window && image && gc) {
            Display* display = X11PeekDisplay();
            const XExposeEvent& e = event.xexpose;
            XPutImage(display, window, gc, image, e.x, e.y, e.x, e.y, static_cast<unsigned>(e.width),
                      static_cast<unsigned>(e.height));
            XFlush(display);
            return;
        }
        if (event.type != DestroyNotify || event.xdestroywindow.window != window) return;
        CSplashWnd* self = CSplashWnd::Route(window);
        if (!self) return;
        self->hWnd = 0;
        KeepRunning = 0;
    }
    void OnPostedClose() override {}
    Window window;
    XImage* image = nullptr;
    GC gc = nullptr;
};

// Registrations by window; hWnd is cleared once the window is gone, so the
// window id is kept here for the unregistering.
std::map<const CSplashWnd*, std::unique_ptr<CSplashTarget>>& Targets() {
    static std::map<const CSplashWnd*, std::unique_ptr<CSplashTarget>> all;
    return all;
}
}  // namespace

void CX11Windows::DestroyPicture(CSplashWnd& self) {
    Display* display = X11PeekDisplay();
    auto it = Targets().find(&self);
    if (it == Targets().end()) return;
    if (display && self.hWnd != 0) {
        X11BeginErrorTrap();
        XDestroyWindow(display, static_cast<Window>(self.hWnd));
        X11EndErrorTrap();
    }
    X11UnregisterWindow(it->second->window);
    Targets().erase(it);
}

bool CX11Windows::CreatePicture(CSplashWnd& self, InstanceHandle, WindowHandle parent) {
    Display* display = X11GetDisplay();
    if (!display || parent == 0) return false;
    XWindowAttributes attributes;
    X11BeginErrorTrap();
    Status got = XGetWindowAttributes(display, static_cast<Window>(parent), &attributes);
    if (X11EndErrorTrap() != 0 || !got) return false;
    self.clientRect = {0, 0, attributes.width, attributes.height};
    XSetWindowAttributes set = {};
    set.background_pixel = BlackPixel(display, DefaultScreen(display));
    set.event_mask = StructureNotifyMask | ExposureMask;
    CSplashWnd::Creating = &self;
    X11BeginErrorTrap();
    Window window = XCreateWindow(display, static_cast<Window>(parent), 0, 0, attributes.width,
                                  attributes.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWBackPixel | CWEventMask, &set);
    int error = X11EndErrorTrap();
    CSplashWnd::Creating = nullptr;
    if (error != 0 || window == 0) return false;
    XStoreName(display, window, "Splash Window");
    std::unique_ptr<CSplashTarget>& target = Targets()[&self];
    if (target) X11UnregisterWindow(target->window);
    target.reset(new CSplashTarget(window));
    // The picture scaled to the window once, as the Windows loader does.
    SRgbImage picture;
    if (attributes.width > 0 && attributes.height > 0 && LoadPreviewPicture(&picture)) {
        target->image = MakeImage(display, attributes.visual, attributes.depth,
                                  ScaleImage(picture, attributes.width, attributes.height));
        if (target->image) target->gc = XCreateGC(display, window, 0, nullptr);
    }
    self.hBitmap = target->image ? 1 : 0;
    X11RegisterWindow(window, target.get());
    self.hWnd = window;
    XMapWindow(display, window);
    XFlush(display);
    return true;
}
