// Ties to the system's screen-saver machinery; the platform does the work.
#include "app/saver_app.h"
#include "platform/system_saver.h"

void CSaverApp::ChangePassword(WindowHandle window) { SystemChangePassword(window); }
void CSaverApp::VerifyPassword(WindowHandle window) { SystemVerifyPassword(window); }
int CSaverApp::SetScreenSaverRunning(int flag) { return SystemSetScreenSaverRunning(flag); }
