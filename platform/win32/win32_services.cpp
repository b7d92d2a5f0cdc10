// The Win32 back end behind the platform interfaces: the record the program installs.
#include "platform/win32/win32_services.h"

// Gathers the addresses of the back end's service objects into one record and returns it by value.
// The record does not own them: copies share the same objects, and the accessors return
// references, so each pointer is set.
SPlatformServices Win32Services() {
    SPlatformServices services;
    services.clock = &PlatformClockSource();
    services.keyStore = &PlatformKeyStore();
    services.messageBox = &PlatformMessageBoxSink();
    services.resources = &PlatformResourceSource();
    services.audio = &PlatformAudioDeviceFactory();
    services.markers = &PlatformInstanceMarkers();
    services.pump = &PlatformMessagePump();
    services.pixels = &PlatformPixelMemory();
    services.systemSaver = &PlatformSystemSaver();
    services.modes = &PlatformDisplayModeSwitch();
    services.windows = &PlatformWindowSystem();
    services.dialogs = &PlatformDialogBox();
    return services;
}
