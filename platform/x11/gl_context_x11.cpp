// The GL context of a window through GLX. X fixes a window's visual when the window
// is made, so the window's creator picks a GL-capable visual; Init checks it and
// builds the context on it. hDC holds the drawable, hGLRC the GLXContext.
#include <GL/glx.h>

#include "display/gl_context.h"
#include "platform/x11/x11_display.h"
#include "platform/x11/x11_services.h"

bool CX11Windows::InitGL(CWinGLWrapper& self, WindowHandle window) {
    self.hWnd = window;
    Display* display = X11GetDisplay();
    if (!display || window == 0) return false;

    XWindowAttributes attributes;
    X11BeginErrorTrap();
    Status got = XGetWindowAttributes(display, window, &attributes);
    if (X11EndErrorTrap() != 0 || !got) return false;
    self.hDC = window;

    XVisualInfo templ;
    templ.visualid = XVisualIDFromVisual(attributes.visual);
    int count = 0;
    XVisualInfo* info = XGetVisualInfo(display, VisualIDMask, &templ, &count);
    if (!info || count < 1 || !X11VisualTakesGL(display, templ.visualid)) {
        if (info) XFree(info);
        ReleaseGL(self);
        return false;
    }
    X11BeginErrorTrap();
    GLXContext context = glXCreateContext(display, info, nullptr, True);
    XFree(info);
    if (X11EndErrorTrap() != 0 || !context) {
        if (context) glXDestroyContext(display, context);
        ReleaseGL(self);
        return false;
    }
    self.hGLRC = reinterpret_cast<uintptr_t>(context);
    X11BeginErrorTrap();
    Bool current = glXMakeCurrent(display, window, context);
    if (X11EndErrorTrap() != 0 || !current) {
        ReleaseGL(self);
        return false;
    }
    return true;
}

int CX11Windows::SwapGL(CWinGLWrapper& self) {
    Display* display = X11PeekDisplay();
    if (!display || self.hDC == 0) return 0;
    glXSwapBuffers(display, static_cast<GLXDrawable>(self.hDC));
    return 1;
}

int CX11Windows::ReleaseGL(CWinGLWrapper& self) {
    Display* display = X11PeekDisplay();
    if (self.hGLRC != 0) {
        if (display) {
            glXMakeCurrent(display, None, nullptr);
            glXDestroyContext(display, reinterpret_cast<GLXContext>(self.hGLRC));
        }
        self.hGLRC = 0;
    }
    // An X drawable needs no releasing; forgetting it is the whole step.
    int result = 0;
    if (self.hDC != 0) {
        self.hDC = 0;
        result = 1;
    }
    return result;
}
