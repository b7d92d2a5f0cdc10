// The still picture window: a child that fills its parent's client area with a
// bitmap resource. The preview mode and the settings dialog use it.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/handles.h"
#include "platform/window_system.h"

struct SClientRect {
    int32_t left, top, right, bottom;
};

class CSplashWnd {
public:
    CSplashWnd();           // joins Instances
    virtual ~CSplashWnd();  // leaves Instances, then destroys a window still there
    CSplashWnd(const CSplashWnd&) = delete;  // Instances holds its address
    CSplashWnd& operator=(const CSplashWnd&) = delete;
    // Trail frame "CSplashWnd::Create"; true when the window exists.
    bool Create(InstanceHandle instance, WindowHandle parent, int bitmapId);

    // The object that gets a message for `window`: the one being created, else the
    // first live object showing that window; none means default processing.
    static CSplashWnd* Route(WindowHandle window);

    int bitmapId;
    BitmapHandle hBitmap;
    SClientRect clientRect;
    WindowHandle hWnd;

    // Live objects in order of construction, and the one whose window is being
    // created (its hWnd is not known yet while creation messages arrive).
    static std::vector<CSplashWnd*> Instances;
    static CSplashWnd* Creating;

protected:
    void LeaveInstances();
};
