// The saver window's WGL context: double-buffered RGBA with a depth buffer.
#include <windows.h>

#include <GL/gl.h>

#include "display/gl_context.h"
#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {
HDC Dc(uintptr_t h) { return reinterpret_cast<HDC>(h); }
HGLRC Rc(uintptr_t h) { return reinterpret_cast<HGLRC>(h); }

// This is a wish, not a demand: ChoosePixelFormat picks the nearest format the device offers.
PIXELFORMATDESCRIPTOR PixelFormatRequest() {
    PIXELFORMATDESCRIPTOR pfd;
    ZeroMemory(&pfd, sizeof(pfd));
    pfd.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    pfd.nVersion = 1;
    pfd.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    pfd.iPixelType = PFD_TYPE_RGBA;
    pfd.cColorBits = 24;
    // No alpha, accumulation or stencil planes; the system may give fewer depth bits.
    pfd.cDepthBits = 32;
    pfd.iLayerType = PFD_MAIN_PLANE;
    return pfd;
}
}  // namespace

static_assert(sizeof(PIXELFORMATDESCRIPTOR) == 40, "pixel format request is 40 bytes");

// The order is fixed: the pixel format must be on the device context before wglCreateContext, and
// the context must be current before GL calls work. A window's pixel format can be set only once,
// so a second try needs a new window.
bool CWin32Windows::InitGL(CWinGLWrapper& self, WindowHandle window) {
    self.hWnd = window;
    self.hDC = reinterpret_cast<uintptr_t>(GetDC(ToHwnd(window)));
    if (self.hDC == 0) return false;
    PIXELFORMATDESCRIPTOR pfd = PixelFormatRequest();
    int format = ChoosePixelFormat(Dc(self.hDC), &pfd);
    bool ok = format != 0 && SetPixelFormat(Dc(self.hDC), format, &pfd) != FALSE;
    if (ok) {
        self.hGLRC = reinterpret_cast<uintptr_t>(wglCreateContext(Dc(self.hDC)));
        ok = self.hGLRC != 0 && wglMakeCurrent(Dc(self.hDC), Rc(self.hGLRC)) != FALSE;
    }
    // Undoes whichever steps succeeded, so a failed call leaves both hDC and hGLRC at 0.
    if (!ok) ReleaseGL(self);
    return ok;
}

int CWin32Windows::SwapGL(CWinGLWrapper& self) { return SwapBuffers(Dc(self.hDC)); }

// Each handle is zeroed once released, which makes a second call harmless; that call returns 0.
// Otherwise the result is that of ReleaseDC, not of the context's deletion.
int CWin32Windows::ReleaseGL(CWinGLWrapper& self) {
    int result = 0;
    // The context goes before the device context it was made for.
    if (self.hGLRC != 0) {
        // Detaches the context from this thread before it is deleted.
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(Rc(self.hGLRC));
        self.hGLRC = 0;
    }
    if (self.hDC != 0) {
        result = ReleaseDC(ToHwnd(self.hWnd), Dc(self.hDC));
        self.hDC = 0;
    }
    return result;
}
