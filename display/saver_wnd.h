// The full-screen topmost saver window with its OpenGL context.
#pragma once
#include "display/gl_context.h"
#include "platform/handles.h"
#include "platform/window_system.h"

class CSaverWnd {
public:
    CSaverWnd();
    virtual ~CSaverWnd();
    CSaverWnd(const CSaverWnd&) = delete;  // its events are told to this object
    CSaverWnd& operator=(const CSaverWnd&) = delete;
    bool Create(InstanceHandle instance);  // trail frame "CSaverWnd::Create"
    int Present();                         // glWrapper.Swap()

    CWinGLWrapper glWrapper;
    WindowHandle hWnd;
    // Drawing area in pixels: set by Create, followed when the window system says it changed.
    int width = 0;
    int height = 0;

private:
    // What the window's events are told to: the input rules of saver_input.h, and
    // the new size of a borrowed window.
    class CEvents : public CSaverEventSink {
    public:
        explicit CEvents(CSaverWnd& window) : window(window) {}
        SSaverReaction OnSaverEvent(const SSaverEvent& event) override;
        void OnSaverResized(SWindowSize size) override;

    private:
        CSaverWnd& window;
    };
    CEvents events{*this};
};
