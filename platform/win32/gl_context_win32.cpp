// The saver window's WGL context: double-buffered RGBA with a depth buffer.
#include <windows.h>

#include <GL/gl.h>

#include "base/trail.h"
#include "display/gl_context.h"
#include "platform/win32/win32_handles.h"

namespace {
HDC Dc(uintptr_t h) { return reinterpret_cast<HDC>(h); }
HGLRC Rc(uintptr_t h) { return reinterpret_cast<HGLRC>(h); }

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

CWinGLWrapper::CWinGLWrapper() : hDC(0), hWnd(0), hGLRC(0) {}

CWinGLWrapper::~CWinGLWrapper() { Release(); }

bool CWinGLWrapper::Init(WindowHandle window) {
    return TrailFrame("CWinGLWrapper::Init", [&]() -> bool {
        hWnd = window;
        hDC = reinterpret_cast<uintptr_t>(GetDC(ToHwnd(window)));
        if (hDC == 0) return false;
        PIXELFORMATDESCRIPTOR pfd = PixelFormatRequest();
        int format = ChoosePixelFormat(Dc(hDC), &pfd);
        bool ok = format != 0 && SetPixelFormat(Dc(hDC), format, &pfd) != FALSE;
        if (ok) {
            hGLRC = reinterpret_cast<uintptr_t>(wglCreateContext(Dc(hDC)));
            ok = hGLRC != 0 && wglMakeCurrent(Dc(hDC), Rc(hGLRC)) != FALSE;
        }
        if (!ok) Release();
        return ok;
    });
}

int CWinGLWrapper::Swap() {
    glFlush();
    return SwapBuffers(Dc(hDC));
}

int CWinGLWrapper::Release() {
    int result = 0;
    // The context goes before the device context it was made for.
    if (hGLRC != 0) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(Rc(hGLRC));
        hGLRC = 0;
    }
    if (hDC != 0) {
        result = ReleaseDC(ToHwnd(hWnd), Dc(hDC));
        hDC = 0;
    }
    return result;
}
