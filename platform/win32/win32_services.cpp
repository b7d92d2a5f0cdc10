// The Win32 back end behind the platform interfaces, installed once at start-up.
#include "platform/win32/win32_services.h"

void InstallWin32Services() {
    static CWin32MessagePump pump;
    static CWin32PixelMemory pixels;
    static CWin32SystemSaver systemSaver;
    static CWin32Markers markers;
    static CWin32ModeSwitch modes;
    static CWin32Windows windows;
    static CWin32DialogBox dialogs;
    SetClockSource(&PlatformClockSource());
    SetKeyStore(&PlatformKeyStore());
    SetMessageBoxSink(&PlatformMessageBoxSink());
    SetResourceSource(&PlatformResourceSource());
    SetAudioDeviceFactory(&PlatformAudioDeviceFactory());
    SetMessagePump(&pump);
    SetPixelMemory(&pixels);
    SetSystemSaver(&systemSaver);
    SetInstanceMarkers(&markers);
    SetDisplayModeSwitch(&modes);
    SetWindowSystem(&windows);
    SetDialogBox(&dialogs);
}
