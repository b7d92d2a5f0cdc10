// The saver window, the cover window and the GL context: the trail frames and the
// order of the steps. Each step's system work is the back end's
// (platform/window_system.h); the saver window's events come back through its sink.
#include "base/trail.h"
#include "display/black_wnd.h"
#include "display/gl_context.h"
#include "display/saver_input.h"
#include "display/saver_wnd.h"
#include "platform/gl.h"
#include "platform/window_system.h"

CBlackWnd::CBlackWnd() : hWnd(0) {}

CBlackWnd::~CBlackWnd() { GetWindowSystem().DestroyCover(hWnd); }

bool CBlackWnd::Create(InstanceHandle instance) {
    CTrailFrame trail("CBlackWnd::Create");
    return GetWindowSystem().CreateCover(instance, &hWnd);
}

CWinGLWrapper::CWinGLWrapper() : hDC(0), hWnd(0), hGLRC(0) {}

CWinGLWrapper::~CWinGLWrapper() { Release(); }

bool CWinGLWrapper::Init(WindowHandle window) {
    CTrailFrame trail("CWinGLWrapper::Init");
    CWindowSystem& windows = GetWindowSystem();
    hWnd = window;
    hDC = windows.GetDeviceContext(window);
    if (hDC == 0) return false;  // nothing to release
    bool ok = windows.SetGLPixelFormat(hDC);
    if (ok) {
        hGLRC = windows.CreateGLContext(hDC);
        ok = hGLRC != 0 && windows.MakeGLCurrent(hDC, hGLRC);
    }
    if (!ok) Release();
    return ok;
}

int CWinGLWrapper::Swap() {
    glFlush();
    return GetWindowSystem().SwapGLBuffers(hDC);
}

int CWinGLWrapper::Release() {
    CWindowSystem& windows = GetWindowSystem();
    int result = 0;
    // The context goes before the device context it was made for.
    if (hGLRC != 0) {
        windows.DeleteGLContext(hGLRC);
        hGLRC = 0;
    }
    if (hDC != 0) {
        result = windows.ReleaseDeviceContext(hWnd, hDC);
        hDC = 0;
    }
    return result;
}

CSaverWnd::CSaverWnd() : hWnd(0) {}

CSaverWnd::~CSaverWnd() {
    // The context goes while its window still exists.
    glWrapper.Release();
    GetWindowSystem().DestroySaver(hWnd);
}

bool CSaverWnd::Create(InstanceHandle instance) {
    CTrailFrame trail("CSaverWnd::Create");
    SWindowSize size = {0, 0};
    if (!GetWindowSystem().CreateSaver(instance, events, &hWnd, &size)) return false;
    width = size.width;
    height = size.height;
    return glWrapper.Init(hWnd);
}

int CSaverWnd::Present() { return glWrapper.Swap(); }

SSaverReaction CSaverWnd::CEvents::OnSaverEvent(const SSaverEvent& event) { return SaverWindowReaction(event); }

void CSaverWnd::CEvents::OnSaverResized(SWindowSize size) {
    window.width = size.width;
    window.height = size.height;
}
