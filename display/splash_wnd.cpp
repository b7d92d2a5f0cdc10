// The picture window: the bookkeeping both back ends share; the window itself is
// the back end's (platform/window_system.h).
#include "display/splash_wnd.h"

#include <algorithm>

#include "base/trail.h"
#include "platform/window_system.h"

std::vector<CSplashWnd*> CSplashWnd::Instances;
CSplashWnd* CSplashWnd::Creating = nullptr;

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
    GetWindowSystem().DestroyPicture(*this);
}

bool CSplashWnd::Create(InstanceHandle instance, WindowHandle parent, int id) {
    CTrailFrame trail("CSplashWnd::Create");
    bitmapId = id;
    return GetWindowSystem().CreatePicture(*this, instance, parent);
}
