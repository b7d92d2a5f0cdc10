// The renderer of the saver: set up once after the context exists, then one Draw per frame.
// The saver runs rely on exactly this public surface; the members follow it.
#pragma once
#include <functional>

#include "base/holders.h"
#include "display/saver_wnd.h"

class CGLDrawer {
public:
    CGLDrawer();  // touches no OpenGL state
    virtual ~CGLDrawer();
    // Presents the "LOADING..." frame through the window, then loads everything.
    void Init(CSmartPtr<CSaverWnd>& window);
    // The same set-up with the present step supplied by the caller (offscreen renders).
    void InitWithPresenter(const std::function<void()>& present);
    bool Draw();
};
