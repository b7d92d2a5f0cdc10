// The Win32 back end's services and the record that lists them all. Only the
// program's entry and this back end's own files include this. Each class's methods,
// and the one object of it the program uses, are in the file of their subject
// (saver_wnd_win32.cpp ...).
#pragma once
#include <cstdint>

#include "platform/audio_device.h"
#include "platform/clock.h"
#include "platform/dialog_box.h"
#include "platform/display_mode.h"
#include "platform/instance_marker.h"
#include "platform/key_store.h"
#include "platform/message_box.h"
#include "platform/message_pump.h"
#include "platform/pixel_memory.h"
#include "platform/resource.h"
#include "platform/services.h"
#include "platform/system_saver.h"
#include "platform/window_system.h"

// The record of every service below, for InstallServices; WinMain installs it first.
SPlatformServices Win32Services();

// The pump, marker, window and dialog accessors return a function-local static, built on the first
// call and shared by later ones.
CClockSource& PlatformClockSource();
CKeyStore& PlatformKeyStore();
CMessageBoxSink& PlatformMessageBoxSink();
CResourceSource& PlatformResourceSource();
CAudioDeviceFactory& PlatformAudioDeviceFactory();
CMessagePump& PlatformMessagePump();
CPixelMemory& PlatformPixelMemory();
CSystemSaver& PlatformSystemSaver();
CInstanceMarkers& PlatformInstanceMarkers();
CDisplayModeSwitch& PlatformDisplayModeSwitch();
CWindowSystem& PlatformWindowSystem();
CDialogBox& PlatformDialogBox();

class CWin32MessagePump : public CMessagePump {
public:
    // Takes at most one message, without waiting, and dispatches it; false means the queue was
    // empty.
    bool PumpOne() override;
    // Removes nothing from the queue, and messages an earlier peek left there may not wake it, so
    // run PumpOne until false first.
    void Wait(unsigned milliseconds) override;
    void Sleep(unsigned milliseconds) override;
};

class CWin32PixelMemory : public CPixelMemory {
public:
    bool Allocate(int32_t width, int32_t height, uint32_t** bits, uintptr_t* handle) override;
    void Free(uintptr_t handle, uint32_t* bits) override;
};

class CWin32SystemSaver : public CSystemSaver {
public:
    void ChangePassword(WindowHandle owner) override;
    void VerifyPassword(WindowHandle owner) override;
    int SetScreenSaverRunning(int flag) override;
};

class CWin32Markers : public CInstanceMarkers {
public:
    // False only when the name already exists; the handle is stored then too and still needs
    // Close.
    bool Create(const char* name, uintptr_t* handle) override;
    void Close(uintptr_t handle) override;
};

class CWin32ModeSwitch : public CDisplayModeSwitch {
public:
    bool Set(int32_t width, int32_t height, int32_t depth) override;
    void Restore() override;
};

class CWin32Windows : public CWindowSystem {
public:
    bool CreateCover(InstanceHandle instance, WindowHandle* window) override;
    void DestroyCover(WindowHandle window) override;
    // The sink is stored before CreateWindowExA, which sends WM_CREATE from inside. The class
    // stays registered, so a second call in the process returns false and leaves window and size
    // untouched.
    bool CreateSaver(InstanceHandle instance, CSaverEventSink& events, WindowHandle* window,
                     SWindowSize* size) override;
    // The sink is cleared after DestroyWindow, so it still receives WM_DESTROY.
    void DestroySaver(WindowHandle window) override;
    DeviceContextHandle GetDeviceContext(WindowHandle window) override;
    bool SetGLPixelFormat(DeviceContextHandle dc) override;
    GLContextHandle CreateGLContext(DeviceContextHandle dc) override;
    bool MakeGLCurrent(DeviceContextHandle dc, GLContextHandle context) override;
    void DeleteGLContext(GLContextHandle context) override;
    int ReleaseDeviceContext(WindowHandle window, DeviceContextHandle dc) override;
    int SwapGLBuffers(DeviceContextHandle dc) override;
    // Later calls reuse the registered class, and the sink given last serves every picture window.
    bool CreatePicture(InstanceHandle instance, WindowHandle parent, CPictureEventSink& events,
                       WindowHandle* window) override;
    void DestroyPicture(WindowHandle window) override;
    // Ignores the window. Scaling happens here because painting copies the bitmap pixel for pixel.
    BitmapHandle LoadPicture(WindowHandle window, int id, SWindowSize size) override;
    void FreePicture(BitmapHandle picture) override;
};

class CWin32DialogBox : public CDialogBox {
public:
    uintptr_t LoadAppIcon(InstanceHandle instance) override;
    // Blocks until the dialog ends, so its run record can live on this call's stack. Gives IDOK,
    // IDCANCEL, or -1 when the dialog cannot be created.
    int RunModal(const SDialogSetup& setup, CDialogEvents& events) override;
    // Does nothing when the program's path cannot be read.
    void OpenHelp() override;
};
