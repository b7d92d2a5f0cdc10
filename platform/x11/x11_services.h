// The X11 back end's services and the record that lists them all. Only the program's
// entry and this back end's own files and tests include this. Each class's methods,
// and the one object of it the program uses, are in the file of their subject
// (saver_wnd_x11.cpp ...).
#pragma once
#include <X11/extensions/randr.h>

#include <cstdint>

#include "platform/audio_device.h"
#include "platform/dialog_box.h"
#include "platform/gl_framebuffers.h"
#include "platform/display_mode.h"
#include "platform/instance_marker.h"
#include "platform/key_store.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "platform/resource.h"
#include "platform/services.h"
#include "platform/window_system.h"

// The record of every service below, for InstallServices. The clock, pixel memory
// and system screen-saver services stay the portable ones. In a daemon's window
// (embedded) nobody watches for a box: the fatal report goes to standard error.
SPlatformServices X11Services(bool embedded);

CKeyStore& PlatformKeyStore();
CMessageBoxSink& PlatformMessageBoxSink();
CResourceSource& PlatformResourceSource();
CAudioDeviceFactory& PlatformAudioDeviceFactory();
CMessagePump& PlatformMessagePump();
CInstanceMarkers& PlatformInstanceMarkers();
CDisplayModeSwitch& PlatformDisplayModeSwitch();
CWindowSystem& PlatformWindowSystem();
CDialogBox& PlatformDialogBox();
// Straight from the GL library the program links (GLX, or OSMesa for offscreen tools).
CGLFramebuffers& PlatformGLFramebuffers();

class CX11MessagePump : public CMessagePump {
public:
    bool PumpOne() override;
    void Wait(unsigned milliseconds) override;
    void Sleep(unsigned milliseconds) override;
};

class CX11Markers : public CInstanceMarkers {
public:
    bool Create(const char* name, uintptr_t* handle) override;
    void Close(uintptr_t handle) override;
};

// Remembers the size and rotation it switched away from, and while a switch is in
// force it is listed on the run's teardown (x11_teardown.h).
class CX11ModeSwitch : public CDisplayModeSwitch {
public:
    bool Set(int32_t width, int32_t height, int32_t depth) override;
    void Restore() override;

private:
    void PutBack();
    bool switched = false;
    SizeID savedSize = 0;
    Rotation savedRotation = RR_Rotate_0;
    unsigned undo = 0;  // the teardown's entry while switched
};

class CX11Windows : public CWindowSystem {
public:
    bool CreateCover(InstanceHandle instance, WindowHandle* window) override;
    void DestroyCover(WindowHandle window) override;
    bool CreateSaver(InstanceHandle instance, CSaverEventSink& events, WindowHandle* window,
                     SWindowSize* size) override;
    void DestroySaver(WindowHandle window) override;
    DeviceContextHandle GetDeviceContext(WindowHandle window) override;
    bool SetGLPixelFormat(DeviceContextHandle dc) override;
    GLContextHandle CreateGLContext(DeviceContextHandle dc) override;
    bool MakeGLCurrent(DeviceContextHandle dc, GLContextHandle context) override;
    void DeleteGLContext(GLContextHandle context) override;
    int ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) override;
    int SwapGLBuffers(DeviceContextHandle dc) override;
    bool CreatePicture(InstanceHandle instance, WindowHandle parent, CPictureEventSink& events,
                       WindowHandle* window) override;
    void DestroyPicture(WindowHandle window) override;
    BitmapHandle LoadPicture(WindowHandle window, int id, SWindowSize size) override;
    void FreePicture(BitmapHandle picture) override;
};

class CX11DialogBox : public CDialogBox {
public:
    // The Linux program has no icon resources; the window manager shows its own.
    uintptr_t LoadAppIcon(InstanceHandle) override { return 0; }
    int RunModal(const SDialogSetup& setup, CDialogEvents& events) override;
    void OpenHelp() override;
};
