// The picture window on X11: a child that fills the given parent window, whose events
// go to the core's sink. The picture is the preview bitmap scaled to the window's
// size, put on every expose. The preview loop ends when the window goes with its
// parent.
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/x11/preview_picture.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_error_trap.h"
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

// A loaded picture: the image and what puts it on the window.
struct SPicture {
    XImage* image = nullptr;
    GC gc = nullptr;
};

// Every picture loaded and not yet freed. A picture whose window is destroyed with
// its object gone (so the core never hears of it) is freed with the window.
std::map<SPicture*, Window>& Pictures() {
    static std::map<SPicture*, Window> all;
    return all;
}

void Free(SPicture* picture) {
    if (picture->image) XDestroyImage(picture->image);
    Display* display = X11PeekDisplay();
    if (picture->gc && display) XFreeGC(display, picture->gc);
    delete picture;
}

class CSplashTarget : public CX11EventTarget {
public:
    CSplashTarget(Window w, CPictureEventSink& events) : window(w), events(events) {}
    void OnXEvent(const XEvent& event) override {
        if (event.type == Expose && event.xexpose.window == window) {
            BitmapHandle handle = 0;
            SWindowSize size = {0, 0};
            if (!events.PictureToPaint(window, &handle, &size) || handle == 0) return;
            SPicture* picture = reinterpret_cast<SPicture*>(handle);
            Display* display = X11PeekDisplay();
            const XExposeEvent& e = event.xexpose;
            XPutImage(display, window, picture->gc, picture->image, e.x, e.y, e.x, e.y,
                      static_cast<unsigned>(e.width), static_cast<unsigned>(e.height));
            XFlush(display);
            return;
        }
        if (event.type != DestroyNotify || event.xdestroywindow.window != window) return;
        gone = true;
        events.OnPictureDestroyed(window);
    }
    void OnPostedClose() override {}
    Window window;
    CPictureEventSink& events;
    bool gone = false;  // destroyed with its parent
};

// The registrations, by window.
std::map<Window, std::unique_ptr<CSplashTarget>>& Targets() {
    static std::map<Window, std::unique_ptr<CSplashTarget>> all;
    return all;
}
}  // namespace

void CX11Windows::DestroyPicture(WindowHandle handle) {
    auto it = Targets().find(static_cast<Window>(handle));
    if (handle == 0 || it == Targets().end()) return;
    Display* display = X11PeekDisplay();
    Window window = it->first;
    if (display && !it->second->gone) {
        X11BeginErrorTrap();
        XDestroyWindow(display, window);
        X11EndErrorTrap();
    }
    X11UnregisterWindow(window);
    Targets().erase(it);
    for (auto p = Pictures().begin(); p != Pictures().end();) {
        if (p->second == window) {
            Free(p->first);
            p = Pictures().erase(p);
        } else {
            ++p;
        }
    }
}

bool CX11Windows::CreatePicture(InstanceHandle, WindowHandle parent, CPictureEventSink& events,
                                WindowHandle* handle) {
    Display* display = X11GetDisplay();
    if (!display || parent == 0) return false;
    XWindowAttributes attributes;
    X11BeginErrorTrap();
    Status got = XGetWindowAttributes(display, static_cast<Window>(parent), &attributes);
    if (X11EndErrorTrap() != 0 || !got) return false;
    XSetWindowAttributes set = {};
    set.background_pixel = BlackPixel(display, DefaultScreen(display));
    set.event_mask = StructureNotifyMask | ExposureMask;
    X11BeginErrorTrap();
    Window window = XCreateWindow(display, static_cast<Window>(parent), 0, 0, attributes.width,
                                  attributes.height, 0, CopyFromParent, InputOutput, CopyFromParent,
                                  CWBackPixel | CWEventMask, &set);
    if (X11EndErrorTrap() != 0 || window == 0) return false;
    *handle = window;
    XStoreName(display, window, "Splash Window");
    // What a Windows window hears at its creation: it loads its picture then.
    events.OnPictureCreated(window, SWindowSize{attributes.width, attributes.height});
    std::unique_ptr<CSplashTarget>& target = Targets()[window];
    target.reset(new CSplashTarget(window, events));
    X11RegisterWindow(window, target.get());
    XMapWindow(display, window);
    XFlush(display);
    return true;
}

BitmapHandle CX11Windows::LoadPicture(WindowHandle handle, int, SWindowSize size) {
    // The Linux program has one picture, the preview bitmap linked in beside the
    // pack; it is scaled once to the window, as the Windows loader does.
    Display* display = X11PeekDisplay();
    Window window = static_cast<Window>(handle);
    if (!display || size.width <= 0 || size.height <= 0) return 0;
    XWindowAttributes attributes;
    X11BeginErrorTrap();
    Status got = XGetWindowAttributes(display, window, &attributes);
    if (X11EndErrorTrap() != 0 || !got) return 0;
    SRgbImage picture;
    if (!LoadPreviewPicture(&picture)) return 0;
    XImage* image = MakeImage(display, attributes.visual, attributes.depth, ScaleImage(picture, size.width, size.height));
    if (!image) return 0;
    SPicture* loaded = new SPicture;
    loaded->image = image;
    loaded->gc = XCreateGC(display, window, 0, nullptr);
    Pictures()[loaded] = window;
    return reinterpret_cast<BitmapHandle>(loaded);
}

void CX11Windows::FreePicture(BitmapHandle handle) {
    auto it = Pictures().find(reinterpret_cast<SPicture*>(handle));
    if (it == Pictures().end()) return;
    Free(it->first);
    Pictures().erase(it);
}
