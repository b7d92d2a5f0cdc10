// Entry point of Zenthor3D.scr.
#include <windows.h>

#include <cstdlib>

#include "app/saver_app.h"
#include "platform/win32/win32_services.h"

// Installs the Win32 services before building the application object, runs it once and ends with
// status 0 on return.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    InstallServices(Win32Services());
    CSaverApp app(RequestFromSwitches(__argc, __argv), reinterpret_cast<InstanceHandle>(instance));
    app.InitInstance();
    return 0;
}
