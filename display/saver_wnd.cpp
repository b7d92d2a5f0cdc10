// The saver window, the cover window and the GL context. Their system work is the back end's
// (platform/window_system.h); the trail frames and the order of the steps are here.
#include "base/trail.h"
#include "display/black_wnd.h"
#include "display/gl_context.h"
#include "display/saver_wnd.h"
#include "platform/gl.h"
#include "platform/window_system.h"

CBlackWnd::CBlackWnd() : hWnd(0) {}

CBlackWnd::~CBlackWnd() { GetWindowSystem().DestroyCover(*this); }

bool CBlackWnd::Create(InstanceHandle instance) {
    CTrailFrame trail("CBlackWnd::Create");
    return GetWindowSystem().CreateCover(*this, instance);
}

CWinGLWrapper::CWinGLWrapper() : hDC(0), hWnd(0), hGLRC(0) {}

CWinGLWrapper::~CWinGLWrapper() { Release(); }

bool CWinGLWrapper::Init(WindowHandle window) {
    CTrailFrame trail("CWinGLWrapper::Init");
    return GetWindowSystem().InitGL(*this, window);
}

int CWinGLWrapper::Swap() {
    glFlush();
    return GetWindowSystem().SwapGL(*this);
}

int CWinGLWrapper::Release() { return GetWindowSystem().ReleaseGL(*this); }

CSaverWnd::CSaverWnd() : hWnd(0) {}

CSaverWnd::~CSaverWnd() {
    // The context goes while its window still exists.
    glWrapper.Release();
    GetWindowSystem().DestroySaver(*this);
}

bool CSaverWnd::Create(InstanceHandle instance) {
    CTrailFrame trail("CSaverWnd::Create");
    return GetWindowSystem().CreateSaver(*this, instance);
}

int CSaverWnd::Present() { return glWrapper.Swap(); }
