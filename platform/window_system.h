// The windows of the program, made by the back end: the saver window, the black
// cover, the OpenGL context of a window and the picture window. The back end is given
// handles, sizes and a sink for each window's events, and hands back handles; what
// the windows are, the order of their steps and what their events mean are the
// core's (display/), which implements the sinks.
#pragma once
#include <cstdint>

#include "platform/handles.h"
#include "platform/saver_event.h"

struct SWindowSize {
    int32_t width;
    int32_t height;
};

// The saver window's events. The back end tells it every event of the window from
// its creation on (also from inside the calls that send them) and carries out the
// reaction it answers.
class CSaverEventSink {
public:
    virtual ~CSaverEventSink() {}
    virtual SSaverReaction OnSaverEvent(const SSaverEvent& event) = 0;
    // The drawing area has a new size (a borrowed window resized by its owner).
    virtual void OnSaverResized(SWindowSize size) = 0;
};

// The picture windows' events. Every picture window is told to the one sink given
// with it, which finds the picture that `window` belongs to (while a window is being
// made, the one being made). False: no picture has that window, and the event gets
// the system's default handling.
class CPictureEventSink {
public:
    virtual ~CPictureEventSink() {}
    // The window is being made, with this client area.
    virtual bool OnPictureCreated(WindowHandle window, SWindowSize client) = 0;
    // What to paint: `picture` copied at (0, 0), `size` pixels of it.
    virtual bool PictureToPaint(WindowHandle window, BitmapHandle* picture, SWindowSize* size) = 0;
    // Asked to close: true, and the back end destroys the window.
    virtual bool OnPictureCloseRequest(WindowHandle window) = 0;
    virtual bool OnPictureDestroyed(WindowHandle window) = 0;
};

class CWindowSystem {
public:
    virtual ~CWindowSystem() {}

    // The black cover over the primary display, shown. `window` is set when the
    // window exists.
    virtual bool CreateCover(InstanceHandle instance, WindowHandle* window) = 0;
    // Whatever `window` is (none, or already gone), nothing harmful happens.
    virtual void DestroyCover(WindowHandle window) = 0;

    // The saver window, shown in front with the focus (on X11 in a borrowed window,
    // the one to draw into). `events` takes its events; `window` is set as soon as
    // a window exists, even when a later step fails, and `size` is its drawing area.
    virtual bool CreateSaver(InstanceHandle instance, CSaverEventSink& events, WindowHandle* window,
                             SWindowSize* size) = 0;
    // After the window's context is released; the window's destroy event comes from here.
    virtual void DestroySaver(WindowHandle window) = 0;

    // The steps of a window's OpenGL context: 0 or false when a step fails.
    virtual DeviceContextHandle GetDeviceContext(WindowHandle window) = 0;
    // Chooses and sets a double-buffered RGBA format with a depth buffer.
    virtual bool SetGLPixelFormat(DeviceContextHandle dc) = 0;
    virtual GLContextHandle CreateGLContext(DeviceContextHandle dc) = 0;
    virtual bool MakeGLCurrent(DeviceContextHandle dc, GLContextHandle context) = 0;
    // No context current any more, then this one deleted.
    virtual void DeleteGLContext(GLContextHandle context) = 0;
    virtual int ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) = 0;
    virtual int SwapGLBuffers(DeviceContextHandle dc) = 0;  // after glFlush

    // A child window over the client area of `parent`, shown; `events` takes its
    // events from inside this call on. `window` is set when the window exists.
    virtual bool CreatePicture(InstanceHandle instance, WindowHandle parent, CPictureEventSink& events,
                               WindowHandle* window) = 0;
    // After the picture left CSplashWnd::Instances; nothing when `window` is gone.
    virtual void DestroyPicture(WindowHandle window) = 0;
    // Bitmap resource `id` scaled to `size`, for `window`; 0 when it cannot be loaded.
    virtual BitmapHandle LoadPicture(WindowHandle window, int id, SWindowSize size) = 0;
    virtual void FreePicture(BitmapHandle picture) = 0;  // 0 is harmless
};

// The installed window system; without one no window can be made.
CWindowSystem& GetWindowSystem();
void SetWindowSystem(CWindowSystem* windows);
