// The windows of the program, made by the back end: the saver window, the black
// cover, the GL context of a window and the picture window. The classes and their
// fields are the core's (display/); the back end does each one's system work.
#pragma once
#include "platform/handles.h"

class CBlackWnd;
class CSaverWnd;
class CSplashWnd;
class CWinGLWrapper;

class CWindowSystem {
public:
    virtual ~CWindowSystem() {}
    // Each Create returns true when the window exists (and, for the saver window, when
    // its GL context is current too); a window that exists stays in the object's hWnd
    // even when a later step failed, and Destroy removes it.
    virtual bool CreateCover(CBlackWnd& cover, InstanceHandle instance) = 0;
    virtual void DestroyCover(CBlackWnd& cover) = 0;
    // Runs the window's creation event; reacts to its events from then on.
    virtual bool CreateSaver(CSaverWnd& window, InstanceHandle instance) = 0;
    // After the context is released; the window's destroy event runs here.
    virtual void DestroySaver(CSaverWnd& window) = 0;
    virtual bool InitGL(CWinGLWrapper& context, WindowHandle window) = 0;
    virtual int SwapGL(CWinGLWrapper& context) = 0;  // after glFlush
    virtual int ReleaseGL(CWinGLWrapper& context) = 0;
    virtual bool CreatePicture(CSplashWnd& picture, InstanceHandle instance, WindowHandle parent) = 0;
    // After the picture left CSplashWnd::Instances.
    virtual void DestroyPicture(CSplashWnd& picture) = 0;
};

// The installed window system; without one no window can be made.
CWindowSystem& GetWindowSystem();
void SetWindowSystem(CWindowSystem* windows);
