// Gives a window a double-buffered RGBA OpenGL context with a depth buffer. The
// steps and their order are here; each step is the window system's
// (platform/window_system.h), whose handles the fields keep.
#pragma once
#include <cstdint>

#include "platform/handles.h"

class CWinGLWrapper {
public:
    CWinGLWrapper();
    virtual ~CWinGLWrapper();
    CWinGLWrapper(const CWinGLWrapper&) = delete;  // owns its context
    CWinGLWrapper& operator=(const CWinGLWrapper&) = delete;
    bool Init(WindowHandle window);  // trail frame "CWinGLWrapper::Init"
    int Swap();                      // glFlush, then swap buffers
    int Release();                   // context first, then the device context; repeatable

    DeviceContextHandle hDC;
    WindowHandle hWnd;
    GLContextHandle hGLRC;
};
