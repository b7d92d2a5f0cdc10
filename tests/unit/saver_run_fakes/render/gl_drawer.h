// Stand-in for the drawer's header in the saver run test: only the surface the
// saver run uses, so the test does not depend on the drawer's members.
#pragma once
#include <functional>

#include "base/holders.h"
#include "display/saver_wnd.h"

class CGLDrawer {
public:
    CGLDrawer();
    virtual ~CGLDrawer();
    void Reshape(int width, int height);
    void Init(CSmartPtr<CSaverWnd>& window);
    void InitWithPresenter(const std::function<void()>& present);
    bool Draw();
};
