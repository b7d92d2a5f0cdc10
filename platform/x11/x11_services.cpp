// The X11 back end behind the platform interfaces: the record the program installs.
#include "platform/linux/stderr_report.h"
#include "platform/x11/x11_services.h"

// The record holds plain pointers to objects it does not own, so these must outlive it. Only the
// message box depends on embedded; a field not assigned here keeps what SPlatformServices gives it
// at construction.
SPlatformServices X11Services(bool embedded) {
    SPlatformServices services;
    services.keyStore = &PlatformKeyStore();
    services.messageBox = embedded ? &StderrReportSink() : &PlatformMessageBoxSink();
    services.resources = &PlatformResourceSource();
    services.audio = &PlatformAudioDeviceFactory();
    services.markers = &PlatformInstanceMarkers();
    services.pump = &PlatformMessagePump();
    services.modes = &PlatformDisplayModeSwitch();
    services.windows = &PlatformWindowSystem();
    services.dialogs = &PlatformDialogBox();
    services.framebuffers = &PlatformGLFramebuffers();
    return services;
}
