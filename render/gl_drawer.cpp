// Placeholder drawer until the renderer lands: a cleared frame.
#include "render/gl_drawer.h"

#include "platform/gl.h"

CGLDrawer::CGLDrawer() {}
CGLDrawer::~CGLDrawer() {}

void CGLDrawer::Init(CSmartPtr<CSaverWnd>& window) {
    InitWithPresenter([&window] { window->Present(); });
}

void CGLDrawer::InitWithPresenter(const std::function<void()>& present) {
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    present();
}

bool CGLDrawer::Draw() {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}
