// The picture window: its bookkeeping, the routing of its events to the right
// object and what each event does. The window itself is the back end's
// (platform/window_system.h).
#include "display/splash_wnd.h"

#include <algorithm>

#include "base/settings.h"
#include "base/trail.h"
#include "platform/window_system.h"

std::vector<CSplashWnd*> CSplashWnd::Instances;
CSplashWnd* CSplashWnd::Creating = nullptr;

namespace {
// The events of every picture window: each goes to the object Route finds.
class CPictureEvents : public CPictureEventSink {
public:
    bool OnPictureCreated(WindowHandle window, SWindowSize client) override {
        CSplashWnd* self = CSplashWnd::Route(window);
        if (!self) return false;
        self->clientRect = {0, 0, client.width, client.height};
        // Loaded at the client size: the picture is scaled to fill the window.
        self->hBitmap = GetWindowSystem().LoadPicture(window, self->bitmapId, client);
        return true;
    }
    bool PictureToPaint(WindowHandle window, BitmapHandle* picture, SWindowSize* size) override {
        CSplashWnd* self = CSplashWnd::Route(window);
        if (!self) return false;
        *picture = self->hBitmap;
        *size = {self->clientRect.right - self->clientRect.left, self->clientRect.bottom - self->clientRect.top};
        return true;
    }
    bool OnPictureCloseRequest(WindowHandle window) override { return CSplashWnd::Route(window) != nullptr; }
    bool OnPictureDestroyed(WindowHandle window) override {
        CSplashWnd* self = CSplashWnd::Route(window);
        if (!self) return false;
        GetWindowSystem().FreePicture(self->hBitmap);
        self->hBitmap = 0;
        // The preview's loop ends with its window.
        KeepRunning = 0;
        return true;
    }
} pictureEvents;
}  // namespace

CSplashWnd::CSplashWnd() : bitmapId(0), hBitmap(0), clientRect{0, 0, 0, 0}, hWnd(0) { Instances.push_back(this); }

CSplashWnd* CSplashWnd::Route(WindowHandle window) {
    if (Creating) return Creating;
    for (CSplashWnd* s : Instances) {
        if (s->hWnd != 0 && s->hWnd == window) return s;
    }
    return nullptr;
}

void CSplashWnd::LeaveInstances() {
    auto it = std::find(Instances.begin(), Instances.end(), this);
    if (it != Instances.end()) Instances.erase(it);
}

CSplashWnd::~CSplashWnd() {
    // Out of Instances first: a late destroy notice then finds no object.
    LeaveInstances();
    GetWindowSystem().DestroyPicture(hWnd);
}

bool CSplashWnd::Create(InstanceHandle instance, WindowHandle parent, int id) {
    CTrailFrame trail("CSplashWnd::Create");
    bitmapId = id;
    // Every event sent while the window is being made is this object's: its
    // handle is not known before the window exists.
    // Cleared on every way out, a failure passing through included, so no later
    // event reaches an object that may be gone.
    struct SClearCreating {
        ~SClearCreating() { Creating = nullptr; }
    } clear;
    Creating = this;
    return GetWindowSystem().CreatePicture(instance, parent, pictureEvents, &hWnd);
}
