// The GL-capable visuals of GLX (gl_context_x11.cpp).
#pragma once
#include <X11/Xlib.h>
#include <X11/Xutil.h>

// A double-buffered RGBA visual with a depth buffer (caller frees with XFree), or null.
XVisualInfo* X11ChooseGLVisual(Display* display, int screen);
// Whether windows of this visual can take such a context.
bool X11VisualTakesGL(Display* display, VisualID visual);
