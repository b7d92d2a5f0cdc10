// Bookkeeping of the picture windows that both back ends share.
#include "app/splash_wnd.h"

#include <algorithm>

// Holds plain pointers: an object must leave the list before it dies, or Route would read a dead
// one.
std::vector<CSplashWnd*> CSplashWnd::Instances;
CSplashWnd* CSplashWnd::Creating = nullptr;

CSplashWnd::CSplashWnd() : bitmapId(0), hBitmap(0), clientRect{0, 0, 0, 0}, hWnd(0) { Instances.push_back(this); }

CSplashWnd* CSplashWnd::Route(WindowHandle window) {
    // While set, Creating wins over the search by handle, whatever window is asked for.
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
