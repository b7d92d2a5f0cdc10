// Entry point of Zenthor3D.scr.
#include <windows.h>

#include <cstdlib>

#include "app/saver_app.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    // The C runtime has already split the arguments, so WinMain's own command-line string goes
    // unused.
    CSaverApp app(__argc, __argv, reinterpret_cast<InstanceHandle>(instance));
    app.InitInstance();
    return 0;
}
