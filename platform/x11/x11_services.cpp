// The X11 back end behind the platform interfaces, installed once at start-up.
#include "platform/x11/x11_services.h"

void InstallX11Services() {
    static CX11MessagePump pump;
    static CX11Markers markers;
    static CX11ModeSwitch modes;
    static CX11Windows windows;
    static CX11DialogBox dialogs;
    SetKeyStore(&PlatformKeyStore());
    SetMessageBoxSink(&PlatformMessageBoxSink());
    SetResourceSource(&PlatformResourceSource());
    SetAudioDeviceFactory(&PlatformAudioDeviceFactory());
    SetMessagePump(&pump);
    SetInstanceMarkers(&markers);
    SetDisplayModeSwitch(&modes);
    SetWindowSystem(&windows);
    SetDialogBox(&dialogs);
}
