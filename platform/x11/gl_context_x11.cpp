// OpenGL through GLX: the visual a GL window needs, and the steps of a window's
// context. X fixes a window's visual when the window is made, so the window's
// creator picks a GL-capable visual (X11ChooseGLVisual) and the pixel-format step
// only checks it. The device context is the window itself, as a drawable.
#include <GL/glx.h>

#include "platform/x11/x11_display.h"
#include "platform/x11/x11_error_trap.h"
#include "platform/x11/x11_glx.h"
#include "platform/x11/x11_services.h"

XVisualInfo* X11ChooseGLVisual(Display* d, int screen) {
    // Depth of at least 16 bits: GLX prefers the deepest buffer it has, and a
    // shallower one still draws correctly.
    int attributes[] = {GLX_RGBA, GLX_DOUBLEBUFFER, GLX_RED_SIZE, 1, GLX_GREEN_SIZE, 1,
                        GLX_BLUE_SIZE, 1, GLX_DEPTH_SIZE, 16, None};
    return glXChooseVisual(d, screen, attributes);
}

bool X11VisualTakesGL(Display* d, VisualID visual) {
    XVisualInfo templ;
    templ.visualid = visual;
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(d, VisualIDMask, &templ, &count);
    if (!info) return false;
    bool ok = false;
    for (int i = 0; i < count && !ok; ++i) {
        int useGL = 0, rgba = 0, doubleBuffer = 0, depth = 0;
        if (glXGetConfig(d, &info[i], GLX_USE_GL, &useGL) != 0 || !useGL) continue;
        glXGetConfig(d, &info[i], GLX_RGBA, &rgba);
        glXGetConfig(d, &info[i], GLX_DOUBLEBUFFER, &doubleBuffer);
        glXGetConfig(d, &info[i], GLX_DEPTH_SIZE, &depth);
        ok = rgba && doubleBuffer && depth > 0;
    }
    XFree(info);
    return ok;
}

namespace {
// The visual of a window, asked of the server; false when the window is not there.
bool WindowVisual(Display* display, Window window, VisualID* visual) {
    XWindowAttributes attributes;
    X11BeginErrorTrap();
    Status got = XGetWindowAttributes(display, window, &attributes);
    if (X11EndErrorTrap() != 0 || !got) return false;
    *visual = XVisualIDFromVisual(attributes.visual);
    return true;
}
}  // namespace

DeviceContextHandle CX11Windows::GetDeviceContext(WindowHandle window) {
    Display* display = X11GetDisplay();
    VisualID visual;
    if (!display || window == 0 || !WindowVisual(display, window, &visual)) return 0;
    return window;
}

bool CX11Windows::SetGLPixelFormat(DeviceContextHandle dc) {
    Display* display = X11PeekDisplay();
    VisualID visual;
    return display && WindowVisual(display, dc, &visual) && X11VisualTakesGL(display, visual);
}

GLContextHandle CX11Windows::CreateGLContext(DeviceContextHandle dc) {
    Display* display = X11PeekDisplay();
    XVisualInfo templ;
    if (!display || !WindowVisual(display, dc, &templ.visualid)) return 0;
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &templ, &count);
    if (!info || count < 1) {
        if (info) XFree(info);
        return 0;
    }
    X11BeginErrorTrap();
    GLXContext context = glXCreateContext(display, info, nullptr, True);
    XFree(info);
    if (X11EndErrorTrap() != 0 || !context) {
        if (context) glXDestroyContext(display, context);
        return 0;
    }
    return reinterpret_cast<GLContextHandle>(context);
}

bool CX11Windows::MakeGLCurrent(DeviceContextHandle dc, GLContextHandle context) {
    Display* display = X11PeekDisplay();
    if (!display) return false;
    X11BeginErrorTrap();
    Bool current = glXMakeCurrent(display, static_cast<GLXDrawable>(dc), reinterpret_cast<GLXContext>(context));
    return X11EndErrorTrap() == 0 && current;
}

void CX11Windows::DeleteGLContext(GLContextHandle context) {
    Display* display = X11PeekDisplay();
    if (!display) return;
    glXMakeCurrent(display, None, nullptr);
    glXDestroyContext(display, reinterpret_cast<GLXContext>(context));
}

// An X drawable needs no releasing; forgetting it is the whole step.
int CX11Windows::ReleaseDeviceContext(WindowHandle, DeviceContextHandle) { return 1; }

int CX11Windows::SwapGLBuffers(DeviceContextHandle dc) {
    Display* display = X11PeekDisplay();
    if (!display || dc == 0) return 0;
    glXSwapBuffers(display, static_cast<GLXDrawable>(dc));
    return 1;
}
