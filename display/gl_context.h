// Gives a window a double-buffered RGBA OpenGL context with a depth buffer.
// Fields are opaque to the core: Windows keeps HDC/HWND/HGLRC, X11 its own records.
#pragma once
#include <cstdint>

#include "platform/handles.h"

class CWinGLWrapper {
public:
    CWinGLWrapper();
    virtual ~CWinGLWrapper();
    bool Init(WindowHandle window);  // trail frame "CWinGLWrapper::Init"
    int Swap();                      // glFlush, then swap buffers
    int Release();                   // context first, then the device context; repeatable

    uintptr_t hDC;
    WindowHandle hWnd;
    uintptr_t hGLRC;
};
