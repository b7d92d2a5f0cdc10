// The full-screen topmost saver window with its OpenGL context.
#pragma once
#include "display/gl_context.h"
#include "platform/handles.h"

class CSaverWnd {
public:
    CSaverWnd();
    virtual ~CSaverWnd();
    bool Create(InstanceHandle instance);  // trail frame "CSaverWnd::Create"
    int Present();                         // glWrapper.Swap()

    CWinGLWrapper glWrapper;
    WindowHandle hWnd;
    // Drawing area in pixels: set by Create, kept up to date by the back end.
    int width = 0;
    int height = 0;
};
