// The steps of a window's WGL context: the device context, the pixel format
// (double-buffered RGBA with a depth buffer), the context and making it current.
#include <windows.h>

#include <GL/gl.h>

#include "platform/win32/win32_handles.h"
#include "platform/win32/win32_services.h"

namespace {
HDC Dc(DeviceContextHandle h) { return reinterpret_cast<HDC>(h); }
HGLRC Rc(GLContextHandle h) { return reinterpret_cast<HGLRC>(h); }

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

DeviceContextHandle CWin32Windows::GetDeviceContext(WindowHandle window) {
    return reinterpret_cast<DeviceContextHandle>(GetDC(ToHwnd(window)));
}

bool CWin32Windows::SetGLPixelFormat(DeviceContextHandle dc) {
    PIXELFORMATDESCRIPTOR pfd = PixelFormatRequest();
    int format = ChoosePixelFormat(Dc(dc), &pfd);
    return format != 0 && SetPixelFormat(Dc(dc), format, &pfd) != FALSE;
}

GLContextHandle CWin32Windows::CreateGLContext(DeviceContextHandle dc) {
    return reinterpret_cast<GLContextHandle>(wglCreateContext(Dc(dc)));
}

bool CWin32Windows::MakeGLCurrent(DeviceContextHandle dc, GLContextHandle context) {
    return wglMakeCurrent(Dc(dc), Rc(context)) != FALSE;
}

void CWin32Windows::DeleteGLContext(GLContextHandle context) {
    wglMakeCurrent(nullptr, nullptr);
    wglDeleteContext(Rc(context));
}

int CWin32Windows::ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) {
    return ReleaseDC(ToHwnd(window), Dc(dc));
}

int CWin32Windows::SwapGLBuffers(DeviceContextHandle dc) { return SwapBuffers(Dc(dc)); }
